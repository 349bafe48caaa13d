// DaZirivuviro: the button calculator over the MATH evaluator, and the MATH
// statements' display (expression and result live in HostState::win).
#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vor {

struct Host;

class CalculatorWindow : public QWidget {
  Q_OBJECT
 public:
  explicit CalculatorWindow(Host& host, QWidget* parent = nullptr);

  void CalculatorEquals();
  // Shows the store again after MATH or MATHINVAL.
  void TextStoreChanged();

  QPlainTextEdit* ExpressionBox() const { return txtExpr_; }
  QLineEdit* ResultBox() const { return text1_; }
  QLineEdit* BinaryBox() const { return text2_; }
  QPushButton* Key(const QString& caption) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Host& host_;
  QPlainTextEdit* txtExpr_;
  QLineEdit* text1_;
  QLineEdit* text2_;
  bool showing_ = false;
};

}  // namespace vor
