// Nobody answers a box in the library for a caller: no statement of its table, run on a
// serial-line channel, raises one.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "library_app.h"
#include "no_box_table.h"
#include "test_host.h"

namespace vor::test {
namespace {

TEST(LibraryCallerBoxes, NoStatementOfTheTableRaisesABoxFromASerialLine) {
  namespace fs = std::filesystem;
  TempDataFolder temp;
  fs::copy(VOR_DEMO_DIR, temp.path(), fs::copy_options::recursive);
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  auto app = std::make_unique<LibraryApp>(temp.path(), &dialogs, &launcher);
  app->Start();
  dialogs.shown.clear();  // what start-up showed was the operator's
  ExpectNoBoxFromAnyStatement(app->host(), dialogs, "NODE3");
}

}  // namespace
}  // namespace vor::test
