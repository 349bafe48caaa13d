/*
 * Plays one square-wave tone at a time on a worker thread. Start and Beep place a request in hz,
 * ms and busy under the mutex and wake the worker; Run takes it, Play sounds it or waits out its
 * time, and clearing busy wakes those who wait in Beep. One condition variable serves both
 * directions, so each wait tests its own predicate. The destructor sets stop, joins the worker and
 * only then closes the device.
 */
#include "tone.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "notices.h"

namespace vor {

namespace {
constexpr unsigned kRate = 44100;
constexpr int16_t kLevel = 8000;             // about a quarter of full scale
constexpr size_t kChunkFrames = kRate / 20;  // 50 ms: how soon a stop is heard
}  // namespace

bool ToneAudible(int frequencyHz, int durationMs) {
  return frequencyHz >= 37 && frequencyHz <= 32767 && durationMs >= 1;
}

// The mutex guards stop, busy, hz and ms. pcm and tried are used by the worker without it, and the
// destructor touches pcm only after the join.
struct AlsaTone::Impl {
  std::mutex m;
  std::condition_variable cv;
  bool stop = false;
  bool busy = false;        // a tone is asked for or sounding
  int hz = 0, ms = 0;
  snd_pcm_t* pcm = nullptr;
  bool tried = false;       // the device is looked for once; without one, tones are waits
  std::function<void(const std::string&)> notice;
  std::thread worker;

  bool Open() {
    if (tried) return pcm != nullptr;
    tried = true;
    // ALSA's own words about a missing device become the one notice, not lines of its own.
    AlsaErrorCapture alsa;
    int rc = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0);
    if (rc >= 0) {
      // One channel of 16-bit samples, with resampling allowed and a latency of 50000
      // microseconds.
      rc = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                              50000);
      if (rc < 0) snd_pcm_close(pcm);
    }
    if (rc >= 0) return true;
    pcm = nullptr;
    if (notice) notice("no sound device (" + alsa.Why(rc) + "): tones only wait their time");
    return false;
  }

  // Lets ms pass unless a stop comes first. Called with the lock held.
  void Rest(std::unique_lock<std::mutex>& lock, long restMs) {
    cv.wait_for(lock, std::chrono::milliseconds(restMs), [this] { return stop; });
  }

  void Play(std::unique_lock<std::mutex>& lock, int frequencyHz, int durationMs) {
    // Opening may be slow and may call notice, so the lock is released: Start and Sounding still
    // answer meanwhile.
    lock.unlock();
    const bool device = Open();
    lock.lock();
    if (!device) {
      Rest(lock, durationMs);
      return;
    }
    // At 440 Hz for 120 ms this is 5292 frames, written as chunks of 2205, 2205 and 882, with a
    // period of about 100.2 frames.
    const size_t frames = static_cast<size_t>(kRate) * static_cast<size_t>(durationMs) / 1000;
    const double period = static_cast<double>(kRate) / frequencyHz;
    std::vector<int16_t> wave;
    size_t done = 0;
    while (done < frames && !stop) {
      lock.unlock();
      const size_t n = std::min(kChunkFrames, frames - done);
      wave.resize(n);
      // The phase comes from the position in the whole tone, not in the chunk, so the wave runs on
      // without a jump at chunk borders.
      for (size_t i = 0; i < n; ++i)
        wave[i] = static_cast<int16_t>(
            std::fmod(static_cast<double>(done + i), period) < period / 2 ? kLevel : -kLevel);
      size_t written = 0;
      bool lost = false;
      while (written < n) {
        snd_pcm_sframes_t w = snd_pcm_writei(pcm, wave.data() + written, n - written);
        // A successful recovery from an underrun returns 0, so written does not move and the same
        // samples are sent again.
        if (w < 0) w = snd_pcm_recover(pcm, static_cast<int>(w), 1);
        if (w < 0) {
          lost = true;
          break;
        }
        written += static_cast<size_t>(w);
      }
      lock.lock();
      if (lost) {  // the device went away: the rest of the tone is a wait
        // done excludes the failed chunk: a one-second tone lost at frame 22050 waits another 500
        // ms.
        Rest(lock, static_cast<long>((frames - done) * 1000 / kRate));
        return;
      }
      done += n;
    }
    lock.unlock();
    // Drop discards the queued samples, while drain waits until they have played, so busy outlasts
    // the last write.
    if (stop) snd_pcm_drop(pcm);
    else snd_pcm_drain(pcm);
    snd_pcm_prepare(pcm);  // ready for the next tone
    lock.lock();
  }

  void Run() {
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      cv.wait(lock, [this] { return stop || (busy && ms > 0); });
      if (stop) return;
      const int f = hz, d = ms;
      // Marks the request as taken; busy stays true, so Start refuses new tones until Play
      // returns.
      ms = 0;
      Play(lock, f, d);
      busy = false;
      cv.notify_all();
    }
  }
};

AlsaTone::AlsaTone(std::function<void(const std::string&)> notice)
    : impl_(std::make_unique<Impl>()) {
  impl_->notice = std::move(notice);
  // Started last, because the worker reads notice without the lock.
  impl_->worker = std::thread([this] { impl_->Run(); });
}

AlsaTone::~AlsaTone() {
  {
    std::lock_guard<std::mutex> lock(impl_->m);
    // Set under the lock so that the worker cannot miss it between testing its predicate and going
    // to sleep.
    impl_->stop = true;
  }
  impl_->cv.notify_all();
  impl_->worker.join();
  if (impl_->pcm) snd_pcm_close(impl_->pcm);
}

bool AlsaTone::Start(int frequencyHz, int durationMs) {
  // A tone out of range counts as started, so false always means that another tone is busy.
  if (!ToneAudible(frequencyHz, durationMs)) return true;
  std::lock_guard<std::mutex> lock(impl_->m);
  if (impl_->busy) return false;
  impl_->busy = true;
  impl_->hz = frequencyHz;
  impl_->ms = durationMs;
  impl_->cv.notify_all();
  return true;
}

bool AlsaTone::Sounding() const {
  std::lock_guard<std::mutex> lock(impl_->m);
  return impl_->busy;
}

void AlsaTone::Beep(int frequencyHz, int durationMs) {
  if (!ToneAudible(frequencyHz, durationMs)) return;
  std::unique_lock<std::mutex> lock(impl_->m);
  // Waits its turn behind an earlier tone, where Start would refuse. The wait returns with the
  // lock held, so no other caller can claim busy first.
  impl_->cv.wait(lock, [this] { return !impl_->busy || impl_->stop; });
  if (impl_->stop) return;
  impl_->busy = true;
  impl_->hz = frequencyHz;
  impl_->ms = durationMs;
  impl_->cv.notify_all();
  impl_->cv.wait(lock, [this] { return !impl_->busy || impl_->stop; });
}

}  // namespace vor
