// The calling side of a call on line 1: what the BBS window, the login dialog and the
// terminal launcher do, apart from their widgets.
#pragma once

#include <string>

namespace vor {

struct Host;
struct HostState;

// Keeps the last 23 complete lines and any unfinished one once the text holds 24 or
// more CRs (the LF after the cut CR goes with it).
void TrimToLastLines(std::string& text);

// The BBS window's print: page text, then the typed line with the blinking cursor.
std::string BbsWindowScreen(const HostState& state);

// A key typed in the BBS window; Enter sends the typed line's menu request on "VBTERM".
void BbsWindowKeyPress(Host& host, int keyCode);

// The login dialog's "login": queues the name and password to line 1 as typed.
void SubmitLogin(Host& host, const std::string& userName, const std::string& password);

// The terminal launcher's number box: "/\" (-1) and "\/" (+1) keep it within 0..230 and
// leave a box without a number unchanged; the number a box names for the Show buttons.
std::string StepLauncherNumber(const std::string& box, int delta);
int LauncherNumber(const std::string& box);

}  // namespace vor
