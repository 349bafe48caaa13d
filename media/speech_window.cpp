#include "speech_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "host.h"
#include "qtext.h"

namespace vor {

SpeechWindow::SpeechWindow(Host& host, QWidget* parent) : QWidget(parent), host_(host) {
  setObjectName("Speechform");
  setWindowTitle("Speech");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinimizeButtonHint);
  auto* box = new QVBoxLayout(this);
  text1_ = new QPlainTextEdit(this);
  text1_->setObjectName("Text1");
  text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  option1_ = new QRadioButton("Healpread", this);
  option1_->setObjectName("Option1");
  option2_ = new QRadioButton("WinXp", this);
  option2_->setObjectName("Option2");
  command1_ = new QPushButton("Say", this);
  command1_->setObjectName("Command1");
  box->addWidget(text1_);
  box->addWidget(option1_);
  box->addWidget(option2_);
  box->addWidget(command1_);
  connect(command1_, &QPushButton::clicked, this, &SpeechWindow::SpeechSay);
  // Load.
  option1_->setChecked(true);
}

void SpeechWindow::SayText(const std::string& text) {
  text1_->setPlainText(ToQString(text));
  SpeechSay();
}

void SpeechWindow::SpeechSay() {
  if (!option1_->isChecked()) return;
  QClipboard* clip = QGuiApplication::clipboard();
  if (!clip) return;
  // Emptied first, so the reading program sees a change even for the same text twice.
  clip->setText(QString());
  clip->setText(text1_->toPlainText());
}

}  // namespace vor
