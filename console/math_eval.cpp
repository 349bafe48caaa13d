#include "math_eval.h"

namespace vor {

std::string EvaluateExpression(const std::string&) { return "*ERR-?"; }

}  // namespace vor
