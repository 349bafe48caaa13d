// Our sockets layer: POSIX BSD sockets, with the event bits and error numbers of the
// old sockets interface so that the listener and the socket module read as written.
// Events arrive on the window thread, through the event loop, one handler per owner.
#pragma once

#include <functional>
#include <memory>

namespace vor {

// Event bits a socket's events are asked for with (and delivered as).
constexpr unsigned kSocketRead = 1, kSocketWrite = 2, kSocketAccept = 8, kSocketConnect = 16,
                   kSocketClose = 32;

// An errno value in the old numbering (10000 and up; 11001 and up for name look-ups);
// 0 for 0, and 10022 ("Invalid Argument.") for a value that has no counterpart.
int SocketErrorCode(int err);
// SocketErrorCode of the current errno.
int LastSocketError();

// Asynchronous selection: a window's sockets report their events to its handler.
// A closed peer is reported once and never again; the write event comes once after a
// connect (or a select on a connected socket).
class SocketEvents {
 public:
  // socket, the event bit, and the error code (0 when none).
  using Handler = std::function<void(int socket, unsigned event, int error)>;
  explicit SocketEvents(Handler handler);
  ~SocketEvents();
  SocketEvents(const SocketEvents&) = delete;
  SocketEvents& operator=(const SocketEvents&) = delete;

  // Asks for events (a mask of the bits above) of socket; the socket becomes
  // non-blocking. A mask of 0 stops them. False when the socket is not valid.
  bool Select(int socket, unsigned events);
  // Stops the socket's events and closes it.
  void Close(int socket);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vor
