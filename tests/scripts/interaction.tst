# msgbox, input and choose without a terminal: nobody can answer, so messages go to
# standard error and every question takes its default answer.

> 1 "Hello" msgbox
= 1
! Hello
$ 0

> << "first" msgbox "second" msgbox >> eval
! first
! second
$ 0

# input answers the text it opened with, whatever the caret.
> "Name?" "abc" input "Name?" { "abc" 2 } input "p" { "a" "b" 9 } input "p" { 3 } input
= "abc"
= "abc"
= "b"
= ""

# choose answers its preselected item, or 0 alone when nothing is preselected.
> "Pick" { 1 2 3 } 2 choose "Pick" { { "one" 1 } { "two" 2 } } 2 choose "Pick" { 1 } 0 choose
= 2
= 1
= 2
= 1
= 0

> << "Pick" { 1 2 } 0 choose IF THEN "chosen" ELSE "none" END >> eval
= "none"

> 5
> "Pick" { { "one" 1 2 } } 1 choose
= 5
! CHOOSE error:  Bad argument value.

> 5
> 1 msgbox
> "a" 1 input
> { } { } 1 choose
= 5
! MSGBOX error:  Bad argument type.
! INPUT error:  Bad argument type.
! CHOOSE error:  Bad argument type.
