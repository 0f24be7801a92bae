# The statistics matrix: adding rows, column statistics, two-column sums and the
# least-squares line.

> 1 sum+ 2 sum+ 3 sum+
> nsum tot mean sdev var maxsum minsum sumx
> sumy
= 3
= 6
= 2
= 1
= 1
= 3
= 1
= 6
! SUMY error:  Invalid dependent column in statistics matrix.

# One value per column: a vector for a matrix of several columns.
> [[1 2 10][2 4 20][4 9 30]] stosum tot mean maxsum minsum var
= [7 15 60]
= [2.33333333333333 5 20]
= [4 9 30]
= [1 2 10]
= [2.33333333333333 13 100]

> [1 3] sum+ [2 5] sum+ [3 7] sum+ lr 4 predy 9 predx sumpar
= :Intercept: 1
= :Slope: 2
= 9
= 4
= { 1 2 1 2 linfit }

# predy and predx use the stored line; no new regression is run.
> [1 3] sum+ [2 5] sum+ lr drop drop [3 100] sum+ 4 predy
= 9

> [[1 2][2 4][3 6]] stosum corr cov sumxy sumx sumxx sumy sumyy
= 1
= 2
= 28
= 6
= 14
= 12
= 56

# corr and cov of uncorrelated and anti-correlated columns.
> [[1 1][2 -1][3 1][4 -1]] stosum corr [[1 3][2 2][3 1]] stosum corr cov
= -4.47213595499958E-1
= -1
= -1

# x and y are any two columns, chosen from 1.
> [[5 1 2][6 2 4][7 3 6]] stosum 2 xcol 3 ycol lr sumpar 3 xcol 1 ycol lr
= :Intercept: 0
= :Slope: 2
= { 2 3 0 2 linfit }
= :Intercept: 4
= :Slope: 0.5

> 1 sum+
> mean
> sdev
= 1
! SDEV error:  Insufficient data in statistics matrix.

> [[1 2][3 4]] stosum
> [1 2 3] sum+
! SUM+ error:  Incorrect number of statistics columns.

> [[1 2][3 4]] stosum
> 5 sum+
! SUM+ error:  Incorrect number of statistics columns.

> [[1 2][3 4]] stosum clsum [1 2 3] sum+ [4 5 6] sum+ nsum rclsum
= 2
= [[1 2 3][4 5 6]]

# clsum keeps the columns, the choice of columns and the line.
> [1 3] sum+ [2 5] sum+ lr drop drop 2 xcol 1 ycol clsum sumpar nsum
= { 2 1 1 2 linfit }
= 0

> [[1 2][3 4]] stosum 1 xcol 1 ycol
> lr
! LR error:  Invalid dependent column in statistics matrix.

> [[1 2][3 4]] stosum 3 xcol
> sumx
! SUMX error:  Invalid independent column in statistics matrix.

> [[1 2][3 4]] stosum 0 xcol
> sumxy
! SUMXY error:  Invalid independent column in statistics matrix.

> [[1 2][3 4]] stosum 0 ycol
> cov
! COV error:  Invalid dependent column in statistics matrix.

# Too few rows is reported before a bad column.
> 5 sum+ 9 xcol
> sumx
! SUMX error:  Insufficient data in statistics matrix.

> 1 sum+ 2 sum+ sum- sum- nsum
= 2
= 1
= 0

> [1 2 3] sum+ [4 5 6] sum+ sum-
= [4 5 6]

> sum-
! SUM- error:  Statistics matrix is empty.

> rclsum
! RCLSUM error:  Statistics matrix is empty.

> tot
! TOT error:  Statistics matrix is empty.

> mean
! MEAN error:  Statistics matrix is empty.

> maxsum
! MAXSUM error:  Statistics matrix is empty.

> minsum
! MINSUM error:  Statistics matrix is empty.

> var
! VAR error:  Insufficient data in statistics matrix.

> corr
! CORR error:  Insufficient data in statistics matrix.

> 1 17 for k k sum+ next nsum
> rclsum
= 17
! RCLSUM error:  Invalid dimension.

> 1 16 for k k sum+ next rclsum size
= { 16 1 }

# A constant x column has no least-squares line; nothing is stored.
> [[2 1][2 5][2 7]] stosum
> lr
> sumpar
= { 1 2 0 0 linfit }
! LR error:  Invalid FP operation.

> [[1 4][1 5][1 6]] stosum
> corr
! CORR error:  Invalid FP operation.

# Before any regression the slope is 0.
> 5 predx
! PREDX error:  Division by zero.

> sumpar 5 predy
= { 1 2 0 0 linfit }
= 0

> [[1e308 1][1e308 2]] stosum
> tot
! TOT error:  Overflow.

> "a" sum+
! SUM+ error:  Bad argument type.

> sum+
! SUM+ error:  Too few arguments

# The matrix is no part of the stack's undo: a failed line keeps what it added.
> 1 sum+ 2 sum+ 1 0 /
> nsum
= 2
! / error:  Division by zero.
