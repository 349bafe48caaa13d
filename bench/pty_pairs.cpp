// Holds N pseudo-terminal pairs open for the idle benchmark, as N callers who have
// dialled in and say nothing: prints the device of each (the side a host opens as its
// port), one a line, then waits until it is ended.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1;
  std::vector<int> masters;
  for (int i = 0; i < n; ++i) {
    const int m = posix_openpt(O_RDWR | O_NOCTTY);
    if (m < 0 || grantpt(m) != 0 || unlockpt(m) != 0 || !ptsname(m)) {
      std::perror("pty_pairs");
      return 1;
    }
    masters.push_back(m);
    std::printf("%s\n", ptsname(m));
  }
  std::fflush(stdout);
  for (;;) pause();
}
