/*
 * Checks how names turn into paths under a data folder and how output files are opened there. Each
 * test builds its own temporary folder, so nothing carries over between them. Backslash paths are
 * matched to what is on disk in any letter case, received names are cut to a plain file name or
 * refused, and OutputFile is run against links, a fifo, a folder and regular files.
 */
#include "datafolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "test_host.h"

namespace vor {
namespace {

TEST(DataFolder, ResolvesBackslashPathsWithoutRegardToCase) {
  test::TempDataFolder t;
  t.Write("QBASIC/InCom.txt", "x");
  DataFolder d(t.path());
  EXPECT_EQ(d.Resolve("\\qbasic\\incom.txt"), t.path() / "QBASIC" / "InCom.txt");
  EXPECT_EQ(*d.ReadAll("\\QBasic\\INCOM.TXT"), "x");
  // A new file keeps its name as given, inside the existing folder.
  EXPECT_EQ(d.Resolve("\\qbasic\\New.txt"), t.path() / "QBASIC" / "New.txt");
  // A missing file gives an empty optional, which keeps it apart from a file with no text.
  EXPECT_FALSE(d.ReadAll("\\nothere\\x.txt").has_value());
}

TEST(DataFolder, ReceivedNamesStayInTheirFolder) {
  struct Case {
    const char* name;
    const char* confined;  // nullptr: counts as missing
  } cases[] = {
      {"welcome.txt  ", "welcome.txt"}, {"..", nullptr}, {".", nullptr},
      {"..\\USERS\\mainusers.txt", nullptr}, {"a/b", nullptr}, {"c:x", nullptr},
      {"bad\x01name", nullptr}, {"", nullptr}, {"   ", nullptr}, {"..x", "..x"},
  };
  // Blanks at the end are dropped before the name is judged, so "welcome.txt  " passes as
  // "welcome.txt" while three blanks leave nothing and are refused. Two dots alone are refused,
  // yet "..x" is an ordinary name.
  for (const Case& c : cases) {
    auto got = ConfineReceivedName(c.name);
    if (c.confined) {
      ASSERT_TRUE(got.has_value()) << c.name;
      EXPECT_EQ(*got, c.confined);
    } else {
      EXPECT_FALSE(got.has_value()) << c.name;
    }
  }
}

// A file written as itself: what stands under its name decides, and nothing but a
// regular file of its own is ever opened for writing.
TEST(OutputFile, OpensOnlyARegularFileOfItsOwn) {
  namespace fs = std::filesystem;
  test::TempDataFolder t;
  t.Write("outside.txt", "keep");
  t.Write("there.txt", "old text");
  fs::create_symlink(t.path() / "outside.txt", t.path() / "link.txt");
  // The target does not exist. An open that followed this link would create gone.txt, which the
  // check after the loop would find.
  fs::create_symlink(t.path() / "gone.txt", t.path() / "dangling.txt");
  ASSERT_EQ(mkfifo((t.path() / "fifo").c_str(), 0600), 0);
  fs::create_directories(t.path() / "folder");
  struct Case {
    const char* name;
    OutputFile::Mode mode;
    WriteStatus status;
  } cases[] = {
      {"link.txt", OutputFile::Mode::Replace, WriteStatus::Link},
      {"dangling.txt", OutputFile::Mode::Replace, WriteStatus::Link},
      {"dangling.txt", OutputFile::Mode::CreateNew, WriteStatus::Link},
      {"fifo", OutputFile::Mode::Replace, WriteStatus::NotRegular},
      {"folder", OutputFile::Mode::Replace, WriteStatus::NotRegular},
      {"none/new.txt", OutputFile::Mode::Replace, WriteStatus::NoFolder},
      {"there.txt", OutputFile::Mode::CreateNew, WriteStatus::Exists},
      {"there.txt", OutputFile::Mode::Replace, WriteStatus::Ok},
      {"new.txt", OutputFile::Mode::CreateNew, WriteStatus::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputFile f;
    EXPECT_EQ(f.Open(t.path() / c.name, Links::Refuse, c.mode), c.status);
    EXPECT_EQ(f.IsOpen(), c.status == WriteStatus::Ok);
    if (f.IsOpen()) {
      EXPECT_TRUE(f.Write("line 1\r\n"));  // open from one write to the next
      EXPECT_TRUE(f.Write("line 2\r\n"));
      EXPECT_TRUE(f.Close());
      // For there.txt this also shows that Replace drops "old text" and does not append to it.
      EXPECT_EQ(t.Read(c.name), "line 1\r\nline 2\r\n");
    }
  }
  EXPECT_EQ(t.Read("outside.txt"), "keep");
  EXPECT_FALSE(fs::exists(t.path() / "gone.txt"));
  EXPECT_EQ(WriteRefusal(WriteStatus::Link), "it is a link");
}

}  // namespace
}  // namespace vor
