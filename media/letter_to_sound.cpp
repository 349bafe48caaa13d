/*
 * Spells text as a string of sound codes and hands it to a player script. PhonemeCodes splits the
 * text at blanks, puts each word in a frame of blanks and walks the frame; at each place it
 * gathers the neighbouring letters into a LetterContext and runs kRules over it, and the outcome
 * sets both the code and how far to move on. SpeakTextByPhonemes appends the codes to the console
 * input line, writes that line to a file in the player's folder and then starts the script there,
 * so the file is in place before the script runs.
 */
#include "letter_to_sound.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace vor {

namespace {

enum Tri : unsigned char { Any, Yes, No };

// The context a rule asks for; every field left out matches anything.
struct When {
  const char* word = nullptr;  // the whole word is this
  Tri alone = Any;             // prev and next are both blanks
  Tri prevBlank = Any;
  Tri nextBlank = Any;
  // Set when a vowel or y stands before one of a, e, i, o, u; it then holds for the rest of the
  // word, so a consonant rule can ask for it too.
  Tri pair = Any;
  Tri isLong = Any;
  char prevIs = 0, prevIsNot = 0;
  char nextIs = 0, nextIsNot = 0;
  char next2IsNot = 0;
  char lastIs = 0, lastIsNot = 0;
  Tri inLastTwo = Any;
};

enum Then : unsigned char { Goes, Takes };        // takes: the search for this letter ends
enum After : unsigned char { Next, Skip, EndWord };  // what happens to the frame after it

struct Rule {
  int number;
  char letter;
  When when;
  const char* code;  // nullptr: the code stays as it was
  Then then = Goes;
  After after = Next;
};

// Differs from an empty code, which silences the letter. In "tt" rule 63 gives "t1", then rule 64
// keeps it and skips the second t; in "sign" rule 27 sets "" for the g.
constexpr const char* kUnchanged = nullptr;

// Tried in order for the taken letter. The code is that of the last matching rule up to
// the first matching rule that takes; several rules can never decide (an earlier rule
// always takes first), but they stay so the table keeps its known order.
constexpr Rule kRules[] = {
    {1, 'y', {.alone = Yes}, "w1 i1", Takes},
    {2, 'y', {.nextBlank = Yes}, "e5", Takes},
    {3, 'a', {.alone = Yes}, "a1", Takes},
    {4, 'b', {.alone = Yes}, "b1 e1"},
    {5, 'b', {.alone = No, .prevBlank = Yes}, "b1"},
    {6, 'b', {.alone = No, .nextBlank = Yes}, "b2"},
    {7, 'c', {.alone = Yes}, "c1 e5", Takes},
    {8, 'c', {.nextIs = 'k'}, "c2", Takes, Skip},
    {9, 'c', {.prevIs = 's'}, "c2", Takes},
    {10, 'c', {.isLong = Yes}, "c1", Takes},
    {11, 'c', {.word = "nice"}, "c1", Takes},
    {12, 'c', {.word = "space"}, "c1", Takes},
    {13, 'c', {.word = "come"}, "c2", Takes},
    {14, 'c', {.alone = Yes}, "c", Takes},
    {15, 'c', {.nextIs = 'h'}, "ch", Takes, Skip},
    {16, 'c', {.word = "cell"}, "c1", Takes},
    {17, 'c', {.pair = Yes}, "c1", Takes},
    {18, 'c', {.alone = No, .pair = No}, "c1", Takes},
    {19, 'c', {.pair = Yes}, "c2", Takes},
    {20, 'c', {.alone = No, .next2IsNot = 't'}, "c1", Takes},
    {21, 'c', {.nextIs = 'c'}, "c2", Goes, Skip},
    {22, 'd', {.alone = Yes}, "d1 e1"},
    {23, 'd', {.alone = No}, "d1"},
    {24, 'e', {.alone = Yes}, "e1", Takes},
    {25, 'f', {.alone = Yes}, "e3 f1"},
    {26, 'f', {.alone = No}, "f1"},
    {27, 'g', {.word = "sign"}, "", Takes},
    {28, 'g', {.prevIs = 'e'}, "g1", Takes},
    {29, 'g', {.nextIs = 'r'}, "g1", Takes},
    {30, 'g', {.prevBlank = No, .nextBlank = No}, "g2", Takes},
    {31, 'g', {.alone = Yes}, "g2 e1"},
    {32, 'g', {.alone = No}, "g1"},
    {33, 'h', {.alone = Yes}, "a1 c3"},
    {34, 'h', {.alone = No}, "h1"},
    {35, 'i', {.alone = Yes}, "i1", Takes},
    {36, 'j', {.alone = Yes}, "g2 a1"},
    {37, 'j', {.alone = No}, "g2"},
    {38, 'k', {.alone = Yes}, "c2 a1"},
    {39, 'k', {.alone = No}, "c2"},
    {40, 'l', {.alone = Yes}, "e2 l1"},
    {41, 'l', {.alone = No}, "l2"},
    {42, 'l', {.alone = No, .nextBlank = No}, "l2"},
    {43, 'l', {.nextIs = 'l'}, "l1", Goes, Skip},
    {44, 'm', {.alone = Yes}, "i2 m2"},
    {45, 'm', {}, "m2"},
    {46, 'n', {.alone = Yes}, "i2 n1"},
    {47, 'n', {.alone = No}, "n1"},
    {48, 'o', {.alone = Yes}, "o1"},
    {49, 'p', {.alone = Yes}, "p1 e1"},
    {50, 'p', {.prevBlank = Yes, .nextBlank = No}, "p1", Takes},
    {51, 'p', {.prevBlank = No, .nextBlank = Yes}, "p2", Takes},
    {52, 'p', {.alone = No}, "p3", Takes},
    {53, 'q', {.alone = Yes}, "q"},
    {54, 'q', {.alone = No}, "c2 a1"},
    {55, 'r', {.alone = Yes}, "a4 r2"},
    {56, 'r', {.alone = No}, "r2"},
    {57, 'r', {.nextIs = 'r'}, kUnchanged, Goes, Skip},
    {58, 's', {.alone = Yes}, "s"},
    {59, 's', {.nextIs = 'h'}, "sh", Takes, Skip},
    {60, 's', {.alone = No}, "c1"},
    {61, 't', {.alone = Yes}, "t1"},
    {62, 't', {.nextIs = 'h'}, "t4", Takes, Skip},
    {63, 't', {.alone = No}, "t1"},
    {64, 't', {.nextIs = 't'}, kUnchanged, Takes, Skip},
    {65, 'u', {.alone = Yes}, "y1 o5", Takes},
    {66, 'v', {.alone = Yes}, "v2 e5"},
    {67, 'v', {.alone = No}, "v2"},
    {68, 'w', {.alone = Yes}, "d2 u2 b2 l2 u1 o5"},
    {69, 'w', {.alone = No}, "w1"},
    {70, 'x', {}, "e2 c2 x1"},
    {71, 'y', {.prevIs = 'n'}, "E5", Takes},
    {72, 'y', {.alone = No}, "y1"},
    {73, 'y', {.word = "by"}, "i1", Takes},
    {74, 'y', {.nextBlank = Yes}, "e5", Takes},
    {75, 'y', {.nextIs = 'e'}, "y1", Takes},
    {76, 'y', {.word = "you"}, "y1 o5", Takes, EndWord},
    {77, 'y', {.nextIs = 'o'}, "y1", Takes},
    {78, 'y', {.word = "byte"}, "i1", Takes},
    {79, 'y', {.alone = No, .isLong = No}, "y1", Takes},
    {80, 'y', {.alone = Yes}, "w1 i1"},
    {81, 'y', {.prevBlank = No}, "e5"},
    {82, 'z', {.alone = Yes}, "z"},
    {83, 'z', {.alone = No}, "s2"},
    {84, 'a', {.word = "gates"}, "a1", Takes},
    {85, 'a', {.word = "have"}, "a2", Takes},
    {86, 'a', {.word = "start"}, "R", Takes},
    {87, 'a', {.word = "happy"}, "a2", Takes},
    {88, 'a', {.isLong = Yes, .nextIsNot = 'r'}, "a1", Takes},
    {89, 'a', {.isLong = Yes, .nextIs = 'r'}, "r", Takes, Skip},
    {90, 'a', {.isLong = No}, "a2", Takes},
    {91, 'a', {.lastIs = 'e'}, "a1", Takes},
    {92, 'a', {.alone = No, .lastIsNot = 'e'}, "a1", Takes},
    {93, 'a', {.isLong = No}, "a2", Takes},
    {94, 'e', {.alone = No, .prevBlank = No, .nextBlank = No, .isLong = No}, "e2", Takes},
    {95, 'e', {.word = "me"}, "e1", Takes},
    {96, 'e', {.word = "hello"}, "e4", Takes},
    {97, 'e', {.word = "the"}, "e", Takes},
    {98, 'e', {.word = "zero"}, "e", Takes},
    {99, 'e', {.word = "error"}, "a1", Takes},
    {100, 'e', {.word = "welcome", .prevIs = 'w'}, "e1", Takes},
    {101, 'e', {.word = "byte"}, "", Takes},
    {102, 'e', {.word = "here", .prevIsNot = 'r'}, "e"},
    {103, 'e', {.word = "come"}, "", Takes},
    {104, 'e', {.word = "there"}, "eee", Takes},
    {105, 'e', {.word = "the"}, "e", Takes},
    {106, 'e', {.pair = Yes}, "e1", Takes},
    {107, 'e', {.nextBlank = Yes, .isLong = Yes}, "", Takes},
    {108, 'e', {.nextBlank = Yes}, "e1", Takes},
    {109, 'e', {.nextIs = 'r'}, "", Takes},
    {110, 'e', {.lastIs = 'y'}, "e1", Takes},
    {111, 'e', {.nextBlank = No, .pair = No}, "e1", Takes},
    {112, 'e', {.nextIs = 'n'}, "i2", Takes},
    {113, 'e', {.nextIs = 'r'}, "e1", Takes},
    {114, 'e', {.isLong = Yes, .prevIsNot = 'p', .lastIsNot = 'o', .inLastTwo = No}, "e", Takes},
    {115, 'e', {.pair = Yes, .isLong = Yes, .lastIsNot = 'o', .inLastTwo = No}, "e", Takes},
    {116, 'e', {.alone = No, .isLong = Yes, .prevIsNot = 'p', .inLastTwo = No}, "e1", Takes},
    {117, 'e', {.isLong = No}, "e1", Takes},
    {118, 'e', {.isLong = Yes}, "e1", Takes},
    {119, 'i', {.word = "sign"}, "i1", Takes},
    {120, 'i', {.word = "hi"}, "i1", Takes},
    {121, 'i', {.pair = No, .isLong = No}, "i2", Takes},
    {122, 'i', {.isLong = Yes}, "i1", Takes},
    {123, 'o', {.nextIs = 't'}, "o3", Takes},
    {124, 'o', {.word = "do"}, "o5 ", Takes},
    {125, 'o', {.nextIs = 'u', .lastIsNot = 'd'}, "o5 ", Takes, Skip},
    {126, 'o', {.nextIs = 'u'}, "a2", Takes},
    {127, 'o', {.isLong = No, .prevIs = 'c'}, "aaa", Takes},
    {128, 'o', {.nextIs = 'm'}, "u2 ", Takes},
    {129, 'o', {.word = "come"}, "o1"},
    {130, 'o', {.word = "tron"}, "aaa", Takes},
    {131, 'o', {.nextIs = 'w'}, "o8", Takes},
    {132, 'o', {.nextIs = 'o'}, "o5 ", Takes},
    {133, 'o', {.prevIs = 't'}, "o5 ", Takes},
    {134, 'o', {.nextBlank = Yes, .isLong = Yes}, "o1", Takes},
    {135, 'o', {.prevBlank = Yes}, "aaa", Takes},
    {136, 'o', {.pair = Yes, .isLong = Yes, .nextIsNot = 'o'}, "o1", Takes},
    {137, 'o', {}, "o1"},
    {138, 'u', {.word = "yuck"}, "u2", Takes},
    {139, 'u', {.isLong = No}, "u2 ", Takes},
    {140, 'u', {.word = "stupid"}, "o5 ", Takes},
    {141, 'u', {.word = "user"}, "u", Takes},
    {142, 'u', {.isLong = Yes}, "o5 "},
};

// Checked at compile time. A rule added or removed means renumbering those after it and changing
// 142 here, or the build stops.
constexpr bool NumberedInOrder() {
  int n = 0;
  for (const Rule& r : kRules)
    if (r.number != ++n) return false;
  return n == 142;
}
static_assert(NumberedInOrder(), "the rule table lost or reordered a rule");

bool Holds(Tri t, bool value) { return t == Any || (t == Yes) == value; }

// An empty string, which stands for a place outside the frame, equals no character: a nextIs test
// then fails and a nextIsNot test passes.
bool Is(const std::string& s, char c) { return s.size() == 1 && s[0] == c; }

// All conditions must hold together. alone = No rules out just the one-letter word, so the first
// and last letters of longer words still satisfy it.
bool Matches(const When& w, const LetterContext& c) {
  const bool prevBlank = Is(c.prev, ' ');
  const bool nextBlank = Is(c.next, ' ');
  if (w.word && c.word != w.word) return false;
  if (!Holds(w.alone, prevBlank && nextBlank)) return false;
  if (!Holds(w.prevBlank, prevBlank) || !Holds(w.nextBlank, nextBlank)) return false;
  if (!Holds(w.pair, c.pair) || !Holds(w.isLong, c.isLong)) return false;
  if (w.prevIs && !Is(c.prev, w.prevIs)) return false;
  if (w.prevIsNot && Is(c.prev, w.prevIsNot)) return false;
  if (w.nextIs && !Is(c.next, w.nextIs)) return false;
  if (w.nextIsNot && Is(c.next, w.nextIsNot)) return false;
  if (w.next2IsNot && Is(c.next2, w.next2IsNot)) return false;
  if (w.lastIs && !Is(c.last, w.lastIs)) return false;
  if (w.lastIsNot && Is(c.last, w.lastIsNot)) return false;
  return Holds(w.inLastTwo, c.inLastTwo);
}

// y counts as a vowel when it is the current or the last letter, but not as the letter after: in
// "say" the a forms no pair, yet it is long because the word ends in y.
constexpr std::string_view kVowels = "aeiou";
constexpr std::string_view kVowelsAndY = "aeiouy";

bool OneOf(const std::string& s, std::string_view set) {
  return s.size() == 1 && set.find(s[0]) != std::string_view::npos;
}

std::string CharAt(const std::string& frame, size_t i) {
  return i < frame.size() ? std::string(1, frame[i]) : std::string();
}

}  // namespace

// "hi" becomes "h1 i1" and three blanks: one ends each code, and the two frame blanks that are
// walked add one apiece. An empty text gives two blanks. trace, when not null, gets one entry per
// place visited, frame blanks included.
std::string PhonemeCodes(const std::string& text, std::vector<LetterTrace>* trace) {
  // The added blank closes the last word, which would otherwise stay in word and never be spelled.
  std::string lowered = text + " ";
  for (char& ch : lowered)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');

  std::string out;
  std::string next2;  // kept from word to word: it is read only away from a frame's end
  bool firstWord = true;
  std::string word;
  for (char ch : lowered) {
    if (ch != ' ') {
      word += ch;
      continue;
    }
    // Either form is three longer than the word, but in the first word the letters start at place
    // 1 and in later words at place 2, so there the walk begins on a blank.
    const std::string frame = firstWord ? " " + word + "  " : "  " + word + " ";
    firstWord = false;
    LetterContext c;
    c.word = word;
    c.last = word.empty() ? std::string() : word.substr(word.size() - 1);
    size_t p = 1;
    while (p < frame.size()) {
      c.cur = frame[p];
      c.prev = CharAt(frame, p - 1);
      c.next = CharAt(frame, p + 1);
      if (p + 3 < frame.size()) next2 = CharAt(frame, p + 2);
      c.next2 = next2;
      // Counts frame places, not letters: in " hi  " the i at place 2 of 5 is outside the last
      // two, while in "  hi " the i at place 3 is inside.
      c.inLastTwo = p + 2 >= frame.size();
      const std::string cur(1, c.cur);
      bool skip = false;
      // The pair swallows its second vowel: "read" gives "r2 e1 d1" with no code for the a.
      if (OneOf(cur, kVowelsAndY) && OneOf(c.next, kVowels)) {
        c.pair = true;
        skip = true;
      }
      // A final vowel or y makes each vowel of the word long: "made" gives a1 for the a and an
      // empty code for the e, while "mad" gives a2.
      c.isLong = OneOf(cur, kVowelsAndY) && (OneOf(c.next, kVowels) || OneOf(c.last, kVowelsAndY));

      std::string code;
      int decided = 0;
      bool endWord = false;
      // In "hello" the first l matches rules 41, 42 and 43, none of which takes, so the last one
      // wins with "l1" and its skip passes over the second l.
      for (const Rule& r : kRules) {
        if (r.letter != c.cur || !Matches(r.when, c)) continue;
        if (r.code) {
          code = r.code;
          decided = r.number;
        }
        if (r.after == Skip) skip = true;
        if (r.after == EndWord) endWord = true;
        if (r.then == Takes) break;
      }
      out += code;
      out += ' ';
      if (trace) trace->push_back({c, decided, code});

      // "you" is spoken whole: the reading place jumps to the length of the whole text,
      // which in all but the shortest texts lies past this word's frame.
      size_t place = endWord ? std::max(p, lowered.size() - 1) : p;
      // place is never below p, so each round moves on by at least one and the loop ends. "you" as
      // the whole text jumps from 1 to 5: place 3, plus one, plus one for the pair.
      p = place + 1 + (skip ? 1 : 0);
    }
    word.clear();
  }
  return out;
}

// Reports the first step that failed. What was done before stays done: the input line keeps the
// new codes even when the folder is missing, and currentFolder stays changed when the write or the
// start fails.
PhonemeSpeechResult SpeakTextByPhonemes(Host& host, const std::string& text,
                                        const PhonemeSpeechSettings& settings) {
  namespace fs = std::filesystem;
  HostState& st = host.state;
  // The codes go behind whatever the line already holds, and the whole line is what gets written
  // below. It is not cleared here, so unless something else empties it a second call writes the
  // earlier codes again.
  st.ConsoleInputLine += PhonemeCodes(text);

  fs::path folder = fs::path(settings.playerFolder).is_absolute()
                        ? fs::path(settings.playerFolder)
                        : host.data.Resolve(settings.playerFolder);
  // The error code overloads do not throw on file system errors: a failed lookup counts as no
  // folder, and a failed absolute() leaves the path as it was.
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return PhonemeSpeechResult::NoFolder;
  fs::path absolute = fs::absolute(folder, ec);
  if (!ec) folder = absolute;
  st.currentFolder = folder;

  if (!DataFolder::WriteFileBytes(DataFolder::ResolveUnder(folder, kPhonemeCodesFile),
                                  st.ConsoleInputLine + "\r\n"))
    return PhonemeSpeechResult::NotWritten;
  if (!host.launcher.StartScript(DataFolder::ResolveUnder(folder, kPhonemePlayer), folder))
    return PhonemeSpeechResult::NotStarted;
  return PhonemeSpeechResult::Started;
}

}  // namespace vor
