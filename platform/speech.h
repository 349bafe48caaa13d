// Speaking text aloud. Speak() returns at once: the voice runs in another process
// (espeak-ng), so the window thread never waits for it. Tests use RecordingSpeech.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vor {

class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;
  // voice: an espeak-ng voice name; empty for the default voice.
  virtual void Speak(const std::string& text, const std::string& voice = {}) = 0;
};

// Keeps what it was asked to say.
class RecordingSpeech : public SpeechEngine {
 public:
  void Speak(const std::string& text, const std::string& voice = {}) override {
    spoken.push_back(text);
    voices.push_back(voice);
  }
  std::vector<std::string> spoken, voices;
};

// espeak-ng, one text at a time; later texts wait their turn. The text goes in on
// standard input, so nothing in it can be taken for an option. Without espeak-ng
// installed the texts are dropped. When espeak-ng finds no sound device, notice (if
// given) hears it once; ALSA's own lines about it are not passed on.
class EspeakSpeech : public QObject, public SpeechEngine {
  Q_OBJECT
 public:
  explicit EspeakSpeech(std::function<void(const std::string&)> notice = {},
                        QObject* parent = nullptr);
  ~EspeakSpeech() override;
  void Speak(const std::string& text, const std::string& voice = {}) override;

 private:
  void StartNext();
  void PassOnErrors(const std::string& errors);

  QProcess* process_ = nullptr;
  std::function<void(const std::string&)> notice_;
  bool noticed_ = false;
  std::deque<std::pair<std::string, std::string>> waiting_;
};

// Writes the spoken text as a WAV file (waits for espeak-ng; not for the window
// thread). False when espeak-ng is missing or fails.
bool WriteSpeechWav(const std::string& text, const std::filesystem::path& wav);

}  // namespace vor
