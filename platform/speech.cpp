#include "speech.h"

#include <QStandardPaths>
#include <cstdio>

namespace vor {

namespace {

// A bound on texts waiting to be spoken, so a flood of says cannot grow without end.
constexpr size_t kMaxWaiting = 32;

QString EspeakProgram() { return QStandardPaths::findExecutable("espeak-ng"); }

QStringList EspeakArguments(const std::string& voice) {
  QStringList args;
  if (!voice.empty()) args << "-v" << QString::fromStdString(voice);
  args << "--stdin";
  return args;
}

}  // namespace

EspeakSpeech::EspeakSpeech(std::function<void(const std::string&)> notice, QObject* parent)
    : QObject(parent), notice_(std::move(notice)) {}

EspeakSpeech::~EspeakSpeech() {
  if (process_) {
    process_->disconnect(this);
    process_->kill();
    process_->waitForFinished(1000);
  }
}

void EspeakSpeech::Speak(const std::string& text, const std::string& voice) {
  if (waiting_.size() >= kMaxWaiting) waiting_.pop_front();
  waiting_.emplace_back(text, voice);
  if (!process_) StartNext();
}

void EspeakSpeech::StartNext() {
  if (waiting_.empty()) return;
  const QString program = EspeakProgram();
  if (program.isEmpty()) {
    waiting_.clear();
    return;
  }
  auto [text, voice] = std::move(waiting_.front());
  waiting_.pop_front();
  process_ = new QProcess(this);
  process_->setStandardOutputFile(QProcess::nullDevice());
  connect(process_, &QProcess::finished, this, [this] {
    PassOnErrors(process_->readAllStandardError().toStdString());
    process_->deleteLater();
    process_ = nullptr;
    StartNext();
  });
  connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    if (e != QProcess::FailedToStart) return;
    process_->deleteLater();
    process_ = nullptr;
    StartNext();
  });
  process_->start(program, EspeakArguments(voice));
  process_->write(text.data(), static_cast<qint64>(text.size()));
  process_->write("\n");
  process_->closeWriteChannel();
}

void EspeakSpeech::PassOnErrors(const std::string& errors) {
  // The sound library's lines about a missing device (and espeak-ng's line after them)
  // become one notice for the whole run; anything else espeak-ng says goes on as it
  // said it.
  std::string alsa, rest;
  for (size_t at = 0; at < errors.size();) {
    size_t end = errors.find('\n', at);
    if (end == std::string::npos) end = errors.size();
    const std::string line = errors.substr(at, end - at);
    at = end + 1;
    if (line.rfind("ALSA lib ", 0) == 0) {
      const size_t words = line.find(") ");  // after "ALSA lib file:line:(function) "
      alsa = words == std::string::npos ? line : line.substr(words + 2);
      continue;
    }
    // espeak-ng's own word that the audio output failed follows ALSA's lines.
    const bool audioFailed = !alsa.empty() && line.rfind("error: ", 0) == 0;
    if (!line.empty() && !audioFailed) rest += line + "\n";
  }
  if (!alsa.empty() && !noticed_) {
    noticed_ = true;
    if (notice_) notice_("no sound device for speech (" + alsa + "): texts are not heard");
  }
  if (!rest.empty()) std::fwrite(rest.data(), 1, rest.size(), stderr);
}

bool WriteSpeechWav(const std::string& text, const std::filesystem::path& wav) {
  const QString program = EspeakProgram();
  if (program.isEmpty()) return false;
  QProcess p;
  QStringList args{"-w", QString::fromStdString(wav.string())};
  args << EspeakArguments({});
  p.start(program, args);
  if (!p.waitForStarted(5000)) return false;
  p.write(text.data(), static_cast<qint64>(text.size()));
  p.closeWriteChannel();
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace vor
