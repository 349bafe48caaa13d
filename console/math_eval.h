// MATH expressions: a small calculator language evaluated to a number text or an
// error text ("*ERR-?", "*ERR-TOKEN", "*ERR-()", "*ERR-DIV", "*ERR-SINAL").
#pragma once

#include <string>

namespace vor {

std::string EvaluateExpression(const std::string& expression);

}  // namespace vor
