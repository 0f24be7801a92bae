# Element commands: arrays from the stack, get, geti, put, puti and iwrap.

> 1 2 3 3 ->arry 0 ->arry 1 2 3 4 { 2 2 } ->arry 7 { 1 1 } ->arry
= [1 2 3]
= []
= [[1 2][3 4]]
= [[7]]

# The reals above a non-real are taken before the error; the non-real stays.
> 1 "a" 2 3 ->arry
! ->ARRY error:  Bad argument type.

> iferr 1 "a" 2 3 ->arry then end depth
= 1
= "a"
= 2

> 1 2 3 ->arry
! ->ARRY error:  Too few arguments

> 1 2 { 2 } ->arry
! ->ARRY error:  Bad argument value.

> 1 2 { 17 1 } ->arry
! ->ARRY error:  Invalid dimension.

> { 10 20 30 } 2 get { 10 20 30 } { 2 } get { 10 20 30 } 2.9 get [4 5 6] 3 get [4 5 6] { 1 } get
= 20
= 20
= 20
= 6
= 4

> [[1 2][3 4]] 3 get [[1 2][3 4]] { 2 1 } get [[1 2 3]] { 1 3 } get
= 3
= 3
= 3

> { 10 20 30 } 4 get
! GET error:  Invalid dimension.

> { 10 20 30 } 0 get
! GET error:  Invalid dimension.

> { 10 20 30 } { 2 1 } get
! GET error:  Bad argument value.

> { 10 20 30 } { "2" } get
! GET error:  Bad argument value.

> [[1 2][3 4]] { 3 1 } get
! GET error:  Invalid dimension.

> [[1 2][3 4]] { 2 } get
! GET error:  Bad argument value.

> [[1 2][3 4]] 5 get
! GET error:  Invalid dimension.

# A real position below 1 is outside a matrix, whatever its value.
> [[1 2][3 4]] 0 get
! GET error:  Invalid dimension.

> [[1 2][3 4]] -2 get
! GET error:  Invalid dimension.

# A real position has no upper bound of its own; an index list counts to 16 only.
> 1 20 for k k next 20 ->list 17 get
= 17

> 1 20 for k k next 20 ->list { 17 } get
! GET error:  Invalid dimension.

> 1 20 for k k next 20 ->arry 17 get
= 17

> [1 2] { 0 } get
! GET error:  Invalid dimension.

> { 1 2 3 } 3 geti iwrap
= { 1 2 3 }
= 1
= 3
= 1

> { 1 2 3 } 1 geti iwrap
= { 1 2 3 }
= 2
= 1
= 0

> [[1 2][3 4]] { 1 2 } geti [[1 2][3 4]] { 2 2 } geti iwrap [7 8] { 1 } geti
= [[1 2][3 4]]
= { 2 1 }
= 2
= [[1 2][3 4]]
= { 1 1 }
= 4
= 1
= [7 8]
= { 2 }
= 7

> [[1 2][3 4]] 4 geti iwrap [[1 2][3 4]] 2 geti
= [[1 2][3 4]]
= 1
= 4
= 1
= [[1 2][3 4]]
= 3
= 2

# Stepping through a list with geti until the position wraps.
> 0 { 1 2 3 } 1 do geti 4 roll + 3 rolld until iwrap end drop2
= 6

> [1 2 3] 2 9 put { 1 2 3 } { 1 } "a" put [[1 2][3 4]] { 2 1 } 0 put [[1 2][3 4]] 2 -1 put
= [1 9 3]
= { "a" 2 3 }
= [[1 2][0 4]]
= [[1 -1][3 4]]

# The argument is not changed: put builds a new object.
> [1 2 3] dup 1 0 put { 1 2 } dup 1 0 put
= [1 2 3]
= [0 2 3]
= { 1 2 }
= { 0 2 }

# A container that nothing else holds takes the element in place, on the stack and in
# a variable. What else holds it does not see the change: the stack, a program, and an
# outer local, which its frame puts back.
> { 1 2 } 'l' sto l 'l' 1 9 put l << { 1 2 } 0 + 1 9 put >> 'p' sto p p 'p' rcl
= { 1 2 }
= { 9 2 }
= { 9 2 0 }
= { 9 2 0 }
= << { 1 2 } 0 + 1 9 put >>

> { 1 2 } 0 + -> l << 0 -> x << 'l' 1 9 put l >> l 'l' 2 8 put l >>
= { 9 2 0 }
= { 1 2 0 }
= { 1 8 0 }

> { 1 2 3 } 'l' sto 5 'x' sto 'l' 1 9 put vars 'l' 2 8 puti drop2 'l' 3 7 put l
= { x l }
= { 9 8 7 }

> { 1 2 } 0 + iferr 9 0 put then end depth
= 0

> [1 2 3] 4 0 put
! PUT error:  Invalid dimension.

> [1 2 3] 1 "a" put
! PUT error:  Bad argument type.

> [1 2 3] 'v' sto 'v' 2 9 put v
= [1 9 3]

> { 1 2 } 'l' sto 'l' { 2 } (1,2) put 'l' 1 'x' put l
= { 'x' (1,2) }

> [1 2] 'v' sto 'v' 1 (1,2) put
! PUT error:  Bad argument type.

> 5 'x' sto 'x' 1 2 put
! PUT error:  Bad argument type.

> 'nothing' 1 2 put
! PUT error:  Bad argument type.

> [[1 2][3 4]] 'm' sto 'm' 2 get 'm' { 2 2 } get 'm' { 2 2 } 9 put m
= 2
= 4
= [[1 2][3 9]]

> 'nothing' 1 get
! GET error:  Bad argument type.

> "abc" 'x' sto 'x' 1 get
! GET error:  Bad argument type.

# A local variable is read and written in place of a global one of the same name.
> { 1 2 } 'l' sto { 7 8 } -> l << 'l' 1 0 put l >> l
= { 0 8 }
= { 1 2 }

> [1 2 3] 3 9 puti iwrap [1 2 3] { 1 } 9 puti iwrap [[1 2][3 4]] { 1 2 } 9 puti
= [1 2 9]
= 1
= 1
= [9 2 3]
= { 2 }
= 0
= [[1 9][3 4]]
= { 2 1 }

> { 1 2 3 } 'l' sto 'l' 3 99 puti iwrap l
= 'l'
= 1
= 1
= { 1 2 99 }

> [1 2] 'v' sto 'v' { 1 } 5 puti v
= 'v'
= { 2 }
= [5 2]

# Storing past a vector's end through an index list fails as element access does.
> [1 2 3] { 5 } 9 puti
! PUTI error:  Invalid syntax.

# Storing past a list's end through an index list fails like put.
> { 1 2 3 } { 5 } 9 puti
! PUTI error:  Invalid dimension.

> { 1 2 3 } 'l' sto 'l' { 5 } 9 puti
! PUTI error:  Invalid dimension.

> [[1 2][3 4]] 0 9 puti
! PUTI error:  Invalid dimension.

> iwrap
= 0

# A tagged container or position is read through its tag.
> :v: [1 2] 2 get :l: { 1 2 } { 1 } 9 put [1 2 3] :p: 2 :x: 5 put
= 2
= { 9 2 }
= [1 5 3]
