/*
 * Turns a list of CCustomTool into actions on a tool bar or in a menu, each with a command number,
 * a label, tips and a handler. CustomToolNumber picks the number, AddCustomTools builds the
 * actions, and CCustomToolBar::Rebuild deletes the bar's old actions, adds the new ones and then
 * styles the buttons. SetFlat stores the style in flat_, so each later Rebuild applies it again.
 */
#include "ui/CustomToolBar.h"

#include <QAction>
#include <QToolButton>

#include "ui/CommandCatalog.h"
#include "ui/CommandNumbers.h"
#include "ui/Menus.h"

namespace tarsel::ui {
namespace {

// A label holds at most this many characters; longer texts are cut for the label only.
constexpr qsizetype kMaxLabel = 1023;
// The smallest size of each text button, so that one- or two-letter labels still give a usable
// target.
constexpr QSize kButtonSize(44, 22);

}  // namespace

int CustomToolNumber(const CCustomTool& tool, int position) {
    // Separators run nothing, so they get no number.
    if (tool.type == kToolSeparator) return -1;
    if (tool.type != kToolText) {
        // A negative answer means no command has that name. A text tool never looks here, so its
        // text is inserted even when it equals a command's name. Example: a command tool at
        // position 3 naming catalog entry 7 gets 207, one naming nothing gets 503.
        const int command = CommandCatalog::Instance().Find(tool.text);
        if (command >= 0) return kFirstBuiltInCommand + command;
    }
    return kFirstCustomTool + position;
}

void AddCustomTools(QWidget& widget, const CustomToolList& tools,
                    const std::function<void(const CCustomTool&, int)>& pressed) {
    for (qsizetype i = 0; i < tools.size(); ++i) {
        const CCustomTool& tool = tools[i];
        // The widget is the action's parent and owns it, so Rebuild's qDeleteAll or deleting the
        // widget frees it.
        auto* action = new QAction(&widget);
        if (tool.type == kToolSeparator) {
            // Before it is added: a tool bar makes a button for an action it gets as one.
            action->setSeparator(true);
            widget.addAction(action);
            continue;
        }
        widget.addAction(action);
        const int number = CustomToolNumber(tool, static_cast<int>(i));
        // Only the label is cut to 1023 characters; the tips and the handler keep the full text.
        action->setText(EscapeAmpersands(tool.text.left(kMaxLabel)));
        // The index counts separators too, so the names follow positions in `tools`.
        action->setObjectName(QStringLiteral("CustomTool%1").arg(i));
        action->setData(number);
        // True only for 200 to 499, that is, for the tools CustomToolNumber matched to a catalog
        // entry; subtracting 200 gives that entry.
        if (IsBuiltInCommand(number)) {
            const QString& description =
                CommandCatalog::Instance().At(number - kFirstBuiltInCommand).description;
            action->setStatusTip(description);
            action->setToolTip(description);
        } else if (tool.type == kToolText) {
            action->setStatusTip(CCustomToolBar::tr("Insert Custom Text \"%1\"").arg(tool.text));
            action->setToolTip(CCustomToolBar::tr("Insert \"%1\"").arg(tool.text));
        } else {
            action->setStatusTip(
                CCustomToolBar::tr("Execute Custom Command \"%1\"").arg(tool.text));
            action->setToolTip(CCustomToolBar::tr("Execute \"%1\"").arg(tool.text));
        }
        // The lambda holds copies of the tool and its number, so it stays valid when `tools`
        // changes; the widget as context ends the connection when it is destroyed.
        QObject::connect(action, &QAction::triggered, &widget,
                         [pressed, tool, number] { pressed(tool, number); });
    }
}

CCustomToolBar::CCustomToolBar(QWidget* parent) : QToolBar(tr("Custom Key Pad"), parent) {
    setObjectName(QStringLiteral("CustomToolBar"));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void CCustomToolBar::Rebuild(const CustomToolList& tools) {
    // clear() leaves the actions alive: they are children of the bar.
    qDeleteAll(actions());
    AddCustomTools(*this, tools,
                   [this](const CCustomTool& tool, int number) { emit toolPressed(tool, number); });
    // A button exists only after the action is added, and a separator's widget is no QToolButton,
    // so the cast skips it.
    for (QAction* action : actions())
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)))
            button->setMinimumSize(kButtonSize);
    // New buttons start framed; this gives them the stored style.
    SetToolButtonStyle(*this, flat_);
}

void CCustomToolBar::SetFlat(bool flat) {
    flat_ = flat;
    SetToolButtonStyle(*this, flat);
}

void SetToolButtonStyle(QToolBar& bar, bool flat) {
    for (QAction* action : bar.actions()) {
        if (auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(action))) {
            button->setAutoRaise(flat);
            button->setFocusPolicy(Qt::NoFocus);
        }
    }
}

}  // namespace tarsel::ui
