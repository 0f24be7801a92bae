#include "ui/CustomToolBar.h"

#include <QAction>
#include <QToolButton>

#include "ui/CommandCatalog.h"
#include "ui/CommandNumbers.h"

namespace tarsel::ui {
namespace {

// A label holds at most this many characters; longer texts are cut for the label only.
constexpr qsizetype kMaxLabel = 1023;
constexpr QSize kButtonSize(44, 22);

}  // namespace

int CustomToolNumber(const CCustomTool& tool, int position) {
    if (tool.type == kToolSeparator) return -1;
    if (tool.type != kToolText) {
        const int command = CommandCatalog::Instance().Find(tool.text);
        if (command >= 0) return kFirstBuiltInCommand + command;
    }
    return kFirstCustomTool + position;
}

QString CustomToolPrompt(const CCustomTool& tool, int number) {
    if (number >= kFirstBuiltInCommand && number < kFirstCustomTool)
        return CommandCatalog::Instance().At(number - kFirstBuiltInCommand).description;
    if (tool.type == kToolText)
        return CCustomToolBar::tr("Insert Custom Text \"%1\"").arg(tool.text);
    return CCustomToolBar::tr("Execute Custom Command \"%1\"").arg(tool.text);
}

QString CustomToolTip(const CCustomTool& tool, int number) {
    if (number >= kFirstBuiltInCommand && number < kFirstCustomTool)
        return CommandCatalog::Instance().At(number - kFirstBuiltInCommand).description;
    if (tool.type == kToolText) return CCustomToolBar::tr("Insert \"%1\"").arg(tool.text);
    return CCustomToolBar::tr("Execute \"%1\"").arg(tool.text);
}

CCustomToolBar::CCustomToolBar(QWidget* parent) : QToolBar(tr("Custom Key Pad"), parent) {
    setObjectName(QStringLiteral("CustomToolBar"));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void CCustomToolBar::Rebuild(const CustomToolList& tools) {
    clear();
    for (qsizetype i = 0; i < tools.size(); ++i) {
        const CCustomTool& tool = tools[i];
        if (tool.type == kToolSeparator) {
            addSeparator();
            continue;
        }
        const int number = CustomToolNumber(tool, static_cast<int>(i));
        QString label = tool.text.left(kMaxLabel);
        label.replace(u'&', QStringLiteral("&&"));
        QAction* action = addAction(label);
        action->setObjectName(QStringLiteral("CustomTool%1").arg(i));
        action->setStatusTip(CustomToolPrompt(tool, number));
        action->setToolTip(CustomToolTip(tool, number));
        connect(action, &QAction::triggered, this,
                [this, tool, number] { emit toolPressed(tool, number); });
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action))) {
            button->setMinimumSize(kButtonSize);
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoRaise(flat_);
        }
    }
}

void CCustomToolBar::SetFlat(bool flat) {
    flat_ = flat;
    for (QAction* action : actions())
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)))
            button->setAutoRaise(flat);
}

}  // namespace tarsel::ui
