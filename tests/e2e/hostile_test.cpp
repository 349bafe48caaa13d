// A caller that sends what no honest caller sends: names that try to leave their folder
// or reach the bridge files, download answers nobody asked for, logins without a name.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "dispatcher.h"
#include "test_host.h"
#include "tokens.h"

namespace vor {
namespace {

namespace fs = std::filesystem;

// Runs each line on two channels against one host, so whatever an earlier line leaves behind is
// still there for the later ones. Replies are checked line by line, while the files and the host's
// tables are compared once at the end, when a failure shows that something changed but not which
// line did it.
TEST(HostileCaller, LeavesFilesAndLoginsAlone) {
  test::TestHost h;
  // Copied before the writes below, because without an overwrite option fs::copy throws on a file
  // that already exists.
  fs::copy(VOR_DEMO_DIR, h.temp.path(), fs::copy_options::recursive);
  h.temp.Write("USERS/mainusers.txt", "DEMO visitor\r\n\r\n");  // with an empty line
  h.temp.Write("qbasic/incom.txt", " ");
  // Taken after the setup writes, so they count as unchanged.
  const auto before = test::SnapshotFiles(h.temp.path());
  const std::string lines[] = {
      "BBS@REQUESTPAGE ..\\USERS\\mainusers.txt",
      "BBS@REQUESTPAGE a/b",
      "BBS@REQUESTQBASIC incom.txt",
      "BBS@REQUESTQBASIC ..\\USERS\\mainusers.txt",
      "BBS@REQUESTRBASIC ..\\USERS\\mainusers.txt",
      "BBS@REQUESTRBASIC ../USERS/mainusers.txt",
      "BBS@REQUESTPAGE NEWS\x07.TXT",
      std::string("BBS@REQUESTPAGE NEWS.TXT") + '\0' + "x",
      "BBS@REQUESTMUSIC ..\\USERS\\mainusers.txt",
      "BBS@QBASICNAME incom.txt",
      "BBS@QBASICNAME ..\\BBS\\welcome.txt",
      "BBS@QBASIC PRINT 1",
      "BBS@QBASICEND",
      "BBS@RBASIC 10 DOSPROMPT",
      "BBS@MUSICDATA x",
      "BBS@MUSICEND",
      "BBS@USERNAME",
      "BBS@USERNAME \"\" \"\"",
      "BBS@USERNAME DEMO",
      "BBS@USERNAME DEMO wrong",
  };
  for (const std::string& line : lines) {
    for (const char* channel : {"NODE2", "VBTERM"}) {
      // The string's length is kept, so the line with an embedded NUL goes out whole, "x"
      // included.
      std::string text = line + "\r\n", reply;
      ExecuteCommandText(h.host, channel, text, reply);
      // Upper-cased first, so "visitor" from the users file is caught in whatever case it comes
      // back.
      EXPECT_EQ(UpperAscii(reply).find("VISITOR"), std::string::npos) << line;
      if (line.starts_with("BBS@REQUESTPAGE")) {
        EXPECT_TRUE(reply.starts_with("BBS@TEXT ERROR 404 PAGE ")) << line;
      }
    }
  }
  EXPECT_EQ(test::SnapshotFiles(h.temp.path()), before);
  for (const auto& row : h.host.state.NodeUserTable) EXPECT_EQ(row[5], "");
  for (const auto& out : h.host.state.NodeOutput) EXPECT_EQ(out, "");
  for (const auto& line : h.host.state.ProgramLines) EXPECT_EQ(line, "");
  for (const auto& share : h.host.state.MusicShareTable) EXPECT_EQ(share.channel, "");
}

}  // namespace
}  // namespace vor
