// Text digests: MD5 in hexadecimal, the HTTP digest response (RFC 2617, qop), and the
// base-2 picture of a character that the traffic dump shows.
#pragma once

#include <string>

namespace vor {

struct Host;

std::string Md5Hex(const std::string& text);
std::string DigestResponse(const std::string& nonce, const std::string& cnonce,
                           const std::string& nonceCount, const std::string& qop,
                           const std::string& user, const std::string& password,
                           const std::string& realm, const std::string& method,
                           const std::string& uri);
void CharToBitString(const std::string& character, std::string& picture);

}  // namespace vor
