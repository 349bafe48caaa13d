/*
 * Computes an MD5 digest response for the account in DIGEST.INI and shows it in a message box. The
 * self-test reads the account, joins it with fixed request values and hashes the result in two
 * stages. Two separate helpers turn a character into a bit picture and write TISET.WND.
 */
#include "digest.h"

#include <QCryptographicHash>

#include "dispatcher.h"
#include "host.h"
#include "tokens.h"

namespace vor {

// Hashes by length, so zero bytes count too; the result is 32 lowercase hex digits.
std::string Md5Hex(const std::string& text) {
  QByteArray h = QCryptographicHash::hash(
      QByteArrayView(text.data(), static_cast<qsizetype>(text.size())),
      QCryptographicHash::Md5);
  QByteArray hex = h.toHex();
  return std::string(hex.constData(), static_cast<size_t>(hex.size()));
}

std::string DigestResponse(const std::string& nonce, const std::string& cnonce,
                           const std::string& nonceCount, const std::string& qop,
                           const std::string& user, const std::string& password,
                           const std::string& realm, const std::string& method,
                           const std::string& uri) {
  // The order of the fields and the colons between them are part of the hashed text: changing
  // either changes the response.
  std::string ha1 = Md5Hex(user + ":" + realm + ":" + password);
  std::string ha2 = Md5Hex(method + ":" + uri);
  return Md5Hex(ha1 + ":" + nonce + ":" + nonceCount + ":" + cnonce + ":" + qop + ":" + ha2);
}

DigestAccount ReadDigestAccount(const Host& host) {
  DigestAccount account;
  // Without the file the account keeps its default values.
  std::optional<std::string> bytes = host.data.ReadAll("\\DIGEST.INI");
  if (!bytes) return account;
  size_t i = 0;
  while (i < bytes->size()) {
    size_t end = bytes->find_first_of("\r\n", i);
    if (end == std::string::npos) end = bytes->size();
    std::string_view line(bytes->data() + i, end - i);
    // Steps over one end character only: in "A=1\r\nB=2" the next pass starts at the \n, finds an
    // empty line without '=' and skips it.
    i = end + 1;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = line.substr(0, eq);
    while (!key.empty() && key.front() == ' ') key.remove_prefix(1);
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    // Split at the first '=', so a value may hold more of them. Blanks are trimmed from the key
    // but kept in the value, and a repeated key's last line wins.
    std::string value(line.substr(eq + 1));
    if (EqualsIgnoreCase(key, "USER")) account.user = value;
    else if (EqualsIgnoreCase(key, "PASSWORD")) account.password = value;
    else if (EqualsIgnoreCase(key, "REALM")) account.realm = value;
  }
  return account;
}

std::string DigestSelfTestResponse(const DigestAccount& account) {
  return DigestResponse("Wk5QcXRzdkJuaGx5Ym9hcGVxdWltYXJ0c2Vsa29uZGF2aXJ0ZWxpbm9kYQ==",
                        "5f0e2d9a41c7b8e3906a1fd4c2e7b509", "00000001", "auth", account.user,
                        account.password, account.realm, "PROPFIND", "/cgi-bin/hmdata");
}

void DigestSelfTest(Host& host) {
  host.dialogs.Message(DigestSelfTestResponse(ReadDigestAccount(host)), "", DialogButtons::Ok,
                       DialogIcon::None);
}

// Uses the first byte only, lowest bit rightmost: "A" (65) gives 14 zeros, then 1000001. Empty
// text gives 21 zeros.
void CharToBitString(const std::string& character, std::string& picture) {
  unsigned code = character.empty() ? 0u : static_cast<unsigned char>(character[0]);
  picture.assign(21, '0');
  for (int i = 20; i >= 0 && code; --i, code >>= 1) picture[static_cast<size_t>(i)] = (code & 1) ? '1' : '0';
}

bool SaveCalculatorWindowFile(const Host& host) {
  // With no current folder set, the file goes to the data root.
  const std::filesystem::path folder =
      host.state.currentFolder.empty() ? host.data.Root() : host.state.currentFolder;
  std::string bytes;
  for (int i = 0; i < 6; ++i) bytes += " 0 \r\n";
  // The dispatcher keeps a login line without its password; redacting again costs
  // nothing and keeps the file clean whoever set the text.
  bytes += RedactLogin(host.state.LastCommandText) + "\r\n";
  return DataFolder::WriteFileBytes(DataFolder::ResolveUnder(folder, "TISET.WND"), bytes);
}

void EmptyProc1() {}
void EmptyProc2(const std::string&, const std::string&, const std::string&, const std::string&) {}

}  // namespace vor
