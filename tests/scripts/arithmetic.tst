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
