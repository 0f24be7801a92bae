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
