// A caller's burst of complete lines, more than a line holds waiting, sent to the real
// programs in one write: the line drops whole lines and answers its caller's next line
// at once, where a bound that cut a line in two left it answering nothing for good.
#include <gtest/gtest.h>

#include "pty_pair.h"
#include "real_host.h"
#include "run_events.h"

namespace vor {
namespace {

TEST(Burst, TheRealHostsLineAnswersAgainAfterABurstPastItsInputBound) {
  std::string burst;
  for (int i = 0; i < 300; ++i) burst += "REM " + std::string(1000, 'x') + "\r";
  struct Case {
    const char* what;
    const char* binary;
    const char* open;  // the terminal or line the operator opens
    const char* com;
  } cases[] = {
      {"Vornodeterm, line 1", VOR_HOST_BINARY, "0", "COM1"},
      {"VorlashBBS, line 2", VOR_LINE_HOST_BINARY, "2", "COM1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::PtyPair line;
    ASSERT_TRUE(line.ok());
    test::RealHost h(c.binary, {"--open", c.open}, std::string(c.com) + "=" + line.device() + "\n");
    ASSERT_TRUE(h.process.waitForStarted(10000));
    ASSERT_TRUE(h.Command("PRINT 1"));  // started and serving
    std::string heard;
    auto answers = [&](const std::string& text, int ms) {
      heard.clear();
      line.Write(text);
      return test::RunEventsUntil(
          [&] {
            heard += line.ReadAvailable();
            return heard.find("1 \r\n") != std::string::npos;
          },
          ms);
    };
    ASSERT_TRUE(answers("PRINT 1\r", 10000)) << heard;
    line.Write(burst);
    EXPECT_TRUE(answers("PRINT 1\r", 1000)) << "heard \"" << heard << "\"";
    EXPECT_TRUE(answers("PRINT 1\r", 1000)) << "heard \"" << heard << "\"";
  }
}

}  // namespace
}  // namespace vor
