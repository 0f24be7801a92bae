# Lists, vectors and matrices as typed and shown.

> { } {} { 1 { 2 3 } 'x' } {1 2}
= { }
= { }
= { 1 { 2 3 } 'x' }
= { 1 2 }

> [1 2 3] [ 1 2 3 ] [1,2,3] [1.5e3 -2] [ ,1 ,2, ] [-.5 +2]
= [1 2 3]
= [1 2 3]
= [1 2 3]
= [1500 -2]
= [1 2]
= [-0.5 2]

# An unclosed vector is read as if it were closed.
> [4 5
= [4 5]

> []
! INPUT error:  Invalid syntax.

> [ ]
! INPUT error:  Invalid syntax.

> [abc]
! INPUT error:  Invalid dimension.

# ";" is no separator here: one number is counted, two are found.
> [1;2]
! INPUT error:  Invalid syntax.

> [1e999]
! INPUT error:  Overflow.

# Vectors hold reals only: the parentheses of a complex number end its numbers.
> [(1,2)]
! INPUT error:  Invalid syntax.

# Number texts longer than 63 characters are read like any other number.
> [1.0000000000000000000000000000000000000000000000000000000000000000000000001 2]
= [1 2]

> [[1 2][3 4]] [[1 2] [3 4]] [[1,2],[3,4]] [[ 1 2 ][ 3 4 ]]
= [[1 2][3 4]]
= [[1 2][3 4]]
= [[1 2][3 4]]
= [[1 2][3 4]]

> [[1 2][3 4]
= [[1 2][3 4]]

> [[1 2][3]]
! INPUT error:  Invalid syntax.

> [[]]
! INPUT error:  Invalid syntax.

> [[1 2][
! INPUT error:  Invalid syntax.

> [[1 [2]]]
! INPUT error:  Invalid syntax.

> [[a b]]
! INPUT error:  Invalid dimension.

> [[1][2][3][4][5][6][7][8][9][10][11][12][13][14][15][16][17]]
! INPUT error:  Invalid dimension.

> [[1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17]]
! INPUT error:  Invalid dimension.

> [[1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16][1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16][1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16][1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16][1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16][1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16][1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16][1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16][1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16][1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16][1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16][1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16][1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16][1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16][1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16][1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 99]] type
= 3

# The display form puts each row of a matrix on a line of its own; elements inside a
# list show in the standard form.
@ display
> [[1 2][3 4]] { [[5 6][7 8]] }
= [[1 2] 
= [3 4]]
= { [[5 6][7 8]] }

@ display
> 2 fix [1 2.5] [[0.125]]
= [1.00 2.50]
= [[0.13]]

@ --list-separator ; --decimal-separator ,
> [1,5;2 3] [[1,5;2][3 4]]
= [1,5 2 3]
= [[1,5 2][3 4]]

> [[1 2][3 4]] [[1 2][3 4]] == [1 2] [[1 2]] == [1 2] [1 2] == [1 2] [1 3] == { 1 [2] } { 1 [2] } == { 1 } { 1 2 } ==
= 1
= 0
= 1
= 0
= 1
= 0

> [1 2] type [[1]] type { } type
= 3
= 3
= 5

# Lists order by their first elements only, and sort keeps equal elements in order.
> { { 2 9 } { 1 5 } } sort { { 1 9 } { 1 5 } } sort
= { { 1 5 } { 2 9 } }
= { { 1 9 } { 1 5 } }

> { { } { 1 } } sort
! SORT error:  Bad argument type.

> { [1] [2] } sort
! SORT error:  Bad argument type.

> { 3 1 2 } sort { "b" "a" "B" } sort { } sort
= { 1 2 3 }
= { "B" "a" "b" }
= { }

> { 1 "a" } sort
! SORT error:  Bad argument value.
