// BBStimer, the BBS timer window: the weekday, the time, the schedule's listing and a
// clock face, white on blue, redrawn on every tick; each tick also fires the due rows
// of the schedule. Loading (showing) the window starts its timer, closing stops it.
#pragma once

#include <QImage>
#include <QWidget>
#include <string>

#include "command_scheduler.h"
#include "window_clock.h"

class QMenuBar;

namespace vor {

struct Host;

constexpr int kBbsTimerIntervalMs = 2345;

class BbsTimerWindow : public QWidget {
  Q_OBJECT
 public:
  explicit BbsTimerWindow(Host& host, QWidget* parent = nullptr);

  void emptytimerfun();
  void loadtimefun(const std::string& na);
  void PROCTIMERTEXT(const std::string& word, const std::string& rest, const std::string& ctext,
                     int xt);
  void redobbstimerlist();
  void updateday();

  // The timer's handler, public so a caller can run a tick now.
  void Tick();
  // The weekday menu: picks the day and loads its file.
  void PickWeekday(const std::string& day);

  CommandScheduler& Scheduler() { return scheduler_; }
  WindowTimer& Timer() { return timer_; }
  QMenuBar* MenuBar() const { return menu_; }
  const QImage& Image() const { return image_; }

 protected:
  void showEvent(QShowEvent*) override;
  void closeEvent(QCloseEvent*) override;
  void paintEvent(QPaintEvent*) override;

 private:
  void Load();
  void Redraw();

  Host& host_;
  CommandScheduler scheduler_;
  WindowTimer timer_{host_};
  QMenuBar* menu_ = nullptr;
  QImage image_;
};

}  // namespace vor
