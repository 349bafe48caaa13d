/*
 * Builds the MIDI window and turns its clicks, scrolling and mouse moves into channel 0 messages
 * or PLAY strings for host_.media. A 25 ms timer runs vor::MidiWindowTick, which plays the note
 * waiting in host_.state.win and moves logged events into logBox_. shownLog_ and shownNote_
 * remember what the widgets show, so these are rewritten on a change and the timer can rest in
 * between. The two strips are plain widgets whose mouse and paint events are handled in
 * eventFilter. Device use is guarded by a check of host_.media, so the window also opens without
 * devices.
 */
#include "midi_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "host.h"
#include "host_windows.h"
#include "media_devices.h"
#include "midi_console.h"
#include "qtext.h"
#include "source_runner.h"
#include "window_parts.h"

namespace vor {

namespace {
constexpr int kNoteTop = 127;     // the note strip's scale, top to bottom
constexpr int kBendTop = 16383;   // the bend strip's scale, top to bottom

// A strip's scale: the top edge is the highest value, the bottom edge 0.
double StripValue(const QWidget* strip, int y, int top) {
  // The lowest pixel row is height - 1, and the minimum of 1 avoids a division by zero. On a strip
  // 200 high h is 199: y 0 gives top, y 199 gives 0, and y 100 on the note strip gives about 63.2.
  // A y outside the strip is not clamped and gives a value outside 0..top.
  const int h = std::max(1, strip->height() - 1);
  return top * (1.0 - static_cast<double>(y) / h);
}
}  // namespace

MidiWindow::MidiWindow(Host& host, HostWindows& windows, QWidget* parent)
    : QWidget(parent), host_(host), windows_(windows) {
  setObjectName("mainmidi");
  setWindowTitle("Vorlash MiDi");
  // No close box: the window stays loaded for the life of the program.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinimizeButtonHint);

  auto* outer = new QVBoxLayout(this);
  auto* menu = NewMenuBar(this);
  QMenu* file = menu->addMenu("file");
  file->addAction("Exit", this, [this] {
    // The output is closed before onExit, which may end the program. Without onExit the window
    // simply stays open.
    if (host_.media) host_.media->midi.MidiOutCloseDevice();
    if (onExit) onExit();
  });
  menu->addMenu("edit");
  QMenu* channel = menu->addMenu("channel");
  for (int n = 0; n <= 4; ++n)
    channel->addAction(QString("0%1").arg(n), this, [this, n] { text2_->setText(QString::number(n)); });
  outer->setMenuBar(menu);

  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  grid->addWidget(new QLabel("Devices", this), 0, 0);
  list1_ = new QListWidget(this);
  list1_->setObjectName("List1");
  grid->addWidget(list1_, 1, 0);
  grid->addWidget(new QLabel("Sounds", this), 0, 1);
  soundList_ = new QListWidget(this);
  soundList_->setObjectName("lst_sound_list");
  grid->addWidget(soundList_, 1, 1);

  picture1_ = new QWidget(this);
  picture1_->setObjectName("Picture1");
  picture1_->setAutoFillBackground(true);
  picture1_->setPalette(QPalette(QColor(255, 255, 255)));
  picture1_->setMinimumSize(24, 200);
  picture1_->installEventFilter(this);
  grid->addWidget(picture1_, 1, 2);

  grid->addWidget(new QLabel("Play here", this), 0, 3);
  sbPlay_ = new QScrollBar(Qt::Vertical, this);
  sbPlay_->setObjectName("sb_play");
  // The range is that of MIDI notes. A vertical scroll bar has its minimum at the top, so here
  // notes rise downwards, the reverse of the strip beside it.
  sbPlay_->setRange(0, 127);
  sbPlay_->setPageStep(12);
  grid->addWidget(sbPlay_, 1, 3);
  label5_ = new QLabel(this);
  label5_->setObjectName("Label5");
  grid->addWidget(label5_, 2, 3);

  grid->addWidget(new QLabel("Bender", this), 0, 4);
  bender_ = new QWidget(this);
  bender_->setObjectName("Bender");
  // With tracking on, move events arrive with no button held, so the bend follows the mouse as it
  // passes over the strip.
  bender_->setMouseTracking(true);
  bender_->setMinimumSize(24, 200);
  bender_->installEventFilter(this);
  grid->addWidget(bender_, 1, 4);

  label7_ = new QLabel("0", this);
  label7_->setObjectName("Label7");
  grid->addWidget(label7_, 2, 0);
  text1_ = new QLineEdit(this);
  text1_->setObjectName("Text1");
  label6_ = new QLabel(this);
  label6_->setObjectName("Label6");
  text2_ = new QLineEdit("0", this);
  text2_->setObjectName("Text2");
  grid->addWidget(text1_, 2, 1);
  grid->addWidget(label6_, 2, 2);
  grid->addWidget(text2_, 3, 0);

  text3_ = new QPlainTextEdit(this);
  text3_->setObjectName("Text3");
  text3_->setReadOnly(true);
  QPalette logColours = text3_->palette();
  logColours.setColor(QPalette::Base, Qt::black);
  logColours.setColor(QPalette::Text, Qt::magenta);
  text3_->setPalette(logColours);
  grid->addWidget(text3_, 4, 0, 1, 5);

  text4_ = new QLineEdit("C4", this);
  text4_->setObjectName("Text4");
  grid->addWidget(text4_, 5, 0, 1, 2);
  auto addButton = [&](const char* name, const char* caption, int row, int col) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    grid->addWidget(b, row, col);
    return b;
  };
  connect(addButton("Command7", "Play", 5, 2), &QPushButton::clicked, this,
          [this] { PlayText(FromQString(text4_->text())); });
  connect(addButton("Command1", "Play C", 6, 0), &QPushButton::clicked, this, [this] { PlayText("C4"); });
  connect(addButton("Command4", "Play B", 6, 1), &QPushButton::clicked, this, [this] { PlayText("B3"); });
  connect(addButton("Command6", "Play D", 6, 2), &QPushButton::clicked, this, [this] { PlayText("D4"); });
  connect(addButton("Command5", "Play A", 6, 3), &QPushButton::clicked, this, [this] { PlayText("A2"); });
  connect(addButton("Command2", "All Sound Off", 5, 3), &QPushButton::clicked, this, [this] {
    if (host_.media) SilenceAllChannels(host_.media->midi);
  });

  // A click chooses the device, also the one already chosen: after "Exit" that is how
  // the output opens again. A change of row (mouse or keys) chooses it too; a click
  // that changed the row has been handled by that change.
  connect(list1_, &QListWidget::currentRowChanged, this, &MidiWindow::SelectMidiDevice);
  // Mouse presses go to the list's viewport, not to the list itself, so the filter has to sit
  // there to note the row before the press.
  list1_->viewport()->installEventFilter(this);
  connect(list1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int row = list1_->row(item);
    // With row 2 current, a click on row 2 changes no row, so it is handled here. A click on row 3
    // has already opened that device through currentRowChanged; rowBeforePress_ is still 2, so the
    // device is not closed and opened a second time.
    if (row == rowBeforePress_) SelectMidiDevice(row);
  });
  // The row serves as the program number, so the list must keep the order of the lines in the
  // instrument file.
  connect(soundList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (host_.media)
      SelectBankAndProgram(host_.media->midi, 0, 0, static_cast<int16_t>(soundList_->row(item)));
  });
  connect(sbPlay_, &QScrollBar::valueChanged, this, [this](int value) {
    if (!host_.media) return;
    // The last scrolled note is ended before the next begins, so dragging the bar does not pile up
    // notes. The newest one sounds on until the bar moves again or something else silences it.
    SendNoteOff(host_.media->midi, 0, static_cast<int16_t>(lastScrollNote_));
    SendNoteOnAndRecord(host_.media->midi, 0, static_cast<int16_t>(value), 127);
    lastScrollNote_ = value;
    label5_->setText(QString::number(value));
  });
  connect(&timer2_, &WindowTimer::timeout, this, &MidiWindow::MidiWindowTick);
  timer2_.setInterval(25);
  // TickIdle has to cover whatever the tick would do: work it leaves out could wait while the
  // timer rests.
  timer2_.setRestWhile([this] { return TickIdle(); });
  // Load comes last because it fills widgets made above and starts the timer.
  Load();
}

// Fills the device and sound lists, shows the joystick and keyboard windows and starts the tick.
// The device list's signals are blocked meanwhile, so that clearing and filling it cannot run
// SelectMidiDevice; no output is opened until a row is chosen.
void MidiWindow::Load() {
  list1_->blockSignals(true);
  list1_->clear();
  if (host_.media) {
    for (const MidiDeviceEntry& d : host_.media->midi.MidiOutListDevices()) {
      auto* item = new QListWidgetItem(ToQString(d.name), list1_);
      // The id is stored with the item because the row differs from it: with the mapper (-1) in
      // row 0, device 0 is in row 1, and devices without a readable name take no row.
      item->setData(Qt::UserRole, d.id);
    }
  }
  list1_->setCurrentRow(-1);
  list1_->blockSignals(false);
  // Without the instrument file the list stays empty, but the window still works:
  // the console says what is missing and the load goes on.
  if (std::optional<std::vector<std::string>> names = LoadInstrumentNames(host_.data)) {
    for (const std::string& n : *names) soundList_->addItem(ToQString(n));
  } else {
    AppendConsoleLine(host_.state, kInstrumentFileMissing);
  }
  windows_.Show(WindowId::Joystick, 0);
  timer2_.start();
  text1_->setText("0");
  label6_->setText("0");
  windows_.Show(WindowId::Keyboard, 0);
}

// Opens the device of a row. A row with no item, such as -1 when nothing is current, is ignored
// and leaves the open output alone. If opening fails, MidiOut shows the error and the output stays
// closed, as the old one is closed first.
void MidiWindow::SelectMidiDevice(int row) {
  QListWidgetItem* item = list1_->item(row);
  if (!item || !host_.media) return;
  host_.media->midi.MidiOutCloseDevice();
  host_.media->midi.MidiOutOpenDevice(static_cast<int16_t>(item->data(Qt::UserRole).toInt()));
}

void MidiWindow::MidiWindowTick() {
  if (!host_.media) return;
  {
    // The pending note is played for whoever left it.
    const WindowValues& win = host_.state.win;
    AskerScope asker(host_, win.midiNoteAsker, win.midiNoteChannel, "MIDI");
    // The vor:: prefix is needed: inside the class the plain name finds this member function,
    // which takes no arguments.
    vor::MidiWindowTick(host_.state, host_.media->midi, logBox_);
  }
  // This follows the tick because playing a note sets the label back to "0", which the window
  // should show at once.
  TextStoreChanged();
  // The box is read-only: what it shows is what was last put in, so the widget's text
  // need not be read back 40 times a second.
  if (logBox_ == shownLog_) return;
  shownLog_ = logBox_;
  text3_->setPlainText(ToQString(EditBoxText(logBox_)));
  // Setting the text puts the cursor at the start; moving it to the end scrolls the newest events
  // into view.
  text3_->moveCursor(QTextCursor::End);
}

// Gives the pending note as it is to be shown, with an empty label read as "0". The view points
// into host_.state or at a literal, so it must not be kept past a change of the label.
std::string_view MidiWindow::NoteLabel() const {
  const std::string& note = host_.state.win.midiNoteLabel;
  return note.empty() ? std::string_view("0") : std::string_view(note);
}

// Tells whether a tick would change nothing, in the state or on the screen. Besides the routine's
// own idle test it compares the shown texts: a log already moved to logBox_ but not yet displayed
// still needs a tick. With "60" pending the answer is false; once the note has been played and the
// label and log are shown, it turns true.
bool MidiWindow::TickIdle() const {
  return !host_.media || (MidiWindowTickIdle(host_.state, host_.media->midi, logBox_) &&
                          logBox_ == shownLog_ && NoteLabel() == shownNote_);
}

// Brings the note label up to date, both from the tick and when the midiNoteChanged hook reports a
// new note. The early return spares the widget a rewrite when the text is the same.
void MidiWindow::TextStoreChanged() {
  const std::string_view pending = NoteLabel();
  if (pending == shownNote_) return;
  shownNote_ = pending;
  label7_->setText(ToQString(shownNote_));
}

void MidiWindow::PlayText(const std::string& music) {
  if (host_.media) host_.media->player.PlayString(music);
}

void MidiWindow::NoteStripPress(double note) {
  if (host_.media) SendNoteOnAndRecord(host_.media->midi, 0, static_cast<int16_t>(std::lround(note)), 127);
}

void MidiWindow::NoteStripRelease(double note) {
  if (host_.media) SendNoteOff(host_.media->midi, 0, static_cast<int16_t>(std::lround(note)));
}

// Sends the bend and moves the marker to the same rounded value. On a strip 200 high, y 99 gives
// 8232.66, so 8233 is sent as high 64 and low 41, close to the centre of 8192. The bend then holds
// until the next mouse move over the strip.
void MidiWindow::BendTo(double value) {
  if (!host_.media) return;
  SendPitchBend(host_.media->midi, 0, static_cast<int32_t>(std::lround(value)));
  bendMarker_ = static_cast<int>(std::lround(value));
  bender_->update();
}

// Finds a button by its exact caption, nested children included; null when none has it. Changing a
// caption in the constructor therefore changes what callers must ask for.
QPushButton* MidiWindow::Button(const QString& caption) const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == caption) return b;
  return nullptr;
}

void MidiWindow::closeEvent(QCloseEvent* e) {
  // A window manager may give the window a close button all the same: it closes the
  // output, as unloading does, and hides the window, which stays loaded with its timer
  // running until MIDISHOW shows it again.
  if (host_.media) host_.media->midi.MidiOutCloseDevice();
  e->accept();
}

// Handles the events of the device list's viewport and the two strips. list1_ is read for
// whichever object is watched, so it must exist before the first filter is installed. Except for
// the bend strip's painting, events go on to the base class, which lets the widget handle them as
// usual.
bool MidiWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list1_->viewport() && event->type() == QEvent::MouseButtonPress) {
    // The filter runs before the list sees the press, so currentRow is still the old row.
    rowBeforePress_ = list1_->currentRow();
  } else if (watched == picture1_) {
    if (event->type() == QEvent::MouseButtonPress)
      NoteStripPress(StripValue(picture1_, static_cast<QMouseEvent*>(event)->position().toPoint().y(), kNoteTop));
    else if (event->type() == QEvent::MouseButtonRelease)
      NoteStripRelease(StripValue(picture1_, static_cast<QMouseEvent*>(event)->position().toPoint().y(), kNoteTop));
  } else if (watched == bender_) {
    if (event->type() == QEvent::MouseMove)
      BendTo(StripValue(bender_, static_cast<QMouseEvent*>(event)->position().toPoint().y(), kBendTop));
    else if (event->type() == QEvent::Paint) {
      QPainter p(bender_);
      p.fillRect(bender_->rect(), Qt::white);
      const int h = std::max(1, bender_->height() - 1);
      // This is StripValue turned round: with h 199, marker 8233 comes back to y 99, and marker 0
      // lies on the bottom edge.
      const int y = static_cast<int>(std::lround(h * (1.0 - static_cast<double>(bendMarker_) / kBendTop)));
      p.setPen(Qt::black);
      p.drawLine(0, y, bender_->width(), y);
      // The strip is fully drawn by now, so its own paint handling is skipped.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vor
