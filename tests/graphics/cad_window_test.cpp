// The drawing editor on a whole host under the offscreen platform.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "cad_toolbox_window.h"
#include "cad_window.h"
#include "graphics_window.h"
#include "live_host.h"

namespace vor {
namespace {

TEST(CadWindow, ShowsTheDrawingTextAndRedrawsItOnEveryChange) {
  test::LiveHost h;
  auto* w = dynamic_cast<CadWindow*>(h.app.windows().Existing(WindowId::DrawingEditor));
  ASSERT_NE(w, nullptr);  // start-up shows it
  EXPECT_TRUE(w->isVisible());
  w->resize(720, 560);
  QCoreApplication::processEvents();

  // Another part of the host writes the drawing; the window shows and draws it.
  h.st().win.drawingEditorText = "S1;C255;R1500";
  h.app.windows().TextChanged(WindowId::DrawingEditor);
  auto* text1 = w->findChild<QPlainTextEdit*>("Text1");
  ASSERT_NE(text1, nullptr);
  EXPECT_EQ(text1->toPlainText(), "S1;C255;R1500;");
  h.Run("DTA");
  EXPECT_EQ(h.st().ConsoleScreenText, "S1;C255;R1500;");

  const QImage& img = w->Image();
  ASSERT_FALSE(img.isNull());
  const int cx = img.width() / 2, cy = img.height() / 2;
  // R heads left at the first tool box angle: a red line from the centre leftwards.
  EXPECT_EQ(img.pixelColor(cx - 40, cy), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(cx + 40, cy), QColor(0, 0, 0));
  // The swatch in the lower right corner, black at first.
  EXPECT_EQ(img.pixelColor(img.width() - 5, img.height() - 5), QColor(0, 0, 0));

  // Typing keeps the closing ";" and redraws on the next step.
  text1->setPlainText("S1;C65280;D1500");
  EXPECT_EQ(h.st().win.drawingEditorText, "S1;C65280;D1500;");
  w->Step(CadStep::Up);
  EXPECT_EQ(h.st().win.drawingEditorText, "S1;C65280;D1500;D800;");
  EXPECT_EQ(img.pixelColor(cx, cy - 20), QColor(0, 255, 0));
  w->Delete();
  EXPECT_EQ(h.st().win.drawingEditorText, "S1;C65280;D1500;");
  w->grab().toImage().save(QString::fromStdString(test::ArtifactPath("cad_window.png").string()));
  w->FileNew();
  EXPECT_EQ(h.st().win.drawingEditorText, "S1;");

  // A line from a pen far outside the window to a point inside is drawn, clipped.
  h.st().win.drawingEditorText = "S1;M1500,-1900000000;C255;S1000000000;X3.800005;";
  h.app.windows().TextChanged(WindowId::DrawingEditor);
  EXPECT_EQ(img.pixelColor(100, 50), QColor(255, 0, 0));
}

QPushButton* ButtonOf(QWidget* w, const QString& caption, int nth = 0) {
  for (auto* b : w->findChildren<QPushButton*>())
    if (b->text() == caption && nth-- == 0) return b;
  return nullptr;
}

TEST(CadWindow, ToolBoxButtonsBuildTheDrawingAndTheObjectTableCopiesAShape) {
  test::LiveHost h;
  auto* w = dynamic_cast<CadWindow*>(h.app.windows().Existing(WindowId::DrawingEditor));
  ASSERT_NE(w, nullptr);
  CadToolBox* tb = w->ToolBox();
  ASSERT_NE(tb, nullptr);
  EXPECT_FALSE(tb->isVisible());  // loaded hidden
  ButtonOf(w, "Tool Box")->click();
  EXPECT_TRUE(tb->isVisible());

  w->FileNew();
  ButtonOf(tb, "|")->click();  // the top arrow: up
  ButtonOf(tb, "FORW")->click();
  tb->Field("Text5")->setText("255");
  ButtonOf(tb, "COL")->click();
  tb->Field("Text8")->setText("hi");
  ButtonOf(tb, "TEXT")->click();
  EXPECT_EQ(h.st().win.drawingEditorText, "S1;D800;Z800;C 255;~HI,20;");
  ButtonOf(tb, "DEL")->click();
  EXPECT_EQ(h.st().win.drawingEditorText, "S1;D800;Z800;C 255;");
  ButtonOf(tb, ">")->click();
  EXPECT_EQ(tb->Field("Text2")->text(), "180");
  EXPECT_EQ(w->Fields().angle, "180");
  ButtonOf(tb, "\\/")->click();
  EXPECT_EQ(tb->Field("Text4")->text(), "4");

  // The object table lists the scene's shapes and copies the first row's into the editor.
  h.st().SceneObjectTable[3][0] = "box";
  h.st().SceneObjectTable[3][1] = "S1;R800";
  h.Run("CADDATABASE");
  auto* db = dynamic_cast<CadDatabaseWindow*>(h.app.windows().Existing(WindowId::SceneBrowser));
  ASSERT_NE(db, nullptr);
  db->FirstRow()->setText("3");
  db->showcheat();
  EXPECT_TRUE(db->List()->toPlainText().startsWith("box S1;R800"));
  ButtonOf(db, "Cad")->click();
  EXPECT_EQ(h.st().win.drawingEditorText, "S1;R800;");
  db->FirstRow()->setText("180");
  ButtonOf(db, "\\/")->click();
  EXPECT_EQ(db->FirstRow()->text(), "180");
}

TEST(CadWindow, TiltButtonsRedrawTheDrawing) {
  test::LiveHost h;
  auto* w = dynamic_cast<CadWindow*>(h.app.windows().Existing(WindowId::DrawingEditor));
  ASSERT_NE(w, nullptr);
  w->resize(720, 560);
  QCoreApplication::processEvents();
  h.st().win.drawingEditorText = "S1;C255;Z1500;";  // a line into the depth, which the tilt flattens
  h.app.windows().TextChanged(WindowId::DrawingEditor);
  for (const char* button : {"\\/", "/\\"}) {
    const QImage before = w->Image().copy();
    ButtonOf(w->ToolBox(), button)->click();
    const QImage after = w->Image().copy();
    EXPECT_NE(before, after) << button;
    w->Paste();  // a redraw now changes nothing: the click already drew the new tilt
    EXPECT_EQ(after, w->Image()) << button;
  }
  EXPECT_EQ(w->Fields().tilt, "3");
}

}  // namespace
}  // namespace vor
