// Winampform, the media player remote: eight buttons and a row of eight pictures that
// double them, above all other windows while open. Its caption shows the player's
// position, polled every second while the window is loaded.
#pragma once

#include <QWidget>
#include <array>

#include "media_remote.h"
#include "window_clock.h"

class QPushButton;
class QToolButton;

namespace vor {

struct Host;

enum class RemoteButton { Play, Pause, Stop, Next, Previous, VolumeUp, VolumeDown, Info };

class MediaRemoteWindow : public QWidget {
  Q_OBJECT
 public:
  MediaRemoteWindow(Host& host, MediaRemote& remote, QWidget* parent = nullptr);

  // The load; it asks about a missing player (nobody is asked for a caller's or a
  // scheduled row's statement: the dialogs' guard answers).
  void Load();
  bool Loaded() const { return loaded_; }
  // A button pressed by a statement: the window is loaded first, not shown.
  void Press(RemoteButton button);
  // The position as the player reported it.
  void ShowWinampPosition(int64_t seconds);

  QPushButton* Button(RemoteButton b) const { return buttons_[size_t(b)]; }
  QToolButton* Picture(RemoteButton b) const { return pictures_[size_t(b)]; }
  WindowTimer& PositionTimer() { return poll_; }

 protected:
  void showEvent(QShowEvent*) override;
  void closeEvent(QCloseEvent*) override;

 private:
  void Act(RemoteButton b);
  void ShowTrack();

  Host& host_;
  MediaRemote& remote_;
  PositionCaptions captions_;
  std::array<QPushButton*, 8> buttons_{};
  std::array<QToolButton*, 8> pictures_{};
  WindowTimer timer1_{host_};  // runs while the player answered at load; its tick does nothing
  WindowTimer poll_{host_};
  bool loaded_ = false;
};

}  // namespace vor
