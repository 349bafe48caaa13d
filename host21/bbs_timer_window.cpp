/*
 * Shows the timer schedule with a text clock and a clock face, and runs the schedule while the
 * window is open. Each timer tick lets the scheduler work first and then redraws the whole picture
 * into image_; painting only copies that image. The menu loads schedule files into the shared host
 * state, from which the scheduler and the listing are fed. The timer starts when the window is
 * shown and stops when it is closed.
 */
#include "bbs_timer_window.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPainter>
#include <cmath>

#include "draw_language.h"
#include "graphics_window.h"
#include "host.h"
#include "qtext.h"
#include "scene.h"
#include "tokens.h"
#include "window_parts.h"

namespace vor {

namespace {

const QColor kFore(255, 255, 255);
const QColor kBack(0, 0, 255);

// A point at a distance and angle (degrees, toward the bottom of the window) from a centre.
QPointF Hand(QPointF centre, double lengthTwips, double degrees) {
  // Screen y grows downward, so angles run clockwise from the right; callers subtract 90 to start
  // at twelve o'clock.
  const double rad = degrees * kDrawPi / 180;
  return centre + QPointF(std::cos(rad) * lengthTwips / kTwipsPerPixel,
                          std::sin(rad) * lengthTwips / kTwipsPerPixel);
}

}  // namespace

BbsTimerWindow::BbsTimerWindow(Host& host, QWidget* parent)
    : QWidget(parent), host_(host), scheduler_(host) {
  setObjectName("BBStimer");
  setWindowTitle("BBS Timer Window");
  // Qt does not fill the background before painting, so the image has to supply the blue.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(int(std::lround(7440 / kTwipsPerPixel)), int(std::lround(5805 / kTwipsPerPixel)));

  menu_ = NewMenuBar(this);
  QMenu* file = menu_->addMenu("File");
  file->addAction("Load");  // does nothing
  file->addAction("Daily timer", this, [this] { loadtimefun("\\timer\\timerfun.ini"); });
  QMenu* weekday = menu_->addMenu("Weekday");
  for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                          "Saturday"})
    weekday->addAction(day, this, [this, day] { PickWeekday(day); });

  timer_.setInterval(kBbsTimerIntervalMs);
  connect(&timer_, &WindowTimer::timeout, this, &BbsTimerWindow::Tick);
  // Made after the resize so that size() is the final one, and filled so that a paint before the
  // first tick has something to show.
  image_ = QImage(size(), QImage::Format_RGB32);
  image_.fill(kBack);
}

void BbsTimerWindow::emptytimerfun() {
  for (auto& row : host_.state.TimerSchedule) row = {};
}

void BbsTimerWindow::loadtimefun(const std::string& na) {
  ReadScheduleFile(host_, na, true);
  // Only asks for the present image to be copied again; the text itself is rebuilt in Redraw.
  update();
}

void BbsTimerWindow::PROCTIMERTEXT(const std::string& word, const std::string& rest,
                                   const std::string& /*ctext*/, int /*xt*/) {
  // The word is upper-cased before the scheduler sees it; the last two arguments are ignored.
  scheduler_.RunRow(UpperAscii(word), rest);
}

void BbsTimerWindow::redobbstimerlist() {
  host_.state.TimerScheduleListing = ScheduleListing(host_.state);
}

void BbsTimerWindow::updateday() { scheduler_.UpdateDay(); }

void BbsTimerWindow::PickWeekday(const std::string& day) {
  // Set apart from the file's content, because Redraw prints it as the first line.
  host_.state.CurrentWeekday = day;
  loadtimefun(WeekdayFilePath(day));
}

void BbsTimerWindow::Load() {
  timer_.start();
  scheduler_.Start();
}

void BbsTimerWindow::showEvent(QShowEvent* e) {
  // A window can receive several show events. The test keeps a running schedule from being started
  // again, while a show after a close starts it anew.
  if (!timer_.isActive()) Load();
  QWidget::showEvent(e);
}

void BbsTimerWindow::closeEvent(QCloseEvent* e) {
  timer_.stop();
  e->accept();
}

void BbsTimerWindow::Tick() {
  // Runs before Redraw so that the picture reflects what this tick changed.
  scheduler_.Tick();
  Redraw();
}

void BbsTimerWindow::Redraw() {
  if (image_.size() != size()) image_ = QImage(size(), QImage::Format_RGB32);
  image_.fill(kBack);
  const HostState& st = host_.state;
  const std::tm now = host_.clock.LocalNow();
  const std::tm& prev = scheduler_.PreviousTick();
  const char* half = now.tm_hour >= 12 ? "PM" : "AM";
  // 15 becomes 3 and 12 stays 12. Midnight stays 0, which puts the hour hand in the same place as
  // 12.
  const int shownHour = now.tm_hour > 12 ? now.tm_hour - 12 : now.tm_hour;
  std::string text = st.CurrentWeekday + "\r\n Time [" + TimeText(host_.clock) + "] " + half +
                     " Date  " + DateText(host_.clock) + "\r\n";
  text += DecimalText(shownHour) + ":" + DecimalText(now.tm_min) + ":" +
          DecimalText(now.tm_sec) + " " + half + "\r\n";
  text += "old time " + std::to_string(prev.tm_hour) + " " + std::to_string(prev.tm_min) + " " +
          std::to_string(prev.tm_sec) + "\r\n";
  text += st.TimerScheduleListing;
  // Carriage returns are dropped, leaving one line feed per line for drawText.
  std::string shown;
  for (char c : text)
    if (c != '\r') shown.push_back(c);

  QPainter p(&image_);
  p.setPen(kFore);
  const int top = menu_->sizeHint().height();
  p.drawText(QRect(2, top, width() - 4, height() - top), Qt::AlignLeft | Qt::AlignTop,
             ToQString(shown));

  // The clock face in the lower right corner; the hour hand moves only on the hour.
  p.setRenderHint(QPainter::Antialiasing, true);
  // The centre lies 900 twips from the right edge and 1700 from the bottom, so a radius of 890
  // leaves 10 twips at the right.
  const QPointF centre((width() * kTwipsPerPixel - 900) / kTwipsPerPixel,
                       (height() * kTwipsPerPixel - 1700) / kTwipsPerPixel);
  p.setBrush(Qt::NoBrush);
  p.setPen(ToQColor(PaletteColour(7)));
  p.drawEllipse(centre, 890 / kTwipsPerPixel, 890 / kTwipsPerPixel);
  // At 15:20:30 the hands stand at 0 degrees (right), 30 and 90 (straight down).
  p.drawLine(centre, Hand(centre, 800, shownHour * 30 - 90));
  p.setPen(ToQColor(PaletteColour(6)));
  p.drawLine(centre, Hand(centre, 880, now.tm_min * 6 - 90));
  p.setPen(ToQColor(PaletteColour(4)));
  p.drawLine(centre, Hand(centre, 889, now.tm_sec * 6 - 90));
  // Queues the repaint, which runs only after this painter has let go of image_.
  update();
}

void BbsTimerWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, image_);
}

}  // namespace vor
