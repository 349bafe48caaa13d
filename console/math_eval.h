// MATH expressions: a small calculator language evaluated to a number text or an
// error text ("*ERR-?", "*ERR-TOKEN", "*ERR-()", "*ERR-DIV", "*ERR-SINAL").
//
// Numbers, "+", "-", "*", "/", "E" (power, left to right) and parentheses. Work is done
// on texts: every intermediate value is written back as a 15-digit text, and each
// parenthesised group is rounded to four decimals (halves to even) before it replaces
// the group, so (1/3)*3 is .9999 while 1/3*3 is 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vor {

std::string EvaluateExpression(const std::string& expression);

// Building blocks of the evaluator, for the calculator and for tests.

// The number at the start of a text (sign, digits, point, digits, exponent); 0 when
// the text does not start with a number.
double ExprValue(std::string_view text);
// A double as up to 15 significant digits, exponent form when very large or small,
// no zero before the point (".5", "-.5", "1E+20").
std::string DoubleText(double value);
// Rounds to ten-thousandths, halves to even; nullopt outside the fixed-point range.
std::optional<int64_t> ToFixedPoint(double value);
// ".5", "-.25", "3", "1.0001".
std::string FixedPointText(int64_t tenThousandths);

}  // namespace vor
