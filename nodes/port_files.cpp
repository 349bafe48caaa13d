/*
 * Converts between per-terminal texts and the keyed lines of three settings files. For writing,
 * one formatter makes the records of all three files, and the save stops at the first file that
 * fails. For reading, the bytes are split into lines and start-up hands each line to an applier;
 * the record parsers here split such a line into terminal number and value. A key that names no
 * terminal gives -1, which the parsers turn into nullopt.
 */
#include "port_files.h"

#include <system_error>

#include "clock.h"
#include "datafolder.h"
#include "host.h"
#include "tokens.h"

namespace vor {

// For example "node7" becomes "NODE7", loses its prefix and gives 7. A bare "NODE" or an empty key
// has no digits left and gives -1.
int PortRecordTerminal(std::string_view key) {
  const std::string k = UpperAscii(key);
  if (k == "VBTERM") return 0;
  std::string_view digits = k;
  if (digits.starts_with("NODE")) digits.remove_prefix(4);
  // At most two digits pass, so the number built below cannot exceed 99.
  if (digits.empty() || digits.size() > 2) return -1;
  for (char c : digits)
    if (c < '0' || c > '9') return -1;
  if (digits.size() == 2 && digits[0] == '0') return -1;  // "05" is no terminal's key
  int n = (digits[0] - '0');
  if (digits.size() == 2) n = n * 10 + (digits[1] - '0');
  // "24" gives 2 * 10 + 4 = 24, the last terminal; "25" is well formed but gives -1, so callers
  // can index a TerminalTexts with any result that is not negative.
  return n < kTerminals ? n : -1;
}

namespace {

// The first word of a line as the interpreter's tokenizer reads it, and what follows
// it. The line gets its blank appended only for the tokenizer: the rest is taken from
// the line as it stands, so a value keeps its trailing blanks.
int KeyedTerminal(const std::string& line, std::string& rest) {
  std::string text = line + " ";
  int position = 1;
  SkipSpaces(text, position);
  std::string key;
  NextToken(text, key, position);
  int terminal = PortRecordTerminal(key);
  // The position counts from 1, so one is taken off for the index. The blank added to text can put
  // it past the end of line, hence the check before substr.
  size_t from = position < 1 ? 0 : static_cast<size_t>(position - 1);
  rest = from < line.size() ? line.substr(from) : std::string();
  return terminal;
}

// Each record is number, blank, value: terminal 3 with the value "2" gives " 3 2". An empty value
// still gets its record, so there are always kTerminals records.
std::string RecordsText(const TerminalTexts& values, bool emptyLineAfter) {
  std::string out;
  for (int n = 0; n < kTerminals; ++n) {
    out += DecimalText(n) + " " + values[static_cast<size_t>(n)] + "\r\n";
    if (emptyLineAfter) out += "\r\n";
  }
  return out;
}

}  // namespace

// Blanks inside the value go too: a rest of " 9600, n, 8, 1" gives "9600,n,8,1". Other characters,
// tabs included, are kept.
std::optional<PortRecord> ParseLineSettingsRecord(const std::string& line) {
  std::string rest;
  int terminal = KeyedTerminal(line, rest);
  if (terminal < 0) return std::nullopt;
  PortRecord r{terminal, {}};
  for (char c : rest)
    if (c != ' ' && c != '\r' && c != '\n') r.value.push_back(c);
  return r;
}

// A rest of "  ATH " with a line end gives "ATH ", its trailing blank kept.
std::optional<PortRecord> ParseTextRecord(const std::string& line) {
  std::string rest;
  int terminal = KeyedTerminal(line, rest);
  if (terminal < 0) return std::nullopt;
  size_t begin = rest.find_first_not_of(' ');
  // A rest that is empty or all blanks gives an empty value, not nullopt: the terminal was named,
  // its text is just empty.
  if (begin == std::string::npos) begin = rest.size();
  size_t end = rest.size();
  while (end > begin && (rest[end - 1] == '\r' || rest[end - 1] == '\n')) --end;
  return PortRecord{terminal, rest.substr(begin, end - begin)};
}

// For example "a", CR LF, LF, "b" gives three lines: "a", an empty one and "b".
std::vector<std::string> SplitFileLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0, i = 0;
  while (i < bytes.size()) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(bytes.substr(start, i - start));
      // The LF of a CR LF pair is skipped here, otherwise each pair would add an empty line.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  // A last line without a line end still counts, while a file that ends in one gets no extra empty
  // line.
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

std::string ComPortsFileText(const TerminalTexts& comPortBoxes) {
  return RecordsText(comPortBoxes, true);
}

std::string ModemCommandsFileText(const TerminalTexts& atBoxes) {
  return RecordsText(atBoxes, false);
}

std::string LineSettingsFileText(const TerminalTexts& settings) {
  return RecordsText(settings, true);
}

bool SaveNodeComPorts(const DataFolder& data, const TerminalTexts& comPortBoxes) {
  return data.WriteAll(kComPortsFile, ComPortsFileText(comPortBoxes));
}

bool SaveNodeModemCommands(const DataFolder& data, const TerminalTexts& atBoxes) {
  return data.WriteAll(kModemCommandsFile, ModemCommandsFileText(atBoxes));
}

bool SaveNodeLineSettings(const DataFolder& data, const TerminalTexts& settings) {
  return data.WriteAll(kLineSettingsFile, LineSettingsFileText(settings));
}

// failed stays empty until a write fails, and the else chain then skips the later files. It is a
// view of one of the path constants, so it stays valid for the message.
bool WriteNodeSettingsFiles(Host& host, const NodeSettingsValues& values) {
  std::string_view failed;
  if (!SaveNodeComPorts(host.data, values.comPorts)) failed = kComPortsFile;
  else if (!SaveNodeModemCommands(host.data, values.modemCommands)) failed = kModemCommandsFile;
  else if (!SaveNodeLineSettings(host.data, values.lineSettings)) failed = kLineSettingsFile;
  std::string message = "\r\n" + DateText(host.clock) + "\r\n" + TimeText(host.clock) + "\r\n";
  if (failed.empty()) {
    message += "Node settings saved.\r\n";
  } else {
    // The operator must not take a half-written save for a good one.
    message += "Node settings not saved: " + std::string(failed) + " could not be written.\r\n";
  }
  host.state.ConsoleMessage = message;
  return failed.empty();
}

// A file that is missing or cannot be read gives no lines, the same as an empty one; the caller
// cannot tell them apart.
std::vector<std::string> ReadPortFileLines(const DataFolder& data, std::string_view path,
                                           bool create) {
  const auto real = data.Resolve(path);
  std::error_code ec;
  const bool exists = std::filesystem::exists(real, ec);
  // A failed lookup is not taken for a missing file, so nothing is written over a file that may be
  // there.
  if (ec) return {};
  if (!exists) {
    // A new file is written first and then read back below like any other, so its starting text
    // goes through the same splitting.
    if (!create || !DataFolder::WriteFileBytes(real, kNewPortFileText)) return {};
  }
  auto bytes = DataFolder::ReadFileBytes(real);
  if (!bytes) return {};
  return SplitFileLines(*bytes);
}

// Line settings come first here, although a save writes them last. That file is not created when
// missing, the other two are. The appliers' answers are not used, so a line that cannot be applied
// does not stop those after it.
void ApplyPortSettingsFiles(const DataFolder& data, PortFileAppliers& appliers) {
  for (const auto& line : ReadPortFileLines(data, kLineSettingsFile, false))
    appliers.ApplyNodeLineSettingsLine(line);
  for (const auto& line : ReadPortFileLines(data, kComPortsFile, true))
    appliers.ApplyNodeComPortLine(line);
  for (const auto& line : ReadPortFileLines(data, kModemCommandsFile, true))
    appliers.ApplyNodeModemCommandsLine(line);
}

}  // namespace vor
