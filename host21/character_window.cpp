/*
 * Draws a stick figure that speaks and moves, and gives it a small control window. The control
 * window reads and parses the character file, then creates the figure as a separate top-level
 * window that it owns; until that succeeds, speaking, resizing and playing do nothing. Speaking
 * hands the text to the speech engine and keeps it for the bubble. Playing copies an animation's
 * poses into a queue that a timer walks, one pose a tick, and every change of state ends in a
 * repaint that draws from the stored pose and text.
 */
#include "character_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "host.h"
#include "qtext.h"
#include "speech.h"
#include "tokens.h"

namespace vor {

namespace {

constexpr int kStepMs = 300;

}  // namespace

// The model has been moved into model_ by the time the body runs, so the title must be read from
// model_ and not from the parameter. The timer is only set up here; Play starts it.
CharacterFigure::CharacterFigure(CharacterModel model, SpeechEngine& speech, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), speech_(speech) {
  setWindowTitle(ToQString(model_.name));
  resize(220, 200);
  step_.setInterval(kStepMs);
  connect(&step_, &QTimer::timeout, this, &CharacterFigure::Step);
}

void CharacterFigure::Speak(const std::string& text) {
  said_ = text;
  speech_.Speak(text, model_.voice);
  update();
}

bool CharacterFigure::Play(const std::string& name) {
  for (const CharacterAnimation& a : model_.animations)
    if (EqualsIgnoreCase(a.name, name)) {
      playing_ = a.name;
      poses_ = a.poses;
      next_ = 0;
      // The first pose shows at once instead of one interval later. With three poses they appear
      // at 0, 300 and 600 ms, and the tick at 900 ms finds the queue used up. Calling Play during
      // an animation replaces the queue and restarts the interval.
      Step();
      step_.start();
      return true;
    }
  return false;
}

void CharacterFigure::SetSize(float size) {
  // Written as a negated test so that NaN is refused along with zero and negative sizes.
  if (!(size > 0) || size > 8) return;
  size_ = size;
  // Scales from the base size, not the current one, so repeating a size doesn't grow the window
  // further: 2 gives 440 x 400 each time.
  resize(int(220 * size), int(200 * size));
  update();
}

void CharacterFigure::Step() {
  // The end is noticed one tick after the last pose, which gives that pose its full interval
  // before the arms drop. playing_ keeps the name of the finished animation.
  if (next_ >= poses_.size()) {
    step_.stop();
    pose_ = CharacterPose::ArmsDown;
  } else {
    pose_ = poses_[next_++];
  }
  update();
}

void CharacterFigure::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(250, 250, 235));
  p.setRenderHint(QPainter::Antialiasing);
  // Everything below is in units of a 220 x 200 sheet. Taking the smaller ratio keeps the figure's
  // proportions and fits it into a window of another shape: at 440 x 200 the scale is 1.
  const double u = std::min(width() / 220.0, height() / 200.0);
  p.scale(u, u);
  const QColor body(int((model_.colour >> 16) & 0xFF), int((model_.colour >> 8) & 0xFF),
                    int(model_.colour & 0xFF));
  p.setPen(QPen(body, 4, Qt::SolidLine, Qt::RoundCap));
  const bool bow = pose_ == CharacterPose::Bow;
  const QPointF neck(60, bow ? 95 : 85), hip(bow ? 70 : 60, 140);
  p.setBrush(body);
  p.drawEllipse(QPointF(bow ? 50 : 60, bow ? 85 : 70), 14, 14);
  p.drawLine(neck, hip);
  p.drawLine(hip, QPointF(45, 180));
  p.drawLine(hip, QPointF(75, 180));
  const QPointF shoulder(neck.x(), neck.y() + 10);
  // These hands-down positions also serve Bow, which moves the head, neck and hip but has no arm
  // positions of its own.
  QPointF left(40, 135), right(80, 135);
  if (pose_ == CharacterPose::ArmsUp) left = QPointF(40, 70), right = QPointF(80, 70);
  if (pose_ == CharacterPose::ArmsOut) left = QPointF(30, 100), right = QPointF(90, 100);
  p.drawLine(shoulder, left);
  p.drawLine(shoulder, right);
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  p.drawText(QRectF(10, 182, 100, 16), Qt::AlignCenter, ToQString(model_.name));
  if (!said_.empty()) {
    const QRectF bubble(100, 10, 112, 80);
    p.setBrush(Qt::white);
    p.drawRoundedRect(bubble, 8, 8);
    p.drawText(bubble.adjusted(6, 4, -6, -4), Qt::TextWordWrap, ToQString(said_));
  }
}

CharacterWindow::CharacterWindow(Host& host, SpeechEngine& speech, QWidget* parent)
    : QWidget(parent), host_(host), speech_(speech) {
  setObjectName("livingactorform");
  setWindowTitle("Living Actor Controll form");
  setFont(QFont("Tahoma", 8));
  resize(305, 168);  // 4575 x 2520 twips
  auto* grid = new QGridLayout(this);
  load_ = new QPushButton("Load", this);
  speak_ = new QPushButton("Speak", this);
  bigSize_ = new QPushButton("Big Size", this);
  text_ = new QLineEdit(this);
  auto* frame = new QGroupBox("Animations", this);
  auto* fl = new QGridLayout(frame);
  list_ = new QComboBox(frame);
  loadList_ = new QPushButton("Load List", frame);
  play_ = new QPushButton("Play", frame);
  fl->addWidget(list_, 0, 0, 1, 2);
  fl->addWidget(loadList_, 1, 0);
  fl->addWidget(play_, 1, 1);
  grid->addWidget(load_, 0, 0);
  grid->addWidget(speak_, 0, 1);
  grid->addWidget(bigSize_, 0, 2);
  grid->addWidget(text_, 1, 0, 1, 3);
  grid->addWidget(frame, 2, 0, 1, 3);
  speak_->setEnabled(false);
  list_->setEnabled(false);
  play_->setEnabled(false);
  connect(load_, &QPushButton::clicked, this, &CharacterWindow::LoadCharacter);
  connect(speak_, &QPushButton::clicked, this, &CharacterWindow::CharacterSpeak);
  connect(bigSize_, &QPushButton::clicked, this, &CharacterWindow::BigSize);
  connect(loadList_, &QPushButton::clicked, this, &CharacterWindow::ListCharacterAnimations);
  connect(play_, &QPushButton::clicked, this, &CharacterWindow::PlayAnimation);
  // Load: the player stands ready with no character yet.
  text_->setText("hi");
}

// The figure is created without a parent, so Qt won't delete it with this window; deleting null
// when nothing was loaded is harmless.
CharacterWindow::~CharacterWindow() { delete actor_; }

void CharacterWindow::LoadCharacter() {
  const auto bytes = host_.data.ReadAll("\\bob.liv");
  if (!bytes) return;
  auto model = ParseCharacterFile(*bytes);
  if (!model) return;  // not a character file: the buttons keep their state
  // The old figure goes only after the new file has been read and parsed, so a failed load leaves
  // a present character working.
  delete actor_;
  actor_ = new CharacterFigure(std::move(*model), speech_);
  actor_->setObjectName("actor");
  actor_->show();
  load_->setEnabled(false);
  speak_->setEnabled(true);
}

void CharacterWindow::CharacterSpeak() {
  // Before a character is loaded the stand-in has nothing to say with.
  if (!actor_) return;
  std::string text = FromQString(text_->text());
  // Lowers A to Z only; other characters pass unchanged. The text box keeps the text as typed,
  // since only this copy is altered.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  actor_->Speak(text.empty() ? "hmm" : text);
  // A character without an animation named "Wave" just speaks: Play returns false and the pose
  // stays as it is.
  actor_->Play("Wave");
}

void CharacterWindow::BigSize() {
  if (actor_) actor_->SetSize(2.0f);
}

void CharacterWindow::ListCharacterAnimations() {
  play_->setEnabled(true);
  list_->setEnabled(true);
  loadList_->setEnabled(false);
  if (!actor_) return;
  for (const CharacterAnimation& a : actor_->Model().animations) list_->addItem(ToQString(a.name));
  // Sorting can move the current entry away from the top, so the first one is selected again
  // afterwards.
  list_->model()->sort(0);
  list_->setCurrentIndex(0);
}

void CharacterWindow::PlayAnimation() {
  // With an empty list the text is empty and matches nothing, because the parser drops animations
  // without a name.
  if (actor_) actor_->Play(FromQString(list_->currentText()));
}

void CharacterWindow::SayText(const std::string& text) {
  text_->setText(ToQString(text));
  CharacterSpeak();
}

// This model is built in code and needs no file. The braces fill CharacterModel by position, so
// they must follow its field order: name, colour, voice, animations.
AgentWindow::AgentWindow(SpeechEngine& speech, QWidget* parent)
    : CharacterFigure(CharacterModel{"merlin", 0x7030a0, "en", {{"Wave", {CharacterPose::ArmsUp,
                                                                          CharacterPose::ArmsDown}}}},
                      speech, parent) {
  setObjectName("Agent1");
}

}  // namespace vor
