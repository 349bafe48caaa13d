// The serial control over POSIX termios. Reads and writes are non-blocking and driven
// by socket notifiers on the window thread; the modem lines and the kernel's error
// counters are polled where the device has them.
#include "serial.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <linux/serial.h>

#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>

#include "datafolder.h"

namespace vor {

namespace {

constexpr int kInBufferSize = 65536;   // what waits for Input before reading pauses
constexpr size_t kReadPerWake = 16384;  // what one wake-up of the read notifier takes
constexpr int kOutBufferSize = 65536;  // nominal; a longer text is queued whole
constexpr int kPollMs = 100;
constexpr int kDefaultHangUpMs = 250;
constexpr char kEofChar = 0x1a;

struct LineParams {
  speed_t speed = B9600;
  char parity = 'n';
  int data = 8;
  int stop = 1;
};

// A carriage return is cut at the end only, which is where a line with CRLF endings carries it.
std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The text must match an entry exactly: "9600" is found, while "09600" and "9600.0" give nullopt.
std::optional<speed_t> SpeedOf(const std::string& text) {
  static constexpr struct {
    const char* text;
    speed_t speed;
  } kSpeeds[] = {{"110", B110},     {"300", B300},       {"600", B600},       {"1200", B1200},
                 {"2400", B2400},   {"4800", B4800},     {"9600", B9600},     {"19200", B19200},
                 {"38400", B38400}, {"57600", B57600},   {"115200", B115200}, {"230400", B230400},
                 {"460800", B460800}, {"921600", B921600}};
  for (const auto& s : kSpeeds)
    if (text == s.text) return s.speed;
  return std::nullopt;
}

// Splits at the commas, trims each field and checks the fields from left to right, so error names
// the first bad one. "9600, E,7,1" gives 9600 baud, parity 'e', 7 data bits and 1 stop bit.
std::optional<LineParams> ParseSettings(const std::string& text, std::string& error) {
  std::vector<std::string> f;
  size_t start = 0;
  // The piece after the last comma is stored too, even when empty: "9600,n,8," has four fields and
  // fails at the stop bits, while an empty text has one field and fails the count.
  for (;;) {
    size_t comma = text.find(',', start);
    f.push_back(Trim(std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos
                                                                                     : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (f.size() != 4) {
    error = "Invalid settings \"" + text + "\": expected baud,parity,data,stop";
    return std::nullopt;
  }
  LineParams p;
  auto speed = SpeedOf(f[0]);
  if (!speed) {
    error = "Invalid baud rate \"" + f[0] + "\"";
    return std::nullopt;
  }
  p.speed = *speed;
  // The length is tested first, so an empty field is refused before its first character is looked
  // at.
  if (f[1].size() != 1 || std::string_view("neoms").find(LowerAscii(f[1][0])) == std::string_view::npos) {
    error = "Invalid parity \"" + f[1] + "\"";
    return std::nullopt;
  }
  p.parity = LowerAscii(f[1][0]);
  if (f[2].size() != 1 || f[2][0] < '5' || f[2][0] > '8') {
    error = "Invalid data bits \"" + f[2] + "\"";
    return std::nullopt;
  }
  p.data = f[2][0] - '0';
  if (f[3] != "1" && f[3] != "2") {
    error = "Invalid stop bits \"" + f[3] + "\"";
    return std::nullopt;
  }
  p.stop = f[3][0] - '0';
  return p;
}

// Starts from the device's present settings and changes them to p and handshaking. Nothing in the
// control is stored here: callers keep the new values only after this returns true, so a refusal
// leaves the old ones standing.
bool ApplyLine(int fd, const LineParams& p, int handshaking, std::string& error) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) {
    error = std::string("Cannot read the line settings: ") + std::strerror(errno);
    return false;
  }
  // This also selects 8 data bits and no parity and clears IXON and PARMRK, so it must come before
  // the flags chosen below or it would undo them.
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;  // carrier is watched, not obeyed: dialling needs the line first
  // The size bits form one field and the others may be left from an earlier user of the device, so
  // they are cleared before the wanted ones are added.
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  t.c_cflag |= p.data == 5 ? CS5 : p.data == 6 ? CS6 : p.data == 7 ? CS7 : CS8;
  // Even parity is PARENB alone and odd adds PARODD. CMSPAR makes the parity bit constant: with
  // PARODD it is mark, without it space.
  if (p.parity != 'n') {
    t.c_cflag |= PARENB;
    if (p.parity == 'o' || p.parity == 'm') t.c_cflag |= PARODD;
    if (p.parity == 'm' || p.parity == 's') t.c_cflag |= CMSPAR;
    t.c_iflag |= INPCK | PARMRK;  // marked bytes become ParityReplace
  }
  if (p.stop == 2) t.c_cflag |= CSTOPB;
  // The mode is two bits: 1 is XON/XOFF, 2 is RTS/CTS, 3 is both and 0 neither.
  if (handshaking & 1) t.c_iflag |= IXON | IXOFF;
  if (handshaking & 2) t.c_cflag |= CRTSCTS;
  // With VMIN 1 an empty non-blocking read says EAGAIN; a read of 0 then means the
  // device hung up (with VMIN 0 it would mean both).
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, p.speed);
  cfsetospeed(&t, p.speed);
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    error = std::string("The device refuses the line settings: ") + std::strerror(errno);
    return false;
  }
  return true;
}

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// "KEY=VALUE" of comports.ini, key compared without regard to case.
std::optional<std::string> ComPortsValue(const std::filesystem::path& root, const std::string& key) {
  if (root.empty()) return std::nullopt;
  // The file is read again for each lookup, so a changed mapping counts from the next call without
  // a restart.
  auto bytes = DataFolder::ReadFileBytes(DataFolder::ResolveUnder(root, "comports.ini"));
  if (!bytes) return std::nullopt;
  size_t pos = 0;
  while (pos < bytes->size()) {
    size_t end = bytes->find('\n', pos);
    if (end == std::string::npos) end = bytes->size();
    std::string line = Trim(std::string_view(*bytes).substr(pos, end - pos));
    // Without a final newline, end is the size of the text and pos goes one past it, which ends
    // the loop after the last line.
    pos = end + 1;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string k = Trim(line.substr(0, eq));
    if (k.size() != key.size()) continue;
    bool same = true;
    for (size_t i = 0; i < k.size(); ++i) same = same && LowerAscii(k[i]) == LowerAscii(key[i]);
    // The first matching line wins. Only the first '=' separates, so a value may hold more of
    // them: for key "COM3", the line "com3 = /dev/ttyUSB0" gives "/dev/ttyUSB0".
    if (same) return Trim(line.substr(eq + 1));
  }
  return std::nullopt;
}

}  // namespace

// Translates the kernel's bits into the Line values. On failure lines is left as it was, so a
// caller must look at the result first.
bool ModemLines::Get(int fd, int& lines) {
  int bits = 0;
  if (ioctl(fd, TIOCMGET, &bits) != 0) return false;
  lines = 0;
  if (bits & TIOCM_DTR) lines |= kDtr;
  if (bits & TIOCM_RTS) lines |= kRts;
  if (bits & TIOCM_CTS) lines |= kCts;
  if (bits & TIOCM_DSR) lines |= kDsr;
  if (bits & TIOCM_CD) lines |= kCd;
  if (bits & TIOCM_RI) lines |= kRing;
  return true;
}

// DTR and RTS are the lines this end drives; the others come from the far side and are refused.
// The ioctl sets or clears the one named bit and leaves the other line as it is.
bool ModemLines::Set(int fd, Line line, bool on) {
  int bit = line == kDtr ? TIOCM_DTR : line == kRts ? TIOCM_RTS : 0;
  if (!bit) return false;
  return ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bit) == 0;
}

// The values are running totals, not errors since the last call; PollLines compares them with the
// previous reading.
bool ModemLines::ErrorCounts(int fd, LineErrorCounts& c) {
  serial_icounter_struct ic{};
  if (ioctl(fd, TIOCGICOUNT, &ic) != 0) return false;
  c.frame = ic.frame;
  c.overrun = ic.overrun;
  c.parity = ic.parity;
  c.brk = ic.brk;
  c.bufferOverrun = ic.buf_overrun;
  return true;
}

bool RecordingModemLines::Get(int, int& l) {
  l = lines;
  return true;
}

// A DTR call is recorded even when the line already has that state. The new state goes into lines
// as well, so a following Get reports it.
bool RecordingModemLines::Set(int, Line line, bool on) {
  if (line == kDtr) dtrChanges.push_back({on, SteadyMs()});
  lines = on ? (lines | line) : (lines & ~line);
  return true;
}

bool RecordingModemLines::ErrorCounts(int, LineErrorCounts& c) {
  c = counts;
  return true;
}

// What the caller chose, such as port, settings and thresholds, outlives a close and is used at
// the next open. The descriptor, buffers and notifiers belong to one opening, and fd below 0 is
// the sign of a closed port that the methods test.
struct SerialControl::Impl {
  std::filesystem::path dataRoot;
  int port = 1;
  std::string settings = "9600,n,8,1";
  LineParams params;
  bool dtr = true;
  int handshaking = 0;
  int inputLen = 0, rThreshold = 0, sThreshold = 0;
  char parityReplace = '?';
  int commEvent = 0;

  int fd = -1;
  std::string in, out;
  int markState = 0;  // PARMRK decoding across reads: 0, after 0xff, after 0xff 0x00
  // hungUp means the device is gone while fd is still held, so PortOpen stays true until someone
  // closes. sendAbove remembers that the queue has reached sThreshold, so that its later fall
  // raises one kEvSend.
  bool hasLines = false, hasCounts = false, hungUp = false, sendAbove = false;
  int lastLines = 0;
  LineErrorCounts lastCounts;
  std::shared_ptr<ModemLines> modem = std::make_shared<ModemLines>();
  QSocketNotifier* readNotifier = nullptr;
  QSocketNotifier* writeNotifier = nullptr;
  QTimer* poll = nullptr;
};

SerialControl::SerialControl(std::filesystem::path dataRoot, QObject* parent)
    : QObject(parent), d_(std::make_unique<Impl>()) {
  d_->dataRoot = std::move(dataRoot);
}

// Closes without PortOpenChanged, so no receiver is called with a control that is being destroyed.
SerialControl::~SerialControl() { CloseDevice(false); }

int SerialControl::CommPort() const { return d_->port; }

bool SerialControl::SetCommPort(int port, std::string& error) {
  if (d_->fd >= 0) {
    error = "The com port cannot be changed while the port is open";
    return false;
  }
  if (port < 1 || port > 255) {
    error = "Invalid port number " + std::to_string(port);
    return false;
  }
  d_->port = port;
  return true;
}

const std::string& SerialControl::Settings() const { return d_->settings; }

// Parses, then applies to an open device, then stores; a failure at either of the first two steps
// leaves settings and params agreeing with each other. On a closed port the device sees them when
// SetPortOpen applies them.
bool SerialControl::SetSettings(const std::string& settings, std::string& error) {
  auto p = ParseSettings(settings, error);
  if (!p) return false;
  if (d_->fd >= 0 && !ApplyLine(d_->fd, *p, d_->handshaking, error)) return false;
  d_->params = *p;
  d_->settings = settings;
  return true;
}

bool SerialControl::PortOpen() const { return d_->fd >= 0; }

// An entry with nothing after the '=' counts as absent, so "COM3=" still gives /dev/ttyS2.
std::string SerialControl::DevicePath(int port) const {
  if (auto dev = ComPortsValue(d_->dataRoot, "COM" + std::to_string(port)); dev && !dev->empty())
    return *dev;
  return "/dev/ttyS" + std::to_string(port - 1);
}

// Values from 0 to 10000 are accepted. "20000" or a text that is no number falls back to 250,
// while "300ms" gives 300, as stoi stops at the first character that is not a digit.
int SerialControl::HangUpHoldMs() const {
  if (auto v = ComPortsValue(d_->dataRoot, "HANGUPMS")) {
    try {
      int ms = std::stoi(*v);
      if (ms >= 0 && ms <= 10000) return ms;
    } catch (...) {
    }
  }
  return kDefaultHangUpMs;
}

// A null pointer is ignored, which keeps modem non-null; the other methods use it without a test.
void SerialControl::SetModemLines(std::shared_ptr<ModemLines> lines) {
  if (lines) d_->modem = std::move(lines);
}

// The new descriptor stays local until the device has passed every check, and each failing step
// closes it, so a refused open leaves the control closed and unchanged. Opening an open port or
// closing a closed one succeeds and does nothing.
bool SerialControl::SetPortOpen(bool open, std::string& error) {
  if (!open) {
    CloseDevice();
    return true;
  }
  if (d_->fd >= 0) return true;
  const std::string path = DevicePath(d_->port);
  const std::string name = "COM" + std::to_string(d_->port) + " (" + path + ")";
  // O_NONBLOCK keeps the open itself from waiting for carrier, and O_NOCTTY keeps the device from
  // becoming the program's controlling terminal.
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = name + " cannot be opened: " + std::strerror(errno);
    return false;
  }
  if (!isatty(fd)) {
    ::close(fd);
    error = name + " is not a serial device";
    return false;
  }
  // TIOCEXCL keeps other users out, but not a privileged one; the lock keeps out every
  // program that locks, this one included.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    error = name + " is in use";
    return false;
  }
  ioctl(fd, TIOCEXCL);
  if (!ApplyLine(fd, d_->params, d_->handshaking, error)) {
    ::close(fd);
    error = name + ": " + error;
    return false;
  }
  // Drops what arrived before the line settings were in force, so Input starts with bytes received
  // under them.
  tcflush(fd, TCIOFLUSH);
  d_->fd = fd;
  d_->in.clear();
  d_->out.clear();
  d_->markState = 0;
  d_->hungUp = false;
  d_->sendAbove = false;
  // The first reading finds out whether the device has modem lines at all. The second, after DTR
  // and RTS are set, becomes the baseline, so PollLines does not report changes that were already
  // there by then.
  d_->hasLines = d_->modem->Get(fd, d_->lastLines);
  if (d_->hasLines) {
    d_->modem->Set(fd, ModemLines::kDtr, d_->dtr);
    d_->modem->Set(fd, ModemLines::kRts, true);
    d_->modem->Get(fd, d_->lastLines);
  } else {
    d_->lastLines = 0;
  }
  // Takes the present totals as the baseline, so errors from before this opening raise no event.
  d_->hasCounts = d_->modem->ErrorCounts(fd, d_->lastCounts);

  d_->readNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(d_->readNotifier, &QSocketNotifier::activated, this, [this] { OnReadable(); });
  d_->writeNotifier = new QSocketNotifier(fd, QSocketNotifier::Write, this);
  // An idle device can nearly always take more, so this notifier would fire without end; Flush
  // turns it on only while text is left over.
  d_->writeNotifier->setEnabled(false);
  connect(d_->writeNotifier, &QSocketNotifier::activated, this, [this] { OnWritable(); });
  if (d_->hasLines || d_->hasCounts) {
    d_->poll = new QTimer(this);
    d_->poll->setInterval(kPollMs);
    connect(d_->poll, &QTimer::timeout, this, [this] { PollLines(); });
    d_->poll->start();
  }
  // Comes last, when the whole state is in place, so a slot may use the port or close it again.
  emit PortOpenChanged(true);
  return true;
}

// Does nothing on a closed port, so SetPortOpen and the destructor may call it in any state.
void SerialControl::CloseDevice(bool notify) {
  if (d_->fd < 0) return;
  // The notifiers may be the sender of the running handler: they go later.
  for (QObject* o : {static_cast<QObject*>(d_->readNotifier), static_cast<QObject*>(d_->writeNotifier),
                     static_cast<QObject*>(d_->poll)}) {
    if (!o) continue;
    // Stopped before the descriptor is closed: its number can be given out again at once, and the
    // old notifier must not watch a new file.
    if (auto* n = qobject_cast<QSocketNotifier*>(o)) n->setEnabled(false);
    if (auto* t = qobject_cast<QTimer*>(o)) t->stop();
    // The object lives on until the event loop deletes it; cutting the connection keeps a late
    // activation or timeout from calling back into the control.
    o->disconnect(this);
    o->deleteLater();
  }
  d_->readNotifier = d_->writeNotifier = nullptr;
  d_->poll = nullptr;
  // Output still waiting here is given up (the caller waited for it already);
  // dropping what the device holds keeps close from blocking on a stuck line. Sent
  // output that the device no longer counts is left to reach the far end.
  if (OutBufferCount() > 0) tcflush(d_->fd, TCOFLUSH);
  tcflush(d_->fd, TCIFLUSH);
  ::close(d_->fd);
  d_->fd = -1;
  d_->in.clear();
  d_->out.clear();
  d_->hungUp = false;
  // By now fd is -1 and the buffers are empty, so a slot sees a closed port and may open it again.
  if (notify) emit PortOpenChanged(false);
}

void SerialControl::RaiseEvent(int code) {
  // Events reach the window on its thread after the running handler, never inside
  // a read or a write of the control.
  QMetaObject::invokeMethod(
      this,
      [this, code] {
        // The code is stored at delivery, not when the event is raised. With kEvEof and kEvReceive
        // queued together, the first OnComm finds 7 and the second 2; stored earlier, both would
        // find 2.
        d_->commEvent = code;
        emit OnComm();
      },
      Qt::QueuedConnection);
}

// Marks the device as gone but leaves the descriptor to CloseDevice, and text already received
// stays ready for Input. The flag at the top makes a second discovery, say by a write after a
// read, raise nothing.
void SerialControl::HungUp() {
  if (d_->hungUp) return;
  d_->hungUp = true;
  if (d_->readNotifier) d_->readNotifier->setEnabled(false);
  if (d_->writeNotifier) d_->writeNotifier->setEnabled(false);
  if (d_->poll) d_->poll->stop();
  d_->lastLines &= ~ModemLines::kCd;
  // Nobody is left to take what waits: holding it would keep a drain waiting for ever.
  d_->out.clear();
  RaiseEvent(kEvCd);
}

// Takes what one read gives, decodes parity marks if parity is on, and then tells the owner. The
// loop goes round again only after an interrupted read; every other outcome leaves it.
void SerialControl::OnReadable() {
  if (d_->fd < 0 || d_->hungUp) return;
  // One read a wake-up, of a bounded size: a port that is flooded then takes its turn
  // with the others instead of holding the window thread until its device is empty.
  // The notifier wakes again while the device holds more.
  char buf[kReadPerWake];
  bool got = false, eof = false;
  for (;;) {
    // With 60000 characters waiting, room is 5536 and the read asks for that instead of 16384, so
    // the buffer never passes its limit.
    const size_t room = kInBufferSize > static_cast<int>(d_->in.size())
                            ? static_cast<size_t>(kInBufferSize) - d_->in.size()
                            : 0;
    if (room == 0) {
      // Input waits in the device until the pump takes what is here.
      d_->readNotifier->setEnabled(false);
      // Input turns the notifier on again once it has made room. Left on here, it would fire
      // continually for data that cannot be taken.
      break;
    }
    ssize_t n = ::read(d_->fd, buf, std::min(sizeof buf, room));
    if (n > 0) {
      got = true;
      const auto count = static_cast<size_t>(n);
      // The character also stays in the received text; the event only tells that it came.
      if (std::memchr(buf, kEofChar, count)) eof = true;
      // Without parity ApplyLine leaves PARMRK off, so 0xff is an ordinary byte and must not be
      // decoded.
      if (d_->params.parity == 'n') {
        d_->in.append(buf, count);
        break;
      }
      // With PARMRK the kernel sends a bad byte X as ff 00 X and a real ff as ff ff. With '?' as
      // replacement, 41 ff 00 42 becomes "A?" and ff ff becomes a single ff. A sequence may be
      // split between two reads, which is why markState is kept in Impl.
      for (size_t i = 0; i < count; ++i) {
        char c = buf[i];
        unsigned char u = static_cast<unsigned char>(c);
        if (d_->markState == 0) {
          if (u == 0xff) d_->markState = 1;
          else d_->in.push_back(c);
        } else if (d_->markState == 1) {
          if (u == 0x00) d_->markState = 2;
          else {
            d_->in.push_back(static_cast<char>(0xff));
            d_->markState = 0;
          }
        } else {
          // A ParityReplace of zero keeps the damaged byte itself.
          d_->in.push_back(d_->parityReplace ? d_->parityReplace : c);
          d_->markState = 0;
        }
      }
      break;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    HungUp();  // 0 or EIO: the other side is gone
    break;
  }
  // The threshold is judged on what arrived, before the owner takes it.
  const bool threshold =
      got && d_->rThreshold > 0 && static_cast<int>(d_->in.size()) >= d_->rThreshold;
  // These two are queued while ReadyRead is emitted at once, so an owner that takes the text in a
  // directly connected slot has emptied the buffer before OnComm runs.
  if (got && eof) RaiseEvent(kEvEof);
  if (threshold) RaiseEvent(kEvReceive);
  if (got) emit ReadyRead();
}

// Writes until the queue is empty or the device takes no more; the rest waits for the write
// notifier, which calls this again through OnWritable. A failing write ends in HungUp, which drops
// the queue.
void SerialControl::Flush() {
  if (d_->fd < 0 || d_->hungUp) return;
  while (!d_->out.empty()) {
    ssize_t n = ::write(d_->fd, d_->out.data(), d_->out.size());
    if (n > 0) {
      d_->out.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    HungUp();
    return;
  }
  if (d_->writeNotifier) d_->writeNotifier->setEnabled(!d_->out.empty());
  // Judged on what is left after writing. With sThreshold 100, a flush that leaves 500 sets
  // sendAbove, and a later one that leaves 40 raises kEvSend once. A text the device takes whole
  // never reaches the threshold and raises nothing.
  if (d_->sThreshold > 0) {
    if (static_cast<int>(d_->out.size()) >= d_->sThreshold) {
      d_->sendAbove = true;
    } else if (d_->sendAbove) {
      d_->sendAbove = false;
      RaiseEvent(kEvSend);
    }
  }
}

void SerialControl::OnWritable() { Flush(); }

void SerialControl::PollLines() {
  if (d_->fd < 0 || d_->hungUp) return;
  int lines = 0;
  if (d_->hasLines && d_->modem->Get(d_->fd, lines)) {
    // A set bit is a line that differs from the last poll. From CTS and DSR (12) to DSR and CD
    // (24) the difference is 20, so CTS and CD raise events. A line that changes and returns
    // between two polls goes unnoticed.
    const int changed = lines ^ d_->lastLines;
    if (changed & ModemLines::kCts) RaiseEvent(kEvCts);
    if (changed & ModemLines::kDsr) RaiseEvent(kEvDsr);
    if (changed & ModemLines::kCd) RaiseEvent(kEvCd);
    // The other lines report both directions, ring only its start.
    if ((changed & ModemLines::kRing) && (lines & ModemLines::kRing)) RaiseEvent(kEvRing);
    d_->lastLines = lines;
  }
  LineErrorCounts c;
  if (d_->hasCounts && d_->modem->ErrorCounts(d_->fd, c)) {
    const LineErrorCounts& o = d_->lastCounts;
    // A rise of any size gives one event per poll: three breaks since the last reading raise
    // kErBreak once.
    if (c.brk > o.brk) RaiseEvent(kErBreak);
    if (c.frame > o.frame) RaiseEvent(kErFrame);
    if (c.overrun > o.overrun) RaiseEvent(kErOverrun);
    if (c.bufferOverrun > o.bufferOverrun) RaiseEvent(kErRxOver);
    if (c.parity > o.parity) RaiseEvent(kErRxParity);
    d_->lastCounts = c;
  }
}

// True means the text was accepted, not that it was sent. A device lost during the write still
// gives true and shows itself through the carrier event.
bool SerialControl::Output(const std::string& text, std::string& error) {
  if (d_->fd < 0) {
    error = "The port is not open";
    return false;
  }
  if (d_->hungUp) return true;  // the far end is gone: the text goes nowhere
  d_->out += text;
  Flush();
  return true;
}

void SerialControl::DiscardOutput() {
  d_->out.clear();
  if (d_->fd >= 0) tcflush(d_->fd, TCOFLUSH);
  if (d_->writeNotifier) d_->writeNotifier->setEnabled(false);
}

std::string SerialControl::Input() {
  std::string taken;
  // With inputLen 10 and 25 characters waiting, successive calls return 10, 10 and 5. An inputLen
  // of 0 takes everything.
  if (d_->inputLen > 0 && static_cast<int>(d_->in.size()) > d_->inputLen) {
    taken = d_->in.substr(0, static_cast<size_t>(d_->inputLen));
    d_->in.erase(0, static_cast<size_t>(d_->inputLen));
  } else {
    taken.swap(d_->in);
  }
  // Resumes reading that OnReadable paused on a full buffer. After a hang-up it stays off, as the
  // dead device would wake it again and again.
  if (d_->readNotifier && !d_->hungUp && !d_->readNotifier->isEnabled()) d_->readNotifier->setEnabled(true);
  return taken;
}

int SerialControl::InputLen() const { return d_->inputLen; }
// A negative value is ignored without a word; the overload with an error text reports it.
void SerialControl::SetInputLen(int n) {
  if (n >= 0) d_->inputLen = n;
}
int SerialControl::RThreshold() const { return d_->rThreshold; }
void SerialControl::SetRThreshold(int n) {
  if (n >= 0) d_->rThreshold = n;
}
int SerialControl::SThreshold() const { return d_->sThreshold; }
void SerialControl::SetSThreshold(int n) {
  if (n >= 0) d_->sThreshold = n;
}

namespace {
// The name goes into the text, as in "Invalid InputLen -1".
bool NonNegative(int n, const char* what, std::string& error) {
  if (n >= 0) return true;
  error = std::string("Invalid ") + what + " " + std::to_string(n);
  return false;
}
}  // namespace

bool SerialControl::SetInputLen(int n, std::string& error) {
  if (!NonNegative(n, "InputLen", error)) return false;
  d_->inputLen = n;
  return true;
}
bool SerialControl::SetRThreshold(int n, std::string& error) {
  if (!NonNegative(n, "RThreshold", error)) return false;
  d_->rThreshold = n;
  return true;
}
bool SerialControl::SetSThreshold(int n, std::string& error) {
  if (!NonNegative(n, "SThreshold", error)) return false;
  d_->sThreshold = n;
  return true;
}

// Adds what the kernel still holds to the control's own queue: 300 here and 4000 there give 4300.
// After a hang-up or without an answer from the device, only the own queue counts.
int SerialControl::OutBufferCount() const {
  int count = static_cast<int>(d_->out.size());
  int kernel = 0;
  if (d_->fd >= 0 && !d_->hungUp && ioctl(d_->fd, TIOCOUTQ, &kernel) == 0 && kernel > 0) count += kernel;
  return count;
}
int SerialControl::OutBufferSize() const { return kOutBufferSize; }
// Counts what the control has read, not what still waits in the device while reading is paused.
int SerialControl::InBufferCount() const { return static_cast<int>(d_->in.size()); }
int SerialControl::InBufferSize() const { return kInBufferSize; }
char SerialControl::ParityReplace() const { return d_->parityReplace; }
void SerialControl::SetParityReplace(char c) { d_->parityReplace = c; }
bool SerialControl::DTREnable() const { return d_->dtr; }

// On an open device with modem lines the line is changed first and the value kept only if that
// works. On a closed port it is just remembered, and SetPortOpen sets the line from it.
bool SerialControl::SetDTREnable(bool on, std::string& error) {
  if (d_->fd >= 0 && d_->hasLines && !d_->hungUp && !d_->modem->Set(d_->fd, ModemLines::kDtr, on)) {
    error = std::string("The device refuses DTR: ") + std::strerror(errno);
    return false;
  }
  d_->dtr = on;  // a device without modem lines has no DTR to change: no failure
  return true;
}

int SerialControl::Handshaking() const { return d_->handshaking; }

bool SerialControl::SetHandshaking(int mode, std::string& error) {
  if (mode < 0 || mode > 3) {
    error = "Invalid handshaking " + std::to_string(mode);
    return false;
  }
  // Applied with the current params before the mode is stored, so a refusal keeps the old one.
  if (d_->fd >= 0 && !ApplyLine(d_->fd, d_->params, mode, error)) return false;
  d_->handshaking = mode;
  return true;
}

namespace {
// Asks the device at the moment of the call instead of using the last poll, so the answer can be
// ahead of the event that reports the same change. A closed port or a failed query reads as not
// held.
bool LineHeld(int fd, bool hasLines, bool hungUp, ModemLines& m, int line) {
  int lines = 0;
  return fd >= 0 && hasLines && !hungUp && m.Get(fd, lines) && (lines & line);
}
}  // namespace

bool SerialControl::CDHolding() const {
  return LineHeld(d_->fd, d_->hasLines, d_->hungUp, *d_->modem, ModemLines::kCd);
}
bool SerialControl::CTSHolding() const {
  return LineHeld(d_->fd, d_->hasLines, d_->hungUp, *d_->modem, ModemLines::kCts);
}
bool SerialControl::DSRHolding() const {
  return LineHeld(d_->fd, d_->hasLines, d_->hungUp, *d_->modem, ModemLines::kDsr);
}
int SerialControl::CommEvent() const { return d_->commEvent; }

}  // namespace vor
