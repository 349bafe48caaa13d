// The start every windowed program shares once it has read its command line and found it
// sound: the display first, then the application. With a display (see DisplayProbe) the
// application is made on the one platform that answered, the platform's own notices kept
// off standard error and its shown windows watched (WatchWindowMaps); without one, one
// line says so and the program ends with status 1, no application made.
#pragma once

#include <QApplication>
#include <functional>
#include <string_view>

namespace vor {

// Gives body's status, or 1 when no display could be reached. argv0 is the program's
// own name as it was started.
int RunOnDisplay(std::string_view program, const char* argv0,
                 const std::function<int(QApplication&)>& body);

}  // namespace vor
