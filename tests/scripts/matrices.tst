# Matrix and vector arithmetic and linear algebra.

# Determinants by cofactor expansion along the first row.
> [[1 2][3 4]] det [[2]] det [[2 0 1][1 3 2][1 1 2]] det
= -2
= 2
= 6

> [[1 2 3][4 5 6]] det
! DET error:  Invalid dimension.

# The first faulty operation decides the error: 1e300 × 1e300 overflows before the sum of
# two opposite infinities is invalid.
> [[1e300 1e300][1e300 1e300]] det
! DET error:  Overflow.

> [[1 2][3 4]] inv [[4]] inv
= [[-2 1][1.5 -0.5]]
= [[0.25]]

# A singular matrix fails at its first division: by zero, or 0 / 0 for a zero cofactor.
> [[1 2][2 4]] inv
! INV error:  Division by zero.

> [[0 0][0 0]] inv
! INV error:  Invalid FP operation.

> [[0]] inv
! INV error:  Division by zero.

> [[1 2 3][4 5 6]] inv
! INV error:  Invalid dimension.

# The largest typed size goes at once.
> 16 idn det 16 idn inv 16 idn ==
= 1
= 1

# Division by a matrix solves the system: a vector or each column of a matrix.
> [5 6] [[1 2][3 4]] / [[5 6][7 8]] [[1 2][3 4]] /
= [-4 4.5]
= [[-3 -4][4 5]]

> [1 2 3] [[1 2][3 4]] /
! / error:  Invalid dimension.

> [1 2] [[1 2 3][4 5 6]] /
! / error:  Invalid dimension.

> [1 2] [[1 2][2 4]] /
! / error:  Division by zero.

> [[1 2][3 4]] [[5 6][7 8]] * [[1 2][3 4]] [1 1] * [[1 2][3 4]] sq
= [[19 22][43 50]]
= [3 7]
= [[7 10][15 22]]

# A row times a column, and a column times a row.
> [[1 2 3]] [[4][5][6]] * [[4][5][6]] [[1 2 3]] *
= [[32]]
= [[4 8 12][5 10 15][6 12 18]]

> [[1 2 3]] [[1 2][3 4]] *
! * error:  Invalid dimension.

> [[1 2][3 4]] [1 1 1] *
! * error:  Invalid dimension.

# There is no vector times matrix.
> [1 1] [[1 2][3 4]] *
! * error:  Bad argument type.

> [[1 2 3]] sq
! SQ error:  Invalid dimension.

> [[1e300 1e300]] [[1e300][-1e300]] *
! * error:  Overflow.

> [[1e-300]] [[1e-300]] *
! * error:  Underflow.

> 2 [[1 2][3 4]] * [[1 2][3 4]] 3 * -1 [1 2] * [1 2] 0.5 * [[1 2][3 4]] 2 / [1 -4] 4 /
= [[2 4][6 8]]
= [[3 6][9 12]]
= [-1 -2]
= [0.5 1]
= [[0.5 1][1.5 2]]
= [0.25 -1]

> [[1 2][3 4]] 0 /
! / error:  Division by zero.

# The first element decides: its 0 / 0 comes before the 1 / 0 of the second.
> [[0 1]] 0 /
! / error:  Invalid FP operation.

> [[1 2][3 4]] [[10 20][30 40]] + [[1 2][3 4]] [[10 20][30 40]] - [1 2 3] [3 2 1] + [1 2 3] [3 2 1] -
= [[11 22][33 44]]
= [[-9 -18][-27 -36]]
= [4 4 4]
= [-2 0 2]

> [[1 2]] [[1][2]] +
! + error:  Invalid dimension.

> [1 2] [1 2 3] -
! - error:  Invalid dimension.

> [3 4] abs [[1 2][2 4]] abs [[1 -2][-3 4]] cnrm [[1 -2][-3 4]] rnrm [1 -5 2] rnrm [1 -5 2] cnrm
= 5
= 5
= 6
= 7
= 5
= 8

> [[1 -2][3 4]] neg [1 -2] neg [[1 2 3][4 5 6]] trn
= [[-1 2][-3 -4]]
= [-1 2]
= [[1 4][2 5][3 6]]

> [1 2 3] [4 5 6] dot [1 0 0] [0 1 0] cross [1 2 3] [4 5 6] cross
= 32
= [0 0 1]
= [-3 6 -3]

> [1 2] [1 2 3] dot
! DOT error:  Invalid dimension.

# There is no two-element cross product.
> [1 0] [0 1] cross
! CROSS error:  Invalid dimension.

# The residual b - A·x, of vectors and of matrices.
> [5 6] [[1 2][3 4]] [1 1] rsd [[5][6]] [[1 2][3 4]] [[1][1]] rsd
= [2 -1]
= [[2][-1]]

> [5 6 7] [[1 2][3 4]] [1 1] rsd
! RSD error:  Invalid dimension.

> [[5 6]] [[1 2][3 4]] [[1][1]] rsd
! RSD error:  Invalid dimension.

> { 2 3 } 7 con { 4 } 0 con [[1 2][3 4]] 9 con [1 2 3] -1 con
= [[7 7 7][7 7 7]]
= [0 0 0 0]
= [[9 9][9 9]]
= [-1 -1 -1]

> { 17 } 0 con
! CON error:  Invalid dimension.

> { 2 0 } 0 con
! CON error:  Invalid dimension.

> { 1 2 3 } 0 con
! CON error:  Bad argument value.

> { 2 "a" } 0 con
! CON error:  Bad argument value.

# The size is cut toward zero.
> 3 idn 2.9 idn
= [[1 0 0][0 1 0][0 0 1]]
= [[1 0][0 1]]

> 17 idn
! IDN error:  Invalid dimension.

> 0 idn
! IDN error:  Invalid dimension.

# Every element rounded (half up) or cut (toward minus infinity) like a real; the shape
# stays.
> [[1.26 2][3 4.55]] 1 rnd [[1.26 2 -3.14159][0.5 4.55 -2.55]] 1 rnd [[1.26 2 -3.14159][0.5 4.55 -2.55]] 1 trnc [1234.5678 -2.5] -2 rnd [1.26 -1.26] 1 trnc
= [[1.3 2][3 4.6]]
= [[1.3 2 -3.1][0.5 4.6 -2.5]]
= [[1.2 2 -3.2][0.5 4.5 -2.6]]
= [1200 -2.5]
= [1.2 -1.3]

> [[1 2]] 1e10 rnd
! RND error:  Invalid FP operation.
