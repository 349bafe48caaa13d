#include "settings_remover.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "test_host.h"

namespace vor {
namespace {

namespace fs = std::filesystem;

struct Remover : ::testing::Test {
  test::TempDataFolder config;
  UserSettingsStore store{config.path()};
  ScriptedDialogs dialogs;

  void StoreSettings() {
    config.Write("Morrowkit/Tessaview.conf", "[General]\nzoom=2\n");
    config.Write("Morrowkit/Tessaview/Recent.conf", "[General]\nfile=a\n");
    config.Write("Morrowkit/Other.conf", "[General]\nkeep=1\n");
  }
};

TEST_F(Remover, AsksFirstAndNoLeavesEverything) {
  StoreSettings();
  dialogs.answers = {DialogAnswer::No};
  EXPECT_EQ(RemoveTessaviewSettings(dialogs, store), 0);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].title, "Uninstall Tessaview");
  EXPECT_EQ(dialogs.shown[0].text,
            "This will remove all Tessaview settings from the registry.  Continue?");
  EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::YesNo);
  EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Question);
  EXPECT_TRUE(config.Exists("Morrowkit/Tessaview.conf"));
  EXPECT_TRUE(config.Exists("Morrowkit/Tessaview/Recent.conf"));
}

TEST_F(Remover, YesRemovesOnlyTessaviewAndConfirms) {
  StoreSettings();
  dialogs.answers = {DialogAnswer::Yes};
  EXPECT_EQ(RemoveTessaviewSettings(dialogs, store), 0);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].text, "Tessaview's settings have been removed from the registry.");
  EXPECT_EQ(dialogs.shown[1].buttons, DialogButtons::Ok);
  EXPECT_FALSE(config.Exists("Morrowkit/Tessaview.conf"));
  EXPECT_FALSE(config.Exists("Morrowkit/Tessaview"));
  EXPECT_TRUE(config.Exists("Morrowkit/Other.conf"));
}

TEST_F(Remover, YesWhenAlreadyGoneStillConfirms) {
  dialogs.answers = {DialogAnswer::Yes};
  EXPECT_EQ(RemoveTessaviewSettings(dialogs, store), 0);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].text, "Tessaview's settings have been removed from the registry.");
}

TEST_F(Remover, FailedDeletionIsNotReportedAsRemoved) {
  if (geteuid() == 0) GTEST_SKIP() << "root may delete from a read-only folder";
  StoreSettings();
  fs::permissions(config.path() / "Morrowkit", fs::perms::owner_write, fs::perm_options::remove);
  dialogs.answers = {DialogAnswer::Yes};
  EXPECT_EQ(RemoveTessaviewSettings(dialogs, store), 0);
  fs::permissions(config.path() / "Morrowkit", fs::perms::owner_write, fs::perm_options::add);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_NE(dialogs.shown[1].text.find("could not be removed"), std::string::npos);
  EXPECT_TRUE(config.Exists("Morrowkit/Tessaview.conf"));
}

TEST(UserSettingsStoreTest, KeysStayInsideTheRoot) {
  UserSettingsStore store("/cfg");
  EXPECT_EQ(store.KeyFile("Software\\Morrowkit\\Tessaview"), fs::path("/cfg/Morrowkit/Tessaview.conf"));
  EXPECT_EQ(store.KeyFolder("Software\\..\\..\\etc"), fs::path("/cfg/etc"));
  EXPECT_EQ(store.DeleteKey("Software").outcome, KeyDeletion::Failed);
}

}  // namespace
}  // namespace vor
