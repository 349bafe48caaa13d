// Qt's modal dialogs behind the Dialogs seam.
#pragma once

#include "dialogs.h"

namespace vor {

class QtDialogs : public Dialogs {
 public:
  QtDialogs() = default;
  // Tests of the real program: each message box is shown and, answerMs later, its
  // default button is pressed, as an operator would.
  explicit QtDialogs(int answerMs) : answerMs_(answerMs) {}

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

 private:
  int answerMs_ = -1;  // < 0: the operator answers
};

}  // namespace vor
