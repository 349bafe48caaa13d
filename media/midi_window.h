// mainmidi: the operator's MIDI console. Chooses the output device and instrument,
// plays notes from the note strip and scroll bar, bends the pitch, plays short PLAY
// strings, silences the synthesiser and shows the note log. Its 25 ms tick plays the
// note the MIDI statement leaves.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "window_clock.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

namespace vor {

struct Host;
class HostWindows;

class MidiWindow : public QWidget {
  Q_OBJECT
 public:
  MidiWindow(Host& host, HostWindows& windows, QWidget* parent = nullptr);

  // Runs after "Exit" has closed the output (a build that ends the program there).
  std::function<void()> onExit;

  // Load: devices, instruments (a missing file is told on the console), the joystick
  // monitor, the timer and the on-screen keyboard.
  void Load();
  void MidiWindowTick();
  void SelectMidiDevice(int row);
  // Shows the pending note after a MIDI statement.
  void TextStoreChanged();

  // Note strip and bend strip, in their scales (0..127 and 0..16383).
  void NoteStripPress(double note);
  void NoteStripRelease(double note);
  void BendTo(double value);

  QListWidget* DeviceList() const { return list1_; }
  QListWidget* SoundList() const { return soundList_; }
  QScrollBar* NoteScrollBar() const { return sbPlay_; }
  QPlainTextEdit* LogBox() const { return text3_; }
  QLabel* PendingNoteLabel() const { return label7_; }
  QLineEdit* ChannelBox() const { return text2_; }
  QLineEdit* PlayTextBox() const { return text4_; }
  QPushButton* Button(const QString& caption) const;
  WindowTimer& Timer() { return timer2_; }
  int BendMarker() const { return bendMarker_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlayText(const std::string& music);
  // The pending-note label's text.
  std::string_view NoteLabel() const;
  // A tick would change nothing: its timer rests.
  bool TickIdle() const;

  Host& host_;
  HostWindows& windows_;
  QListWidget* list1_;
  QListWidget* soundList_;
  QWidget* picture1_;
  QScrollBar* sbPlay_;
  QLabel* label5_;
  QWidget* bender_;
  QLabel* label7_;
  QPlainTextEdit* text3_;
  QLineEdit* text1_;
  QLabel* label6_;
  QLineEdit* text2_;
  QLineEdit* text4_;
  WindowTimer timer2_{host_};
  std::string logBox_;
  std::string shownLog_;         // the log box's text as last shown
  std::string shownNote_ = "0";  // the pending-note label's text
  int lastScrollNote_ = 0;
  int bendMarker_ = 0;
  int rowBeforePress_ = -1;  // the device row chosen when the mouse went down
};

// What the console says when the instrument list file is missing.
inline constexpr const char* kInstrumentFileMissing =
    "instrument list \\genmidi.txt not found: the Sounds list is empty";

}  // namespace vor
