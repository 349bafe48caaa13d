/*
 * Mixes pure conversions with calls into the system's name service and TCP sockets. Addresses
 * travel as 32-bit values in network byte order, and they are swapped only where a decimal text or
 * a port number is read or written. Number texts pass through WholeNumber and host texts through
 * ResolveHostAddress, so the functions above them share one set of rules for bad input. Failures
 * come back as a marker value (0, -1, kNoAddress, "Unknown" or an empty text), not as an
 * exception. The two open functions hand back a socket that the caller then owns.
 */
#include "socket_utility.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "tokens.h"

namespace vor {

namespace {

// The number of a text rounded to a whole number; nullopt when it does not fit 64 bits.
std::optional<int64_t> WholeNumber(const std::string& text) {
  // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  double v = std::nearbyint(LeadingNumber(text));
  // The bounds lie just inside the 64-bit range (about 9.22e18), because casting a double outside
  // that range, or a NaN, is undefined.
  if (!std::isfinite(v) || v < -9.2e18 || v > 9.2e18) return std::nullopt;
  return static_cast<int64_t>(v);
}

// Takes only the full form of four decimal parts; "10.1" is not dotted here and would go on to a
// name lookup in ResolveHostAddress. On success out holds network byte order.
bool IsDotted(const std::string& text, in_addr& out) {
  return ::inet_pton(AF_INET, text.c_str(), &out) == 1;
}

}  // namespace

// The shift is done unsigned so that no sign bits move in; 0x12345678 gives 0x1234 (4660), and
// 0xFFFF0000 gives -1.
int16_t HighWord(int32_t value) {
  return static_cast<int16_t>(static_cast<uint32_t>(value) >> 16);
}
int16_t LowWord(int32_t value) { return static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFF); }
int16_t LowWordAsInteger(int32_t value) { return LowWord(value); }
// Without the mask a negative low word would fill the upper half: low -1 and high 1 must give
// 0x0001FFFF (131071). Only the lower 16 bits of high survive the shift.
int32_t MakeLongFromWords(int32_t low, int32_t high) {
  return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) |
                              (static_cast<uint32_t>(low) & 0xFFFF));
}

// "40000" gives 40000 - 65536 = -25536, and casting that back to uint16_t restores 40000, which
// ServicePort relies on. A result of 0 can mean the text "0" as well as a refused one.
int UnsignedTextToInteger(const std::string& text) {
  std::optional<int64_t> v = WholeNumber(text);
  if (!v || *v < -32768 || *v > 65535) return 0;
  return static_cast<int>(*v > 32767 ? *v - 65536 : *v);
}

std::string DottedToUnsignedText(const std::string& text) {
  in_addr a{};
  // inet_pton, unlike the old conversion, tells 255.255.255.255 from a failure.
  if (!IsDotted(text, a)) return "0";
  return std::to_string(ntohl(a.s_addr));
}

std::string UnsignedTextToDotted(const std::string& text) {
  std::optional<int64_t> v = WholeNumber(text);
  if (!v || *v < -2147483648LL || *v > 4294967295LL) return "0.0.0.0";
  return AddressToDotted(htonl(static_cast<uint32_t>(*v)));
}

std::string AddressToDotted(uint32_t address) {
  in_addr a{};
  a.s_addr = address;
  char buf[INET_ADDRSTRLEN] = {};
  if (!::inet_ntop(AF_INET, &a, buf, sizeof buf)) return "255.255.255.255";
  return std::string(buf).substr(0, 32);
}

uint32_t ResolveHostAddress(const std::string& text) {
  in_addr a{};
  if (IsDotted(text, a)) return a.s_addr;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  // Empty text stops here before any lookup. The hints ask for IPv4 only, which is what makes the
  // cast to sockaddr_in below valid.
  if (text.empty() || ::getaddrinfo(text.c_str(), nullptr, &hints, &res) != 0 || !res)
    return kNoAddress;
  // Only the first address found is used, and it is copied out before the list is freed.
  uint32_t address = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(res);
  return address;
}

std::string ResolveHostToDotted(const std::string& text) {
  return AddressToDotted(ResolveHostAddress(text));
}

// The port is swapped to host order for display, while the address is passed on as it is because
// AddressToDotted takes network order.
std::string SocketAddressText(const sockaddr_in& record) {
  return AddressToDotted(record.sin_addr.s_addr) + ":" + DecimalText(ntohs(record.sin_port));
}

// NI_NAMEREQD makes the lookup fail for an address without a name; without it the digits of the
// address would come back as if they were one. The reverse lookup can block.
std::string HostNameOfAddress(uint32_t address) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = address;
  char host[256] = {};
  if (::getnameinfo(reinterpret_cast<sockaddr*>(&sa), sizeof sa, host, sizeof host, nullptr, 0,
                    NI_NAMEREQD) != 0)
    return "Unknown";
  return std::string(host, strnlen(host, sizeof host));
}

std::string HostNameOfAddressText(const std::string& text) {
  uint32_t a = ResolveHostAddress(text);
  if (a == kNoAddress) return "Unknown";
  return HostNameOfAddress(a);
}

std::string LocalHostName() {
  char name[256] = {};
  // One byte less than the buffer is offered, so the last zero stays in place even when a long
  // name is cut without a terminator.
  if (::gethostname(name, sizeof name - 1) != 0) return "Unknown";
  return std::string(name, strnlen(name, sizeof name));
}

// Gives an empty text for a socket that is not connected or is not IPv4; the family is checked
// before the record is read as an IPv4 address.
std::string PeerAddressText(int socket) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  if (::getpeername(socket, reinterpret_cast<sockaddr*>(&sa), &len) != 0 || sa.sin_family != AF_INET)
    return {};
  return SocketAddressText(sa);
}

std::string LocalSocketAddressText(int socket) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  if (::getsockname(socket, reinterpret_cast<sockaddr*>(&sa), &len) != 0 || sa.sin_family != AF_INET)
    return {};
  return SocketAddressText(sa);
}

// On a little-endian machine port 443 (0x01BB) comes back as 0xBB01, which is -17663 as a signed
// value. Callers must not swap the result again.
int ServicePort(const std::string& service, const std::string& protocol) {
  servent entry{}, *found = nullptr;
  char buf[1024];
  // The call returns 0 for an unknown service too, with found left null, so both tests are needed.
  if (::getservbyname_r(service.c_str(), protocol.c_str(), &entry, buf, sizeof buf, &found) == 0 &&
      found)
    return static_cast<int16_t>(static_cast<uint16_t>(found->s_port));
  int n = UnsignedTextToInteger(service);
  if (n == 0) return -1;
  return static_cast<int16_t>(htons(static_cast<uint16_t>(n)));
}

// A name found in the protocol table wins over reading the text as a number. The table may give 0,
// but the number 0 as text gives -1, since UnsignedTextToInteger also returns 0 for a text without
// a number.
int ProtocolNumber(const std::string& name) {
  protoent entry{}, *found = nullptr;
  char buf[1024];
  if (::getprotobyname_r(name.c_str(), &entry, buf, sizeof buf, &found) == 0 && found)
    return found->p_proto;
  int n = UnsignedTextToInteger(name);
  return n == 0 ? -1 : n;
}

// The description is written only by the call that turns the flag on; while the layer is started,
// a further call leaves the caller's text as it was.
bool SocketModule::StartSockets(std::string& description) {
  if (!started_) {
    started_ = true;  // BSD sockets need no start; the flag keeps the old contract
    description = "BSD sockets";
  }
  return started_;
}

void SocketModule::StopSockets() { started_ = false; }

// On with 0 seconds makes a later close drop unsent data and reset the connection. The option is
// read back afterwards, but only a failing call counts, not a differing value.
int SetSocketLinger(int socket, bool on, int seconds) {
  linger l{};
  l.l_onoff = on ? 1 : 0;
  l.l_linger = seconds;
  if (::setsockopt(socket, SOL_SOCKET, SO_LINGER, &l, sizeof l) != 0) return -1;
  socklen_t len = sizeof l;
  if (::getsockopt(socket, SOL_SOCKET, SO_LINGER, &l, &len) != 0) return -1;
  return 0;
}

int OpenListeningSocket(int port, SocketEvents* window) {
  // The cast keeps the low 16 bits, so a port given as its signed value works: -25536 listens on
  // 40000. Port 65535 is refused by the next test, in either byte order.
  const uint16_t netPort = htons(static_cast<uint16_t>(port));
  if (netPort == 0xFFFF) return -1;
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return -1;
  // Lets a restarted host listen again while old connections linger; a port that is
  // really in use still fails to bind on Linux.
  int one = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = netPort;
  sa.sin_addr.s_addr = htonl(INADDR_ANY);
  bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
  // Events are asked for between bind and listen, so the request is in place before a connection
  // can arrive.
  if (ok && window)
    ok = window->Select(s, kSocketRead | kSocketWrite | kSocketAccept | kSocketClose);
  if (ok) ok = ::listen(s, 1) == 0;
  if (!ok) {
    // Closing may change errno, so the cause of the failure is kept and put back for the caller.
    int err = errno;
    if (window) window->Close(s);
    else ::close(s);
    errno = err;
    return -1;
  }
  return s;
}

// The peer text is filled in once the host is resolved, so it is set even when the connection then
// fails; an unresolved host leaves it untouched.
int OpenClientSocket(const std::string& host, int port, std::string& peer, SocketEvents* window,
                     bool mode) {
  uint32_t address = ResolveHostAddress(host);
  if (address == kNoAddress) return -1;
  peer = AddressToDotted(address) + ":" + std::to_string(port);
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return -1;
  // Shared exit for each failure after the socket exists: it closes the socket, through the window
  // when there is one, and keeps errno.
  auto fail = [&] {
    int err = errno;
    if (window) window->Close(s);
    else ::close(s);
    errno = err;
    return -1;
  };
  // Closing resets the connection instead of waiting on unsent data.
  if (SetSocketLinger(s, true, 0) != 0) return fail();
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  sa.sin_addr.s_addr = address;
  const unsigned events = kSocketRead | kSocketWrite | kSocketConnect | kSocketClose;
  if (!mode) {
    // Blocks until the connection stands or fails; events are asked for only afterwards.
    if (::connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) return fail();
    if (window && !window->Select(s, events)) return fail();
    return s;
  }
  if (window) {
    // Asked for before connect, so that the outcome of the connection cannot slip by unreported.
    if (!window->Select(s, events)) return fail();
  } else {
    // Without a window the socket is made non-blocking here, and the caller must find out for
    // itself how the connection ended.
    int flags = ::fcntl(s, F_GETFL);
    if (flags < 0 || ::fcntl(s, F_SETFL, flags | O_NONBLOCK) != 0) return fail();
  }
  // A connection that completes at once is as good as one under way.
  if (::connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 && errno != EINPROGRESS)
    return fail();
  return s;
}

// Returns how many bytes the system took, which may be fewer than given, or -1 with errno set; the
// rest is not retried. Empty data returns 0 without touching the socket, so it says nothing about
// the connection.
int SendSocketData(int socket, const std::string& text) {
  if (text.empty()) return 0;
  // A peer that has gone must not end the program with a pipe signal.
  return static_cast<int>(::send(socket, text.data(), text.size(), MSG_NOSIGNAL));
}

int SendSocketData(int socket, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return 0;
  return static_cast<int>(::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL));
}

// Takes Winsock numbers, not Linux errno values: a reset connection is 10054 here, while Linux's
// own 104 falls through to the empty text.
std::string SocketErrorText(int code) {
  switch (code) {
    case 10004: return "Interrupted system call.";
    case 10009: return "Bad file number.";
    case 10013: return "Permission Denied.";
    case 10014: return "Bad Address.";
    case 10022: return "Invalid Argument.";
    case 10024: return "Too many open files.";
    case 10035: return "Operation would block.";
    case 10036: return "Operation now in progress.";
    case 10037: return "Operation already in progress.";
    case 10038: return "Socket operation on nonsocket.";
    case 10039: return "Destination address required.";
    case 10040: return "Message too long.";
    case 10041: return "Protocol wrong type for socket.";
    case 10042: return "Protocol not available.";
    case 10043: return "Protocol not supported.";
    case 10044: return "Socket type not supported.";
    case 10045: return "Operation not supported on socket.";
    case 10046: return "Protocol family not supported.";
    case 10047: return "Address family not supported by protocol family.";
    case 10048: return "Address already in use.";
    case 10049: return "Can't assign requested address.";
    case 10050: return "Network is down.";
    case 10051: return "Network is unreachable.";
    case 10052: return "Network dropped connection.";
    case 10053: return "Software caused connection abort.";
    case 10054: return "Connection reset by peer.";
    case 10055: return "No buffer space available.";
    case 10056: return "Socket is already connected.";
    case 10057: return "Socket is not connected.";
    case 10058: return "Can't send after socket shutdown.";
    case 10059: return "Too many references: can't splice.";
    case 10060: return "Connection timed out.";
    case 10061: return "Connection refused.";
    case 10062: return "Too many levels of symbolic links.";
    case 10063: return "File name too long.";
    case 10064: return "Host is down.";
    case 10065: return "No route to host.";
    case 10066: return "Directory not empty.";
    case 10067: return "Too many processes.";
    case 10068: return "Too many users.";
    case 10069: return "Disk quota exceeded.";
    case 10070: return "Stale NFS file handle.";
    case 10071: return "Too many levels of remote in path.";
    case 10091: return "Network subsystem is unusable.";
    case 10092: return "Winsock DLL cannot support this application.";
    case 10093: return "Winsock not initialized.";
    case 10101: return "Disconnect.";
    case 11001: return "Host not found.";
    case 11002: return "Nonauthoritative host not found.";
    case 11003: return "Nonrecoverable error.";
    case 11004: return "Valid name, no data record of requested type.";
    default: return {};
  }
}

}  // namespace vor
