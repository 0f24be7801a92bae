# The entry-line parser.

> 'a b'
! INPUT error:  Invalid syntax.

# Nothing of a line that does not parse runs.
> 1 'x' sto
> 2 'x' sto 1 2 + 2x
> x
= 1
! INPUT error:  Invalid syntax.

> 1+2 ? ~ *2 !x
= 1

> <<1 2>>3
= << 1 2 >>
= 3

> { 1 { 2 3 } 'x' } {} { }
= { 1 { 2 3 } 'x' }
= { }
= { }

> :a:5 :long label : "x"
= :a: 5
= :long label : "x"

> :a:
! INPUT error:  Invalid syntax.

> "a  b" "" "unclosed
= "a  b"
= ""
= "unclosed"

> << 1 2
> << 1 < 2 >>
= << 1 2 >>
= << 1 < 2 >>

> 1,2 2'x'
= 1
= 2
= 2
= 'x'

> -0 . -.5 +x -x 1e5 1E-3
= -0
= 0
= -0.5
= '+x'
= '-x'
= 100000
= 0.001

> 1e400
! INPUT error:  Overflow.

> 1e-400
! INPUT error:  Underflow.

> ''
! INPUT error:  Invalid syntax.

> 'a#b'
! INPUT error:  Invalid syntax.

> '**'
! INPUT error:  Invalid syntax.

> '<=' '%ch' '€rate' 'a.b' 'π'
= '<='
= '%ch'
= '€rate'
= 'a.b'
= 'π'

# Keyword runs without their closer stay names.
> if 1 then 2
> -> a b
= 'if'
= 1
= 'then'
= 2
= '->'
= 'a'
= 'b'
