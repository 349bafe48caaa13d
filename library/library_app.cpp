#include "library_app.h"

#include <QEvent>
#include <QWidget>

#include "console_window.h"
#include "library_profile.h"
#include "library_statements.h"
#include "spreadsheet_window.h"

namespace vor {

LibraryApp::LibraryApp(std::filesystem::path dataFolder, Dialogs* dialogs, Launcher* launcher,
                       Clock* clock)
    : app_(std::move(dataFolder), dialogs, launcher, clock, LibraryProfile()) {
  // The client's application is never ended from here.
  windows().onEndProgram = [] {};
  windows().onMade = [this](QWidget* w) { Adopt(w); };
  Adopt(&console());
  // The library's spreadsheet link makes no link: EXCEL only fills the window's boxes.
  windows().hooks.excelSend = [this] {
    if (auto* w = dynamic_cast<SpreadsheetWindow*>(windows().Window(WindowId::SpreadsheetLink)))
      w->TextStoreChanged();
    return true;
  };
}

void LibraryApp::Adopt(QWidget* w) {
  // The library's windows live in the client's application and never quit it.
  w->setAttribute(Qt::WA_QuitOnClose, false);
  w->installEventFilter(this);
}

bool LibraryApp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close &&
      (watched == &console() || watched == windows().Existing(WindowId::Graphics))) {
    // Unloading the console or the graphics window only closes the MIDI output.
    CloseMidiOutput(host());
    static_cast<QWidget*>(watched)->hide();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

bool LibraryApp::CallProc(const std::string& node, std::string& text, std::string& out,
                          std::string* why) {
  std::string reply;
  StatementFailure failure;
  if (!ExecuteCommandText(host(), node, text, reply, false, *host().profile.statements, &failure)) {
    if (why) *why = failure.Told();
    return false;
  }
  out = std::move(reply);
  return true;
}

}  // namespace vor
