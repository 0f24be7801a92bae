/*
 * Tests the unit table and the real-with-unit values built on it. The first group checks the raw
 * resource text (code page, CRLF lines, four tab-separated fields) and how CUnitDatabase loads,
 * orders, looks up and spells its entries, including how one prefix letter is resolved.
 * ConversionTest parses the source table file again on its own in ReadTableAgain and checks the
 * calculator's "convert" against it for every pair of units, for prefixed units and for
 * temperature offsets. The last group checks CRealUnit texts, archiving, factor sharing, equality
 * and ordering.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "Fixture.h"
#include "objects/Archive.h"
#include "objects/Real.h"
#include "resources/Resources.h"
#include "units/RealUnit.h"
#include "units/UnitDatabase.h"

namespace tarsel {
namespace {

using testing::CalculatorTest;
using testing::ErrorOf;

// Views the item as a CRealUnit; any other kind of item is recorded as a test failure by the
// EXPECT_NE.
const CRealUnit& UnitOf(const CItem& item) {
    const auto* unit = As<CRealUnit>(item);
    EXPECT_NE(unit, nullptr);
    return *unit;
}

// ---------------------------------------------------------------- the table text

TEST(UnitTableTest, ResourceIsCodePage1252WithCrLfLines) {
    const std::string_view text = UnitTableResource();
    ASSERT_TRUE(text.ends_with("\r\n"));
    int lines = 0;
    // Each pass takes one line up to its CRLF. Because the text ends with CRLF, start lands
    // exactly on text.size() after the last line and the loop stops. A line with other than three
    // tabs, or with a stray CR or LF inside, is reported.
    for (size_t start = 0; start < text.size(); ++lines) {
        const size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string_view::npos);
        const std::string_view line = text.substr(start, end - start);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
        EXPECT_EQ(line.find_first_of("\r\n"), std::string_view::npos);
        start = end + 2;
    }
    // One line per unit, matching the 137 entries the database holds.
    EXPECT_EQ(lines, 137);
    // The four characters outside ASCII are single bytes of the code page, not UTF-8.
    for (const char byte : {'\xB0', '\x80', '\xB5', '\xC5'})
        EXPECT_NE(text.find(byte), std::string_view::npos);
    EXPECT_EQ(text.find('\xC2'), std::string_view::npos);
    // The third field, the HP48 spelling, is empty here; LoadingRules shows that an empty spelling
    // falls back to the unit's name.
    EXPECT_NE(text.find("eV\t1.602176634E-19_kg*m^2/s^2\t\tElectron volt\r\n"),
              std::string_view::npos);
}

// Names are sorted by code unit, so upper case comes before lower case ("A" and "ATS" before "a"),
// and the non-ASCII names come last in the order ° (U+00B0), µ (U+00B5), Å (U+00C5), € (U+20AC).
// adjacent_find proves that no name appears twice.
TEST(UnitTableTest, EnumeratesInOrdinalOrderOfTheNames) {
    const CUnitDatabase& units = UnitDatabase();
    ASSERT_EQ(units.GetCount(), 137u);
    std::vector<Text> names;
    for (size_t i = 0; i < units.GetCount(); ++i) names.push_back(units.GetAt(i).first);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    const auto position = [&](TextView name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_LT(position(u"A"), position(u"a"));
    EXPECT_LT(position(u"ATS"), position(u"a"));
    EXPECT_EQ(std::vector<Text>(names.end() - 7, names.end()),
              (std::vector<Text>{u"°", u"°C", u"°F", u"°R", u"µ", u"Å", u"€"}));

    // Every definition is in base units only, and every unit has its texts.
    const std::vector<Text> base = {u"m", u"kg", u"s", u"A", u"K", u"cd", u"mol", u"€"};
    // Every factor of every definition must be a CSingleUnit whose name is one of the eight base
    // names; € is treated as a base unit here.
    for (size_t i = 0; i < units.GetCount(); ++i) {
        const auto& [name, entry] = units.GetAt(i);
        EXPECT_FALSE(entry.hp48Spelling.empty());
        EXPECT_FALSE(entry.description.empty());
        for (const CItem& factor : entry.Definition().GetFactors())
            EXPECT_NE(std::find(base.begin(), base.end(), As<CSingleUnit>(factor)->GetName()),
                      base.end())
                << ToUtf8(name);
    }
    EXPECT_EQ(units.Find(u"°C")->hp48Spelling, u"\\^oC");
    EXPECT_EQ(units.Find(u"ft")->hp48Spelling, u"ft");
    EXPECT_EQ(units.Find(u"au")->description, u"Astonomical unit");
    EXPECT_EQ(units.Find(u"ft")->Definition().GetValue(), 0.3048);
    // Find is case-sensitive and applies no prefix, so "FT" is not found.
    EXPECT_EQ(units.Find(u"FT"), nullptr);
}

TEST(UnitTableTest, LoadingRules) {
    // "." is the decimal point of the definitions whatever the user's locale says.
    SetLocaleCharacters({u',', u';', u'.'});
    CUnitDatabase units;
    // Lines may end in CRLF, a lone CR or a lone LF, and blank lines are skipped. "short" has only
    // two tabs and is dropped. Tabs after the third one stay inside the description ("With\ttab").
    // The bytes B0, 80 and B5 are read as code page 1252. The second "x" replaces the first. The
    // exponent 1e999 overflows, so loading stops there: neither "bad" nor "z" is added.
    units.Load(
        "x\t2_m\t\tFirst\r\n"
        "\r\n\n"
        "short\tline\t\r\n"
        "y\t3.5_s\tYY\tWith\ttab\r"
        "\xB0q\t5_K\t\t\x80 and \xB5\n"
        "x\t4_m\t\tSecond\r\n"
        "bad\t1_m^1e999\t\tStops here\r\n"
        "z\t1_m\t\tNever read\r\n");
    // Restores the default locale characters so later tests are not affected by the comma setting.
    SetLocaleCharacters({});
    ASSERT_EQ(units.GetCount(), 3u);
    EXPECT_EQ(units.GetAt(0).first, u"x");
    EXPECT_EQ(units.GetAt(1).first, u"y");
    EXPECT_EQ(units.GetAt(2).first, u"°q");
    const CUnitEntry& x = *units.Find(u"x");
    EXPECT_EQ(x.Definition().GetValue(), 4.0);
    EXPECT_EQ(x.hp48Spelling, u"x");
    EXPECT_EQ(x.description, u"Second");
    EXPECT_EQ(units.Find(u"y")->Definition().GetValue(), 3.5);
    EXPECT_EQ(units.Find(u"y")->hp48Spelling, u"YY");
    EXPECT_EQ(units.Find(u"y")->description, u"With\ttab");
    EXPECT_EQ(units.Find(u"°q")->description, u"€ and µ");
    EXPECT_EQ(units.Find(u"short"), nullptr);
    EXPECT_EQ(units.Find(u"z"), nullptr);

    CUnitDatabase empty;
    empty.Load("");
    EXPECT_EQ(empty.GetCount(), 0u);
    // With an empty table, even a base unit name fails to resolve.
    EXPECT_EQ(ErrorOf([&] { empty.ResolveFactor(u"m"); }), kErrInvalidUnit);
}

// An exact table name wins (min, cd, Pa, ha, kg, µ). Otherwise the first letter is taken as a
// prefix and the rest must be a table name; power is that prefix's power of ten, e.g. "mm" gives m
// with -3. "K" acts as 3 and "D" as 1. The failures show that two-letter prefixes ("dam"), double
// prefixes ("kkm"), a bare prefix, the empty name and wrong case are refused.
TEST(UnitTableTest, ResolvesFactorNamesWithOnePrefixLetter) {
    const CUnitDatabase& units = UnitDatabase();
    const struct {
        const char16_t* name;
        const char16_t* entry;
        int power;
    } cases[] = {
        {u"m", u"m", 0},    {u"mm", u"m", -3},  {u"min", u"min", 0}, {u"Kg", u"g", 3},
        {u"kg", u"kg", 0},  {u"µm", u"m", -6},  {u"µ", u"µ", 0},     {u"cd", u"cd", 0},
        {u"ha", u"ha", 0},  {u"Pa", u"Pa", 0},  {u"Dm", u"m", 1},    {u"Em", u"m", 18},
        {u"am", u"m", -18}, {u"k°C", u"°C", 3}, {u"M€", u"€", 6},    {u"ft", u"ft", 0},
    };
    for (const auto& c : cases) {
        const ResolvedFactor resolved = units.ResolveFactor(c.name);
        EXPECT_EQ(&resolved.entry, units.Find(c.entry)) << ToUtf8(c.name);
        EXPECT_EQ(resolved.power, c.power) << ToUtf8(c.name);
    }
    for (const char16_t* name : {u"dam", u"kkm", u"KG", u"Ft", u"xyz", u"k", u"", u"µx"})
        EXPECT_EQ(ErrorOf([&] { units.ResolveFactor(name); }), kErrInvalidUnit) << ToUtf8(name);
}

// Table names become their spelling, and a prefix letter is kept in front of the spelled entry
// ("k°C" gives "k\^oC"). µ as a prefix is spelled like the µ entry, so "µ°F" changes in both
// parts. Names that resolve to nothing, such as "xyz" and "kxyz", come back unchanged.
TEST(UnitTableTest, Hp48Spellings) {
    const CUnitDatabase& units = UnitDatabase();
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"°C", u"\\^oC"}, {u"°", u"\\^o"},    {u"€", u"EUR"}, {u"Å", u"\\197"},
        {u"µ", u"\\Gm"},   {u"µm", u"\\Gmm"},  {u"km", u"km"}, {u"k°C", u"k\\^oC"},
        {u"xyz", u"xyz"},  {u"kxyz", u"kxyz"}, {u"m", u"m"},   {u"µ°F", u"\\Gm\\^oF"},
    };
    for (const auto& [name, spelling] : cases)
        EXPECT_EQ(units.GetHp48Spelling(name), spelling) << ToUtf8(name);
}

// ---------------------------------------------------------------- conversions

// The table read again, independently of the calculator: each unit's number and its
// base units as a map from name to power.
struct Definition {
    // The number written before '_' in the definition.
    double number;
    // The summed power of each base unit, e.g. "kg*m^2/s^2" gives kg 1, m 2, s -2.
    std::map<Text, double> base;
};

std::map<Text, Definition> ReadTableAgain() {
    std::ifstream file(TARSEL_SOURCE_DIR "/resources/units.txt", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    std::map<Text, Definition> table;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line, '\n');) {
        // Every line of the file ends in CRLF, so after splitting on LF only the CR is left to
        // remove.
        line.pop_back();  // the CR
        std::istringstream fields(line);
        std::string name, definition;
        std::getline(fields, name, '\t');
        std::getline(fields, definition, '\t');
        // stod stops at the '_', so this reads only the leading number.
        Definition parsed{std::stod(definition), {}};
        const std::string units = definition.substr(definition.find('_') + 1);
        double sign = 1;
        size_t start = 0;
        // The <= also handles the last factor, which has no separator after it. A '/' negates only
        // the factor right after it, so "1/m/s" gives m -1 and s -1, and a "1" numerator is
        // skipped. Repeated names add up their powers.
        while (start <= units.size()) {
            size_t end = units.find_first_of("*/", start);
            if (end == std::string::npos) end = units.size();
            const std::string factor = units.substr(start, end - start);
            const size_t caret = factor.find('^');
            const std::string unit = factor.substr(0, caret);
            if (!unit.empty() && unit != "1")
                parsed.base[FromWindows1252(unit)] +=
                    sign * (caret == std::string::npos ? 1 : std::stod(factor.substr(caret + 1)));
            if (end < units.size()) sign = units[end] == '/' ? -1 : 1;
            start = end + 1;
        }
        table.emplace(FromWindows1252(name), parsed);
    }
    return table;
}

class ConversionTest : public CalculatorTest {
protected:
    // Runs "1_from 1_to convert"; the number of the result, or the error number.
    std::variant<double, int> Convert(double value, TextView from, TextView to) {
        const std::string line =
            FormatNumber(value) + "_" + ToUtf8(from) + " 1_" + ToUtf8(to) + " convert";
        const std::string error = Run(line);
        if (!error.empty()) return doc.GetLastErrorNumber();
        const CItem result = doc.Stack().FromEnd(1);
        // The target is a single unit name, so the converted value must carry exactly one factor.
        EXPECT_EQ(UnitOf(result).GetFactors().Count(), 1u);
        // Clears the stack so each conversion starts from an empty stack.
        doc.Stack().Clear();
        return UnitOf(result).GetValue();
    }
    static std::string FormatNumber(double value) {
        std::ostringstream text;
        text.precision(17);
        text << value;
        return text.str();
    }
};

// These four scales have offsets between one another, so plain ratios of table numbers do not hold
// between them.
bool IsTemperature(TextView name) {
    return name == u"°C" || name == u"°F" || name == u"°R" || name == u"K";
}

// Every ordered pair, each unit with itself included, is checked except the 16 pairs of two
// temperature scales. Units with equal base powers must convert exactly to the quotient of their
// numbers; any other pair must fail with kErrInvalidUnit.
TEST_F(ConversionTest, EveryPairOfUnitsAgreesWithTheTable) {
    const std::map<Text, Definition> table = ReadTableAgain();
    ASSERT_EQ(table.size(), 137u);
    int consistent = 0;
    int inconsistent = 0;
    for (const auto& [from, a] : table) {
        for (const auto& [to, b] : table) {
            if (IsTemperature(from) && IsTemperature(to)) continue;  // offsets, tested below
            const auto result = Convert(1, from, to);
            if (a.base == b.base) {
                ++consistent;
                ASSERT_TRUE(std::holds_alternative<double>(result)) << ToUtf8(from + u" " + to);
                EXPECT_EQ(std::get<double>(result), a.number / b.number)
                    << ToUtf8(from + u" " + to);
            } else {
                ++inconsistent;
                EXPECT_EQ(result, (std::variant<double, int>(kErrInvalidUnit)))
                    << ToUtf8(from + u" " + to);
            }
        }
    }
    // The lower bounds check that both branches really ran many times.
    EXPECT_GT(consistent, 1000);
    EXPECT_GT(inconsistent, 10000);
}

// For each non-temperature unit and each of six prefixes, the prefixed name is converted into the
// first unit in map order with the same base powers, which may be the unit itself. For example, km
// into m expects 10^3 * 1 / 1 = 1000. EXPECT_DOUBLE_EQ allows the few ulps that pow and the
// product can differ by.
TEST_F(ConversionTest, PrefixedUnitsScaleByTheirPowerOfTen) {
    const std::map<Text, Definition> table = ReadTableAgain();
    const std::pair<char16_t, int> prefixes[] = {{u'k', 3}, {u'm', -3}, {u'µ', -6},
                                                 {u'M', 6}, {u'c', -2}, {u'G', 9}};
    int checked = 0;
    for (const auto& [name, a] : table) {
        if (IsTemperature(name)) continue;
        for (const auto& [letter, power] : prefixes) {
            const Text prefixed = letter + name;
            // Skips names such as "m"+"in", which resolve to a table entry of their own and not to
            // a prefixed unit.
            if (table.contains(prefixed)) continue;  // a table name wins: min, cd, Pa, ...
            // In the unit itself, and in the first table unit with the same base units.
            for (const auto& [to, b] : table) {
                if (b.base != a.base || IsTemperature(to)) continue;
                const double expected = std::pow(10.0, power) * a.number / b.number;
                const auto result = Convert(1, prefixed, to);
                ASSERT_TRUE(std::holds_alternative<double>(result)) << ToUtf8(prefixed);
                EXPECT_DOUBLE_EQ(std::get<double>(result), expected)
                    << ToUtf8(prefixed + u" " + to);
                ++checked;
                break;
            }
        }
    }
    EXPECT_GT(checked, 600);
}

// Every ordered pair within a point is converted, same scale included. The tolerance is relative,
// plus an absolute part for the zero expectations at absolute zero. mK shows that a prefixed
// kelvin scales the offset too: 373.15 K gives 373150 mK.
TEST_F(ConversionTest, TemperatureScalesKeepTheirOffsets) {
    // The same temperatures on the four scales, and in millikelvin.
    const std::vector<std::map<Text, double>> points = {
        {{u"°C", 100}, {u"°F", 212}, {u"K", 373.15}, {u"°R", 671.67}, {u"mK", 373150}},
        {{u"°C", -40}, {u"°F", -40}, {u"K", 233.15}, {u"°R", 419.67}, {u"mK", 233150}},
        {{u"°C", -273.15}, {u"°F", -459.67}, {u"K", 0}, {u"°R", 0}, {u"mK", 0}},
    };
    for (const auto& point : points)
        for (const auto& [from, value] : point)
            for (const auto& [to, expected] : point) {
                const auto result = Convert(value, from, to);
                ASSERT_TRUE(std::holds_alternative<double>(result));
                EXPECT_NEAR(std::get<double>(result), expected, 1e-9 * (1 + std::fabs(expected)))
                    << ToUtf8(from + u" -> " + to);
            }
    // Sums and differences take no offset; the result is again a temperature on its scale.
    EXPECT_EQ(Run("10_°C 5_°C - dup 1_K convert"), "");
    EXPECT_EQ(StackText(), "5_°C 278.15_K");
}

// ---------------------------------------------------------------- the objects

TEST(RealUnitTest, TextsInEveryForm) {
    const struct {
        const char16_t* entry;
        const char* standard;
        const char* hp48;
    } cases[] = {
        {u"1_°C", "1_°C", "1_\\^oC"},
        {u"1_€", "1_€", "1_EUR"},
        {u"2_µm^2/s", "2_µm^2/s", "2_\\Gmm^2/s"},
        {u"3_Å*µ", "3_Å*µ", "3_\\197*\\Gm"},
        {u"1_s^-1*kg", "1_kg/s", "1_kg/s"},
        {u"1_xyz/kxyz^2.5", "1_xyz/kxyz^2.5", "1_xyz/kxyz^2.5"},
        {u"-1.5_1/m/s", "-1.5_1/m/s", "-1.5_1/m/s"},
        {u"5_", "5_", "5_"},
    };
    for (const auto& c : cases) {
        const CItem value = ParseRealUnit(c.entry);
        EXPECT_EQ(ToUtf8(value->ToText(TextForm::Display)), c.standard);
        EXPECT_EQ(ToUtf8(value->ToText(TextForm::Standard)), c.standard);
        EXPECT_EQ(ToUtf8(value->ToText(TextForm::Plain)), c.standard);
        EXPECT_EQ(ToUtf8(value->ToText(TextForm::Hp48)), c.hp48);
    }
}

// A plain real in the factor list can be written, but reading it back throws xArchive.
TEST(RealUnitTest, ArchiveRefusesAFactorThatIsNoUnitFactor) {
    CArchiveWriter writer;
    CItemList factors;
    factors.Append(CItem::Real(1));
    writer.WriteItem(Make<CRealUnit>(1.0, factors));
    CArchiveReader reader(writer.Bytes());
    EXPECT_THROW(reader.ReadItem(), xArchive);
}

// The combined list m, s, m, 1/s becomes m^2, with s cancelled. The unchanged texts of a and b
// show that merging did not alter the factor items they share.
TEST(RealUnitTest, MergingFactorsLeavesSharedFactorsAlone) {
    // Factors are shared between values; a change makes new factors.
    const CItem a = ParseRealUnit(u"2_m*s");
    const CItem b = ParseRealUnit(u"3_m/s");
    const CItem product = NewRealUnit(6, [&] {
        CItemList all = UnitOf(a).GetFactors();
        for (const CItem& f : UnitOf(b).GetFactors()) all.Append(f);
        return all;
    }());
    EXPECT_EQ(product->ToText(TextForm::Plain), u"6_m^2");
    EXPECT_EQ(a->ToText(TextForm::Plain), u"2_m*s");
    EXPECT_EQ(b->ToText(TextForm::Plain), u"3_m/s");
}

TEST(RealUnitTest, OrderingAndEquality) {
    const auto unit = [](const char16_t* text) { return ParseRealUnit(text); };
    // Equality compares in base units: N equals kg*m/s^2, and 0 °C equals 273.15 K once the offset
    // is applied. A plain real or another dimension is never equal.
    EXPECT_TRUE(unit(u"1_m*kg/s^2")->IsEqual(*unit(u"1_N")));
    EXPECT_TRUE(unit(u"0_°C")->IsEqual(*unit(u"273.15_K")));
    EXPECT_FALSE(unit(u"1_m")->IsEqual(*CItem::Real(1)));
    EXPECT_FALSE(ParseRealUnit(u"1_m")->IsEqual(*unit(u"1_s")));
    // IsLess converts too, so 1 cm < 1 in. Each kind of mismatch has its own error: a plain real
    // gives a bad argument type, another dimension gives a bad value, an unknown name gives an
    // invalid unit.
    EXPECT_TRUE(unit(u"1_cm")->IsLess(*unit(u"1_in")));
    EXPECT_EQ(ErrorOf([&] { unit(u"1_m")->IsLess(*CItem::Real(2)); }), kErrBadArgumentType);
    EXPECT_EQ(ErrorOf([&] { unit(u"1_m")->IsLess(*unit(u"1_s")); }), kErrBadArgumentValue);
    EXPECT_EQ(ErrorOf([&] { unit(u"1_m")->IsLess(*unit(u"1_xyz")); }), kErrInvalidUnit);
    // Unknown names never fail an equality.
    EXPECT_TRUE(unit(u"1_xyz")->IsEqual(*unit(u"1_xyz")));
    // Unknown factors are compared by name and power, so xyz against xyz^2 is false without an
    // error.
    EXPECT_FALSE(unit(u"1_xyz")->IsEqual(*unit(u"1_xyz^2")));
}

}  // namespace
}  // namespace tarsel
