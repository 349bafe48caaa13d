// Qt's modal dialogs behind the Dialogs seam.
#pragma once

#include "dialogs.h"

namespace vor {

class QtDialogs : public Dialogs {
 public:
  DialogAnswer Message(const std::string& text, const std::string& title, DialogButtons buttons,
                       DialogIcon icon) override;
  std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                   const std::string& initial) override;
  std::optional<std::string> OpenFileName(const std::string& title,
                                          const std::string& folder) override;
  std::optional<std::string> SaveFileName(const std::string& title,
                                          const std::string& folder) override;
};

}  // namespace vor
