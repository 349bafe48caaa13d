// Letter-to-sound converter: turns an English text into a line of phoneme codes for the
// outside PC-speaker speech player, writes them to the player's codes file and starts
// the player. Each letter gets its code from an ordered table of context rules.
#pragma once

#include <string>
#include <vector>

#include "host.h"

namespace vor {

// What one taken character of a word's frame is read against.
struct LetterContext {
  char cur = ' ';
  std::string prev, next, next2;  // one character each; empty past the frame's end
  std::string word;
  std::string last;              // the word's last letter; empty for an empty word
  bool pair = false;             // the word has had a vowel pair up to here
  bool isLong = false;
  bool inLastTwo = false;        // at one of the frame's last two places
};

// One taken character: its context, the rule that decided its code (0: none) and the code.
struct LetterTrace {
  LetterContext context;
  int rule = 0;
  std::string code;
};

// The codes for a text, each followed by a blank, exactly as they are appended to the
// console's input line. trace, when given, receives every taken character.
std::string PhonemeCodes(const std::string& text, std::vector<LetterTrace>* trace = nullptr);

// Where the player lives. The folder is a data-folder path ("\pcspeak") or an absolute
// one; it holds the codes file and the player script.
struct PhonemeSpeechSettings {
  std::string playerFolder = "\\pcspeak";
};

inline constexpr const char* kPhonemeCodesFile = "textf.txt";
inline constexpr const char* kPhonemePlayer = "read.sh";

enum class PhonemeSpeechResult { Started, NoFolder, NotWritten, NotStarted };

// Appends the codes to ConsoleInputLine, makes the player's folder the current folder,
// writes the whole input line and a line end to the codes file and starts the player
// without waiting. A missing folder or an unwritable file ends it at that step; the
// codes stay on the input line. The user is told nothing either way.
PhonemeSpeechResult SpeakTextByPhonemes(Host& host, const std::string& text,
                                        const PhonemeSpeechSettings& settings = {});

}  // namespace vor
