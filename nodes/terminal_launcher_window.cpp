/*
 * Builds a small grid of buttons that ask HostWindows to show windows by kind and number. The
 * number box is the only state: the arrow buttons rewrite it through StepLauncherNumber, and the
 * show buttons read it at the moment of the click. Each button's caption doubles as its object
 * name, which is how button() finds it.
 */
#include <QGridLayout>

#include "caller_side.h"
#include "caller_windows.h"
#include "host_windows.h"
#include "qtext.h"

namespace vor {

namespace {
constexpr int kTerminals = 25;  // terminal numbers 0..24 have windows
}

TerminalLauncherWindow::TerminalLauncherWindow(HostWindows& windows, QWidget* parent)
    : QWidget(parent), windows_(windows) {
  setObjectName("frmtermWonshow1");
  setWindowTitle("terminal windows");
  auto* grid = new QGridLayout(this);
  // Needs the grid to be installed already, since it fetches it through layout().
  auto add = [this](const QString& caption, int row, int col, auto onClick) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(caption);
    connect(b, &QPushButton::clicked, this, onClick);
    static_cast<QGridLayout*>(layout())->addWidget(b, row, col);
  };
  const char* terms[] = {"Term 0", "Term1", "Term 2", "Term 3", "Term 4", "Term 5", "Term 6"};
  for (int n = 0; n < 7; ++n)
    add(terms[n], n, 0, [this, n] { windows_.Show(WindowId::Terminal, n); });
  number_ = new QLineEdit("0", this);
  number_->setObjectName("Text1");
  add("/\\", 0, 1, [this] {
    number_->setText(ToQString(StepLauncherNumber(FromQString(number_->text()), -1)));
  });
  grid->addWidget(number_, 1, 1);
  add("\\/", 2, 1, [this] {
    number_->setText(ToQString(StepLauncherNumber(FromQString(number_->text()), +1)));
  });
  auto shown = [this](WindowId id) {
    int n = LauncherNumber(FromQString(number_->text()));
    // A number without a window is ignored silently; with kTerminals at 25, 24 is the last
    // accepted.
    if (n >= 0 && n < kTerminals) windows_.Show(id, n);
  };
  add("Show Terminal", 3, 1, [shown] { shown(WindowId::Terminal); });
  add("Show Settings", 4, 1, [shown] { shown(WindowId::PortSettings); });
  add("Save settings", 5, 1, [this] { windows_.SaveNodeSettings(); });
  add("Prompt", 6, 1, [this] { windows_.Show(WindowId::Console, 0); });
}

// The caption must match exactly, as in "Term 0" but "Term1"; otherwise the result is null.
QPushButton* TerminalLauncherWindow::button(const QString& caption) {
  return findChild<QPushButton*>(caption);
}

}  // namespace vor
