// Windows that the window manager lost on the way to the screen.
//
// A window manager that puts a frame around each window takes a hidden window out of
// its hands some time after the hide. A window shown again before it has done so is
// lost: the manager's late clean-up leaves it off the screen, unmapped and without a
// frame, while the program goes on taking it for shown (the host's login prompt, hidden
// and shown again by a caller's lines in one read, was such a window). The window
// system's rules leave the waiting to the program; Qt does not wait.
//
// WatchWindowMaps: from then on, every top-level window the application shows is looked
// at again once the manager had time to take it up, and again whenever it leaves the
// screen or its frame while shown, and mapped again if it was lost.
// A window the manager keeps minimised, or one hidden again meanwhile, is left as it
// is. Nothing happens on a platform other than X.
#pragma once

class QApplication;

namespace vor {

void WatchWindowMaps(QApplication& app);

}  // namespace vor
