// What the telnet-port listener needs beside its window: the port it listens on, its
// listening socket, and the bound on what its log box keeps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vor {

class DataFolder;

constexpr int kTelnetPort = 23;
// The log box keeps at most this many bytes; the oldest lines go first.
constexpr size_t kTelnetLogLimit = 32000;

// The port to listen on: 23 unless "\telnet.ini" of the data folder has a line
// "PORT=n" naming another (ports below 1024 need privilege on Linux).
int TelnetPort(const DataFolder& data);
// A TCP socket bound to port on every local address and listening with a backlog of
// 1; -1 with error set (in the old numbering) when it cannot be had.
int OpenTelnetSocket(int port, int& error);
// Appends bytes to the log, then drops the oldest lines while it is over the limit.
void AppendTelnetLog(std::string& log, std::string_view bytes);

}  // namespace vor
