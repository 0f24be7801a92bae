# Trigonometry: real functions in the angle mode, complex ones in radians.

> deg 30 sin
> deg 60 cos
> deg 45 tan
> deg 0.5 asin
> deg 0.5 acos
> deg 1 atan
> grad 100 sin
> grad 1 atan
> rad 1 atan 4 *
= 0.5
= 0.5
= 1
= 30
= 60
= 45
= 1
= 50
= 3.14159265358979

# The angle factor makes a whole turn inexact: these are not 0.
> deg 180 sin 0 ==
> deg 90 cos 0 ==
> deg 180 sin
= 0
= 0
= 1.22464679914735E-16

> 90 d->r
> pi r->d
> grad 90 d->r
= 1.5707963267949
= 180
= 1.5707963267949

# Outside [-1, 1] the inverse functions continue in the complex plane, in radians
# whatever the angle mode.
> 2 acos
> deg 2 acos
> grad 2 asin
> deg -2 asin
= (0,1.31695789692482)
= (0,1.31695789692482)
= (1.5707963267949,-1.31695789692482)
= (-1.5707963267949,1.31695789692482)

> 2 acos (0,1.3169578969248164) ==
= 1

# Complex arguments, one from each function (reference values of the functions).
> (-2,0.5) sin
> (-2,0.5) cos
> (-2,0.5) tan
> (-2,0.5) asin
> (-2,0.5) acos
> (-2,0.5) atan
= (-1.02534738858399,-0.21685216292079)
= (-4.69257978229053E-1,4.73830620416407E-1)
= (8.50878121144938E-1,1.32128658377119)
= (-1.29304207023718,1.36180090085785)
= (2.86383839703208,-1.36180090085785)
= (-1.12655644083482,9.64156202029962E-2)

# The complex functions ignore the angle mode.
> deg (1,1) sin
> rad (1,1) sin
> (1,1) acos
> (0,0) acos
= (1.29845758141598,6.34963914784736E-1)
= (1.29845758141598,6.34963914784736E-1)
= (9.04556894302381E-1,-1.06127506190504)
= (1.5707963267949,0)

> (0,1) atan
> (0,1000) sin
> (1,1000) tan
> 1e-307 deg sin
! ATAN error:  Invalid FP operation.
! SIN error:  Overflow.
! TAN error:  Overflow.
! SIN error:  Underflow.

# Hyperbolic functions.
> 0.5 sinh
> 0.5 cosh
> 0.5 tanh
> 0.5 asinh
> 2 acosh
> 0.5 atanh
= 5.21095305493747E-1
= 1.12762596520638
= 0.46211715726001
= 4.81211825059603E-1
= 1.31695789692482
= 5.49306144334055E-1

> (-2,0.5) sinh
> (-2,0.5) cosh
> (-2,0.5) tanh
> (-2,0.5) asinh
> (-2,0.5) acosh
> (-2,0.5) atanh
= (-3.18286944833715,1.80369269553218)
= (3.30163733291409,-1.73880950447432)
= (-9.79940849961738E-1,3.02159873228776E-2)
= (-1.46571535194729,2.21018635622884E-1)
= (1.36180090085785,2.86383839703208)
= (-5.00370000052531E-1,1.42154686100181)

# Below 1 acosh, and beyond ±1 atanh, continue in the complex plane (for a negative
# argument acosh takes z - s, and lands below the real axis). At 1 atanh's continuation
# divides by (0,0); at -1 it takes the logarithm of 0.
> 0.5 acosh
> 2 atanh
> -0.5 acosh
= (-1.11022302462516E-16,1.0471975511966)
= (5.49306144334055E-1,1.5707963267949)
= (-1.11022302462516E-16,-2.0943951023932)

> 1 atanh
> -1 atanh
> 1000 sinh
> 1000 cosh
> (1000,0) tanh
> (1,0) atanh
! ATANH error:  Invalid FP operation.
! ATANH error:  Division by zero.
! SINH error:  Overflow.
! COSH error:  Overflow.
! TANH error:  Overflow.
! ATANH error:  Invalid FP operation.

> "x" sin
> { 1 } atan
! SIN error:  Bad argument type.
! ATAN error:  Bad argument type.
