/*
 * Builds the library's statement table by copying the host's standard one and erasing entries, and
 * passes the MIDI shut-down on to the window hub.
 */
#include "library_statements.h"

#include "host.h"

namespace vor {

void CloseMidiOutput(Host& host) { host.hub->CloseMidiOutput(); }

namespace {

StatementTable BuildLibraryTable() {
  StatementTable t = StandardStatements();
  for (const char* k : {"SHOWSETTINGS", "SAVENODESETTINGS", "FONTSIZE", "SHOWMENU",
                        "SHOWTERMINAL", "DEBUG", "DEBUGSHOW", "BBSWINDOW", "BBSSHOW",
                        "VBTERMOPEN", "NODE1OPEN", "VBTERMLOGIN"})
    t.erase(k);
  std::erase_if(t, [](const auto& entry) { return entry.first.starts_with("BBS@"); });
  return t;
}

}  // namespace

const StatementTable& LibraryStatements() {
  // Built once, on the first call; later callers get the same table.
  static const StatementTable table = BuildLibraryTable();
  return table;
}

}  // namespace vor
