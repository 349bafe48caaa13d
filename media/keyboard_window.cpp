#include "keyboard_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "host.h"
#include "host_windows.h"
#include "qtext.h"

namespace vor {

namespace {

// Rows of keys as they stand on the keyboard.
const char* const kRows[][14] = {
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=", "BACKSP", nullptr},
    {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]", "\\", nullptr},
    {"A", "S", "D", "F", "G", "H", "J", "K", "L", ";", "'", "ENTER", nullptr},
    {"Z", "X", "C", "V", "B", "N", "M", ",", ".", "/", "+", "*", nullptr},
    {"SPACEBAR", "END", nullptr},
    {"SAY", "DRAW", "Play", "Midi", "SYS", "CAD", "Incerttimer", "VBTERM", nullptr},
    {"Gr", "Pause", "Resume", nullptr},
};

// Keys that append a statement word and a blank to the input line.
const char* StatementWord(const QString& caption) {
  static const struct { const char* caption; const char* word; } kWords[] = {
      {"SAY", "SAY "},   {"DRAW", "DRAW "}, {"Play", "PLAY "},
      {"Midi", "MIDI "}, {"SYS", "SYS "},   {"CAD", "CAD "},
      {"Incerttimer", "INCERTTIMER "},
      {"VBTERM", "vbterm "},  // statements are matched upper-cased
  };
  for (const auto& w : kWords)
    if (caption == QLatin1String(w.caption)) return w.word;
  return nullptr;
}

}  // namespace

KeyboardWindow::KeyboardWindow(Host& host, HostWindows& windows, QWidget* parent)
    : QWidget(parent), host_(host), windows_(windows) {
  setObjectName("Keyboard");
  setWindowTitle("Keyboard");
  // No close box: the keyboard stays until the host ends.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinimizeButtonHint);

  grid_ = new QGridLayout(this);
  label1_ = new QLabel(this);
  label1_->setObjectName("Label1");
  label1_->setAutoFillBackground(true);
  QPalette pal = label1_->palette();
  pal.setColor(QPalette::Window, Qt::black);
  pal.setColor(QPalette::WindowText, Qt::cyan);
  label1_->setPalette(pal);
  grid_->addWidget(label1_, 0, 0, 1, 14);

  for (const auto& keys : kRows) {
    QStringList captions;
    for (const char* const* k = keys; *k; ++k) captions << QString::fromLatin1(*k);
    AddKeyRow(captions);
  }

  // Load.
  timer1_.setInterval(200);
  connect(&timer1_, &WindowTimer::timeout, this, &KeyboardWindow::KeyboardTick);
  timer1_.start();
  windows_.Show(WindowId::Calculator, 0);
}

void KeyboardWindow::AddKeyRow(const QStringList& captions) {
  int col = 0;
  for (const QString& caption : captions) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName("key" + caption);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, caption] { PressKey(caption); });
    const int span = caption == "SPACEBAR" ? 8 : 1;
    grid_->addWidget(b, nextRow_, col, 1, span);
    col += span;
  }
  ++nextRow_;
}

QPushButton* KeyboardWindow::Key(const QString& caption) const {
  return findChild<QPushButton*>("key" + caption);
}

void KeyboardWindow::PressKey(const QString& caption) {
  HostState& st = host_.state;
  if (caption == "SPACEBAR") {
    st.PendingKey = " ";
  } else if (caption.size() == 1) {
    // Letters, digits and signs: the heartbeat appends it on its next tick, so a
    // second click within one tick replaces the first.
    st.PendingKey = FromQString(caption.toUpper());
  } else if (caption == "BACKSP") {
    if (!st.ConsoleInputLine.empty()) st.ConsoleInputLine.pop_back();
  } else if (const char* word = StatementWord(caption)) {
    st.ConsoleInputLine += word;
  } else if (caption == "Gr") {
    windows_.Show(WindowId::Graphics, 0);
  } else if (caption == "Pause") {
    st.SceneMode = 1;
  } else if (caption == "Resume") {
    st.SceneMode = 0;
  }
  // ENTER and END do nothing: the line runs from the console window's Enter.
}

void KeyboardWindow::KeyboardTick() {
  HostState& st = host_.state;
  // The strip's caption is also what the graphics scene prints on its status line.
  st.win.keyboardStrip = st.ConsoleInputLine + st.BlinkCursor + " ";
  label1_->setText(ToQString(st.win.keyboardStrip));
}

}  // namespace vor
