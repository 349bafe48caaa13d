// The media player remote's logic: its buttons as player calls, the first Play's
// start-up sequence, the volume's eleven steps a press, and the caption that shows
// the play position with a name now and then.
#pragma once

#include <cstdint>
#include <string>

namespace vor {

class MediaPlayer;
class EventPump;

// "mm :ss/00 :00": minutes and seconds of the position, each at least two digits.
std::string PositionCaption(int64_t seconds);

// The caption kept from one position to the next: one position in every 30 gives way
// to a name, the two names in turn.
class PositionCaptions {
 public:
  std::string Next(int64_t seconds);

 private:
  int count_ = 0;
  bool firstName_ = true;
};

class MediaRemote {
 public:
  MediaRemote(MediaPlayer& player, EventPump& events) : player_(player), events_(events) {}

  // The first Play starts the player with a pause between two plays; later ones play.
  // It waits with window events running, and touches no window meanwhile.
  void Play();
  void Pause();
  void Stop();
  void Next();
  void Previous();
  void VolumeUp();
  void VolumeDown();
  // The player's named commands; only the volume steps and the transport ones act.
  void WinampCommand(const std::string& name);

  MediaPlayer& Player() { return player_; }

 private:
  void DelaySeconds(double seconds);

  MediaPlayer& player_;
  EventPump& events_;
  bool played_ = false;
};

}  // namespace vor
