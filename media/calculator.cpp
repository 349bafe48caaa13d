#include "calculator.h"

#include "host_state.h"
#include "math_eval.h"

namespace vor {

int32_t ConvertFromBinary(const std::string& binary) {
  // Wrapping as the old 32-bit sum did: past 31 digits the high ones fall off, never
  // an overflow.
  uint32_t sum = 0;
  const size_t len = binary.size();
  for (size_t pos = 1; pos <= len; ++pos)
    if (binary[pos - 1] == '1' && len - pos < 32) sum += 1u << (len - pos);
  return static_cast<int32_t>(sum);
}

std::string ConvertToBinary(int32_t number, uint8_t bits) {
  std::string out(bits, '0');
  for (int i = 1; i <= bits; ++i) {
    if (number % 2 != 0) out[static_cast<size_t>(bits - i)] = '1';
    number /= 2;
  }
  return out;
}

std::string CalculatorEquals(HostState& st) {
  const std::string expression = st.win.calcExpression;  // the evaluator gets a copy
  st.win.calcResult = EvaluateExpression(expression);
  return std::to_string(ConvertFromBinary(st.win.calcResult));
}

}  // namespace vor
