/*
 * Checks the socket helpers, first as plain conversions and then over real loopback connections.
 * In the connection tests SocketEvents reports to callbacks that record each event, while the test
 * runs the event loop until the expected one has arrived. Listeners ask for port 0, so the system
 * picks a free port and the test reads it back from the socket's address text. An accepted socket
 * must be selected before its own reads and closes are reported.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "socket_utility.h"
#include "run_events.h"

namespace vor {
namespace {

TEST(SocketUtility, ConversionsAndErrorTexts) {
  struct Text {
    std::string (*fn)(const std::string&);
    const char* in;
    const char* out;
  } texts[] = {
      {DottedToUnsignedText, "255.255.255.255", "4294967295"},
      {DottedToUnsignedText, "1.2.3.4", "16909060"},
      {DottedToUnsignedText, "0.0.0.0", "0"},
      {DottedToUnsignedText, "1.2.3", "0"},
      {DottedToUnsignedText, "host", "0"},
      {UnsignedTextToDotted, "4294967295", "255.255.255.255"},
      {UnsignedTextToDotted, "16909060", "1.2.3.4"},
      {UnsignedTextToDotted, "-1", "255.255.255.255"},
      {UnsignedTextToDotted, "5000000000", "0.0.0.0"},
      {UnsignedTextToDotted, "words", "0.0.0.0"},
      {ResolveHostToDotted, "10.0.0.7", "10.0.0.7"},
      {ResolveHostToDotted, "localhost", "127.0.0.1"},
  };
  for (const Text& t : texts) EXPECT_EQ(t.fn(t.in), t.out) << t.in;

  // Results are signed 16-bit values: 40000 becomes 40000 - 65536 = -25536, while 70000 exceeds 16
  // bits and gives 0.
  struct Number {
    const char* in;
    int out;
  } numbers[] = {{"40000", -25536}, {"32767", 32767}, {"65535", -1}, {" 80 tcp", 80},
                 {"-5", -5},        {"abc", 0},       {"70000", 0}};
  for (const Number& n : numbers) EXPECT_EQ(UnsignedTextToInteger(n.in), n.out) << n.in;

  EXPECT_EQ(HighWord(0x1234ABCD), 0x1234);
  EXPECT_EQ(HighWord(-1), -1);
  // 0xABCD is 43981, and 43981 - 65536 = -21555.
  EXPECT_EQ(LowWord(0x1234ABCD), -21555);
  EXPECT_EQ(LowWordAsInteger(0x00010002), 2);
  // The low word comes first; its sign must not spill into the high word.
  EXPECT_EQ(MakeLongFromWords(-1, 1), 0x0001FFFF);
  EXPECT_EQ(AddressToDotted(htonl(0x7F000001)), "127.0.0.1");

  // Ports come back in network byte order as signed 16-bit values, hence htons and the cast.
  EXPECT_EQ(ServicePort("telnet", "tcp"), static_cast<int16_t>(htons(23)));
  EXPECT_EQ(ServicePort("2323", "tcp"), static_cast<int16_t>(htons(2323)));
  EXPECT_EQ(ServicePort("nosuchservice", "tcp"), -1);
  EXPECT_EQ(ProtocolNumber("tcp"), 6);
  EXPECT_EQ(ProtocolNumber("17"), 17);
  EXPECT_EQ(ProtocolNumber("nosuchprotocol"), -1);

  EXPECT_EQ(SocketErrorText(10004), "Interrupted system call.");
  EXPECT_EQ(SocketErrorText(10048), "Address already in use.");
  EXPECT_EQ(SocketErrorText(11004), "Valid name, no data record of requested type.");
  EXPECT_EQ(SocketErrorText(10000), "");
  // errno values are first turned into the 10000-based codes that the texts are keyed by.
  EXPECT_EQ(SocketErrorText(SocketErrorCode(EADDRINUSE)), "Address already in use.");
  EXPECT_EQ(SocketErrorText(SocketErrorCode(EACCES)), "Permission Denied.");

  SocketModule m;
  std::string description;
  EXPECT_TRUE(m.StartSockets(description));
  EXPECT_FALSE(description.empty());
  m.StopSockets();
  EXPECT_FALSE(m.Started());
  EXPECT_EQ(OpenListeningSocket(65535, nullptr), -1);  // all 16 bits set: refused
}

struct Seen {
  int socket;
  unsigned event;
  int error;
};

// Callers assert the result when they wait for something; a predicate that stays false just lets
// events run for the given time.
template <class Pred>
bool PumpUntil(Pred pred, int ms = 3000) {
  return test::RunEventsUntil(pred, ms);
}

int PortOf(const std::string& addressText) {
  return std::stoi(addressText.substr(addressText.find(':') + 1));
}

TEST(SocketUtility, LoopbackConnectSendAndReceive) {
  // Declared before the SocketEvents objects, whose callbacks hold references to them, so they are
  // destroyed after those.
  std::vector<Seen> server, client;
  std::string received;
  int accepted = -1;
  SocketEvents serverEvents([&](int s, unsigned ev, int err) {
    server.push_back({s, ev, err});
    if (ev == kSocketRead) {
      char buf[64];
      ssize_t n = ::recv(s, buf, sizeof buf, 0);
      // TCP may split or join sends, so the bytes are gathered and compared as a whole.
      if (n > 0) received.append(buf, size_t(n));
    }
  });
  SocketEvents clientEvents([&](int s, unsigned ev, int err) { client.push_back({s, ev, err}); });

  int listening = OpenListeningSocket(0, &serverEvents);
  ASSERT_GE(listening, 0);
  const int port = PortOf(LocalSocketAddressText(listening));
  std::string peer;
  // With true as the last argument the call returns a socket at once and the outcome arrives later
  // as a connect event.
  int c = OpenClientSocket("127.0.0.1", port, peer, &clientEvents, true);
  ASSERT_GE(c, 0);
  EXPECT_EQ(peer, "127.0.0.1:" + std::to_string(port));

  ASSERT_TRUE(PumpUntil([&] { return !server.empty(); }));
  EXPECT_EQ(server[0].event, kSocketAccept);
  accepted = ::accept(listening, nullptr, nullptr);
  ASSERT_GE(accepted, 0);
  ASSERT_TRUE(serverEvents.Select(accepted, kSocketRead | kSocketClose));

  ASSERT_TRUE(PumpUntil([&] { return client.size() >= 2; }));
  EXPECT_EQ(client[0].event, kSocketConnect);
  EXPECT_EQ(client[0].error, 0);
  EXPECT_EQ(client[1].event, kSocketWrite);
  EXPECT_EQ(PeerAddressText(c), "127.0.0.1: " + std::to_string(port));

  EXPECT_EQ(SendSocketData(c, std::string("hello\r\n")), 7);
  EXPECT_EQ(SendSocketData(c, std::vector<uint8_t>{'o', 'k'}), 2);
  EXPECT_EQ(SendSocketData(c, std::string()), 0);
  ASSERT_TRUE(PumpUntil([&] { return received == "hello\r\nok"; }));

  clientEvents.Close(c);
  auto closes = [&] {
    int n = 0;
    // The listening socket reports into the same list, so only the accepted socket's closes count.
    for (const Seen& s : server) n += s.socket == accepted && s.event == kSocketClose;
    return n;
  };
  ASSERT_TRUE(PumpUntil([&] { return closes() == 1; }));
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(closes(), 1);  // reported once, not spun on
  // A send to the gone peer fails instead of ending the program.
  SendSocketData(accepted, std::string("x"));
  // The first send may still be taken before the peer's reset is known, so only the second must
  // fail.
  EXPECT_EQ(SendSocketData(accepted, std::string("x")), -1);
  serverEvents.Close(accepted);
  serverEvents.Close(listening);
}

TEST(SocketUtility, RefusedConnectIsReportedToTheWindow) {
  // A port that was just free: nobody listens there.
  int probe = OpenListeningSocket(0, nullptr);
  ASSERT_GE(probe, 0);
  const int port = PortOf(LocalSocketAddressText(probe));
  ::close(probe);
  std::vector<Seen> seen;
  SocketEvents events([&](int s, unsigned ev, int err) { seen.push_back({s, ev, err}); });
  std::string peer;
  int c = OpenClientSocket("127.0.0.1", port, peer, &events, true);
  ASSERT_GE(c, 0);
  ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }));
  // Gives a stray second event, such as a write after the failed connect, time to show up.
  PumpUntil([] { return false; }, 50);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].event, kSocketConnect);
  EXPECT_EQ(SocketErrorText(seen[0].error), "Connection refused.");
  // With false the refusal comes back directly as -1, with no events object needed.
  EXPECT_EQ(OpenClientSocket("127.0.0.1", port, peer, nullptr, false), -1);
  events.Close(c);
}

}  // namespace
}  // namespace vor
