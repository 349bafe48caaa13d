// Vornodeterm: the 24-line host.
#include <QApplication>
#include <QCoreApplication>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "host_app.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::filesystem::path data = std::filesystem::path(
      QCoreApplication::applicationDirPath().toStdString());
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) data = argv[++i];
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(data, ec)) {
    std::cerr << "Vornodeterm: data folder " << data << " does not exist\n";
    return 2;
  }
  vor::HostApp host(std::filesystem::absolute(data));
  host.windows().onEndProgram = [] { QCoreApplication::quit(); };
  host.Start();
  return app.exec();
}
