// The three Tools submenus filled at run time: the global variables, asked of the
// calculation thread each time the Tools menu opens; the units, the first time; the
// custom tools.
#pragma once

#include <QObject>
#include <QStringList>

#include "ui/CustomTool.h"
#include "ui/Menus.h"

namespace tarsel::ui {

class Engine;

class ToolsMenus : public QObject {
    Q_OBJECT

public:
    ToolsMenus(Engine& engine, const MenuBar& menus, QObject* parent);

    // Fills the variables (as last known, then as the calculator answers) and `tools`.
    void Refill(const CustomToolList& tools);

signals:
    // A variable's or a unit's name to insert at the entry line's caret.
    void insertRequested(const QString& text);
    void toolPressed(const tarsel::ui::CCustomTool& tool, int number);

private:
    void FillVariables();
    void FillUnits();
    void FillCustomTools(const CustomToolList& tools);

    Engine& engine_;
    MenuBar menus_;
    QStringList variableNames_;  // as last heard from the calculation thread
};

}  // namespace tarsel::ui
