#include "joystick.h"

#include <fcntl.h>
#include <linux/joystick.h>
#include <unistd.h>

#include <cerrno>

namespace vor {

LinuxJoysticks::LinuxJoysticks(std::string pathPrefix) : prefix_(std::move(pathPrefix)) {}

LinuxJoysticks::~LinuxJoysticks() {
  for (auto& [id, d] : devices_)
    if (d.fd >= 0) ::close(d.fd);
}

bool LinuxJoysticks::Poll(int id, JoystickReading& out) {
  Device& d = devices_[id];
  if (d.fd < 0) {
    // Opened on each poll until it appears: a joystick may be plugged in at any time.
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
