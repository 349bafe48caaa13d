// A bare window with a 4 ms precise timer that does nothing: what the platform and Qt
// cost for the heartbeat's rhythm alone, the floor that the idle host is measured
// against. With --answer DIR it is also the floor of start-up: on its first tick it
// answers DIR/EVORLASH/OUTCOM.TXT into INTXT.TXT, as the host answers its first command.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QString answerDir;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--answer") == 0) answerDir = QString::fromLocal8Bit(argv[i + 1]);
  QWidget window;
  window.show();
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(4);
  QObject::connect(&timer, &QTimer::timeout, [&answerDir] {
    if (answerDir.isEmpty()) return;
    QFile in(answerDir + "/EVORLASH/OUTCOM.TXT");
    if (!in.open(QIODevice::ReadOnly)) return;
    QByteArray command = in.readAll();
    QFile out(answerDir + "/EVORLASH/INTXT.TXT");
    if (out.open(QIODevice::WriteOnly)) out.write(command);
    answerDir.clear();
  });
  timer.start();
  return app.exec();
}
