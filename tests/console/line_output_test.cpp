// Long answers to a line: sent in pieces as the line drains, whole and in order, with
// the memory they take bounded; and everything of a call ending with it.
#include "line_output.h"

#include <gtest/gtest.h>

#include "console_logic.h"
#include "protocol.h"
#include "test_host.h"

namespace vor {
namespace {

// A file of n lines, each `width` characters and CR LF.
std::string LinesFile(size_t n, size_t width, char fill = 'x') {
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    const std::string number = std::to_string(i) + " ";
    out += number + std::string(width > number.size() ? width - number.size() : 0, fill) + "\r\n";
  }
  return out;
}

struct Board : test::TestHost {
  Board() {
    for (auto& mode : host.state.NodeMode) mode = "BBS";
  }
  HostState& st() { return host.state; }
  // The caller on line 2 sends text; one heartbeat tick runs it.
  void Send(const std::string& text) {
    ReceiveNodeInput(host, 2, text);
    ConsoleHeartbeat(host);
  }
  // What line 2 sends until nothing waits, as its pump would take it; the most that
  // waited in NodeOutput at once goes to peak.
  std::string Drain(size_t& peak) {
    std::string sent;
    peak = 0;
    for (int i = 0; i < 100000 && LineOutputWaiting(st(), 2); ++i) {
      FeedNodeOutput(host, 2);
      peak = std::max(peak, st().NodeOutput[2].size());
      sent += st().NodeOutput[2];
      st().NodeOutput[2].clear();
    }
    return sent;
  }
  std::string Drain() {
    size_t peak = 0;
    return Drain(peak);
  }
};

TEST(LongAnswers, PassTheOutputBoundWholeInOrderAndAPieceAtATime) {
  const std::string big = LinesFile(9000, 40);  // 378 KB: past the output bound
  std::string qbasic, page, program;
  for (size_t at = 0; at < big.size();) {
    const size_t end = big.find("\r\n", at);
    const std::string line = big.substr(at, end - at);
    qbasic += "BBS@QBASIC " + line + "\r\n";
    page += line + "\r\n";
    at = end + 2;
  }
  program = page;
  struct Case {
    const char* what;
    const char* file;
    std::string request;
    std::string answer;  // as it must reach the caller, the header's time left out
  } cases[] = {
      {"QBasic download", "QBASIC/BIG.BAS", "BBS@REQUESTQBASIC BIG.BAS\r",
       "BBS@TEXT RETRIVING BIG.BAS  FOR QBASIC\r\nBBS@QBASICNAME BIG.BAS \r\n" + qbasic +
           "\r\nBBS@QBASICEND\r\n"},
      {"program lines", "BASIC/BIG.COB", "BBS@REQUESTRBASIC BIG.COB\r",
       "BBS@TEXT RETRIVINGBIG.COB \r\n" + program + "\r\n"},
      {"long page", "BBS/BIG.TXT", "BBS@REQUESTPAGE BIG.TXT\r", page + "\r\n"},
      // A text the request runs inside still answers the line.
      {"long page asked inside INCERTLINE", "BBS/BIG.TXT", "INCERTLINE BBS@REQUESTPAGE BIG.TXT\r",
       page + "\r\n"},
      // What the caller asked for after it reaches it after the whole answer.
      {"a request and another behind it", "QBASIC/BIG.BAS",
       "BBS@REQUESTQBASIC BIG.BAS\rBBS@REQUESTPAGE NEWS.TXT\r",
       "BBS@TEXT RETRIVING BIG.BAS  FOR QBASIC\r\nBBS@QBASICNAME BIG.BAS \r\n" + qbasic +
           "\r\nBBS@QBASICEND\r\nBBS@TEXT news\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board h;
    h.temp.Write(c.file, big);
    h.temp.Write("BBS/NEWS.TXT", "BBS@TEXT news\r\n");
    h.Send(c.request);
    for (const LineDrops& d : h.st().lineDrops) EXPECT_FALSE(d.Any());
    size_t peak = 0;
    std::string sent = h.Drain(peak);
    if (sent.starts_with("BBS@TEXT TIME STARTED ")) sent.erase(0, sent.find("\r\n") + 2);
    EXPECT_TRUE(sent == c.answer) << sent.size() << " bytes sent of " << c.answer.size();
    EXPECT_LE(peak, kStreamFillMark + kStreamLineLimit);
  }
}

TEST(LongAnswers, AnswerWhyNotWhenTheyCannotBeSent) {
  Board h;
  const auto noted = [&h](const std::string& text) {
    for (const std::string& note : h.st().ConsoleNotes)
      if (note.find(text) != std::string::npos) return true;
    return false;
  };
  h.temp.Write("QBASIC/BIG.BAS", LinesFile(9000, 40));
  h.temp.Write("QBASIC/WIDE.BAS",
               "10 PRINT 1\r\n" + std::string(kStreamLineLimit + 1, 'w') + "\r\n");

  // A line longer than the far side takes: what came before it, then why not.
  h.Send("BBS@REQUESTQBASIC WIDE.BAS\r");
  std::string sent = h.Drain();
  EXPECT_NE(
      sent.find("BBS@QBASIC 10 PRINT 1\r\nBBS@TEXT WIDE.BAS NOT SENT WHOLE - A LINE LONGER THAN "),
      std::string::npos);
  EXPECT_TRUE(sent.ends_with("CHARACTERS\r\n\r\nBBS@QBASICEND\r\n"));
  EXPECT_TRUE(noted("NODE2: WIDE.BAS NOT SENT WHOLE"));

  // More long answers than may wait for one line: the one past them is answered why not,
  // and closes as a whole one would; the others arrive whole.
  std::string five;
  for (int i = 0; i < 5; ++i) five += "BBS@REQUESTQBASIC BIG.BAS\r";
  h.Send(five);
  sent = h.Drain();
  size_t ends = 0;
  for (size_t at = 0; (at = sent.find("BBS@QBASICEND", at)) != std::string::npos; ++at) ++ends;
  EXPECT_EQ(ends, 5u);
  EXPECT_NE(sent.find("BBS@TEXT BIG.BAS NOT SENT - TOO MANY FILES WAITING ON THIS LINE\r\n"
                      "\r\nBBS@QBASICEND\r\n"),
            std::string::npos);
  EXPECT_TRUE(noted("NODE2: BIG.BAS NOT SENT - TOO MANY"));
}

TEST(LongAnswers, PrintInTheSameTextTakesTheirPlaceAsItDoesTheReply) {
  Board h;
  h.temp.Write("QBASIC/BIG.BAS", LinesFile(9000, 40));
  h.Send("BBS@REQUESTQBASIC BIG.BAS\rPRINT 7\r");  // one text: one reply
  EXPECT_EQ(h.Drain(), "7 \r\n");
}

TEST(CallEnd, EndsEverythingBeingSentToTheLineAndNothingElse) {
  Board h;
  h.temp.Write("QBASIC/BIG.BAS", LinesFile(9000, 40));
  h.temp.Write("MUSIC/LONG.MID", LinesFile(300, 20));
  h.Send("BBS@REQUESTQBASIC BIG.BAS\rBBS@REQUESTMUSIC LONG.MID\r");
  OpenMusicShare(h.host, "NODE3", "LONG.MID");  // another line's share
  ReceiveNodeInput(h.host, 2, "PRINT 1");       // half a line the caller sent
  // This side asked line 2 for a download.
  h.st().QbasicDownload.line = 2;
  h.st().QbasicDownload.name = "X.BAS";
  ASSERT_TRUE(LineOutputWaiting(h.st(), 2));
  ASSERT_EQ(h.st().MusicShareTable[0].channel, "NODE2");

  EndLineCall(h.host, 2);

  EXPECT_FALSE(LineOutputWaiting(h.st(), 2));
  EXPECT_EQ(h.st().NodeInput[2], "");
  const MusicShare& ended = h.st().MusicShareTable[0];
  EXPECT_EQ(ended.state, "CLOSED");  // as a share shows after its last line
  EXPECT_EQ(ended.channel, "");
  EXPECT_EQ(ended.slot, "");
  EXPECT_EQ(ended.fileName, "LONG.MID ");
  EXPECT_FALSE(ended.file);
  EXPECT_EQ(h.st().MusicShareTable[1].state, "OPEN");  // line 3's share goes on
  EXPECT_EQ(h.st().QbasicDownload.line, -1);

  // A reply of the ended call still being made goes with it.
  {
    LineReply run(h.st(), 2);
    EndLineCall(h.host, 2);
    SendLineReply(h.host, run, "late\r\n", false);
  }
  EXPECT_FALSE(LineOutputWaiting(h.st(), 2));
}

}  // namespace
}  // namespace vor
