// A page manager over a temporary data folder with scripted dialogs.
#pragma once

#include "page_manager.h"
#include "previewer.h"
#include "test_host.h"

namespace vor::test {

struct Manager {
  TestHost t;
  PageManager pm{t.host};
  Manager() {
    t.host.profile = PreviewProfile();
    t.temp.Write("bbs/.keep", "");
  }
  std::string Read(const std::string& rel) const { return t.temp.Read(rel); }
  void Write(const std::string& rel, const std::string& bytes) const { t.temp.Write(rel, bytes); }
  ScriptedDialogs& dialogs() { return t.dialogs; }
};

}  // namespace vor::test
