// Tags at the end of a music file. Every offset and length read from the file is
// checked against the file's size before it is used, so a damaged or hostile file
// gives no tag instead of a read outside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vor {

// The lyrics field of a Lyrics3 v2.00 tag standing in front of the ID3v1 tag at the
// end of the file's bytes; nullopt when there is none or it does not fit the file.
std::optional<std::string> ReadLyrics3Tag(std::string_view file);

}  // namespace vor
