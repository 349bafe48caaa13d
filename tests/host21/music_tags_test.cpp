// Lyrics tags read from a file's end, with damaged sizes that point outside the file.
#include "music_tags.h"

#include <gtest/gtest.h>

namespace vor {
namespace {

// Builds the end of a file as the reader meets it: the tag body, six size digits, a nine-character
// mark, then a 128-byte ID3 block made of TAG and 125 blanks.
std::string Tagged(const std::string& body, const std::string& size, const std::string& mark) {
  return "audio-bytes" + body + size + mark + "TAG" + std::string(125, ' ');
}

TEST(Lyrics3Tag, ReadsTheLyricsFieldAndRefusesSizesOutsideTheFile) {
  const std::string body = "LYRICSBEGININD00002" "11" "LYR00005hello";
  // The body has 34 characters, so this gives 000034. The four zeros fit only a body with a
  // two-digit length.
  const std::string size = "0000" + std::to_string(body.size());
  struct Case {
    const char* what;
    std::string file;
    std::optional<std::string> lyrics;
  } cases[] = {
      {"a good tag", Tagged(body, size, "LYRICS200"), "hello"},
      {"end mark in lower case", Tagged(body, size, "lyricsend"), "hello"},
      {"size beyond the file", Tagged(body, "999999", "LYRICS200"), std::nullopt},
      {"size is no number", Tagged(body, "00x030", "LYRICS200"), std::nullopt},
      {"field longer than the tag",
       Tagged("LYRICSBEGINLYR99999hi", "000021", "LYRICS200"), std::nullopt},
      {"field length cut off", Tagged("LYRICSBEGINLYR0", "000015", "LYRICS200"), std::nullopt},
      {"no ID3 tag", "short", std::nullopt},
      {"no lyrics mark", Tagged(body, size, "NOTLYRICS"), std::nullopt},
  };
  // The two damaged-field cases carry true tag sizes, 21 and 15, so it is the field length that
  // gets them refused. A refusal is nullopt, not a shortened text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadLyrics3Tag(c.file), c.lyrics);
  }
}

}  // namespace
}  // namespace vor
