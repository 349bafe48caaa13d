// The drawing editor on a whole host under the offscreen platform.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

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
}

}  // namespace
}  // namespace vor
