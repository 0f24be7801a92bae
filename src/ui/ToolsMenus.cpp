/*
 * Fills three Tools submenus at run time: variables, units and custom tools. Their entries emit
 * insertRequested or toolPressed when chosen. Variable names are cached, and the menu is rebuilt
 * from the cache right away. It is rebuilt again only when the answer of the engine query differs
 * from the cache. The unit submenu is built once, the first time it is found empty.
 */
#include "ui/ToolsMenus.h"

#include <QAction>
#include <QMenu>

#include "ui/CommandNumbers.h"
#include "ui/CustomToolBar.h"
#include "ui/Engine.h"
#include "ui/QtText.h"
#include "units/UnitDatabase.h"

namespace tarsel::ui {

ToolsMenus::ToolsMenus(Engine& engine, const MenuBar& menus, QObject* parent)
    : QObject(parent), engine_(engine), menus_(menus) {}

// Showing the cached variable names at once means the menu is usable before the engine answers.
void ToolsMenus::Refill(const CustomToolList& tools) {
    // Filled when first wanted rather than at every start.
    if (menus_.units->isEmpty()) FillUnits();
    FillVariables();
    engine_.Query<QStringList>([](CalculatorCore& core) { return core.VariableNames(); },
                               [this](const QStringList& names) {
                                   // Skips the rebuild when the answer matches the cache, so an
                                   // unchanged variable set does not refill the submenu.
                                   if (names == variableNames_) return;
                                   variableNames_ = names;
                                   FillVariables();
                               },
                               this);
    FillCustomTools(tools);
}

void ToolsMenus::FillVariables() {
    FillInColumns(
        menus_.variables, variableNames_, kFirstVariable,
        [this](int i) { return tr("Recall Variable \"%1\"").arg(variableNames_[i]); },
        [this](int i) { emit insertRequested(variableNames_[i]); });
    menus_.variables->setEnabled(!variableNames_.isEmpty());
}

// Once: the unit table never changes while the program runs.
void ToolsMenus::FillUnits() {
    const CUnitDatabase& units = UnitDatabase();
    QStringList names;
    // Menu texts are the unit names in table order, and index i in the callbacks refers to the
    // same table row.
    for (size_t i = 0; i < units.GetCount(); ++i) names.push_back(ToQString(units.GetAt(i).first));
    FillInColumns(
        menus_.units, names, kFirstUnit,
        [&units](int i) {
            return tr("Insert Unit \"%1\"")
                .arg(ToQString(units.GetAt(static_cast<size_t>(i)).second.description));
        },
        [this, names](int i) { emit insertRequested(names[i]); });
}

void ToolsMenus::FillCustomTools(const CustomToolList& tools) {
    QMenu* menu = menus_.customTools;
    // The custom tools menu is cleared and rebuilt on every Refill, so it always follows the list
    // passed in.
    menu->clear();
    AddCustomTools(*menu, tools,
                   [this](const CCustomTool& tool, int number) { emit toolPressed(tool, number); });
    menu->setEnabled(!tools.isEmpty());
}

}  // namespace tarsel::ui
