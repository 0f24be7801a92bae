/*
 * Tests moving a calculator document to and from files. It covers the 8-bit mapping between bytes
 * and characters, export of the whole document as a command text, and import of that text as one
 * line. It also covers export of each variable to its own HP48 file with a file name kept inside
 * the target folder, and the HP48 reader: its character translation, header check, reports of
 * characters it cannot use and warnings for variables named as commands. State snapshots a
 * document, so an exported and re-imported copy can be compared field by field. Tests that write
 * files each get a fresh temporary folder.
 */
#include "document/Transfer.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Fixture.h"
#include "TemporaryFolder.h"
#include "document/Files.h"
#include "document/Hp48Characters.h"
#include "document/Hp48Reader.h"
#include "objects/Strings.h"

namespace tarsel {
namespace {

namespace fs = std::filesystem;
using testing::CalculatorTest;
using testing::TemporaryFolder;
using Status = Hp48ImportResult::Status;

// Lists only the folder's own entries, not those in subfolders; the set makes the order
// irrelevant.
std::set<std::string> EntriesOf(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Each byte of the file becomes the character of the same code.
Text FileText(const fs::path& file) {
    const auto bytes = ReadWholeFile(file);
    EXPECT_TRUE(bytes) << file;
    return bytes ? TextFromBytes(*bytes) : Text{};
}

// The lines of an exported text; every line must end in CR LF.
std::vector<std::string> Lines(const Text& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find(u"\r\n"); end != Text::npos; end = text.find(u"\r\n", start)) {
        lines.push_back(ToUtf8(text.substr(start, end - start)));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

// Compares whole lines, so a partial match does not count.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Everything an exported text carries, with numbers in full whatever the display mode.
struct State {
    // These fields cover the display, number and angle modes, the stack and variable texts, the
    // statistics matrix with its chosen columns, and the six solver values.
    DisplayMode display;
    int digits;
    Base base;
    int wordSize;
    AngleMode angle;
    CoordinateMode coordinates;
    std::vector<std::string> stack;
    std::vector<std::pair<std::string, std::string>> variables;
    std::vector<double> statistics;
    int statisticsColumns;
    int xColumn;
    int yColumn;
    std::vector<double> tvm;

    // FullPrecisionScope makes the stack and variable texts show every digit whatever the display
    // mode. Each global entry is read as a CName holding a name and a value.
    static State Of(const CDocData& doc) {
        const FullPrecisionScope full;
        State state;
        state.display = doc.GetDisplayMode();
        state.digits = doc.GetDigits();
        state.base = doc.GetBase();
        state.wordSize = doc.GetWordSize();
        state.angle = doc.GetAngleMode();
        state.coordinates = doc.GetCoordinateMode();
        for (const CItem& item : doc.Stack())
            state.stack.push_back(ToUtf8(item->ToText(TextForm::Plain)));
        for (const CItem& entry : doc.GlobalVariables()) {
            const auto* name = As<CName>(entry);
            state.variables.emplace_back(ToUtf8(name->GetText()),
                                         ToUtf8(name->GetValue()->ToText(TextForm::Plain)));
        }
        const CStatisticsMatrix& data = doc.Statistics();
        state.statistics.assign(data.Values().begin(), data.Values().end());
        state.statisticsColumns = data.Columns();
        state.xColumn = data.XColumn();
        state.yColumn = data.YColumn();
        const CTVM& tvm = doc.TVM();
        state.tvm = {tvm.GetN(),   tvm.GetRate(), tvm.GetPV(),
                     tvm.GetPMT(), tvm.GetFV(),   tvm.GetPerYear()};
        return state;
    }
    // The defaulted comparison covers every field, including the statistics values and the solver
    // values.
    bool operator==(const State&) const = default;
};

// Each test gets its own folder, removed with its files when the test ends.
class TransferTest : public CalculatorTest {
protected:
    TemporaryFolder folder;
};

// ---------------------------------------------------------------- 8-bit files

TEST(Transfer, EachByteIsTheCharacterOfItsCode) {
    // All 256 byte values turn into the characters of the same codes, and those characters turn
    // back into the same bytes.
    std::vector<std::uint8_t> bytes(256);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
    const Text text = TextFromBytes(bytes);
    ASSERT_EQ(text.size(), 256u);
    for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(text[i], char16_t(i));
    EXPECT_EQ(BytesFromText(text), bytes);

    // No byte stands for a character above U+00FF.
    const std::vector<std::uint8_t> replaced{'a', '?', '?', 0xFF, 'b'};
    // U+20AC and U+0100 each become '?', while U+00FF is still the single byte 0xFF.
    EXPECT_EQ(BytesFromText(u"a\u20AC\u0100\u00FFb"), replaced);
}

// ---------------------------------------------------------------- text export and import

TEST_F(TransferTest, FreshDocumentExport) {
    // The sections come in this order: modes and word size, statistics with their columns, the six
    // solver values, variables and finally the stack. Empty lines separate them.
    const std::vector<std::string> expected{
        "STD HEX RAD RCT", "64 stws",   "",        "clsum",    "1 xcol",  "2 ycol",    "",
        "0 ston",          "0 stoi%yr", "0 stopv", "0 stopmt", "0 stofv", "12 stopyr", "",
        "clvar",           "",          "clear",
    };
    EXPECT_EQ(Lines(BuildExportText(doc)), expected);
}

TEST_F(TransferTest, FixedDigitsAreNamedButNumbersWrittenInFull) {
    // Fixed-digit mode with 4 digits is named in the first line, yet 1234.56789 is written in
    // full. The stack's one number is the last line, and the document keeps its modes after the
    // export.
    ASSERT_EQ(Run("4 fix 1234.56789 'x' sto 2.718281828459 [[0.125 7]] stosum"), "");
    const std::vector<std::string> lines = Lines(BuildExportText(doc));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "4 FIX HEX RAD RCT");
    EXPECT_TRUE(Contains(lines, "1234.56789 'x' sto"));
    EXPECT_TRUE(Contains(lines, "[[0.125 7]] stosum"));
    EXPECT_EQ(lines.back(), "2.718281828459");
    EXPECT_EQ(doc.GetDisplayMode(), DisplayMode::Fix);
    EXPECT_EQ(doc.GetDigits(), 4);
}

TEST_F(TransferTest, ModesComeBackWhenTheExportFails) {
    // The export switches modes while it writes and switches them back afterwards. The
    // notification throws only on its first coordinate-mode call, so the switch back is not
    // interrupted, and the modes must return despite the exception.
    ASSERT_EQ(Run("4 sci plr"), "");
    bool failed = false;
    doc.SetNotification([&](int code) {
        if (code == kNotifyCoordinateMode && !std::exchange(failed, true))
            throw std::runtime_error("view gone");
    });
    EXPECT_THROW(BuildExportText(doc), std::runtime_error);
    EXPECT_EQ(doc.GetDisplayMode(), DisplayMode::Sci);
    EXPECT_EQ(doc.GetDigits(), 4);
    EXPECT_EQ(doc.GetCoordinateMode(), CoordinateMode::Polar);
}

TEST_F(TransferTest, ImportRebuildsTheExportedState) {
    // Nearly every kind of state is set: modes, statistics, solver values, variables of several
    // types and a stack of mixed objects.
    ASSERT_EQ(Run("3 fix oct deg plr 16 stws"), "");
    ASSERT_EQ(Run("[[1 2.5 3][4 5 6.25]] stosum 3 xcol 1 ycol"), "");
    ASSERT_EQ(Run("360 ston 6.5 stoi%yr 200000 stopv -1264.14 stopmt 0.5 stofv 4 stopyr"), "");
    ASSERT_EQ(Run("<< 1 + >> 'inc' sto { 1 \"x\" } 'l' sto (3,4) 'z' sto"), "");
    doc.StoreVariable(u"s", Make<CCharString>(u"one\r\ntwo"));
    ASSERT_EQ(Run("12.345678901 'x' sto"), "");
    ASSERT_EQ(Run("1.23456789012345 (1,-2) 20_°C 2_m/s { 1 { 2 } } [[1 2][3 4]] #17o \"t\" 'q'"),
              "");
    State expected = State::Of(doc);
    // The import reads its file as one line, turning each CR and each LF into a blank, so the CR
    // LF inside "s" comes back as two blanks.
    for (auto& [name, value] : expected.variables)
        if (name == "s") value = "\"one  two\"";

    const fs::path file = folder.Path() / "state.txt";
    ASSERT_TRUE(ExportTextFile(doc, file));
    const std::optional<Text> line = ReadImportFile(file);
    ASSERT_TRUE(line);

    // The copy starts with a new document's modes and an empty history; the error number shows
    // whether the imported line ran cleanly.
    CDocData copy;
    copy.ApplyNewDocumentModes();
    copy.ResetHistory();
    ExecuteLine(*line);
    EXPECT_EQ(copy.GetLastErrorNumber(), 0) << ToUtf8(copy.GetLastErrorName());
    const State imported = State::Of(copy);
    // The stack and variables are compared first so that a mismatch prints readable texts; the
    // last check then covers every field.
    EXPECT_EQ(imported.stack, expected.stack);
    EXPECT_EQ(imported.variables, expected.variables);
    EXPECT_TRUE(imported == expected);
}

TEST(Transfer, ImportFileIsOneLine) {
    const TemporaryFolder folder;
    const fs::path file = folder.Path() / "lines.txt";
    // CR LF gives two blanks, and LF and CR each give one. The byte E9 reads as é.
    std::ofstream(file, std::ios::binary) << "1\r\n2\n3\r\"\xE9\"";
    EXPECT_EQ(ReadImportFile(file), Text(u"1  2 3 \"\u00E9\""));
}

TEST(Transfer, UnreadableFilesGiveNothing) {
    const TemporaryFolder folder;
    // Both a missing file and a folder are unreadable. The HP48 reader reports them with no
    // message.
    for (const fs::path& file : {folder.Path() / "missing", folder.Path()}) {
        EXPECT_FALSE(ReadImportFile(file)) << file;
        const Hp48ImportResult result = ReadHp48File(file, u'.');
        EXPECT_EQ(result.status, Status::Unreadable) << file;
        EXPECT_TRUE(result.message.empty());
    }
}

// ---------------------------------------------------------------- HP48 export

TEST(Transfer, Hp48FileNames) {
    // '<' and '>' become '{' and '}'. Slashes, NUL and control characters become '_'. The names
    // ".", ".." and an empty name become underscores, while "..." is kept.
    const struct {
        Text variable;
        Text file;
    } cases[] = {
        {u"a<b", u"a{b"},
        {u"<<x>>", u"{{x}}"},
        {u"x", u"x"},
        {u"...", u"..."},
        {u"../x", u".._x"},
        {u"a/b", u"a_b"},
        {u"/etc/x", u"_etc_x"},
        {u"..", u"__"},
        {u".", u"_"},
        {u"", u"_"},
        {Text(u"a\0b", 3), u"a_b"},
        {u"a\tb\x1F", u"a_b_"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hp48FileName(c.variable), c.file) << ToUtf8(c.variable);
}

TEST_F(TransferTest, Hp48ExportKeepsHostileNamesInsideTheFolder) {
    const fs::path out = folder.Path() / "out";
    fs::create_directory(out);
    // These names would leave the folder or be cut short at NUL if used as they are.
    const Text names[] = {u"../x", u"a/b", u"..", u".", u"/etc/x", Text(u"x\0y", 3)};
    for (const Text& name : names) doc.StoreVariable(name, CItem::Real(1));

    const Hp48ExportResult result = ExportHp48(doc, out);
    EXPECT_TRUE(result.ok) << ToUtf8(result.message);
    EXPECT_EQ(result.filesWritten, std::size(names));
    // The parent folder still holds only "out", so no file was written outside it.
    EXPECT_EQ(EntriesOf(folder.Path()), std::set<std::string>{"out"});
    EXPECT_EQ(EntriesOf(out), (std::set<std::string>{".._x", "a_b", "__", "_", "_etc_x", "x_y"}));
}

TEST_F(TransferTest, Hp48ProgramFileAndBack) {
    // The program's name needs translating, and fixed-digit mode and polar coordinates are set to
    // check that the file ignores them and that the document keeps them.
    ASSERT_EQ(Run("<< 1 + >> 'a<b' sto 4 fix plr"), "");
    const Hp48ExportResult result = ExportHp48(doc, folder.Path());
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.filesWritten, 1u);
    EXPECT_EQ(doc.GetDisplayMode(), DisplayMode::Fix);
    EXPECT_EQ(doc.GetCoordinateMode(), CoordinateMode::Polar);

    // The file holds a header with a decimal point, then the program in backslash spelling, each
    // line ending in CR LF.
    const std::string expected = "%%HP: T(3)A(R)F(.);\r\n\\<< 1 + \\>>\r\n";
    const auto bytes = ReadWholeFile(folder.Path() / "a{b");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), expected);

    const Hp48ImportResult imported = ReadHp48File(folder.Path() / "a{b", u'.');
    ASSERT_EQ(imported.status, Status::Ok);
    // The object text is run and pushes the program. "std" then shows it in standard form, and it
    // must equal the stored variable.
    ExecuteLine(imported.objectText);
    ASSERT_EQ(Run("std"), "");
    EXPECT_EQ(StackText(), "<< 1 + >>");
    EXPECT_TRUE(doc.Level(1)->IsEqual(*doc.FindVariable(u"a<b")));
}

TEST_F(TransferTest, Hp48UnitsTravelInHp48Spelling) {
    // The degree sign is written as "\^o" in the file and reads back as °.
    ASSERT_EQ(Run("20_°C 't' sto"), "");
    ASSERT_TRUE(ExportHp48(doc, folder.Path()).ok);
    EXPECT_EQ(FileText(folder.Path() / "t"), u"%%HP: T(3)A(R)F(.);\r\n20_\\^oC\r\n");

    const Hp48ImportResult imported = ReadHp48File(folder.Path() / "t", u'.');
    ASSERT_EQ(imported.status, Status::Ok);
    ExecuteLine(imported.objectText);
    EXPECT_EQ(StackText(), "20_°C");
}

TEST_F(TransferTest, Hp48ExportStopsAtTheFirstFileItCannotWrite) {
    // A folder named "b" stands where the second file would go.
    ASSERT_EQ(Run("1 'a' sto 2 'b' sto 3 'c' sto 2 eng plr"), "");
    fs::create_directory(folder.Path() / "b");

    // Export stops at "b": "a" is written and "c" is never tried. The message names the path that
    // failed, and the modes set before the export are kept.
    const Hp48ExportResult result = ExportHp48(doc, folder.Path());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.filesWritten, 1u);
    EXPECT_EQ(result.message, u"The HP48 file \"" + FromUtf8((folder.Path() / "b").string()) +
                                  u"\" could not be opened.");
    EXPECT_TRUE(fs::is_regular_file(folder.Path() / "a"));
    EXPECT_FALSE(fs::exists(folder.Path() / "c"));
    EXPECT_EQ(doc.GetDisplayMode(), DisplayMode::Eng);
    EXPECT_EQ(doc.GetDigits(), 2);
    EXPECT_EQ(doc.GetCoordinateMode(), CoordinateMode::Polar);
}

TEST_F(TransferTest, Hp48ExportNeedsAnExistingFolder) {
    ASSERT_EQ(Run("1 'a' sto"), "");
    std::ofstream(folder.Path() / "file") << "x";
    // A missing folder, a regular file and an empty path are all refused with the same message,
    // and nothing new appears.
    for (const fs::path& target : {folder.Path() / "missing", folder.Path() / "file", fs::path()}) {
        const Hp48ExportResult result = ExportHp48(doc, target);
        EXPECT_FALSE(result.ok) << target;
        EXPECT_EQ(result.message, u"The selected directory was invalid.");
        EXPECT_EQ(result.filesWritten, 0u);
    }
    EXPECT_EQ(EntriesOf(folder.Path()), std::set<std::string>{"file"});
}

// ---------------------------------------------------------------- HP48 import

// The object text that the calculator runs for `bytes`, which must be readable.
Text Translated(TextView bytes) {
    // Fails the test if any character has no meaning; line ends are then turned into blanks.
    const Hp48Text read = ReadHp48Text(bytes);
    EXPECT_FALSE(read.unreadable) << ToUtf8(bytes);
    return LineEndsAsBlanks(read.text);
}

// Each CR and each LF becomes one blank. Backslash codes become their characters or commands, and
// "\197" is a decimal code. Comments become blanks. Outside strings, tabs become blanks and blanks
// after '#' are removed. A UTF-8 byte-order mark makes the following bytes read as UTF-8.
TEST(Transfer, Hp48Translation) {
    const struct {
        Text hp48;
        Text tarsel;
    } cases[] = {
        {u"1\r2", u"1 2"},
        {u"1\n2", u"1 2"},
        {u"\r\n", u"  "},
        {u"\\<< 1 \\<<", u"<< 1 <<"},
        {u"\\>> 1 \\>>", u">> 1 >>"},
        {u"\\-> a", u"-> a"},
        {u"\\=/", u"<>"},
        {u"\\GS", u"SUM"},
        {u"\\<=", u"<="},
        {u"\\>=", u">="},
        {u"20_\\^oC", u"20_\u00B0C"},
        {u"\\Gm", u"\u00B5"},
        {u"\\197", u"\u00C5"},
        // The file is read once from left to right, as the HP 48 reads it: "\-" is no code,
        // and a doubled backslash is one backslash.
        {u"\"\\-\\>>\"", u"\"\\->>\""},
        {u"\"\\\\<<\"", u"\"\\<<\""},
        {u"\"<< \\ >>\"", u"\"<< \\ >>\""},
        // Characters that are commands, where they stand alone.
        {u"\\<< 16 \\v/ 2 \\pi * * \\>>", u"<< 16 sqrt 2 pi * * >>"},
        {u"'\\v/' {\\pi}", u"'sqrt' {pi}"},
        // Letters, in either spelling the files use; codes in decimal; single bytes.
        {u"\\Ga\\Gg\\Gd\\Ge\\Gn\\Gh\\Gl\\Gr\\Gs\\Gt\\Gw\\GD\\GP\\PI\\GW\\Gb\\O/\\0/",
         u"\u03B1\u03B3\u03B4\u03B5\u03B7\u03B8\u03BB\u03C1\u03C3\u03C4\u03C9\u0394\u03A0\u03A0"
         u"\u03A9\u00DF\u00D8\u00D8"},
        {u"\\171 \\065 \\187", u"<< A >>"},
        {u"\u00AB \u008D x \u00AB x \u0083 \u0089 \u00BB \u00BB", u"<< -> x << x sqrt <= >> >>"},
        // Comments end at the next "@" or the line end, and never start inside a string.
        {u"1 @ it's 'one'\n2", u"1   2"},
        {u"1@x@2 @", u"1 2  "},
        {u"\"a@b\" @c", u"\"a@b\"  "},
        // Inside a string every character is itself; the spellings imports always had stay.
        {u"\"\\oo \\<) \\v/ \\Ga \\GS \\<< \u009F\"",
         u"\"\u221E \u2221 \u221A \u03B1 SUM << \u221E\""},
        {u"1\t2 \"\t\"", u"1 2 \"\t\""},
        {u"# 1Fh #\t 7 \"# 1\" #", u"#1Fh #7 \"# 1\" #"},
        // A file saved as UTF-8, with its byte-order mark.
        {u"\u00EF\u00BB\u00BF\u00C2\u00AB \u00E2\u0088\u009A \u00C2\u00BB", u"<< sqrt >>"},
        {u"\"\u00E2\u009C\u0093\u00C2\u00B0\"", u"\"\u2713\u00B0\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Translated(c.hp48), c.tarsel) << ToUtf8(c.hp48);
}

// The escape of every code 0 to 255 decodes to the character of that code. Codes 128 to 159 must
// all be known, and each code with a one-character text maps back from it.
TEST(Transfer, Hp48CharacterSet) {
    for (int code = 0; code < 256; ++code) {
        const auto hp48 = static_cast<std::uint8_t>(code);
        const Text escape = Hp48Escape(hp48);
        EXPECT_EQ(DecodeHp48(escape), Text(1, char16_t(code))) << ToUtf8(escape);
        if (code >= 128 && code < 160) {
            EXPECT_TRUE(FindHp48Character(hp48)) << code;
        }
        const Text character = Hp48CharacterText(hp48);
        if (character.size() == 1) {
            EXPECT_EQ(Hp48CodeOfCharacter(character[0]), hp48) << code;
        }
    }
    // The control characters of Unicode are not the HP 48 characters of their codes.
    EXPECT_FALSE(Hp48CodeOfCharacter(u'\u0083'));
}

TEST(Transfer, Hp48CharactersWithoutMeaningAreNamedWithTheirLine) {
    const struct {
        Text hp48;
        std::optional<Hp48Unreadable> unreadable;
    } cases[] = {
        {u"\\<< 1 \\oo + \\>>", Hp48Unreadable{1, 159}},
        {u"1\n\r\n(1,\\<)90)", Hp48Unreadable{3, 128}},
        {u"1\r2\r\u009F", Hp48Unreadable{3, 159}},
        {u"\\v/X", Hp48Unreadable{1, 131}},
        {u"2\\pi", Hp48Unreadable{1, 135}},
        {u"'\\.S' \\x-", Hp48Unreadable{1, 132}},
        {u"\\177", Hp48Unreadable{1, 177}},
        {u"\u00E2\u009C\u0093", Hp48Unreadable{1, 0x2713}},
        // A backslash outside a string is what is left of a code the HP 48 does not know.
        {u"1 \\oX", Hp48Unreadable{1, u'\\'}},
        {u"\\\\<<", Hp48Unreadable{1, u'\\'}},
        {u"\"\\oo\" @ \\oo\n\\Ga", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadHp48Text(c.hp48).unreadable, c.unreadable) << ToUtf8(c.hp48);

    const Hp48ImportResult result =
        ParseHp48Text(u"%%HP: T(3)A(R)F(.);\r\n\\<< 1\r\n \\oo + \\>>", u'.');
    EXPECT_EQ(result.status, Status::Refused);
    EXPECT_EQ(ToUtf8(result.message),
              "Line 3 holds \"\\oo\" (∞), which this calculator has no "
              "meaning for there. The HP48 text file was not imported.");
}

// Header versions T(0) to T(3) are accepted and T(4) is not. The F(...) field is required, and a
// separator that differs from the calculator's is refused either way. Fields may also appear
// before "%%HP:". Comment lines may come first, but an object may not.
TEST(Transfer, Hp48Header) {
    const struct {
        Text file;
        char16_t decimalPoint;
        Status status;
    } cases[] = {
        {u"%%HP: T(3)A(R)F(.);1", u'.', Status::Ok},
        {u"%%HP: T(3)A(D)F(.);1", u'.', Status::Ok},
        {u"F(.) T(3) junk %%HP:;1", u'.', Status::Ok},
        {u"%%HP: T(3)A(R)F(,);1", u',', Status::Ok},
        {u"%%HP: T(0)A(R)F(.);1", u'.', Status::Ok},
        {u"%%HP: T(1)A(R)F(.);1", u'.', Status::Ok},
        {u"%%HP: T(2)A(R)F(.);1", u'.', Status::Ok},
        {u"@ Mine; 2024\r\n%%HP: T(3)A(R)F(.); @ note\r\n1", u'.', Status::Ok},
        {u"%%HP: T(4)A(R)F(.);1", u'.', Status::BadFormat},
        {u"%%HP: T(3)A(R);1", u'.', Status::BadFormat},
        {u"%%HP: T(3)A(R)F(,);1", u'.', Status::Refused},
        {u"%%HP: T(3)A(R)F(.);1", u',', Status::Refused},
        {u"T(3)A(R)F(.);1", u'.', Status::BadFormat},
        {u"%%HP: A(R)F(.);1", u'.', Status::BadFormat},
        {u"%%HP: T(3)A(R)F(.)1", u'.', Status::BadFormat},
        {u"1;%%HP: T(3)A(R)F(.);", u'.', Status::BadFormat},
        {u"", u'.', Status::BadFormat},
    };
    for (const auto& c : cases) {
        const Hp48ImportResult result = ParseHp48Text(c.file, c.decimalPoint);
        EXPECT_EQ(result.status, c.status) << ToUtf8(c.file);
        if (c.status == Status::Ok) {
            // The object text is what follows the header's semicolon.
            EXPECT_EQ(TrimWhiteSpace(result.objectText), u"1");
        } else if (c.status == Status::BadFormat) {
            EXPECT_EQ(result.message, u"The format of the HP48 text file could not understood.");
        }
    }
    EXPECT_EQ(ToUtf8(ParseHp48Text(u"%%HP: T(3)A(R)F(,);1", u'.').message),
              "The HP48 text file writes numbers with \",\" as decimal separator, but this "
              "calculator reads them with \".\". To import it, make \",\" the decimal separator: "
              "with the --decimal-separator option of tarsel-cli, or with a locale that writes "
              "numbers that way.");
    // The written header carries the separator it is given.
    EXPECT_EQ(Hp48Header(u','), u"%%HP: T(3)A(R)F(,);");
}

// The search starts just after the header's ';', so the header comment's "-> i" is not counted.
// Names inside strings are skipped too. x and a are not reported, so only names that are also
// commands count.
TEST_F(TransferTest, Hp48VariablesNamedAsCommands) {
    const Text file =
        u"%%HP: T(3)A(R)F(.); @ -> i\r\n"
        u"\\<< \\-> x i E\r\n"
        u"  \\<< \"-> e\" 1 3 FOR i i NEXT 1 5 START 2 NEXT \\>> \\>>\r\n"
        u"\\<< \\-> a 'a' \\>> \\<< \\-> i \\<< 1 2 for pi pi next \\>> \\>>";
    using Kind = Hp48CommandName::Kind;
    const std::vector<Hp48CommandName> expected{{Kind::Local, 2, u"i"},
                                                {Kind::Local, 2, u"E"},
                                                {Kind::Counter, 3, u"i"},
                                                {Kind::Counter, 4, u"pi"}};
    const Hp48Text read = ReadHp48Text(file);
    // Each entry gives the kind (local name or loop counter), the line and the name.
    EXPECT_EQ(VariablesNamedAsCommands(read.text, read.text.find(u';') + 1), expected);

    const Hp48ImportResult result = ParseHp48Text(file, u'.');
    ASSERT_EQ(result.status, Status::Ok);
    ASSERT_EQ(result.warnings.size(), expected.size());
    EXPECT_EQ(ToUtf8(result.warnings[3]),
              "Line 4: the loop counter \"pi\" is also the name of a command. Where the program "
              "uses \"pi\", the command runs here, not the counter as on the HP 48, so the "
              "program will not do what its author meant.");
}

}  // namespace
}  // namespace tarsel
