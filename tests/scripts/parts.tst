# Whole and fractional parts, with the nudge of one unit in the 15th digit.
> 2.9999999999999996 ip
> 2.3 fp 0.3 ==
> -2.3 ip
> -2.3 fp -0.3 ==
> 1e30 fp
> 0.5 fp
= 3
= 1
= -2
= 1
= 0
= 0.5

# Tiny and subnormal values: the nudge underflows, which is no error.
> 1e-300 ip
> 1e-300 fp
> 3e-308 2.5e-308 - ip
> 3e-308 2.5e-308 - fp
> 3e-308 2.5e-308 - mant
= 0
= 1.E-300
= 0
= 5.E-309
= 5

> -3.5 floor
> -3.5 ceil
> 12345 mant
> -0.00123 mant
> 12345 xpon
> 0.00123 xpon
> 0 mant
> 0 xpon
= -4
= -3
= 1.2345
= -1.23
= 4
= -3
= 0
= 0

> 3 4 max
> 3 4 min
> -1 -2 max
= 4
= 3
= -1

# rnd rounds half up (toward plus infinity); trnc cuts toward minus infinity.
> 1234.5678 -3 rnd
> 2.5 0 rnd
> -2.5 0 rnd
> 1234.5678 2 rnd
> 1234.5678 2.9 rnd
> 1234.5678 -2.9 rnd
> 5 15 rnd
> 3.14159 -12 rnd
> 1234.5678 -11 rnd
> 1234.5678 2 trnc
> -2.55 1 trnc
> -1234.5678 -1 trnc
= 1230
= 3
= -2
= 1234.57
= 1234.57
= 1200
= 5
= 3.14159
= 1234.5678
= 1234.56
= -2.6
= -2000

# 12 digits means the digit count of the display mode (0 in STD).
> 3.14159 12 rnd
> 2 fix 3.14159 12 rnd std
> 4 sci 3.14159 12 trnc std
= 3
= 3.14
= 3.1415

> (1.25,-2.25) 1 rnd
> (1.25,-2.25) 1 trnc
= (1.3,-2.2)
= (1.2,-2.3)

# Near either end of the double range the rounding works without intermediate faults;
# only a result beyond the range fails.
> 1e300 2 rnd
> 1e308 5 trnc
> 1.23456e-305 -3 rnd
> 1.5e308 -3 rnd
= 1.E300
= 1.E308
= 1.23E-305
= 1.5E308

# Cutting keeps the sign of a zero; -1e308 to one digit stays -1e308.
> -0 0 trnc
> (-0,1.5) 0 trnc
> -1e308 -1 trnc
> 1e-307 fp
= -0
= (-0,1)
= -1.E308
= 1.E-307

> 1.5e308 -1 rnd
> 1 1e10 rnd
> 1 -3e9 trnc
> "a" 1 rnd
! RND error:  Overflow.
! RND error:  Invalid FP operation.
! TRNC error:  Invalid FP operation.
! RND error:  Bad argument type.

# Parts of complex numbers; the argument follows the angle mode.
> (3,4) re
> (3,4) im
> (1,1) arg
> deg (1,1) arg
> deg (-1,0) arg
> (3,4) conj
> 5 re
> 5 im
= 3
= 4
= 7.85398163397448E-1
= 45
= 180
= (3,-4)
= 5
= 0

# A real widens to a complex number with imaginary part 0.
> (3,4) c->r
> 3 4 r->c
> 7 c->r
= 3
= 4
= (3,4)
= 7
= 0

> "a" re
> (1,2) 3 r->c
> "a"
> c->r
= "a"
! RE error:  Bad argument type.
! R->C error:  Bad argument type.
! C->R error:  Bad argument type.
