#include "tokens.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "host.h"

namespace vor {

void NextToken(const std::string& text, std::string& token, int& position, QuoteRule quotes) {
  const int len = static_cast<int>(text.size());
  if (position > len) return;
  if (position < 1) position = 1;
  token.clear();
  if (text[position - 1] == '"') {
    const size_t open = static_cast<size_t>(position) - 1;
    const size_t from = quotes == QuoteRule::Keep ? open : open + 1;
    size_t close = text.find('"', open + 1);
    if (close == std::string::npos) {
      token.assign(text, from, std::string::npos);
      position = len + 1;
    } else if (quotes == QuoteRule::Keep) {
      token.assign(text, from, close + 1 - from);
      position = static_cast<int>(close) + 2;
    } else {
      token.assign(text, from, close - from);
      position = static_cast<int>(close) + 1;
    }
    return;
  }
  for (;;) {
    char c = text[position - 1];
    bool skip = c == '=' || c == ',' || c == ':' || c == '(' || c == ')' || c == ' ' || c == '"';
    if (!skip) token.push_back(c);
    ++position;
    if (c == '=' || c == ',' || c == ':' || c == ' ' || c == '"' || c == '\r') break;
    if (position >= len) break;
  }
}

void SkipSpaces(const std::string& text, int& position) {
  if (position < 1) position = 1;
  const int len = static_cast<int>(text.size());
  if (text.empty() || position > len || text[position - 1] != ' ') return;
  while (position <= len && text[position - 1] == ' ') ++position;
  if (position > len) position = len + 2;
}

void RemoveSpaces(const std::string& text, std::string& result) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ') out.push_back(c);
  result = std::move(out);
}

void RemoveCarriageReturns(std::string& text) { std::erase(text, '\r'); }
void RemoveLineFeeds(std::string& text) { std::erase(text, '\n'); }

void RemoveLineBreaks(const std::string& text, std::string& result) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') out.push_back(c);
  result = std::move(out);
}

double LeadingNumber(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  if (i + 1 < t.size() && t[i] == '&' && (t[i + 1] == 'H' || t[i + 1] == 'h')) {
    double v = 0;
    bool any = false;
    for (i += 2; i < t.size(); ++i) {
      char c = t[i];
      int d = (c >= '0' && c <= '9')   ? c - '0'
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                       : -1;
      if (d < 0) break;
      v = v * 16 + d;
      any = true;
    }
    return any ? v : 0;
  }
  size_t start = i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;
  size_t mantissaEnd = i;
  const bool more = i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd');
  if (!more && digits <= 15 && t.substr(start, i - start).find('.') == std::string_view::npos) {
    // Plain whole numbers, the common case, without the cost of strtod.
    double v = 0;
    bool neg = false;
    for (size_t k = start; k < i; ++k) {
      if (t[k] == '-') neg = true;
      else if (t[k] != '+') v = v * 10 + (t[k] - '0');
    }
    return neg ? -v : v;
  }
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j, ++expDigits;
    if (expDigits > 0) mantissaEnd = j;
  }
  std::string num(t.substr(start, mantissaEnd - start));
  for (char& c : num)
    if (c == 'D' || c == 'd') c = 'E';
  double v = ReadCNumber(num);
  if (!std::isfinite(v)) return v > 0 ? 1e308 : -1e308;
  return v;
}

double ReadCNumber(std::string_view t) {
  bool neg = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    neg = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty() || t[0] == '+' || t[0] == '-') return 0;
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec == std::errc::result_out_of_range) {
    // Which way it left the range: a negative exponent underflows.
    const size_t e = t.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < t.size() && t[e + 1] == '-';
    v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (ec != std::errc()) {
    v = 0;
  }
  return neg ? -v : v;
}

std::string CNumberText(double value, bool fixed, int precision) {
  char buf[400];  // a fixed double has at most 309 digits before its point
  auto r = std::to_chars(buf, buf + sizeof buf, value,
                         fixed ? std::chars_format::fixed : std::chars_format::general, precision);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

std::optional<int> Round16(double value) {
  if (value >= -32768.0 && value <= 32767.0 && value == static_cast<int>(value))
    return static_cast<int>(value);  // already whole: the common case
  if (std::isnan(value)) return std::nullopt;
  double r = std::nearbyint(value);  // default rounding: halves to even
  if (r < -32768.0 || r > 32767.0) return std::nullopt;
  return static_cast<int>(r);
}

std::optional<int> LeadingInt16(std::string_view text) { return Round16(LeadingNumber(text)); }

std::string DecimalText(long value) {
  std::string s = std::to_string(value);
  if (value >= 0) s.insert(s.begin(), ' ');
  return s;
}

void AppendKeepingNewest(std::string& text, std::string_view more, size_t limit) {
  if (text.size() + more.size() <= limit) {
    text += more;
    return;
  }
  if (more.size() >= limit) {
    text.assign(more.substr(more.size() - limit));
  } else {
    const size_t drop = text.size() + more.size() - limit;
    const bool atLineStart = text[drop - 1] == '\n' || (text[drop - 1] == '\r' && text[drop] != '\n');
    text.erase(0, drop);
    text += more;
    if (atLineStart) return;
  }
  // Cut to a whole line when one is left, so no half line leads the text.
  const size_t end = text.find_first_of("\r\n");
  if (end == std::string::npos) return;
  size_t from = end + 1;
  if (text[end] == '\r' && from < text.size() && text[from] == '\n') ++from;
  if (from < text.size()) text.erase(0, from);  // one line alone keeps its end
}

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

namespace {

// Built-in names, looked up after the operand has been upper-cased.
bool BuiltinValue(const Host& host, const std::string& name, std::string& result) {
  const HostState& s = host.state;
  const WindowValues& w = s.win;
  if (name == "DATE$") result = DateText(host.clock);
  else if (name == "TIME$") result = TimeText(host.clock);
  else if (name == "MOUSEX") result = DecimalText(s.ConsoleMouseX);
  else if (name == "MOUSEY") result = DecimalText(s.ConsoleMouseY);
  else if (name == "MOUSEBUTTON") result = DecimalText(s.ConsoleMouseButton);
  else if (name == "GRMOUSEX") result = DecimalText(s.GrMouseX);
  else if (name == "GRMOUSEY") result = DecimalText(s.GrMouseY);
  else if (name == "GRBUTTON") result = DecimalText(s.GrMouseButton);
  else if (name == "JOY0HVAL") result = w.joystickLabels[0][0];
  else if (name == "JOY0VVAL") result = w.joystickLabels[0][1];
  else if (name == "JOYBUT0") result = w.joystickLabels[0][2];
  else if (name == "JOY1HVAL") result = w.joystickLabels[1][0];
  else if (name == "JOY1VVAL") result = w.joystickLabels[1][1];
  else if (name == "JOYBUT1") result = w.joystickLabels[1][2];
  else if (name == "DRAWQA") result = DecimalText(s.DrawAspect);
  else if (name == "DRAWTA") result = DecimalText(s.DrawTurnAngle);
  else return false;
  return true;
}

}  // namespace

bool OperandValue(const Host& host, std::string& operand, std::string& result) {
  if (operand.empty() || operand[0] != '"') {
    bool number;
    if (host.profile.numberRule == NumberRule::ShortThenReal) {
      // Any number is its own value: 0.5, or one beyond 16 bits.
      number = LeadingNumber(operand) != 0;
    } else {
      std::optional<int> n = LeadingInt16(operand);
      // Beyond 16 bits: the preset stands and built-ins are not consulted, unless the
      // profile leaves such a word unguarded.
      if (!n) return !host.profile.failuresReachCaller;
      number = *n != 0;
    }
    if (number) {
      result = operand;
    } else if (operand.empty()) {
      result.clear();  // the first free row matches, and a free row holds no value
    } else {
      // Rows fill from 0 upward and are never freed: the first free row ends the names.
      for (const VariableRow& row : host.state.VariableTable) {
        if (row.name.empty()) break;
        if (row.name == operand) {
          result = row.value;
          break;
        }
      }
      if (result.empty()) result = operand;
    }
  } else {
    result = operand;
  }
  operand = UpperAscii(operand);
  if (host.profile.builtinOperand && host.profile.builtinOperand(operand, result)) return true;
  if (operand == "RAMDISK$" && host.profile.ramdiskBuiltin) {
    result.clear();
    return true;
  }
  BuiltinValue(host, operand, result);
  return true;
}

void SetVariable(HostState& state, const std::string& name, const std::string& value) {
  // An empty name stores nothing: it would otherwise sit in a free row as a ghost.
  if (name.empty()) return;
  for (VariableRow& row : state.VariableTable) {
    if (row.name.empty() || row.name == name) {
      row.name = name;
      row.value = value;
      return;
    }
  }
}

bool EvaluatePrintList(const Host& host, const std::string& list, std::string& result) {
  const std::string copy = list + " ";
  const int len = static_cast<int>(list.size());
  std::string out, token, item;
  int pos = 1;
  do {
    NextToken(copy, token, pos, host.profile.quotes);
    if (host.profile.printListRemovesBlanks) RemoveSpaces(token, item);
    else item = token;
    std::string value = item;
    if (!OperandValue(host, item, value)) return false;
    out += value;
    out.push_back(' ');
  } while (pos <= len);
  result = std::move(out);
  return true;
}

void EvaluateWordList(const Host& host, const std::string& list, std::string& result) {
  const int len = static_cast<int>(list.size());
  std::string out, token;
  int pos = 1;
  while (pos <= len) {
    int before = pos;
    NextToken(list, token, pos);
    std::string value;
    OperandValue(host, token, value);
    out += value;
    out.push_back(' ');
    if (pos == before) break;
  }
  result = std::move(out);
}

void InitInterpreterTables(HostState& state) {
  state.ProgramLineLimit = kMaxProgramLine;
  for (const char* name : {"GRDRAWH", "GRDRAWV"}) {
    bool present = false;
    for (const VariableRow& row : state.VariableTable) present |= row.name == name;
    if (!present) SetVariable(state, name, "");
  }
}

}  // namespace vor
