# Documents, text export and import, HP48 transfer files, through the command line.

# A saved document opens with its stack, variables, modes and statistics.
@ --save $TMP/calc.TRS
> 4 fix 1 2 << 3 >> 'p' sto [[1 2][3 4]] stosum 12 ston "a b" 'q' sto
= 1.0000
= 2.0000

@ --open $TMP/calc.TRS
> p nsum q
= 1.0000
= 2.0000
= 3.0000
= 2.0000
= "a b"

# A name typed with a doubled extension is saved with one.
@ --save $TMP/x.TRS.TRS
> 7
= 7

@ --open $TMP/x.TRS
= 7

# A document that cannot be read: no line runs, and the --save file is left alone.
@ --open $TMP/missing.TRS --save $TMP/calc.TRS
> 99
! tarsel-cli: $TMP/missing.TRS: Failed to open document.
$ 2

@ --open $DATA/hp48/MEAN2 --save $TMP/calc.TRS
> 99
! tarsel-cli: $DATA/hp48/MEAN2: Unexpected file format.
$ 2

@ --open $TMP/calc.TRS
= 1.0000
= 2.0000

# A failed save is reported; the lines ran and the stack is still written.
@ --save $TMP/no/such/folder/x.TRS
> 1
= 1
! tarsel-cli: $TMP/no/such/folder/x.TRS: Failed to save document.
$ 2

# The text export rebuilds the state when imported into a new calculator.
@ --open $TMP/calc.TRS --export $TMP/calc.txt
= 1.0000
= 2.0000

@ --import $TMP/calc.txt
> p nsum q
= 1.0000
= 2.0000
= 3.0000
= 2.0000
= "a b"

# Imports run in order, before the -e lines; a failing one is an error line.
@ --import $TMP/calc.txt --import-hp48 $DATA/hp48/MEAN2
> std 3 5 rot eval
= 1
= 2
= 4

@ --import-hp48 $DATA/hp48/NOHEADER
> 1
! tarsel-cli: $DATA/hp48/NOHEADER: The format of the HP48 text file could not understood.
$ 2

@ --import $TMP/missing.txt
> 1
! tarsel-cli: $TMP/missing.txt: cannot be read
$ 2

# HP48 export writes one file per variable; importing one pushes its object.
@ --open $TMP/calc.TRS --export-hp48 $TMP
> clear

@ --import-hp48 $TMP/p
= << 3 >>

@ --import-hp48 $TMP/q
= "a b"

@ --export-hp48 $TMP/none
> 1 'x' sto
! tarsel-cli: $TMP/none: The selected directory was invalid.
$ 2

@ --export $TMP/none/x.txt
! tarsel-cli: $TMP/none/x.txt: cannot be written
$ 2

# HP48 files as HP 48 users write them: CR LF line ends, any angle mode in the header.
@ --import-hp48 $DATA/hp48/MEAN2
> 3 5 rot eval
= 4

@ --import-hp48 $DATA/hp48/SIGN
> 'sign48' sto -3 sign48 7 sign48 0 sign48
= -1
= 1
= 1

@ --import-hp48 $DATA/hp48/INRANGE
> 'in' sto 3 in 5 in 11 in -1 in
= 1
= 0
= 0
= 0

@ --import-hp48 $DATA/hp48/SUM10
> eval
= 55

@ --import-hp48 $DATA/hp48/STATS
> eval mean
= 2
= [2 3]

@ --import-hp48 $DATA/hp48/UNITS
= { 9.81_m/s^2 20_°C 1_µm 3_Å }

# The decimal separator of the header must be the user's; the message says how to read it.
@ --import-hp48 $DATA/hp48/COMMA
! tarsel-cli: $DATA/hp48/COMMA: The HP48 text file writes numbers with "," as decimal separator, but this calculator reads them with ".". To import it, make "," the decimal separator: with the --decimal-separator option of tarsel-cli, or with a locale that writes numbers that way.
$ 2

@ --decimal-separator , --import-hp48 $DATA/hp48/COMMA
= 2,5

# Comments, as published programs have them: a line before the header, after the header,
# inline to the line end and between two "@"; an apostrophe in one; tabs; "@" in a string.
@ --import-hp48 $DATA/hp48/COLLATZ
> 'c' sto 27 c 1 c
= 111
= "@ is no comment here"
= 0
= "@ is no comment here"

# Translation mode 1 as a calculator with its default settings writes it: HP 48 characters
# as single bytes (program brackets, arrow, alpha and lambda, square root, less or equal).
@ --import-hp48 $DATA/hp48/HYPOT
> 3 4 rot eval
= 5
= 1

# "# 1Fh": a blank (or a tab) after the "#".
@ --import-hp48 $DATA/hp48/BINARY
> dec
= { #31d #255d #5d }

# Square root and pi in a formula, a Greek local name and a decimal code in a string.
@ --import-hp48 $DATA/hp48/AREA
> 2 swap eval
= 3.54490770181103
= "ρ²="

# A character this calculator has no meaning for: named with its line, and nothing runs.
@ --import-hp48 $DATA/hp48/INFINITY
> 1
! tarsel-cli: $DATA/hp48/INFINITY: Line 3 holds "\oo" (∞), which this calculator has no meaning for there. The HP48 text file was not imported.
$ 2

# A local variable named as a command imports with a warning: here "i" stays the command.
@ --import-hp48 $DATA/hp48/LOCALI
> 3 4 rot eval
= (0,3)
! tarsel-cli: $DATA/hp48/LOCALI: Line 2: the local variable "i" is also the name of a command. Where the program uses "i", the command runs here, not the variable as on the HP 48, so the program will not do what its author meant.
$ 0
