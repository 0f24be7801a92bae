# Complex numbers: two reals split by the list separator or a blank, shown rectangular
# or as modulus and angle in the angle mode.

> (1,2) ( 1 , 2 ) (1 2) (1 , 2) (-1.5e3,.25)
= (1,2)
= (1,2)
= (1,2)
= (1,2)
= (-1500,0.25)

# The first list separator splits, even when blanks come before it.
> (1 ,2)
= (1,2)

# An unclosed complex is read as if it were closed.
> (3,4
= (3,4)

> (,2)
! INPUT error:  Invalid syntax.

> (1,)
! INPUT error:  Invalid syntax.

> ()
! INPUT error:  Invalid syntax.

> (1)
! INPUT error:  Invalid syntax.

> (a,b)
! INPUT error:  Invalid syntax.

> (1e999,1)
! INPUT error:  Overflow.

# The first part is read before the second is checked.
> (1e999,)
! INPUT error:  Overflow.

# A second part of blanks only is not empty: it reads as 0.
> (1, )
= (1,0)

# A piece right before "(" ends there.
> 1(2,3)
= 1
= (2,3)

# The display mode applies to both parts.
> 2 fix (1.234,-5.678)
= (1.23,-5.68)

# Polar mode shows the modulus and the angle in the current unit; input stays rectangular.
> plr
> deg (-1,0) (0,-1) (0,0) (1,1) (3,4)
= (1,180)
= (1,-90)
= (0,0)
= (1.4142135623731,45)
= (5,53.130102354156)

> plr grad (0,-1) (-1,0)
= (1,-100)
= (1,200)

> plr rad (0,-1) (-1,0)
= (1,-1.5707963267949)
= (1,3.14159265358979)

> plr deg (1,2) rct
= (1,2)

# Parts beyond 1e154 overflow the plain sum of squares; the text still shows the
# modulus, and Inf only where the modulus itself is out of range.
> plr deg (3e200,4e200) (1e308,-1e308) (1.7e308,1.7e308)
= (5.E200,53.130102354156)
= (1.4142135623731E308,-45)
= (Inf,45)

# Showing such a number does not leave an error behind for the next command.
> plr (1e300,1e300) 1 2 +
= (1.4142135623731E300,7.85398163397448E-1)
= 3

@ --list-separator ; --decimal-separator ,
> (1;2) (1,5;-2,5) (1 2)
= (1;2)
= (1,5;-2,5)
= (1;2)

> (1,2) (1,2) == (1,2) (1,3) == 1 (1,0) == (1,2) type
= 1
= 0
= 0
= 1

> (1,0) (2,0) <
! < error:  Bad argument type.

> { (1,2) (3,4) } sort
! SORT error:  Bad argument type.
