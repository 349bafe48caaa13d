#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QSignalSpy>

#include "pty_pair.h"
#include "serial.h"
#include "test_host.h"

namespace vor {
namespace {

// A control whose COM5 is the slave of a fresh pseudo-terminal pair.
struct PtyPort {
  // The order of these members matters: comm is built from the path of temp, so temp has to come
  // first. At the end comm goes before the terminal and the folder it uses.
  test::TempDataFolder temp;
  test::PtyPair pty;
  SerialControl comm{temp.path()};
  std::vector<int> events;
  PtyPort() {
    // The map is written after comm has been constructed, so the control has to look it up later
    // than in its constructor.
    temp.Write("comports.ini", "; test lines\r\nCOM5=" + pty.device() + "\r\n");
    std::string error;
    EXPECT_TRUE(comm.SetCommPort(5, error)) << error;
    QObject::connect(&comm, &SerialControl::OnComm, [this] { events.push_back(comm.CommEvent()); });
  }
  // ASSERT needs a function returning void, so this is not part of the constructor. A failure here
  // leaves just this function, and the calling test runs on.
  void Open() {
    std::string error;
    ASSERT_TRUE(comm.SetPortOpen(true, error)) << error;
  }
};

TEST(SerialControl, StartsWithTheControlsDefaults) {
  SerialControl c;
  EXPECT_EQ(c.Settings(), "9600,n,8,1");
  EXPECT_EQ(c.CommPort(), 1);
  EXPECT_TRUE(c.DTREnable());
  EXPECT_EQ(c.Handshaking(), 0);
  EXPECT_EQ(c.InputLen(), 0);
  EXPECT_EQ(c.RThreshold(), 0);
  EXPECT_EQ(c.SThreshold(), 0);
  EXPECT_EQ(c.ParityReplace(), '?');
  EXPECT_FALSE(c.PortOpen());
  // Without a map entry, COM n stands for ttyS(n-1).
  EXPECT_EQ(c.DevicePath(1), "/dev/ttyS0");
  EXPECT_EQ(c.DevicePath(3), "/dev/ttyS2");
  EXPECT_EQ(c.HangUpHoldMs(), 250);
}

TEST(SerialControl, SettingsReadBackAsSetAndRefusalsKeepTheOldText) {
  SerialControl c;
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"19200,E,7,2", true}, {"300,n,8,1", true},  {"115200,o,8,1", true}, {"2400,S,5,1", true},
      {",N,8,1", false},     {"9600,x,8,1", false}, {"9600,n,9,1", false},  {"9600,n,8,3", false},
      {"9601,n,8,1", false}, {"9600,n,8", false},   {"", false},           {"9600,nn,8,1", false},
  };
  // Holds the last accepted text. After the four good cases it is "2400,S,5,1", and every refusal
  // that follows must still read back as that, letter case included.
  std::string last = c.Settings();
  for (const auto& k : cases) {
    std::string error;
    EXPECT_EQ(c.SetSettings(k.text, error), k.ok) << k.text;
    if (k.ok) last = k.text;
    else EXPECT_FALSE(error.empty()) << k.text;
    EXPECT_EQ(c.Settings(), last) << k.text;
  }
  std::string error;
  EXPECT_FALSE(c.SetHandshaking(4, error));
  EXPECT_EQ(c.Handshaking(), 0);
  EXPECT_FALSE(c.SetCommPort(0, error));
  EXPECT_EQ(c.CommPort(), 1);
  EXPECT_FALSE(c.SetRThreshold(-1, error));
  EXPECT_FALSE(c.Output("x", error));  // closed
  EXPECT_FALSE(error.empty());
}

TEST(SerialControl, MissingDeviceFailsWithItsName) {
  test::TempDataFolder temp;
  // The file name in capitals, the key in small letters and the blanks around the equals sign must
  // all be accepted.
  temp.Write("COMPORTS.INI", "com2 = /dev/no-such-tty\n");
  SerialControl c(temp.path());
  std::string error;
  // Choosing the port succeeds although its device does not exist; the failure shows when the port
  // is opened.
  ASSERT_TRUE(c.SetCommPort(2, error));
  EXPECT_EQ(c.DevicePath(2), "/dev/no-such-tty");
  EXPECT_FALSE(c.SetPortOpen(true, error));
  EXPECT_NE(error.find("/dev/no-such-tty"), std::string::npos);
  EXPECT_FALSE(c.PortOpen());
}

TEST(SerialControl, RawBytesBothWaysAndPortFixedWhileOpen) {
  PtyPort p;
  p.Open();
  std::string error;
  EXPECT_FALSE(p.comm.SetCommPort(6, error));
  EXPECT_EQ(p.comm.CommPort(), 5);

  // The length is given because a plain literal would end at the zero byte. A terminal not in raw
  // mode would act on several of these bytes, such as 0x03 as interrupt and 0x11 and 0x13 as flow
  // control, or turn the carriage return into a line feed.
  const std::string sent = std::string("PRINT 7\r\n\x7f\x03\x11\x13\xff\x00 end", 18);
  p.pty.Write(sent);
  std::string got;
  // The bytes may arrive in several parts, so each pass adds what is there until the count is
  // reached.
  test::RunEventsUntil([&] { return (got += p.comm.Input()).size() >= sent.size(); });
  EXPECT_EQ(got, sent);

  // The bare line feed must come out as it is; terminal output processing would put a carriage
  // return before it.
  const std::string out = "7 \r\nline\n\x1b[0m";
  ASSERT_TRUE(p.comm.Output(out, error));
  EXPECT_EQ(p.pty.ReadFor(out.size()), out);

  // Settings change on an open port applies at once and reads back.
  EXPECT_TRUE(p.comm.SetSettings("38400,n,8,1", error)) << error;
  EXPECT_EQ(p.comm.Settings(), "38400,n,8,1");
}

TEST(SerialControl, InputLenLimitsEachTake) {
  PtyPort p;
  p.comm.SetInputLen(3);
  p.Open();
  p.pty.Write("abcdefg");
  std::string all;
  // Seven bytes at no more than three a take need at least three takes, for example 3, 3 and 1.
  test::RunEventsUntil([&] {
    std::string part = p.comm.Input();
    EXPECT_LE(part.size(), 3u);
    all += part;
    return all.size() >= 7;
  });
  EXPECT_EQ(all, "abcdefg");
}

TEST(SerialControl, BusyPortFailsAndTheHolderKeepsWorking) {
  PtyPort p;
  p.Open();
  // Uses the same folder, so its COM5 is the very device that p holds open.
  SerialControl second(p.temp.path());
  std::string error;
  ASSERT_TRUE(second.SetCommPort(5, error));
  EXPECT_FALSE(second.SetPortOpen(true, error));
  EXPECT_NE(error.find("in use"), std::string::npos) << error;
  EXPECT_TRUE(p.comm.PortOpen());
  ASSERT_TRUE(p.comm.Output("still", error));
  EXPECT_EQ(p.pty.ReadFor(5), "still");
  // Once closed, the port is free for the other.
  ASSERT_TRUE(p.comm.SetPortOpen(false, error));
  EXPECT_TRUE(second.SetPortOpen(true, error)) << error;
}

TEST(SerialControl, PseudoTerminalHasNoModemLinesAndThatIsNoFailure) {
  PtyPort p;
  p.Open();
  std::string error;
  // The setting succeeds and reads back although there is no line to switch, and the lines that
  // would be read count as off.
  EXPECT_TRUE(p.comm.SetDTREnable(false, error)) << error;
  EXPECT_FALSE(p.comm.DTREnable());
  EXPECT_TRUE(p.comm.SetDTREnable(true, error)) << error;
  EXPECT_FALSE(p.comm.CDHolding());
  EXPECT_FALSE(p.comm.CTSHolding());
  EXPECT_FALSE(p.comm.DSRHolding());
  EXPECT_TRUE(p.comm.SetHandshaking(3, error)) << error;
}

// User and system time of the whole process, in seconds: 1 s and 500000 microseconds give 1.5.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

TEST(SerialControl, VanishedPeerRaisesCarrierOnceAndNeverSpins) {
  PtyPort p;
  p.Open();
  p.pty.CloseMaster();
  const double cpu0 = CpuSeconds();
  // The condition never holds, so the loop runs for the full 500 ms. A control that kept waking on
  // the closed terminal would use up much of that as CPU time, while a waiting one stays below the
  // 0.25 s allowed.
  test::RunEventsUntil([] { return false; }, 500);
  const double cpu = CpuSeconds() - cpu0;
  EXPECT_EQ(p.events, std::vector<int>{kEvCd});
  EXPECT_LT(cpu, 0.25) << "the control spins on a vanished peer";
  EXPECT_TRUE(p.comm.PortOpen());  // the window decides what to do
  std::string error;
  // Output to a vanished peer still reports success, and it must not raise a second carrier event.
  EXPECT_TRUE(p.comm.Output("lost", error));
  test::RunEventsUntil([] { return false; }, 100);
  EXPECT_EQ(p.events.size(), 1u);
  EXPECT_TRUE(p.comm.SetPortOpen(false, error));
}

TEST(SerialControl, ThresholdEventsAndEndOfFile) {
  PtyPort p;
  p.comm.SetRThreshold(4);
  p.Open();
  // Two bytes stay below the threshold of four; the next two reach it.
  p.pty.Write("ab");
  test::RunEventsUntil([] { return false; }, 100);
  EXPECT_TRUE(p.events.empty());
  p.pty.Write("cd");
  ASSERT_TRUE(test::RunEventsUntil([&] { return !p.events.empty(); }));
  EXPECT_EQ(p.events.back(), kEvReceive);
  EXPECT_EQ(p.comm.Input(), "abcd");  // the event leaves the text where it is
  // An owner that takes the text as soon as it arrives still gets the event.
  std::string taken;
  // This slot empties the buffer on arrival, so the threshold has to be judged by what came in and
  // not by what is left afterwards.
  QObject::connect(&p.comm, &SerialControl::ReadyRead, [&] { taken += p.comm.Input(); });
  p.events.clear();
  p.pty.Write("efgh");
  ASSERT_TRUE(test::RunEventsUntil([&] { return !p.events.empty(); }));
  EXPECT_EQ(p.events.back(), kEvReceive);
  EXPECT_EQ(taken, "efgh");
  p.events.clear();
  // A single byte is below the threshold, so the end-of-file event does not depend on it.
  p.pty.Write("\x1a");
  ASSERT_TRUE(test::RunEventsUntil([&] { return !p.events.empty(); }));
  EXPECT_EQ(p.events.front(), kEvEof);
}

TEST(SerialControl, RecordedModemLinesRaiseTheirEvents) {
  PtyPort p;
  auto lines = std::make_shared<RecordingModemLines>();
  // Set before opening, so that raising DTR on open is recorded too.
  p.comm.SetModemLines(lines);
  p.Open();
  ASSERT_FALSE(lines->dtrChanges.empty());
  EXPECT_TRUE(lines->dtrChanges.back().on);  // DTR up while open
  EXPECT_TRUE(p.comm.CTSHolding());
  EXPECT_FALSE(p.comm.CDHolding());

  // The new bits are added to those already set, so CTS stays as it was and raises nothing. Each
  // raised count gives one event whatever its size: two parity errors still make a single
  // kErRxParity.
  lines->lines |= ModemLines::kCd | ModemLines::kRing;
  lines->counts.frame = 1;
  lines->counts.parity = 2;
  ASSERT_TRUE(test::RunEventsUntil([&] { return p.events.size() >= 4; }));
  EXPECT_EQ(p.events, (std::vector<int>{kEvCd, kEvRing, kErFrame, kErRxParity}));
  EXPECT_TRUE(p.comm.CDHolding());

  std::string error;
  ASSERT_TRUE(p.comm.SetDTREnable(false, error));
  EXPECT_FALSE(lines->dtrChanges.back().on);
}

}  // namespace
}  // namespace vor
