// Asks an X display to close a top-level window by its title, as a window manager's
// close button does. Kept apart: Xlib's macros clash with Qt's and GoogleTest's names.
#pragma once

#include <string>

namespace vor::test {

// True when the display takes a client.
bool XDisplayAnswers(const std::string& display);
// True when a window with that title exists on the display.
bool XWindowExists(const std::string& display, const std::string& title);
// Sends the window the close request (WM_DELETE_WINDOW); false when it is not there.
bool XRequestClose(const std::string& display, const std::string& title);

}  // namespace vor::test
