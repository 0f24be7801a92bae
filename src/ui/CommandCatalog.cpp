/*
 * Builds the command catalog once from the command registry, keeping each name both as a QString
 * for the window and as Text for lookup that ignores case.
 */
#include "ui/CommandCatalog.h"

#include "engine/CommandTable.h"
#include "engine/StringTable.h"
#include "ui/QtText.h"

namespace tarsel::ui {

CommandCatalog::CommandCatalog() {
    for (const CommandRow& row : CommandRegistry()) {
        names_.push_back(StringLine(row.textNumber, 0));
        commands_.push_back(
            {ToQString(names_.back()), ToQString(StringLine(row.textNumber, 1)), row.category});
    }
}

const CommandCatalog& CommandCatalog::Instance() {
    // A function-local static, built on the first call; the language ensures it is initialised
    // only once.
    static const CommandCatalog catalog;
    return catalog;
}

int CommandCatalog::Find(const QString& name) const {
    const Text wanted = ToText(name);
    // A linear search over names_, which stays index-aligned with commands_, so the position found
    // also indexes At.
    for (size_t i = 0; i < names_.size(); ++i)
        if (EqualsIgnoringAsciiCase(names_[i], wanted)) return static_cast<int>(i);
    return -1;
}

}  // namespace tarsel::ui
