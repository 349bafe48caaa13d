/*
 * Shows the remote as a window whose buttons and pictures both end in Act, which passes the action
 * to MediaRemote or asks the player for the track. Showing the window or pressing a button from a
 * statement loads it, which starts the position poll; closing it stops the timers and makes the
 * next use load again. Answers from the player go through guarded pointers, since the window may
 * be gone when they arrive.
 */
#include "media_remote_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

#include "host.h"
#include "media_player.h"
#include "qtext.h"
#include "window_parts.h"

namespace vor {

namespace {

// Window sizes below are divided by this to give pixels: 6690 by 4605 becomes 446 by 307.
constexpr double kTwips = 15;

// The id, not the place in the table, decides where a button is stored and what it does, so rows
// can move without breaking Button(). Their order sets only the place in the grid.
struct RemoteButtonDef {
  RemoteButton id;
  const char* caption;
  const char* name;
};
// The pictures' order differs from the buttons': play, previous, stop, next, pause,
// volume up, volume down, info.
constexpr RemoteButtonDef kButtons[] = {
    {RemoteButton::Play, "Play", "Command1"},          {RemoteButton::Pause, "pause", "Command2"},
    {RemoteButton::Stop, "Stop", "Command3"},          {RemoteButton::Next, ">", "Command4"},
    {RemoteButton::Previous, "<", "Command5"},         {RemoteButton::VolumeUp, "/\\ Vol Up", "Command6"},
    {RemoteButton::VolumeDown, "\\/ Vol down", "Command7"}, {RemoteButton::Info, "Info", "Command8"},
};
constexpr RemoteButton kPictures[] = {RemoteButton::Play,     RemoteButton::Previous,
                                      RemoteButton::Stop,     RemoteButton::Next,
                                      RemoteButton::Pause,    RemoteButton::VolumeUp,
                                      RemoteButton::VolumeDown, RemoteButton::Info};

// A small picture of a button's action.
QIcon PictureOf(RemoteButton b) {
  QPixmap pm(24, 24);
  pm.fill(Qt::black);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 220, 0));
  // Draws a triangle 8 wide and 14 high with its left edge at x, pointing right or left. The 24 by
  // 24 picture leaves room for a bar or a plus sign beside it.
  auto tri = [&](double x, bool right) {
    QPolygonF t;
    if (right) t << QPointF(x, 5) << QPointF(x + 8, 12) << QPointF(x, 19);
    else t << QPointF(x + 8, 5) << QPointF(x, 12) << QPointF(x + 8, 19);
    p.drawPolygon(t);
  };
  switch (b) {
    case RemoteButton::Play: tri(8, true); break;
    case RemoteButton::Pause: p.drawRect(6, 5, 4, 14), p.drawRect(14, 5, 4, 14); break;
    case RemoteButton::Stop: p.drawRect(6, 6, 12, 12); break;
    case RemoteButton::Next: tri(4, true), p.drawRect(14, 5, 3, 14); break;
    case RemoteButton::Previous: p.drawRect(5, 5, 3, 14), tri(10, false); break;
    case RemoteButton::VolumeUp: tri(4, true), p.drawRect(14, 11, 8, 2), p.drawRect(17, 8, 2, 8); break;
    case RemoteButton::VolumeDown: tri(4, true), p.drawRect(14, 11, 8, 2); break;
    case RemoteButton::Info: p.drawEllipse(10, 4, 4, 4), p.drawRect(10, 10, 4, 10); break;
  }
  return QIcon(pm);
}

}  // namespace

MediaRemoteWindow::MediaRemoteWindow(Host& host, MediaRemote& remote, QWidget* parent)
    : QWidget(parent), host_(host), remote_(remote) {
  setObjectName("Winampform");
  setWindowTitle("WinAmpControl");
  resize(int(std::lround(6690 / kTwips)), int(std::lround(4605 / kTwips)));
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < 8; ++i) {
    const RemoteButtonDef& s = kButtons[i];
    auto* b = new QPushButton(QString::fromLatin1(s.caption), this);
    b->setObjectName(s.name);
    buttons_[size_t(s.id)] = b;
    // Grid row 0 is kept for the pictures, so the buttons fill rows 1 and 2, four to a row: i = 5
    // lands in row 2, column 1.
    grid->addWidget(b, 1 + i / 4, i % 4);
    connect(b, &QPushButton::clicked, this, [this, id = s.id] { Act(id); });
  }
  for (int i = 0; i < 8; ++i) {
    const RemoteButton id = kPictures[i];
    auto* pic = new QToolButton(this);
    // The object name follows the picture order while the array follows the action: "Image2" is
    // Previous, but is stored under Previous's own index.
    pic->setObjectName(QString("Image%1").arg(i + 1));
    pic->setIcon(PictureOf(id));
    pic->setIconSize(QSize(24, 24));
    pic->setAutoRaise(true);
    pictures_[size_t(id)] = pic;
    connect(pic, &QToolButton::clicked, this, [this, id] { Act(id); });
  }
  auto* row = new QHBoxLayout;  // the pictures in one row above the buttons
  for (RemoteButton id : kPictures) row->addWidget(pictures_[size_t(id)]);
  row->addStretch();
  grid->addLayout(row, 0, 0, 1, 4);

  poll_.setInterval(1000);
  connect(&poll_, &WindowTimer::timeout, this, [this] {
    // The callback holds a QPointer instead of this, which turns null if the window is destroyed
    // before the player answers.
    QPointer<MediaRemoteWindow> self(this);
    remote_.Player().RequestPosition([self](int64_t s) {
      if (self) self->ShowWinampPosition(s);
    });
  });
}

void MediaRemoteWindow::Load() {
  if (loaded_) return;
  // Set before anything else, since raising the window, the question and the pending events below
  // can all lead back here; a nested call then returns at once and does not ask twice.
  loaded_ = true;
  SetStaysOnTop(this, true);  // above the other windows; the load may run inside the show
  if (remote_.Player().Available()) {
    timer1_.start(10000);
  } else {
    host_.dialogs.Message("Would you like to run Winamp now?", "Winamp is not Running",
                          DialogButtons::YesNo, DialogIcon::Question);
    host_.events.RunPending();
  }
  // Polling starts whether or not a player was found above.
  poll_.start();
}

void MediaRemoteWindow::showEvent(QShowEvent* e) {
  // Does nothing when a statement's press has already loaded the hidden window.
  Load();
  QWidget::showEvent(e);
}

void MediaRemoteWindow::closeEvent(QCloseEvent* e) {
  // Back to the normal band; closing is never refused.
  SetStaysOnTop(this, false);
  poll_.stop();
  timer1_.stop();
  // The next show or press runs the whole load again, including the check for a player. The
  // caption count is not reset and goes on from where it stood.
  loaded_ = false;
  e->accept();
}

void MediaRemoteWindow::Press(RemoteButton b) {
  if (!loaded_) Load();
  Act(b);
}

// The one place where clicks on buttons, clicks on pictures and presses by statements meet, so a
// changed action changes for all of them.
void MediaRemoteWindow::Act(RemoteButton b) {
  switch (b) {
    case RemoteButton::Play: remote_.Play(); break;  // may wait; touches no window
    case RemoteButton::Pause: remote_.Pause(); break;
    case RemoteButton::Stop: remote_.Stop(); break;
    case RemoteButton::Next: remote_.Next(); break;
    case RemoteButton::Previous: remote_.Previous(); break;
    case RemoteButton::VolumeUp: remote_.VolumeUp(); break;
    case RemoteButton::VolumeDown: remote_.VolumeDown(); break;
    case RemoteButton::Info: ShowTrack(); break;
  }
}

void MediaRemoteWindow::ShowTrack() {
  // The track may arrive after the window has been destroyed; the guard is tested before host_ is
  // reached through it.
  QPointer<MediaRemoteWindow> self(this);
  remote_.Player().RequestTrack([self](std::string artist, std::string title) {
    if (!self) return;
    self->host_.dialogs.Message(artist + " - " + title, "Artist - Track", DialogButtons::Ok,
                                DialogIcon::Information);
  });
}

void MediaRemoteWindow::ShowWinampPosition(int64_t seconds) {
  // Each call moves the caption count on by one, so with the one-second poll a name replaces the
  // position about every 30 seconds.
  setWindowTitle(ToQString(captions_.Next(seconds)));
}

}  // namespace vor
