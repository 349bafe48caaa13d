/*
 * Turns the read and write readiness that Qt reports for a descriptor into event bits and
 * translated error codes for one handler. Select records the wanted mask and creates the
 * notifiers; their signals lead to OnRead and OnWrite, which query the socket to learn what
 * happened and then call the handler. The entries map is the shared state. The handler may call
 * Select or Close from inside an event and so erase the entry in use, which is why masks are
 * copied first and entries looked up again.
 */
#include "sockets.h"

#include <QSocketNotifier>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <map>

namespace vor {

// Many-to-one: EPIPE and ECONNRESET both give 10054, and an unlisted value gives the same 10022 as
// EINVAL, so the errno cannot be recovered from the result. EAGAIN has no label because on Linux
// it equals EWOULDBLOCK, and a duplicate case would not compile.
int SocketErrorCode(int err) {
  switch (err) {
    case 0: return 0;
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES:
    case EPERM: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE:
    case ENFILE: return 10024;
    case EWOULDBLOCK: return 10035;
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET:
    case EPIPE: return 10054;
    case ENOBUFS: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETOOMANYREFS: return 10059;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case ELOOP: return 10062;
    case ENAMETOOLONG: return 10063;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    case ENOTEMPTY: return 10066;
    case EUSERS: return 10068;
    case EDQUOT: return 10069;
    case ESTALE: return 10070;
    case EREMOTE: return 10071;
    default: return 10022;
  }
}

// Call it straight after the failing call; another library call may overwrite errno.
int LastSocketError() { return SocketErrorCode(errno); }

struct SocketEvents::Impl {
  struct Entry {
    unsigned events = 0;
    // True from Select until the first write activation, which collects the result of the connect.
    bool connecting = false;
    // Null when that side was not asked for or has been dropped.
    std::unique_ptr<QSocketNotifier> read, write;
  };
  Handler handler;
  std::map<int, Entry> entries;

  // Disabling stops activations at once, while deletion waits for the event loop. release() leaves
  // n null, so a second Drop does nothing.
  static void Drop(std::unique_ptr<QSocketNotifier>& n) {
    if (!n) return;
    n->setEnabled(false);
    n.release()->deleteLater();  // it may be the sender of the signal being handled
  }

  void OnRead(int s) {
    auto it = entries.find(s);
    if (it == entries.end()) return;
    Entry& e = it->second;
    if (e.connecting) return;  // the write side reports how the connect ended
    const unsigned events = e.events;
    int listening = 0;
    socklen_t len = sizeof listening;
    // Tested before the peek below, because recv on a listening socket fails and would be reported
    // as a close.
    if ((events & kSocketAccept) &&
        ::getsockopt(s, SOL_SOCKET, SO_ACCEPTCONN, &listening, &len) == 0 && listening) {
      handler(s, kSocketAccept, 0);
      return;
    }
    char c;
    // Peeking leaves the byte for the real reader: above 0 means data, 0 an orderly end, below 0
    // an error. If the handler leaves data unread, the notifier fires again.
    ssize_t n = ::recv(s, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) {
      if (events & kSocketRead) handler(s, kSocketRead, 0);
      else e.read->setEnabled(false);  // nobody reads it: do not spin on it
      return;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    // Taken before the drops, which may change errno. An orderly end gives 0, a reset peer 10054.
    const int code = n == 0 ? 0 : LastSocketError();
    // A closed peer stays readable for ever: report it once, then stop looking.
    Drop(e.read);
    Drop(e.write);
    if (events & kSocketClose) handler(s, kSocketClose, code);
  }

  void OnWrite(int s) {
    auto it = entries.find(s);
    if (it == entries.end()) return;
    Entry& e = it->second;
    const unsigned events = e.events;
    e.write->setEnabled(false);  // once, as the old interface posts it
    if (e.connecting) {
      e.connecting = false;
      int err = 0;
      socklen_t len = sizeof err;
      // SO_ERROR holds the outcome of a non-blocking connect, and reading it clears it, so it is
      // fetched once. A refused connect reports kSocketConnect with 10061, and no write event
      // follows.
      if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
      if (err) {
        Drop(e.read);
        Drop(e.write);
      }
      if (events & kSocketConnect) handler(s, kSocketConnect, SocketErrorCode(err));
      if (err) return;
      // The handler may have erased the entry, leaving e dangling; without an entry no write event
      // is due.
      it = entries.find(s);
      if (it == entries.end()) return;
    }
    if (events & kSocketWrite) handler(s, kSocketWrite, 0);
  }
};

SocketEvents::SocketEvents(Handler handler) : impl_(std::make_unique<Impl>()) {
  impl_->handler = std::move(handler);
}

// The notifiers' lambdas hold a raw Impl pointer, so they are disabled before Impl goes. The
// descriptors stay open.
SocketEvents::~SocketEvents() {
  for (auto& [s, e] : impl_->entries) {
    Impl::Drop(e.read);
    Impl::Drop(e.write);
  }
}

// Each call replaces the earlier mask: selecting kSocketRead and then kSocketWrite leaves only
// kSocketWrite. It also re-arms the write event, since OnWrite disables its notifier after one
// activation.
bool SocketEvents::Select(int socket, unsigned events) {
  if (socket < 0 || ::fcntl(socket, F_GETFD) < 0) return false;
  auto it = impl_->entries.find(socket);
  if (it != impl_->entries.end()) {
    Impl::Drop(it->second.read);
    Impl::Drop(it->second.write);
    impl_->entries.erase(it);
  }
  if (events == 0) return true;
  int flags = ::fcntl(socket, F_GETFL);
  if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) < 0) return false;
  Impl::Entry& e = impl_->entries[socket];
  e.events = events;
  sockaddr_storage peer{};
  socklen_t len = sizeof peer;
  int listening = 0;
  socklen_t llen = sizeof listening;
  const bool isListening =
      ::getsockopt(socket, SOL_SOCKET, SO_ACCEPTCONN, &listening, &llen) == 0 && listening;
  // getpeername fails while there is no peer, so a socket that is already connected skips the
  // connect event and goes straight to its write event.
  e.connecting = (events & kSocketConnect) && !isListening &&
                 ::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &len) != 0;
  Impl* impl = impl_.get();
  // Incoming connections and closes both show up as readability, so they share the read notifier.
  if (events & (kSocketRead | kSocketAccept | kSocketClose)) {
    e.read = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    QObject::connect(e.read.get(), &QSocketNotifier::activated,
                     [impl, socket] { impl->OnRead(socket); });
  }
  if ((events & (kSocketWrite | kSocketConnect)) && !isListening) {
    e.write = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
    QObject::connect(e.write.get(), &QSocketNotifier::activated,
                     [impl, socket] { impl->OnWrite(socket); });
  }
  return true;
}

void SocketEvents::Close(int socket) {
  // The notifiers must go before the descriptor is closed, since the system may give the same
  // number to a new socket.
  Select(socket, 0);
  if (socket >= 0) ::close(socket);
}

}  // namespace vor
