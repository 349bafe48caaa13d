// A client process of the library for the tests that need a process of their own:
// qt_client MODE DATA_FOLDER. Exit 0 when every check of the mode passed.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "vorlashbbs.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "FAILED: %s (last error: %s)\n", what, vorlash_last_error());
    ++failures;
  }
}

// One call on "PROMPT"; the reply, or "<failed N>".
std::string Call(vorlash_object* obj, const std::string& command) {
  vorlash_bytes node{}, text{}, out{};
  vorlash_bytes_set(&node, "PROMPT", 6);
  vorlash_bytes_set(&text, command.data(), command.size());
  int rc = vorlash_callproc(obj, &node, &text, &out);
  std::string reply = rc == VORLASH_OK ? std::string(out.data, out.size)
                                       : "<failed " + std::to_string(rc) + ">";
  vorlash_bytes_free(&node);
  vorlash_bytes_free(&text);
  vorlash_bytes_free(&out);
  return reply;
}

bool LibraryWindowsQuitNothing() {
  int shown = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    ++shown;
    if (w->testAttribute(Qt::WA_QuitOnClose)) {
      std::fprintf(stderr, "window \"%s\" would quit the application\n",
                   w->windowTitle().toUtf8().constData());
      return false;
    }
  }
  return shown > 0;
}

// The client has its own application and event loop: the library makes no second one,
// its windows never quit the client, and they go when the client's application quits.
int OwnApp(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_ALL, "C");
  std::setlocale(LC_NUMERIC, "C.UTF-8");
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  vorlash_object* obj = vorlash_create("Project1.Class1");
  Check(obj != nullptr, "create");
  if (!obj) return 1;
  Check(QCoreApplication::instance() == &app, "the client's application is used");
  Check(locale == std::setlocale(LC_ALL, nullptr), "the client's locale is left as it was");
  Check(LibraryWindowsQuitNothing(), "the library's windows never quit the client");
  QWidget* console = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == "VorlashBBS") console = w;
  Check(console != nullptr, "the console window is shown with its caption");
  bool answered = false;
  QTimer::singleShot(0, [&] {
    // Closing every window of the library leaves the client running.
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
  });
  QTimer::singleShot(400, [&] {
    answered = Call(obj, "PRINT 3") == "3 \r\n";
    app.quit();
  });
  app.exec();
  Check(answered, "the client's loop runs on after the windows closed, and calls answer");
  Check(Call(obj, "PRINT 3") == "<failed " + std::to_string(VORLASH_E_QUIT) + ">",
        "after the application quit the library answers no more");
  Check(QApplication::topLevelWidgets().isEmpty(), "the library's windows are gone");
  vorlash_release(obj);
  return failures ? 1 : 0;
}

int CoreApp(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Check(vorlash_create("Project1.Class1") == nullptr, "create refuses an application without windows");
  Check(std::strstr(vorlash_last_error(), "cannot show windows") != nullptr, "the error says why");
  return failures ? 1 : 0;
}

// No application in the client: the library makes one, offscreen without a display; a
// call from another thread fails and changes nothing.
int NoApp() {
  std::setlocale(LC_ALL, "C.UTF-8");
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  vorlash_object* obj = vorlash_create("Project1.Class1");
  Check(obj != nullptr, "create");
  if (!obj) return 1;
  Check(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr, "an application was made");
  Check(QGuiApplication::platformName() == "offscreen", "offscreen without a display");
  Check(locale == std::setlocale(LC_ALL, nullptr), "the client's locale is left as it was");
  Check(Call(obj, "LET A=1") == "", "LET on the creating thread");
  int rcCall = 0, rcPump = 0, rcRelease = 0;
  vorlash_object* other = obj;
  std::string threadError;
  std::thread t([&] {
    rcCall = Call(obj, "LET A=2") == "<failed " + std::to_string(VORLASH_E_THREAD) + ">";
    threadError = vorlash_last_error();
    rcPump = vorlash_pump(10);
    rcRelease = vorlash_release(obj);
    other = vorlash_create("Project1.Class1");
  });
  t.join();
  Check(rcCall, "a call from another thread fails");
  Check(threadError.find("thread") != std::string::npos, "its error names the thread");
  Check(rcPump == VORLASH_E_THREAD && rcRelease == VORLASH_E_THREAD && other == nullptr,
        "pump, release and create from another thread fail");
  Check(Call(obj, "PRINT A") == "1 \r\n", "the other thread changed nothing");
  Check(vorlash_pump(0) == VORLASH_OK, "pump on the creating thread");
  Check(vorlash_release(obj) == VORLASH_OK, "release");
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  if (vorlash_set_data_folder(argv[2]) != VORLASH_OK) return 2;
  if (mode == "own-app") return OwnApp(argc, argv);
  if (mode == "core-app") return CoreApp(argc, argv);
  if (mode == "no-app") return NoApp();
  return 2;
}
