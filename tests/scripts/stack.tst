# Stack commands.

> 1 2 3 2 dupn
= 1
= 2
= 3
= 2
= 3

> 1 2 3 3 roll
= 2
= 3
= 1

> 1 2 3 3 rolld
= 3
= 1
= 2

> 1 2 0 dropn 0 dupn 1 roll 1 rolld 0 roll 0 rolld
= 1
= 2

> 1 2 3 2.9 dropn
= 1

> 1 2
> -1 dropn
= 1
= 2
! DROPN error:  Too few arguments

> 1 2
> 1e30 dropn
= 1
= 2
! DROPN error:  Invalid FP operation.

> 5
> swap
= 5
! SWAP error:  Too few arguments

> drop
! DROP error:  Too few arguments

> 1 2 SWAP 3 Swap
= 2
= 3
= 1

> 1 2 over 3 pick depth
= 1
= 2
= 1
= 1
= 4

> 1
> 0 pick
= 1
! PICK error:  Bad argument value.

> 1 2 dup2 rot
= 1
= 1
= 2
= 2

> 1 2 3 drop2 dup clear depth
= 0

> 1 2 3 4 4 roll 5 rolld
! ROLLD error:  Too few arguments
