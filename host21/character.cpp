/*
 * Turns the text of a character file into a model in one pass, line by line. A first line other
 * than the format's mark ends the parse with nullopt; after that, bad input costs only its own
 * line or word, and the value set before it stays. Keys and pose words are upper-cased before they
 * are compared, so their case doesn't matter. A repeated name, voice or colour overwrites the
 * earlier one, while each named animation line adds another entry.
 */
#include "character.h"

#include <charconv>

#include "protocol.h"
#include "tokens.h"

namespace vor {

namespace {

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

std::optional<CharacterPose> PoseOf(const std::string& word) {
  const std::string w = UpperAscii(Trim(word));
  if (w == "ARMS UP") return CharacterPose::ArmsUp;
  if (w == "ARMS DOWN") return CharacterPose::ArmsDown;
  if (w == "ARMS OUT") return CharacterPose::ArmsOut;
  if (w == "BOW") return CharacterPose::Bow;
  return std::nullopt;
}

}  // namespace

std::optional<CharacterModel> ParseCharacterFile(const std::string& bytes) {
  const std::vector<std::string> lines = TextFileLines(bytes);
  if (lines.empty() || Trim(lines[0]) != "LIVECHAR 1") return std::nullopt;
  CharacterModel m;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string line = Trim(lines[i]);
    if (line.empty() || line[0] == ';') continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = UpperAscii(Trim(line.substr(0, eq)));
    const std::string value = Trim(line.substr(eq + 1));
    if (key == "NAME") {
      m.name = value;
    } else if (key == "VOICE") {
      // Only a plain voice name reaches the speech program.
      bool plain = !value.empty() && value.size() <= 32 && value[0] != '-' && value[0] != '+';
      for (char c : value)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '+' || c == '_'))
          plain = false;
      // A refused value leaves the voice as it was, so an empty voice line can't clear one set
      // earlier.
      if (plain) m.voice = value;
    } else if (key == "COLOUR" && value.size() == 7 && value[0] == '#') {
      uint32_t c = 0;
      auto [p, ec] = std::from_chars(value.data() + 1, value.data() + 7, c, 16);
      // All six digits must be hex: in "#3070cg" the conversion stops at the g, short of the end,
      // and the colour keeps its earlier value.
      if (ec == std::errc() && p == value.data() + 7) m.colour = c;
    } else if (key == "ANIMATION") {
      CharacterAnimation a;
      const size_t colon = value.find(':');
      // Without a colon, find gives npos, so the whole value becomes the name and the poses come
      // from the default pair below.
      a.name = Trim(value.substr(0, colon));
      if (a.name.empty()) continue;
      if (colon != std::string::npos) {
        std::string rest = value.substr(colon + 1);
        size_t from = 0;
        // After a trailing comma from equals size(), where substr still gives an empty word;
        // PoseOf knows no such pose, so it is dropped.
        while (from <= rest.size()) {
          const size_t comma = rest.find(',', from);
          const std::string word = rest.substr(from, comma == std::string::npos ? std::string::npos
                                                                                : comma - from);
          if (auto pose = PoseOf(word)) a.poses.push_back(*pose);
          if (comma == std::string::npos) break;
          from = comma + 1;
        }
      }
      // Covers both a missing list and one whose words are all unknown, so a parsed animation has
      // at least one pose to show.
      if (a.poses.empty()) a.poses = {CharacterPose::ArmsUp, CharacterPose::ArmsDown};
      m.animations.push_back(std::move(a));
    }
  }
  return m;
}

}  // namespace vor
