# Factorial: a product for whole numbers, the gamma function (a six-term series)
# otherwise.
> 0 !
> 1 !
> 5 !
> 170 !
> 0.5 ! 0.8862269254527967 ==
> -0.5 ! 1.7724538509089791 ==
> 3.5 !
> -2.5 !
= 1
= 1
= 120
= 7.25741561530799E306
= 1
= 1
= 11.6317283965674
= 2.36327180120737

> 171 !
> -1 !
> -1e300 !
> 1e300 !
> 200.5 !
> -1000.5 !
! ! error:  Overflow.
! ! error:  Overflow.
! ! error:  Overflow.
! ! error:  Overflow.
! ! error:  Overflow.
! ! error:  Overflow.

> 5 2 comb
> 20 4 comb
> 5.9 2.9 comb
> 5 0 comb
> 5 5 comb
> 5 2 perm
> 3 5 perm
> 5 0 perm
> 5 6 perm
> -3 2 perm
= 10
= 4845
= 10
= 1
= 1
= 20
= 0
= 1
= 0
= 12

# comb fails for k > n (the factorial of a negative number) and once its product
# overflows; perm once its product does. Counts that are not 32-bit whole numbers are
# invalid.
> 3 5 comb
> 5 -1 comb
> 400 200 comb
> 200 190 perm
> 1e10 2 comb
> 5 3e9 perm
> "a" 1 comb
! COMB error:  Overflow.
! COMB error:  Overflow.
! COMB error:  Overflow.
! PERM error:  Overflow.
! COMB error:  Invalid FP operation.
! PERM error:  Invalid FP operation.
! COMB error:  Bad argument type.

> e
> pi
> i
> maxr
> minr
= 2.71828182845905
= 3.14159265358979
= (0,1)
= 1.79769313486231E308
= 2.22507385850721E-308

> maxr 1.79769313486231e308 ==
> e 1 exp ==
> pi -1 acos ==
= 1
= 1
= 1

# The generator from state 1 gives 41 / 32767 first; a seed repeats a sequence.
> 1 rdz rand 41 32767 / ==
> 1.9 rdz rand 41 32767 / ==
> 123 rdz rand rand 123 rdz rand rand
> 4294967297 rdz rand 41 32767 / ==
= 1
= 1
= 1.34281441694388E-2
= 5.81469161046175E-1
= 1.34281441694388E-2
= 5.81469161046175E-1
= 1

> 1e19 rdz
> "a" rdz
! RDZ error:  Invalid FP operation.
! RDZ error:  Bad argument type.
