// A page is outside input: whatever its lines say, previewing it and following its
// links starts nothing, writes no file but a linked page inside the page folder, raises
// no box and ends nothing.
#include <gtest/gtest.h>

#include <set>

#include "host.h"
#include "manager_fixture.h"
#include "previewer.h"

namespace vor {
namespace {

// Gathers the path of each entry below the root, folders included. As the set is sorted, two
// snapshots can be compared with ==, and an added or removed entry shows up.
std::set<std::string> FilesUnder(const std::filesystem::path& root) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    out.insert(e.path().string());
  return out;
}

TEST(HostilePage, StartsWritesAndEndsNothing) {
  test::Manager m;
  const char* lines[] = {
      "DOSPROMPT", "QBASIC", "BYE", "EXIT", "NEW", "RUN", "SRUN", "RUNTIMER", "LOAD X",
      "INCERTTIMER 1 X", "LOADTIMER X", "SAVE ..\\..\\owned", "CAD X", "SAVENODESETTINGS",
      "INCERTLINE DOSPROMPT", "INCERTLINE SAVE owned2", "10 DOSPROMPT", "SENDNODE2 hi",
      "NODEOUT 2 hi", "BBS@QBASICNAME ..\\..\\evil.bas", "BBS@QBASIC x", "BBS@QBASICEND",
      "BBS@RBASIC 10 DOSPROMPT", "BBS@MUSICDATA x", "BBS@MUSICEND", "SYS APPPATHLOG",
      "SYS SETGREETING x", "BBS@LOGIN", "FONTSIZE 40", "CLIPBOARD x", "GR",
      "BBS@CHOICE UP ../../owned.txt PAGE", "BBS@CHOICE ABS /tmp/owned.txt PAGE",
      "BBS@CHOICE DOT .. PAGE", "BBS@CHOICE BR ..\\owned.txt PAGE",
  };
  std::string page;
  for (const char* l : lines) page += std::string(l) + "\r\n";
  m.Write("hostile.txt", page);
  // Taken after the page itself is written, so any difference later comes from opening it or
  // following its links.
  const auto before = FilesUnder(m.t.temp.path());
  m.pm.pageFileLabel = "";
  ASSERT_TRUE(m.pm.OpenPageFile("hostile.txt", "OPEN"));
  // Four targets that try to leave the page folder, by climbing, by an absolute path, by ".."
  // alone and by a backslash, and then an empty keyword. Each must be refused with false.
  for (const char* k : {"UP", "ABS", "DOT", "BR", ""})
    EXPECT_FALSE(PreviewRequestMenuChoice(m.pm, "VBTERM", k)) << k;

  EXPECT_TRUE(m.t.launcher.started.empty());
  EXPECT_TRUE(m.t.launcher.scripts.empty());
  EXPECT_TRUE(m.dialogs().shown.empty());
  EXPECT_EQ(FilesUnder(m.t.temp.path()), before);
  EXPECT_FALSE(std::filesystem::exists("/tmp/owned.txt"));
  EXPECT_FALSE(std::filesystem::exists(m.t.temp.path().parent_path() / "owned.txt"));
  // The page holds SENDNODE2 and NODEOUT 2, so a preview that really ran them would leave text in
  // a line's queue.
  for (const std::string& out : m.t.host.state.NodeOutput) EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace vor
