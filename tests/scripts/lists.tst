# List and string commands: joins, parts, order, size and conversions.

# A list with any other object gives a list, on either side; strings join.
> { 1 } { 2 3 } + { 1 } 2 + 2 { 1 } + "s" { 1 } + { 1 } "s" + "ab" "cd" +
= { 1 2 3 }
= { 1 2 }
= { 2 1 }
= { "s" 1 }
= { 1 "s" }
= "abcd"

# A list or string that a loop builds grows in place. What something else holds (a
# program, a copy on the stack) stays as it was.
> { } 1 4 for k k + { 0 } + next << { 1 } 2 + >> 'p' sto p p 3 + 'p' rcl
= { 1 0 2 0 3 0 4 0 }
= { 1 2 }
= { 1 2 3 }
= << { 1 } 2 + >>

> "" 1 3 for k "a" + next "ab" dup "cd" + dup "e" +
= "aaa"
= "ab"
= "abcd"
= "abcde"

> { } { } + { } { { } } + "" "" +
= { }
= { { } }
= ""

> 1 2 3 3 ->list 0 ->list 'x' 1.9 ->list
= { 1 2 3 }
= { }
= { 'x' }

> 1 2 5 ->list
! ->LIST error:  Too few arguments

# A negative count asks for more objects than any stack holds.
> 1 2 -1 ->list
! ->LIST error:  Too few arguments

> [1 2 3] obj-> [[1 2][3 4]] obj->
= 1
= 2
= 3
= { 3 }
= 1
= 2
= 3
= 4
= { 2 2 }

> { 1 'x' "s" } obj-> { } obj-> (1,2) obj-> :a: 5 obj-> 7 obj-> 'n' obj->
= 1
= 'x'
= "s"
= 3
= 0
= 1
= 2
= 5
= "a"
= 7
= 'n'

# A string is parsed and run as if typed; its errors are the command's.
> "1 2 + << 5 >> eval" obj-> "" obj->
= 3
= 5

> "1 0 /" obj->
! OBJ-> error:  Division by zero.

> "[[1 2][3]]" obj->
! OBJ-> error:  Invalid syntax.

# A string that runs itself stops like any runaway recursion.
> "dup obj->" dup obj->
! OBJ-> error:  Internal Tarsel error.

> { 1 2 3 } head { 1 2 3 } tail { 1 } tail "hello" head "hello" tail "h" tail
= 1
= { 2 3 }
= { }
= "h"
= "ello"
= ""

> { } head
! HEAD error:  Bad argument value.

> "" tail
! TAIL error:  Bad argument value.

> { 1 2 3 } 2 9 sub { 1 2 3 } 0 1 sub { 1 2 3 } 3 2 sub { 1 2 3 } -5 -1 sub { 1 2 3 } 1.9 2.9 sub
= { 2 3 }
= { 1 }
= { }
= { }
= { 1 2 }

> "hello" 2 4 sub "hello" 0 2 sub "hello" 4 9 sub "hello" -3 2 sub "hello" 6 9 sub "hello" 3 1 sub
= "ell"
= "hel"
= "lo"
= "hello"
= ""
= ""

> { 1 2 3 4 } 2 { 9 8 } repl { 1 2 } 5 { 9 } repl { 1 2 3 } 0 { 9 } repl { 1 2 3 } 2 { } repl
= { 1 9 8 4 }
= { 1 2 9 }
= { 9 2 3 }
= { 1 2 3 }

> "hello" 2 "XY" repl "abc" 3 "XYZ" repl "hello" 0 "XY" repl "abc" 9 "Z" repl "abc" 1 "" repl
= "hXYlo"
= "abXYZ"
= "XYello"
= "abcZ"
= "abc"

# Elements match as == says: a number matches an equal number, a name the same name.
> { 1 2 3 } 2 pos { 1 2 3 } 5 pos { } 1 pos { "a" 'b' 'b' } 'b' pos { { 1 } } { 1 } pos
= 2
= 0
= 0
= 2
= 1

> "hello" "ll" pos "hello" "l" pos "hello" "z" pos "hello" "" pos "" "a" pos "abc" "ABC" pos
= 3
= 3
= 0
= 1
= 0
= 0

> { 1 { 2 } "3" } revlist { } revlist
= { "3" { 2 } 1 }
= { }

> { 3 1 2 } sort { "b" "a" "B" } sort { } sort { (1,2) } sort { #3h #1h } sort { 'b' 'a' } sort
= { 1 2 3 }
= { "B" "a" "b" }
= { }
= { (1,2) }
= { #1h #3h }
= { 'a' 'b' }

# Lists order by their first elements only, and equal elements keep their order.
> { { 2 9 } { 1 5 } } sort { { 1 9 } { 1 5 } } sort { { 2 "b" } { 1 } { 2 "a" } { 1 'z' } } sort
= { { 1 5 } { 2 9 } }
= { { 1 9 } { 1 5 } }
= { { 1 } { 1 'z' } { 2 "b" } { 2 "a" } }

> { 1 "a" } sort
! SORT error:  Bad argument value.

> { (1,2) (3,4) } sort
! SORT error:  Bad argument type.

> { { } { 1 } } sort
! SORT error:  Bad argument type.

# Inside lists the first elements compare by their own order, which knows one class.
> { { 1 } { "a" } } sort
! SORT error:  Bad argument type.

> [[1 2][3 4]] size { 1 2 3 } size [1 2 3] size "hello" size "" size 'x' size 5 size << 1 2 >> size
= { 2 2 }
= 3
= { 3 }
= 5
= 0
= 1
= 1
= 1

> "abc" ->str 5 ->str { 1 "a" } ->str 'x' ->str << 1 + >> ->str
= "abc"
= "5"
= "{ 1 "a" }"
= "'x'"
= "<< 1 + >>"

> "A" num "" num "abc" num 65 chr 66.9 chr 65535 chr num
= 65
= 0
= 97
= "A"
= "B"
= 65535

> 0 chr
! CHR error:  Bad argument value.

> 65536 chr
! CHR error:  Bad argument value.

> 5 'x' ->tag 5 "lbl" ->tag 5 7 ->tag { 1 } { 2 } ->tag :a: 5 'b' ->tag
= :x: 5
= :lbl: 5
= :7: 5
= :{ 2 }: { 1 }
= :b: 5

> 5 "a:b" ->tag
! ->TAG error:  Bad argument value.

> :a: 5 dtag 6 dtag :a: { 1 } dtag
= 5
= 6
= { 1 }

> 1 type (1,2) type "s" type [1 2 3] type [[1]] type { } type 'x' type << >> type #5h type :a: 1 type
= 0
= 1
= 2
= 3
= 3
= 5
= 6
= 8
= 10
= 12

> { if 1 then 2 end 1 2 for k next } dup 1 get type swap 4 get type
= 8
= 8
