# Loops and local variables.

> 1 3 for k k next
= 1
= 2
= 3

> 3 1 for k k next

> 3 1 start 7 next
= 7

> 1 10 for k k 4 step
= 1
= 5
= 9

> 3 1 for k k -1 step 0 1 for k k 0.25 step
= 3
= 2
= 1
= 0
= 0.25
= 0.5
= 0.75
= 1

# "i" is the imaginary unit: a command runs before any variable, local ones included.
> 1 3 for i i next
= (0,1)
= (0,1)
= (0,1)

> 1 1 for k k next 5 1 start 0 next 5 1 for k k next
= 1
= 0

> 1 3 start "x" next
= "x"
= "x"
= "x"

# The counter may be changed by the body; counting goes on from what it holds.
> 1 3 for k k 10 * 'k' sto k next
= 10

> 1 3 for k "s" 'k' sto next
! FOR error:  Bad argument type.

# The step is a constant of the structure, whatever the body leaves.
> 1 5 for k k 2 step
= 1
= 3
= 5

# The counter hides a global of the same name, and is gone after the loop.
> 100 'k' sto 1 2 for k k next k
= 1
= 2
= 100

> 1 2 for k next k
= 'k'

# Nested loops with one counter name: the outer counter comes back with its value.
> 1 2 for k 10 11 for k k next k next
= 10
= 11
= 1
= 10
= 11
= 2

# The running count of a "start" loop belongs to each run, also when a program
# recurses through the same loop.
> << -> n << 1 2 start n if n 0 > then n 1 - r end next >> >> 'r' sto
> 1 r
= 1
= 0
= 0
= 1
= 0
= 0

# Bounds: the end value is checked first and stays when it is not a real; a start
# value that is not a real stays too, after the end value was taken.
> for k k next
! FOR error:  Too few arguments

> 1 start 1 next
! START error:  Too few arguments

> iferr 1 "a" for k k next then end
= 1
= "a"

> iferr "a" 1 for k k next then end
= "a"

> iferr (1,0) 2 start 1 next then end
= (1,0)

# Syntax of counted loops.
> 1 for next
! INPUT error:  Invalid syntax.

> 1 2 for 5 next
! INPUT error:  Invalid syntax.

> 1 2 for k step
! INPUT error:  Invalid syntax.

> 1 2 start step
! INPUT error:  Invalid syntax.

> 1 2 for k 0 step
! INPUT error:  Bad argument value.

> 1 2 start 0 step
! INPUT error:  Bad argument value.

> 1 2 for k x step
! INPUT error:  Bad argument type.

> 1 2 for k "2" step
! INPUT error:  Bad argument type.

> 1 2 start next
$ 0

# do and while.
> 1 do 1 + dup until 5 > end
= 6

> do 7 until 1 end
= 7

> 5 while dup 0 > repeat 1 - end 0 while dup 0 > repeat 99 end
= 0
= 0

> do until end
! DO error:  Too few arguments

> while "x" repeat end
! WHILE error:  Bad argument type.

> 5 do 1 end
! INPUT error:  Invalid syntax.

> 5 do until until end
! INPUT error:  Invalid syntax.

> 5 while repeat repeat end
! INPUT error:  Invalid syntax.

> 5 while 1 end
! INPUT error:  Invalid syntax.

# Local variables: level 1 goes to the last name.
> 1 2 3 -> a b c << a b c >> 1 2 3 -> a b c << c b a >>
= 1
= 2
= 3
= 3
= 2
= 1

> 1 2 -> a b c << a >>
! -> error:  Too few arguments

> iferr 1 2 -> a b c << a >> then end
= 1
= 2

> -> << 5 >> 1 -> 'a' << a >>
= 5
= 1

> -> a b
= '->'
= 'a'
= 'b'

> 1 -> 5 << >>
! INPUT error:  Invalid syntax.

# Locals are seen by every program called while they are bound.
> << x 10 * >> 'f' sto 4 -> x << f >> << x >> 'g' sto 5 -> x << g >> g
= 40
= 5
= 'x'

# "->" puts the whole local list back, undoing values stored into outer locals...
> 1 -> a << 2 -> b << 5 'a' sto a >> a >>
= 5
= 1

# ... while a loop only gives back the binding its counter hid.
> 1 -> a << 1 2 for k k 'a' sto next a >>
= 2

# A global is stored when no local of that name is bound.
> 1 -> a << 7 'b' sto >> b
= 7

# Locals left by a failing line are gone on the next line.
> 1 -> a << a 1 0 / >>
> a
= 'a'
! / error:  Division by zero.

# Plain texts.
> << do 1 + dup until 5 > end while dup 0 > repeat 1 - end for k k next start 7 next >>
= << do 1 + dup until 5 > end while dup 0 > repeat 1 - end for k k next start 7 next >>

> << for k k 4 step START 0.5 -2.5 STEP -> a 'b' << a b + >> -> << >> >>
= << for k k 4 step start 0.5 -2.5 step -> a 'b' << a b + >> -> << >> >>

@ display
> << 1 10 for k k 4 step >>
= << 1 10 for k k 4 step >>
