# Programs, tags and their texts.

> << 1 2 + >> dup eval
= << 1 2 + >>
= 3

> << >> <<>> << << 1 >> 'x' >>
= << >>
= << >>
= << << 1 >> 'x' >>

> :a: << 1 >>
= :a: << 1 >>

@ display
> :a: << 1 >> :b: { 1 "x" } 'q'
= a: << 1 >>
= b: { 1 "x" }
= 'q'

# A program that calls itself without end stops with an error, not a crash.
> << r >> 'r' sto
> r
! << >> error:  Internal Tarsel error.

# Errors in nested programs keep the innermost command's name.
> << << 1 "a" + >> eval >> 'p' sto
> p
! EVAL error:  Bad argument type.

# A number function that fails takes its arguments with it, as every command does, and
# is named in the error; what lies below them stays. Results never change a value that
# a variable holds.
> 7 << 8 9 1 0 iferr / then end >> eval
= 7
= 8
= 9

> 7 << 8 -1000.5 iferr ! then end 1e300 1e300 iferr * then end 5 3 iferr comb then end >> eval
= 7
= 8
= 10

> -1000.5 !
! ! error:  Overflow.

> 5 'x' sto << x 2 + x 3 * 4 x - x abs x x == >> eval x
= 7
= 15
= -1
= 5
= 1
= 5

> << 4 dup * 4 dup + 1 2 + 3 * 6 neg abs >> eval
= 16
= 8
= 9
= 6

> << 1 2 3 4 5 swap 3 roll 4 rolld >> eval
= 1
= 3
= 2
= 5
= 4
