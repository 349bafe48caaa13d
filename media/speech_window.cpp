/*
 * Sends the text of a box to whichever route is selected when "Say" runs. SayText and the button
 * both end in Say, which tries the extra routes first and then the clipboard route. The text is
 * read back from the box, so what is shown is what is sent.
 */
#include "speech_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "host.h"
#include "qtext.h"

namespace vor {

SpeechWindow::SpeechWindow(Host& host, SpeechRoutes routes, QWidget* parent)
    : QWidget(parent), host_(host), routes_(std::move(routes)) {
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
  // The line box exists only when there are extra routes. Say reads it only inside its loop over
  // those routes, so the two conditions must stay together.
  if (!routes_.extra.empty()) {
    lineBox_ = new QLineEdit(this);
    lineBox_->setObjectName("Text2");
    box->addWidget(lineBox_);
  }
  // Order matters: the fixed options take places 0 and 1, so extra[i] is options_[i + 2], and its
  // object name is numbered i + 3.
  options_ = {option1_, option2_};
  box->addWidget(option1_);
  box->addWidget(option2_);
  for (size_t i = 0; i < routes_.extra.size(); ++i) {
    auto* o = new QRadioButton(QString::fromLatin1(routes_.extra[i].caption), this);
    o->setObjectName(QString("Option%1").arg(i + 3));
    options_.push_back(o);
    box->addWidget(o);
  }
  box->addWidget(command1_);
  connect(command1_, &QPushButton::clicked, this, &SpeechWindow::SpeechSay);
  // Load.
  const int selected = routes_.selectedAtLoad;
  // A selection outside the list, negative or too large, falls back to the first option.
  options_[selected >= 0 && size_t(selected) < options_.size() ? size_t(selected) : 0]
      ->setChecked(true);
  if (lineBox_) lineBox_->setText(ToQString(routes_.lineBoxAtLoad));
}

void SpeechWindow::SayText(const std::string& text, bool fromCaller) {
  text1_->setPlainText(ToQString(text));
  Say(fromCaller);
}

void SpeechWindow::SpeechSay() { Say(false); }

void SpeechWindow::Say(bool fromCaller) {
  for (size_t i = 0; i < routes_.extra.size(); ++i)
    if (options_[i + 2]->isChecked() && routes_.extra[i].say)
      return routes_.extra[i].say(FromQString(text1_->toPlainText()),
                                  FromQString(lineBox_->text()), fromCaller);
  // Reached when no extra route took the text. With "WinXp" selected, or an extra route that has
  // no function, nothing is sent.
  if (!option1_->isChecked()) return;
  QClipboard* clip = QGuiApplication::clipboard();
  if (!clip) return;
  // Emptied first, so the reading program sees a change even for the same text twice.
  clip->setText(QString());
  clip->setText(text1_->toPlainText());
}

}  // namespace vor
