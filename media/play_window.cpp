/*
 * Shows the stored PLAY text in an editable box, keeps the store in step with typing, and plays
 * the box's text through the shared player when the button is clicked.
 */
#include "play_window.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "host.h"
#include "media_devices.h"
#include "qtext.h"

namespace vor {

PlayWindow::PlayWindow(Host& host, QWidget* parent) : QWidget(parent), host_(host) {
  setObjectName("playform");
  setWindowTitle("Play");
  auto* row = new QHBoxLayout(this);
  text1_ = new QLineEdit(this);
  text1_->setObjectName("Text1");
  command1_ = new QPushButton("Play", this);
  command1_->setObjectName("Command1");
  row->addWidget(text1_, 1);
  row->addWidget(command1_);
  connect(text1_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (!showing_) host_.state.win.playText = FromQString(t);
  });
  connect(command1_, &QPushButton::clicked, this, [this] {
    // The string is copied: the play lets other texts run, which may change the box.
    const std::string music = FromQString(text1_->text());
    // Returns only when the string has been played, since PlayString waits in place.
    if (host_.media) host_.media->player.PlayString(music);
  });
  TextStoreChanged();
  resize(360, sizeHint().height());
}

void PlayWindow::TextStoreChanged() {
  showing_ = true;
  const QString t = ToQString(host_.state.win.playText);
  // An equal text is left alone, because setText would move the cursor to the end and drop the
  // selection.
  if (text1_->text() != t) text1_->setText(t);
  showing_ = false;
}

}  // namespace vor
