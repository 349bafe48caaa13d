// A bare window with a 4 ms precise timer that does nothing: what the platform and Qt
// cost for the heartbeat's rhythm alone, the floor that the idle host is measured
// against.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.show();
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(4);
  QObject::connect(&timer, &QTimer::timeout, [] {});
  timer.start();
  return app.exec();
}
