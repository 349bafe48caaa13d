/*
 * Shows the program list of one timer slot and switches the timer programs on or off through a
 * flag in the host state. The slot field's text is the only record of the chosen slot: the step
 * buttons rewrite it, then the list is filled from it. Typing a slot changes nothing until Update
 * is pressed, and the list is not refreshed when the programs change elsewhere. The window holds a
 * reference to the host, which must outlive it.
 */
#include "timer_program_window.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "console_window.h"
#include "host.h"
#include "monitors.h"
#include "qtext.h"
#include "source_runner.h"
#include "window_parts.h"

namespace vor {

TimerProgramWindow::TimerProgramWindow(Host& host, QWidget* parent)
    : QMainWindow(parent), host_(host) {
  setObjectName("programdatabase");
  setWindowTitle("program data base");
  // No close box: the window is put away by its owner, not closed.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                 Qt::WindowMinimizeButtonHint);
  auto* central = new QWidget(this);
  setCentralWidget(central);
  text2_ = new QLineEdit;
  text2_->setObjectName("Text2");
  previous_ = new QPushButton("<");
  next_ = new QPushButton(">");
  update_ = new QPushButton("Update");
  text1_ = new QPlainTextEdit;
  text1_->setObjectName("Text1");
  text1_->setReadOnly(true);
  text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto* row = new QHBoxLayout;
  row->addWidget(text2_);
  row->addWidget(previous_);
  row->addWidget(next_);
  row->addWidget(update_);
  auto* layout = new QVBoxLayout(central);
  // The widgets above were made without a parent; the layouts give them to central, so they are
  // deleted with the window.
  layout->addLayout(row);
  layout->addWidget(text1_, 1);

  setMenuBar(NewMenuBar(this));
  QMenu* timer = menuBar()->addMenu("Timer");
  timer->addAction("Run Timer", this, [this] { host_.state.TimerProgramsOn = 1; });
  timer->addAction("Stop Timer", this, [this] { host_.state.TimerProgramsOn = 0; });

  connect(previous_, &QPushButton::clicked, this, [this] { StepSlot(-1); });
  connect(next_, &QPushButton::clicked, this, [this] { StepSlot(1); });
  connect(update_, &QPushButton::clicked, this, [this] { showprogarray(); });

  resize(TwipsToPixelsX(this, 5400), TwipsToPixelsY(this, 5000));
  // The field needs its slot before the first fill, because showprogarray reads the slot from it.
  text2_->setText("0");
  showprogarray();
}

void TimerProgramWindow::StepSlot(int delta) {
  // The clamp comes after the step, so the ends hold instead of wrapping: from slot 0, "<" gives
  // -1 and stays at 0.
  int slot = std::clamp(TimerSlotFromField(FromQString(text2_->text())) + delta, 0, kLastTimerSlot);
  text2_->setText(QString::number(slot));
  showprogarray();
}

void TimerProgramWindow::showprogarray() {
  // A hand-typed slot outside 0..80 lists the nearest slot.
  shown_ = TimerProgramListText(host_.state, TimerSlotFromField(FromQString(text2_->text())));
  // shown_ keeps the text with its own line ends for ListText; only the box gets the converted
  // copy.
  text1_->setPlainText(ToQString(EditBoxText(shown_)));
}

}  // namespace vor
