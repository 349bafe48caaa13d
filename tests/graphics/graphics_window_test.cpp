// The graphics window on a whole host under the offscreen platform: statements draw on
// it, its load fills the scene from the sprite files, and its ticks run the scene.
#include "graphics_window.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <filesystem>
#include <set>

#include "dispatcher.h"
#include "event_counter.h"
#include "host_app.h"
#include "keyboard_window.h"
#include "live_host.h"
#include "media_devices.h"
#include "run_events.h"
#include "test_host.h"
#include "tone.h"

namespace vor {
namespace {

const char* const kSprites[] = {"platform", "drown", "monolith", "robot1",
                                "twister",  "pawn",  "spaceplane"};

// Walls of colour 1 all round, a red (4) wall two rows above the viewer at row 5, column 5.
const char* const kMazeFile =
    "1,1,1,1,1,1,1,1,1,1\r\n1,0,0,0,0,0,0,0,0,1\r\n1,0,0,0,0,4,0,0,0,1\r\n"
    "1,0,0,0,0,0,0,0,0,1\r\n1,0,0,0,0,2,0,0,0,1\r\n1,0,0,0,0,0,0,0,0,1\r\n"
    "1,0,0,0,0,0,0,0,0,1\r\n1,0,0,0,0,0,0,0,0,1\r\n1,0,0,0,0,0,0,0,0,1\r\n"
    "1,1,1,1,1,1,1,1,1,1\r\n";

struct GrHost : test::LiveHost {
  explicit GrHost(bool sprites = true, bool demoSprites = false, bool maze = true,
                  const std::string& withoutSprite = "")
      : LiveHost(false) {
    if (maze) temp.Write("raycast.dat", kMazeFile);
    if (demoSprites) {
      const std::filesystem::path demo =
          (std::filesystem::path(VOR_FIXTURES_DIR) / ".." / ".." / "demo" / "sprites")
              .lexically_normal();
      std::filesystem::create_directories(temp.path() / "sprites");
      for (const auto& e : std::filesystem::directory_iterator(demo))
        std::filesystem::copy_file(e.path(), temp.path() / "sprites" / e.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    } else if (sprites)
      for (const char* n : kSprites)
        if (n != withoutSprite)
          temp.Write(std::string("sprites/") + n + ".cad",
                     std::string("\"S1;C") + std::to_string(std::string(n).size()) +
                         ";R20;\"\r\n\"D20;\"\r\n");
    Start();
  }
  GraphicsWindow* Gr() {
    return dynamic_cast<GraphicsWindow*>(app.windows().Existing(WindowId::Graphics));
  }
  // The window's pixel at a point given in twips.
  QColor At(double x, double y) {
    return Gr()->Image().pixelColor(int(x / kTwipsPerPixel), int(y / kTwipsPerPixel));
  }
};

void SetJoystick(HostState& st, int id, const char* x, const char* y, const char* buttons) {
  st.win.joystickLabels[id][0] = x;
  st.win.joystickLabels[id][1] = y;
  st.win.joystickLabels[id][2] = buttons;
}

QColor ToQColorTest(int64_t c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

void Save(QWidget* w, const char* name) {
  w->grab().toImage().save(QString::fromStdString(test::ArtifactPath(name).string()));
}

TEST(GraphicsWindow, StartUpLoadsItPausedWithItsTimersAndObjects) {
  GrHost h;
  GraphicsWindow* w = h.Gr();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "Form2");
  EXPECT_EQ(h.st().SceneMode, 1);
  EXPECT_EQ(w->SceneTimer().interval(), 200);
  EXPECT_EQ(w->ToneTimer().interval(), 230);
  EXPECT_TRUE(w->SceneTimer().isActive());
  // Sprite files are read with their lines joined and quotes dropped.
  EXPECT_EQ(h.st().win.drawingEditorText, "S1;C6;R20;D20;");  // robot1's, the fourth
  std::set<std::string> names;
  for (const auto& row : h.st().SceneObjectTable) {
    names.insert(row[0]);
    EXPECT_FALSE(row[1].empty());
    EXPECT_EQ(row[4], "0");
    const double x = std::stod(row[2]);
    EXPECT_TRUE(x >= -9999 && x <= 10000) << row[2];
  }
  EXPECT_EQ(names, (std::set<std::string>{"Robot1", "twister", "pawn", "spaceplane", "monolith",
                                          "drown", "platform"}));
  for (const auto& row : h.st().SceneObjectTable)
    if (row[0] == "pawn") {
      EXPECT_EQ(row[1], "S1;C4;R20;D20;");
    }
}

TEST(GraphicsWindow, MissingSpriteEndsTheLoadWithEmptyRowsAndIsSaid) {
  GrHost h(false);
  ASSERT_NE(h.Gr(), nullptr);
  EXPECT_TRUE(h.Gr()->SceneTimer().isActive());
  EXPECT_EQ(h.st().SceneObjectTable[1][0], "PLATFORM");
  for (const auto& row : h.st().SceneObjectTable) EXPECT_TRUE(row[1].empty());
  EXPECT_NE(test::ConsoleSaid(h.st()).find(" error file \\sprites\\PLATFORM.cad not found."),
            std::string::npos)
      << test::ConsoleSaid(h.st());
  // The scene still runs over the empty rows.
  h.Run("SYS RESUME");
  h.Gr()->SceneTimerTick();
  EXPECT_EQ(h.Gr()->windowTitle(), "Running I");

  // With the others there, the load reads up to the missing one and ends there.
  GrHost robotless(true, false, true, "robot1");
  const std::string said = test::ConsoleSaid(robotless.st());
  EXPECT_NE(said.find(" error file \\sprites\\ROBOT1.cad not found."), std::string::npos) << said;
  EXPECT_EQ(said.find("PLATFORM.cad"), std::string::npos);
  EXPECT_EQ(robotless.st().SceneObjectTable[1][0], "ROBOT1");         // each sprite names row 1
  EXPECT_EQ(robotless.st().win.drawingEditorText, "S1;C8;R20;D20;");  // monolith's, the third
  for (size_t i = 0; i < robotless.st().SceneObjectTable.size(); ++i)
    if (i != 1) {
      EXPECT_TRUE(robotless.st().SceneObjectTable[i][0].empty()) << i;
    }
}

TEST(GraphicsWindow, MissingMazeFileEndsTheLoadBeforeTheObjects) {
  GrHost h(true, false, false);
  ASSERT_NE(h.Gr(), nullptr);
  EXPECT_EQ(h.Gr()->RaycastError(), "\\raycast.dat is missing");
  EXPECT_TRUE(h.Gr()->SceneTimer().isActive());
  for (const auto& row : h.st().SceneObjectTable) EXPECT_TRUE(row[1].empty());
}

TEST(GraphicsWindow, MazeViewDrawsSlicesAndWalks) {
  GrHost h;
  GraphicsWindow* w = h.Gr();
  EXPECT_EQ(w->RaycastError(), "");
  EXPECT_EQ(w->Raycast().RaycastColumnScale, 60);
  EXPECT_EQ(w->Raycast().RaycastPlayerX, 5);
  h.Run("SYS RAYON");
  w->SceneTimerTick();
  EXPECT_EQ(w->windowTitle(), "RAYCASTER");
  // The middle slice (c = 102) meets the red wall after 16 steps: 60 x (90 +- 19.76).
  EXPECT_EQ(h.At(6150, 5400), QColor(ToQColorTest(PaletteColour(4))));
  EXPECT_EQ(h.At(6150, 4100), QColor(0, 0, 0));
  EXPECT_EQ(h.At(6210, 5400), QColor(0, 0, 0));  // the gap to the next slice
  // The border walls in colour 1 at the far left rays.
  EXPECT_EQ(h.At(60 * 42 + 30, 5400), QColor(ToQColorTest(PaletteColour(1))));
  Save(w, "graphics_maze.png");
  // No joystick reads as 0, which the scene tick takes as forward: one row up per tick.
  EXPECT_EQ(w->Raycast().RaycastPlayerY, 4);
  EXPECT_EQ(h.st().LastKeyText, "");
}

TEST(GraphicsWindow, StatementsDrawInTwips) {
  GrHost h;
  h.Run("GRCLS: LINE 1500,1500,3000,1500,12: CIRCLE 4500,4500,750,14");
  EXPECT_EQ(h.At(2250, 1500), QColor(255, 0, 0));
  EXPECT_EQ(h.At(1400, 1500), QColor(0, 0, 0));
  EXPECT_EQ(h.At(5250, 4500), QColor(255, 255, 0));
  EXPECT_EQ(h.At(4500, 4500), QColor(0, 0, 0));
  // A colour outside the palette draws nothing.
  h.Run("LINE 1500,3000,3000,3000,99");
  EXPECT_EQ(h.At(2250, 3000), QColor(0, 0, 0));
  h.Run("GRCLS");
  EXPECT_EQ(h.At(2250, 1500), QColor(0, 0, 0));
}

TEST(GraphicsWindow, DrawIsLockedButCalledShapesColourItAndThePenCarriesOn) {
  GrHost h;
  h.st().SceneObjectTable[0] = {"pen", "12345C255;"};
  h.Run("GRCLS: DRAW S1;C&HFF00;M1500,1500;R750;");
  EXPECT_EQ(h.At(1900, 1500), QColor(0, 0, 0));  // colour locked: drawn in black
  h.Run("DRAW S1;M1500,1500;CALLpen#;R750;: DRAW S1;CALLpen#;R750;");
  EXPECT_EQ(h.At(1900, 1500), QColor(255, 0, 0));
  EXPECT_EQ(h.At(2600, 1500), QColor(255, 0, 0));  // the second DRAW went on from the first
  EXPECT_EQ(h.At(3100, 1500), QColor(0, 0, 0));
  h.Run("DRAW ~ABC,60;");
  EXPECT_EQ(h.st().DrawTextBuffer, "ABC");
  // A string that fails ends the rest of the command text.
  EXPECT_EQ(h.Run("DRAW ~ABC,x;: PRINT 1"), "");
  EXPECT_EQ(h.Run("DRAW ~ABC,1;: PRINT 1"), "1 \r\n");
  Save(h.Gr(), "graphics_draw.png");
}

TEST(GraphicsWindow, SceneTickDrawsFloorObjectsAndArrow) {
  GrHost h;
  h.Run("SYS RESUME");
  // The status line ends with the on-screen keyboard's strip: input line, cursor, blank.
  h.st().ConsoleInputLine = "SAY HI";
  h.st().BlinkCursor = "_";
  auto* keyboard = dynamic_cast<KeyboardWindow*>(h.app.windows().Window(WindowId::Keyboard));
  ASSERT_NE(keyboard, nullptr);
  keyboard->KeyboardTick();
  std::string before = h.st().SceneObjectTable[5][2] + h.st().SceneObjectTable[5][3];
  for (int i = 0; i < 3; ++i) h.Gr()->SceneTimerTick();
  GraphicsWindow* w = h.Gr();
  // No joystick reads as 0: the camera drifts left and up.
  EXPECT_EQ(w->windowTitle(), "Running I");
  EXPECT_EQ(w->Scene().SceneCameraX, 300);
  EXPECT_EQ(w->Scene().SceneCameraZ, 300);
  // The horizon is grey across the window.
  EXPECT_EQ(w->Image().pixelColor(300, int(1000 / kTwipsPerPixel)), QColor(192, 192, 192));
  // Objects move every running tick.
  EXPECT_NE(before, h.st().SceneObjectTable[5][2] + h.st().SceneObjectTable[5][3]);
  EXPECT_EQ(h.st().SceneObjectTable[5][4], " 3");
  EXPECT_EQ(h.st().DrawTextBuffer, "<<<_I_>>>SAY HI_ ");
  Save(w, "graphics_scene.png");

  // Paused: nothing moves but the camera, the caption says so.
  h.Run("SYS PAUSE");
  before = h.st().SceneObjectTable[5][2] + h.st().SceneObjectTable[5][3];
  h.Gr()->SceneTimerTick();
  EXPECT_EQ(before, h.st().SceneObjectTable[5][2] + h.st().SceneObjectTable[5][3]);
  EXPECT_EQ(w->windowTitle(), "Pause I");
  h.Run("SYS RAYON");
  h.Gr()->SceneTimerTick();
  EXPECT_EQ(w->windowTitle(), "RAYCASTER");
}

// The rows of a picture holding white ink (the grey of points and lines is not).
std::vector<int> InkRows(const QImage& picture, int fromRow) {
  std::vector<int> rows;
  for (int y = std::max(0, fromRow); y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (QColor(picture.pixel(x, y)).lightness() > 200) {
        rows.push_back(y);
        break;
      }
  return rows;
}

TEST(GraphicsWindow, StatusLineShowsWholeInsideTheDrawingArea) {
  GrHost h;
  GraphicsWindow* w = h.Gr();
  w->SceneTimer().stop();
  w->Clear();
  h.st().win.keyboardStrip = "PRINT Hg_ ";  // from the top of H to the foot of g
  w->SceneTimerTick();
  const std::string status = h.st().DrawTextBuffer;
  ASSERT_TRUE(status.ends_with(">>>PRINT Hg_ ")) << status;
  // The same text printed where nothing can cut it off, in the window's font.
  QImage whole(w->width(), 200, QImage::Format_RGB32);
  whole.fill(Qt::black);
  {
    QPainter p(&whole);
    p.setFont(w->font());
    p.setPen(Qt::white);
    p.drawText(QRectF(10 / kTwipsPerPixel, 50, whole.width(), 100), Qt::AlignLeft | Qt::AlignTop,
               QString::fromStdString(status));
  }
  const std::vector<int> expected = InkRows(whole, 0);
  ASSERT_FALSE(expected.empty());
  // The window's picture is its drawing area; the line is in its lowest rows, whole.
  EXPECT_EQ(w->Image().size(), w->size());
  const std::vector<int> shown = InkRows(w->Image(), w->height() - 40);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back() - shown.front(), expected.back() - expected.front());
  EXPECT_LT(shown.back(), w->height());
  Save(w, "graphics_status_line.png");
}

TEST(GraphicsWindow, APausedSceneRepaintsOnlyWhenItsStrokesChange) {
  GrHost h;
  GraphicsWindow* w = h.Gr();
  w->SceneTimer().stop();
  w->ToneTimer().stop();
  w->show();
  test::EventCounter paints(w, QEvent::Paint);
  w->SceneTimerTick();
  ASSERT_TRUE(test::RunEventsUntil([&] { return paints.count >= 1; }, 10000));
  const QImage first = w->Image().copy();
  paints.count = 0;
  // The same strokes over the picture they made: no drawing, no repaint.
  for (int i = 0; i < 4; ++i) w->SceneTimerTick();
  w->ToneTimerTick();  // no target cursor: nothing to draw
  test::RunEventsFor(50);
  EXPECT_EQ(paints.count, 0);
  EXPECT_EQ(w->Image(), first);
  // The status line changed, or something else drew meanwhile: drawn and shown again.
  h.st().win.keyboardStrip = "SAY HI_ ";
  w->SceneTimerTick();
  test::RunEventsUntil([&] { return paints.count >= 1; }, 10000);
  EXPECT_EQ(paints.count, 1);
  EXPECT_NE(w->Image(), first);
  w->Clear();
  w->SceneTimerTick();
  test::RunEventsUntil([&] { return paints.count >= 2; }, 10000);
  EXPECT_EQ(paints.count, 2);
  QImage black(w->Image().size(), w->Image().format());
  black.fill(Qt::black);
  EXPECT_NE(w->Image(), black) << "the strokes were not drawn again after a clear";
}

TEST(GraphicsWindow, DemoSpritesGiveAColouredScene) {
  GrHost h(true, true);
  h.Run("SYS RESUME");
  for (int i = 0; i < 5; ++i) h.Gr()->SceneTimerTick();
  const QImage& img = h.Gr()->Image();
  int coloured = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.red() != c.green() || c.green() != c.blue()) ++coloured;
    }
  EXPECT_GT(coloured, 50);
  Save(h.Gr(), "graphics_demo_scene.png");
}

TEST(GraphicsWindow, ShootingAnObjectMovesItAwayWithATone) {
  GrHost h;
  auto& table = h.st().SceneObjectTable;
  for (auto& row : table) row = {};
  // Direction 0 keeps it still; the counter is past 0 so no new direction is drawn.
  table[0] = {"Robot1", "C255;S1;R10;", "3000", "3000", "1", "0", "90"};
  h.Run("SYS RESUME");
  GraphicsWindow* w = h.Gr();
  // Not firing: nothing happens even with the mouse on it.
  h.st().GrMouseX = 2533;
  h.st().GrMouseY = 3575;
  w->SceneTimerTick();
  EXPECT_EQ(table[0][2], " 3000");
  EXPECT_EQ(h.st().PendingToneFrequency, 0);

  // Firing with the mouse far away: the shot's tone only.
  h.Run("SYS FIRE");
  h.st().GrMouseX = 100;
  h.st().GrMouseY = 100;
  w->SceneTimerTick();
  EXPECT_EQ(table[0][2], " 3000");
  EXPECT_EQ(h.st().PendingToneFrequency, 455);
  EXPECT_EQ(h.st().PendingToneDuration, 20);
  EXPECT_EQ(h.st().FireFlag, 0);  // a running tick ends the shot

  // A click over it hits: it goes to 22000, 22000 and the last explosion tone waits.
  h.st().PendingToneFrequency = 0;
  h.st().GrMouseButton = 1;
  h.st().GrMouseX = 2633;
  h.st().GrMouseY = 3675;
  w->SceneTimerTick();
  EXPECT_EQ(table[0][2], " 22000");
  EXPECT_EQ(table[0][3], " 22000");
  EXPECT_EQ(w->Scene().SceneScore, 200);
  EXPECT_GE(h.st().PendingToneFrequency, 1);
  EXPECT_LE(h.st().PendingToneFrequency, 1000);
  EXPECT_EQ(h.st().PendingToneDuration, 10);
  Save(w, "graphics_hit.png");
}

TEST(GraphicsWindow, TargetTickSteersTheCursorWithJoystickTwo) {
  GrHost h;
  GraphicsWindow* w = h.Gr();
  const double x0 = w->Scene().TargetCursorX, y0 = w->Scene().TargetCursorY;
  // Half the width at load, which runs before the window is framed and its drawing area
  // takes the frame off.
  EXPECT_NEAR(x0, w->WidthTwips() / 2, 100);
  SetJoystick(h.st(), 2, "60000", "10000", "1");
  w->ToneTimerTick();  // target mode off: the cursor stays
  EXPECT_EQ(w->Scene().TargetCursorX, x0);
  EXPECT_EQ(h.st().FireFlag, 0);
  h.Run("SYS TARON");
  w->ToneTimerTick();
  EXPECT_EQ(w->Scene().TargetCursorX, x0 + 50);
  EXPECT_EQ(w->Scene().TargetCursorY, y0 - 50);
  EXPECT_EQ(w->Scene().LastTargetX, x0 + 50);
  EXPECT_EQ(h.st().FireFlag, 1);
  // Joystick 1 does not steer it: with joystick 2 resting the cursor drifts left and up.
  h.st().FireFlag = 0;
  SetJoystick(h.st(), 1, "60000", "60000", "1");
  SetJoystick(h.st(), 2, "0", "0", "");
  w->ToneTimerTick();
  EXPECT_EQ(w->Scene().TargetCursorX, x0);
  EXPECT_EQ(w->Scene().TargetCursorY, y0 - 100);
  EXPECT_EQ(h.st().FireFlag, 0);
  SetJoystick(h.st(), 2, "30000", "10000", "4");
  w->ToneTimerTick();
  EXPECT_EQ(w->Scene().TargetCursorX, 6000);
  EXPECT_EQ(w->Scene().TargetCursorY, 2000);
  // The grey ring of radius 800 around the cursor.
  EXPECT_EQ(h.At(6000 + 800, 2000), QColor(192, 192, 192));
  Save(w, "graphics_target.png");
}

TEST(GraphicsWindow, PendingToneIsPlayedOnceByTheToneTick) {
  GrHost h;
  GraphicsWindow* w = h.Gr();
  h.st().PendingToneFrequency = 440;
  h.st().PendingToneDuration = 100;
  std::vector<std::pair<int, int>> played;
  bool sounding = false;  // an earlier tone still sounds: the pending one waits
  w->playTone = [&](int f, int d) {
    if (sounding) return false;
    played.emplace_back(f, d);
    return true;
  };
  sounding = true;
  w->ToneTimerTick();
  EXPECT_TRUE(played.empty());
  EXPECT_EQ(h.st().PendingToneFrequency, 440);
  sounding = false;
  w->ToneTimerTick();
  w->ToneTimerTick();
  EXPECT_EQ(played, (std::vector<std::pair<int, int>>{{440, 100}}));
  EXPECT_EQ(h.st().PendingToneFrequency, 0);
  EXPECT_EQ(h.st().PendingToneDuration, 0);

  // Left unset, the tone goes to the host's speaker.
  w->playTone = nullptr;
  auto speaker = std::make_unique<RecordingTone>();
  RecordingTone* beeps = speaker.get();
  h.app.host().media->UseTone(std::move(speaker));
  h.st().PendingToneFrequency = 880;
  h.st().PendingToneDuration = 50;
  w->ToneTimerTick();
  EXPECT_EQ(beeps->beeps, (std::vector<std::pair<int, int>>{{880, 50}}));
  EXPECT_EQ(h.st().PendingToneFrequency, 0);
}

TEST(GraphicsWindow, KeysMouseIntervalAndClose) {
  GrHost h;
  GraphicsWindow* w = h.Gr();
  QTest::keyClicks(w, "KM");
  EXPECT_EQ(h.st().SceneDirectionH, "RIGHT");
  EXPECT_EQ(h.st().SceneDirectionV, "DOWN");
  EXPECT_EQ(h.st().LastKeyText, "M");
  QTest::keyClicks(w, ".");
  EXPECT_EQ(h.st().SceneDirectionH, "");
  EXPECT_EQ(h.st().SceneDirectionV, "");
  QTest::keyClicks(w, "k");  // lower-case k is no camera key
  EXPECT_EQ(h.st().SceneDirectionH, "");
  EXPECT_EQ(h.st().LastKeyText, "k");

  // Number keys show tool windows.
  QTest::keyClicks(w, "9");
  ASSERT_NE(h.app.windows().Existing(WindowId::TimerProgramViewer), nullptr);
  EXPECT_TRUE(h.app.windows().Existing(WindowId::TimerProgramViewer)->isVisible());
  EXPECT_EQ(h.st().LastKeyText, "9");

  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(100, 50));
  EXPECT_EQ(h.st().GrMouseX, 1500);
  EXPECT_EQ(h.st().GrMouseY, 750);
  EXPECT_EQ(h.st().GrMouseButton, 1);
  EXPECT_EQ(h.Run("PRINT GRMOUSEX"), " 1500 \r\n");

  h.Run("SYS SPEED 500");
  EXPECT_EQ(w->SceneTimer().interval(), 500);
  h.Run("SYS SLOW");
  EXPECT_EQ(w->SceneTimer().interval(), 1000);

  EXPECT_FALSE(h.ended);
  w->close();
  EXPECT_TRUE(h.ended);
}

}  // namespace
}  // namespace vor
