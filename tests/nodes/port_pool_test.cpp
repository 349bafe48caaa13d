// The host's serial ports live in a pool that the profile's pump serves, whether or not
// a terminal window shows them.
#include "port_pool.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

#include "host.h"
#include "protocol.h"
#include "pty_pair.h"
#include "run_events.h"
#include "test_host.h"

namespace vor {
namespace {

struct PoolHost {
  test::TestHost t;
  std::vector<std::unique_ptr<test::PtyPair>> ptys;
  explicit PoolHost(int ports) {
    std::string ini;
    for (int i = 0; i < ports; ++i) {
      ptys.push_back(std::make_unique<test::PtyPair>());
      ini += "COM" + std::to_string(i + 1) + "=" + ptys.back()->device() + "\n";
    }
    t.temp.Write("comports.ini", ini);
  }
  SerialControl& Open(PortPool& pool, int port, int com) {
    SerialControl& c = pool.Control(port);
    std::string error;
    EXPECT_TRUE(c.SetCommPort(com, error)) << error;
    EXPECT_TRUE(c.SetPortOpen(true, error)) << error;
    return c;
  }
};

TEST(PortPool, OnePumpServesEveryOpenPortAtTheProfilesInterval) {
  PoolHost h(2);
  h.t.host.profile.portPump = PortPumpMode::Single;
  h.t.host.profile.timers.portPump = 300;
  PortPool pool(h.t.host);
  pool.lineOfPort = [](int port) { return port; };  // port n serves line n
  h.Open(pool, 1, 1);
  h.Open(pool, 21, 2);
  EXPECT_EQ(&pool.PumpTimer(1), &pool.PumpTimer(21));
  EXPECT_TRUE(pool.PumpTimer(1).isActive());
  EXPECT_EQ(pool.PumpTimer(1).interval(), 300);
  h.t.host.state.NodeOutput[1] = "to one\r";
  h.t.host.state.NodeOutput[21] = "to twenty-one\r";
  ASSERT_TRUE(test::RunEventsUntil([&] { return h.t.host.state.NodeOutput[21].empty(); }, 10000));
  ASSERT_TRUE(test::RunEventsUntil([&] { return h.ptys[1]->ReadAvailable() == "to twenty-one\r"; }, 10000));
  EXPECT_EQ(h.ptys[0]->ReadAvailable(), "to one\r");
  // What arrives joins the port's line.
  h.ptys[1]->Write("PRINT 1\r");
  ASSERT_TRUE(test::RunEventsUntil([&] { return h.t.host.state.NodeInput[21] == "PRINT 1\r"; }, 10000));
  // The pump stops once no port is open.
  std::string error;
  pool.Control(1).SetPortOpen(false, error);
  EXPECT_TRUE(pool.PumpTimer(1).isActive());
  pool.Control(21).SetPortOpen(false, error);
  EXPECT_FALSE(pool.PumpTimer(1).isActive());
}

TEST(PortPool, EachPortHasItsOwnPumpOnTheTwentyFourLineHost) {
  PoolHost h(2);
  PortPool pool(h.t.host);
  h.Open(pool, 0, 1);
  h.Open(pool, 5, 2);
  EXPECT_NE(&pool.PumpTimer(0), &pool.PumpTimer(5));
  EXPECT_EQ(pool.PumpTimer(5).interval(), 20);
  h.t.host.state.NodeOutput[1] = "main\r";  // terminal 0 serves line 1
  h.t.host.state.NodeOutput[5] = "five\r";
  ASSERT_TRUE(test::RunEventsUntil([&] { return h.ptys[1]->ReadAvailable() == "five\r"; }, 10000));
  EXPECT_EQ(h.ptys[0]->ReadAvailable(), "main\r");
  std::string error;
  pool.Control(5).SetPortOpen(false, error);
  EXPECT_FALSE(pool.PumpTimer(5).isActive());
  EXPECT_TRUE(pool.PumpTimer(0).isActive());
}

// How often the event loop went to sleep in ms: each sleep ends in a wake-up.
int SleepsIn(int ms) {
  int sleeps = 0;
  const QMetaObject::Connection counting = QObject::connect(
      QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] { ++sleeps; });
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(counting);
  return sleeps;
}

TEST(PortPool, QuietOpenPortsWakeNothingAndTheirPumpWakesForWork) {
  for (const PortPumpMode mode : {PortPumpMode::PerPort, PortPumpMode::Single}) {
    SCOPED_TRACE(mode == PortPumpMode::PerPort ? "a pump per port" : "one pump");
    constexpr int kPorts = 8;
    PoolHost h(kPorts);
    HostState& st = h.t.host.state;
    h.t.host.profile.portPump = mode;
    h.t.host.profile.timers.portPump = 20;
    PortPool pool(h.t.host);
    pool.lineOfPort = [](int port) { return port; };  // port n serves line n
    for (int n = 1; n <= kPorts; ++n) h.Open(pool, n, n);
    // A pump ticking every 20 ms would wake the loop 15 times in 300 ms.
    EXPECT_LE(SleepsIn(300), 3);

    // Output queued for the line leaves; what arrives joins the line.
    st.NodeOutput[3] = "to three\r";
    ASSERT_TRUE(test::RunEventsUntil([&] { return h.ptys[2]->ReadAvailable() == "to three\r"; }, 10000));
    EXPECT_EQ(st.NodeOutput[3], "");
    h.ptys[4]->Write("PRINT 5\r");
    ASSERT_TRUE(test::RunEventsUntil([&] { return st.NodeInput[5] == "PRINT 5\r"; }, 10000));
    // What an InputLen leaves in the port is taken by the pump's following steps.
    pool.Control(6).SetInputLen(2);
    h.ptys[5]->Write("PRINT 6\r");
    ASSERT_TRUE(test::RunEventsUntil([&] { return st.NodeInput[6] == "PRINT 6\r"; }, 10000));
    // Output that waits for a closed port stays until the port opens again.
    std::string error;
    pool.Control(7).SetPortOpen(false, error);
    st.NodeOutput[7] = "later\r";
    EXPECT_LE(SleepsIn(300), 3);
    EXPECT_EQ(st.NodeOutput[7], "later\r");
    h.Open(pool, 7, 7);
    ASSERT_TRUE(test::RunEventsUntil([&] { return h.ptys[6]->ReadAvailable() == "later\r"; }, 10000));

    // Quiet again: the pumps rest, and a caller hanging up is still seen.
    EXPECT_LE(SleepsIn(300), 3);
    h.ptys[1]->Write("PRI");
    ASSERT_TRUE(test::RunEventsUntil([&] { return st.NodeInput[2] == "PRI"; }, 10000));
    h.ptys[1]->CloseMaster();
    ASSERT_TRUE(test::RunEventsUntil([&] { return st.NodeInput[2].empty(); }, 10000));
  }
}

TEST(PortPool, AnEndedCallTakesItsLinesWaitingInputWithIt) {
  const std::string overlong(kInputLineLimit + 1, 'A');
  for (const bool hangUp : {false, true}) {
    SCOPED_TRACE(hangUp ? "the caller hangs up" : "the operator closes the port");
    PoolHost h(3);
    HostState& st = h.t.host.state;
    PortPool pool(h.t.host);
    h.Open(pool, 0, 1);
    h.Open(pool, 1, 2);  // terminals 0 and 1 serve line 1
    h.Open(pool, 5, 3);
    // A line cut on its way and a part line: both wait for a line end that never comes.
    h.ptys[2]->WriteServed("PRINT 1\r" + overlong);
    ASSERT_TRUE(test::RunEventsUntil([&] { return st.inputLineCut[5]; }, 10000));
    h.ptys[0]->Write("PRINT 2\rPRI");
    ASSERT_TRUE(test::RunEventsUntil([&] { return st.NodeInput[1] == "PRINT 2\rPRI"; }, 10000));
    std::string error;
    // While another port serves the line its caller is still there.
    pool.Control(1).SetPortOpen(false, error);
    EXPECT_EQ(st.NodeInput[1], "PRINT 2\rPRI");
    if (hangUp) {
      h.ptys[0]->CloseMaster();
      h.ptys[2]->CloseMaster();
    } else {
      pool.Control(0).SetPortOpen(false, error);
      pool.Control(5).SetPortOpen(false, error);
    }
    ASSERT_TRUE(test::RunEventsUntil(
        [&] { return st.NodeInput[1].empty() && st.NodeInput[5].empty(); }, 3000));
    EXPECT_FALSE(st.inputLineCut[5]);  // the next caller's first line is whole
    // A caller who hangs up is said once for each line, however long the port stays
    // open; the operator's own close is no news to the operator.
    test::RunEventsFor(300);
    pool.PumpAll();
    std::vector<std::string> carrier;
    for (const std::string& note : st.ConsoleNotes)
      if (note.find("carrier") != std::string::npos) carrier.push_back(note);
    std::sort(carrier.begin(), carrier.end());
    if (hangUp) {
      EXPECT_EQ(carrier, (std::vector<std::string>{"NODE5 port: carrier lost", "VBTERM port: carrier lost"}));
    } else {
      EXPECT_TRUE(carrier.empty());
    }
  }
}

}  // namespace
}  // namespace vor
