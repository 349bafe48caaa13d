#include <gtest/gtest.h>

#include "datafolder.h"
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

}  // namespace
}  // namespace vor
