/*
 * Holds one row for each built-in command, in a fixed order that CommandRegistry hands to callers.
 * Each row gives a string-table number for the command's text, a category that indexes the
 * Functions submenu titles (0 is General Calculation, 12 is Time Value of Money), whether the
 * command pushes a result, and a string of argument-type letters. In that string, a blank
 * separates overloads and each letter is one stack argument, deepest first. So "RR II" means two
 * reals or two binary integers, and "SLR" means a string, then a list, then a real on level 1. An
 * empty string means no fixed arguments.
 */
#include "engine/CommandTable.h"

namespace tarsel {
namespace {

// Every command in registration order; position i is command number 200 + i in the
// menus. The comment after each row gives the position and the name held in the
// string table.
constexpr CommandRow kRegistry[] = {
    {1000, 0, true, "RR II MM LL LA AL UU VV CC SS"},            // 0 +
    {1001, 0, true, "RR II MM UU VV CC"},                        // 1 -
    {1002, 0, true, "RR II RM MR MM UU UR RU RV VR MV CC"},      // 2 *
    {1003, 0, true, "RR II MR MM UU UR RU VR VM CC"},            // 3 /
    {1004, 0, true, "RR UR CC"},                                 // 4 ^
    {1005, 0, true, "R"},                                        // 5 !
    {1006, 7, true, "TT TA AT AA"},                              // 6 ==
    {1007, 7, true, "RR II SS UU"},                              // 7 <
    {1008, 7, true, "RR II SS UU"},                              // 8 <=
    {1009, 7, true, "AA"},                                       // 9 <>
    {1010, 7, true, "RR II SS UU"},                              // 10 >
    {1011, 7, true, "RR II SS UU"},                              // 11 >=
    {1012, 0, true, "RR UR RU"},                                 // 12 %
    {1013, 0, true, "R M U V C"},                                // 13 abs
    {1014, 1, true, "R C"},                                      // 14 acos
    {1015, 1, true, "R C"},                                      // 15 acosh
    {1016, 0, true, "R C"},                                      // 16 alog
    {1017, 7, true, "RR II"},                                    // 17 and
    {1018, 12, true, "R"},                                       // 18 amort
    {1019, 8, true, "C"},                                        // 19 arg
    {1020, 5, true, "L R"},                                      // 20 ->arry
    {1021, 1, true, "R C"},                                      // 21 asin
    {1022, 1, true, "R C"},                                      // 22 asinh
    {1023, 1, true, "R C"},                                      // 23 atan
    {1024, 1, true, "R C"},                                      // 24 atanh
    {1025, 3, false, "RR"},                                      // 25 beep
    {1026, 3, false, ""},                                        // 26 bin
    {1027, 5, true, "I"},                                        // 27 b->r
    {1028, 12, true, ""},                                        // 28 calcfv
    {1029, 12, true, ""},                                        // 29 calci%yr
    {1030, 12, true, ""},                                        // 30 calcn
    {1031, 12, true, ""},                                        // 31 calcpmt
    {1032, 12, true, ""},                                        // 32 calcpv
    {1033, 8, true, "R U"},                                      // 33 ceil
    {1034, 0, true, "RR UU"},                                    // 34 %ch
    {1035, 2, true, "SLR"},                                      // 35 choose
    {1036, 5, true, "R"},                                        // 36 chr
    {1037, 2, false, ""},                                        // 37 clear
    {1038, 11, false, ""},                                       // 38 clsum
    {1039, 2, false, ""},                                        // 39 clvar
    {1040, 10, true, "M V"},                                     // 40 cnrm
    {1041, 0, true, "RR"},                                       // 41 comb
    {1042, 10, true, "LR MR VR"},                                // 42 con
    {1043, 8, true, "C"},                                        // 43 conj
    {1044, 5, true, "UU"},                                       // 44 convert
    {1045, 11, true, ""},                                        // 45 corr
    {1046, 1, true, "R U C"},                                    // 46 cos
    {1047, 1, true, "R C"},                                      // 47 cosh
    {1048, 11, true, ""},                                        // 48 cov
    {1049, 5, true, "C"},                                        // 49 c->r
    {1050, 10, true, "VV"},                                      // 50 cross
    {1051, 6, true, ""},                                         // 51 date
    {1052, 6, true, "RR"},                                       // 52 date+
    {1053, 6, true, "RR"},                                       // 53 ddays
    {1054, 10, true, "VV"},                                      // 54 dot
    {1055, 5, true, "R"},                                        // 55 d->r
    {1056, 3, false, ""},                                        // 56 dec
    {1057, 3, false, ""},                                        // 57 deg
    {1058, 10, true, "M"},                                       // 58 det
    {1059, 2, true, ""},                                         // 59 depth
    {1060, 2, false, ""},                                        // 60 drop
    {1061, 2, false, ""},                                        // 61 drop2
    {1062, 2, false, "R"},                                       // 62 dropn
    {1063, 5, true, "T A"},                                      // 63 dtag
    {1064, 2, false, ""},                                        // 64 dup
    {1065, 2, false, ""},                                        // 65 dup2
    {1066, 2, false, "R"},                                       // 66 dupn
    {1067, 4, true, ""},                                         // 67 e
    {1068, 3, false, "R"},                                       // 68 eng
    {1069, 2, false, "N P T A"},                                 // 69 eval
    {1070, 0, true, "R C"},                                      // 70 exp
    {1071, 3, false, "R"},                                       // 71 fix
    {1072, 8, true, "R U"},                                      // 72 floor
    {1073, 8, true, "R U"},                                      // 73 fp
    {1074, 8, true, "ML LR VR MR LL VL NR NL"},                  // 74 get
    {1075, 8, true, "ML LR VR MR LL VL"},                        // 75 geti
    {1076, 3, false, ""},                                        // 76 grad
    {1077, 8, true, "L S"},                                      // 77 head
    {1078, 3, false, ""},                                        // 78 hex
    {1079, 6, true, "RR"},                                       // 79 hms+
    {1080, 6, true, "RR"},                                       // 80 hms-
    {1081, 6, true, "R"},                                        // 81 hms->
    {1082, 6, true, "R"},                                        // 82 ->hms
    {1083, 4, true, ""},                                         // 83 i
    {1084, 10, true, "R"},                                       // 84 idn
    {1085, 7, false, "RA"},                                      // 85 ift
    {1086, 7, false, "RAA"},                                     // 86 ifte
    {1087, 8, true, "C"},                                        // 87 im
    {1088, 2, true, "SS SL"},                                    // 88 input
    {1089, 0, true, "R M U C"},                                  // 89 inv
    {1090, 8, true, "R U"},                                      // 90 ip
    {1091, 8, true, ""},                                         // 91 iwrap
    {1092, 5, true, "R"},                                        // 92 ->list
    {1093, 0, true, "R C"},                                      // 93 ln
    {1094, 0, true, "R C"},                                      // 94 log
    {1095, 11, true, ""},                                        // 95 lr
    {1096, 8, true, "R"},                                        // 96 mant
    {1097, 8, true, "RR UU"},                                    // 97 max
    {1098, 4, true, ""},                                         // 98 maxr
    {1099, 11, true, ""},                                        // 99 maxsum
    {1100, 11, true, ""},                                        // 100 mean
    {1101, 8, true, "RR UU"},                                    // 101 min
    {1102, 4, true, ""},                                         // 102 minr
    {1103, 11, true, ""},                                        // 103 minsum
    {1104, 0, true, "RR"},                                       // 104 mod
    {1105, 2, false, "S"},                                       // 105 msgbox
    {1106, 0, true, "R I M U V C"},                              // 106 neg
    {1107, 7, true, "R I"},                                      // 107 not
    {1108, 11, true, ""},                                        // 108 nsum
    {1109, 5, true, "S"},                                        // 109 num
    {1110, 5, true, "M L U V C S T A"},                          // 110 obj->
    {1111, 3, false, ""},                                        // 111 oct
    {1112, 3, false, ""},                                        // 112 off
    {1113, 7, true, "RR II"},                                    // 113 or
    {1114, 2, false, ""},                                        // 114 over
    {1115, 0, true, "RR"},                                       // 115 perm
    {1116, 4, true, ""},                                         // 116 pi
    {1117, 2, false, "R"},                                       // 117 pick
    {1118, 3, false, ""},                                        // 118 plr
    {1119, 8, true, "LA SS"},                                    // 119 pos
    {1120, 11, true, "R"},                                       // 120 predx
    {1121, 11, true, "R"},                                       // 121 predy
    {1122, 2, false, "N L"},                                     // 122 purge
    {1123, 8, true, "MLR LRA VRR MRR LLA VLR NLR NRR NLA NRA"},  // 123 put
    {1124, 8, true, "MLR LRA VRR MRR LLA VLR NLR NRR NLA NRA"},  // 124 puti
    {1125, 3, false, ""},                                        // 125 rad
    {1126, 4, true, ""},                                         // 126 rand
    {1127, 5, true, "R"},                                        // 127 r->b
    {1128, 5, true, "RR"},                                       // 128 r->c
    {1129, 2, true, "N"},                                        // 129 rcl
    {1130, 12, true, ""},                                        // 130 rclfv
    {1131, 12, true, ""},                                        // 131 rcli%yr
    {1132, 12, true, ""},                                        // 132 rcln
    {1133, 12, true, ""},                                        // 133 rclpmt
    {1134, 12, true, ""},                                        // 134 rclpv
    {1135, 12, true, ""},                                        // 135 rclpyr
    {1136, 11, true, ""},                                        // 136 rclsum
    {1137, 3, false, ""},                                        // 137 rct
    {1138, 9, true, ""},                                         // 138 rcws
    {1139, 5, true, "R"},                                        // 139 r->d
    {1140, 4, false, "R"},                                       // 140 rdz
    {1141, 8, true, "C U"},                                      // 141 re
    {1142, 8, true, "LRL SRS"},                                  // 142 repl
    {1143, 8, true, "L"},                                        // 143 revlist
    {1144, 9, true, "I"},                                        // 144 rl
    {1145, 9, true, "I"},                                        // 145 rlb
    {1146, 8, true, "RR MR UR VR CR"},                           // 146 rnd
    {1147, 10, true, "M V"},                                     // 147 rnrm
    {1148, 2, false, "R"},                                       // 148 roll
    {1149, 2, false, "R"},                                       // 149 rolld
    {1150, 2, false, ""},                                        // 150 rot
    {1151, 9, true, "I"},                                        // 151 rr
    {1152, 9, true, "I"},                                        // 152 rrb
    {1153, 10, true, "MMM VMV"},                                 // 153 rsd
    {1154, 3, false, "R"},                                       // 154 sci
    {1155, 11, true, ""},                                        // 155 sdev
    {1156, 8, true, "R U C"},                                    // 156 sign
    {1157, 1, true, "R U C"},                                    // 157 sin
    {1158, 1, true, "R C"},                                      // 158 sinh
    {1159, 5, true, "M L V S A"},                                // 159 size
    {1160, 9, true, "I"},                                        // 160 sl
    {1161, 9, true, "I"},                                        // 161 slb
    {1162, 8, true, "L"},                                        // 162 sort
    {1163, 0, true, "R U C M"},                                  // 163 sq
    {1164, 0, true, "R U C"},                                    // 164 sqrt
    {1165, 9, true, "I"},                                        // 165 sr
    {1166, 9, true, "I"},                                        // 166 srb
    {1167, 3, false, ""},                                        // 167 std
    {1168, 2, false, "AN"},                                      // 168 sto
    {1169, 12, false, "R"},                                      // 169 stofv
    {1170, 12, false, "R"},                                      // 170 stoi%yr
    {1171, 12, false, "R"},                                      // 171 ston
    {1172, 12, false, "R"},                                      // 172 stopmt
    {1173, 12, false, "R"},                                      // 173 stopv
    {1174, 12, false, "R"},                                      // 174 stopyr
    {1175, 11, false, "M"},                                      // 175 stosum
    {1176, 5, true, "S A"},                                      // 176 ->str
    {1177, 9, false, "R"},                                       // 177 stws
    {1178, 8, true, "LRR SRR"},                                  // 178 sub
    {1179, 11, false, "R M V"},                                  // 179 sum+
    {1180, 11, true, ""},                                        // 180 sum-
    {1181, 11, true, ""},                                        // 181 sumpar
    {1182, 11, true, ""},                                        // 182 sumx
    {1183, 11, true, ""},                                        // 183 sumxx
    {1184, 11, true, ""},                                        // 184 sumxy
    {1185, 11, true, ""},                                        // 185 sumy
    {1186, 11, true, ""},                                        // 186 sumyy
    {1187, 2, false, ""},                                        // 187 swap
    {1188, 0, true, "RR UU"},                                    // 188 %t
    {1189, 5, true, "AN AS AA"},                                 // 189 ->tag
    {1190, 8, true, "L S"},                                      // 190 tail
    {1191, 1, true, "R U C"},                                    // 191 tan
    {1192, 1, true, "R C"},                                      // 192 tanh
    {1193, 6, true, ""},                                         // 193 ticks
    {1194, 6, true, ""},                                         // 194 time
    {1195, 11, true, ""},                                        // 195 tot
    {1196, 10, true, "M"},                                       // 196 trn
    {1197, 8, true, "RR MR UR VR CR"},                           // 197 trnc
    {1198, 6, true, "RR"},                                       // 198 tstr
    {1199, 5, true, "R I N M L P U V C S T"},                    // 199 type
    {1200, 5, true, "U"},                                        // 200 ubase
    {1201, 5, true, "RU"},                                       // 201 ->unit
    {1202, 5, true, "U"},                                        // 202 uval
    {1203, 11, true, ""},                                        // 203 var
    {1204, 2, true, ""},                                         // 204 vars
    {1205, 3, false, "R"},                                       // 205 wait
    {1206, 11, false, "R"},                                      // 206 xcol
    {1207, 7, true, "RR II"},                                    // 207 xor
    {1208, 8, true, "R"},                                        // 208 xpon
    {1209, 0, true, "RR UR CC"},                                 // 209 xroot
    {1210, 11, false, "R"},                                      // 210 ycol
};

// Fixes the row count at 211, positions 0 to 210, so adding or removing a row fails to compile
// until this number changes too. Rows inserted in the middle shift every later position.
static_assert(std::size(kRegistry) == 211);

}  // namespace

// Returns a view of the constant table, valid for the whole run, in registration order.
std::span<const CommandRow> CommandRegistry() {
    return kRegistry;
}

}  // namespace tarsel
