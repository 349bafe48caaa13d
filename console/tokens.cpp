#include "tokens.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "host.h"

namespace vor {

namespace {

// How a word reads each character: "=", ",", ":", a blank and a double quote end it and
// are left out; a CR ends it and stays in; "(" and ")" are left out.
enum class CharClass : unsigned char { Plain, Ends, Cr, Bracket };

constexpr std::array<CharClass, 256> kWordChars = [] {
  std::array<CharClass, 256> t{};
  for (unsigned char c : {'=', ',', ':', ' ', '"'}) t[c] = CharClass::Ends;
  t['\r'] = CharClass::Cr;
  t['('] = t[')'] = CharClass::Bracket;
  return t;
}();

}  // namespace

void NextToken(std::string_view text, std::string& token, int& position, QuoteRule quotes) {
  const int len = static_cast<int>(text.size());
  if (position > len) return;
  if (position < 1) position = 1;
  if (text[position - 1] == '"') {
    const size_t open = static_cast<size_t>(position) - 1;
    const size_t from = quotes == QuoteRule::Keep ? open : open + 1;
    size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) {
      token.assign(text.substr(from));
      position = len + 1;
    } else if (quotes == QuoteRule::Keep) {
      token.assign(text.substr(from, close + 1 - from));
      position = static_cast<int>(close) + 2;
    } else {
      token.assign(text.substr(from, close - from));
      position = static_cast<int>(close) + 1;
    }
    return;
  }
  // Find where the word ends, then take it in one piece: a delimiter is not part of it,
  // a CR is, and the text's last character only when the word starts on it.
  const size_t from = static_cast<size_t>(position) - 1;
  const size_t last = static_cast<size_t>(len) - 1;
  size_t i = from, end;
  bool brackets = false;
  for (;;) {
    while (i + 1 < last && kWordChars[static_cast<unsigned char>(text[i])] == CharClass::Plain) ++i;
    const CharClass k = kWordChars[static_cast<unsigned char>(text[i++])];
    if (k == CharClass::Ends) {
      end = i - 1;
      break;
    }
    if (k == CharClass::Bracket) brackets = true;
    if (k == CharClass::Cr || i >= last) {
      end = i;
      break;
    }
  }
  token.clear();
  token.append(text.data() + from, end - from);
  if (brackets) std::erase_if(token, [](char c) { return c == '(' || c == ')'; });
  position = static_cast<int>(i) + 1;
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

namespace {

// The common cases of a word's leading number, read without the general parse: no number
// at all, or a plain whole one of at most maxDigits digits (sign and leading blanks
// allowed) that no fraction, exponent or further digit follows. Other: anything else.
struct PlainNumber {
  enum Kind { None, Whole, Other } kind;
  bool negative;
  long magnitude;
};

PlainNumber ReadPlainNumber(std::string_view t, size_t maxDigits) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  if (i == t.size()) return {PlainNumber::None, false, 0};
  const char c = t[i];
  if ((c < '0' || c > '9') && c != '+' && c != '-' && c != '.' && c != '&')
    return {PlainNumber::None, false, 0};
  size_t j = i + (c == '+' || c == '-');
  const size_t first = j;
  long v = 0;
  while (j < t.size() && j - first < maxDigits && t[j] >= '0' && t[j] <= '9') v = v * 10 + (t[j++] - '0');
  const bool whole = j > first && (j == t.size() || (t[j] != '.' && t[j] != 'E' && t[j] != 'e' &&
                                                      t[j] != 'D' && t[j] != 'd' &&
                                                      (t[j] < '0' || t[j] > '9')));
  if (!whole) return {PlainNumber::Other, false, 0};
  return {PlainNumber::Whole, c == '-', v};
}

}  // namespace

double LeadingNumber(std::string_view t) {
  const PlainNumber plain = ReadPlainNumber(t, 15);
  if (plain.kind == PlainNumber::None) return 0;
  if (plain.kind == PlainNumber::Whole) {
    const double v = static_cast<double>(plain.magnitude);
    return plain.negative ? -v : v;
  }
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

std::optional<int> LeadingInt16(std::string_view t) {
  // Most words are no number or a short whole one: read those here, the rest as reals.
  const PlainNumber plain = ReadPlainNumber(t, 6);
  if (plain.kind == PlainNumber::None) return 0;
  if (plain.kind == PlainNumber::Other) return Round16(LeadingNumber(t));
  const long v = plain.negative ? -plain.magnitude : plain.magnitude;
  if (v < -32768 || v > 32767) return std::nullopt;
  return static_cast<int>(v);
}

std::string_view DecimalText(long value, char (&buffer)[24]) {
  char* from = buffer + 1;
  const auto r = std::to_chars(from, buffer + sizeof buffer, value);
  if (value >= 0) *--from = ' ';
  return std::string_view(from, static_cast<size_t>(r.ptr - from));
}

std::string DecimalText(long value) {
  char buffer[24];
  return std::string(DecimalText(value, buffer));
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
  for (char& c : out) c = UpperAscii(c);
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

enum class Builtin : unsigned char {
  None, Ramdisk, Date, Time, MouseX, MouseY, MouseButton, GrMouseX, GrMouseY, GrButton,
  Joy0H, Joy0V, JoyBut0, Joy1H, Joy1V, JoyBut1, DrawQa, DrawTa,
};

struct BuiltinName {
  std::string_view name;
  Builtin id;
};

constexpr BuiltinName kBuiltins[] = {
    {"RAMDISK$", Builtin::Ramdisk}, {"DATE$", Builtin::Date},         {"TIME$", Builtin::Time},
    {"MOUSEX", Builtin::MouseX},    {"MOUSEY", Builtin::MouseY},     {"MOUSEBUTTON", Builtin::MouseButton},
    {"GRMOUSEX", Builtin::GrMouseX}, {"GRMOUSEY", Builtin::GrMouseY}, {"GRBUTTON", Builtin::GrButton},
    {"JOY0HVAL", Builtin::Joy0H},   {"JOY0VVAL", Builtin::Joy0V},    {"JOYBUT0", Builtin::JoyBut0},
    {"JOY1HVAL", Builtin::Joy1H},   {"JOY1VVAL", Builtin::Joy1V},    {"JOYBUT1", Builtin::JoyBut1},
    {"DRAWQA", Builtin::DrawQa},    {"DRAWTA", Builtin::DrawTa},
};

// A built-in name in any letter case. Most words are turned away by their length or
// first letter before any name is compared.
Builtin FindBuiltin(std::string_view word) {
  if (word.size() < 5 || word.size() > 11) return Builtin::None;
  switch (word[0] | 0x20) {
    case 'd': case 'g': case 'j': case 'm': case 'r': case 't': break;
    default: return Builtin::None;
  }
  for (const BuiltinName& b : kBuiltins)
    if (b.name.size() == word.size() && EqualsIgnoreCase(b.name, word)) return b.id;
  return Builtin::None;
}

void BuiltinText(const Host& host, Builtin id, std::string& result) {
  const HostState& s = host.state;
  const WindowValues& w = s.win;
  switch (id) {
    case Builtin::None: case Builtin::Ramdisk: result.clear(); break;
    case Builtin::Date: result = DateText(host.clock); break;
    case Builtin::Time: result = TimeText(host.clock); break;
    case Builtin::MouseX: result = DecimalText(s.ConsoleMouseX); break;
    case Builtin::MouseY: result = DecimalText(s.ConsoleMouseY); break;
    case Builtin::MouseButton: result = DecimalText(s.ConsoleMouseButton); break;
    case Builtin::GrMouseX: result = DecimalText(s.GrMouseX); break;
    case Builtin::GrMouseY: result = DecimalText(s.GrMouseY); break;
    case Builtin::GrButton: result = DecimalText(s.GrMouseButton); break;
    case Builtin::Joy0H: result = w.joystickLabels[0][0]; break;
    case Builtin::Joy0V: result = w.joystickLabels[0][1]; break;
    case Builtin::JoyBut0: result = w.joystickLabels[0][2]; break;
    case Builtin::Joy1H: result = w.joystickLabels[1][0]; break;
    case Builtin::Joy1V: result = w.joystickLabels[1][1]; break;
    case Builtin::JoyBut1: result = w.joystickLabels[1][2]; break;
    case Builtin::DrawQa: result = DecimalText(s.DrawAspect); break;
    case Builtin::DrawTa: result = DecimalText(s.DrawTurnAngle); break;
  }
}

}  // namespace

OperandView ResolveOperand(const Host& host, std::string_view operand, std::string_view preset,
                           std::string& scratch) {
  OperandView r;
  if (operand.empty()) {
    r.numberKnown = true;  // the first free row matches, and a free row holds no value
    return r;
  }
  if (operand[0] == '"') {
    r.value = operand;
    r.numberKnown = host.profile.numberRule == NumberRule::Int16;  // a quote is no number: 0
  } else {
    bool number;
    if (host.profile.numberRule == NumberRule::ShortThenReal) {
      // Any number is its own value: 0.5, or one beyond 16 bits.
      number = LeadingNumber(operand) != 0;
    } else {
      // A word that starts with a letter (most names) holds no number.
      const char c = UpperAscii(operand[0]);
      std::optional<int> n = c >= 'A' && c <= 'Z' ? 0 : LeadingInt16(operand);
      // Beyond 16 bits: the preset stands and built-ins are not consulted, unless the
      // profile leaves such a word unguarded.
      if (!n) {
        r.failed = host.profile.failuresReachCaller;
        r.value = preset;
        return r;
      }
      number = *n != 0;
      r.number = *n;
      r.numberKnown = true;
    }
    if (number) {
      r.value = operand;
    } else {
      // Rows fill from 0 upward and are never freed: the first free row ends the names.
      r.value = preset;
      for (const VariableRow& row : host.state.VariableTable) {
        if (row.name.empty()) break;
        if (row.name == operand) {
          r.value = row.value;
          break;
        }
      }
      if (r.value.empty()) r.value = operand;                // a word that names nothing is itself
      else r.numberKnown = false;
    }
  }
  // Built-in names, compared upper-cased after the variables, so that they win.
  if (host.profile.builtinOperand) {
    char small[32];
    std::string large;
    std::string_view upper;
    if (operand.size() <= sizeof small) {
      for (size_t i = 0; i < operand.size(); ++i) small[i] = UpperAscii(operand[i]);
      upper = std::string_view(small, operand.size());
    } else {
      large = UpperAscii(operand);
      upper = large;
    }
    scratch.assign(r.value);
    if (host.profile.builtinOperand(upper, scratch)) {
      r.value = scratch;
      r.numberKnown = false;
      return r;
    }
  }
  const Builtin id = FindBuiltin(operand);
  if (id == Builtin::None || (id == Builtin::Ramdisk && !host.profile.ramdiskBuiltin)) return r;
  BuiltinText(host, id, scratch);
  r.value = scratch;
  r.numberKnown = false;
  return r;
}

bool OperandValue(const Host& host, std::string& operand, std::string& result) {
  std::string scratch;
  const OperandView r = ResolveOperand(host, operand, result, scratch);
  if (r.failed) return false;
  if (r.value.data() == scratch.data() && r.value.size() == scratch.size()) result = std::move(scratch);
  else if (r.value.data() != result.data() || r.value.size() != result.size()) result.assign(r.value);
  for (char& c : operand) c = UpperAscii(c);
  return true;
}

void SetVariable(HostState& state, std::string_view name, std::string_view value) {
  // An empty name stores nothing: it would otherwise sit in a free row as a ghost.
  if (name.empty()) return;
  for (VariableRow& row : state.VariableTable) {
    if (row.name.empty()) row.name = name;
    else if (row.name != name) continue;
    row.value = value;
    return;
  }
}

bool EvaluatePrintList(const Host& host, const std::string& list, std::string& result) {
  std::string copy;
  copy.reserve(list.size() + 1);
  copy.assign(list).push_back(' ');
  const int len = static_cast<int>(list.size());
  std::string out, item, scratch;
  int pos = 1;
  do {
    NextToken(copy, item, pos, host.profile.quotes);
    if (host.profile.printListRemovesBlanks) std::erase(item, ' ');
    const OperandView v = ResolveOperand(host, item, item, scratch);  // preset: the item
    if (v.failed) return false;
    out.append(v.value).push_back(' ');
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
