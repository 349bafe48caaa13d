/*
 * Checks that removing Tessaview's settings asks first, deletes only after a Yes, and closes with
 * a box that matches what happened on disk. The fixture ties a settings store to a temporary
 * folder and scripts the answers; the tests then read back the boxes shown and the files left. The
 * deletion failure is run through a helper that forks when the tests run as root, and the last
 * test checks key-to-path mapping without touching the fixture.
 */
#include "settings_remover.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "test_host.h"

namespace vor {
namespace {

namespace fs = std::filesystem;

struct Remover : ::testing::Test {
  test::TempDataFolder config;
  // Built from config's path, so it must stay declared after config.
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
  // ASSERT rather than EXPECT: the lines below index shown[0], which must exist.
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
  // The emptied folder must go too, not only Recent.conf inside it.
  EXPECT_FALSE(config.Exists("Morrowkit/Tessaview"));
  EXPECT_TRUE(config.Exists("Morrowkit/Other.conf"));
}

// Nothing is stored here: settings that are already missing count as removed.
TEST_F(Remover, YesWhenAlreadyGoneStillConfirms) {
  dialogs.answers = {DialogAnswer::Yes};
  EXPECT_EQ(RemoveTessaviewSettings(dialogs, store), 0);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].text, "Tessaview's settings have been removed from the registry.");
}

// Runs the removal as it would run for a user: as root, in a child process that has
// given up root for "nobody" (root deletes from a read-only folder). The child answers
// with the text of the box that closed the removal.
std::string RemoveAsUser(const fs::path& root, UserSettingsStore& store) {
  auto remove = [&store] {
    ScriptedDialogs dialogs;
    dialogs.answers = {DialogAnswer::Yes};
    RemoveTessaviewSettings(dialogs, store);
    // Two boxes are the question and the closing one; any other count yields a marker text that
    // fails the caller's search.
    return dialogs.shown.size() == 2 ? dialogs.shown[1].text : std::string("(no closing box)");
  };
  if (geteuid() != 0) return remove();

  const struct passwd* nobody = ::getpwnam("nobody");
  const uid_t kNobody = nobody ? nobody->pw_uid : 65534;
  const gid_t kNoGroup = nobody ? nobody->pw_gid : 65534;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); ++it)
    if (::lchown(it->path().c_str(), kNobody, kNoGroup) != 0) return "chown failed";
  // The iterator visits only what lies below root, so root itself is handed over separately.
  if (::chown(root.c_str(), kNobody, kNoGroup) != 0) return "chown failed";

  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    ::close(fds[0]);
    // Groups go first: once setuid has given up root, the process may no longer change them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0)
      ::_exit(2);
    const std::string text = remove();
    // The parent reads only after the child ends, so the text must fit in the pipe's buffer or
    // this write would block.
    const bool sent =
        ::write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(sent ? 0 : 3);
  }
  ::close(fds[1]);
  // Bounded: a child that hangs is ended, not waited on.
  int status = 0;
  bool ended = false;
  // 300 polls of 100 ms give the child about 30 seconds.
  for (int i = 0; i < 300 && !ended; ++i) {
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) ::usleep(100 * 1000);
  }
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  std::string text;
  char buf[512];
  // Reaches end of file because both write ends are closed by now: the parent's above, the child's
  // by its exit.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  if (!ended) return "the child did not end";
  // The raw wait status is printed, so exit code 2 shows as 512.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the child failed (status " + std::to_string(status) + ")";
  return text;
}

TEST_F(Remover, FailedDeletionIsNotReportedAsRemoved) {
  StoreSettings();
  // Unlinking needs write permission on the containing folder, so Tessaview.conf stays, while the
  // Tessaview subfolder remains writable; hence only the former is checked below.
  fs::permissions(config.path() / "Morrowkit", fs::perms::owner_write, fs::perm_options::remove);
  const std::string closing = RemoveAsUser(config.path(), store);
  fs::permissions(config.path() / "Morrowkit", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_NE(closing.find("could not be removed"), std::string::npos) << closing;
  EXPECT_TRUE(config.Exists("Morrowkit/Tessaview.conf"));
}

TEST(UserSettingsStoreTest, KeysStayInsideTheRoot) {
  UserSettingsStore store("/cfg");
  EXPECT_EQ(store.KeyFile("Software\\Morrowkit\\Tessaview"), fs::path("/cfg/Morrowkit/Tessaview.conf"));
  // The leading Software and both ".." parts drop out, leaving etc under the root.
  EXPECT_EQ(store.KeyFolder("Software\\..\\..\\etc"), fs::path("/cfg/etc"));
  EXPECT_EQ(store.DeleteKey("Software").outcome, KeyDeletion::Failed);
}

}  // namespace
}  // namespace vor
