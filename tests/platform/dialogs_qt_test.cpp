// The Qt boxes the operator answers.
#include "dialogs_qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QTimer>

namespace vor {
namespace {

// What a box on the screen measures while it waits for its answer.
struct Measured {
  int width = 0, title = 0;
};
void MeasureThenClose(Measured& m, const QString& title) {
  QTimer::singleShot(100, [&m, title] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    m.width = box->width();
    QFont bold = box->font();
    bold.setBold(true);
    m.title = QFontMetrics(bold).horizontalAdvance(title);
    if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
  });
}

// A window manager cuts a title its bar has no room for: a box with a short text is
// still as wide as its title and the title bar's icon and buttons. A box with no title
// is titled with the program's name.
TEST(QtDialogs, ABoxIsWideEnoughForItsTitle) {
  const QString title = "Vornodeterm: a title longer than the box's text";
  QtDialogs dialogs;
  Measured message, untitled, input;
  MeasureThenClose(message, title);
  dialogs.Message(" closing all nodes .", title.toStdString(), DialogButtons::Ok, DialogIcon::None);
  QGuiApplication::setApplicationDisplayName("A PROGRAM NAMED AT SOME LENGTH");
  MeasureThenClose(untitled, QGuiApplication::applicationDisplayName());
  dialogs.Message(" closing all nodes .", "", DialogButtons::Ok, DialogIcon::None);
  MeasureThenClose(input, title);
  EXPECT_EQ(dialogs.Input("?", title.toStdString(), ""), std::nullopt);
  for (const Measured& m : {message, untitled, input}) {
    EXPECT_GT(m.title, 0);
    EXPECT_GE(m.width, m.title + 100);
  }
}

}  // namespace
}  // namespace vor
