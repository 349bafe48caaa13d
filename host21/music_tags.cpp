/*
 * Finds the lyrics by working back from the end of the file: the 128-byte ID3v1 tag, the end mark,
 * six size digits, then the body they measure. A step that does not fit ends the search with
 * nullopt.
 */
#include "music_tags.h"

#include <charconv>

#include "tokens.h"

namespace vor {

namespace {

constexpr size_t kId3v1 = 128;
constexpr size_t kSizeDigits = 6;
constexpr size_t kEndMark = 9;  // "LYRICS200" or "LYRICSEND"
constexpr size_t kBegin = 11;   // "LYRICSBEGIN"

// The whole text must be digits: an empty text, a sign, a space or a number too big for size_t
// gives nullopt.
std::optional<size_t> Digits(std::string_view s) {
  size_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<std::string> ReadLyrics3Tag(std::string_view file) {
  const size_t trailer = kId3v1 + kEndMark + kSizeDigits;
  if (file.size() < trailer) return std::nullopt;
  if (file.substr(file.size() - kId3v1, 3) != "TAG") return std::nullopt;
  const std::string mark = UpperAscii(file.substr(file.size() - kId3v1 - kEndMark, kEndMark));
  if (mark != "LYRICS200" && mark != "LYRICSEND") return std::nullopt;
  const auto size = Digits(file.substr(file.size() - trailer, kSizeDigits));
  // The file is known to hold the trailer, so this subtraction cannot wrap. With 143 trailer
  // bytes, a 1000-byte file and size 40 put the body at offset 817.
  if (!size || *size > file.size() - trailer) return std::nullopt;
  const std::string_view body = file.substr(file.size() - trailer - *size, *size);
  // The search starts behind "LYRICSBEGIN", which itself begins with "LYR" and would match first.
  // The 8 bytes needed are the field name and its five length digits.
  const size_t field = body.find("LYR", kBegin);
  if (field == std::string_view::npos || body.size() - field < 8) return std::nullopt;
  const auto length = Digits(body.substr(field + 3, 5));
  if (!length || *length > body.size() - field - 8) return std::nullopt;
  return std::string(body.substr(field + 8, *length));
}

}  // namespace vor
