// The animated character: a small figure of our own that shows what it says and plays
// a few named animations. Its file (".liv") is a text file of our own design:
//
//   LIVECHAR 1                  first line: the format and its version
//   ; a comment                 lines starting with ";" are skipped, as are empty ones
//   name=Bob                    the character's name, shown under the figure
//   colour=#3070c0              the figure's colour (#rrggbb)
//   voice=en-us                 the espeak-ng voice it speaks with
//   animation=Wave:arms up,arms down,arms up
//                               one line per animation: its name, then its poses
//                               (arms up, arms down, arms out, bow), shown in turn
//
// Unknown keys are skipped, so later versions can add to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vor {

enum class CharacterPose { ArmsDown, ArmsUp, ArmsOut, Bow };

struct CharacterAnimation {
  std::string name;
  std::vector<CharacterPose> poses;
};

struct CharacterModel {
  std::string name;
  uint32_t colour = 0x3070c0;  // 0xRRGGBB
  std::string voice;
  std::vector<CharacterAnimation> animations;
};

// nullopt when the text is no character file.
std::optional<CharacterModel> ParseCharacterFile(const std::string& bytes);

}  // namespace vor
