// The page preview interpreter: the shared interpreter run with the previewer's statement
// table, which keeps what a page does to itself. Its "BBS@TEXT" lines build the preview
// text, its "BBS@CHOICE" lines the choice rows; what would reach a line, a console or a
// window the page manager lacks is dropped, or fails.
#pragma once

#include <array>
#include <string>

#include "build_profile.h"
#include "dispatcher.h"
#include "launcher.h"

namespace vor {

struct Host;
class DataFolder;
class PageManager;

// The previewer starts no outside program.
class NoLauncher : public Launcher {
 public:
  std::optional<long> Start(OutsideProgram) override { return std::nullopt; }
};

// The previewer's statements.
const StatementTable& PreviewStatements();
// The previewer as a build of the shared interpreter: its statements, quoted words kept,
// no console, no heartbeat, no start-up or shut-down of a host.
BuildProfile PreviewProfile();
// Runs a text on "VBTERM" and drops the reply; false when a statement failed.
bool PreviewExecute(Host& preview, std::string text);
// The first five words of a text as the previewer's tokenizer cuts them.
void PreviewWords(const std::string& text, std::array<std::string, 5>& words);
// Follows the choice whose keyword matches: page links open the linked page in the
// page folder; false when the routine fails.
bool PreviewRequestMenuChoice(PageManager& pm, const std::string& channel,
                              const std::string& keyword);
// The password of the previewer's built-in login: "PreviewLoginPassword=" in the data
// folder's "VORMNGR.INI", else the stock one.
std::string PreviewLoginPassword(const DataFolder& data);

}  // namespace vor
