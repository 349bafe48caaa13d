// Text digests: MD5 in hexadecimal, the HTTP digest response (RFC 2617, qop), and the
// base-2 picture of a character that the traffic dump shows.
#pragma once

#include <string>

namespace vor {

struct Host;

// The MD5 digest of the text's bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(const std::string& text);
// RFC 2617 with a quality of protection: MD5(HA1:nonce:nc:cnonce:qop:HA2).
std::string DigestResponse(const std::string& nonce, const std::string& cnonce,
                           const std::string& nonceCount, const std::string& qop,
                           const std::string& user, const std::string& password,
                           const std::string& realm, const std::string& method,
                           const std::string& uri);

// The account the self-test computes a response for: the file "\DIGEST.INI" of the
// data folder ("USER=...", "PASSWORD=...", "REALM=..." lines); each missing setting
// keeps its placeholder word.
struct DigestAccount {
  std::string user = "[username]";
  std::string password = "[password]";
  std::string realm = "[realm]";
};
DigestAccount ReadDigestAccount(const Host& host);

// The source editor's "get http": computes a response for fixed request values and the
// configured account and shows it in a message box. Nothing is sent anywhere.
void DigestSelfTest(Host& host);
// The response the self-test computes for an account.
std::string DigestSelfTestResponse(const DigestAccount& account);

// The character's code (0 for the empty text) in base 2, 21 digits with leading zeros.
void CharToBitString(const std::string& character, std::string& picture);

// "TISET.WND" in the current folder: six zero lines and the last command text as the
// dispatcher recorded it (a login line without its password). False when not written.
bool SaveCalculatorWindowFile(const Host& host);

void EmptyProc1();
void EmptyProc2(const std::string&, const std::string&, const std::string&, const std::string&);

}  // namespace vor
