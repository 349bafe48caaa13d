// Message boxes, questions, input boxes and file dialogs. The programs use Qt's
// dialogs; tests use ScriptedDialogs, which records what was shown and answers from a
// queue, so no test ever waits on a modal window.
#pragma once

#include <deque>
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

// The program's dialogs behind a guard for what callers set off: while quiet is on, no
// box is shown and nothing is asked; the first message's text is kept for whoever
// turned it on to report once in its own way. Each box gets the answer that carries on
// and changes least (OK, No, Cancel, Ignore); questions get no answer.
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

  bool quiet = false;
  std::string firstQuietText;  // empty until a box was held back

 private:
  void Hold(const std::string& text) {
    if (firstQuietText.empty()) firstQuietText = text.empty() ? "(a box without text)" : text;
  }
  Dialogs& inner_;
};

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
