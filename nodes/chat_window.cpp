/*
 * Joins the chat functions to a window. Text the operator types is copied into host state as it is
 * edited, and a statement's text comes the other way through SendFromStatement and LineBoxChanged.
 * Both a click and a statement end in OnSend, while the timer's OnTick takes in ChatInbox; both
 * can change log_, from which ShowLog redraws the whole log box.
 */
#include "chat_window.h"

#include <QGridLayout>
#include <QMenuBar>

#include "chat.h"
#include "host.h"
#include "qtext.h"
#include "window_parts.h"

namespace vor {

ChatWindow::ChatWindow(Host& host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinimizeButtonHint),
      host_(host) {
  setObjectName("chatform");
  setWindowTitle("BBS Chat window");
  text1_ = new QPlainTextEdit(this);
  text1_->setObjectName("Text1");
  text1_->setReadOnly(true);
  text2_ = new QLineEdit(this);
  text2_->setObjectName("Text2");
  text3_ = new QLineEdit(this);
  text3_->setObjectName("Text3");
  auto* label1 = new QLabel("1", this);
  label2_ = new QLabel("silence", this);
  label2_->setObjectName("Label2");
  label2_->setMinimumWidth(label2_->fontMetrics().horizontalAdvance("SILENCE") + 8);
  send_ = new QPushButton("Send", this);

  auto* menus = NewMenuBar(this);
  QMenu* speech = menus->addMenu("speech");
  connect(speech->addAction("on"), &QAction::triggered, this, [this] { label2_->setText("TTS"); });
  connect(speech->addAction("off"), &QAction::triggered, this,
          [this] { label2_->setText("SILENCE"); });

  auto* grid = new QGridLayout(this);
  grid->setMenuBar(menus);
  grid->addWidget(text1_, 0, 0, 1, 4);
  grid->addWidget(label1, 1, 0);
  grid->addWidget(text3_, 1, 1);
  grid->addWidget(label2_, 1, 2);
  grid->addWidget(text2_, 2, 0, 1, 3);
  grid->addWidget(send_, 2, 3);
  resize(420, 320);

  // The box holds "Text3" until something is put into it.
  if (host_.state.win.chatLineBox.empty()) host_.state.win.chatLineBox = "Text3";
  text3_->setText(ToQString(host_.state.win.chatLineBox));
  // textEdited fires for the user's typing and not for setText, so the setText calls in this class
  // never write back through these handlers.
  connect(text3_, &QLineEdit::textEdited, this,
          [this](const QString& t) { host_.state.win.chatLineBox = FromQString(t); });
  connect(text2_, &QLineEdit::textEdited, this,
          [this](const QString& t) { host_.state.win.chatMessageBox = FromQString(t); });
  connect(send_, &QPushButton::clicked, this, &ChatWindow::OnSend);
  connect(&timer1_, &WindowTimer::timeout, this, &ChatWindow::OnTick);
  timer1_.setRestWhile([this] { return ChatInboxTickIdle(host_.state, log_); });
  timer1_.start(host_.profile.timers.chat);
}

void ChatWindow::SendFromStatement() {
  text2_->setText(ToQString(host_.state.win.chatMessageBox));
  send_->click();
}

void ChatWindow::LineBoxChanged() { text3_->setText(ToQString(host_.state.win.chatLineBox)); }

void ChatWindow::OnSend() {
  std::string message = FromQString(text2_->text());
  SendChat(host_, FromQString(text3_->text()), message, log_);
  // SendChat has emptied message, so these lines clear both the box and the state's copy; without
  // the second, the sent text would stay in chatMessageBox.
  text2_->setText(ToQString(message));
  host_.state.win.chatMessageBox = message;
  ShowLog();
}

void ChatWindow::OnTick() {
  // The speech label matters only for incoming text; it is not read 14 times a second.
  const std::string speech = host_.state.ChatInbox.empty() ? std::string() : FromQString(label2_->text());
  if (ChatInboxTick(host_, log_, speech)) ShowLog();
}

void ChatWindow::ShowLog() {
  // Only this copy loses its CRs: log_ must keep them, as its trimming counts line ends by CR.
  QString shown = ToQString(log_);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text1_->setPlainText(shown);
  // setPlainText puts the cursor back at the start; moving it to the end keeps the newest line in
  // view.
  text1_->moveCursor(QTextCursor::End);
}

}  // namespace vor
