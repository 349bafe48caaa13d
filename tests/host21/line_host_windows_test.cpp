// The 21-line host's windows on a whole host under the offscreen platform: the speech
// routes end to end on a recording voice, the characters, the remote pressed by
// statements, the graphics variants and the drawing preview.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "cad_window.h"
#include "character_window.h"
#include "dispatcher.h"
#include "drawing_preview_window.h"
#include "event_counter.h"
#include "graphics_window.h"
#include "host_app.h"
#include "line_host_registry.h"
#include "live_host.h"
#include "media_player.h"
#include "media_remote_window.h"
#include "midi_window.h"
#include "monitors.h"
#include "recording_player.h"
#include "speech.h"
#include "speech_routes.h"
#include "speech_window.h"
#include "test_host.h"

namespace vor {
namespace {

using test::RecordingPlayer;

// Runs the 21-line host's windows with a recording voice and player, so speech and media commands
// can be read back as lists. LineHost writes the data files, hands the recorders to the devices,
// registers the windows and only then starts the host. Most tests go on to run statements or click
// buttons, then check the shared HostState, the recorders or the pixels of an image. Others need
// no host and call the character parser, the caption formatter or the draw-string runner directly.
// DemoFile feeds real sample files in as raw bytes.
std::string DemoFile(const std::string& name) {
  std::ifstream in(std::string(VOR_SOURCE_DIR) + "/demo/" + name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The voice and player pointers only borrow objects that devices owns, so they are good for as
// long as devices is. As a member of the derived struct, devices is destroyed before the base's
// app.
struct LineHost : test::LiveHost {
  RecordingSpeech* voice;
  RecordingPlayer* player;
  std::unique_ptr<LineHostDevices> devices;

  // prepare writes the data folder's files before the start-up reads them.
  explicit LineHost(const std::function<void(const test::TempDataFolder&)>& prepare = {})
      : LiveHost(false) {
    // The default argument is an empty function, which tests false and would throw if called.
    if (prepare) prepare(temp);
    auto v = std::make_unique<RecordingSpeech>();
    auto p = std::make_unique<RecordingPlayer>();
    // The raw pointers are taken before the moves below, which leave v and p null.
    voice = v.get();
    player = p.get();
    devices = std::make_unique<LineHostDevices>(app.host(), std::move(v), std::move(p));
    RegisterLineHostWindows(app.host(), app.windows(), *devices);
    // The base was constructed without starting, so the start-up finds the files, devices and
    // windows already in place.
    Start();
  }
  template <class W>
  W* Window(WindowId id) {
    // The cast gives null for a missing window as well as for one of another class, so callers
    // assert the result before using it.
    return dynamic_cast<W*>(app.windows().Window(id));
  }
  SpeechWindow* Speech() { return Window<SpeechWindow>(WindowId::Speech); }
};

TEST(SpeechRoutes, TheWindowOffersFiveRoutesWithTheAgentSelected) {
  LineHost h;
  SpeechWindow* w = h.Speech();
  ASSERT_TRUE(w);
  // The order matters beyond this test: others pick a route by its index, 2 for com and 4 for
  // Living Actor.
  const char* captions[] = {"Healpread", "WinXp", "com", "Msagent", "Living Actor"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w->Route(i)->text(), captions[i]);
  EXPECT_TRUE(w->Route(3)->isChecked());
  EXPECT_EQ(w->LineBox()->text(), "node2");
}

TEST(SpeechRoutes, ComSendsOneCleanSayToTheNamedLine) {
  LineHost h;
  SpeechWindow* w = h.Speech();
  w->Route(2)->setChecked(true);
  h.st().NodeOutput[2].clear();
  // The colon and the line end are taken out, so the far line gets a single SAY and never a
  // separate PRINT or BYE statement.
  w->SayText("hello: PRINT 1\r\nBYE");
  // Searching backwards from position 0 can only match at the start, so this is a "begins with"
  // test that allows more text after it.
  EXPECT_EQ(h.st().NodeOutput[2].rfind("SAY hello PRINT 1BYE\r\n", 0), 0u);
  // An unknown line name sends nothing.
  w->LineBox()->setText("nowhere");
  h.st().NodeOutput[2].clear();
  QTest::mouseClick(w->SayButton(), Qt::LeftButton);
  EXPECT_EQ(h.st().NodeOutput[2], "");
}

TEST(SpeechRoutes, ComNeverPassesOnACallersText) {
  LineHost h;
  h.Speech()->Route(2)->setChecked(true);
  for (auto& out : h.st().NodeOutput) out.clear();
  h.Run("SAY PRINT HACKED", "NODE3");  // a caller's SAY
  EXPECT_EQ(h.st().NodeOutput[2], "");
  h.Run("SAY operator text");  // the operator's goes
  EXPECT_EQ(h.st().NodeOutput[2].rfind("SAY operator text ", 0), 0u);
}

TEST(SpeechRoutes, MsagentKeepsTheNewestTextForTheAgent) {
  LineHost h;
  h.Run("SAY first");
  h.Run("SAY second");
  // The second SAY replaces the first instead of joining it; the blank at the end is added by the
  // statement.
  EXPECT_EQ(h.st().AgentSpeechQueue, "second ");
  // The console's bridge tick hands the queue to the agent, which speaks it.
  h.app.windows().AgentSpeak(h.st().AgentSpeechQueue);
  EXPECT_EQ(h.voice->spoken, std::vector<std::string>{"second "});
  EXPECT_EQ(h.devices->agent->Said(), "second ");
}

TEST(SpeechRoutes, LivingActorHasTheCharacterSpeakAndWave) {
  LineHost h;
  // Capitals here and small letters in the animation test: the load has to find the file either
  // way.
  h.temp.Write("BOB.LIV", DemoFile("bob.liv"));
  h.Speech()->Route(4)->setChecked(true);
  h.Run("SAY too early");  // no character loaded yet: the stand-in says nothing
  EXPECT_TRUE(h.voice->spoken.empty());
  auto* c = h.Window<CharacterWindow>(WindowId::Character);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->windowTitle(), "Living Actor Controll form");
  EXPECT_FALSE(c->SpeakButton()->isEnabled());
  QTest::mouseClick(c->LoadButton(), Qt::LeftButton);
  ASSERT_TRUE(c->Actor());
  EXPECT_FALSE(c->LoadButton()->isEnabled());
  EXPECT_TRUE(c->SpeakButton()->isEnabled());
  h.Run("SAY Hello THERE");
  // The text reaches the voice in small letters, still with the blank that SAY appends.
  EXPECT_EQ(h.voice->spoken.back(), "hello there ");
  EXPECT_EQ(h.voice->voices.back(), "en");
  EXPECT_EQ(c->Actor()->Playing(), "Wave");
  c->TextBox()->clear();
  QTest::mouseClick(c->SpeakButton(), Qt::LeftButton);
  // With an empty text box the button still speaks, using a filler word.
  EXPECT_EQ(h.voice->spoken.back(), "hmm");
  c->Actor()->grab().save(
      QString::fromStdString(test::ArtifactPath("character.png").string()));
  // SYS LASAY's way in.
  h.st().win.characterText = "Bye";
  h.app.windows().CharacterSpeak();
  EXPECT_EQ(h.voice->spoken.back(), "bye");
}

TEST(CharacterWindow, AnimationListIsSortedAndPlays) {
  LineHost h;
  // The file lists Wave, Cheer, Bow, the reverse of the sorted order, so a list left in file order
  // would fail. Only the part before a colon is shown as the name.
  h.temp.Write("bob.liv", "LIVECHAR 1\nname=Zed\nanimation=Wave\nanimation=Cheer:arms up\n"
                          "animation=Bow:bow\n");
  auto* c = h.Window<CharacterWindow>(WindowId::Character);
  c->LoadCharacter();
  QTest::mouseClick(c->ListButton(), Qt::LeftButton);
  ASSERT_EQ(c->Animations()->count(), 3);
  EXPECT_EQ(c->Animations()->itemText(0), "Bow");
  EXPECT_EQ(c->Animations()->itemText(1), "Cheer");
  EXPECT_EQ(c->Animations()->itemText(2), "Wave");
  EXPECT_FALSE(c->ListButton()->isEnabled());
  // Nothing was picked by hand, so Play takes the first entry of the sorted list, Bow.
  QTest::mouseClick(c->PlayButton(), Qt::LeftButton);
  EXPECT_EQ(c->Actor()->Playing(), "Bow");
  EXPECT_EQ(c->Actor()->Pose(), CharacterPose::Bow);
}

TEST(CharacterFile, ReadsItsOwnFormatAndRefusesOthers) {
  // Foreign bytes and an empty file both give an empty result instead of a half-filled character.
  EXPECT_FALSE(ParseCharacterFile("MZ\x90"));
  EXPECT_FALSE(ParseCharacterFile(""));
  auto m = ParseCharacterFile(DemoFile("bob.liv"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name, "Bob");
  EXPECT_GE(m->animations.size(), 1u);
  // A voice is a plain name, never something a program could take as an option.
  auto odd = ParseCharacterFile("LIVECHAR 1\nvoice=--stdout\nvoice=-w /tmp/x\ncolour=#zzzzzz\n");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->voice, "");
  EXPECT_EQ(odd->colour, 0x3070c0u);
}

TEST(MediaRemoteWindow, StatementPressesLoadTheRemoteWithoutShowingIt) {
  LineHost h;
  h.player->available = true;  // a player answers: no question
  h.app.windows().MediaRemoteButton("Stop");
  // Existing only looks a window up, so a result here proves that the button press itself loaded
  // the remote.
  auto* w = dynamic_cast<MediaRemoteWindow*>(h.app.windows().Existing(WindowId::MediaRemote));
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->Loaded());
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(h.dialogs.shown.empty());
  h.app.windows().MediaRemoteButton(">");
  h.app.windows().MediaRemoteButton("<");
  h.app.windows().MediaRemoteButton("pause");
  // The statement's signs map to player commands: ">" is Next and "<" is Previous. Each press
  // makes exactly one call.
  EXPECT_EQ(h.player->calls, (std::vector<std::string>{"Stop", "Next", "Previous", "Pause"}));
  QTest::mouseClick(w->Button(RemoteButton::VolumeDown), Qt::LeftButton);
  // One click on volume down sends eleven calls, after the four made above, so the log holds
  // fifteen.
  EXPECT_EQ(h.player->calls.size(), 4u + 11u);
  EXPECT_EQ(h.player->calls.back(), "Volume-1");
  EXPECT_TRUE(h.dialogs.shown.empty());
}

TEST(MediaRemoteWindow, EveryFirstShowingStaysOnTopWithoutHidingAndShowsThePosition) {
  LineHost h;
  h.player->available = true;
  h.player->position = 754;
  for (int showing = 1; showing <= 2; ++showing) {  // the second after a close
    SCOPED_TRACE(showing);
    auto* w = dynamic_cast<MediaRemoteWindow*>(h.app.windows().Window(WindowId::MediaRemote));
    ASSERT_TRUE(w);
    {
      // The counter lives in this inner block, so the hide caused by the close below is not
      // counted.
      test::EventCounter hides(w, QEvent::Hide);
      h.app.windows().Show(WindowId::MediaRemote, 0);  // as SYS WA does; the load runs inside
      ASSERT_TRUE(w->isVisible());
      ASSERT_TRUE(w->windowHandle());
      EXPECT_TRUE(w->windowHandle()->isVisible());
      EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
      // The widget and its native window keep separate flags; checking both shows that the setting
      // reached the real window.
      EXPECT_TRUE(w->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
      // The polled position reaches the caption of the window on the screen.
      EXPECT_TRUE(h.RunUntil([&] { return w->windowTitle() == "12 :34/00 :00"; }, 3000))
          << w->windowTitle().toStdString();
      EXPECT_EQ(w->windowHandle()->title(), "12 :34/00 :00");
      // Qt hides a visible widget when its window flags are changed with setWindowFlags. A count
      // of zero shows that the window went on top without that flicker.
      EXPECT_EQ(hides.count, 0);
    }
    w->close();
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // Wipes the position left by the first showing, so the second pass can succeed only if polling
    // sets the caption again.
    w->setWindowTitle("WinAmpControl");
  }
}

TEST(PositionCaption, FormatsMinutesAndSecondsAndGivesWayToNames) {
  // 754 seconds are 12 times 60 plus 34. Minutes never roll over into hours, so 3600 seconds read
  // as 60 minutes; the part after the slash stays at zero.
  EXPECT_EQ(PositionCaption(754), "12 :34/00 :00");
  EXPECT_EQ(PositionCaption(59), "00 :59/00 :00");
  EXPECT_EQ(PositionCaption(3600), "60 :00/00 :00");
  PositionCaptions c;
  std::vector<std::string> names;
  // The object counts its calls: every 30th returns a name in place of the position, and the two
  // names take turns, so calls 30 and 90 give the same one.
  for (int i = 1; i <= 90; ++i) {
    const std::string s = c.Next(5);
    if (i % 30 == 0) names.push_back(s);
    else EXPECT_EQ(s, "00 :05/00 :00");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Tovel Corp.", "Amp Control", "Tovel Corp."}));
}

TEST(MidiWindow, ExitRunsTheShutDownInThisBuild) {
  LineHost h;
  auto* m = h.Window<MidiWindow>(WindowId::Midi);
  ASSERT_TRUE(m);
  QAction* exit = nullptr;
  // Looks through every menu bar in the window and passes over entries without a submenu; with
  // several "Exit" entries the last would win.
  for (QMenuBar* bar : m->findChildren<QMenuBar*>())
    for (QAction* menu : bar->actions())
      if (menu->menu())
        for (QAction* a : menu->menu()->actions())
          if (a->text() == "Exit") exit = a;
  ASSERT_TRUE(exit);
  exit->trigger();
  EXPECT_TRUE(h.ended);
  EXPECT_NE(h.st().NodeOutput[1].find("dissconnected from host"), std::string::npos);
}

TEST(DebugText, TextWithoutLineEndsIsBoundedBySize) {
  // With no line end anywhere there is no line to cut at, so a single tick must bring the 500
  // extra characters down to the exact limit.
  std::string text(kDebugTextLimit + 500, 'x');
  DebugTrimTick(text);
  EXPECT_EQ(text.size(), kDebugTextLimit);
}

TEST(GraphicsVariants, SceneTicksAt150AndTheEditorHasNoToolBox) {
  LineHost h;
  auto* gr = h.Window<GraphicsWindow>(WindowId::Graphics);
  ASSERT_TRUE(gr);
  EXPECT_EQ(gr->SceneTimer().interval(), 150);
  EXPECT_EQ(h.st().win.sceneIntervalMs, 150);

  h.st().win.drawingEditorText.clear();
  auto* ed = h.Window<CadWindow>(WindowId::DrawingEditor);
  ASSERT_TRUE(ed);
  EXPECT_EQ(ed->ToolBox(), nullptr);
  // Opening the editor writes nothing into the shared text; only FileNew further down puts "S1;"
  // there.
  EXPECT_EQ(h.st().win.drawingEditorText, "");
  ed->show();
  for (QPushButton* b : ed->findChildren<QPushButton*>()) b->click();  // none may act
  ed->FileNew();
  EXPECT_EQ(h.st().win.drawingEditorText, "S1;");
  h.st().win.drawingEditorText = "S1;C4;R100;D100;";
  ed->DrawingTextChanged();
  // A step leaves the drawing text exactly as it was.
  ed->Step(CadStep{});
  EXPECT_EQ(h.st().win.drawingEditorText, "S1;C4;R100;D100;");
  const QImage img = ed->Image();
  // Looks at every seventh pixel each way, which is quick and still dense enough to catch a filled
  // area; all must be black.
  for (int y = 0; y < img.height(); y += 7)
    for (int x = 0; x < img.width(); x += 7)
      ASSERT_EQ(img.pixel(x, y), QColor(Qt::black).rgb()) << x << "," << y;
}

TEST(GraphicsVariants, AMissingSpriteIsSaidAndTheOtherSpritesStillLoad) {
  LineHost h([](const test::TempDataFolder& temp) {
    temp.Write("raycast.dat", DemoFile("raycast.dat"));
    // Each sprite's text carries its own name, so the loop below can tell whether an object got
    // its own shape or a neighbour's. robot1 is left out on purpose.
    for (const char* n : {"platform", "drown", "monolith", "twister", "pawn", "spaceplane"})
      temp.Write(std::string("sprites/") + n + ".cad", std::string("S1;R") + n + ";\r\n");
  });
  ASSERT_TRUE(h.Window<GraphicsWindow>(WindowId::Graphics));
  const std::string said = test::ConsoleSaid(h.st());
  EXPECT_NE(said.find(" error file \\sprites\\ROBOT1.cad not found."), std::string::npos) << said;
  EXPECT_EQ(said.find("PAWN.cad"), std::string::npos);
  EXPECT_EQ(h.st().win.drawingEditorText, "");  // the fourth shape, robot1's, is empty
  // Every object is made; the robots have no shape, the others theirs.
  std::set<std::string> kinds;
  for (const auto& row : h.st().SceneObjectTable) {
    kinds.insert(row[0]);
    // The files end in a line break but the table's shapes do not: the loader strips it.
    EXPECT_EQ(row[1], row[0] == "Robot1" ? "" : "S1;R" + row[0] + ";") << row[0];
    EXPECT_EQ(row[4], "0");
  }
  // Several rows may share a name and the set folds them together: six sprites with files plus
  // Robot1 make seven.
  EXPECT_EQ(kinds.size(), 7u);
  EXPECT_TRUE(kinds.contains("Robot1"));
}

TEST(GraphicsVariants, DrawStrokesTravelToTheLineGrconTargetNames) {
  LineHost h;
  auto* gr = h.Window<GraphicsWindow>(WindowId::Graphics);
  // Starts from a black picture, so any lit pixel found later would have to come from the
  // forwarded DRAW.
  gr->Clear();
  h.st().GrconTarget = "node 3";
  h.st().NodeOutput[3].clear();
  h.Run("DRAW S4;C4;M1000,1000;R100;D100;");
  const std::string& out = h.st().NodeOutput[3];
  SCOPED_TRACE(out);
  // A LINE statement a stroke (the statement's colour lock keeps its own colour).
  EXPECT_EQ(out.rfind("LINE,", 0), 0u);
  EXPECT_NE(out.find(",1365,1399,0\r\n"), std::string::npos);
  const QImage img = gr->Image();
  bool drawn = false;
  for (int y = 0; y < img.height() && !drawn; ++y)
    for (int x = 0; x < img.width() && !drawn; ++x) drawn = img.pixel(x, y) != QColor(Qt::black).rgb();
  // Strokes sent to another line are not drawn here as well.
  EXPECT_FALSE(drawn);

  // A caller's DRAW is drawn here: two hosts targeting each other cannot bounce it.
  h.st().NodeOutput[3].clear();
  h.Run("DRAW S4;M1000,1000;R100;D100;", "NODE5");
  EXPECT_EQ(h.st().NodeOutput[3], "");

  // "GR" draws here again.
  h.st().GrconTarget = "gr";
  h.st().NodeOutput[3].clear();
  h.Run("DRAW S4;C4;M1000,1000;R100;D100;");
  EXPECT_EQ(h.st().NodeOutput[3], "");
}

TEST(GraphicsVariants, AForwardedColourBeyondSixteenBitsEndsTheString) {
  struct Area : DrawSurface {
    double Width() const override { return 9000; }
    double Height() const override { return 7000; }
    void Line(double, double, double, double, int64_t) override {}
  } area;
  HostState st;
  st.GrconTarget = "NODE3";
  std::vector<int> colours;
  DrawContext ctx;
  ctx.targets.gr = &area;
  ctx.state = &st;
  // Records just the colour of each forwarded stroke, so the list's length also tells how many
  // strokes went out.
  ctx.targets.forwardGr = [&](int, int, int, int, int c) { colours.push_back(c); };
  DrawPoint pen{1000, 1000};
  // The first R10 goes out in colour 4. &HFFFFFF is 16777215, far above the 65535 that sixteen
  // bits can hold, so the run stops with false and the last two strokes are never sent.
  EXPECT_FALSE(RunDrawString(ctx, 1, 0, "C4;R10;C&HFFFFFF;R10;R10;", pen, 0, 1, 0));
  EXPECT_EQ(colours, std::vector<int>{4});
}

TEST(GraphicsVariants, TargetTwoStartsAtThePreviewsCentre) {
  struct Recorder : DrawSurface {
    double Width() const override { return 3000; }
    double Height() const override { return 2000; }
    // Keeps only where each stroke begins, since the test is about the starting point.
    void Line(double x1, double y1, double, double, int64_t) override { starts.push_back({x1, y1}); }
    std::vector<std::pair<double, double>> starts;
  } cad;
  DrawContext ctx;
  ctx.targets.cad = &cad;
  DrawPoint pen{10, 10};  // whatever the caller passes
  RunDrawString(ctx, 2, 0, "R100;", pen, 0, 2, 1);
  ASSERT_EQ(cad.starts.size(), 1u);
  // Half of the recorder's 3000 by 2000 area; the pen passed in at 10,10 has no effect on it.
  EXPECT_DOUBLE_EQ(cad.starts[0].first, 1500);
  EXPECT_DOUBLE_EQ(cad.starts[0].second, 1000);
}

TEST(DrawingPreview, SpinsAndStepsTheAngle) {
  LineHost h;
  h.Run("SYS CADSHOW");  // where the statement set has it; the window is shown below anyway
  auto* w = h.Window<DrawingPreviewWindow>(WindowId::DrawingPreview);
  ASSERT_TRUE(w);
  w->show();
  EXPECT_EQ(w->windowTitle(), "CAD");
  EXPECT_EQ(w->Timer().interval(), 400);
  EXPECT_EQ(w->AngleBox()->text(), "2");
  w->CadPreviewTick();
  EXPECT_EQ(w->AngleBox()->text(), "2");  // no spin: drawn again in place
  // Counts the pixels that are not black: zero means a cleared picture, more means that something
  // is drawn.
  auto lit = [&] {
    const QImage& img = w->Image();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != QColor(Qt::black).rgb();
    return n;
  };
  EXPECT_GT(lit(), 0);
  w->grab().save(QString::fromStdString(test::ArtifactPath("drawing_preview.png").string()));

  h.st().CadSpin = 1;
  w->AngleBox()->setText("359");
  std::vector<std::string> angles;
  for (int i = 0; i < 3; ++i) {
    w->CadPreviewTick();
    angles.push_back(w->AngleBox()->text().toStdString());
  }
  // The spin adds one a tick and wraps from 360 to 1, so 0 is never shown.
  EXPECT_EQ(angles, (std::vector<std::string>{"360", "1", "2"}));
  h.st().CadSpin = 0;

  w->AngleBox()->setText("360");
  QTest::mouseClick(w->UpButton(), Qt::LeftButton);
  // A press moves six degrees: 360 plus 6 wraps to 6, and stepping down from 6 gives 360, not 0.
  // The buttons write a blank before the number.
  EXPECT_EQ(w->AngleBox()->text(), " 6");
  // The press only clears the picture; the new angle is drawn by the next tick, as the last check
  // shows.
  EXPECT_EQ(lit(), 0);  // cleared
  QTest::mouseClick(w->DownButton(), Qt::LeftButton);
  EXPECT_EQ(w->AngleBox()->text(), " 360");
  w->CadPreviewTick();  // the blank before the number reads as the same angle
  EXPECT_EQ(w->AngleBox()->text(), " 360");
  EXPECT_GT(lit(), 0);
}

TEST(EspeakSmokeTest, WritesAWavFileThatHoldsSound) {
  const auto wav = test::ArtifactPath("espeak_smoke.wav");
  // A false result means that no speech program could write the file, so the test is skipped, not
  // failed.
  if (!WriteSpeechWav("hello from the board", wav)) GTEST_SKIP() << "espeak-ng not installed";
  std::ifstream in(wav, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The first 44 bytes are the WAV header; at least a further thousand must be sound.
  ASSERT_GT(bytes.size(), 44u + 1000u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 4), "WAVE");
  size_t loud = 0;
  // Samples are two bytes each, and testing i + 1 keeps an odd last byte from being read past the
  // end.
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    // The low byte comes first. Going through uint8_t stops a negative char from spilling into the
    // high bits, and int16_t brings the sign back: bytes 18 FC in hex make FC18, which is -1000.
    const int16_t sample = int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
    if (sample > 1000 || sample < -1000) ++loud;
  }
  // A well-formed file of pure silence would pass the header checks but fail here.
  EXPECT_GT(loud, 100u);
}

}  // namespace
}  // namespace vor
