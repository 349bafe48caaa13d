// Counts the events of one kind that an object receives while the counter lives.
#pragma once

#include <QEvent>
#include <QObject>

namespace vor::test {

class EventCounter : public QObject {
 public:
  EventCounter(QObject* watched, QEvent::Type type) : type_(type) {
    watched->installEventFilter(this);
  }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == type_) ++count;
    return false;
  }

 private:
  QEvent::Type type_;
};

}  // namespace vor::test
