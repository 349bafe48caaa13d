/*
 * Lays out the joystick captions, a trace line and a selection box, and copies their texts from
 * host_.state.win. The constructor builds the labels before placing them, then calls
 * TextStoreChanged for the first fill; later calls show what has changed in the store. Data flows
 * back in one place: typing in the selection box updates joystickTextBox.
 */
#include "joystick_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "host.h"
#include "joystick_poll.h"
#include "qtext.h"
#include "source_runner.h"

namespace vor {

// Label4 is left out of the run because it shows the trace, so ids from 1 on are shifted by one:
// id 0 has 1 to 3, id 1 has 5 to 7, id 10 has 32 to 34.
std::array<int, 3> JoystickLabelNumbers(int id) {
  if (id == 0) return {1, 2, 3};
  return {3 * id + 2, 3 * id + 3, 3 * id + 4};
}

JoystickWindow::JoystickWindow(Host& host, QWidget* parent) : QWidget(parent), host_(host) {
  setObjectName("Joystickdebug");
  setWindowTitle("Joystick / debug calls");
  auto* grid = new QGridLayout(this);
  for (int n = 1; n <= 37; ++n) {
    auto* l = new QLabel(QString("Label%1").arg(n), this);
    l->setObjectName(QString("Label%1").arg(n));
    labels_[static_cast<size_t>(n)] = l;
  }
  for (int id = 0; id < kJoysticks; ++id) {
    grid->addWidget(new QLabel(QString("joy %1").arg(id), this), id, 0);
    const auto numbers = JoystickLabelNumbers(id);
    for (int k = 0; k < 3; ++k) grid->addWidget(labels_[static_cast<size_t>(numbers[k])], id, k + 1);
  }
  for (int n = 35; n <= 37; ++n) grid->addWidget(labels_[static_cast<size_t>(n)], kJoysticks, n - 34);
  text1_ = new QLineEdit(this);
  text1_->setObjectName("Text1");
  grid->addWidget(new QLabel("follow", this), kJoysticks + 1, 0);
  grid->addWidget(text1_, kJoysticks + 1, 1);
  QLabel* trace = labels_[4];
  trace->setWordWrap(true);
  grid->addWidget(trace, kJoysticks + 2, 0, 1, 4);

  // Building the window resets the stored selection to "0", whatever it held before.
  host_.state.win.joystickTextBox = "0";
  connect(text1_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (!showing_) host_.state.win.joystickTextBox = FromQString(t);
  });
  TextStoreChanged();
}

// The array has 38 slots so that a label's number is its index; slot 0 stays null.
QLabel* JoystickWindow::Caption(int number) const {
  if (number < 1 || number > 37) return nullptr;
  return labels_[static_cast<size_t>(number)];
}

void JoystickWindow::TextStoreChanged() {
  const WindowValues& w = host_.state.win;
  showing_ = true;
  for (int id = 0; id < kJoysticks; ++id) {
    const auto numbers = JoystickLabelNumbers(id);
    for (int k = 0; k < 3; ++k) {
      QLabel* l = labels_[static_cast<size_t>(numbers[k])];
      const QString text = ToQString(w.joystickLabels[id][k]);
      if (l->text() != text) l->setText(text);
    }
  }
  const QString trace = ToQString(EditBoxText(w.joystickTrace));
  if (labels_[4]->text() != trace) labels_[4]->setText(trace);
  const QString sel = ToQString(w.joystickTextBox);
  if (text1_->text() != sel) text1_->setText(sel);
  showing_ = false;
}

}  // namespace vor
