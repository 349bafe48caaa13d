// A test binary whose tests need a session bus: it runs itself again under
// dbus-run-session, so every run has a private bus that nothing else shares.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (!getenv("VOR_PRIVATE_BUS")) {
    setenv("VOR_PRIVATE_BUS", "1", 1);
    std::vector<char*> args{const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("dbus-run-session", args.data());
    // Without dbus-run-session the bus tests skip.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
