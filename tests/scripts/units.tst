# Unit values: entry and text, arithmetic, comparison and conversion.

# Entry normalizes the factors; names are not looked up.
> 1_m/m 1_s*m/s 2_m/s/s 3_m^-2 1_m*m "5_" obj-> 1_1/s 1_xyz
= 1_
= 1_m
= 2_m/s^2
= 3_1/m^2
= 1_m^2
= 5_
= 1_1/s
= 1_xyz

> 1_kg*m^2/s^2 1.5_m^0.5/s^-2 2_s^-1*m
= 1_kg*m^2/s^2
= 1.5_m^0.5*s^2
= 2_m/s

> _m
! INPUT error:  Invalid syntax.

> 1x_m
! INPUT error:  Invalid syntax.

# An empty exponent reads as 0, as an empty number does.
> 1_m^
= 1_

> 1_m^2^3
! INPUT error:  Invalid syntax.

> 1_m^1e999
! INPUT error:  Overflow.

# The exponent is a number like any other: it carries the display mode's decimals.
> 9.81_m/s^2 2 fix
= 9.81_m/s^2.00

> 1_m^2 1 fix 1_s^-1 1 sci
= 1.0E0_m^2.0E0
= 1.0E0_1/s

> 12345.5_m 4 fix
= 12345.5000_m

# Sums are taken in base units and given in the units of level 1.
> 1_ft 1_m + 1_m 1_ft + 10_°C 5_°C + 1_m 1_cm -
= 1.3048_m
= 4.28083989501312_ft
= 15_°C
= 99_cm

> 0.3_m 0.1_m - 0.2_m -
= 0_m

> 1_m 1_s +
! + error:  Invalid unit.

> 1_m 1_xyz +
! + error:  Invalid unit.

> 1_xyz 1_xyz -
! - error:  Invalid unit.

# Products and quotients combine the expressions and normalize them.
> 3_m 4_m * 6_m 2_s / 2 4_s / 3_m 2 * 2 3_m * 6_m 2 / 1_m/s 1_s *
= 12_m^2
= 3_m/s
= 0.5_1/s
= 6_m
= 6_m
= 3_m
= 1_m

> 1_m 0 /
! / error:  Division by zero.

> 1_m 0_s /
! / error:  Division by zero.

# Powers keep the factor order and every exponent; a zero power shows no units.
> 2_m 0 ^ 2_m*s^-1 3 ^ 3_m sq 9_m^2 sqrt 8_m^3 3 xroot 4_s inv
= 1_
= 8_m^3/s^3
= 9_m^2
= 3_m
= 2_m
= 0.25_1/s

> 1_m 0 xroot
! XROOT error:  Division by zero.

> -8_m 0.5 ^
! ^ error:  Invalid FP operation.

# Functions of the number keep the units; a few answer plain reals.
> -2.5_m neg -2.5_m abs 2.5_m ceil 2.5_m floor -2.5_m ip -2.5_m fp
= 2.5_m
= 2.5_m
= 3_m
= 2_m
= -2_m
= -0.5_m

> 1.23456_m 2 rnd 1.23456_m 2 trnc -3_m sign 0_m sign 5_m uval 5_m re 5_m type
= 1.23_m
= 1.23_m
= -1
= 0
= 5
= 5
= 13

> 200_m 10 % 10 200_m % 1_m 2_m %ch 1_m 50_cm %t 1_km 1_m %ch
= 20_m
= 20_m
= 100
= 50
= -99.9

> 1_m 1_s %ch
! %CH error:  Invalid unit.

> 0_m 1_m %t
! %T error:  Division by zero.

# max and min compare base values; ties give level 1.
> 1_m 50_cm max 1_m 50_cm min 1_m 100_cm max 0_°C 1_K max
= 1_m
= 50_cm
= 100_cm
= 0_°C

> 1_m 1_s max
! MAX error:  Invalid unit.

# Comparisons: base values with the temperature offset; different dimensions are no order.
> 1_N 1_kg*m/s^2 < 1_N 1_kg*m/s^2 <= 1_N 1_kg*m/s^2 > 1_N 1_kg*m/s^2 >= 1_in 1_cm >
= 0
= 1
= 0
= 1
= 1

> 0_°C 1_K < 1_m*kg/s^2 1_N == 0_°C 273.15_K == 1_m 1_s == 1_m 1 ==
= 0
= 1
= 1
= 0
= 0

> 1_m 1_s <
! < error:  Bad argument value.

> 1_xyz 1_m <
! < error:  Invalid unit.

# Names the table does not know never fail an equality.
> 1_xyz 1_xyz == 1_xyz 2_xyz == 1_xyz 1_m == { 1_xyz } 1_xyz pos
= 1
= 0
= 0
= 1

> { 3_cm 1_m 2_mm } sort
= { 2_mm 3_cm 1_m }

# Angles are fractions of a full turn, whatever the angle mode.
> rad 90_° sin 2_r cos 1_r sin 0.125_ tan
= 1
= -4.16146836548338E-1
= 8.41470984808252E-1
= 1

> 1_m sin
! SIN error:  Invalid unit.

# Conversion.
> 100_°C 1_°F convert 0_°C ubase 5_mK ubase 1_K 1_mK convert 1000_mK 1_°C convert
= 212_°F
= 273.15_K
= 0.005_K
= 1000_mK
= -272.15_°C

> 32_°F 1_°C convert 0_K 1_°R convert 1_°C 1_mK convert 20_°C 1_°C convert 2_kK 1_°F convert
= 0_°C
= 0_°R
= 274150_mK
= 20_°C
= 3140.33_°F

> 1_cm^2 ubase 1_N ubase 3_km/h ubase 45_° ubase 1_eV ubase
= 0.0001_m^2
= 1_kg*m/s^2
= 8.33333333333333E-1_m/s
= 0.1250000000001_
= 1.602176634E-19_kg*m^2/s^2

> 1_mi 1_km convert 1_atm 1_psi convert 1_hp 1_W convert 1_€ 1_FRF convert 1_DEM 1_FRF convert
= 1.609344_km
= 14.69594877551_psi
= 745.699871582_W
= 6.55957_FRF
= 3.35385488513828_FRF

> 1_gal 1_l convert 1_acre 1_ha convert 1_kW*h 1_MJ convert 1_mmHg 1_Pa convert 1_arcmin 1_arcs convert
= 3.785411784_l
= 0.404687260987_ha
= 3.6_MJ
= 133.322368421_Pa
= 59.9999999999741_arcs

# Prefixes: one letter in front of a table name; names in the table come first.
> 1_min 1_s convert 1_Kg 1_g convert 1_µ 1_µm == 1_Dm ubase 1_cd ubase 1_ha ubase
= 60_s
= 1000_g
= 1
= 10_m
= 1_cd
= 10000_m^2

> 1_dam ubase
! UBASE error:  Invalid unit.

> 1_KG ubase
! UBASE error:  Invalid unit.

> 1_kkm ubase
! UBASE error:  Invalid unit.

> 1_xyz 1_m convert
! CONVERT error:  Invalid unit.

> 1_m 1_s convert
! CONVERT error:  Invalid unit.

# The number of level 1 is ignored; ->unit and obj-> take values apart and back.
> 3_m 7_cm convert 5 1_km ->unit 5_m obj-> ->unit
= 300_cm
= 5_km
= 5_m

> 5_m obj->
= 5
= 1_m

# Unit values are data: programs push them, variables hold them.
> << 2_m 3_m * >> eval 1_xyz 'u' sto u 'u' rcl 2 *
= 6_m^2
= 1_xyz
= 2_xyz
