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
//   screen_check apart WINDOW WINDOW
//       the two windows (X ids), frames included, do not overlap.
//   screen_check uncovered WINDOW [PID]
//       no window above it (of the process PID, when given) covers any of the window.
//   screen_check closable PID [--except TITLE]...
//       each window of the process that the window manager gives a close button closes
//       when a user closes it; the windows named are left alone (their close ends the
//       program).
//   screen_check title-fits WINDOW
//       the window is wide enough for its whole title in the window manager's title bar.
//   screen_check notes WINDOW COUNT PREFIX
//       in a console whose input line holds a typed letter, the COUNT lines drawn above
//       it each hold text and none runs off the window's right edge (a cut line); saves
//       the console as PREFIX-notes.png.
// Prints a line for each window; exits 1 when a check failed, 2 on a usage error.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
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

// Asks the window manager to do something to a managed window, as a pager would: window
// managers follow such a request, while one from the program itself may be refused.
void AskWindowManager(Window w, const char* message, long a0, long a1, long a2 = 0) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = A(message);
  e.xclient.format = 32;
  e.xclient.data.l[0] = a0;
  e.xclient.data.l[1] = a1;
  e.xclient.data.l[2] = a2;
  XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

// Brings a managed window to the top: from a pager, no sibling.
void Raise(Window w) { AskWindowManager(w, "_NET_RESTACK_WINDOW", 2, 0, Above); }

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

int Apart(Window a, Window b) {
  const Win wa = Describe(a), wb = Describe(b);
  if (!wa.frame.intersects(wb.frame)) {
    std::printf("ok window \"%s\" and window \"%s\" do not overlap\n", wa.title.c_str(),
                wb.title.c_str());
    return 0;
  }
  const QRect both = wa.frame & wb.frame;
  std::printf("FAIL window \"%s\" and window \"%s\" overlap in %dx%d at %d,%d\n",
              wa.title.c_str(), wb.title.c_str(), both.width(), both.height(), both.x(), both.y());
  return 1;
}

int UncoveredBy(Window w, unsigned long pid) {
  const Win win = Describe(w);
  const auto clients = Cardinals(root, "_NET_CLIENT_LIST_STACKING");
  bool above = false, ok = true;
  for (unsigned long c : clients) {
    if (c == w) {
      above = true;
      continue;
    }
    if (!above || !Viewable(c) || (pid && !OfProcess(c, pid))) continue;
    const Win over = Describe(c);
    if (!over.frame.intersects(win.frame)) continue;
    const QRect both = over.frame & win.frame;
    std::printf("FAIL window \"%s\" covers %dx%d of window \"%s\" at %d,%d\n",
                over.title.c_str(), both.width(), both.height(), win.title.c_str(), both.x(),
                both.y());
    ok = false;
  }
  if (ok) std::printf("ok window \"%s\" is not covered\n", win.title.c_str());
  return ok ? 0 : 1;
}

bool HasAtom(Window w, const char* prop, const char* atom) {
  const Atom want = A(atom);
  for (unsigned long a : Cardinals(w, prop))
    if (a == want) return true;
  return false;
}

// Closes the window as its close button does: a user's own request.
void CloseAsUser(Window w) {
  AskWindowManager(w, "_NET_CLOSE_WINDOW", CurrentTime, 2);
  XFlush(dpy);
}

int Closable(unsigned long pid, const std::vector<std::string>& except) {
  bool ok = true;
  for (unsigned long c : Cardinals(root, "_NET_CLIENT_LIST_STACKING")) {
    if (!OfProcess(c, pid) || !Viewable(c)) continue;
    const Win w = Describe(c);
    if (std::find(except.begin(), except.end(), w.title) != except.end()) continue;
    if (!HasAtom(c, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_CLOSE")) {
      std::printf("ok window \"%s\" has no close button\n", w.title.c_str());
      continue;
    }
    CloseAsUser(c);
    bool gone = false;
    for (int waited = 0; !gone && waited <= 3000; waited += 100) {
      Sleep(100);
      gone = !Viewable(c);
    }
    if (gone) {
      std::printf("ok window \"%s\" closes from its close button\n", w.title.c_str());
    } else {
      std::printf("FAIL window \"%s\" shows a close button that does not close it\n",
                  w.title.c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}

int TitleFits(Window w) {
  const Win win = Describe(w);
  // The window manager's title font (openbox's default theme: sans, 8 points, bold) at
  // the screen's resolution, and the title bar's icon and its three buttons, each about
  // as wide as the bar is tall.
  const auto ext = Cardinals(w, "_NET_FRAME_EXTENTS");
  const int bar = ext.size() == 4 ? int(ext[2]) : 20;
  const double dpi = 25.4 * DisplayWidth(dpy, DefaultScreen(dpy)) /
                     std::max(1, DisplayWidthMM(dpy, DefaultScreen(dpy)));
  QFont font("sans");
  font.setPixelSize(int(8 * dpi / 72 + 0.5));
  font.setBold(true);
  const int need = QFontMetrics(font).horizontalAdvance(QString::fromStdString(win.title)) + 4 * bar;
  if (win.frame.width() >= need) {
    std::printf("ok window \"%s\" is %d wide, its title needs %d\n", win.title.c_str(),
                win.frame.width(), need);
    return 0;
  }
  std::printf("FAIL window \"%s\" is %d wide: its title needs %d\n", win.title.c_str(),
              win.frame.width(), need);
  return 1;
}

// The lines a console prints: at a fixed pitch from its top, each with the rightmost
// column its text reaches (-1: nothing printed there). The pitch and where it starts are
// found from the bands of rows that hold anything but the background: the commonest
// distance between their tops, and the commonest place of a top on it. Bands alone would
// run two lines together where a tall character of one touches the next.
std::vector<int> PrintedLines(const QImage& img) {
  std::map<QRgb, long> count;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) ++count[img.pixel(x, y)];
  QRgb background = 0;
  long most = -1;
  for (const auto& [c, n] : count)
    if (n > most) most = n, background = c;
  std::vector<int> rowRight(size_t(img.height()), -1), tops;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != background) rowRight[size_t(y)] = x;
    if (rowRight[size_t(y)] >= 0 && (y == 0 || rowRight[size_t(y) - 1] < 0)) tops.push_back(y);
  }
  const auto commonest = [](const std::vector<int>& values) {
    std::map<int, int> n;
    for (int v : values) ++n[v];
    int best = 0, seen = 0;
    for (const auto& [v, k] : n)
      if (k > seen) seen = k, best = v;
    return best;
  };
  std::vector<int> steps, places;
  for (size_t i = 1; i < tops.size(); ++i)
    if (tops[i] - tops[i - 1] >= 8) steps.push_back(tops[i] - tops[i - 1]);
  const int step = steps.empty() ? 0 : commonest(steps);
  if (step <= 0) return {};
  for (int t : tops) places.push_back(t % step);
  const int offset = commonest(places);
  std::vector<int> lines;
  for (int y = offset; y < img.height(); ++y) {
    const size_t line = size_t((y - offset) / step);
    if (lines.size() <= line) lines.resize(line + 1, -1);
    lines[line] = std::max(lines[line], rowRight[size_t(y)]);
  }
  return lines;
}

int Notes(Window w, int count, const std::string& prefix) {
  const Win win = Describe(w);
  // A cut line has text up to the edge; a whole one ends two characters before it.
  constexpr int kEdge = 16;
  QImage img;
  std::vector<int> lines;  // the printed lines from the input line up
  const auto whole = [&] {
    if (int(lines.size()) <= count) return false;
    for (int i = 1; i <= count; ++i)
      if (lines[size_t(i)] < 0 || lines[size_t(i)] >= img.width() - kEdge) return false;
    return true;
  };
  for (int waited = 0; waited <= kPatienceMs; waited += 200) {
    if (waited) Sleep(200);
    img = Grab(win.inside);
    lines = PrintedLines(img);
    while (!lines.empty() && lines.back() < 0) lines.pop_back();  // below the input line
    std::reverse(lines.begin(), lines.end());
    if (whole()) break;
  }
  img.save(QString::fromStdString(prefix + "-notes.png"), "PNG");
  if (int(lines.size()) <= count) {
    std::printf("FAIL window \"%s\" prints %zu lines, not %d above its input line\n",
                win.title.c_str(), lines.size(), count);
    return 1;
  }
  for (int i = 1; i <= count; ++i) {
    const int right = lines[size_t(i)];
    if (right < 0) {
      std::printf("FAIL window \"%s\": line %d above the input line is empty\n",
                  win.title.c_str(), i);
      return 1;
    }
    if (right >= img.width() - kEdge) {
      std::printf("FAIL window \"%s\": line %d above the input line runs off its right edge "
                  "(%d of %d)\n",
                  win.title.c_str(), i, right, img.width());
      return 1;
    }
  }
  std::printf("ok window \"%s\": the %d lines above its input line each end within it\n",
              win.title.c_str(), count);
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
      "       screen_check differ A.png B.png PIXELS\n"
      "       screen_check apart WINDOW WINDOW\n"
      "       screen_check uncovered WINDOW [PID]\n"
      "       screen_check closable PID [--except TITLE]...\n"
      "       screen_check title-fits WINDOW\n"
      "       screen_check notes WINDOW COUNT PREFIX\n",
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
  const auto id = [](const char* text) { return Window(std::strtoul(text, nullptr, 0)); };
  if (mode == "apart" && argc == 4) return Apart(id(argv[2]), id(argv[3]));
  if (mode == "uncovered" && (argc == 3 || argc == 4))
    return UncoveredBy(id(argv[2]), argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 0);
  if (mode == "title-fits" && argc == 3) {
    // Only to measure text: no window of its own.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    return TitleFits(id(argv[2]));
  }
  if (mode == "notes" && argc == 5) return Notes(id(argv[2]), std::atoi(argv[3]), argv[4]);
  if (mode == "closable") {
    std::vector<std::string> except;
    for (int i = 3; i + 1 < argc; i += 2) {
      if (std::strcmp(argv[i], "--except") != 0) return Usage();
      except.push_back(argv[i + 1]);
    }
    if (argc % 2 == 0) return Usage();
    return Closable(std::strtoul(argv[2], nullptr, 10), except);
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
