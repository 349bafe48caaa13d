// The three port settings files: per terminal number 0..24 the com port text
// ("\PORTSETUP.INI"), the modem AT text ("\PORTATco.INI") and the line settings
// ("\PORTbaud.INI"). Records are " n value" lines in CR LF; the readers key a line by
// its first word. Terminal numbers here are not line indexes of NodeInput/NodeOutput.
//
// Everything here works on bytes and plain values; the settings dialogs and terminal
// windows that hold the values apply and gather them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vor {

struct Host;
class DataFolder;

constexpr int kTerminals = 25;  // terminal numbers 0..24
using TerminalTexts = std::array<std::string, kTerminals>;

inline constexpr std::string_view kComPortsFile = "\\PORTSETUP.INI";
inline constexpr std::string_view kModemCommandsFile = "\\PORTATco.INI";
inline constexpr std::string_view kLineSettingsFile = "\\PORTbaud.INI";

// The terminal a key names: "VBTERM", "NODE0", "0" for 0; "NODEn" or "n" for 1..24
// (any letter case). Anything else: -1.
int PortRecordTerminal(std::string_view key);

struct PortRecord {
  int terminal = -1;
  std::string value;
};

// One line of "\PORTbaud.INI": the value is the rest with every blank and line break
// removed. nullopt when the key names no terminal.
std::optional<PortRecord> ParseLineSettingsRecord(const std::string& line);
// One line of "\PORTSETUP.INI" or "\PORTATco.INI": the value is the rest without its
// leading blanks and line end; inner and trailing blanks stay.
std::optional<PortRecord> ParseTextRecord(const std::string& line);

// A file's lines, as the readers take them: each ends at CR LF, CR or LF.
std::vector<std::string> SplitFileLines(std::string_view bytes);

// The file texts, records 0..24 in order.
std::string ComPortsFileText(const TerminalTexts& comPortBoxes);
std::string ModemCommandsFileText(const TerminalTexts& atBoxes);
std::string LineSettingsFileText(const TerminalTexts& settings);

// The values SaveNodeSettings writes, gathered from the dialogs and serial controls.
struct NodeSettingsValues {
  TerminalTexts comPorts, modemCommands, lineSettings;
};

bool SaveNodeComPorts(const DataFolder& data, const TerminalTexts& comPortBoxes);
bool SaveNodeModemCommands(const DataFolder& data, const TerminalTexts& atBoxes);
bool SaveNodeLineSettings(const DataFolder& data, const TerminalTexts& settings);
// Writes the three files in order and reports in ConsoleMessage, replacing it. A file
// that cannot be written ends the save there (those written stay) and the message says
// which; returns whether all three were written.
bool WriteNodeSettingsFiles(Host& host, const NodeSettingsValues& values);

// Start-up's appliers, one line at a time, in the order of the files.
class PortFileAppliers {
 public:
  virtual ~PortFileAppliers() = default;
  // Each returns why its line could not be applied; empty when it was, or when the
  // line names no terminal.
  virtual std::string ApplyNodeLineSettingsLine(const std::string& line) = 0;
  virtual std::string ApplyNodeComPortLine(const std::string& line) = 0;
  virtual std::string ApplyNodeModemCommandsLine(const std::string& line) = 0;
};

}  // namespace vor
