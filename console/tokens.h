// Text primitives under the interpreter: tokens, leading numbers, operands, variables.
// Positions are 1-based character positions, as the interpreter has always counted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vor {

struct Host;
struct HostState;
class Clock;

// How NextToken reads a word that begins with a double quote.
enum class QuoteRule {
  Drop,  // the word is what stands between the quotes; the position stays on the closing one
  Keep,  // the word keeps both quotes; the position moves past the closing one
};

// Without a closing quote a quoted word runs to the end of the text.
void NextToken(std::string_view text, std::string& token, int& position,
               QuoteRule quotes = QuoteRule::Drop);
void SkipSpaces(const std::string& text, int& position);
void RemoveSpaces(const std::string& text, std::string& result);
void RemoveCarriageReturns(std::string& text);
void RemoveLineFeeds(std::string& text);
void RemoveLineBreaks(const std::string& text, std::string& result);

// The number standing at the start of a text after blanks; 0 when there is none.
double LeadingNumber(std::string_view text);
// A number written the C way (optional sign, digits, optional point and digits, optional
// exponent), read whatever the process's locale: too large gives an infinity, too small
// zero, as strtod in the C locale does; text that is no number gives 0.
double ReadCNumber(std::string_view number);
// A number written the C way with printf's "%.<precision>f" (fixed) or "%.<precision>g"
// (general), whatever the process's locale.
std::string CNumberText(double value, bool fixed, int precision);
// Rounds halves to even into -32768..32767; nullopt when out of range.
std::optional<int> Round16(double value);
// Leading number with 16-bit rounding; nullopt when out of range.
std::optional<int> LeadingInt16(std::string_view text);

// Decimal text: a leading blank when not negative (" 10", "-4").
std::string DecimalText(long value);
// The same written into buffer (room for any long), without allocating.
std::string_view DecimalText(long value, char (&buffer)[24]);

// Appends more to a text that keeps only its newest limit bytes: when it grows past
// the limit the oldest text goes, up to the next line end when one is left.
void AppendKeepingNewest(std::string& text, std::string_view more, size_t limit);

// ASCII-only upper-casing and case-blind comparison, whatever the locale.
std::string UpperAscii(std::string_view s);
constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix);

// One operand's value, found without copying it: a view of the operand, of a variable's
// value, of the preset or of scratch (a built-in's text); valid while they stay as they
// are. numberKnown: number is what the value reads as under the profile's number rule,
// already read (a word is parsed once).
struct OperandView {
  std::string_view value;
  bool failed = false;  // see OperandValue
  bool numberKnown = false;
  int number = 0;
};
OperandView ResolveOperand(const Host& host, std::string_view operand, std::string_view preset,
                           std::string& scratch);
// False only under a profile whose failures reach the caller, for a word that reads as
// a number outside the 16-bit range.
bool OperandValue(const Host& host, std::string& operand, std::string& result);
void SetVariable(HostState& state, std::string_view name, std::string_view value);
// False when a word of the list failed (see OperandValue).
bool EvaluatePrintList(const Host& host, const std::string& list, std::string& result);
void EvaluateWordList(const Host& host, const std::string& list, std::string& result);
void InitInterpreterTables(HostState& state);

}  // namespace vor
