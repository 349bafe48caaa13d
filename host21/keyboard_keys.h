// What the 21-line build's on-screen keyboard keys do to the console, apart from the
// window that carries them: the F1..F28 macros, ENTER to the console or the QBasic
// bridge, the menu-choice key for line 1 and Break.
#pragma once

namespace vor {
struct Host;
}

namespace vor::host21 {

// F1..F28: the key's macro runs on "PROMPT" as the console's input line; the line
// being typed is lost and the history is not pushed.
void RunFunctionKey(Host& host, int key);
// ENTER: with toQbasic the typed line goes to the QBasic bridge's reply file and the
// bridge gate opens; otherwise the line runs on "PROMPT" as the console's Enter.
void KeyboardEnter(Host& host, bool toQbasic);
// "BBS<CR>": the typed line picks a menu choice of the page line 1's host sent.
void KeyboardBbsEnter(Host& host);
// "Break": stops the stored program and notes it.
void KeyboardBreak(Host& host);

}  // namespace vor::host21
