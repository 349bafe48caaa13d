#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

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
      {"a keyword put right by a backspace of its own", "",
       {"BBS@USERNAMX", "\b", "E DEMO secretpw2\r"}, "BBS@USERNAME DEMO\r\n",
       "BBS@USERNAMXE DEMO\r\n", true},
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

// What a screen shows after each change the redactor hands it.
struct Screen {
  LoginRedactor redactor;
  std::string text;
  const std::string& Add(std::string_view rendered, size_t erase = 0) {
    const LoginRedactor::Change c = redactor.Add(erase, rendered);
    text.resize(text.size() - std::min(c.erase, text.size()));
    text += c.append;
    return text;
  }
};

TEST(LoginRedactor, EachLineHasItsOwnState) {
  Screen line2, line3;
  EXPECT_EQ(line2.Add("BBS@USERNAME bob se"), "BBS@USERNAME bob");
  EXPECT_EQ(line3.Add("cret\r\n"), "cret\r\n");  // another line: not a password
  EXPECT_EQ(line2.Add("cret\r\nhello"), "BBS@USERNAME bob\r\nhello");
  // It continues the line "hello": no statement starts there, so it is no login.
  EXPECT_EQ(line2.Add("BBBS@USERNAME x y"), "BBS@USERNAME bob\r\nhelloBBBS@USERNAME x y");
  EXPECT_EQ(line3.Add("bbs@user"), "cret\r\nbbs@user");  // a keyword split across reads
  EXPECT_EQ(line3.Add("name (x) y\r"), "cret\r\nbbs@username (x)\r");
}

// The screen's own corrections decide: a keyword put right with the screen's erase (the
// terminal's leading backspace), or with backspaces and deletes the screen leaves in its
// text, makes a login whose password is hidden, typed a key at a time or pasted.
TEST(LoginRedactor, ACorrectedLoginShowsNoPassword) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, size_t>> reads;  // rendered text, erased before it
    std::string shown;
  } cases[] = {
      {"keyword put right by the screen's erase",
       {{"BBS@USERNAMX", 0}, {"", 1}, {"E DEMO secretpw2\r\n", 0}},
       "BBS@USERNAME DEMO\r\n"},
      {"a delete left in the text", {{"BBS@USERNAMX\177E DEMO secretpw2\r\n", 0}},
       "BBS@USERNAM\r\n"},
      {"backspaces left in the text, half-typed", {{"bbs@usernamx\b\bme DEMO secre", 0}},
       "bbs@usernam"},
      {"the name put right", {{"BBS@USERNAME DEMP", 0}, {"", 1}, {"O secretpw2", 0}},
       "BBS@USERNAME DEMO"},
      {"a password taken back and typed again",
       {{"BBS@USERNAME DEMO wrong", 0}, {"", 1}, {"", 1}, {"", 1}, {"", 1}, {"", 1},
        {"secretpw2\r\n", 0}},
       "BBS@USERNAME DEMO\r\n"},
      {"the screen erases back into the line before", {{"PRINT 1\r\n", 0}, {"", 1}, {"X", 0}},
       "PRINT 1\rX"},
  };
  for (const Case& c : cases) {
    Screen screen;
    for (const auto& [text, erase] : c.reads) screen.Add(text, erase);
    EXPECT_EQ(screen.text, c.shown) << c.what;
    EXPECT_EQ(screen.text.find("secret"), std::string::npos) << c.what;
  }
}

// Where the reads were split changes nothing shown, a delete at a line's start included:
// it never takes the line end before it; nor does a line without an "@" whose first
// word runs on past what is read of a statement, after a login or alone.
TEST(LoginRedactor, AnySplitShowsTheSame) {
  const std::string longWord = "B" + std::string(300, 'j') + " x=y\r\n";
  for (const std::string& text :
       {std::string("PRINT 1\r\n\177BBS@USERNAME DEMO secretpw2\r\nX"),
        std::string("\r\n\177\177BBS@USERNAMX\177E DEMO secretpw2\r\n"),
        std::string("\nbbs@username demo x\177\177\177\177\177\177 secretpw2\r\n"),
        "BBS@USERNAME DEMO secretpw2\r\n" + longWord, longWord}) {
    Screen whole;
    whole.Add(text);
    for (size_t piece = 1; piece < text.size(); ++piece) {
      Screen split;
      for (size_t i = 0; i < text.size(); i += piece) split.Add(text.substr(i, piece));
      EXPECT_EQ(split.text, whole.text) << piece << " " << text;
    }
    EXPECT_EQ(whole.text.find("secret"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace vor
