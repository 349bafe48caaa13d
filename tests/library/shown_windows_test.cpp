// Every window the library can show, as an operator sees it: menus opening with Alt and
// their letters, no control over another and every caption whole.
#include <gtest/gtest.h>

#include "every_window.h"
#include "library_app.h"
#include "test_host.h"

namespace vor {
namespace {

TEST(ShownWindows, LibraryWindowsAreLaidOutAndTheirMenusTakeKeys) {
  test::TempDataFolder temp;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  LibraryApp app(temp.path(), &dialogs, &launcher);
  app.Start();
  test::ExpectEveryWindowRight(app.windows(), "shown_library");
}

}  // namespace
}  // namespace vor
