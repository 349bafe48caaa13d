#include "joystick.h"

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "inotify_events.h"

namespace vor {

LinuxJoysticks::LinuxJoysticks(std::string pathPrefix) : prefix_(std::move(pathPrefix)) {
  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  WatchFolder();
}

LinuxJoysticks::~LinuxJoysticks() {
  for (auto& [id, d] : devices_)
    if (d.fd >= 0) ::close(d.fd);
  if (watch_ >= 0) ::close(watch_);
}

void LinuxJoysticks::WatchFolder() {
  if (watch_ < 0 || watchingFolder_) return;
  // A device file appears (or gets its permissions) in the folder; while the folder
  // itself is missing, its parent is watched for it to appear.
  const std::filesystem::path folder = std::filesystem::path(prefix_).parent_path();
  constexpr uint32_t kEvents = IN_CREATE | IN_ATTRIB | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
  if (inotify_add_watch(watch_, folder.c_str(), kEvents) >= 0) {
    watchingFolder_ = true;
  } else if (inotify_add_watch(watch_, folder.parent_path().c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
    ::close(watch_);  // nothing to watch: every poll looks for missing joysticks
    watch_ = -1;
  }
}

void LinuxJoysticks::CountFolderChanges() {
  if (watch_ < 0) {
    ++changes_;
    return;
  }
  const bool changed = ReadInotifyEvents(watch_, [this](const inotify_event& e) {
    if (e.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) watchingFolder_ = false;
  });
  if (!changed) return;
  ++changes_;
  WatchFolder();
}

bool LinuxJoysticks::Poll(int id, JoystickReading& out) {
  Device& d = devices_[id];
  if (d.fd < 0) {
    // A joystick may be plugged in at any time: looked for again whenever the device
    // folder changed.
    CountFolderChanges();
    if (d.lookedAt == changes_) return false;
    d.lookedAt = changes_;
    const std::string path = prefix_ + std::to_string(id);
    d.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (d.fd < 0) return false;
    d.state = JoystickReading{32767, 32767, 0};
  }
  // The driver queues one event per change (and one per axis and button at open);
  // take all that wait, keeping the newest state.
  js_event ev{};
  for (;;) {
    const ssize_t n = ::read(d.fd, &ev, sizeof ev);
    if (n == static_cast<ssize_t>(sizeof ev)) {
      const unsigned type = ev.type & ~JS_EVENT_INIT;
      if (type == JS_EVENT_AXIS && ev.number < 2) {
        const uint32_t pos = static_cast<uint32_t>(static_cast<int32_t>(ev.value) + 32767);
        (ev.number == 0 ? d.state.x : d.state.y) = pos;
      } else if (type == JS_EVENT_BUTTON && ev.number < 32) {
        const uint32_t bit = 1u << ev.number;
        d.state.buttons = ev.value ? (d.state.buttons | bit) : (d.state.buttons & ~bit);
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      // Unplugged: forget it and look for it again on the next poll.
      ::close(d.fd);
      d.fd = -1;
      return false;
    }
    break;  // nothing more waiting (or the end of a recorded event file)
  }
  out = d.state;
  return true;
}

}  // namespace vor
