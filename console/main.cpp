// Vornodeterm: the 24-line host.
#include <QApplication>
#include <QCoreApplication>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "host_app.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::filesystem::path data = std::filesystem::path(
      QCoreApplication::applicationDirPath().toStdString());
  // --open N opens terminal N's port after start-up and --login chooses the main
  // terminal's "Force Login": what an operator would click, for scripted starts.
  std::vector<int> openTerminals;
  bool forceLogin = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      data = argv[++i];
    } else if (std::strcmp(argv[i], "--open") == 0 && i + 1 < argc) {
      const std::string_view arg = argv[++i];
      int n = -1;
      auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
      if (ec != std::errc() || end != arg.data() + arg.size() || n < 0 || n > 24) {
        std::cerr << "Vornodeterm: --open takes a terminal number 0 to 24, not " << arg << "\n";
        return 2;
      }
      openTerminals.push_back(n);
    } else if (std::strcmp(argv[i], "--login") == 0) {
      forceLogin = true;
    }
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(data, ec)) {
    std::cerr << "Vornodeterm: data folder " << data << " does not exist\n";
    return 2;
  }
  vor::HostApp host(std::filesystem::absolute(data));
  // exit(), not quit(): quit() first asks every window to close and gives up when one
  // keeps itself open, as the MIDI window does, so the program would never end.
  host.windows().onEndProgram = [] { QCoreApplication::exit(0); };
  host.Start();
  for (int n : openTerminals) {
    std::string error;
    if (!host.OpenTerminalPort(n, error)) {
      std::cerr << "Vornodeterm: terminal " << n << ": " << error << "\n";
      host.state().ConsoleMessage += "\r\nterminal " + std::to_string(n) + ": " + error + "\r\n";
    }
  }
  if (forceLogin) host.ForceLogin();
  return app.exec();
}
