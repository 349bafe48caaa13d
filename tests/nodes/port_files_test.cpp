/*
 * Follows the port files' text from single records to whole files: keys are mapped to terminals,
 * lines are parsed, and file texts are built and read back. The saving and start-up functions then
 * run against a test host's temporary folder. Saving stops at the first file that cannot be
 * written. Start-up hands each line, unparsed, to an applier, which a recorder replaces here so
 * that order and content can be compared in one list.
 */
#include "port_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_host.h"

namespace vor {
namespace {

TerminalTexts Filled(const std::string& value) {
  TerminalTexts t;
  t.fill(value);
  return t;
}

// Names match in either case, but a number must be written plainly: "5" is accepted and "05" is
// not. The result -1 means that the key names no terminal, which is how remarks are passed over.
TEST(PortFiles, KeysNameTerminalsZeroToTwentyFourOnly) {
  const std::pair<const char*, int> cases[] = {
      {"VBTERM", 0}, {"vbterm", 0}, {"NODE0", 0}, {"0", 0},     {"5", 5},
      {"NODE5", 5},  {"node5", 5},  {"Node24", 24}, {"24", 24}, {"25", -1},
      {"NODE25", -1}, {"05", -1},   {"-1", -1},   {"REM", -1},  {"", -1},
      {"NODE", -1},  {"NODE1X", -1}, {"123", -1},
  };
  for (auto [key, terminal] : cases) EXPECT_EQ(PortRecordTerminal(key), terminal) << key;
}

// The key ends at a blank or at "=", and blanks inside the value go too, so "2400, E ,7,2  "
// becomes "2400,E,7,2". A key alone is still a record, with an empty value.
TEST(PortFiles, LineSettingsRecordDropsEveryBlank) {
  struct Case {
    const char* line;
    int terminal;
    const char* value;
  } cases[] = {
      {" 3 2400,E,7,2", 3, "2400,E,7,2"},
      {"   3    2400, E ,7,2  ", 3, "2400,E,7,2"},
      {"node5=9600,n,8,1", 5, "9600,n,8,1"},
      {"VBTERM 4800,o,7,1", 0, "4800,o,7,1"},
      {" 7", 7, ""},
  };
  for (const auto& c : cases) {
    auto r = ParseLineSettingsRecord(c.line);
    ASSERT_TRUE(r) << c.line;
    EXPECT_EQ(r->terminal, c.terminal) << c.line;
    EXPECT_EQ(r->value, c.value) << c.line;
  }
  for (const char* none : {" rem ***", "", "   ", " 25 9600,n,8,1", "x 9600,n,8,1"})
    EXPECT_FALSE(ParseLineSettingsRecord(none)) << none;
}

// Only the blanks between key and value are dropped: " 12    3" gives "3", while " 5 ATZ " keeps
// its last blank. A value that begins with a blank could therefore not be read back.
TEST(PortFiles, TextRecordKeepsInnerAndTrailingBlanks) {
  struct Case {
    const char* line;
    int terminal;
    const char* value;
  } cases[] = {
      {" 5 ATZ  S0=1", 5, "ATZ  S0=1"},
      {" 12    3", 12, "3"},
      {" 5 ATZ ", 5, "ATZ "},
      {" 0 ", 0, ""},
      {"NODE9 ATDT 555,1", 9, "ATDT 555,1"},
      {"9=AT&F", 9, "AT&F"},
  };
  for (const auto& c : cases) {
    auto r = ParseTextRecord(c.line);
    ASSERT_TRUE(r) << c.line;
    EXPECT_EQ(r->terminal, c.terminal) << c.line;
    EXPECT_EQ(r->value, c.value) << c.line;
  }
  EXPECT_FALSE(ParseTextRecord(" rem ***"));
}

TEST(PortFiles, FilesAreWrittenByteForByte) {
  // Each record here takes 8 bytes, with a second CR LF as its blank line, so 16 bytes cover
  // terminals 0 and 1.
  EXPECT_EQ(ComPortsFileText(Filled("1")).substr(0, 16),
            std::string("\x20\x30\x20\x31\x0D\x0A\x0D\x0A\x20\x31\x20\x31\x0D\x0A\x0D\x0A"));
  const std::string baud = LineSettingsFileText(Filled("9600,n,8,1"));
  EXPECT_EQ(baud.substr(0, 17), " 0 9600,n,8,1\r\n\r\n");
  EXPECT_TRUE(baud.ends_with(" 24 9600,n,8,1\r\n\r\n"));
  TerminalTexts at;
  at[12] = "ATS0=1";
  const std::string modem = ModemCommandsFileText(at);
  EXPECT_EQ(modem.substr(0, 10), " 0 \r\n 1 \r\n");
  EXPECT_NE(modem.find("\r\n 12 ATS0=1\r\n 13 \r\n"), std::string::npos);
  EXPECT_TRUE(modem.ends_with(" 24 \r\n"));
  // Modem records have no blank line after them, and an empty text still leaves the key and its
  // blanks on the line.
  EXPECT_EQ(modem.find("\r\n\r\n"), std::string::npos);
}

TEST(PortFiles, WrittenTextsReadBackExactlyForEveryTerminal) {
  const char* values[] = {"1", "ATZ", "ATZ  S0=1 ", "", "AT&F,E0:V1", "x=y \"q\"", "2400,E,7,2"};
  for (const char* v : values) {
    TerminalTexts in;
    // The terminal number in front makes each value distinct, so a record that lands on the wrong
    // terminal shows.
    for (int n = 0; n < kTerminals; ++n) in[static_cast<size_t>(n)] = std::to_string(n) + v;
    for (const std::string& file : {ComPortsFileText(in), ModemCommandsFileText(in)}) {
      TerminalTexts out;
      int records = 0;
      for (const auto& line : SplitFileLines(file))
        if (auto r = ParseTextRecord(line)) out[static_cast<size_t>(r->terminal)] = r->value, ++records;
      // Blank lines between com port records yield no record, so this count shows that none was
      // lost or read twice.
      EXPECT_EQ(records, kTerminals);
      EXPECT_EQ(out, in) << v;
    }
  }
}

// CR LF counts as one end, and an end closes a line without starting another, so "\n\n" is two
// empty lines.
TEST(PortFiles, LinesEndAtCrLfCrOrLf) {
  using L = std::vector<std::string>;
  EXPECT_EQ(SplitFileLines(" rem ***\r\n\r\n"), (L{" rem ***", ""}));
  EXPECT_EQ(SplitFileLines("a\rb\nc"), (L{"a", "b", "c"}));
  EXPECT_EQ(SplitFileLines(""), L{});
  EXPECT_EQ(SplitFileLines("\n\n"), (L{"", ""}));
}

TEST(PortFiles, SaveWritesThreeFilesAndTellsTheConsole) {
  test::TestHost t;
  NodeSettingsValues v;
  v.comPorts = Filled("1");
  v.comPorts[12] = "3";
  v.modemCommands[12] = "ATZ  S0=1";
  v.lineSettings = Filled("9600,n,8,1");
  v.lineSettings[12] = "2400,E,7,2";
  t.host.state.ConsoleMessage = "older text";
  EXPECT_TRUE(WriteNodeSettingsFiles(t.host, v));
  EXPECT_EQ(t.temp.Read("PORTSETUP.INI"), ComPortsFileText(v.comPorts));
  EXPECT_EQ(t.temp.Read("PORTATco.INI"), ModemCommandsFileText(v.modemCommands));
  EXPECT_EQ(t.temp.Read("PORTbaud.INI"), LineSettingsFileText(v.lineSettings));
  EXPECT_NE(t.temp.Read("PORTSETUP.INI").find(" 12 3\r\n\r\n"), std::string::npos);
  EXPECT_EQ(t.host.state.ConsoleMessage, "\r\n12-16-2026\r\n09:05:07\r\nNode settings saved.\r\n");
}

TEST(PortFiles, FailedSaveStopsAndSaysSo) {
  test::TestHost t;
  // An existing file of another case is the one that is replaced.
  t.temp.Write("portsetup.ini", "old");
  // By the time this second write fails the com ports file is already replaced, and the baud file
  // is never reached.
  std::filesystem::create_directories(t.temp.path() / "PORTATco.INI");  // cannot be written
  NodeSettingsValues v;
  v.comPorts = Filled("2");
  EXPECT_FALSE(WriteNodeSettingsFiles(t.host, v));
  EXPECT_EQ(t.temp.Read("portsetup.ini"), ComPortsFileText(v.comPorts));
  EXPECT_FALSE(t.temp.Exists("PORTbaud.INI"));
  EXPECT_EQ(t.host.state.ConsoleMessage,
            "\r\n12-16-2026\r\n09:05:07\r\nNode settings not saved: \\PORTATco.INI could not be "
            "written.\r\n");
}

// The prefix tells which file a line came from, so one list shows the order across all three.
struct RecordingAppliers : PortFileAppliers {
  std::vector<std::string> calls;
  void ApplyNodeLineSettingsLine(const std::string& l) override { calls.push_back("baud:" + l); }
  void ApplyNodeComPortLine(const std::string& l) override { calls.push_back("com:" + l); }
  void ApplyNodeModemCommandsLine(const std::string& l) override { calls.push_back("at:" + l); }
};

TEST(PortFiles, FreshFolderGetsTheTwoCreatedFilesAndAppliesNothing) {
  test::TestHost t;
  RecordingAppliers a;
  ApplyPortSettingsFiles(t.host.data, a);
  EXPECT_EQ(t.temp.Read("PORTSETUP.INI"), " rem ***\r\n\r\n");
  EXPECT_EQ(t.temp.Read("PORTATco.INI"), " rem ***\r\n\r\n");
  EXPECT_FALSE(t.temp.Exists("PORTbaud.INI"));
  // Remark and blank lines are handed on as they stand, since it is the record parsers that turn
  // them down. The missing baud file yields no calls and is not created.
  EXPECT_EQ(a.calls, (std::vector<std::string>{"com: rem ***", "com:", "at: rem ***", "at:"}));
}

TEST(PortFiles, StartUpReadsBaudThenComPortsThenAtTexts) {
  test::TestHost t;
  t.temp.Write("portatco.ini", " 1 ATZ\r\n");
  t.temp.Write("PORTSETUP.INI", " 1 2\r\n\r\n");
  t.temp.Write("PORTBAUD.INI", " 1 2400,E,7,2\r\n\r\n");
  RecordingAppliers a;
  ApplyPortSettingsFiles(t.host.data, a);
  EXPECT_EQ(a.calls, (std::vector<std::string>{"baud: 1 2400,E,7,2", "baud:", "com: 1 2", "com:",
                                               "at: 1 ATZ"}));
}

TEST(PortFiles, AFileThatCannotBeReadIsNeitherAppliedNorReplaced) {
  test::TestHost t;
  std::filesystem::create_directories(t.temp.path() / "PORTSETUP.INI");
  // Unlike a missing file, a folder in the file's place gets no fresh remark text.
  EXPECT_TRUE(ReadPortFileLines(t.host.data, kComPortsFile, true).empty());
  EXPECT_TRUE(std::filesystem::is_directory(t.temp.path() / "PORTSETUP.INI"));
}

}  // namespace
}  // namespace vor
