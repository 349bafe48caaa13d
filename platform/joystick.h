// Joystick positions, read the way the old multimedia poll gave them: X and Y from 0
// to 65535 with the centre near 32767, and a mask of the buttons held (button 1 is 1,
// button 2 is 2, ...). LinuxJoysticks reads /dev/input/js0, js1, ...; a joystick that
// is not there reads as unplugged.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vor {

struct JoystickReading {
  uint32_t x = 0, y = 0, buttons = 0;
  bool operator==(const JoystickReading&) const = default;
};

class JoystickSource {
 public:
  virtual ~JoystickSource() = default;
  // The joystick's state now; false when it is unplugged or does not exist.
  virtual bool Poll(int id, JoystickReading& out) = 0;
};

class LinuxJoysticks : public JoystickSource {
 public:
  // Joystick n is the device pathPrefix followed by n.
  explicit LinuxJoysticks(std::string pathPrefix = "/dev/input/js");
  ~LinuxJoysticks() override;
  LinuxJoysticks(const LinuxJoysticks&) = delete;
  LinuxJoysticks& operator=(const LinuxJoysticks&) = delete;
  bool Poll(int id, JoystickReading& out) override;

 private:
  struct Device {
    int fd = -1;
    JoystickReading state{32767, 32767, 0};
    unsigned lookedAt = 0;  // the folder's change count when it was last looked for
  };
  // Counts a change of the device folder since the last call (every call, without a
  // watch): a missing joystick is looked for again only after one, not on every poll.
  void CountFolderChanges();
  void WatchFolder();

  std::string prefix_;
  std::map<int, Device> devices_;
  int watch_ = -1;          // inotify; -1 when there is none (every poll looks)
  bool watchingFolder_ = false;  // else the folder's parent, until the folder appears
  unsigned changes_ = 1;
};

// A joystick set by hand (tests, and hosts without joysticks).
class FixedJoysticks : public JoystickSource {
 public:
  bool Poll(int id, JoystickReading& out) override {
    auto it = plugged.find(id);
    if (it == plugged.end()) return false;
    out = it->second;
    return true;
  }
  std::map<int, JoystickReading> plugged;
};

}  // namespace vor
