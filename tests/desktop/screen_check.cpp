// What a user sees of a program's windows on an X display with a window manager.
//
//   screen_check shot FILE.png
//       saves the whole screen.
//   screen_check windows PID PREFIX [--band TITLE,top|bottom,ROWS]... [--title TITLE]...
//       every mapped top-level window of the process (or those titled so, each of which
//       must be shown): it lies wholly on the screen with
//       its frame, it is not one flat colour where it shows, and it paints itself again
//       when uncovered. A band is a strip of a window's inside that must not be flat
//       either (a menu bar, a status line). Saves each window as PREFIX-TITLE.png.
//   screen_check popups PID PREFIX
//       the same for the process's open pop-up windows (menus), waiting a few seconds
//       for one to open.
//   screen_check no-popups PID
//       waits a few seconds for the process's pop-up windows to close.
//   screen_check find PID TITLE
//       prints the first managed window of the process with exactly that title, bottom
//       of the stacking first (as xprop names it); exits 1 when there is none.
//   screen_check popup-at PID
//       waits a few seconds for a pop-up window of the process (a menu) to open and
//       prints where it stands: its left and top edges.
//   screen_check stays-closed PID MS
//       succeeds when no pop-up window of the process opens within MS milliseconds.
//   screen_check differ A.png B.png PIXELS
//       succeeds when more than PIXELS pixels differ (a blinking cursor is fewer).
// Prints a line for each window; exits 1 when a check failed, 2 on a usage error.
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

// After Qt's headers: Xlib's macros (Status, None, Bool) would break them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Display* dpy = nullptr;
Window root = 0;
QRect screenRect;

// Painted where the window shows before it is uncovered; a window that paints itself
// leaves none of it.
constexpr unsigned long kMarkerPixel = 0xFE01FD;
constexpr QRgb kMarker = 0xFFFE01FD;
// How long a window may take to paint on a busy machine.
constexpr int kPatienceMs = 5000;

struct Win {
  Window id = 0;   // the program's window
  Window top = 0;  // its ancestor among the root's children (the frame)
  std::string title;
  QRect inside;  // the program's window, in screen coordinates
  QRect frame;   // with the window manager's frame
};

Atom A(const char* name) { return XInternAtom(dpy, name, False); }

std::vector<unsigned long> Cardinals(Window w, const char* prop) {
  std::vector<unsigned long> out;
  Atom type;
  int format;
  unsigned long n = 0, left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, w, A(prop), 0, 4096, False, AnyPropertyType, &type, &format, &n,
                         &left, &data) == Success &&
      data && format == 32) {
    auto* v = reinterpret_cast<unsigned long*>(data);
    out.assign(v, v + n);
  }
  if (data) XFree(data);
  return out;
}

std::string Title(Window w) {
  Atom type;
  int format;
  unsigned long n = 0, left = 0;
  unsigned char* data = nullptr;
  std::string t;
  if (XGetWindowProperty(dpy, w, A("_NET_WM_NAME"), 0, 1024, False, A("UTF8_STRING"), &type,
                         &format, &n, &left, &data) == Success &&
      data)
    t.assign(reinterpret_cast<char*>(data), n);
  if (data) XFree(data);
  if (t.empty()) {
    char* name = nullptr;
    if (XFetchName(dpy, w, &name) && name) t = name;
    if (name) XFree(name);
  }
  return t;
}

bool Viewable(Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable;
}

QRect OnScreen(Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, w, &a)) return {};
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(dpy, w, root, 0, 0, &x, &y, &child);
  return QRect(x, y, a.width, a.height);
}

Window TopOf(Window w) {
  for (;;) {
    Window r, parent, *kids = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, w, &r, &parent, &kids, &n)) return w;
    if (kids) XFree(kids);
    if (parent == root || parent == 0) return w;
    w = parent;
  }
}

// The root's mapped children, bottom to top, with their places.
std::vector<std::pair<Window, QRect>> Stack() {
  std::vector<std::pair<Window, QRect>> out;
  Window r, parent, *kids = nullptr;
  unsigned int n = 0;
  if (XQueryTree(dpy, root, &r, &parent, &kids, &n)) {
    for (unsigned int i = 0; i < n; ++i)
      if (Viewable(kids[i])) out.emplace_back(kids[i], OnScreen(kids[i]));
  }
  if (kids) XFree(kids);
  return out;
}

Win Describe(Window w) {
  Win win;
  win.id = w;
  win.top = TopOf(w);
  win.title = Title(w);
  win.inside = OnScreen(w);
  win.frame = win.inside;
  const auto ext = Cardinals(w, "_NET_FRAME_EXTENTS");  // left, right, top, bottom
  if (ext.size() == 4) win.frame.adjust(-int(ext[0]), -int(ext[2]), int(ext[1]), int(ext[3]));
  return win;
}

// What of the window's inside is not covered by anything above it.
QRegion Uncovered(const Win& w) {
  QRegion r(w.inside);
  bool above = false;
  for (const auto& [id, place] : Stack()) {
    if (above) r -= place;
    if (id == w.top) above = true;
  }
  return r & screenRect;
}

QImage Grab(const QRect& area) {
  const QRect a = area & screenRect;
  if (a.isEmpty()) return {};
  XImage* x = XGetImage(dpy, root, a.x(), a.y(), a.width(), a.height(), AllPlanes, ZPixmap);
  if (!x) return {};
  QImage img(a.width(), a.height(), QImage::Format_RGB32);
  for (int y = 0; y < a.height(); ++y)
    for (int xx = 0; xx < a.width(); ++xx)
      img.setPixel(xx, y, 0xFF000000u | (XGetPixel(x, xx, y) & 0xFFFFFF));
  XDestroyImage(x);
  return img;
}

struct Look {
  long shown = 0;   // pixels of the region
  long main = 0;    // pixels of its most common colour
  long marker = 0;  // pixels still showing the marker
};

// img shows `area`; only the pixels inside `region` count.
Look Examine(const QImage& img, const QRect& area, const QRegion& region) {
  Look l;
  std::map<QRgb, long> count;
  for (const QRect& r : region& area) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QRgb c = img.pixel(x - area.x(), y - area.y());
        ++l.shown;
        ++count[c];
        if (c == kMarker) ++l.marker;
      }
  }
  for (const auto& [c, n] : count) l.main = std::max(l.main, n);
  return l;
}

// Flat: one colour, or nearly (a stray pixel or two of a cursor or frame edge). A line
// of text in a large empty window is not flat.
bool Flat(const Look& l) { return l.shown - l.main < 20; }

// Brings a managed window to the top as a pager would: window managers follow such a
// request, while one from the program itself may be refused.
void Raise(Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = A("_NET_RESTACK_WINDOW");
  e.xclient.format = 32;
  e.xclient.data.l[0] = 2;  // from a pager
  e.xclient.data.l[1] = 0;  // no sibling
  e.xclient.data.l[2] = Above;
  XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string FileName(const std::string& prefix, const std::string& title,
                     std::map<std::string, int>& used) {
  std::string t;
  for (char c : title) t += (isalnum(static_cast<unsigned char>(c)) ? c : '_');
  if (t.empty()) t = "untitled";
  if (int n = used[t]++) t += "-" + std::to_string(n + 1);
  return prefix + "-" + t + ".png";
}

struct Band {
  std::string title;
  bool top = true;
  int rows = 0;
};

QRect Strip(const Win& w, const Band& b) {
  QRect strip = w.inside;
  if (b.top)
    strip.setHeight(b.rows);
  else
    strip.setTop(strip.bottom() - b.rows + 1);
  return strip;
}

// At least half of the area is not covered.
bool HalfShown(const QRegion& shown, const QRect& area) {
  long seen = 0;
  for (const QRect& r : shown& area) seen += long(r.width()) * r.height();
  return seen * 2 >= long(area.width()) * area.height();
}

// Checks one window; prints what it found. raise: bring it up first (it is covered).
bool Check(const Win& w, const std::vector<Band>& bands, const std::string& file, bool raise) {
  const std::string name = "window \"" + w.title + "\"";
  bool ok = true;
  if (!screenRect.contains(w.frame)) {
    std::printf("FAIL %s at %d,%d size %dx%d (frame included) is not wholly on the %dx%d screen\n",
                name.c_str(), w.frame.x(), w.frame.y(), w.frame.width(), w.frame.height(),
                screenRect.width(), screenRect.height());
    ok = false;
  }
  // As it stands, before anything is asked of it (a busy machine may still be painting
  // it: a few looks before judging).
  QRegion shown = Uncovered(w);
  if (!raise && !shown.isEmpty()) {
    bool flat = true;
    for (int waited = 0; flat && waited <= kPatienceMs; waited += 100) {
      if (waited) Sleep(100);
      flat = Flat(Examine(Grab(w.inside), w.inside, Uncovered(w)));
    }
    if (flat) {
      std::printf("FAIL %s shows one flat colour\n", name.c_str());
      ok = false;
    }
  }
  // Uncovered (or raised), it paints itself again over the marker.
  XSetWindowBackground(dpy, w.id, kMarkerPixel);
  if (raise)
    Raise(w.id);
  else
    XClearArea(dpy, w.id, 0, 0, 0, 0, True);
  XFlush(dpy);
  QImage img;
  Look look;
  for (int waited = 0;; waited += 50) {
    Sleep(50);
    shown = Uncovered(w);
    img = Grab(w.inside);
    look = Examine(img, w.inside, shown);
    if (look.marker == 0 && (!raise || shown.rectCount() > 0) && !Flat(look)) break;
    if (waited >= kPatienceMs) break;
  }
  XSetWindowBackgroundPixmap(dpy, w.id, None);
  XFlush(dpy);
  if (shown.isEmpty()) {
    std::printf("FAIL %s cannot be seen: it stays covered when raised\n", name.c_str());
    return false;
  }
  if (look.marker * 100 > look.shown) {
    std::printf("FAIL %s does not paint itself: %ld of %ld pixels left unpainted\n", name.c_str(),
                look.marker, look.shown);
    ok = false;
  } else if (Flat(look)) {
    std::printf("FAIL %s is one flat colour\n", name.c_str());
    ok = false;
  }
  for (const Band& b : bands) {
    if (b.title != w.title) continue;
    if (Flat(Examine(img, w.inside, shown & Strip(w, b)))) {
      std::printf("FAIL %s: its %s %d rows are one flat colour\n", name.c_str(),
                  b.top ? "top" : "bottom", b.rows);
      ok = false;
    }
  }
  if (!img.isNull()) img.save(QString::fromStdString(file), "PNG");
  if (ok)
    std::printf("ok %s at %d,%d size %dx%d -> %s\n", name.c_str(), w.inside.x(), w.inside.y(),
                w.inside.width(), w.inside.height(), file.c_str());
  return ok;
}

bool OfProcess(Window w, unsigned long pid) {
  const auto p = Cardinals(w, "_NET_WM_PID");
  return !p.empty() && p[0] == pid;
}

int Windows(unsigned long pid, const std::string& prefix, const std::vector<Band>& bands,
            const std::vector<std::string>& titles) {
  const auto clients = Cardinals(root, "_NET_CLIENT_LIST_STACKING");
  std::vector<Win> mine;
  for (unsigned long c : clients) {
    if (!OfProcess(c, pid) || !Viewable(c)) continue;
    Win w = Describe(c);
    if (titles.empty() || std::find(titles.begin(), titles.end(), w.title) != titles.end())
      mine.push_back(w);
  }
  if (mine.size() < std::max<size_t>(1, titles.size())) {
    std::printf("FAIL process %lu shows %zu of the windows asked for\n", pid, mine.size());
    return 1;
  }
  std::map<std::string, int> used;
  std::vector<std::string> files;
  for (const Win& w : mine) files.push_back(FileName(prefix, w.title, used));
  bool ok = true;
  // Those a user sees first, as they stand; then each covered one brought up in turn,
  // bottom first; then the stacking as it was.
  std::vector<size_t> covered;
  for (size_t i = mine.size(); i-- > 0;) {
    const QRegion shown = Uncovered(mine[i]);
    bool seen = HalfShown(shown, mine[i].inside);
    for (const Band& b : bands)
      if (b.title == mine[i].title) seen = seen && HalfShown(shown, Strip(mine[i], b));
    if (seen)
      ok &= Check(mine[i], bands, files[i], false);
    else
      covered.insert(covered.begin(), i);
  }
  for (size_t i : covered) ok &= Check(mine[i], bands, files[i], true);
  if (!covered.empty()) {
    for (unsigned long c : clients)
      if (Viewable(c)) Raise(c);
    XSync(dpy, False);
  }
  return ok ? 0 : 1;
}

std::vector<Win> OpenPopups(unsigned long pid) {
  std::vector<Win> open;
  for (const auto& [id, place] : Stack()) {
    XWindowAttributes a;
    if (XGetWindowAttributes(dpy, id, &a) && a.override_redirect && OfProcess(id, pid))
      open.push_back(Describe(id));
  }
  return open;
}

int NoPopups(unsigned long pid) {
  for (int waited = 0; waited <= 3000; waited += 100) {
    if (OpenPopups(pid).empty()) return 0;
    Sleep(100);
  }
  std::printf("FAIL a pop-up window of process %lu stays open\n", pid);
  return 1;
}

int Popups(unsigned long pid, const std::string& prefix) {
  std::vector<Win> open;
  for (int waited = 0; open.empty() && waited <= 5000; waited += 100) {
    if (waited) Sleep(100);
    open = OpenPopups(pid);
  }
  if (open.empty()) {
    std::printf("FAIL no pop-up window of process %lu opened\n", pid);
    return 1;
  }
  std::map<std::string, int> used;
  bool ok = true;
  for (const Win& w : open) ok &= Check(w, {}, FileName(prefix, "popup", used), false);
  return ok ? 0 : 1;
}

// One look at the window manager's list, where a shell would ask for each window's title
// and process one program at a time.
int Find(unsigned long pid, const std::string& title) {
  for (unsigned long c : Cardinals(root, "_NET_CLIENT_LIST_STACKING"))
    if (OfProcess(c, pid) && Title(c) == title) {
      std::printf("0x%lx\n", c);
      return 0;
    }
  return 1;
}

// Where a menu opens tells which one it is: under its title, left to right on the bar.
int PopupAt(unsigned long pid) {
  for (int waited = 0; waited <= 5000; waited += 50) {
    if (waited) Sleep(50);
    const std::vector<Win> open = OpenPopups(pid);
    if (open.empty()) continue;
    std::printf("%d %d\n", open.front().inside.x(), open.front().inside.y());
    return 0;
  }
  std::printf("FAIL no pop-up window of process %lu opened\n", pid);
  return 1;
}

int StaysClosed(unsigned long pid, int ms) {
  for (int waited = 0; waited <= ms; waited += 25) {
    if (waited) Sleep(25);
    if (!OpenPopups(pid).empty()) {
      std::printf("FAIL a pop-up window of process %lu opened\n", pid);
      return 1;
    }
  }
  return 0;
}

int Usage() {
  std::fputs(
      "usage: screen_check shot FILE.png\n"
      "       screen_check windows PID PREFIX [--band TITLE,top|bottom,ROWS]... [--title "
      "TITLE]...\n"
      "       screen_check popups PID PREFIX\n"
      "       screen_check no-popups PID\n"
      "       screen_check find PID TITLE\n"
      "       screen_check popup-at PID\n"
      "       screen_check stays-closed PID MS\n"
      "       screen_check differ A.png B.png PIXELS\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fputs("screen_check: cannot open the display\n", stderr);
    return 2;
  }
  // A window may go while it is looked at (a menu closing): that is no error here.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  root = DefaultRootWindow(dpy);
  screenRect = OnScreen(root);
  const std::string mode = argv[1];
  if (mode == "shot" && argc == 3) {
    const QImage img = Grab(screenRect);
    if (img.isNull() || !img.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
      std::fprintf(stderr, "screen_check: could not save %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  if (mode == "differ" && argc == 5) {
    const QImage a(QString::fromLocal8Bit(argv[2])), b(QString::fromLocal8Bit(argv[3]));
    if (a.size() != b.size()) return 0;
    long n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n > std::atol(argv[4]) ? 0 : 1;
  }
  const unsigned long pid = std::strtoul(argv[2], nullptr, 10);
  if (mode == "no-popups" && argc == 3) return NoPopups(pid);
  if (mode == "popup-at" && argc == 3) return PopupAt(pid);
  if (mode == "find" && argc == 4) return Find(pid, argv[3]);
  if (mode == "stays-closed" && argc == 4) return StaysClosed(pid, std::atoi(argv[3]));
  if (argc < 4) return Usage();
  const std::string prefix = argv[3];
  if (mode == "popups" && argc == 4) return Popups(pid, prefix);
  if (mode != "windows") return Usage();
  std::vector<Band> bands;
  std::vector<std::string> titles;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "--title") == 0 && i + 1 < argc) {
      titles.push_back(argv[++i]);
      continue;
    }
    if (std::strcmp(argv[i], "--band") != 0 || i + 1 >= argc) return Usage();
    // The title may hold commas: the edge and the rows are the last two fields.
    const std::string band = argv[++i];
    const size_t rows = band.rfind(','), edge = rows == 0 || rows == std::string::npos
                                                    ? std::string::npos
                                                    : band.rfind(',', rows - 1);
    if (edge == std::string::npos) return Usage();
    const std::string side = band.substr(edge + 1, rows - edge - 1);
    if (side != "top" && side != "bottom") return Usage();
    bands.push_back({band.substr(0, edge), side == "top", std::atoi(band.c_str() + rows + 1)});
  }
  return Windows(pid, prefix, bands, titles);
}
