#include "program_main.h"

#include <QTimer>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

#include "dispatcher.h"
#include "host_app.h"

namespace vor {

int RunProgram(QApplication& app, int argc, char** argv, BuildProfile profile) {
  const std::string name = profile.programName;
  std::filesystem::path data =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
  std::optional<std::string> exec;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) data = argv[++i];
    else if (std::strcmp(argv[i], "--exec") == 0 && i + 1 < argc) exec = argv[++i];
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(data, ec)) {
    std::cerr << name << ": data folder " << data << " does not exist\n";
    return 2;
  }
  HostApp host(std::filesystem::absolute(data), nullptr, nullptr, nullptr, std::move(profile));
  // exit(), not quit(): quit() first asks every window to close, and windows that stay
  // open by design (the MIDI window ignores its close) would keep the program running.
  host.windows().onEndProgram = [] { QCoreApplication::exit(0); };
  host.Start();
  if (exec) {
    // Inside the event loop, so that a text that ends the program ends it.
    QTimer::singleShot(0, &app, [&host, text = *exec]() mutable {
      std::string reply;
      ExecuteCommandText(host.host(), "PROMPT", text, reply);
      std::cout << reply << std::flush;
    });
  }
  return app.exec();
}

}  // namespace vor
