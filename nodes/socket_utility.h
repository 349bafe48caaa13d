// The socket utility module: starting the sockets layer, converting between host
// names, dotted addresses, 32-bit addresses and their decimal texts, describing a
// socket's ends, opening listening and client TCP sockets with asynchronous events,
// sending, the linger option, and the error texts. Addresses are IPv4.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sockets.h"

namespace vor {

// Words and addresses
int16_t HighWord(int32_t value);
int16_t LowWord(int32_t value);
int16_t LowWordAsInteger(int32_t value);
int32_t MakeLongFromWords(int32_t low, int32_t high);
// The number at the start of text; 32768..65535 come back as their signed 16-bit value;
// no number, or one outside -32768..65535, gives 0.
int UnsignedTextToInteger(const std::string& text);
std::string DottedToUnsignedText(const std::string& text);
std::string UnsignedTextToDotted(const std::string& text);
// address in network byte order.
std::string AddressToDotted(uint32_t address);
// Network byte order; a dotted address is never looked up. kNoAddress when neither works.
constexpr uint32_t kNoAddress = 0xFFFFFFFFu;
uint32_t ResolveHostAddress(const std::string& text);
std::string ResolveHostToDotted(const std::string& text);
std::string SocketAddressText(const sockaddr_in& record);
std::string HostNameOfAddress(uint32_t address);
std::string HostNameOfAddressText(const std::string& text);
std::string LocalHostName();
std::string PeerAddressText(int socket);
std::string LocalSocketAddressText(int socket);
// Network byte order as a signed 16-bit value; -1 when neither name nor number serves.
int ServicePort(const std::string& service, const std::string& protocol);
int ProtocolNumber(const std::string& name);

// Sockets
class SocketModule {
 public:
  // Starts the layer once; description gets the layer's description. Returns whether
  // the layer is started.
  bool StartSockets(std::string& description);
  void StopSockets();
  bool Started() const { return started_; }

 private:
  bool started_ = false;
};

int SetSocketLinger(int socket, bool on, int seconds);
// A listening TCP socket on port (every local address), with read, write, accept and
// close events to window (when given); -1 when any step fails.
int OpenListeningSocket(int port, SocketEvents* window);
// A client TCP socket to host:port. mode false connects at once; mode true returns as
// soon as the connection is under way and window hears how it ended. -1 on failure.
int OpenClientSocket(const std::string& host, int port, std::string& peer, SocketEvents* window,
                     bool mode);
int SendSocketData(int socket, const std::string& text);
int SendSocketData(int socket, const std::vector<uint8_t>& bytes);
std::string SocketErrorText(int code);

}  // namespace vor
