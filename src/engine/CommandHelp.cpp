/*
 * Builds the text of the command reference from the command registry and the string table.
 * CommandReference builds every entry on its first call and keeps it in a function-local static,
 * so the name, lookup and formatting functions below all read the same list. Overloads turns each
 * registry letter string into lists of type names, and FormatCommandHelp turns those lists into
 * stack-level lines with level 1 last. Category numbers index the menu titles, with the '&' marks
 * removed.
 */
#include "engine/CommandHelp.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/CommandTable.h"
#include "engine/StringTable.h"
#include "objects/Text.h"

namespace tarsel {
namespace {

// The registry's parameter letters, named as the user meets the objects.
constexpr std::array<std::pair<char, std::string_view>, 12> kTypeNames{{
    {'R', "real"},
    {'I', "binary integer"},
    {'C', "complex"},
    {'S', "string"},
    {'N', "name"},
    {'T', "tagged object"},
    {'L', "list"},
    {'V', "vector"},
    {'M', "matrix"},
    {'U', "unit value"},
    {'P', "program"},
    {'A', "any object"},
}};

std::string_view TypeName(char letter) {
    // Any letter not in the table becomes "object".
    for (const auto& [known, name] : kTypeNames)
        if (known == letter) return name;
    return "object";
}

// Splits at blanks; each group is one overload, and each letter in it is one argument. "RR UR"
// gives {real, real} and {unit value, real}. The do-while makes "" give one empty overload, which
// FormatCommandHelp reads as a command with no fixed arguments.
std::vector<std::vector<std::string_view>> Overloads(std::string_view letters) {
    std::vector<std::vector<std::string_view>> overloads;
    do {
        const size_t blank = letters.find(' ');
        std::vector<std::string_view>& types = overloads.emplace_back();
        for (char letter : letters.substr(0, blank)) types.push_back(TypeName(letter));
        letters = blank == std::string_view::npos ? std::string_view{} : letters.substr(blank + 1);
    } while (!letters.empty());
    return overloads;
}

std::vector<CommandHelp> BuildReference() {
    std::vector<CommandHelp> reference;
    for (const CommandRow& row : CommandRegistry()) {
        CommandHelp& help = reference.emplace_back();
        // The string-table lines of each command are 0 for the name, 1 for the description and 2
        // for the HP48 name.
        help.name = ToUtf8(StringLine(row.textNumber, 0));
        help.description = ToUtf8(StringLine(row.textNumber, 1));
        help.category = CategoryName(row.category);
        const Text hp48 = StringLine(row.textNumber, 2);
        // An empty HP48 line falls back to the command name. Either one is upper-cased for A..Z
        // only.
        help.hp48Name = ToUtf8(ToUpperAscii(hp48.empty() ? StringLine(row.textNumber, 0) : hp48));
        help.pushesResult = row.pushesResult;
        help.overloads = Overloads(row.overloads);
    }
    return reference;
}

// Levels are counted from the top of the stack: the last type is level 1.
std::string LevelList(const std::vector<std::string_view>& types) {
    std::string text;
    for (size_t i = 0; i < types.size(); ++i) {
        if (i > 0) text += ", ";
        // {string, list, real} gives "3: string, 2: list, 1: real".
        text += std::to_string(types.size() - i) + ": ";
        text += types[i];
    }
    return text;
}

}  // namespace

const std::vector<std::string_view>& CommandCategoryTitles() {
    static const std::vector<std::string_view> titles{
        "&General Calculation", "&Trigonometry", "Stack and &Variable", "&Mode",
        "&Number",              "&Conversion",   "&Date and Time",      "&Logical",
        "&Part",                "&Integer",      "M&atrix and Vector",  "&Statistics",
        "Tim&e Value of Money",
    };
    return titles;
}

std::string CategoryName(int category) {
    const auto& titles = CommandCategoryTitles();
    // Any number outside the title list gives an empty string.
    if (category < 0 || static_cast<size_t>(category) >= titles.size()) return {};
    std::string name(titles[static_cast<size_t>(category)]);
    std::erase(name, '&');
    return name;
}

const std::vector<CommandHelp>& CommandReference() {
    // Built on the first call only; the C++ language makes this first-call setup run once even
    // when several threads call it.
    static const std::vector<CommandHelp> reference = BuildReference();
    return reference;
}

const CommandHelp* FindCommandHelp(std::string_view name) {
    const Text wanted = FromUtf8(name);
    for (const CommandHelp& help : CommandReference())
        if (EqualsIgnoringAsciiCase(FromUtf8(help.name), wanted)) return &help;
    return nullptr;
}

std::string FormatCommandHelp(const CommandHelp& help) {
    std::string text = help.name + " - " + help.description + "\n";
    text += "Category: " + help.category + "\n";
    // Matches only the single empty overload that Overloads makes from "".
    if (help.overloads.size() == 1 && help.overloads.front().empty()) {
        text += "Arguments: none fixed; it takes what it needs from the stack itself\n";
    } else {
        text += "Arguments (stack levels, 1 is the top):\n";
        for (const auto& types : help.overloads) text += "  " + LevelList(types) + "\n";
    }
    text += help.pushesResult ? "Result: pushed on the stack\n"
                              : "Result: works on the stack, the variables or the modes itself\n";
    text += "HP48 name: " + help.hp48Name + "\n";
    return text;
}

}  // namespace tarsel
