/*
 * Reads the listening port from the data folder, opens the socket for it and keeps the log text
 * within its bound. The three functions share no state: the port from TelnetPort is meant for
 * OpenTelnetSocket, whose socket the caller owns.
 */
#include "telnet_listener.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "datafolder.h"
#include "sockets.h"
#include "tokens.h"

namespace vor {

int TelnetPort(const DataFolder& data) {
  std::optional<std::string> text = data.ReadAll("\\telnet.ini");
  if (!text) return kTelnetPort;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find_first_of("\r\n", start);
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(start, end - start);
    // A CR LF pair yields an empty line between its two characters, which the blank test below
    // skips.
    start = end + 1;
    size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos || !StartsWithIgnoreCase(line.substr(b), "PORT=")) continue;
    std::string value = line.substr(b + 5);
    size_t digits = value.find_first_not_of("0123456789");
    if (digits == 0 || value.empty()) continue;
    // At most six digits are converted, so a long run cannot overflow stol; "999999" still fails
    // the range test, and the search goes on to the next line.
    long port = std::stol(value.substr(0, std::min<size_t>(digits, 6)));
    if (port >= 1 && port <= 65535) return static_cast<int>(port);
  }
  return kTelnetPort;
}

int OpenTelnetSocket(int port, int& error) {
  error = 0;
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) {
    error = LastSocketError();
    return -1;
  }
  int one = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  sa.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(s, 1) != 0) {
    // The error is read before close, which could replace it.
    error = LastSocketError();
    ::close(s);  // a failed listen leaves no socket behind
    return -1;
  }
  return s;
}

void AppendTelnetLog(std::string& log, std::string_view bytes) {
  log.append(bytes);
  if (log.size() <= kTelnetLogLimit) return;
  size_t cut = log.size() - kTelnetLogLimit;
  // Drop whole lines where there are any: up to the first line end after the excess.
  size_t lineEnd = log.find('\n', cut);
  // A log that is one long line, or whose only later line end is its last byte, is cut at the
  // exact excess instead, so the newest text is not lost.
  if (lineEnd != std::string::npos && lineEnd + 1 < log.size()) cut = lineEnd + 1;
  log.erase(0, cut);
}

}  // namespace vor
