# Variables and evaluation of names.

> << 1 2 + >> 'p' sto
> p 'p' 'p' eval 'p' rcl
= 3
= 'p'
= 3
= << 1 2 + >>

> 1 'a' sto 2 'b' sto 3 'a' sto vars
= { b a }

> 5 'A' sto 'a' rcl
! RCL error:  Variable not found.

> 'nothing' purge vars
= { }

> 1 'x' sto 2 'y' sto 3 'z' sto { x z } purge vars
= { y }

# The names before a non-name are purged although the line fails.
> 1 'x' sto 2 'y' sto { x 5 y } purge
> vars
= { y }
! PURGE error:  Bad argument type.

# A command runs before a variable of the same name.
> 5 'swap' sto 1 2 swap 'swap' rcl
= 2
= 1
= 5

> qq
= 'qq'

> 5 'x' sto :a: x :a: y
= 5
= :a: 'y'

> 5 'x' sto :t: 'x' eval 7 eval
= 5
= 7

# Variables stored by a failing line stay.
> 1 2 'x' sto 1 0 /
> x
= 2
! / error:  Division by zero.

> 'x' 5 sto
! STO error:  Bad argument type.

# sto keeps a copy; rcl gives the stored object.
> { 1 2 } 'l' sto l
= { 1 2 }

> << "a" 1 + >> 'bad' sto
> bad
> 'bad' eval
! + error:  Bad argument type.
! EVAL error:  Bad argument type.

# Names are case-sensitive as variables.
> 1 'X' sto 2 'x' sto X x
= 1
= 2

# A program's names look their variables up again whenever an entry of that name
# comes, goes or is bound over, however often the same program ran before.
> << x >> 'p' sto 1 'x' sto p 'x' purge p 2 'x' sto p
= 1
= 'x'
= 2

> << x >> 'p' sto 1 'x' sto 5 -> x << p >> p 1 2 for x p next p
= 5
= 1
= 1
= 2
= 1

> << x >> 'p' sto 1 -> x << p 3 'x' sto p >> p
= 1
= 3
= 'x'

> 1 'x' sto << x 1 + 'x' sto x >> 'p' sto p p 'x' purge 10 'x' sto p
= 2
= 3
= 11

# A "->" puts back every local it found, whatever its program stored into them, however
# often, and whatever counter hid them.
> 1 -> x << 2 -> y << 5 'x' sto x >> x >>
= 5
= 1

> 0 -> s << 1 -> y << 1 100 for k s k + 's' sto next s >> s >>
= 5050
= 0

> 7 -> k << 1 3 for k next k 2 -> z << 1 2 for k next k >> k >>
= 7
= 7
= 7

> << x >> 'p' sto 1 -> x << p 2 -> x << p >> p >>
= 1
= 2
= 1

# A "->" that fails leaves its locals as the error found them, until an outer "->" ends
# or the line does.
> 1 -> x << 2 -> y << iferr 3 -> x << 4 'x' sto 0 0 / >> then end x >> x >>
= 4
= 1

> 1 -> x << 2 -> x << iferr 3 -> x << 0 0 / >> then end x 6 'x' sto x >> x >>
= 3
= 6
= 1

> 1 -> a << iferr 2 -> b << 5 6 for a 0 0 / next >> then end a b >>
= 5
= 2

> iferr 5 -> q << 0 0 / >> then end q
= 5

> q
= 'q'

# A local that ends leaves the global of its name to be found, and the same names find
# the local again when a later frame binds it; a global made or purged meanwhile is seen.
> 1 'g' sto << 1 3 for n n -> g << g >> g next >> eval
= 1
= 1
= 2
= 1
= 3
= 1

> << 1 2 for n n -> h << h >> h next >> eval
= 1
= 'h'
= 2
= 'h'

> << 1 2 for n n -> q << q >> q 5 'q' sto next >> eval q vars
= 1
= 'q'
= 2
= 5
= 5
= { q }

> 7 'q' sto << 1 2 for n n -> q << q >> q 'q' purge next >> eval
= 1
= 7
= 2
= 'q'

> << g >> 'p' sto << 1 2 for n n -> g << p >> p n 5 + 'g' sto p next >> eval
= 1
= 'g'
= 6
= 2
= 6
= 7
