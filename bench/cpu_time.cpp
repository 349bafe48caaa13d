// cpu_time COMMAND [ARGUMENT...]: runs the command with its input and output on /dev/null
// and prints the CPU time (user and system) it took, in microseconds. Unlike the shell's
// time, the shell's own work around the command (such as expanding a long list of
// arguments) does not enter the figure.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: cpu_time COMMAND [ARGUMENT...]\n", stderr);
    return 2;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("cpu_time: fork");
    return 2;
  }
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) < 0) {
    std::perror("cpu_time: wait");
    return 2;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "cpu_time: %s did not end well (status %d)\n", argv[1], status);
    return 1;
  }
  const long us = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000000L + use.ru_utime.tv_usec +
                  use.ru_stime.tv_usec;
  std::printf("%ld\n", us);
  return 0;
}
