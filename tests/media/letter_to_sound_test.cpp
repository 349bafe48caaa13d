// The letter-to-sound converter: codes for words, the codes file and the player start.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include "letter_to_sound.h"
#include "test_host.h"

namespace vor {
namespace {

namespace fs = std::filesystem;

// Each code is followed by a blank; a first word's frame adds two blank places after it,
// a later word's one before and one after.
TEST(PhonemeCodes, WordsGiveTheirCodes) {
  struct Case {
    const char* text;
    const char* codes;
  };
  const Case cases[] = {
      // letters alone
      {"b", "b1 e1   "},
      {"w", "d2 u2 b2 l2 u1 o5   "},
      {"x", "e2 c2 x1   "},
      {"Y", "w1 i1   "},
      {"2", "   "},
      // the h of sh and th has no code; the second of ll, ck, tt, rr is skipped
      {"she", "sh    "},
      {"the", "t4 e   "},
      {"ball", "b1 a2 l1   "},
      {"back", "b1 a2 c2   "},
      {"butter", "b1 u2  t1 e2 r2   "},
      {"error", "a1 r2 o1 r2   "},
      // vowel pairs: the second vowel is skipped, and the pair holds to the word's end
      {"see", "c1 e1   "},
      {"peace", "p1 e1 c1 e1   "},
      {"out", "o5  t1   "},
      {"loud", "l2 a2 d1   "},
      {"yes", "y1 c1   "},
      // rule order: an early rule takes before a word's own rule can
      {"by", "b1 e5   "},
      {"cat", "c1 a2 t1   "},
      {"lyre", "l2 e5 r2    "},
      // whole words
      {"hello", "h1 e4 l1 o1   "},
      {"sign", "c1 i1  n1   "},
      {"start", "c1 t1 R r2 t1   "},
      {"here", "h1  r2    "},
      {"come", "c2 u2  m2    "},
      // "you" ends its word: the reading place jumps past it
      {"you", "y1 o5  "},
      {"you are", "y1 o5  r   "},
      // a later word's frame; an empty word between two blanks keeps its places
      {"a cat", "a1    c1 a2 t1  "},
      {"b  b", "b1 e1      b1 e1  "},
  };
  for (const Case& c : cases) EXPECT_EQ(PhonemeCodes(c.text), c.codes) << c.text;
}

TEST(PhonemeCodes, Next2IsReadOnlyAwayFromTheFrameEnd) {
  std::vector<LetterTrace> trace;
  PhonemeCodes("b cd", &trace);
  // " b  " is too short to read it at all; "  cd " reads it at its first place only.
  ASSERT_EQ(trace.size(), 3u + 4u);
  EXPECT_EQ(trace[0].context.cur, 'b');
  EXPECT_EQ(trace[0].context.next2, "");
  EXPECT_EQ(trace[4].context.cur, 'c');
  EXPECT_EQ(trace[4].context.next2, "d");  // kept from the blank before c
  EXPECT_EQ(trace[5].context.cur, 'd');
  EXPECT_EQ(trace[5].context.next2, "d");

  trace.clear();
  PhonemeCodes("cost", &trace);  // " cost  ": read up to the s
  ASSERT_EQ(trace.size(), 6u);
  EXPECT_EQ(trace[0].context.next2, "s");
  EXPECT_EQ(trace[2].context.next2, " ");
  EXPECT_EQ(trace[3].context.cur, 't');
  EXPECT_EQ(trace[3].context.next2, " ");
}

TEST(PhonemeCodes, TraceNamesTheDecidingRule) {
  std::vector<LetterTrace> trace;
  PhonemeCodes("here", &trace);
  // The e of "here" first gets "e" from a rule that does not take; a later rule
  // that takes gives it the empty code.
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace[1].code, "");
  EXPECT_EQ(trace[1].rule, 109);
  trace.clear();
  PhonemeCodes("rr", &trace);  // the skip-only rule keeps the code before it
  EXPECT_EQ(trace[0].code, "r2");
  EXPECT_EQ(trace[0].rule, 56);
}

struct SpeechFixture : ::testing::Test {
  test::TestHost t;
  HostState& st() { return t.host.state; }
};

TEST_F(SpeechFixture, AppendsWritesTheWholeLineAndStartsThePlayer) {
  t.temp.Write("PCSpeak/read.sh", "true\n");
  st().ConsoleInputLine = "x ";
  EXPECT_EQ(SpeakTextByPhonemes(t.host, "b"), PhonemeSpeechResult::Started);
  EXPECT_EQ(st().ConsoleInputLine, "x b1 e1   ");
  EXPECT_EQ(t.temp.Read("PCSpeak/textf.txt"), "x b1 e1   \r\n");
  const fs::path folder = t.temp.path() / "PCSpeak";
  EXPECT_EQ(st().currentFolder, folder);
  ASSERT_EQ(t.launcher.scripts.size(), 1u);
  EXPECT_EQ(t.launcher.scripts[0].script, folder / "read.sh");
  EXPECT_TRUE(t.launcher.scripts[0].script.is_absolute());
  EXPECT_EQ(t.launcher.scripts[0].folder, folder);
  EXPECT_TRUE(t.launcher.started.empty());

  // A second text adds to the line; the file is written anew with all of it.
  t.temp.Write("PCSpeak/textf.txt", "old old old old old old old old\r\n");
  SpeakTextByPhonemes(t.host, "a");
  EXPECT_EQ(t.temp.Read("PCSpeak/textf.txt"), "x b1 e1   a1   \r\n");
  EXPECT_EQ(t.launcher.scripts.size(), 2u);
}

TEST_F(SpeechFixture, MissingFolderOrUnwritableFileStartsNothing) {
  st().currentFolder = t.temp.path() / "basic";
  EXPECT_EQ(SpeakTextByPhonemes(t.host, "b"), PhonemeSpeechResult::NoFolder);
  EXPECT_EQ(st().ConsoleInputLine, "b1 e1   ");
  EXPECT_EQ(st().currentFolder, t.temp.path() / "basic");
  EXPECT_FALSE(t.temp.Exists("pcspeak"));

  fs::create_directories(t.temp.path() / "pcspeak" / "textf.txt");  // not a file
  EXPECT_EQ(SpeakTextByPhonemes(t.host, "a"), PhonemeSpeechResult::NotWritten);
  EXPECT_EQ(st().ConsoleInputLine, "b1 e1   a1   ");
  EXPECT_EQ(st().currentFolder, t.temp.path() / "pcspeak");  // the change stays
  EXPECT_TRUE(t.launcher.scripts.empty());
}

TEST_F(SpeechFixture, FolderSettingNamesAnotherFolder) {
  test::TempDataFolder elsewhere;
  PhonemeSpeechSettings settings;
  settings.playerFolder = elsewhere.path().string();
  EXPECT_EQ(SpeakTextByPhonemes(t.host, "w", settings), PhonemeSpeechResult::Started);
  EXPECT_EQ(elsewhere.Read("textf.txt"), "d2 u2 b2 l2 u1 o5   \r\n");
  ASSERT_EQ(t.launcher.scripts.size(), 1u);
  EXPECT_EQ(t.launcher.scripts[0].script, elsewhere.path() / "read.sh");

  settings.playerFolder = "\\speech\\player";
  fs::create_directories(t.temp.path() / "Speech" / "PLAYER");
  EXPECT_EQ(SpeakTextByPhonemes(t.host, "", settings), PhonemeSpeechResult::Started);
  EXPECT_EQ(t.temp.Read("Speech/PLAYER/textf.txt"), "d2 u2 b2 l2 u1 o5     \r\n");
}

TEST(ProcessLauncherScript, RunsTheScriptInItsFolderWithoutWaiting) {
  test::TempDataFolder data;
  // The script hears the codes only once the test, after the start returned, says go:
  // a start that waited for the script would leave nothing heard.
  data.Write("pcspeak/read.sh",
             "i=0\nwhile [ ! -f go ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
             "if [ -f go ]; then cat textf.txt > heard.txt; fi\n");
  data.Write("pcspeak/textf.txt", "a1 \r\n");
  ProcessLauncher launcher(data.path());
  EXPECT_TRUE(launcher.StartScript(data.path() / "pcspeak" / "read.sh", data.path() / "pcspeak"));
  data.Write("pcspeak/go", "");
  QElapsedTimer timer;
  timer.start();
  while (data.Read("pcspeak/heard.txt").empty() && timer.elapsed() < 20000) QThread::msleep(20);
  EXPECT_EQ(data.Read("pcspeak/heard.txt"), "a1 \r\n");

  EXPECT_FALSE(launcher.StartScript(data.path() / "pcspeak" / "missing.sh", data.path()));
  EXPECT_FALSE(launcher.StartScript("pcspeak/read.sh", data.path()));  // relative: refused
}

}  // namespace
}  // namespace vor
