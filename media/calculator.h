// The calculator's arithmetic beside the MATH evaluator: its "=" and the binary
// reading of a result.
#pragma once

#include <cstdint>
#include <string>

namespace vor {

struct HostState;

// Sum of 2^(length - position) over the positions (from 1) that hold "1"; any other
// character counts as 0.
int32_t ConvertFromBinary(const std::string& binary);
// Bits characters of "0" and "1", lowest bit last; the number is halved towards zero.
std::string ConvertToBinary(int32_t number, uint8_t bits);

// "=": the result box gets the expression's value; returns the binary box's text.
std::string CalculatorEquals(HostState& state);

}  // namespace vor
