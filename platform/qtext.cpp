#include "qtext.h"

#include <QStringDecoder>

namespace vor {

QString ToQString(const std::string& bytes) {
  QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString s = dec.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (!dec.hasError()) return s;
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string FromQString(const QString& s) {
  // Characters that fit one byte stay one byte so old 8-bit texts round-trip.
  bool latin = true;
  for (QChar c : s)
    if (c.unicode() > 0x7f) { latin = false; break; }
  QByteArray b = latin ? s.toLatin1() : s.toUtf8();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

}  // namespace vor
