// Two serial devices joined like a null-modem cable: two pseudo-terminal pairs whose
// master sides the cable copies into each other while window events run. Host A opens
// deviceA(), host B deviceB(); what one writes, the other reads.
#pragma once

#include <QSocketNotifier>
#include <memory>

#include "pty_pair.h"

namespace vor::test {

class NullModem {
 public:
  NullModem() {
    Join(a_, b_, aToB_);
    Join(b_, a_, bToA_);
  }
  bool ok() const { return a_.ok() && b_.ok(); }
  const std::string& deviceA() const { return a_.device(); }
  const std::string& deviceB() const { return b_.device(); }

 private:
  static void Join(PtyPair& from, PtyPair& to, std::unique_ptr<QSocketNotifier>& n) {
    n = std::make_unique<QSocketNotifier>(from.master(), QSocketNotifier::Read);
    QObject::connect(n.get(), &QSocketNotifier::activated, [&from, &to] {
      std::string bytes = from.ReadAvailable();
      if (!bytes.empty()) to.Write(bytes);
    });
  }

  PtyPair a_, b_;
  std::unique_ptr<QSocketNotifier> aToB_, bToA_;
};

}  // namespace vor::test
