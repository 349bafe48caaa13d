// The events waiting on a non-blocking inotify descriptor, read until none is left.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace vor {

// Calls each(event) for every event waiting on fd; true when any was waiting.
template <class Each>
bool ReadInotifyEvents(int fd, Each each) {
  alignas(inotify_event) std::array<char, 4096> buf;
  bool any = false;
  for (;;) {
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return any;
    any = true;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf.data() + at);
      each(*e);
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
}

}  // namespace vor
