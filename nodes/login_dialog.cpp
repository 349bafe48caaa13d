#include <QGridLayout>
#include <QLabel>

#include "caller_side.h"
#include "caller_windows.h"
#include "host.h"
#include "qtext.h"

namespace vor {

LoginDialog::LoginDialog(Host& host, QWidget* parent) : QWidget(parent), host_(host) {
  setObjectName("BBSLOGINFRM");
  setWindowTitle("BBSLOGINFRM");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("USER NAME", this), 0, 0);
  user_ = new QLineEdit(this);
  grid->addWidget(user_, 0, 1);
  grid->addWidget(new QLabel("password", this), 1, 0);
  password_ = new QLineEdit(this);
  password_->setEchoMode(QLineEdit::Password);
  grid->addWidget(password_, 1, 1);
  login_ = new QPushButton("login", this);
  grid->addWidget(login_, 2, 1);
  // The dialog stays until the host's BBS@LOGINHIDE hides it.
  connect(login_, &QPushButton::clicked, this, [this] {
    SubmitLogin(host_, FromQString(user_->text()), FromQString(password_->text()));
  });
}

void LoginDialog::showEvent(QShowEvent* e) {
  // It comes up in front with the keyboard, ready for the user name, unless it came up
  // behind what the operator works in.
  QWidget::showEvent(e);
  if (!testAttribute(Qt::WA_ShowWithoutActivating)) {
    raise();
    activateWindow();
  }
  user_->setFocus();
}

}  // namespace vor
