// The built-in commands as the window offers them: names, descriptions and menu
// categories in command-table order, read from the same registry the calculator runs.
// Read-only after start-up, so both threads may use it.
#pragma once

#include <QString>
#include <vector>

#include "objects/Text.h"

namespace tarsel::ui {

struct CommandInfo {
    QString name;         // first line of the command's text, as typed
    QString description;  // second line: status-line prompt and tool tip
    int category = 0;     // Functions submenu, 0..12
};

class CommandCatalog {
public:
    static const CommandCatalog& Instance();

    int Count() const { return static_cast<int>(commands_.size()); }
    const CommandInfo& At(int position) const { return commands_[static_cast<size_t>(position)]; }
    // Position of the command named `name`, ignoring the case of A..Z as command lookup
    // does; -1 when there is none.
    int Find(const QString& name) const;

private:
    CommandCatalog();
    std::vector<CommandInfo> commands_;
    std::vector<Text> names_;  // the names again, as the calculator compares them
};

}  // namespace tarsel::ui
