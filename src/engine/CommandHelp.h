// The command reference both front ends show: one entry per built-in command, read from
// the command registry and the string table, so that it cannot drift from what runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarsel {

struct CommandHelp {
    std::string name;         // as typed
    std::string description;  // the status-line prompt
    std::string category;     // the Functions submenu it sits in
    std::string hp48Name;     // the name in HP48 transfer files
    bool pushesResult = false;
    // The argument types each overload accepts, deepest stack level first; one empty
    // overload for a command without arguments.
    std::vector<std::vector<std::string_view>> overloads;
};

// The Functions submenu titles, in menu order, with "&" before the access letter.
const std::vector<std::string_view>& CommandCategoryTitles();
// A title without its access-letter marks.
std::string CategoryName(int category);

// Every command, in command-table order.
const std::vector<CommandHelp>& CommandReference();
// The entry of `name`, ignoring the case of A..Z as command lookup does.
const CommandHelp* FindCommandHelp(std::string_view name);
// The entry as plain text, one fact per line.
std::string FormatCommandHelp(const CommandHelp& help);

}  // namespace tarsel
