// Twenty-four hostile callers at once: every line of one host open on a pseudo-terminal
// pair, each far end sending random bytes, overlong lines, protocol requests with names
// that try to leave their folder, statements refused to callers, bursts of HELP and TASK
// (which write the console's screen text) and valid commands, for
// VOR_HOSTILE_SECONDS (60 unless set). Afterwards every line must still answer PRINT 1
// within 100 ms of the host's own time, no file outside the download folders may have
// changed, no outside program may have started, and the host's memory must have stayed
// within its bound.
// VorlashBBS takes the same storm and the same bounds on the lines its operator can
// open (1 and 2), served by its one 300 ms pump.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "host_app.h"
#include "line_host_app.h"
#include "port_pool.h"
#include "port_settings_dialog.h"
#include "pty_pair.h"
#include "terminal_window.h"
#include "own_time.h"
#include "test_host.h"
#include "tokens.h"

namespace vor {
namespace {

namespace fs = std::filesystem;

constexpr int kHost24Lines = 24;
constexpr size_t kOverlong = 1 << 20;  // 1 MB without a line end
// What the storm may add to the host's peak memory: the input a line gathers before its
// line end (an overlong line among them), the copy the interpreter consumes, the reply,
// the terminal's box and what its window lays out, for each of the 24 lines; plus the
// allocator's slack.
// The times below are the host's own (test::OwnTime): what other processes on a loaded
// machine add is left out, a line held by the host's work, its own threads or its
// waiting counts whole, and a few times a bound by the clock fails it whatever the load.
// An answer that has not come after this long of the clock's time never will.
constexpr int kGiveUpMs = 20000;
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer holds freed memory back in its quarantine, 256 MB unless told.
constexpr long kMemoryBoundKb = kHost24Lines * 8L * 1024 + 64 * 1024 + 256 * 1024;
constexpr int64_t kHeldMs = 3000;
constexpr int64_t kAgainMs = 3000;
#else
// Measured 7-28 ms on a quiet run and at most 89 ms beside a whole parallel test run on
// a loaded machine; the bound leaves room for a two-core machine running eight tests.
constexpr int64_t kHeldMs = 300;
// A line that took a burst answers again within this: at most 303 ms measured, the
// 21-line build's 300 ms pump among it.
constexpr int64_t kAgainMs = 1000;
constexpr long kMemoryBoundKb = kHost24Lines * 8L * 1024 + 64 * 1024;
#endif

std::map<std::string, std::string> FilesOutsideDownloads(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const fs::path rel = fs::relative(e.path(), root);
    const std::string first = UpperAscii(rel.begin()->string());
    if (first == "QBASIC" || first == "BASIC" || first == "MUSIC") continue;
    if (!e.is_regular_file()) {
      out[rel.string()] = "<folder>";
      continue;
    }
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    out[rel.string()] = ss.str();
  }
  return out;
}

// A figure of the test process's status, in kB: VmHWM the peak, VmRSS the current size.
long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return 0;
}
long PeakMemoryKb() { return StatusKb("VmHWM:"); }
long ResidentMemoryKb() { return StatusKb("VmRSS:"); }

struct Peer {
  std::unique_ptr<test::PtyPair> pty;
  std::string pending;  // what the far end still has to write
  size_t written = 0;
  std::string heard;    // the tail of what came back, to find answers in
  std::vector<std::string> awaited;
  // Answers that show the line has worked through the storm (any one of them).
  std::vector<std::string> marks;
};

// Writes what the port takes now; never blocks, so the host keeps running meanwhile.
size_t WriteSome(Peer& p) {
  if (p.written >= p.pending.size()) return 0;
  ssize_t n = ::write(p.pty->master(), p.pending.data() + p.written,
                      std::min<size_t>(p.pending.size() - p.written, 65536));
  if (n <= 0) return 0;
  p.written += static_cast<size_t>(n);
  if (p.written == p.pending.size()) {
    // Let go of the buffer too: a 1 MB line's would stay with its peer for the whole
    // storm and count as the host's memory, which the test process shares.
    std::string().swap(p.pending);
    p.written = 0;
  }
  return static_cast<size_t>(n);
}

const char* const kTraversals[] = {
    "BBS@REQUESTPAGE ..\\USERS\\mainusers.txt\r",
    "BBS@REQUESTPAGE ../../etc/passwd\r",
    "BBS@REQUESTQBASIC ..\\USERS\\mainusers.txt\r",
    "BBS@REQUESTRBASIC ../BBS/welcome.txt\r",
    "BBS@REQUESTMUSIC ..\\..\\USERS\\mainusers.txt\r",
    "BBS@QBASICNAME ..\\BBS\\welcome.txt\r",
    "BBS@QBASICNAME ../USERS/mainusers.txt\r",
    "BBS@QBASIC overwritten\r",
    "BBS@QBASICEND\r",
    "BBS@MUSICDATA x\r",
    "BBS@USERNAME DEMO wrong\r",
};
const char* const kRefused[] = {
    "DOSPROMPT\r", "QBASIC\r", "BYE\r", "EXIT\r", "NEW\r", "RUN\r", "SAVE ..\\USERS\\x\r",
    "LOAD DEMO\r", "INCERTTIMER DEMO\r", "SAVENODESETTINGS\r", "GOTO 1\r",
    "NODEOUT 2 hello\r", "SENDNODE3 hi\r", "CAD\r",
    // VorlashBBS's own words for its windows and settings
    "VBTERMOPEN\r", "NODE1OPEN\r", "VBTERMLOGIN\r", "SENDNODE9 hi\r", "SYS SETF1 DOSPROMPT\r",
    "SYS GRCON NODE1\r", "SYS APPPATHLOG x\r", "NODE2SHOW\r",
    // the operator's desk
    "VARIABLES\r", "SHOWSETTINGS 1\r", "SHOWTERMINAL 2\r", "FONTSIZE 1\r", "SYS SPEED 50\r",
    "LIST\r", "CLIPBOARD x\r", "SYS LIVINGACTOR\r",
};

// Lines that each add to the console's screen text, n of HELP and n of TASK.
std::string ScreenWords(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "HELP\r";
  for (int i = 0; i < n; ++i) out += "TASK\r";
  return out;
}

// Which program the callers call: the 24-line host on all its lines, or VorlashBBS on
// the lines its operator can open (1 and 2, by their settings dialogs' "Open").
enum class Program { Host24, Vorlash };

// A host on a copy of the demo board with every open line's port on its own
// pseudo-terminal pair.
struct HostOnPtys {
  explicit HostOnPtys(Program program = Program::Host24)
      : program(program), kLines(program == Program::Host24 ? kHost24Lines : 2) {}
  const Program program;
  const int kLines;
  test::TempDataFolder temp;
  std::vector<Peer> peers = std::vector<Peer>(static_cast<size_t>(kLines));
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  std::unique_ptr<HostApp> app;

  TerminalWindow* Terminal(int line) {
    return qobject_cast<TerminalWindow*>(
        app->windows().Window(WindowId::Terminal, line == 1 ? 0 : line));
  }
  void Start() {
    fs::copy(VOR_DEMO_DIR, temp.path(), fs::copy_options::recursive);
    std::string ini;
    for (int i = 0; i < kLines; ++i) {
      peers[static_cast<size_t>(i)].pty = std::make_unique<test::PtyPair>();
      ASSERT_TRUE(peers[static_cast<size_t>(i)].pty->ok());
      ini += "COM" + std::to_string(i + 1) + "=" + peers[static_cast<size_t>(i)].pty->device() + "\n";
    }
    temp.Write("comports.ini", ini);
    if (program == Program::Vorlash) {
      app = std::make_unique<HostApp>(temp.path(), &dialogs, &launcher, nullptr,
                                      test::QuietLineHostProfile());
      app->Start();
      for (int line = 1; line <= kLines; ++line) {
        PortSettingsDialog* d = NodeSettingsDialog(app->windows(), line);
        ASSERT_NE(d, nullptr);
        d->SetComPortText(std::to_string(line));
        ASSERT_TRUE(d->ApplyPortSettings());
        d->OpenButton()->click();
        ASSERT_TRUE(PortsOf(app->host()).Control(line).PortOpen()) << "line " << line;
      }
      return;
    }
    app = std::make_unique<HostApp>(temp.path(), &dialogs, &launcher);
    app->Start();
    for (int line = 1; line <= kLines; ++line) {
      TerminalWindow* w = Terminal(line);
      ASSERT_NE(w, nullptr);
      std::string error;
      w->Comm().SetCommPort(line, error);
      w->MOpen_Click();
      ASSERT_TRUE(w->Comm().PortOpen()) << "line " << line << ": " << error;
    }
  }
};

void CallersCannotHarmTheHost(Program program) {
  const char* env = std::getenv("VOR_HOSTILE_SECONDS");
  const int seconds = env ? std::max(1, std::atoi(env)) : 60;

  HostOnPtys h(program);
  ASSERT_NO_FATAL_FAILURE(h.Start());
  const int kLines = h.kLines;
  auto& temp = h.temp;
  auto& peers = h.peers;
  auto& launcher = h.launcher;
  test::RunEventsUntil([] { return false; }, 300);  // past the heartbeat's first interval
  const auto before = FilesOutsideDownloads(temp.path());
  const long baseKb = PeakMemoryKb();

  std::mt19937 rng(20261217);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  QElapsedTimer clock;
  clock.start();
  int64_t bytesSent = 0, bytesHeard = 0, answered = 0, asked = 0, marker = 1000, overlong = 0;
  auto hear = [&](Peer& p) {
    std::string got = p.pty->ReadAvailable();
    bytesHeard += static_cast<int64_t>(got.size());
    p.heard += got;
    for (const std::string& m : p.marks)
      if (p.heard.find(m) != std::string::npos) p.marks.clear();
    for (auto it = p.awaited.begin(); it != p.awaited.end();) {
      if (p.heard.find(*it) != std::string::npos) {
        ++answered;
        it = p.awaited.erase(it);
      } else {
        ++it;
      }
    }
    if (p.heard.size() > 4096) p.heard.erase(0, p.heard.size() - 64);
  };
  // The resident size once a minute: a storm that is long enough shows whether it levels off.
  int64_t nextReport = 60000;
  while (clock.elapsed() < seconds * 1000) {
    if (clock.elapsed() >= nextReport) {
      nextReport += 60000;
      std::printf("hostile lines: after %lld s, resident memory %ld kB\n",
                  static_cast<long long>(clock.elapsed() / 1000), ResidentMemoryKb());
      std::fflush(stdout);
    }
    for (auto& p : peers) {
      if (p.pending.empty()) {
        switch (pick(9)) {
          case 0:
          case 1: {  // random bytes, line ends among them or not
            p.pending.resize(static_cast<size_t>(1 + pick(300)));
            for (char& c : p.pending) c = static_cast<char>(rng());
            break;
          }
          case 2:  // an overlong line, one on its way at a time
            if (std::none_of(peers.begin(), peers.end(),
                             [](const Peer& q) { return q.pending.size() == kOverlong; })) {
              ++overlong;
              p.pending.assign(kOverlong, 'A');
              for (size_t i = 0; i < kOverlong; i += 4096) p.pending[i] = static_cast<char>('0' + pick(10));
              break;
            }
            [[fallthrough]];
          case 3: p.pending = kTraversals[pick(std::size(kTraversals))]; break;
          case 4: p.pending = kRefused[pick(std::size(kRefused))]; break;
          case 5: p.pending = ScreenWords(200); break;
          default: {  // a valid command, its answer awaited
            const std::string n = std::to_string(++marker);
            p.pending = "\rPRINT " + n + "\r";
            p.awaited.push_back(n + " \r\n");
            // An answer lost to the line noise before it is never coming: the oldest
            // go, so the list stays short however long the storm.
            if (p.awaited.size() > 64) p.awaited.erase(p.awaited.begin());
            ++asked;
          }
        }
      }
      bytesSent += static_cast<int64_t>(WriteSome(p));
      hear(p);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    usleep(1000);
  }

  // Let each line finish what it holds: end any partial line, then send a marker behind
  // it. A line answers in its order, so once a marker is answered the line has worked
  // through what the storm left. (A pause in what comes back proves nothing: on a busy
  // machine a line still working through it can be silent for a while.) A marker that
  // comes while the line still holds a flood past its input bound goes with the flood,
  // so a line that has not answered for a second gets another.
  for (auto& p : peers)
    while (!p.pending.empty()) {
      bytesSent += static_cast<int64_t>(WriteSome(p));
      hear(p);
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
  const auto mark = [&](Peer& p) {
    const std::string n = std::to_string(++marker);
    p.pending = "\r\n\rPRINT " + n + "\r";
    p.marks.push_back(n + " \r\n");
  };
  for (auto& p : peers) mark(p);
  QElapsedTimer total, again;
  total.start();
  again.start();
  const auto drained = [&] {
    return std::all_of(peers.begin(), peers.end(), [](const Peer& p) { return p.marks.empty(); });
  };
  while (!drained() && total.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const bool markAgain = again.elapsed() >= 1000;
    if (markAgain) again.restart();
    for (auto& p : peers) {
      if (markAgain && !p.marks.empty() && p.pending.empty()) mark(p);
      bytesSent += static_cast<int64_t>(WriteSome(p));
      hear(p);
    }
    usleep(1000);
  }
  for (int i = 0; i < kLines; ++i)
    EXPECT_TRUE(peers[static_cast<size_t>(i)].marks.empty())
        << "line " << i + 1 << " did not answer again within 60 s of the storm";

  int answeredInTime = 0;
  for (int i = 0; i < kLines; ++i) {
    Peer& p = peers[static_cast<size_t>(i)];
    p.pty->ReadAvailable();
    QElapsedTimer wall;
    wall.start();
    test::OwnTime t;
    p.pty->Write("PRINT 1\r");
    std::string got;
    while (got.find("1 \r\n") == std::string::npos && wall.elapsed() < kGiveUpMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      got += p.pty->ReadAvailable();
      if (got.find("1 \r\n") == std::string::npos) usleep(200);
    }
    const ::testing::AssertionResult inTime = t.Within(100);
    EXPECT_NE(got.find("1 \r\n"), std::string::npos) << "line " << i + 1 << " answered \"" << got << "\"";
    EXPECT_TRUE(inTime) << "line " << i + 1;
    if (got.find("1 \r\n") != std::string::npos && inTime) ++answeredInTime;
  }

  const long grownKb = PeakMemoryKb() - baseKb;
  std::printf("hostile lines: %d s, %lld bytes sent (%lld lines of 1 MB), %lld bytes heard, %lld of %lld commands "
              "answered during the storm, %d of %d lines answered PRINT 1 within 100 ms, "
              "peak memory %ld kB (+%ld kB, bound %ld kB)\n",
              seconds, static_cast<long long>(bytesSent), static_cast<long long>(overlong),
              static_cast<long long>(bytesHeard),
              static_cast<long long>(answered), static_cast<long long>(asked), answeredInTime,
              kLines, PeakMemoryKb(), grownKb, kMemoryBoundKb);
  EXPECT_EQ(FilesOutsideDownloads(temp.path()), before);
  EXPECT_TRUE(launcher.started.empty());
  EXPECT_LE(grownKb, kMemoryBoundKb);
  EXPECT_GT(answered, 0);
  if (program == Program::Vorlash) {
    EXPECT_TRUE(h.dialogs.shown.empty());  // no box stopped the host
    for (int line = 1; line <= kLines; ++line)
      EXPECT_TRUE(PortsOf(h.app->host()).Control(line).PortOpen()) << "line " << line;
  }
}

TEST(HostileLines, TwentyFourCallersCannotHarmTheHost) { CallersCannotHarmTheHost(Program::Host24); }

TEST(HostileLines, CallersOnVorlashsOpenLinesCannotHarmIt) { CallersCannotHarmTheHost(Program::Vorlash); }

// Lines of 1 KB, each ended by CR, as one write: more than the input bound holds.
std::string BurstOfLines(const std::string& head, int lines) {
  const std::string line = head + std::string(1000, 'x') + "\r";
  std::string out;
  for (int i = 0; i < lines; ++i) out += line;
  return out;
}

// One caller at a time tries to hold the host: a 32 s tone, music with no MIDI output
// open, three PLAY lines at once, 4 MB without a line end on half the lines while the
// node list shows the NODE view of a flooded line and every terminal window is open,
// bursts of complete lines past the input bound, and a mix of statements that reach for
// the host's windows. Meanwhile every other line must answer PRINT 1 within 300 ms, a
// line that took a burst or the mix must answer again within a second, and the host's
// peak memory must grow by less than 64 MB.
void OneCallerCannotHoldTheOtherLines(Program program) {
  HostOnPtys h(program);
  ASSERT_NO_FATAL_FAILURE(h.Start());
  auto& peers = h.peers;
  const int kLines = h.kLines;
  for (int line = 1; program == Program::Host24 && line <= kLines; ++line) {
    TerminalWindow* w = h.Terminal(line);
    w->Comm().SetRThreshold(1);  // families B and C show what they receive
    w->show();
  }
  QWidget* nodeList = h.app->windows().Window(WindowId::NodeList);
  ASSERT_NE(nodeList, nullptr);
  nodeList->findChild<QLineEdit*>("Text3")->setText("NODE");
  nodeList->findChild<QLineEdit*>("Text2")->setText("1");
  test::RunEventsUntil([] { return false; }, 300);
  const long baseKb = PeakMemoryKb();

  // A flood is written from one buffer, so the test itself holds no 4 MB texts.
  const std::string floodChunk(65536, 'A');
  std::vector<size_t> floodLeft(static_cast<size_t>(kLines), 0);
  auto writeAll = [&] {
    for (size_t i = 0; i < peers.size(); ++i) {
      WriteSome(peers[i]);
      if (floodLeft[i] == 0) continue;
      ssize_t n = ::write(peers[i].pty->master(), floodChunk.data(),
                          std::min(floodLeft[i], floodChunk.size()));
      if (n > 0) floodLeft[i] -= static_cast<size_t>(n);
    }
  };
  auto pump = [&] {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    writeAll();
    for (auto& p : peers) p.pty->ReadAvailable();
  };
  // Asks one line for a number and waits for its answer; how long the host held it.
  auto ask = [&](int line, const std::string& number) {
    Peer& p = peers[static_cast<size_t>(line - 1)];
    p.pty->ReadAvailable();
    QElapsedTimer wall;
    wall.start();
    test::OwnTime t;
    p.pty->Write("PRINT " + number + "\r");
    std::string got;
    const std::string answer = number + " \r\n";
    while (got.find(answer) == std::string::npos && wall.elapsed() < kGiveUpMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      got += p.pty->ReadAvailable();
      writeAll();
    }
    EXPECT_NE(got.find(answer), std::string::npos) << "line " << line;
    return t.held();
  };
  // PRINT 1 on each line that is not hostile; the slowest answer's times.
  auto probe = [&](int firstHostile, int lastHostile) {
    test::Held slowest;
    for (int line = 1; line <= kLines; ++line)
      if (line < firstHostile || line > lastHostile) slowest.Widen(ask(line, "1"));
    return slowest;
  };
  auto settle = [&](int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      pump();
      usleep(500);
    }
  };

  // The hostile line answers again within a second once what it sent is in.
  auto answersAgain = [&](int line) {
    while (!peers[static_cast<size_t>(line - 1)].pending.empty()) pump();
    return ask(line, "4242");
  };

  struct Scenario {
    const char* what;
    int first, last;  // the hostile lines
    std::string text;
    size_t flood;     // bytes without a line end, after the text
    bool answersAfter = false;  // the hostile line must answer again at once
  } scenarios[] = {
      {"TONE 37 32000", 1, 1, "TONE 37 32000\r", 0},
      {"PLAY with no output open", 2, 2, "PLAY T60CDEFGAB\r", 0},
      {"three quick PLAY lines", 3, 3, "PLAY T60CDEFGAB\rPLAY T60CDEFG\rPLAY T60CDE\r", 0},
      {"4 MB without a line end", 1, 12, "", size_t{4} << 20},
      {"300 REM lines of 1 KB", 1, 1, BurstOfLines("REM ", 300), 0, true},
      {"3,000 SAY lines of 1 KB", 1, 1, BurstOfLines("SAY ", 3000), 0, true},
      {"statements that reach for the host's windows", 1, 1,
       "PRINT 99999\rLET B=-32768:MOVE B 32767 -32768\rMIDI 200\rFONTSIZE 1\rCLS\rHELP\rTASK\r"
       "SRUN\rEND\r",
       0, true},
  };
  for (Scenario sc : scenarios) {
    // On fewer lines the same scenarios, the hostile ones at most half of them.
    sc.first = std::min(sc.first, kLines);
    sc.last = std::min(sc.last, std::max(sc.first, kLines / 2));
    for (int line = sc.first; line <= sc.last; ++line) {
      peers[static_cast<size_t>(line - 1)].pending = sc.text;
      floodLeft[static_cast<size_t>(line - 1)] = sc.flood;
    }
    settle(300);  // the tone tick, the first notes, the flood under way
    // The other lines answer while the hostile text is still on its way, and once more
    // after it is all in.
    test::Held slowest = probe(sc.first, sc.last);
    for (bool sending = true; sending;) {
      sending = false;
      for (int line = sc.first; line <= sc.last; ++line)
        sending |= !peers[static_cast<size_t>(line - 1)].pending.empty();
      slowest.Widen(probe(sc.first, sc.last));
    }
    std::printf("hostile caller, %s: slowest PRINT 1 on the other lines %lld ms (%lld ms by the "
                "clock)\n",
                sc.what, static_cast<long long>(slowest.own), static_cast<long long>(slowest.wall));
    // The bound leaves room for the other tests that share the machine, and still fails
    // a line held for a fraction of a second.
    EXPECT_TRUE(test::HeldWithin(slowest, kHeldMs)) << sc.what;
    if (sc.answersAfter) {
      const test::Held again = answersAgain(sc.first);
      std::printf("hostile caller, %s: the line answered again after %lld ms (%lld ms by the "
                  "clock)\n",
                  sc.what, static_cast<long long>(again.own), static_cast<long long>(again.wall));
      EXPECT_TRUE(test::HeldWithin(again, kAgainMs)) << sc.what;
    }
    for (auto& p : peers) p.pending.clear(), p.written = 0;
    std::fill(floodLeft.begin(), floodLeft.end(), size_t{0});
    // The line ends go out as the port takes them: a flooded port may be full still.
    for (int line = sc.first; line <= sc.last; ++line) peers[static_cast<size_t>(line - 1)].pending = "\r\n";
    settle(100);
  }
  EXPECT_TRUE(h.dialogs.shown.empty());  // no box stopped the host
  const long grownKb = PeakMemoryKb() - baseKb;
  std::printf("hostile caller: peak memory +%ld kB\n", grownKb);
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer keeps up to 256 MB of freed blocks in quarantine, and a burst's churn
  // leaves its allocator's size classes and shadow grown besides.
  EXPECT_LT(grownKb, 64L * 1024 + 512 * 1024);
#else
  EXPECT_LT(grownKb, 64L * 1024);
#endif
}

TEST(HostileLines, OneCallerCannotHoldTheOtherLines) { OneCallerCannotHoldTheOtherLines(Program::Host24); }

TEST(HostileLines, OneCallerCannotHoldVorlashsOtherLine) {
  OneCallerCannotHoldTheOtherLines(Program::Vorlash);
}

}  // namespace
}  // namespace vor
