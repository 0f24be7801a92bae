// Pictures of the tool bar and menus, and the program's icon. The desktop's icon theme
// supplies the tool pictures where it has them; otherwise they are drawn here, in the
// palette's text colour, so that they suit a dark theme too. The program's icon is the
// one it installs (resources/icons/).
#pragma once

#include <QIcon>

namespace tarsel::ui {

enum class IconId { New, Open, Save, Cut, Copy, Paste, Help, WhatsThis };

QIcon ToolIcon(IconId id);
QIcon ApplicationIcon();

}  // namespace tarsel::ui
