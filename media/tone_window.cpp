/*
 * Turns typed letters into short tones, with one bar per letter that lights while its tone plays.
 * An event filter on the text box sees each key first, sounds the tone and then lets the letter
 * through; the key's release empties the box again. Two scroll bars set pitch and duration by way
 * of their labels, which the tone code reads back.
 */
#include "tone_window.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "host.h"
#include "media_devices.h"
#include "qtext.h"
#include "tokens.h"

namespace vor {

namespace {
const QColor kDesktop(0, 128, 128);
}

ToneWindow::ToneWindow(Host& host, QWidget* parent) : QWidget(parent), host_(host) {
  setObjectName("toneform");
  setWindowTitle("tone.");
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  auto* grid = new QGridLayout(this);
  txtEdit_ = new QLineEdit(this);
  txtEdit_->setObjectName("txtEdit");
  txtEdit_->installEventFilter(this);
  grid->addWidget(txtEdit_, 0, 0, 1, 4);

  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  auto* row = new QHBoxLayout(frame);
  row->setSpacing(4);
  for (int i = 0; i < 26; ++i) {
    auto* bar = new QFrame(frame);
    bar->setObjectName(QString("Line1_%1").arg(i));
    bar->setFixedSize(3, 40);
    // Without this the frame would not paint the palette colour that PaintBar sets.
    bar->setAutoFillBackground(true);
    bars_[static_cast<size_t>(i)] = bar;
    PaintBar(i, false);
    row->addWidget(bar);
  }
  grid->addWidget(frame, 1, 0, 1, 4);

  // The frequency bar counts hundreds, so its value moves in steps of 100 Hz.
  grid->addWidget(new QLabel("Frequency:", this), 2, 0);
  lblFrequency_ = new QLabel(this);
  lblFrequency_->setObjectName("LblFrequency");
  grid->addWidget(lblFrequency_, 2, 1);
  hScrollFrequency_ = new QScrollBar(Qt::Horizontal, this);
  hScrollFrequency_->setObjectName("HScrollFrequency");
  // The lower end keeps every letter's tone above zero: at 26 the base is 2600 Hz and z, 25 steps
  // down, is 100 Hz. At 41 the base is 4100 Hz.
  hScrollFrequency_->setRange(26, 41);
  hScrollFrequency_->setPageStep(1);
  grid->addWidget(hScrollFrequency_, 2, 2, 1, 2);

  grid->addWidget(new QLabel("Time in Milliseconds:", this), 3, 0);
  lblTime_ = new QLabel(this);
  lblTime_->setObjectName("LblTime");
  grid->addWidget(lblTime_, 3, 1);
  hScrollTime_ = new QScrollBar(Qt::Horizontal, this);
  hScrollTime_->setObjectName("HScrollTime");
  hScrollTime_->setRange(20, 50);
  grid->addWidget(hScrollTime_, 3, 2, 1, 2);

  label1_ = new QLabel(this);
  label1_->setObjectName("Label1");
  label2_ = new QLabel(this);
  label2_->setObjectName("Label2");
  grid->addWidget(label1_, 4, 0, 1, 4);
  grid->addWidget(label2_, 5, 0, 1, 3);
  auto* ok = new QPushButton("ok", this);
  grid->addWidget(ok, 5, 3);
  connect(ok, &QPushButton::clicked, this, &QWidget::hide);

  connect(hScrollFrequency_, &QScrollBar::valueChanged, this, [this](int v) {
    lblFrequency_->setText(QString::number(v * 100));
    // Focus goes back to the box, or the next letters would go to the scroll bar and make no tone.
    txtEdit_->setFocus();
  });
  connect(hScrollTime_, &QScrollBar::valueChanged, this, [this](int v) {
    lblTime_->setText(QString::number(v));
    txtEdit_->setFocus();
  });

  // Load
  InitInterpreterTables(host_.state);
  // The handlers run only when a value changes, so the labels get their first texts here;
  // Frequency and Time depend on them.
  lblTime_->setText(QString::number(hScrollTime_->value()));
  lblFrequency_->setText(QString::number(hScrollFrequency_->value() * 100));
  label1_->setText("MAXIMUM PROGRAM ARRAY " + QString::number(host_.state.ProgramLineLimit));
  label2_->setText(ToQString(host_.data.Root().string()));
  // Comes after the labels have their texts, since the size hint depends on them.
  setFixedSize(sizeHint());
}

// The label is the source of the value, so its text must begin with the number.
int ToneWindow::Frequency() const { return static_cast<int>(LeadingNumber(FromQString(lblFrequency_->text()))); }
int ToneWindow::Time() const { return static_cast<int>(LeadingNumber(FromQString(lblTime_->text()))); }

void ToneWindow::Beep(int hz) {
  if (host_.media) host_.media->tone().Beep(hz, Time());
}

void ToneWindow::PaintBar(int i, bool red) {
  QFrame* bar = bars_[static_cast<size_t>(i)];
  QPalette p = bar->palette();
  p.setColor(QPalette::Window, red ? QColor(Qt::red) : kDesktop);
  bar->setPalette(p);
}

// Returns whether the key may go on to the box. Capitals, digits and keys without text, such as
// the arrows, are refused.
bool ToneWindow::ToneKeyPress(const QString& key) {
  if (key.size() != 1) return false;
  const QChar c = key[0];
  if (c >= 'a' && c <= 'z') {
    const int i = c.unicode() - 'a';
    setWindowTitle(key);
    PaintBar(i, true);
    lastLetter_ = i;
    // Each letter is 100 Hz below the one before: with a base of 3000, a gives 3000 and c gives
    // 2800.
    Beep(Frequency() - 100 * i);
    return true;
  }
  if (c == ' ') {
    const int base = Frequency();
    char letter = 'a';
    // Runs through all 26 letters' tones from a down to z, both ends included, with the letter in
    // the title. The bars stay as they are.
    for (int f = base; f >= base - 2500; f -= 100) {
      setWindowTitle(QString(QChar(letter++)));
      Beep(f);
    }
    return true;
  }
  return false;
}

void ToneWindow::ToneKeyUp() {
  setWindowTitle("");
  txtEdit_->clear();
  PaintBar(lastLetter_, false);
}

bool ToneWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtEdit_) {
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      // Only letters and the blank reach the box, after their tone.
      if (!ToneKeyPress(k->text())) return true;
    } else if (event->type() == QEvent::KeyRelease) {
      // The box is emptied after the key has reached it.
      ToneKeyUp();
      // The release goes no further; the box has already been emptied.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vor
