// The characters that speak for the 21-line host: the figure of a loaded character
// file with its speech bubble, the character window (livingactorform) that loads and
// drives it, and the agent that speaks the agent queue. Speaking goes through the
// speech layer, which never holds the window thread.
#pragma once

#include <QTimer>
#include <QWidget>
#include <optional>
#include <string>

#include "character.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vor {

struct Host;
class SpeechEngine;

// A character on screen: a small figure in its pose, its name, and what it last said.
class CharacterFigure : public QWidget {
  Q_OBJECT
 public:
  CharacterFigure(CharacterModel model, SpeechEngine& speech, QWidget* parent = nullptr);

  void Speak(const std::string& text);
  // Plays the named animation (case-blind); false when the character has none by that name.
  bool Play(const std::string& name);
  void SetSize(float size);

  const CharacterModel& Model() const { return model_; }
  const std::string& Said() const { return said_; }
  const std::string& Playing() const { return playing_; }
  CharacterPose Pose() const { return pose_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void Step();

  CharacterModel model_;
  SpeechEngine& speech_;
  std::string said_, playing_;
  std::vector<CharacterPose> poses_;
  size_t next_ = 0;
  CharacterPose pose_ = CharacterPose::ArmsDown;
  float size_ = 1;
  QTimer step_;
};

class CharacterWindow : public QWidget {
  Q_OBJECT
 public:
  CharacterWindow(Host& host, SpeechEngine& speech, QWidget* parent = nullptr);
  ~CharacterWindow() override;

  void LoadCharacter();             // "Load": the character file "\bob.liv"
  void CharacterSpeak();            // "Speak"
  void BigSize();                   // "Big Size"
  void ListCharacterAnimations();   // "Load List"
  void PlayAnimation();             // "Play"
  // The "Living Actor" route and SYS LASAY: the text into the box, then "Speak".
  void SayText(const std::string& text);

  CharacterFigure* Actor() const { return actor_; }
  QPushButton* LoadButton() const { return load_; }
  QPushButton* SpeakButton() const { return speak_; }
  QPushButton* PlayButton() const { return play_; }
  QPushButton* ListButton() const { return loadList_; }
  QComboBox* Animations() const { return list_; }
  QLineEdit* TextBox() const { return text_; }

 private:
  Host& host_;
  SpeechEngine& speech_;
  CharacterFigure* actor_ = nullptr;  // a window of its own once a character is loaded
  QPushButton *load_, *speak_, *bigSize_, *loadList_, *play_;
  QComboBox* list_;
  QLineEdit* text_;
};

// The agent character: the console's bridge tick has it speak the agent queue.
class AgentWindow : public CharacterFigure {
  Q_OBJECT
 public:
  AgentWindow(SpeechEngine& speech, QWidget* parent = nullptr);
};

}  // namespace vor
