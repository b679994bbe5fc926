#pragma once

#include <QIcon>
#include <QString>

namespace zarbin {

// Icons of tool buttons and menus by the program's own names ("add", "edit", "delete", "select",
// "cancel", "close", "print", "exit", "copy", "period", "columns", "contractors", "works",
// "archive", "restore", "refresh", "find", "up", "down", "save", "help", "new"). Each comes from
// the Adwaita icon theme when it has one and otherwise from pictures built into the program, so a
// button never shows up empty. An unknown name is a programming error and gives the "help" icon.
QIcon appIcon(const QString& name);

// Sets the icon theme explicitly (desktops without a theme setting would show no icons at all).
// appIcon() calls it on first use; main() may call it earlier.
void useIconTheme();

} // namespace zarbin
