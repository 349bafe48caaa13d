// The cancel-sending dialog (Cansend): shown while a text file is transmitted, it stays
// above every other window until the operator cancels, which sets CancelSendFlag.
#pragma once

#include <QDialog>

class QLabel;

namespace vor {

struct HostState;

class CancelSendDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CancelSendDialog(HostState& state, QWidget* parent = nullptr);
  void SetMessage(const QString& text);
  QLabel* Message() const { return message_; }

 protected:
  void changeEvent(QEvent* e) override;
  void reject() override;  // "Cancel" and the Esc key

 private:
  HostState& state_;
  QLabel* message_ = nullptr;
};

}  // namespace vor
