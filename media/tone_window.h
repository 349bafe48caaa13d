// toneform: the speaker keyboard. Letters a to z beep a scale of 26 tones 100 Hz
// apart downwards from the base frequency; the space bar sweeps all 26. Its load sets
// up the interpreter's tables, so start-up loads it before any program runs.
#pragma once

#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace vor {

struct Host;

class ToneWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ToneWindow(Host& host, QWidget* parent = nullptr);

  // A key typed into the text box; false when it is dropped.
  bool ToneKeyPress(const QString& key);
  void ToneKeyUp();

  QLineEdit* TextBox() const { return txtEdit_; }
  QScrollBar* FrequencyBar() const { return hScrollFrequency_; }
  QScrollBar* TimeBar() const { return hScrollTime_; }
  QLabel* FrequencyLabel() const { return lblFrequency_; }
  QLabel* TimeLabel() const { return lblTime_; }
  QLabel* LimitLabel() const { return label1_; }
  QLabel* FolderLabel() const { return label2_; }
  QFrame* Bar(int i) const { return bars_[static_cast<size_t>(i)]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int Frequency() const;
  int Time() const;
  void Beep(int hz);
  void PaintBar(int i, bool red);

  Host& host_;
  QLineEdit* txtEdit_;
  QScrollBar* hScrollFrequency_;
  QScrollBar* hScrollTime_;
  QLabel* lblFrequency_;
  QLabel* lblTime_;
  QLabel* label1_;
  QLabel* label2_;
  std::array<QFrame*, 26> bars_{};
  int lastLetter_ = 0;
};

}  // namespace vor
