// Message boxes, questions, input boxes and file dialogs. The programs use Qt's
// dialogs; tests use ScriptedDialogs, which records what was shown and answers from a
// queue, so no test ever waits on a modal window.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vor {

enum class DialogIcon { None, Information, Exclamation, Critical, Question };
enum class DialogAnswer { Ok, Cancel, Yes, No, Retry, Ignore, Abort };
enum class DialogButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual DialogAnswer Message(const std::string& text, const std::string& title,
                               DialogButtons buttons = DialogButtons::Ok,
                               DialogIcon icon = DialogIcon::None) = 0;
  virtual std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                           const std::string& initial) = 0;
  virtual std::optional<std::string> OpenFileName(const std::string& title,
                                                  const std::string& folder) = 0;
  virtual std::optional<std::string> SaveFileName(const std::string& title,
                                                  const std::string& folder) = 0;
  // A file dialog that takes any name, existing or not, and asks nothing about it: the
  // caller decides. filter holds name and pattern pairs, "Text Files (*.TXT)|*.txt|...".
  virtual std::optional<std::string> ChooseFileName(const std::string& title,
                                                    const std::string& folder,
                                                    const std::string& filter) = 0;
};

// Who asked for the work under way. Nobody answers a box for a serial line's work (its
// statement, a stored line that came from one, its queued music or note) nor for a
// scheduled row; the operator answers the boxes of everything else.
enum class Asker { Operator, Line, Row };

// The program's dialogs behind one guard, keyed on who is asking. The operator gets the
// box. For a line or a row (the asker of the work under way) and where nobodyThere is set
// (a platform nobody sees), no box is shown and nothing is asked: each box gets the answer
// that carries on and changes least (OK, No, Cancel, Ignore); questions and file dialogs
// get no answer. For a line or a row the first text held back is kept for whoever began
// that work to report once in its own way; nobodyThere hears every text at once.
//
// The asker travels with the work: whoever starts work for someone names its asker for as
// long as it runs (Begin, End), and the event pump hands the window events it runs inside
// a wait back to the operator, so the operator's own boxes show while a row waits.
class GuardedDialogs : public Dialogs {
 public:
  explicit GuardedDialogs(Dialogs& inner) : inner_(inner) {}
  DialogAnswer Message(const std::string& text, const std::string& title, DialogButtons buttons,
                       DialogIcon icon) override;
  std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                   const std::string& initial) override;
  std::optional<std::string> OpenFileName(const std::string& title,
                                          const std::string& folder) override;
  std::optional<std::string> SaveFileName(const std::string& title,
                                          const std::string& folder) override;
  std::optional<std::string> ChooseFileName(const std::string& title, const std::string& folder,
                                            const std::string& filter) override;

  // A stretch of work asked by who: Begin names its asker and keeps the outer stretch's;
  // End puts that back and returns the first text held back inside the stretch ("" when
  // none).
  struct Stretch {
    Asker outer = Asker::Operator;
    std::string outerText;
  };
  Stretch Begin(Asker who);
  std::string End(Stretch outer);

  // Who asks for the work under way.
  Asker asking() const { return asker_; }
  bool OperatorAsking() const { return asker_ == Asker::Operator; }
  bool LineAsking() const { return asker_ == Asker::Line; }

  std::function<void(const std::string& text)> nobodyThere;

 private:
  // True when the box is held back (its text kept or said), false when it is shown.
  bool Hold(const std::string& text);
  Dialogs& inner_;
  Asker asker_ = Asker::Operator;
  std::string held_;  // the stretch's first text held back; empty until one was
};

// A platform nobody sees: every box takes its default answer and its text goes to
// standard error as "program: text".
void SayBoxesOnStandardError(GuardedDialogs& dialogs, const std::string& program);

class ScriptedDialogs : public Dialogs {
 public:
  struct Shown {
    std::string text, title;
    DialogButtons buttons;
    DialogIcon icon;
  };
  DialogAnswer Message(const std::string& text, const std::string& title, DialogButtons buttons,
                       DialogIcon icon) override;
  std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                   const std::string& initial) override;
  std::optional<std::string> OpenFileName(const std::string& title,
                                          const std::string& folder) override;
  std::optional<std::string> SaveFileName(const std::string& title,
                                          const std::string& folder) override;
  std::optional<std::string> ChooseFileName(const std::string& title, const std::string& folder,
                                            const std::string& filter) override;

  std::vector<Shown> shown;  // every box in order (a file dialog: its filter and title)
  std::deque<DialogAnswer> answers;         // next answers; empty: the default button
  std::deque<std::optional<std::string>> texts;  // answers to input and file dialogs
};

}  // namespace vor
