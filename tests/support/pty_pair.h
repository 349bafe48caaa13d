// A pseudo-terminal pair standing in for a serial line: the control opens the slave
// side by its device name, the test plays the far end on the master side.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <string>

#include "run_events.h"

namespace vor::test {

class PtyPair {
 public:
  PtyPair() {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
      slaveName_ = name;
      fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
      termios t{};
      tcgetattr(slave_, &t);
      cfmakeraw(&t);
      tcsetattr(slave_, TCSANOW, &t);
    }
  }
  ~PtyPair() {
    CloseMaster();
    if (slave_ >= 0) close(slave_);
  }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool ok() const { return !slaveName_.empty(); }
  const std::string& device() const { return slaveName_; }
  int master() const { return master_; }

  void Write(const std::string& bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<size_t>(n);
      else usleep(1000);
    }
  }
  // As Write, letting window events run meanwhile: the host on the other side takes what
  // does not fit the pseudo-terminal's buffer.
  void WriteServed(const std::string& bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<size_t>(n);
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      if (n <= 0) usleep(500);
    }
  }
  // What has arrived so far, without waiting.
  std::string ReadAvailable() const {
    std::string out;
    char buf[4096];
    for (;;) {
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }
  // Reads, letting window events run, until `want` bytes came or ms passed.
  std::string ReadFor(size_t want, int ms = 10000) const {
    std::string got;
    QElapsedTimer t;
    t.start();
    while (got.size() < want && t.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      got += ReadAvailable();
      if (got.size() < want) usleep(500);
    }
    return got;
  }
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1, slave_ = -1;
  std::string slaveName_;
};

}  // namespace vor::test
