/*
 * Checks the lowest layer of the interpreter: cutting text into tokens, reading numbers, and
 * turning an operand into its value. Positions in the text count from 1 and are passed by
 * reference, so each NextToken call carries on where the previous one stopped. Results also come
 * back through reference parameters, and several checks depend on such a parameter keeping its old
 * content. Variables live in a table filled from row 0, which OperandValue reads together with the
 * built-in names.
 */
#include <gtest/gtest.h>

#include "test_host.h"
#include "tokens.h"

namespace vor {
namespace {

// The token and the position as they stood after one call.
struct TokenStep {
  std::string token;
  int position;
};

std::vector<TokenStep> Tokens(const std::string& text, int from, int calls) {
  std::vector<TokenStep> out;
  // A marker that NextToken has to overwrite; if it showed up in a result, the call had left the
  // token alone.
  std::string token = "<kept>";
  int pos = from;
  for (int i = 0; i < calls; ++i) {
    NextToken(text, token, pos);
    out.push_back({token, pos});
  }
  return out;
}

TEST(NextToken, ReadsWordsDelimitersAndQuotedRuns) {
  // The text has 8 characters. The first call ends at 7, on the X, the second at 8, on the closing
  // blank, and the third reads that blank as an empty token and ends at 9. From there a call
  // changes nothing.
  auto t = Tokens("PRINT X ", 0, 4);
  EXPECT_EQ(t[0].token, "PRINT");
  EXPECT_EQ(t[0].position, 7);
  EXPECT_EQ(t[1].token, "X");
  EXPECT_EQ(t[1].position, 8);
  EXPECT_EQ(t[2].token, "");
  EXPECT_EQ(t[2].position, 9);
  EXPECT_EQ(t[3].token, "");  // beyond the text: unchanged
  EXPECT_EQ(t[3].position, 9);

  // Since the last character is left out, a caller has to put a blank behind the text to get its
  // last word whole.
  EXPECT_EQ(Tokens("AB", 1, 1)[0].token, "A");  // the last character is not read
  EXPECT_EQ(Tokens("AB ", 1, 1)[0].token, "AB");

  auto q = Tokens("\"HI THERE\"", 1, 1);
  EXPECT_EQ(q[0].token, "HI THERE");
  EXPECT_EQ(q[0].position, 10);  // left on the closing quote

  auto d = Tokens("A,B=C:D ", 1, 4);
  EXPECT_EQ(d[0].token, "A");
  EXPECT_EQ(d[1].token, "B");
  EXPECT_EQ(d[2].token, "C");
  EXPECT_EQ(d[3].token, "D");

  // Every delimiter counts: the blank after A ends that word, then "=" and the blank behind it
  // give one empty token each. Callers must expect these empty tokens between words.
  auto l = Tokens("LET A = 5 ", 0, 5);
  std::vector<std::string> words;
  for (auto& s : l) words.push_back(s.token);
  EXPECT_EQ(words, (std::vector<std::string>{"LET", "A", "", "", "5"}));

  // Parentheses vanish without splitting the word, a carriage return stays part of it, and an
  // unclosed quote runs to the very end, last character included.
  EXPECT_EQ(Tokens("A(1) ", 1, 1)[0].token, "A1");
  EXPECT_EQ(Tokens("AB\rC ", 1, 1)[0].token, "AB\r");
  EXPECT_EQ(Tokens("\"open ended", 1, 1)[0].token, "open ended");
}

TEST(LeadingNumber, TakesTheNumberAtTheStart) {
  // Reading stops at the first character that no longer fits, and text without a number gives 0.
  // An exponent may be written with E or D, but "2e" has no digits after it and stays 2; &H starts
  // a hexadecimal number.
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"5ABC", 5}, {"ABC", 0}, {"", 0}, {"  -12.5x", -12.5}, {"1E5", 100000},
               {"&H1F", 31}, {"&hff", 255}, {"+3", 3}, {".5", 0.5}, {"2e", 2}, {"1D2", 100}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
}

// The short path for plain whole numbers must read every text as the general one does.
TEST(LeadingInt16, ReadsAsTheLeadingNumberRounded) {
  // The texts sit where a shortcut could go astray: both sides of the 16-bit limits, six and seven
  // digits, leading zeros, signs, halves and exponents.
  for (const char* text :
       {"5ABC", "ABC", "", "   ", "  12", "\t7", "-32768", "32767", "32768", "-32769", "999999",
        "1000000", "0000007", "-0", "+7", "+-3", "-", ".5", "1.5", "2.5", "-2.5", "12.", "1E3",
        "1e", "2D1", "&H10", "&H", "7FOO", "3:", "123456789012345678", "00032767", "5 6"}) {
    // The expected value comes from the general path, not from a table. "2.5" gives 2 on both
    // paths, and for "32768" both must be empty, which also compares as equal.
    std::optional<int> general = Round16(LeadingNumber(text));
    EXPECT_EQ(LeadingInt16(text), general) << '"' << text << '"';
  }
  EXPECT_DOUBLE_EQ(LeadingNumber("123456789012345678"), 123456789012345678.0);
  EXPECT_DOUBLE_EQ(LeadingNumber("-000000000000000012"), -12);
}

TEST(Round16, RoundsHalvesToEvenWithinSixteenBits) {
  EXPECT_EQ(Round16(2.5), 2);
  EXPECT_EQ(Round16(3.5), 4);
  EXPECT_EQ(Round16(-2.5), -2);
  EXPECT_EQ(Round16(32767.4), 32767);
  EXPECT_EQ(Round16(-32768), -32768);
  // Rounding comes before the range check: 32767.4 becomes 32767 and fits, while 32767.5 becomes
  // 32768 and does not.
  EXPECT_FALSE(Round16(32767.5).has_value());
  EXPECT_FALSE(Round16(40000).has_value());
  EXPECT_FALSE(Round16(-32769).has_value());
}

TEST(OperandValue, ResolvesNumbersVariablesAndBuiltins) {
  test::TestHost t;
  SetVariable(t.host.state, "x", "7");
  // Takes the operand by value because OperandValue changes it. The preset is returned so that a
  // call which sets no result can be recognised by the preset coming back.
  auto value = [&](std::string operand, std::string preset = "") {
    OperandValue(t.host, operand, preset);
    return preset;
  };
  EXPECT_EQ(value("5"), "5");
  EXPECT_EQ(value("0"), "0");
  EXPECT_EQ(value("FOO"), "FOO");
  EXPECT_EQ(value("x"), "7");
  EXPECT_EQ(value("X"), "X");  // names keep their case
  EXPECT_EQ(value("date$"), "12-16-2026");
  EXPECT_EQ(value("TIME$"), "09:05:07");
  EXPECT_EQ(value("ramdisk$"), "");
  EXPECT_EQ(value("40000"), "");                 // the dispatcher's empty preset
  EXPECT_EQ(value("40000", "40000"), "40000");  // the print list's preset
  t.host.state.DrawAspect = 120;
  t.host.state.DrawTurnAngle = -4;
  // A number of zero or more gets a blank in the place of the sign, so 120 reads " 120" while -4
  // reads "-4".
  EXPECT_EQ(value("drawqa"), " 120");
  EXPECT_EQ(value("DRAWTA"), "-4");
  std::string op = "mousex";
  std::string r;
  OperandValue(t.host, op, r);
  EXPECT_EQ(op, "MOUSEX");  // the operand comes back upper-cased
}

// Built-in names are found in any letter case, whole, and only after the variables.
TEST(OperandValue, BuiltinNamesWholeInAnyCase) {
  test::TestHost t;
  t.host.state.ConsoleMouseX = 3;
  t.host.state.GrMouseButton = 1;
  t.host.state.win.joystickLabels[1][2] = "pressed";
  // DRAWQ is the beginning of the built-in DRAWQA and DRAWQAA is longer than it; neither may be
  // taken for it. The empty result for RAMDISK$ is its real value here, as an unknown name would
  // come back as itself.
  SetVariable(t.host.state, "DRAWQ", "not built in");
  struct Case {
    const char* operand;
    const char* value;
  } cases[] = {
      {"MoUsEx", " 3"},     {"grbutton", " 1"}, {"JoyBut1", "pressed"}, {"Date$", "12-16-2026"},
      {"DRAWQ", "not built in"}, {"DRAWQAA", "DRAWQAA"}, {"MOUSE", "MOUSE"}, {"TIME", "TIME"},
      {"RAMDISK$", ""},     {"\"DATE$\"", "\"DATE$\""},
  };
  for (const Case& c : cases) {
    std::string operand = c.operand, value;
    OperandValue(t.host, operand, value);
    EXPECT_EQ(value, c.value) << c.operand;
  }
}

TEST(Variables, RowsFillInOrderAndBuiltinsWin) {
  test::TestHost t;
  HostState& st = t.host.state;
  SetVariable(st, "A", "1");
  SetVariable(st, "a", "2");
  SetVariable(st, "A", "3");
  EXPECT_EQ(st.VariableTable[0].name, "A");
  EXPECT_EQ(st.VariableTable[0].value, "3");
  EXPECT_EQ(st.VariableTable[1].name, "a");
  // A variable may carry a built-in's name and takes up row 2, but reading it still gives the
  // built-in value.
  SetVariable(st, "DATE$", "stored");
  std::string op = "DATE$", r;
  OperandValue(t.host, op, r);
  EXPECT_EQ(r, "12-16-2026");
  // An empty name stores nothing and leaves the next free row free.
  SetVariable(st, "", "ghost");
  EXPECT_EQ(st.VariableTable[3].name, "");
  EXPECT_EQ(st.VariableTable[3].value, "");
  for (int i = 0; i < 300; ++i) SetVariable(st, "V" + std::to_string(i), "x");
  // A, a and DATE$ hold rows 0 to 2, so V0 lands in row 3 and V196 in row 199, the last one
  // filled.
  EXPECT_EQ(st.VariableTable[199].name, "V196");  // a full table drops new names
}

TEST(EvaluatePrintList, ResolvesEachItem) {
  test::TestHost t;
  SetVariable(t.host.state, "X", "1");
  std::string r;
  // Each item is replaced by its value and followed by one blank. Y has no value and prints as its
  // own name, and an empty list still gives a single blank.
  EvaluatePrintList(t.host, "X Y", r);
  EXPECT_EQ(r, "1 Y ");
  EvaluatePrintList(t.host, "", r);
  EXPECT_EQ(r, " ");
  EvaluatePrintList(t.host, "\"HELLO WORLD\"", r);
  EXPECT_EQ(r.substr(0, 10), "HELLOWORLD");
}

TEST(TextFilters, RemoveWhatTheyName) {
  std::string r;
  RemoveSpaces(" a b ", r);
  EXPECT_EQ(r, "ab");
  RemoveLineBreaks("a\r\nb\r\n", r);
  EXPECT_EQ(r, "ab");
  std::string t = "a\rb\r";
  RemoveCarriageReturns(t);
  EXPECT_EQ(t, "ab");
  int pos = 1;
  SkipSpaces("a  ", pos);
  // Position 1 is the letter, so nothing is skipped. From 2 both blanks are passed and the end is
  // 5 for a text of 3 characters, so the result must be checked against the length before it is
  // used as an index.
  EXPECT_EQ(pos, 1);
  pos = 2;
  SkipSpaces("a  ", pos);
  EXPECT_EQ(pos, 5);  // ends two past the last character
  pos = 0;
  SkipSpaces("  b", pos);
  EXPECT_EQ(pos, 3);
}

// These two variables take rows 0 and 1. A plain TestHost has not run this step, which is why
// variables set in the other tests start at row 0.
TEST(InitInterpreterTables, CreatesTheDrawVariables) {
  test::TestHost t;
  InitInterpreterTables(t.host.state);
  EXPECT_EQ(t.host.state.VariableTable[0].name, "GRDRAWH");
  EXPECT_EQ(t.host.state.VariableTable[1].name, "GRDRAWV");
  EXPECT_EQ(t.host.state.ProgramLineLimit, 800);
}

}  // namespace
}  // namespace vor
