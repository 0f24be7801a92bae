# Comparison and logic: truth values are the reals 1 and 0.

# == never widens: different classes are never equal. Tags are looked through.
> 1 1 == 1 #1h == 1 (1,0) == :a: 1 1 == 1 :b: 1 == :a: 1 :b: 1 == "a" "a" == 'x' 'x' ==
= 1
= 0
= 0
= 1
= 1
= 1
= 1
= 1

> { 1 "a" } { 1 "a" } == { 1 "a" } { 1 "b" } == "a" 'a' ==
= 1
= 0
= 0

# Programs compare by their full-precision text, whatever the display modes.
> 8 stws 0 fix << #100h >> << #0h >> == << 1.4 >> << 1.2 >> == << 1.4 >> << 1.4 >> ==
= 0.
= 0.
= 1.

> 1 2 <> "x" "x" <> 1 #1h <>
= 1
= 0
= 1

# The orderings widen a binary integer to a real; complex numbers have no order.
> #1h 2 < 2 2 <= 2 2 >= 2 2 > 2 2 < 3 #2h >=
= 1
= 1
= 1
= 0
= 0
= 1

> "B" "a" < "a" "a" <= "ab" "a" > "" "a" <
= 1
= 1
= 1
= 1

> (1,0) (2,0) <
! < error:  Bad argument type.

> "a" 1 <
! < error:  Bad argument type.

> 0.5 not 0 not -3 2 and 0 2 and 0 5 xor 5 5 xor 0 0 or 0 -1 or
= 0
= 1
= 1
= 0
= 1
= 0
= 0
= 1

# Nothing is shown: the stack is empty.
> 0 << 1 2 + >> ift

> 1 << 1 2 + >> ift 0 "yes" "no" ifte 1 "yes" "no" ifte
= 3
= "no"
= "yes"

> 1 'nothing' ift
= 'nothing'

> 1 << 1 0 / >> ift
! IFT error:  Division by zero.

> "x" 1 ift
! IFT error:  Bad argument type.
