/*
 * Parses the command-line arguments into Options and builds the help and version texts.
 * ParseOptions walks the arguments once and splits the "--name=value" form. It hands each option
 * to a small lambda for its kind (one-character separators, single-file paths, repeatable
 * imports), which either fills the option's field or sets result.error. The first error ends the
 * parse.
 */
#include "cli/Options.h"

#include "TarselVersion.h"
#include "objects/Text.h"
#include "platform/MemoryBudget.h"

namespace tarsel::cli {
namespace {

// A separator option takes exactly one character.
std::optional<char16_t> OneCharacter(const std::string& value) {
    // The length is counted in Text units after FromUtf8. "," passes, while ",," and an empty
    // value are refused.
    const Text text = FromUtf8(value);
    if (text.size() != 1) return std::nullopt;
    return text.front();
}

std::optional<DateOrder> DateOrderNamed(const std::string& name) {
    // Only these exact uppercase names are taken, so "dmy" is refused.
    if (name == "MDY") return DateOrder::MonthFirst;
    if (name == "DMY") return DateOrder::DayFirst;
    return std::nullopt;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& arguments) {
    ParseResult result;
    Options& options = result.options;
    // The loop works by index because value() may step i past the argument it consumes.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string name = argument;
        std::optional<std::string> inlineValue;
        // Only arguments that start with "--" may carry "=VALUE". "-e=x" stays whole as its name,
        // matches nothing and is reported as an unknown option.
        if (argument.starts_with("--")) {
            if (const size_t equals = argument.find('='); equals != std::string::npos) {
                name = argument.substr(0, equals);
                // "--open=" gives an empty inline value that still counts as given: the path is
                // the empty string, not "needs a file name".
                inlineValue = argument.substr(equals + 1);
            }
        }
        // The inline value comes first. Otherwise the next argument is consumed whatever it looks
        // like, so "-e --help" runs "--help" as an entry line and sets no help flag.
        const auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            // An option that needs a value but comes last, such as a trailing "--save", gets
            // nothing, and its caller reports the missing value.
            if (i + 1 < arguments.size()) return arguments[++i];
            return std::nullopt;
        };
        const auto separator = [&](std::optional<char16_t>& target) {
            const auto text = value();
            if (!text) {
                result.error = name + " needs a character";
            } else if (!(target = OneCharacter(*text))) {
                result.error = name + " takes exactly one character, not '" + *text + "'";
            }
        };
        // A file option takes one path, and each that names a single file is given once.
        const auto path = [&](std::optional<std::string>& target) {
            // The check is whether target already holds a value. "--save a --save b" stops at the
            // second with "--save is given twice", and so does a second one after "--save=".
            if (target) {
                result.error = name + " is given twice";
            } else if (!(target = value())) {
                result.error = name + " needs a file name";
            }
        };
        const auto import = [&](Import::Kind kind) {
            if (const auto file = value()) {
                // Imports are appended rather than assigned, so both kinds share one list and keep
                // the order they were given, which is the order in which they later run.
                options.imports.push_back({kind, *file});
            } else {
                result.error = name + " needs a file name";
            }
        };
        if (name == "-e" || name == "--eval") {
            if (const auto text = value()) {
                // Each -e text is kept in order. An empty text from "--eval=" is accepted like any
                // other.
                options.evalTexts.push_back(*text);
            } else {
                result.error = name + " needs the text of an entry line";
            }
        } else if (name == "--open") {
            path(options.openPath);
        } else if (name == "--save") {
            path(options.savePath);
        } else if (name == "--import") {
            import(Import::Kind::Text);
        } else if (name == "--import-hp48") {
            import(Import::Kind::Hp48);
        } else if (name == "--export") {
            path(options.exportPath);
        } else if (name == "--export-hp48") {
            path(options.exportHp48Path);
        } else if (name == "--no-session") {
            // Flags read no value, so an inline part such as "--plain=yes" is never looked at.
            options.session = false;
        } else if (name == "--plain") {
            options.plain = true;
        } else if (name == "--thousands") {
            options.thousands = true;
        } else if (name == "--decimal-separator") {
            separator(options.decimalSeparator);
        } else if (name == "--list-separator") {
            separator(options.listSeparator);
        } else if (name == "--thousands-separator") {
            separator(options.thousandsSeparator);
        } else if (name == "--date-order") {
            const auto order = value();
            if (!order) {
                result.error = name + " needs DMY or MDY";
            } else if (!(options.dateOrder = DateOrderNamed(*order))) {
                result.error = name + " takes DMY or MDY, not '" + *order + "'";
            }
        } else if (name == "--memory-limit") {
            const auto size = value();
            if (!size) {
                result.error = name + " needs a size";
            } else if (!(options.memoryLimit = ParseMemorySize(*size))) {
                result.error = name + " takes a size such as 300M or 2G, not '" + *size + "'";
            }
        } else if (name == "-h" || name == "--help") {
            // Help and version only set flags and parsing goes on, so a bad option after "--help"
            // still ends the parse with an error.
            options.help = true;
        } else if (name == "--version") {
            options.version = true;
        } else if (name == "--help-command") {
            // The command name is taken as given. Whether such a command exists is not checked
            // while parsing.
            if (!(options.helpCommand = value())) result.error = name + " needs a command name";
        } else {
            // The whole argument is quoted, with any "=value": "--colour=red" is reported as
            // unknown option '--colour=red'.
            result.error = "unknown option '" + argument + "'";
        }
        // The result goes back with the options gathered so far. Arguments after the first error
        // are not looked at.
        if (!result.error.empty()) return result;
    }
    return result;
}

std::string HelpText() {
    // A raw string literal, printed as it is laid out here. Its option names and value forms
    // repeat those matched in ParseOptions and must be changed with them.
    return R"(Usage: tarsel-cli [OPTIONS]

Tarsel, a programmable RPN calculator, in the terminal.

Without -e and with a terminal on standard input, tarsel-cli is interactive: type an
entry line (numbers, names, commands, programs) and press Enter; the stack is shown
after each line with level 1 at the bottom, as many levels as fit the terminal (a line
above them counts the rest), and the status line shows the error of a line that failed
(the stack is then as it was before the line).
  Enter on an empty line   duplicates level 1
  Tab                      completes command names
  Up/Down                  entry history
  .undo  or Alt+U          undo the last line (the stack as it was before it)
  .redo  or Alt+R          redo what was undone
  .new                     start afresh: empty stack, no variables, default modes
  .stack                   show every level of the stack
  Ctrl+C                   stops a running line (error 20); otherwise clears the input
  off  or Ctrl+D           ends the calculator

The calculator keeps its memory: without --open it starts from its last session,
$XDG_STATE_HOME/tarsel/session.TRS (XDG_STATE_HOME is ~/.local/state when unset), and
saves its whole state there when it ends: off, Ctrl+D, the end of input, a closed
terminal (SIGHUP) or SIGTERM (these two stop a running line first). A session that cannot be
read is moved aside (kept as session.damaged-DATE-TIME.TRS) and a new calculator starts.
One calculator at a time owns the session (a lock, session.lock beside it): a second one
says so, starts new and does not save it. --no-session neither reads nor writes it; with
--open the document opened is used instead, and --save decides where it goes. The lines
typed are kept in $XDG_STATE_HOME/tarsel/history (the last 1000, added when a session
ends; answers to programs' dialogs are not kept), so Up reaches those of earlier
sessions. Only interactive runs read or write these files.

Programs ask through msgbox, input and choose, which wait for an answer on the
terminal: msgbox for Enter; input with its text ready to edit, for Enter; choose with
its choices numbered from 1, for a number, or Enter for the one marked "*". Ctrl+C, or
Ctrl+D on an empty answer, cancels the dialog (input then answers the text it showed
first, choose 0) and the program goes on.

Otherwise tarsel-cli runs non-interactively: the -e texts, or else each line of
standard input, are run in order, each as one entry line. A failing line writes its
error line ("NAME error:  TEXT") to standard error and the run goes on. At the end the
stack is written to standard output, deepest level first, one object per line (in
display form a matrix takes one line per row). Nobody answers the dialogs of programs
there: msgbox writes its text to standard error, input answers the text it was given,
and choose answers its preselected item (0, as if cancelled, when none is).
Exit status: 0 when every line succeeded, 1 when a line failed, 2 for bad options or
when a file, or the stack at the end, could not be read or written.

Documents and files, in both runs: --open loads a document (.TRS) first, then each
--import or --import-hp48 file runs as one entry line (line breaks read as blanks), in
the order given; the lines follow. At the end --export writes the text export,
--export-hp48 writes one HP48 transfer file per variable into the folder, and --save
writes the document (interactively, when the session ends). If the document or an
import cannot be read, nothing runs and nothing is saved. A save goes through a
temporary file, so a failed save leaves the old file as it was; interactively you may
then name another file. A name ending in .TRS.TRS is saved as .TRS. In HP48 file names
"<" and ">" become "{" and "}", and "/", control characters and the names "." and ".."
become "_", so that no file lands outside the folder.

Dates are numbers: MM.DDYYYY (12.252023 is 25 December 2023) or, where the locale writes
the day first, DD.MMYYYY (25.122023); --date-order chooses. tstr writes a date and time
in the words of the LC_TIME locale. wait pauses up to 10 seconds; beep rings the
terminal bell (audible frequencies only, 20 to 20000 Hz) and waits out the note, or
only checks its arguments when standard error is no terminal. Ctrl+C stops either.

Options:
  -e, --eval TEXT              run TEXT as one entry line (repeatable, in order)
      --plain                  write objects in plain form (as typed) instead of
                               display form
      --thousands              group integer digits of displayed numbers in threes
      --decimal-separator C    decimal separator (default: from the locale)
      --list-separator C       list separator (default: ";" when the decimal
                               separator is ",", else ",")
      --thousands-separator C  digit-grouping separator (default: from the locale)
      --date-order DMY|MDY     how date numbers are read and written: day first
                               (DD.MMYYYY) or month first (MM.DDYYYY) (default:
                               day first when the LC_TIME locale's short dates put
                               the day first, else month first)
      --open FILE.TRS          start from this document instead of a new one
      --import FILE            run a text file (a text export, say) as one entry
                               line before the -e lines (repeatable)
      --import-hp48 FILE       run the object of an HP48 transfer file ("%%HP:"
                               header) as one entry line (repeatable)
      --export FILE            write the state as a text file of commands at the end
      --export-hp48 DIR        write each variable to an HP48 transfer file in DIR
      --save FILE.TRS          save the document at the end
      --no-session             interactively: start new, and do not save the session
      --memory-limit SIZE      the memory that calculations may take, such as 300M
                               or 2G (K, M, G, T: powers of 1024); a line that
                               needs more fails with error 19 (Internal Tarsel
                               error) and leaves the stack as it was (default:
                               TARSEL_MEMORY_LIMIT, else half the memory of the
                               machine)
  -h, --help                   show this help and exit
      --help-command NAME      show the reference entry of a command (what it
                               does, its category, the argument types of each
                               overload, its HP48 name) and exit
      --version                show the version and exit
)";
}

std::string VersionText() {
    // The version string is appended after the program name, and the text ends with a line feed so
    // that it prints as one whole line.
    return std::string("tarsel-cli ") + kTarselVersion + "\n";
}

}  // namespace tarsel::cli
