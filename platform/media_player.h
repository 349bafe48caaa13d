// Remote control of the user's media player over MPRIS, the D-Bus interface that
// Linux players offer. Every call is sent without waiting for the player, so a slow or
// hung player never holds the window thread; answers (position, track) come back
// through callbacks. The player is the first "org.mpris.MediaPlayer2.*" name on the
// bus, looked up afresh on each call, so a player started later is found.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>

namespace vor {

class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;
  virtual bool Available() = 0;  // a player answers on the bus
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  virtual void Next() = 0;
  virtual void Previous() = 0;
  // Moves the volume by whole steps (negative: down).
  virtual void VolumeSteps(int steps) = 0;
  // The play position in whole seconds, answered later (not at all without a player).
  virtual void RequestPosition(std::function<void(int64_t)> answer) = 0;
  // The current track's artist and title, answered later.
  virtual void RequestTrack(std::function<void(std::string, std::string)> answer) = 0;
};

class MprisPlayer : public QObject, public MediaPlayer {
  Q_OBJECT
 public:
  // The session bus unless another connection is given.
  explicit MprisPlayer(QDBusConnection bus = QDBusConnection::sessionBus(),
                       QObject* parent = nullptr);

  static constexpr double kVolumeStep = 0.01;  // of MPRIS's 0..1 scale

  bool Available() override;
  void Play() override { Call("Play"); }
  void Pause() override { Call("Pause"); }
  void Stop() override { Call("Stop"); }
  void Next() override { Call("Next"); }
  void Previous() override { Call("Previous"); }
  void VolumeSteps(int steps) override;
  void RequestPosition(std::function<void(int64_t)> answer) override;
  void RequestTrack(std::function<void(std::string, std::string)> answer) override;

  // The bus name of the player that answers ("" when none).
  QString PlayerService();

 private:
  void Call(const char* method);
  void GetProperty(const QString& name, std::function<void(const QVariant&)> answer);

  QDBusConnection bus_;
  int pendingSteps_ = 0;   // volume steps not yet applied
  bool volumeAsked_ = false;
};

}  // namespace vor
