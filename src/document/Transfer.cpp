/*
 * Turns a document's state into text for other programs and reads such text back in.
 * BuildExportText fills a ScriptText section by section (modes, statistics, time value of money,
 * variables, stack) while a StdRectangularScope is held, giving one CR LF script. ExportHp48 holds
 * the same scope while it writes each global variable that has a value into its own file, each
 * beginning with the same header. Text becomes bytes one character per byte, and reading a file
 * back turns its line ends into blanks so it is one entry line.
 */
#include "document/Transfer.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <system_error>

#include "document/DocData.h"
#include "document/Files.h"
#include "engine/StringTable.h"
#include "objects/Locale.h"
#include "objects/Real.h"
#include "objects/Strings.h"

namespace tarsel {
namespace fs = std::filesystem;

namespace {

// Every line the script writes ends with this, the last one included.
constexpr TextView kLineEnd = u"\r\n";

// Every number in the script is spelled this way, so one change here affects every section.
Text RealText(double value) {
    return CItem::Real(value)->ToText(TextForm::Plain);
}

// The mode's enum value is used directly as the line index in `table`, so the string table's line
// order must match the enum's order.
Text ModeName(int table, int mode) {
    return StringLine(table, static_cast<size_t>(mode));
}

// Collects the script in memory. Take moves the text out, so one ScriptText builds one script.
class ScriptText {
public:
    void Line(TextView line) {
        text_ += line;
        text_ += kLineEnd;
    }
    // Writes the argument before the command, as "<argument> <command>", so replaying the line
    // pushes the value and then runs the command on it.
    void Command(double argument, TextView command) {
        text_ += RealText(argument);
        text_ += u' ';
        Line(command);
    }
    Text Take() { return std::move(text_); }

private:
    Text text_;
};

// The modes the user had, not the ones the export switched to.
void WriteModes(ScriptText& script, const CDocData& doc, const StdRectangularScope& modes) {
    Text line;
    // A digit count is written only outside Std, because std takes no argument while fix, sci and
    // eng each take one real.
    if (modes.RememberedMode() != DisplayMode::Std)
        line = RealText(modes.RememberedDigits()) + u' ';
    // One line of four names: display mode, base, angle mode, coordinate mode. Display and
    // coordinate modes come from the scope's remembered values, and base and angle mode come
    // straight from the document.
    line += ModeName(kTextDisplayModes, static_cast<int>(modes.RememberedMode())) + u' ' +
            ModeName(kTextBases, static_cast<int>(doc.GetBase())) + u' ' +
            ModeName(kTextAngleModes, static_cast<int>(doc.GetAngleMode())) + u' ' +
            ModeName(kTextCoordinateModes, static_cast<int>(modes.RememberedCoordinates()));
    script.Line(line);
    // The word size gets its own line as "<size> stws".
    script.Command(doc.GetWordSize(), u"stws");
}

// Nested brackets with no separator between rows. A 2×2 matrix of 1, 2, 3, 4 gives "[[1 2][3 4]]";
// with no rows the result is "[]".
Text MatrixText(const CStatisticsMatrix& data) {
    Text text = u"[";
    for (size_t row = 0; row < data.RowCount(); ++row) {
        text += u'[';
        const std::span<const double> values = data.Row(row);
        for (size_t column = 0; column < values.size(); ++column) {
            if (column > 0) text += u' ';
            text += RealText(values[column]);
        }
        text += u']';
    }
    return text + u']';
}

void WriteStatistics(ScriptText& script, const CStatisticsMatrix& data) {
    // A blank line starts each section. clsum empties the statistics first, and stosum is written
    // only when there are rows, so an empty matrix is restored by clsum alone.
    script.Line({});
    script.Line(u"clsum");
    if (data.RowCount() > 0) script.Line(MatrixText(data) + u" stosum");
    // The user counts columns from 1.
    script.Command(data.XColumn() + 1, u"xcol");
    // Also counted from 1, like the x column.
    script.Command(data.YColumn() + 1, u"ycol");
}

// Pairs a CTVM getter, held as a pointer to member, with the command that stores its value on
// replay.
struct TvmCommand {
    double (CTVM::*value)() const;
    TextView command;
};

// The stores are written in this order, one line each.
constexpr TvmCommand kTvmCommands[] = {
    {&CTVM::GetN, u"ston"},     {&CTVM::GetRate, u"stoi%yr"}, {&CTVM::GetPV, u"stopv"},
    {&CTVM::GetPMT, u"stopmt"}, {&CTVM::GetFV, u"stofv"},     {&CTVM::GetPerYear, u"stopyr"},
};

void WriteTvm(ScriptText& script, const CTVM& tvm) {
    script.Line({});
    // Calls each getter through its member pointer and writes "<value> <command>".
    for (const TvmCommand& line : kTvmCommands) script.Command((tvm.*line.value)(), line.command);
}

void WriteVariables(ScriptText& script, const CItemList& variables) {
    script.Line({});
    script.Line(u"clvar");
    for (const CItem& entry : variables) {
        const auto* variable = As<CName>(entry);
        // Entries that are not CName, or that have no value, are left out of the script.
        if (!variable || !variable->GetValue()) continue;
        // "<value> <name> sto", the value first, so that replaying sto finds the value below the
        // name.
        script.Line(variable->GetValue()->ToText(TextForm::Plain) + u' ' +
                    variable->ToText(TextForm::Plain) + u" sto");
    }
}

void WriteStack(ScriptText& script, const CPersistentItemList& stack) {
    script.Line({});
    // clear empties the stack first, so each item pushed afterwards rebuilds the stack in list
    // order.
    script.Line(u"clear");
    for (const CItem& item : stack) script.Line(item->ToText(TextForm::Plain));
}

// File names travel as UTF-8 whatever the system's own encoding is.
fs::path PathFromText(TextView text) {
    const std::string utf8 = ToUtf8(text);
    // Builds the path from a u8string, so the bytes are read as UTF-8 and not in the narrow system
    // encoding.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

Text TextFromPath(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return FromUtf8(std::string(utf8.begin(), utf8.end()));
}

// No files written and an empty failedFile, which is how a bad folder is reported.
Hp48ExportResult ExportFailure(Text message) {
    return {false, std::move(message), 0, {}};
}

Text FileNotOpenedMessage(const fs::path& file) {
    Text message = GetString(kTextHp48FileNotOpened);
    // Only the first "%1" is replaced; a message without one is returned unchanged.
    if (const size_t at = message.find(u"%1"); at != Text::npos)
        message.replace(at, 2, TextFromPath(file));
    return message;
}

struct CharacterReplacement {
    char16_t from;
    char16_t to;
};

// Variable names come from documents that anyone may have written: a name holding "/"
// (or the system's own separator), or one that is "." or "..", would put its file outside
// the folder the user chose, and a control character such as NUL would cut the name short.
constexpr CharacterReplacement kFileNameCharacters[] = {
    {u'<', u'{'},
    {u'>', u'}'},
    {u'/', u'_'},
    {static_cast<char16_t>(fs::path::preferred_separator), u'_'},
};

// Anything below a space (NUL, tab, CR, LF) becomes '_'. Other characters go through the table,
// where the first match wins, so when the separator is '/' its second row is never reached.
char16_t FileNameCharacter(char16_t c) {
    if (c < u' ') return u'_';
    for (const CharacterReplacement& replacement : kFileNameCharacters)
        if (c == replacement.from) return replacement.to;
    return c;
}

}  // namespace

Text TextFromBytes(std::span<const std::uint8_t> bytes) {
    // Widens each byte to the character of the same code, so all 256 byte values survive.
    return Text(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> BytesFromText(TextView text) {
    std::vector<std::uint8_t> bytes(text.size());
    std::transform(text.begin(), text.end(), bytes.begin(), [](char16_t c) {
        // U+00FF and below keep their code. Anything above it, such as U+20AC, becomes '?', so
        // such files cannot carry these characters unchanged.
        return c <= 0xFF ? static_cast<std::uint8_t>(c) : std::uint8_t{'?'};
    });
    return bytes;
}

Text BuildExportText(CDocData& doc) {
    // The scope lives until the return, so every section below is written under it.
    const StdRectangularScope modes(doc);
    ScriptText script;
    // Modes come first, so replaying the script sets base, angle mode and word size before any
    // value is entered.
    WriteModes(script, doc, modes);
    WriteStatistics(script, doc.Statistics());
    WriteTvm(script, doc.TVM());
    WriteVariables(script, doc.GlobalVariables());
    WriteStack(script, doc.Stack());
    return script.Take();
}

bool ExportTextFile(CDocData& doc, const fs::path& file) {
    // Returns false when WriteFileReplacing fails.
    return WriteFileReplacing(file, BytesFromText(BuildExportText(doc)));
}

std::optional<Text> ReadImportFile(const fs::path& file) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    // Nothing when the file cannot be read. Otherwise each byte becomes one character, and then
    // the line ends are blanked.
    return LineEndsAsBlanks(TextFromBytes(*bytes));
}

Text LineEndsAsBlanks(Text text) {
    // CR and LF are replaced separately, so a CR LF pair becomes two blanks and not one.
    std::replace(text.begin(), text.end(), u'\r', u' ');
    std::replace(text.begin(), text.end(), u'\n', u' ');
    return text;
}

Text Hp48FileName(TextView variableName) {
    // Starts at the same length and is then filled character by character, so the result is always
    // exactly as long as the input.
    Text name(variableName.size(), u'_');
    std::transform(variableName.begin(), variableName.end(), name.begin(), FileNameCharacter);
    if (name.empty() || name == u"." || name == u"..")
        return Text(std::max<size_t>(name.size(), 1), u'_');
    return name;
}

Text Hp48Header(char16_t decimalPoint) {
    // With '.' the result is "%%HP: T(3)A(R)F(.);". The locale's decimal point is written into the
    // file as F(…).
    return Text(u"%%HP: T(3)A(R)F(") + decimalPoint + u");";
}

Hp48ExportResult ExportHp48(CDocData& doc, const fs::path& folder) {
    std::error_code error;
    // A folder that cannot be made absolute, or is not a directory, fails before any mode is
    // changed or any file is written.
    const fs::path base = fs::absolute(folder, error);
    if (error || !fs::is_directory(base, error))
        return ExportFailure(GetString(kTextInvalidDirectory));

    const StdRectangularScope modes(doc);
    // Built once with the locale's decimal point and shared by every file.
    const Text header = Hp48Header(GetLocaleCharacters().decimalPoint) + Text(kLineEnd);
    Hp48ExportResult result;
    for (const CItem& entry : doc.GlobalVariables()) {
        const auto* variable = As<CName>(entry);
        if (!variable || !variable->GetValue()) continue;
        // The variable's name, with its characters replaced, then turned into a path through UTF-8
        // and joined to the absolute folder.
        const fs::path file = base / PathFromText(Hp48FileName(variable->GetText()));
        const Text content = header + variable->GetValue()->ToText(TextForm::Hp48) + Text(kLineEnd);
        // A link planted under a variable's file name must not lead the export elsewhere.
        if (!WriteFileReplacing(file, BytesFromText(content), LinkPolicy::Replace)) {
            // Stops at the first failure. filesWritten then counts only the files before it, and
            // those files stay on disk.
            result.ok = false;
            result.message = FileNotOpenedMessage(file);
            result.failedFile = file;
            break;
        }
        // Counted only after the write succeeds.
        ++result.filesWritten;
    }
    return result;
}

}  // namespace tarsel
