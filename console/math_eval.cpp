#include "math_eval.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace vor {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A value too large or too small for a double reads as infinity or zero, the way the
// number would have overflowed or vanished.
double OutOfRangeValue(std::string_view mantissa, std::string_view exponent) {
  long e10 = 0;
  bool seenPoint = false, seenNonZero = false;
  for (char c : mantissa) {
    if (c == '.') {
      seenPoint = true;
    } else if (!seenNonZero) {
      if (c != '0') {
        seenNonZero = true;
        if (seenPoint) e10 -= 1;
      } else if (seenPoint) {
        e10 -= 1;
      }
    } else if (!seenPoint) {
      e10 += 1;
    }
  }
  if (!seenNonZero) return 0;
  long exp = 0;
  bool negExp = false;
  for (char c : exponent) {
    if (c == '-') negExp = true;
    else if (IsDigit(c) && exp < 100000000) exp = exp * 10 + (c - '0');
  }
  e10 += negExp ? -exp : exp;
  return e10 > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

double ExprValue(std::string_view t) {
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  const size_t start = i;
  size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  const size_t mantissaEnd = i;
  size_t end = i;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < t.size() && IsDigit(t[j])) ++j, ++expDigits;
    if (expDigits > 0) end = j;
  }
  double v = 0;
  // from_chars, not strtod: the decimal point must not follow the user's locale.
  auto [ptr, ec] = std::from_chars(t.data() + start, t.data() + end, v, std::chars_format::general);
  (void)ptr;
  if (ec == std::errc::result_out_of_range)
    v = OutOfRangeValue(t.substr(start, mantissaEnd - start),
                        t.substr(mantissaEnd, end - mantissaEnd));
  else if (ec != std::errc())
    v = 0;
  return neg ? -v : v;
}

namespace {

// A number as to_chars writes it in scientific form ("-d.ddde+XX"): its sign, its
// digits without the point, and its exponent.
struct Scientific {
  bool neg = false;
  std::string digits;
  int exp = 0;
};

Scientific SplitScientific(std::string_view sci) {
  Scientific r;
  if (!sci.empty() && sci.front() == '-') {
    r.neg = true;
    sci.remove_prefix(1);
  }
  const size_t ePos = sci.find('e');
  for (char c : sci.substr(0, ePos))
    if (IsDigit(c)) r.digits.push_back(c);
  std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                  r.exp);
  return r;
}

}  // namespace

std::string DoubleText(double value) {
  if (value == 0 || !std::isfinite(value)) return "0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  auto [neg, digits, exp] =
      SplitScientific(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = neg ? "-" : "";
  if (exp >= 15 || exp < -4) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exp < 0 ? "E-" : "E+";
    std::string e = std::to_string(std::abs(exp));
    if (e.size() < 2) e.insert(e.begin(), '0');
    out += e;
  } else if (exp >= 0) {
    const size_t whole = static_cast<size_t>(exp) + 1;
    if (digits.size() <= whole) {
      out += digits + std::string(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  } else {
    out += "." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  }
  return out;
}

std::optional<int64_t> ToFixedPoint(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  if (value == 0) return 0;
  // Rounded on the value's shortest decimal text, not on its binary neighbour: .00015
  // is a half and goes to .0002, as the text says.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  auto [neg, digits, exp] =
      SplitScientific(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
  const long wholeDigits = static_cast<long>(exp) + 5;  // digits before the point of value * 10^4
  if (wholeDigits > 19) return std::nullopt;
  uint64_t mag = 0;
  for (long k = 0; k < wholeDigits; ++k)
    mag = mag * 10 + (static_cast<size_t>(k) < digits.size() ? digits[static_cast<size_t>(k)] - '0' : 0);
  std::string_view rest;
  if (wholeDigits >= 0 && static_cast<size_t>(wholeDigits) < digits.size())
    rest = std::string_view(digits).substr(static_cast<size_t>(wholeDigits));
  else if (wholeDigits < 0)
    rest = {};  // below a half of the last place: rounds to zero
  if (!rest.empty() && wholeDigits >= 0) {
    const bool aboveHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string_view::npos);
    const bool half = rest[0] == '5' && !aboveHalf;
    if (aboveHalf || (half && (mag & 1))) ++mag;
  }
  constexpr uint64_t kMax = 9223372036854775807ULL;
  if (mag > kMax + (neg ? 1 : 0)) return std::nullopt;
  return neg ? static_cast<int64_t>(uint64_t{0} - mag) : static_cast<int64_t>(mag);
}

std::string FixedPointText(int64_t x) {
  const bool neg = x < 0;
  const uint64_t mag = neg ? uint64_t{0} - static_cast<uint64_t>(x) : static_cast<uint64_t>(x);
  const uint64_t whole = mag / 10000, frac = mag % 10000;
  if (mag == 0) return "0";
  std::string out = neg ? "-" : "";
  if (whole != 0) out += std::to_string(whole);
  if (frac != 0) {
    std::string f = std::to_string(frac);
    f.insert(f.begin(), 4 - f.size(), '0');
    while (f.back() == '0') f.pop_back();
    out += "." + f;
  }
  return out;
}

namespace {

constexpr const char* kErrEmpty = "*ERR-?";
constexpr const char* kErrToken = "*ERR-TOKEN";
constexpr const char* kErrParens = "*ERR-()";
constexpr const char* kErrDiv = "*ERR-DIV";
constexpr const char* kErrSign = "*ERR-SINAL";
// A value the four decimals cannot hold, or a power with no real value, has no error
// text of its own; it is reported as an unusable expression rather than as a number.
constexpr const char* kErrRange = "*ERR-?";

struct ExprToken {
  int16_t kind = 0;  // 1 number, 2 operator, 0 empty
  std::string text;
};

// One evaluation's state; a fresh evaluator per expression, so evaluations never meet.
class ExprEvaluator {
 public:
  std::string Evaluate(const std::string& expression);

 private:
  static std::string StripSpaces(const std::string& text);
  bool CheckExprCharacters();
  bool CheckParentheses();
  bool TokenizeExprGroup(const std::string& group);
  bool ReduceExprGroup(std::string& value);
  bool ReduceOperator(char op);
  size_t FindExprToken(std::string_view op, size_t start) const;
  bool Fail(const char* text) {
    error_ = true;
    errorText_ = text;
    return false;
  }

  std::string working_;
  bool error_ = false;
  std::string errorText_;
  std::vector<ExprToken> rawRows_;
  std::vector<ExprToken> ExprTokenTable;
};

std::string ExprEvaluator::StripSpaces(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ') out.push_back(c);
  return out;
}

bool ExprEvaluator::CheckExprCharacters() {
  static constexpr std::string_view kAllowed = "()0123456789+-/*.E";
  for (char c : working_)
    if (kAllowed.find(c) == std::string_view::npos) return Fail(kErrToken);
  return true;
}

bool ExprEvaluator::CheckParentheses() {
  long depth = 0;
  for (char c : working_) {
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth == 0) return Fail(kErrParens);
      --depth;
    }
  }
  return depth == 0 || Fail(kErrParens);
}

bool ExprEvaluator::TokenizeExprGroup(const std::string& group) {
  // Cutting: numbers gather in the current row; each sign is a row of its own and
  // leaves the row after it current (empty after a trailing sign).
  rawRows_.assign(1, ExprToken{});
  ExprTokenTable.clear();
  for (char c : group) {
    if (IsDigit(c) || c == '.') {
      rawRows_.back().kind = 1;
      rawRows_.back().text.push_back(c);
    } else {
      if (!rawRows_.back().text.empty()) rawRows_.emplace_back();
      rawRows_.back() = ExprToken{2, std::string(1, c)};
      rawRows_.emplace_back();
    }
  }
  // Folding: every "+" and "-" becomes the sign of the number after it.
  const ExprToken none;
  auto row = [&](size_t i) -> const ExprToken& { return i < rawRows_.size() ? rawRows_[i] : none; };
  auto isSign = [](const ExprToken& r) { return r.kind == 2 && (r.text == "+" || r.text == "-"); };
  if (rawRows_[0].kind == 2 && rawRows_[0].text != "-") return Fail(kErrSign);
  for (size_t i = 0; i < rawRows_.size();) {
    const ExprToken& r = rawRows_[i];
    if (r.kind == 1) {
      ExprTokenTable.push_back(r);
      ++i;
    } else if (!isSign(r)) {
      ExprTokenTable.push_back(ExprToken{2, r.text});  // "*", "/", "E" or the empty row
      ++i;
    } else if (row(i + 1).kind == 1) {
      ExprTokenTable.push_back(ExprToken{1, r.text + row(i + 1).text});
      i += 2;
    } else if (isSign(row(i + 1))) {
      const std::string& after = row(i + 2).text;
      ExprTokenTable.push_back(ExprToken{1, r.text == row(i + 1).text ? after : "-" + after});
      i += 3;
    } else {
      return Fail(kErrSign);
    }
  }
  return true;
}

size_t ExprEvaluator::FindExprToken(std::string_view op, size_t start) const {
  for (size_t i = start; i < ExprTokenTable.size(); ++i)
    if (ExprTokenTable[i].text == op) return i;
  return std::string::npos;
}

// Every occurrence of op, first to last, combines the token before it with the token
// after it; the result replaces the left token as a 15-digit text. One pass over the
// table does what taking the first occurrence again and again would do.
bool ExprEvaluator::ReduceOperator(char op) {
  const std::string_view opText(&op, 1);
  std::vector<ExprToken> out;
  out.reserve(ExprTokenTable.size());
  size_t i = 0;
  for (;;) {
    const size_t at = FindExprToken(opText, i);
    const size_t copyEnd = at == std::string::npos ? ExprTokenTable.size() : at;
    for (size_t k = i; k < copyEnd; ++k) out.push_back(std::move(ExprTokenTable[k]));
    if (at == std::string::npos) break;
    const double left = out.empty() ? 0 : ExprValue(out.back().text);
    const double right = at + 1 < ExprTokenTable.size() ? ExprValue(ExprTokenTable[at + 1].text) : 0;
    double r = 0;
    if (op == 'E') {
      r = std::pow(left, right);
    } else if (op == '/') {
      if (right == 0) return Fail(kErrDiv);
      r = left / right;
    } else {
      r = left * right;
    }
    if (!std::isfinite(r)) return Fail(kErrRange);
    if (out.empty()) out.push_back(ExprToken{1, DoubleText(r)});
    else out.back().text = DoubleText(r);
    i = at + 2;
  }
  ExprTokenTable = std::move(out);
  return true;
}

bool ExprEvaluator::ReduceExprGroup(std::string& value) {
  if (!ReduceOperator('E') || !ReduceOperator('/') || !ReduceOperator('*')) return false;
  if (ExprTokenTable.empty()) ExprTokenTable.emplace_back();
  if (ExprTokenTable.size() > 1) {
    int64_t sum = 0;
    for (const ExprToken& t : ExprTokenTable) {
      std::optional<int64_t> f = ToFixedPoint(ExprValue(t.text));
      if (!f || __builtin_add_overflow(sum, *f, &sum)) return Fail(kErrRange);
    }
    ExprTokenTable[0].text = FixedPointText(sum);
  }
  std::optional<int64_t> f = ToFixedPoint(ExprValue(ExprTokenTable[0].text));
  if (!f) return Fail(kErrRange);
  value = FixedPointText(*f);
  return true;
}

std::string ExprEvaluator::Evaluate(const std::string& expression) {
  error_ = false;
  working_ = StripSpaces(expression);
  for (char& c : working_)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (working_.empty()) return kErrEmpty;
  if (!CheckExprCharacters() || !CheckParentheses()) return errorText_;

  // Innermost groups first: each ")" closes the group opened by the last "(" before it,
  // and the group's value joins directly what stands before and after it. Keeping the
  // open groups on a stack gives the same order as rescanning from the left, in one pass.
  std::vector<std::string> open(1);
  std::string value;
  for (char c : working_) {
    if (c == '(') {
      open.emplace_back();
    } else if (c == ')') {
      std::string group = std::move(open.back());
      open.pop_back();
      if (!TokenizeExprGroup(group) || !ReduceExprGroup(value)) return errorText_;
      open.back() += value;
    } else {
      open.back().push_back(c);
    }
  }
  if (!TokenizeExprGroup(open.back()) || !ReduceExprGroup(value)) return errorText_;
  return value;
}

}  // namespace

std::string EvaluateExpression(const std::string& expression) {
  ExprEvaluator evaluator;
  return evaluator.Evaluate(expression);
}

}  // namespace vor
