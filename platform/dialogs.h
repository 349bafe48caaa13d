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

// The program's dialogs behind one guard, keyed on who is asking. The operator at a
// window gets the box. Nobody is there to answer while quiet is on (a caller's statement,
// a scheduled row, or work done later for one of them) nor where nobodyThere is set (a
// platform without a screen): no box is shown and nothing is asked, and each box gets
// the answer that carries on and changes least (OK, No, Cancel, Ignore); questions and
// file dialogs get no answer. While quiet, the first text held back is kept for whoever
// turned quiet on to report once in its own way; nobodyThere hears every text at once.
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

  // A stretch of work asked by someone else: Begin sets quiet for it (on or off) and
  // keeps the outer stretch's state; End puts that back and returns the first text held
  // back inside the stretch ("" when none).
  struct Stretch {
    bool wasQuiet = false;
    std::string outerText;
  };
  Stretch Begin(bool quietNow);
  std::string End(Stretch outer);

  bool quiet = false;
  std::string firstQuietText;  // empty until a box was held back
  std::function<void(const std::string& text)> nobodyThere;

 private:
  // True when the box is held back (its text kept or said), false when it is shown.
  bool Hold(const std::string& text);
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
