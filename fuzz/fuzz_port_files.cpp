// Port settings files and the ramdisk list of any bytes: records name terminals 0..24
// only, values hold no line end, and what is written reads back as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "node_list.h"
#include "port_files.h"
#include "startup.h"

using namespace vor;

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TerminalTexts texts, settings;
  for (const auto& line : SplitFileLines(bytes)) {
    Check(line.find_first_of("\r\n") == std::string::npos, "a line holds a line end");
    if (auto r = ParseTextRecord(line)) {
      Check(r->terminal >= 0 && r->terminal < kTerminals, "text record terminal out of range");
      texts[static_cast<size_t>(r->terminal)] = r->value;
    }
    if (auto r = ParseLineSettingsRecord(line)) {
      Check(r->terminal >= 0 && r->terminal < kTerminals, "settings record terminal out of range");
      Check(r->value.find_first_of(" \r\n") == std::string::npos, "settings value holds a blank");
      settings[static_cast<size_t>(r->terminal)] = r->value;
    }
  }
  // Values as read (no line end, no leading blank) survive a save and a new read.
  for (const std::string& file : {ComPortsFileText(texts), ModemCommandsFileText(texts)}) {
    TerminalTexts again;
    for (const auto& line : SplitFileLines(file))
      if (auto r = ParseTextRecord(line)) again[static_cast<size_t>(r->terminal)] = r->value;
    Check(again == texts, "a saved text reads back changed");
  }
  TerminalTexts again;
  for (const auto& line : SplitFileLines(LineSettingsFileText(settings)))
    if (auto r = ParseLineSettingsRecord(line)) again[static_cast<size_t>(r->terminal)] = r->value;
  Check(again == settings, "saved line settings read back changed");

  std::string list = RamdiskListText(bytes);
  Check(list.empty() || list.ends_with("\r\n"), "ramdisk list item without its line end");
  return 0;
}
