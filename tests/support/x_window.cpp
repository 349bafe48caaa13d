/*
 * Looks at an X display through a connection opened and closed within each call, to tell whether
 * the display answers, whether a window with a given title is there, or to ask that window to
 * close. The search goes depth first from the root window and takes the first exact match, a
 * parent before its children.
 */
#include "x_window.h"

#include <X11/Xlib.h>

#include <cstring>

namespace vor::test {

namespace {

Window FindWindowNamed(Display* d, Window w, const char* name) {
  char* n = nullptr;
  if (XFetchName(d, w, &n) && n) {
    const bool match = std::strcmp(n, name) == 0;
    XFree(n);
    if (match) return w;
  }
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &kids, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = FindWindowNamed(d, kids[i], name);
  if (kids) XFree(kids);
  return found;
}

template <class F>
bool WithWindow(const std::string& display, const std::string& title, F f) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  Window w = FindWindowNamed(d, DefaultRootWindow(d), title.c_str());
  if (w) f(d, w);
  XCloseDisplay(d);
  return w != 0;
}

}  // namespace

bool XDisplayAnswers(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (d) XCloseDisplay(d);
  return d != nullptr;
}

bool XWindowExists(const std::string& display, const std::string& title) {
  return WithWindow(display, title, [](Display*, Window) {});
}

// With no event mask the server hands the event to the client that created the window, so this
// works without a window manager. True means the request was sent, not that the window has closed.
bool XRequestClose(const std::string& display, const std::string& title) {
  return WithWindow(display, title, [](Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
  });
}

}  // namespace vor::test
