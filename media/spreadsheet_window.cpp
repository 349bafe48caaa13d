/*
 * Shows three text boxes and links the first to a cell of an outside spreadsheet over DDE. Values
 * arrive through a callback that writes into that box, while TextStoreChanged fills all three from
 * the host's state, so the first box shows whichever wrote last.
 */
#include "spreadsheet_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "host.h"
#include "media_devices.h"
#include "qtext.h"

namespace vor {

SpreadsheetWindow::SpreadsheetWindow(Host& host, QWidget* parent) : QWidget(parent), host_(host) {
  setObjectName("excelform");
  setWindowTitle("Excel");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Row", this), 0, 0);
  grid->addWidget(new QLabel("Col", this), 0, 1);
  const char* designed[] = {"a", "1", ""};
  for (int i = 0; i < 3; ++i) {
    boxes_[i] = new QLineEdit(designed[i], this);
    boxes_[i]->setObjectName(QString("Text%1").arg(i + 1));
  }
  grid->addWidget(boxes_[0], 1, 0);
  grid->addWidget(boxes_[1], 1, 1);
  grid->addWidget(boxes_[2], 2, 0, 1, 2);
  command1_ = new QPushButton("send", this);
  command1_->setObjectName("Command1");
  command2_ = new QPushButton("grab", this);
  command2_->setObjectName("Command2");
  grid->addWidget(command1_, 3, 0);
  grid->addWidget(command2_, 3, 1);
  connect(command1_, &QPushButton::clicked, this, [this] { LinkSpreadsheetCell(); });
}

bool SpreadsheetWindow::LinkSpreadsheetCell() {
  if (!host_.media) return false;
  DdeLink& link = host_.media->spreadsheet();
  // The link object belongs to the media devices, not to this window, so a link from an earlier
  // click is ended before a new one is made.
  link.LinkNone();
  // Always the first cell of the first sheet; the row and column boxes are not used.
  QPointer<QLineEdit> box(boxes_[0]);
  // The callback may run after the window is gone; the QPointer is null by then and the value is
  // dropped.
  return link.LinkAutomatic("Excel|Sheet1", "R1C1", [box](const std::string& value) {
    if (box) box->setText(ToQString(value));
  });
}

void SpreadsheetWindow::TextStoreChanged() {
  for (int i = 0; i < 3; ++i) boxes_[i]->setText(ToQString(host_.state.win.excelBoxes[i]));
}

}  // namespace vor
