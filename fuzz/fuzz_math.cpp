// MATH expressions of any bytes: an answer or an error text, never a crash or a hang.
#include <cstdint>
#include <string>

#include "math_eval.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string expr(reinterpret_cast<const char*>(data), size);
  std::string r = vor::EvaluateExpression(expr);
  (void)r;
  return 0;
}
