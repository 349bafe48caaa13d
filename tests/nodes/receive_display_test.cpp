#include <gtest/gtest.h>

#include "receive_display.h"

namespace vor {
namespace {

struct AppendCase {
  const char* name;
  std::string boxBefore;
  std::vector<std::string> reads;  // received in this order
  std::string boxAfter;
  std::string consoleAfter;
  bool lastBeep;
};

TEST(AppendReceivedText, Table) {
  const std::string big(16384, 'x');
  const std::string limit(16383, 'y');
  const AppendCase cases[] = {
      {"plain text goes to the end", "ab", {"cd"}, "abcd", "cd", true},
      {"LF dropped, LF after every CR", "", {"one\r\ntwo\n\rthree\r"}, "one\r\ntwo\r\nthree\r\n",
       "one\r\ntwo\r\nthree\r\n", true},
      {"leading backspace replaces the last shown character", "abc", {"\bX"}, "abX", "X", true},
      {"inner backspace takes the character before it", "", {"abc\bd"}, "abd", "abd", true},
      {"a lone backspace deletes the last character, without a beep", "abc", {"\b"}, "ab", "",
       false},
      {"two leading backspaces still select only the last character", "abc", {"\b\bZ"}, "abZ",
       "Z", true},
      {"backspace on an empty box", "", {"\bq"}, "q", "q", true},
      {"backspaces past the text's start reach the box", "abc", {"a\b\bX"}, "abX", "X", true},
      {"more than 16383 characters: the first 4096 go", big, {"!"},
       big.substr(4096) + "!", "!", true},
      {"exactly 16383 characters: nothing goes", limit, {"!"}, limit + "!", "!", true},
      // A read longer than the box shows its last 16383 characters; the console message
      // keeps as many.
      {"large reads do not pile up: the box keeps the limit and the latest read", "",
       {std::string(20000, 'a'), std::string(20000, 'b'), "!"},
       std::string(16382, 'b') + "!", std::string(16382, 'b') + "!", true},
      {"login line keeps keyword and name", "",
       {"BBS@USERNAME bob secret\r\nPRINT 1\r\n"}, "BBS@USERNAME bob\r\nPRINT 1\r\n",
       "BBS@USERNAME bob\r\nPRINT 1\r\n", true},
      {"any letter case, after a colon", "", {"print 1:bbs@UserName alice=pw1\r"},
       "print 1:bbs@UserName alice\r\n", "print 1:bbs@UserName alice\r\n", true},
      {"login line split across reads: keyword", "", {"BBS@USER", "NAME carol hunter2\r"},
       "BBS@USERNAME carol\r\n", "BBS@USERNAME carol\r\n", true},
      {"login line split across reads: password", "", {"BBS@USERNAME dave hun", "ter2\r", "ok\r"},
       "BBS@USERNAME dave\r\nok\r\n", "BBS@USERNAME dave\r\nok\r\n", true},
      {"backspaces in the password do not bring it back", "", {"BBS@USERNAME eve ab\b\bcd\r"},
       "BBS@USERNAME eve\r\n", "BBS@USERNAME eve\r\n", true},
  };
  for (const auto& c : cases) {
    ReceiveDisplay d;
    d.box = c.boxBefore;
    std::string console;
    bool beep = false;
    for (const auto& r : c.reads) AppendReceivedText(d, r, console, beep);
    EXPECT_EQ(d.box, c.boxAfter) << c.name;
    EXPECT_EQ(console, c.consoleAfter) << c.name;
    EXPECT_EQ(beep, c.lastBeep) << c.name;
    EXPECT_EQ(d.selStart, d.box.size()) << c.name;
    EXPECT_EQ(d.selLength, 0u) << c.name;
  }
}

TEST(LoginRedactor, EachLineHasItsOwnState) {
  LoginRedactor line2, line3;
  EXPECT_EQ(line2.Filter("BBS@USERNAME bob se"), "BBS@USERNAME bob");
  EXPECT_EQ(line3.Filter("cret\r\n"), "cret\r\n");  // another line: not a password
  EXPECT_EQ(line2.Filter("cret\r\nhello"), "\r\nhello");
  // It continues the line "hello": no statement starts there, so it is no login.
  EXPECT_EQ(line2.Filter("BBBS@USERNAME x y"), "BBBS@USERNAME x y");
  EXPECT_EQ(line3.Filter("bbs@user"), "bbs@user");  // a login's keyword split across reads
  EXPECT_EQ(line3.Filter("name (x) y\r"), "name (x)\r");
}

}  // namespace
}  // namespace vor
