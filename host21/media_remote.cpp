/*
 * Turns button presses and named commands into player calls, and play positions into window
 * captions. Two pieces of state last between calls: whether Play has run before, and how many
 * captions have been handed out.
 */
#include "media_remote.h"

#include <cstdio>

#include "eventpump.h"
#include "media_player.h"

namespace vor {

namespace {
constexpr int kVolumePressSteps = 11;
}

// A negative position counts as 0. Minutes are not carried into hours: 75 gives "01 :15/00 :00"
// and 6000 gives "100 :00/00 :00".
std::string PositionCaption(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld :%02lld/00 :00", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return buf;
}

// Calls 1 to 29 give the position, the 30th the first name and the 60th the second, so the count
// follows calls, not seconds played.
std::string PositionCaptions::Next(int64_t seconds) {
  std::string caption = PositionCaption(seconds);
  if (++count_ >= 30) {
    count_ = 0;
    caption = firstName_ ? "Tovel Corp." : "Amp Control";
    firstName_ = !firstName_;
  }
  return caption;
}

void MediaRemote::DelaySeconds(double seconds) { events_.Wait(static_cast<int>(seconds * 1000)); }

void MediaRemote::Play() {
  if (played_) {
    player_.Play();
    return;
  }
  // Set before the waits, because events run during them: a second press then takes the short path
  // above instead of starting another sequence inside this one.
  played_ = true;
  player_.Play();
  DelaySeconds(0.45);
  player_.Pause();
  DelaySeconds(0.5);
  player_.Play();
}

void MediaRemote::Pause() { player_.Pause(); }
void MediaRemote::Stop() { player_.Stop(); }
void MediaRemote::Next() { player_.Next(); }
void MediaRemote::Previous() { player_.Previous(); }

void MediaRemote::VolumeUp() {
  for (int i = 0; i < kVolumePressSteps; ++i) WinampCommand("VolUp");
}

void MediaRemote::VolumeDown() {
  for (int i = 0; i < kVolumePressSteps; ++i) WinampCommand("VolDn");
}

void MediaRemote::WinampCommand(const std::string& name) {
  // Names are matched exactly, case and all.
  if (name == "VolUp") player_.VolumeSteps(1);
  else if (name == "VolDn") player_.VolumeSteps(-1);
  else if (name == "Pause") player_.Pause();
  else if (name == "Play") player_.Play();
  else if (name == "Stop") player_.Stop();
  else if (name == "Next") player_.Next();
  else if (name == "Prev") player_.Previous();
}

}  // namespace vor
