# Conditional structures and the error trap.

> 1 if then 5 end
= 5

> 0 if then 5 end

> if 0 then 5 else 6 end
= 6

> IF 1 THEN 2 END If 0 Then 3 Else 4 End
= 2
= 4

> if 1 then if 0 then 2 else 3 end end
= 3

# Every clause may be empty; the condition may come from before the structure.
> 7 if then end 8 if then 9 else end 0 if then else 10 end
= 9
= 10

# Without "end" nothing is built: the words are evaluated as names.
> if 1 then 2
= 'if'
= 1
= 'then'
= 2

# Syntax errors end the whole line before anything of it runs.
> 5 if 1 else 2 then 3 end
! INPUT error:  Invalid syntax.

> 5 if 1 then 2 then 3 end
! INPUT error:  Invalid syntax.

> 5 if 1 then 2 else 3 else 4 end
! INPUT error:  Invalid syntax.

> 5 if 1 2 end
! INPUT error:  Invalid syntax.

> iferr 1 2 end
! INPUT error:  Invalid syntax.

# Inner structures are built first, so their keywords are not seen by the outer one.
> if 1 then if 1 then 2 else 3 end else 4 end
= 2

# Conditions are reals; anything else fails and stays on the stack.
> if then 1 end
! IF error:  Too few arguments

> iferr #5h if then 1 end then end iferr (1,2) if then 1 end then end iferr "s" if then 1 end then end
= #5h
= (1,2)
= "s"

# A structure's own errors carry its label, commands' errors their own name.
> << "s" if then 1 end >> 'p' sto
> p
! IF error:  Bad argument type.

> << if 1 "a" + then 1 end >> 'p' sto
> p
! + error:  Bad argument type.

# iferr: the arguments consumed by the failing command stay consumed.
> 9 iferr 1 0 / then 7 end
= 9
= 7

> iferr 5 then 7 else 8 end
= 5
= 8

> 2 iferr 1 "a" + 3 then "trapped" else "not reached" end
= 2
= "trapped"

# Floating-point errors are trapped like any other.
> iferr 1e308 10 * then "overflow" end iferr 0 ln then "ln" end iferr -2 1e308 ^ then "power" end
= "overflow"
= "ln"
= "power"

> << 1 0 / >> 'f' sto iferr f then "caught" end
= "caught"

# Errors of the branches are not trapped.
> iferr 1 0 / then 1 0 / end
! / error:  Division by zero.

> iferr iferr 1 0 / then 1 "a" + end then "outer" end
= "outer"

# The trapped error is forgotten: the line succeeds.
> iferr 1 0 / then end 4
= 4
$ 0

# Plain texts, inside programs; an empty else clause is not written.
> << if x 0 > then 1 else 2 end IF 1 THEN 2 ELSE END iferr 1 0 / then 3 end if then end >>
= << if x 0 > then 1 else 2 end if 1 then 2 end iferr 1 0 / then 3 end if then end >>

> << if 1 then 2 end >> << IF 1 THEN 2 END >> == << if 1 then 2 end >> << if 1 then 3 end >> ==
= 1
= 0

@ display
> << if 1 then 2 else 3 end >>
= << if 1 then 2 else 3 end >>
