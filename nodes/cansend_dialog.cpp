#include "cansend_dialog.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "window_parts.h"

namespace vor {

CancelSendDialog::CancelSendDialog(bool& cancelFlag, QWidget* parent)
    : QDialog(parent), cancel_(cancelFlag) {
  setWindowTitle(QStringLiteral("MSComm Terminal"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  message_ = new QLabel(this);
  v->addWidget(message_);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(cancel, &QPushButton::clicked, this, &CancelSendDialog::reject);
  v->addWidget(cancel, 0, Qt::AlignHCenter);
  setFixedSize(sizeHint());
}

void CancelSendDialog::SetMessage(const QString& text) { message_->setText(text); }

void CancelSendDialog::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() != QEvent::ActivationChange) return;
  if (isActiveWindow()) {
    // Above all other windows, keeping its place and size: told to the window system,
    // never by hiding the box and showing it again.
    SetStaysOnTop(this, true);
  } else if (!cancel_ && isVisible()) {
    // Losing the focus before Cancel brings it back.
    QTimer::singleShot(0, this, [this] {
      if (!cancel_ && isVisible()) {
        show();
        raise();
        activateWindow();
      }
    });
  }
}

void CancelSendDialog::reject() {
  cancel_ = true;
  QDialog::reject();
}

}  // namespace vor
