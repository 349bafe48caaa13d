#include "tone.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace vor {

namespace {
constexpr unsigned kRate = 44100;
constexpr int16_t kLevel = 8000;  // about a quarter of full scale
}  // namespace

bool ToneAudible(int frequencyHz, int durationMs) {
  return frequencyHz >= 37 && frequencyHz <= 32767 && durationMs >= 1;
}

struct AlsaTone::Impl {
  snd_pcm_t* pcm = nullptr;
  bool tried = false;  // the device is looked for once; without one, tones are waits

  bool Open() {
    if (tried) return pcm != nullptr;
    tried = true;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
      pcm = nullptr;
      return false;
    }
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                           50000) < 0) {
      snd_pcm_close(pcm);
      pcm = nullptr;
    }
    return pcm != nullptr;
  }
};

AlsaTone::AlsaTone() : impl_(std::make_unique<Impl>()) {}

AlsaTone::~AlsaTone() {
  if (impl_->pcm) snd_pcm_close(impl_->pcm);
}

void AlsaTone::Beep(int frequencyHz, int durationMs) {
  if (!ToneAudible(frequencyHz, durationMs)) return;
  if (!impl_->Open()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(durationMs));
    return;
  }
  const size_t frames = static_cast<size_t>(kRate) * static_cast<size_t>(durationMs) / 1000;
  std::vector<int16_t> wave(frames);
  const double period = static_cast<double>(kRate) / frequencyHz;
  for (size_t i = 0; i < frames; ++i)
    wave[i] = static_cast<int16_t>(std::fmod(static_cast<double>(i), period) < period / 2 ? kLevel : -kLevel);
  size_t done = 0;
  while (done < frames) {
    snd_pcm_sframes_t n = snd_pcm_writei(impl_->pcm, wave.data() + done, frames - done);
    if (n < 0) n = snd_pcm_recover(impl_->pcm, static_cast<int>(n), 1);
    if (n < 0) {
      // The device went away: the rest of the tone is a wait.
      std::this_thread::sleep_for(std::chrono::milliseconds(
          static_cast<long>((frames - done) * 1000 / kRate)));
      return;
    }
    done += static_cast<size_t>(n);
  }
  snd_pcm_drain(impl_->pcm);
  snd_pcm_prepare(impl_->pcm);  // ready for the next tone
}

}  // namespace vor
