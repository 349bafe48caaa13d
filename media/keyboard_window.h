// The on-screen keyboard: types into the console with the mouse. Character keys go
// through PendingKey (the heartbeat appends them on its next tick); statement keys
// append their word straight to the input line; a few keys drive windows or the scene.
#pragma once

#include <QStringList>
#include <QWidget>

#include "window_clock.h"

class QGridLayout;
class QLabel;
class QPushButton;

namespace vor {

struct Host;
class HostWindows;

class KeyboardWindow : public QWidget {
  Q_OBJECT
 public:
  KeyboardWindow(Host& host, HostWindows& windows, QWidget* parent = nullptr);

  // What a key does, by its caption (the click handler of every key). A build with
  // keys of its own handles them and leaves the rest to this.
  virtual void PressKey(const QString& caption);
  // Timer1: the strip above the keys mirrors the line being typed.
  void KeyboardTick();

  QPushButton* Key(const QString& caption) const;
  QLabel* LineLabel() const { return label1_; }
  WindowTimer& Timer() { return timer1_; }

 protected:
  // A further row of keys below the others, each pressing PressKey with its caption.
  void AddKeyRow(const QStringList& captions);
  QGridLayout* Grid() const { return grid_; }
  int NextRow() const { return nextRow_; }

  Host& host_;
  HostWindows& windows_;

 private:
  QLabel* label1_;
  QGridLayout* grid_;
  int nextRow_ = 1;
  WindowTimer timer1_{host_};
};

}  // namespace vor
