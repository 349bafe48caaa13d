// The spreadsheet link: Text1 linked to the first cell of the outside spreadsheet's
// first sheet, which it shows and follows once "send" has set the link up.
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace vor {

struct Host;

class SpreadsheetWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SpreadsheetWindow(Host& host, QWidget* parent = nullptr);

  // "send". False when no spreadsheet answers the link.
  bool LinkSpreadsheetCell();
  // Shows the EXCEL statement's three texts again.
  void TextStoreChanged();
  // Kept for callers of the old window; does nothing.
  void GetNameCity2() {}

  QLineEdit* Box(int i) const { return boxes_[i]; }
  QPushButton* SendButton() const { return command1_; }
  QPushButton* GrabButton() const { return command2_; }

 private:
  Host& host_;
  QLineEdit* boxes_[3];
  QPushButton* command1_;
  QPushButton* command2_;
};

}  // namespace vor
