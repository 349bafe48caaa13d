// The C interface. The library has one interpreter per process, as its class always
// had: every object shares it, so the runtime below is the process's one instance.
#include <malloc.h>

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "display_probe.h"
#include "library_app.h"
#include "notices.h"
#include "vorlashbbs.h"
#include "window_maps.h"

struct vorlash_object {
  int unused = 0;
};

namespace {

constexpr const char* kProgId = "Project1.Class1";
constexpr const char* kClassId = "{EAD3CFC8-2C77-4F74-841C-89F3A5225520}";

struct Runtime {
  std::mutex startLock;  // two threads' first creates
  std::filesystem::path dataFolder;
  std::atomic<bool> started{false};
  std::thread::id owner;
  bool quit = false;
  // Our own application object when the client had none; it lives as long as the
  // process, like the windows on it.
  std::unique_ptr<vor::PlatformArguments> arguments;
  QApplication* ownApp = nullptr;
  std::unique_ptr<vor::LibraryApp> app;
  std::set<vorlash_object*> objects;
};

// Never destroyed: the windows go when the client's application quits, and a static
// destructor must not touch Qt after that.
Runtime& R() {
  static Runtime* r = new Runtime;
  return *r;
}

thread_local std::string lastError;

int Fail(int code, std::string text) {
  lastError = std::move(text);
  return code;
}

int Ok() {
  lastError.clear();
  return VORLASH_OK;
}

bool IsOwnerThread() { return R().started && std::this_thread::get_id() == R().owner; }

// Before the first create no thread owns the library: a call then fails for its
// arguments (there is no object yet), not for its thread.
int CheckThread() {
  if (!R().started) return VORLASH_OK;
  if (!IsOwnerThread())
    return Fail(VORLASH_E_THREAD,
                "vorlashbbs serves only the thread that created its first object");
  if (R().quit)
    return Fail(VORLASH_E_QUIT, "the application has quit: the library's windows are gone");
  return VORLASH_OK;
}

bool EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return *a == *b;
}

bool KnownClass(const char* name) {
  if (EqualNoCase(name, kProgId) || EqualNoCase(name, kClassId)) return true;
  // The class identifier without its braces names the class too.
  std::string bare(kClassId + 1, std::strlen(kClassId) - 2);
  return EqualNoCase(name, bare.c_str());
}

void Teardown() {
  Runtime& r = R();
  r.quit = true;
  r.app.reset();
}

// Qt asks every window to close before it lets an application quit, and a window that
// stays (the MIDI window keeps itself open) would cancel the client's quit: the
// library's windows go first.
class QuitWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) Teardown();
    return false;
  }
};

// The data folder: the one named by call, else the environment's.
int FindDataFolder(std::filesystem::path& folder) {
  Runtime& r = R();
  folder = r.dataFolder;
  if (folder.empty()) {
    const char* env = std::getenv(VORLASH_DATA_ENV);
    if (env && *env) folder = env;
  }
  if (folder.empty())
    return Fail(VORLASH_E_DATA, std::string("no data folder: call vorlash_set_data_folder "
                                            "before the first create or set ") +
                                    VORLASH_DATA_ENV);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    return Fail(VORLASH_E_DATA, "data folder " + folder.string() + " is not a folder");
  folder = std::filesystem::absolute(folder, ec);
  return VORLASH_OK;
}

bool NonEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool NamesADisplay() {
  return NonEmpty("DISPLAY") || NonEmpty("WAYLAND_DISPLAY") || NonEmpty("QT_QPA_PLATFORM");
}

// The client's QApplication, or ours when it has none (offscreen without a display).
int EnsureApplication() {
  Runtime& r = R();
  QCoreApplication* existing = QCoreApplication::instance();
  if (existing) {
    if (!qobject_cast<QApplication*>(existing))
      return Fail(VORLASH_E_NO_WIDGETS,
                  "the client's application object cannot show windows (it is no QApplication)");
    if (existing->thread() != QThread::currentThread())
      return Fail(VORLASH_E_THREAD, "create the first object on the application's thread");
    return VORLASH_OK;
  }
  // A library never ends its client: where no display can be reached the windows run
  // offscreen, said once when the environment named a display.
  const vor::DisplayProbe display;
  if (!display.Reachable() && NamesADisplay())
    std::fprintf(stderr, "vorlashbbs: no display could be reached (%s); the windows run offscreen\n",
                 display.Why().c_str());
  r.arguments = std::make_unique<vor::PlatformArguments>(
      "vorlashbbs", display.Reachable() ? display.Platform() : "offscreen");
  // The application is ours, and with it the process's messages: the platform's notices
  // about windows nobody sees stay off the client's standard error.
  vor::QuietPlatformNotices();
  // Making an application sets the locale from the environment; the client's stays.
  std::string locale = std::setlocale(LC_ALL, nullptr);
  r.ownApp = new QApplication(r.arguments->argc(), r.arguments->argv());
  std::setlocale(LC_ALL, locale.c_str());
  r.ownApp->setQuitOnLastWindowClosed(false);
  vor::WatchWindowMaps(*r.ownApp);
  return VORLASH_OK;
}

int Start() {
  Runtime& r = R();
  std::filesystem::path folder;
  if (int rc = FindDataFolder(folder)) return rc;
  if (int rc = EnsureApplication()) return rc;
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  r.dataFolder = folder;
  r.owner = std::this_thread::get_id();
  r.app = std::make_unique<vor::LibraryApp>(folder);
  // On the screenless platform we made ourselves nobody can answer a box: each takes its
  // default answer and its text goes to standard error.
  if (r.ownApp && vor::NobodySees())
    vor::SayBoxesOnStandardError(r.app->host().guardedDialogs, "vorlashbbs");
  qApp->installEventFilter(new QuitWatcher(qApp));
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { Teardown(); });
  qAddPostRoutine(Teardown);
  r.app->Start();
  std::setlocale(LC_ALL, locale.c_str());
  r.started = true;
  return VORLASH_OK;
}

}  // namespace

extern "C" {

int vorlash_bytes_set(vorlash_bytes* b, const char* data, size_t size) {
  if (!b || (!data && size)) return Fail(VORLASH_E_ARGUMENT, "vorlash_bytes_set: null argument");
  // A call's texts are set again and again: a block that holds the bytes without wasting
  // much is kept (the bytes may lie inside it).
  if (b->data) {
    const size_t room = malloc_usable_size(b->data);
    if (room >= size + 1 && room - (size + 1) <= 4096) {
      if (size) std::memmove(b->data, data, size);
      b->data[size] = '\0';
      b->size = size;
      return Ok();
    }
  }
  char* copy = static_cast<char*>(std::malloc(size + 1));
  if (!copy) return Fail(VORLASH_E_MEMORY, "out of memory");
  if (size) std::memcpy(copy, data, size);
  copy[size] = '\0';
  std::free(b->data);
  b->data = copy;
  b->size = size;
  return Ok();
}

void vorlash_bytes_free(vorlash_bytes* b) {
  if (!b) return;
  std::free(b->data);
  b->data = nullptr;
  b->size = 0;
}

int vorlash_set_data_folder(const char* path) {
  if (!path || !*path) return Fail(VORLASH_E_ARGUMENT, "vorlash_set_data_folder: no path");
  Runtime& r = R();
  std::lock_guard lock(r.startLock);
  if (r.started) {
    std::error_code ec;
    if (std::filesystem::equivalent(path, r.dataFolder, ec)) return Ok();
    return Fail(VORLASH_E_DATA, "the data folder is already " + r.dataFolder.string());
  }
  r.dataFolder = path;
  return Ok();
}

vorlash_object* vorlash_create(const char* class_name) {
  if (!class_name) {
    Fail(VORLASH_E_ARGUMENT, "vorlash_create: no class name");
    return nullptr;
  }
  if (!KnownClass(class_name)) {
    Fail(VORLASH_E_CLASS, std::string("no class \"") + class_name + "\": the library has " +
                              kProgId + " " + kClassId);
    return nullptr;
  }
  Runtime& r = R();
  {
    std::lock_guard lock(r.startLock);
    if (!r.started && Start() != VORLASH_OK) return nullptr;
  }
  if (CheckThread() != VORLASH_OK) return nullptr;
  auto* obj = new vorlash_object;
  r.objects.insert(obj);
  Ok();
  return obj;
}

int vorlash_release(vorlash_object* obj) {
  if (int rc = CheckThread()) {
    if (rc != VORLASH_E_QUIT) return rc;
  }
  Runtime& r = R();
  if (!obj) return Fail(VORLASH_E_ARGUMENT, "vorlash_release: null argument");
  if (!r.objects.erase(obj)) return Fail(VORLASH_E_ARGUMENT, "vorlash_release: no such object");
  delete obj;
  return Ok();
}

int vorlash_callproc(vorlash_object* obj, vorlash_bytes* node, vorlash_bytes* text,
                     vorlash_bytes* out) {
  if (int rc = CheckThread()) return rc;
  Runtime& r = R();
  if (!obj) return Fail(VORLASH_E_ARGUMENT, "vorlash_callproc: null argument");
  if (!r.objects.count(obj)) return Fail(VORLASH_E_ARGUMENT, "vorlash_callproc: no such object");
  if (!node || !text || !out || (!node->data && node->size) || (!text->data && text->size))
    return Fail(VORLASH_E_ARGUMENT, "vorlash_callproc: null argument");
  const std::string channel(node->data ? node->data : "", node->size);
  std::string command(text->data ? text->data : "", text->size);
  std::string reply;  // set anew: what the client's reply held is not read
  std::string why;
  const bool ok = r.app->CallProc(channel, command, reply, &why);
  if (int rc = vorlash_bytes_set(text, command.data(), command.size())) return rc;
  if (!ok) return Fail(VORLASH_E_FAILED, std::move(why));
  if (int rc = vorlash_bytes_set(out, reply.data(), reply.size())) return rc;
  return Ok();
}

int vorlash_pump(int ms) {
  if (int rc = CheckThread()) return rc;
  if (!R().started) return Ok();  // no windows or timers of the library's yet
  if (ms <= 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  } else {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return Ok();
}

const char* vorlash_last_error(void) { return lastError.c_str(); }

}  // extern "C"
