#include <gtest/gtest.h>

#include <cmath>

#include "math_eval.h"
#include "test_host.h"

namespace vor {
namespace {

struct MathCase {
  const char* expression;
  const char* result;
};

// Every worked example of the MATH language, with its error texts.
const MathCase kCases[] = {
    // Grouping from the innermost parentheses out; a group's value joins its neighbours.
    {"-(2)", "-2"}, {"3-(0-2)", "5"}, {"2(3)", "23"}, {"(1/3)*3", ".9999"}, {"(2)(3)", "23"},
    {"()", "0"}, {"((2+3)*(1+1))", "10"},
    // Operator order: sign, power (left to right), division, multiplication, addition.
    {"2E3E2", "64"}, {"1/3*3", "1"}, {"2+3*4", "14"}, {"10-2*3", "4"}, {"7/2", "3.5"},
    {"1/2", ".5"}, {"0-.5", "-.5"}, {"2E10", "1024"}, {"2E0.5", "1.4142"}, {"2E-1", ".5"},
    {"-2E2", "4"}, {"8/2*4", "16"}, {"8*2/4", "4"}, {"1E5", "1"},
    // Four decimals, halves to even.
    {"1/3", ".3333"}, {"2/3", ".6667"}, {".00005", "0"}, {".00015", ".0002"}, {"-.00005", "0"},
    {"1.00005", "1"}, {"0-1.00015", "-1.0002"}, {"1.000051", "1.0001"},
    // Blanks and letter case.
    {" 2 + 3 ", "5"}, {"2 +  3", "5"}, {"2e3", "8"},
    // Signs.
    {"-5", "-5"}, {"--5", "5"}, {"-+5", "-5"}, {"+-5", "*ERR-SINAL"},
    // Missing operands count 0; a second point ends the number.
    {"5*", "0"}, {"2E", "1"}, {"1.5.5", "1.5"},
    // Errors, the first failing check winning.
    {"", "*ERR-?"}, {"   ", "*ERR-?"}, {"2+A", "*ERR-TOKEN"}, {"(2+A", "*ERR-TOKEN"},
    {"(2", "*ERR-()"}, {")(", "*ERR-()"}, {"(2))", "*ERR-()"}, {"1/0", "*ERR-DIV"},
    {"5/", "*ERR-DIV"}, {"+5", "*ERR-SINAL"}, {"*5", "*ERR-SINAL"}, {"5+", "*ERR-SINAL"},
    {"5-", "*ERR-SINAL"}, {"2*-", "*ERR-SINAL"}, {"(1/0)+(*5)", "*ERR-DIV"},
    {"(*5)+(1/0)", "*ERR-SINAL"}, {"0E2/0", "*ERR-DIV"},
    // Results the four decimals cannot hold, and powers with no real value.
    {"10E20*10E20", "*ERR-?"}, {"0E-1", "*ERR-?"}, {"(0-8)E.5", "*ERR-?"},
    {"10E400", "*ERR-?"},
};

TEST(MathEval, ExampleTable) {
  for (const MathCase& c : kCases)
    EXPECT_EQ(EvaluateExpression(c.expression), c.result) << "expression: \"" << c.expression << '"';
}

TEST(MathEval, IntermediateTextsAndFixedPoint) {
  EXPECT_EQ(DoubleText(0.5), ".5");
  EXPECT_EQ(DoubleText(-0.5), "-.5");
  EXPECT_EQ(DoubleText(1.0 / 3), ".333333333333333");
  EXPECT_EQ(DoubleText(1e20), "1E+20");
  EXPECT_EQ(DoubleText(1.5e-7), "1.5E-07");
  EXPECT_EQ(DoubleText(123456789012345.0), "123456789012345");
  EXPECT_EQ(DoubleText(1234567890123456.0), "1.23456789012346E+15");
  EXPECT_EQ(ExprValue("1E+20"), 1e20);
  EXPECT_EQ(ExprValue(".5"), 0.5);
  EXPECT_EQ(ExprValue("1.2.3"), 1.2);
  EXPECT_EQ(ExprValue("*"), 0);
  EXPECT_EQ(ExprValue(""), 0);
  EXPECT_EQ(FixedPointText(5000), ".5");
  EXPECT_EQ(FixedPointText(-2500), "-.25");
  EXPECT_EQ(FixedPointText(30000), "3");
  EXPECT_EQ(FixedPointText(10001), "1.0001");
  EXPECT_EQ(FixedPointText(INT64_MIN), "-922337203685477.5808");
  EXPECT_FALSE(ToFixedPoint(1e15).has_value());
  EXPECT_TRUE(ToFixedPoint(922337203685477.0).has_value());
  EXPECT_FALSE(ToFixedPoint(std::nan("")).has_value());
}

TEST(MathEval, LongTextsTakeLinearTime) {
  std::string sum, nested;
  for (int i = 0; i < 200000; ++i) sum += "1+";
  sum += "1";
  for (int i = 0; i < 100000; ++i) nested += "(";
  nested += "2";
  for (int i = 0; i < 100000; ++i) nested += ")";
  EXPECT_EQ(EvaluateExpression(sum), "200001");
  EXPECT_EQ(EvaluateExpression(nested), "2");
}

TEST(MathEval, MathStatementEvaluatesItsPrintListWithoutGrouping) {
  test::TestHost t;
  t.Run("LET X=3");
  t.Run("MATH X * 2 + 1");
  EXPECT_EQ(t.host.state.win.calcResult, "7");
  t.Run("MATH (1/3)*3");  // the print list drops the parentheses
  EXPECT_EQ(t.host.state.win.calcResult, "1");
  t.Run("MATHRETVAL R");
  EXPECT_EQ(t.Var("R"), "1");
  t.Run("MATH 5/0");
  EXPECT_EQ(t.host.state.win.calcResult, "*ERR-DIV");
}

}  // namespace
}  // namespace vor
