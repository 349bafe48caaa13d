// Byte texts meet Qt only at a window's edge: valid UTF-8 is read as UTF-8, anything
// else as Latin-1; typed text goes back the same way.
#pragma once

#include <QString>
#include <string>

namespace vor {

QString ToQString(const std::string& bytes);
std::string FromQString(const QString& s);

}  // namespace vor
