# Binary integers: the base letter, the digits of each base, the word size, and the
# commands on them.

# A trailing lower-case "b" or "d" names the base only after digits of that base.
> #101b #1b #12b #b #d #1Fd #255d #0b
= #5h
= #1h
= #12Bh
= #Bh
= #Dh
= #1FDh
= #FFh
= #0h

# Without a base letter the current base reads the digits.
> #FF #1B #1b #377o
= #FFh
= #1Bh
= #1h
= #FFh

# A line is read whole before it runs: the base of the line before reads it.
> dec
> #255
> bin
> #101
> oct
> #17
> hex
= #FFh
= #5h
= #Fh

> dec #255
= #597d

> dec
> #FF
! INPUT error:  Invalid syntax.

> #FFH
! INPUT error:  Invalid syntax.

> #
! INPUT error:  Invalid syntax.

> #h
! INPUT error:  Invalid syntax.

> #o
! INPUT error:  Invalid syntax.

> #18o
! INPUT error:  Invalid syntax.

> #G1
! INPUT error:  Invalid syntax.

# More digits than 64 bits hold give every bit set.
> #FFFFFFFFFFFFFFFFFh #99999999999999999999d #11111111111111111111111111111111111111111111111111111111111111111b
= #FFFFFFFFFFFFFFFFh
= #FFFFFFFFFFFFFFFFh
= #FFFFFFFFFFFFFFFFh

> #FFFFFFFFFFFFFFFFh dec
= #18446744073709551615d

# The same value in the four bases, and cut to word sizes 16, 8, 4 and 1 when shown.
> #255d bin
= #11111111b

> #255d oct
= #377o

> #255d dec
= #255d

> #1234h 16 stws dup 8 stws dup 4 stws dup 1 stws
= #0h
= #0h
= #0h
= #0h

> #1234h 16 stws
= #1234h

> #1234h 8 stws
= #34h

> #1234h 4 stws
= #4h

> #1234h 1 stws #1235h
= #0h
= #1h

> #1234h 1 stws bin #1235h
= #0b
= #1b

# Arithmetic is modulo 2^64 and is not cut to the word size.
> 8 stws #FFh #1h + dup b->r over sr rot #0h ==
= 256
= #80h
= 0

> #FFFFFFFFFFFFFFFFh #2h + #8000000000000000h #2h * #1h #2h - #7h #2h /
= #1h
= #0h
= #FFFFFFFFFFFFFFFFh
= #3h

> #5h #0h /
! / error:  Division by zero.

> #0h neg #1h neg 16 stws #1h neg
= #0h
= #FFFFh
= #FFFFh

> #Ch #Ah and #Ch #Ah or #Ch #Ah xor #0h not
= #8h
= #Eh
= #6h
= #FFFFFFFFFFFFFFFFh

> 8 stws #0h not b->r
= 1.84467440737096E19

# Shifts use all 64 bits.
> #8000000000000001h sl #1h slb #1h sr #100h srb #FF00000000000000h slb b->r
= #2h
= #100h
= #0h
= #1h
= 0

# Rotations take their carry bit at the top of the word.
> 8 stws #80h rl #1h rr #1h rlb #1h rrb #80h rrb
= #1h
= #80h
= #1h
= #1h
= #80h

> #8000000000000000h rl #1h rr #1h rlb
= #1h
= #8000000000000000h
= #100h

# Bits above the word move along with a rotation; a bit shifted to the top of the word
# is ORed with the carry.
> 8 stws #180h rl b->r #101h rr b->r #100h rr b->r
= 769
= 128
= 128

> #FFFFFFFFFFFFFFFFh b->r #10h b->r
= 1.84467440737096E19
= 16

> -1 r->b 2.9 r->b -2.9 r->b 9223372036854775808 r->b -9223372036854775808 r->b 1.8e19 r->b
= #FFFFFFFFFFFFFFFFh
= #2h
= #FFFFFFFFFFFFFFFEh
= #8000000000000000h
= #8000000000000000h
= #F9CCD8A1C5080000h

> 1e20 r->b
! R->B error:  Invalid FP operation.

> 18446744073709551616 r->b
! R->B error:  Invalid FP operation.

> -9.3e18 r->b
! R->B error:  Invalid FP operation.

> rcws 64.9 stws rcws 1.5 stws rcws
= 64
= 64
= 1

> 0 stws
! STWS error:  Bad argument value.

> 65 stws
! STWS error:  Bad argument value.

> -0.5 stws
! STWS error:  Bad argument value.

> 2147483648 stws
! STWS error:  Invalid FP operation.

> 2 stws #3h
= #3h

# A binary integer meets a real as a real: the integer is widened.
> #5h 3 + #3h 2 * #1h 2 < 7 #2h /
= 8
= 6
= 1
= 3.5

> "a" #1h +
! + error:  Bad argument type.

> #1h rl 1 rl
! RL error:  Bad argument type.

> 1.5 b->r
! B->R error:  Bad argument type.

> #1h r->b
= #1h

# Ordering is unsigned over all 64 bits; equality looks at every bit too.
> 8 stws #FFFFFFFFFFFFFFFFh #1h > #1h #2h <= #100h #0h == #100h #0h > #2h #2h >=
= 1
= 1
= 0
= 1
= 1

> #1h #1h == 1 #1h ==
= 1
= 0

> { #3h #10h #1h } sort
= { #1h #3h #10h }

> { #1h 1 } sort
! SORT error:  Bad argument value.

> #12h type
= 10
