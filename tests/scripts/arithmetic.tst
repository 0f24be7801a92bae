# Real arithmetic, the cleanup of cancellation, and floating-point errors.

> 1 2 +
> 7 2 -
> 6 7 *
> 1 4 /
= 3
= 5
= 42
= 0.25

# 1.1 - 1 is exactly 0.1 after the cleanup (16 digits would show the noise).
@ display
> 15 sci 1.1 1 -
= 1.000000000000000E-1

# Operands near the bottom of the range are rounded the same way and never fail.
> 1.5e-300 1e-300 -
= 5.E-301

> 1 3 /
= 3.33333333333333E-1

> 1 0 /
! / error:  Division by zero.

> 0 0 /
! / error:  Invalid FP operation.

> 1e300 1e300 *
! * error:  Overflow.

> 1e-300 1e-300 *
! * error:  Underflow.

# The arguments of a failed line come back with the rest of the stack.
> 5
> 1 0 /
> 2
= 5
= 2
! / error:  Division by zero.

> 1
> +
= 1
! + error:  Too few arguments

# Tags are stripped when no overload takes them.
> :a: 2 3 +
> 3 :b:4 *
= 5
= 12

> "a" 1 +
! + error:  Bad argument type.

# Complex arithmetic; each part of a sum or difference is cleaned up on its own.
> (1,2) (3,4) +
> (1,2) (3,4) -
> (1,2) (3,4) *
> (1,2) (3,4) /
> (1.1,2) (1,0) -
> (1.1,2.2) (-1,-2) + (0.1,0.2) ==
= (4,6)
= (-2,-2)
= (-5,10)
= (0.44,0.08)
= (0.1,2)
= 1

# A real meets a complex: the real is widened.
> (1,2) 3 +
> 2 (1,1) *
= (4,2)
= (2,2)

> (1,0) (0,0) /
> (1e200,1e200) (1e200,1e200) *
> (1e-200,1) (1e-200,0) *
! / error:  Invalid FP operation.
! * error:  Overflow.
! * error:  Underflow.

# Negation, inverse, square, absolute value and sign.
> -3 neg 4 inv 3 sq -3 abs -3 sign 0 sign
> (1,-2) neg (1,1) inv (1,1) sq (3,4) abs (3,4) sign
= 3
= 0.25
= 9
= 3
= -1
= 0
= (-1,2)
= (0.5,-0.5)
= (0,2)
= 5
= (0.6,0.8)

> 0 inv
> (0,0) inv
> (0,0) sign
> 1e200 sq
> (1e-200,0) inv
! INV error:  Division by zero.
! INV error:  Invalid FP operation.
! SIGN error:  Invalid FP operation.
! SQ error:  Overflow.
! INV error:  Underflow.

# Percentages and the modulo, whose result takes the divisor's sign.
> 200 15 %
> 50 75 %ch
> 50 25 %t
> 5 0 mod
> -5 3 mod
> 5 -3 mod
> 7.5 2 mod
= 30
= 50
= 50
= 5
= 1
= -1
= 1.5

> 0 5 %ch
> 0 0 %t
> 1e300 1e10 %
! %CH error:  Division by zero.
! %T error:  Invalid FP operation.
! % error:  Overflow.

# Powers and roots; a real power without a real answer continues in the complex plane.
> 2 10 ^
> 2 0.5 ^ 2 sqrt ==
> 27 3 xroot
> -8 3 xroot
> (1,1) (2,2) ^
> (1,1) 3 xroot
= 1024
= 1
= 3
= (1,1.73205080756888)
= (-2.65653998849241E-1,3.19818113856136E-1)
= (1.08421508149135,2.90514555507251E-1)

> -4 sqrt
> 4 sqrt
> (-4,0) sqrt
> (3,4) sqrt
= (0,2)
= 2
= (0,2)
= (2,1)

# Faults of the real power are not errors when the complex power succeeds, but its own
# faults are; 1 / 0 in the root fails before any power is tried.
> 0 -1 ^
> 1e300 2 ^
> 1e-300 2 ^
> 1 0 xroot
> (0,0) (-1,0) ^
! ^ error:  Division by zero.
! ^ error:  Overflow.
! ^ error:  Underflow.
! XROOT error:  Division by zero.
! ^ error:  Division by zero.

# Exponentials and logarithms.
> 1 exp e ==
> 3 alog
> 100 log
> 1 ln
> -1 ln
> -100 log
> (0,3.14159265358979) exp
> (2,3) alog
> (2,3) log
> (-1,0) ln
= 1
= 1000
= 2
= 0
= (0,3.14159265358979)
= (2,1.36437635384184)
= (-1,3.23108914886517E-15)
= (81.1214652839706,58.4748481843396)
= (5.56971676153418E-1,4.26821890855467E-1)
= (0,3.14159265358979)

> 0 ln
> 0 log
> (0,0) ln
> 1000 exp
> -1000 exp
> (1000,0) exp
> (-1000,1) exp
> 400 alog
! LN error:  Division by zero.
! LOG error:  Division by zero.
! LN error:  Division by zero.
! EXP error:  Overflow.
! EXP error:  Underflow.
! EXP error:  Overflow.
! EXP error:  Underflow.
! ALOG error:  Overflow.

# Arguments that are not numbers.
> "a" sqrt
> { 1 } ln
> "a" "b" mod
! SQRT error:  Bad argument type.
! LN error:  Bad argument type.
! MOD error:  Bad argument type.
