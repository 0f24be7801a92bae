# Calendar arithmetic on date numbers, month first: MM.DDYYYY.
@ --date-order MDY
> 12.252023 7 date+
> 12.252023 1.012024 ddays
> 1.012024 12.252023 ddays
> 2.282024 1 date+
> 2.282023 1 date+
> 2.291900 0 date+
> 12.252023 -0.5 date+
> 12.252023 0.5 date+
> 1.011601 -1 date+
> 1.011601 0 date+
= 1.012024
= 7
= -7
= 2.292024
= 3.012023
= 12.242023
= 12.252023
= 0
= 1.011601
! DATE+ error:  Bad argument value.

# The same dates, day first: DD.MMYYYY.
@ --date-order DMY
> 25.122023 7 date+
> 25.122023 1.012024 ddays
> 29.022024 365 date+
> 12.252023 7 date+
= 1.012024
= 7
= 28.022025
! DATE+ error:  Bad argument value.

# Dates that do not exist, or fields that no calendar holds (never wrapped into range).
@ --date-order MDY
> 2.302023 1.012024 ddays
> 1.012024 2.302023 ddays
> 2.291900 1.012024 ddays
> 13.012023 1 date+
> 0.012023 1 date+
> 1.002023 1 date+
> 1.011600 1 date+
> -1.012023 1 date+
> 65537.012023 1 date+
> 4294967297.012023 1 date+
! DDAYS error:  Bad argument value.
! DDAYS error:  Bad argument value.
! DDAYS error:  Bad argument value.
! DATE+ error:  Bad argument value.
! DATE+ error:  Bad argument value.
! DATE+ error:  Bad argument value.
! DATE+ error:  Bad argument value.
! DATE+ error:  Bad argument value.
! DATE+ error:  Bad argument value.
! DATE+ error:  Bad argument value.

# Days that no 64-bit count of 100-ns units holds.
@ --date-order MDY
> 12.252023 1e9 date+
> 12.252023 -1e9 date+
! DATE+ error:  Invalid FP operation.
! DATE+ error:  Invalid FP operation.

# Hours, minutes and seconds.
> 1.3 hms->
> 1.5 ->hms
> 1.3 1.45 hms+
> 1 0.3 hms-
> -1.3 hms->
> -1.5 ->hms
> 0.3 1 hms-
> 2.0030 hms->
> 0.5 hms->
> 1.2345 ->hms hms->
> 0 hms->
= 1.5
= 1.3
= 3.15
= 0.3
= -1.5
= -1.3
= -0.3
= 2.00833333333333
= 8.33333333333333E-1
= 1.2345
= 0

# The texts of tstr come from the locale; a time of day beyond the clock never reaches it.
@ --date-order MDY
> 12.252023 25 tstr
> 12.252023 12.6 tstr
> 2.302023 12 tstr
! TSTR error:  Bad argument value.
! TSTR error:  Bad argument value.
! TSTR error:  Bad argument value.

# wait and beep: 0 to 10 seconds. An inaudible note is ignored.
> 0 wait
> 0 1 beep
> 10.5 wait
> -1 wait
> 440 10.5 beep
> 440 -0.5 beep
! WAIT error:  Bad argument value.
! WAIT error:  Bad argument value.
! BEEP error:  Bad argument value.
! BEEP error:  Bad argument value.

# Arguments of the wrong type.
> "12.252023" 7 date+
> 12.252023 { 1 } ddays
> (1,2) hms->
> "1" 1 hms+
> "1" wait
> 1 tstr
! DATE+ error:  Bad argument type.
! DDAYS error:  Bad argument type.
! HMS-> error:  Bad argument type.
! HMS+ error:  Bad argument type.
! WAIT error:  Bad argument type.
! TSTR error:  Too few arguments

# ticks gives a binary integer, shown in the current base.
> ticks type
= 10
