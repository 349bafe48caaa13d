/*
 * Checks how a command file is noticed and how it is taken. MailboxProbe remembers what it saw, so
 * the calls in its test form one sequence in which each answer depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "datafolder.h"
#include "mailbox.h"
#include "test_host.h"

namespace vor {
namespace {

TEST(MailboxProbe, QuietWhileTheFileStaysAsItWas) {
  test::TempDataFolder temp;
  DataFolder data(temp.path());
  MailboxProbe probe;
  EXPECT_TRUE(probe.Changed(data, "\\box\\cmd.txt"));
  // After the pause one more call still answers true, and the call after that is the first quiet
  // one. The write below goes through the same steps.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_TRUE(probe.Changed(data, "\\box\\cmd.txt"));  // the folder was just made
  EXPECT_FALSE(probe.Changed(data, "\\box\\cmd.txt"));

  temp.Write("BOX/CMD.TXT", "a");  // a folder and file made later, under another case
  EXPECT_TRUE(probe.Changed(data, "\\box\\cmd.txt"));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_TRUE(probe.Changed(data, "\\box\\cmd.txt"));
  EXPECT_FALSE(probe.Changed(data, "\\box\\cmd.txt"));
  EXPECT_FALSE(probe.Changed(data, "\\box\\cmd.txt"));

  // One byte replaces one byte, so the size alone cannot give the change away.
  temp.Write("BOX/CMD.TXT", "b");  // same size
  EXPECT_TRUE(probe.Changed(data, "\\box\\cmd.txt"));
  // Once the probe has forgotten, the next call answers true without a new write.
  probe.Forget();
  EXPECT_TRUE(probe.Changed(data, "\\box\\cmd.txt"));
}

TEST(TakeCommandFile, LeavesABlankLineAndNothingAside) {
  test::TempDataFolder temp;
  temp.Write("box/cmd.txt", "PRINT 1\r\n");
  TakenFile t = TakeCommandFile(temp.path() / "box/cmd.txt", " \r\n");
  EXPECT_EQ(t.status, TakenFile::Status::Taken);
  EXPECT_EQ(t.bytes, "PRINT 1\r\n");
  EXPECT_EQ(temp.Read("box/cmd.txt"), " \r\n");
  size_t entries = 0;
  for (auto& e : std::filesystem::directory_iterator(temp.path() / "box")) (void)e, ++entries;
  EXPECT_EQ(entries, 1u);  // nothing left aside

  EXPECT_EQ(TakeCommandFile(temp.path() / "box/none.txt", " \r\n").status,
            TakenFile::Status::Missing);
}

}  // namespace
}  // namespace vor
