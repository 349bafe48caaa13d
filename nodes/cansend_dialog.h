// The cancel-sending dialog (Cansend): shown while a text file is transmitted, it stays
// above every other window until the operator cancels, which sets the cancel flag of the
// transmission it belongs to (each terminal has its own: one ending never cuts another).
#pragma once

#include <QDialog>

class QLabel;

namespace vor {

class CancelSendDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CancelSendDialog(bool& cancelFlag, QWidget* parent = nullptr);
  void SetMessage(const QString& text);
  QLabel* Message() const { return message_; }

 protected:
  void changeEvent(QEvent* e) override;
  void reject() override;  // "Cancel" and the Esc key

 private:
  bool& cancel_;
  QLabel* message_ = nullptr;
};

}  // namespace vor
