# Time value of money: the variables, the solvers and amortization.

> rcln rcli%yr rclpv rclpmt rclfv rclpyr
= 0
= 0
= 0
= 0
= 0
= 12

> 12 ston 12 stoi%yr 12 stopyr 0 stopv 100 stopmt calcfv rclfv
= 1268.2503013197
= 1268.2503013197

# A 30-year loan of 100000 at 6 %, solved for each variable in turn from the others.
> 360 ston 6 stoi%yr 100000 stopv 0 stofv calcpmt
> 0 stoi%yr calci%yr
> 0 ston calcn
> 0 stopv calcpv
> 1 stofv calcfv
= -599.550525152757
= 6
= 360
= 100000
= 0

> 360 ston 6 stoi%yr 100000 stopv -599.55 stopmt 0 stofv calcn
= 360.000882066084

# Amortization leaves the variables as they are.
> 360 ston 6 stoi%yr 100000 stopv -599.550525152757 stopmt 12 amort rcln rclpv rclpmt
= :Principal: -1228.01171227676
= :Interest: -5966.59458955633
= :Balance: 98771.9882877232
= 360
= 100000
= -599.550525152757

# A savings plan: 60 monthly deposits of 100 at 5 %.
> 60 ston 5 stoi%yr 0 stopv -100 stopmt calcfv 0 stopmt calcpmt 0 ston calcn
= -6800.60828408428
= -100
= 60

# A lump sum without payments has a rate in closed form: 1000 doubles in 10 periods.
> 10 ston 1000 stopv 2000 stofv 0 stopmt 1 stopyr calci%yr calcfv
= 7.17734625362931
= 2000

# A savings plan: the rate iteration alone settles on 0 here, which solves nothing.
> 120 ston 1000 stopv 100 stopmt 16215.8131549661 stofv calci%yr 9 rnd
= 4

# Deposits of 100 on top of 1000 never come to 0 at any rate.
> 10 ston 12 stoi%yr 1000 stopv 100 stopmt 0 stofv
> calci%yr
> rcli%yr
= 12
! CALCI%YR error:  Invalid FP operation.

> 10 ston 1000 stopv 1000 stofv 0 stopmt calci%yr
= 0

> 10 ston 1000 stopv -2000 stofv 0 stopmt
> calci%yr
! CALCI%YR error:  Invalid FP operation.

> 12 ston 0 stopv 1000 stofv -10 stopmt
> calci%yr
! CALCI%YR error:  Division by zero.

> 0 ston 100 stopv 1000 stofv
> calci%yr
! CALCI%YR error:  Division by zero.

# A failing solver leaves its variable unchanged.
> 7 stofv
> calcfv
> rclfv
= 7
! CALCFV error:  Invalid FP operation.

> calcpv
! CALCPV error:  Invalid FP operation.

> calcpmt
! CALCPMT error:  Invalid FP operation.

> calcn
! CALCN error:  Invalid FP operation.

> 12 amort
! AMORT error:  Invalid FP operation.

> 5 stoi%yr 0 stopyr
> calcfv
! CALCFV error:  Division by zero.

> 1e10 ston 5 stoi%yr 100 stopv
> calcfv
! CALCFV error:  Overflow.

# The logarithm of calcn needs a positive quotient.
> 5 stoi%yr -10000 stopv 10 stopmt 0 stofv
> calcn
! CALCN error:  Invalid FP operation.

> "x" ston
! STON error:  Bad argument type.
