#include "window_maps.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <unordered_map>

// Xlib's macros (Status, Bool) clash with Qt's names: after Qt's headers.
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace vor {

namespace {

// The gaps before each look at a window, from its show or its leaving the screen, and
// then from the look before: the manager has long taken a window up by the first look on
// a calm machine; the later ones cover a busy one.
constexpr std::array<int, 3> kLookGapsMs{1000, 3000, 8000};

// How the window manager holds a window: the WM_STATE it set, or none while the window
// is not (or no longer) in its hands.
enum class Managed { Not, Shown, Minimised };
constexpr long kNormalState = 1, kIconicState = 3;  // WM_STATE's values

Managed ManagerState(Display* x, Atom wmState, Window w) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  Managed state = Managed::Not;
  if (XGetWindowProperty(x, w, wmState, 0, 2, False, wmState, &type, &format, &items, &after,
                         &data) == Success &&
      data && format == 32 && items >= 1) {
    const long value = reinterpret_cast<long*>(data)[0];
    if (value == kNormalState) state = Managed::Shown;
    else if (value == kIconicState) state = Managed::Minimised;
  }
  if (data) XFree(data);
  return state;
}

// A window the program shows that is off the screen, out of the manager's hands and
// back under the root: the manager dropped it after the program mapped it.
bool Lost(Display* x, Atom wmState, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(x, w, &a) || a.map_state != IsUnmapped) return false;
  if (ManagerState(x, wmState, w) != Managed::Not) return false;  // minimised, or being taken up
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(x, w, &root, &parent, &children, &count)) return false;
  if (children) XFree(children);
  return parent == root;
}

class MapWatcher : public QObject, public QAbstractNativeEventFilter {
 public:
  MapWatcher(QApplication& app, Display* x)
      : QObject(&app), x_(x), wmState_(XInternAtom(x, "WM_STATE", False)) {}

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show && o->isWidgetType()) {
      auto* w = static_cast<QWidget*>(o);
      if (w->isWindow() && Watched(*w)) Look(*w);
    }
    return false;
  }

  // A window the program shows that leaves the screen, or its frame, is looked at too:
  // the manager may drop it long after its show, and a program's own hide is told apart
  // by the window no longer being shown when the look comes.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    xcb_window_t id = XCB_NONE;
    switch (event->response_type & 0x7f) {
      case XCB_UNMAP_NOTIFY: {
        const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
        if (unmap->event == unmap->window) id = unmap->window;
        break;
      }
      case XCB_REPARENT_NOTIFY: {
        const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        if (reparent->event == reparent->window) id = reparent->window;
        break;
      }
      default:
        return false;
    }
    if (id == XCB_NONE) return false;
    QWidget* w = QWidget::find(static_cast<WId>(id));
    if (w && w->isWindow() && w->isVisible() && Watched(*w)) Look(*w);
    return false;
  }

 private:
  // Where each window's looks stand; a window leaves the map after its last look.
  struct Looks {
    QPointer<QWidget> window;  // the key's window while it lives
    size_t next = 0;           // the look that comes next
    uint64_t round = 0;        // the show or leaving whose looks count
  };

  static bool Watched(const QWidget& w) {
    // Windows the manager never holds (menus, tips) map themselves.
    const Qt::WindowType type = w.windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) return false;
    if (w.windowFlags() & Qt::BypassWindowManagerHint) return false;
    return !w.testAttribute(Qt::WA_DontShowOnScreen);
  }

  // Each show, and each leaving, starts the looks anew: a look already on its way is
  // then passed over.
  void Look(QWidget& w) {
    Looks& looks = looks_[&w];
    looks.window = &w;
    looks.next = 0;
    looks.round = ++rounds_;
    LookLater(&w, looks);
  }

  void LookLater(QWidget* key, const Looks& looks) {
    QTimer::singleShot(kLookGapsMs[looks.next], this,
                       [this, key, round = looks.round] { LookNow(key, round); });
  }

  void LookNow(QWidget* key, uint64_t round) {
    const auto it = looks_.find(key);
    if (it == looks_.end() || it->second.round != round) return;
    Looks& looks = it->second;
    const QPointer<QWidget> window = looks.window;
    if (window && window->isVisible()) {
      const WId id = window->internalWinId();
      if (id && Lost(x_, wmState_, static_cast<Window>(id))) {
        XMapWindow(x_, static_cast<Window>(id));
        XFlush(x_);
      }
      if (++looks.next < kLookGapsMs.size()) {
        LookLater(key, looks);
        return;
      }
    }
    looks_.erase(it);  // gone, hidden, or looked at often enough
  }

  std::unordered_map<QWidget*, Looks> looks_;
  uint64_t rounds_ = 0;  // rounds begun so far, so that no look of an old round is taken for one
  Display* x_;
  Atom wmState_;  // the manager's WM_STATE property, asked for once
};

}  // namespace

void WatchWindowMaps(QApplication& app) {
  auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
  Display* x = x11 ? x11->display() : nullptr;
  if (!x) return;
  auto* watcher = new MapWatcher(app, x);
  app.installEventFilter(watcher);
  app.installNativeEventFilter(watcher);
}

}  // namespace vor
