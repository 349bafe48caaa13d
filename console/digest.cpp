#include "digest.h"

#include <QCryptographicHash>

namespace vor {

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
  std::string ha1 = Md5Hex(user + ":" + realm + ":" + password);
  std::string ha2 = Md5Hex(method + ":" + uri);
  return Md5Hex(ha1 + ":" + nonce + ":" + nonceCount + ":" + cnonce + ":" + qop + ":" + ha2);
}

void CharToBitString(const std::string& character, std::string& picture) {
  unsigned code = character.empty() ? 0u : static_cast<unsigned char>(character[0]);
  picture.assign(21, '0');
  for (int i = 20; i >= 0 && code; --i, code >>= 1) picture[static_cast<size_t>(i)] = (code & 1) ? '1' : '0';
}

}  // namespace vor
