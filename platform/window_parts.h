// Small pieces every window of the programs needs from the window system, each made
// so that it behaves the same under a window manager as on the offscreen platform.
#pragma once

#include <QChar>
#include <QPalette>

class QKeyEvent;
class QMenuBar;
class QString;
class QWidget;

namespace vor {

// The desktop's colours with every role set, so a window's own colours (a console's
// green on black) do not pass down to a child that should look like the desktop.
QPalette DesktopColours();

// A menu bar of the window's own, in the desktop's colours, drawn by the window (never
// handed to a global menu), and shown also when the window is already on the screen.
// The caller places it (a layout's menu bar, a main window's, or a size of its own).
// Each menu opens with Alt and a letter of its title, and once a menu has closed the
// keys go back to the window's own input.
QMenuBar* NewMenuBar(QWidget* window);

// The letter of a menu's title that opens it with Alt: the one after its "&" (lower-cased),
// or none.
QChar MenuKeyLetter(const QString& title);

// A key pressed with Alt is the menus' (Alt and a menu's letter), never text typed into
// the window: a letter that opens no menu is not typed either.
bool MenuKey(const QKeyEvent* e);

// Puts a top-level window above all others, or back into the normal band. A window not
// on the screen takes the flag for its next showing; one that is on the screen, or is
// being shown, is told through the window system, so it is neither hidden nor mapped
// again (changing a shown widget's flags hides it, and in the middle of its showing
// leaves a window that never paints).
void SetStaysOnTop(QWidget* window, bool on);

}  // namespace vor
