/*
 * Starts an X server as a child process and fills in its display name only after a client could
 * connect, so an empty name covers a server that did not start, gave no number or did not answer.
 * The server is stopped with the object.
 */
#include "virtual_display.h"

#include <QDir>
#include <QLibraryInfo>
#include <algorithm>

#include "run_events.h"
#include "x_window.h"

namespace vor::test {

VirtualDisplay::VirtualDisplay(const char* screen) {
  server.start("Xvfb", {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", screen});
  if (!server.waitForStarted(3000)) return;
  std::string number;
  RunEventsUntil(
      [&] {
        number += server.readAllStandardOutput().toStdString();
        // The number can arrive in pieces: "1" and then "2\n" is display 12, so the wait goes on
        // to the line end unless the server exits or time runs out.
        return number.find('\n') != std::string::npos || server.state() == QProcess::NotRunning;
      },
      30000);
  number.erase(
      std::remove_if(number.begin(), number.end(), [](char c) { return c < '0' || c > '9'; }),
      number.end());
  if (number.empty()) return;
  if (RunEventsUntil([&] { return XDisplayAnswers(":" + number); }, 30000)) name = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  server.terminate();
  server.waitForFinished(3000);
}

bool WaylandPluginInstalled() {
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
  return !platforms.entryList({"libqwayland*"}, QDir::Files).isEmpty();
}

}  // namespace vor::test
