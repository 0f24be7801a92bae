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
