// vorlash-callproc: runs each TEXT as one call of the library's class in one process
// (so the interpreter's state carries over from text to text) and prints each reply.
// Without TEXTs it reads them from standard input, one a line, and lets the library's
// windows and timers run while it waits for the next; it ends at the end of the input.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "vorlashbbs.h"

namespace {

int Usage() {
  std::fputs(
      "usage: vorlash-callproc --data DIR [--node NAME] [TEXT...]\n"
      "       (no TEXT: the texts are read from standard input, one a line)\n",
      stderr);
  return 2;
}

// The next line of standard input, the library's windows running meanwhile; false at
// the end of the input.
bool NextLine(std::string& line) {
  line.clear();
  for (;;) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    while (poll(&in, 1, 0) == 0) vorlash_pump(50);
    char c;
    const ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n <= 0) return !line.empty();
    if (c == '\n') return true;
    if (c != '\r') line += c;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* data = nullptr;
  std::string node = "PROMPT";
  std::vector<const char*> texts;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) data = argv[++i];
    else if (std::strcmp(argv[i], "--node") == 0 && i + 1 < argc) node = argv[++i];
    else if (std::strcmp(argv[i], "--") == 0) {
      for (++i; i < argc; ++i) texts.push_back(argv[i]);
    } else if (argv[i][0] == '-' && argv[i][1] == '-') return Usage();
    else texts.push_back(argv[i]);
  }
  if (!data) return Usage();
  if (vorlash_set_data_folder(data) != VORLASH_OK) {
    std::fprintf(stderr, "vorlash-callproc: %s\n", vorlash_last_error());
    return 2;
  }
  vorlash_object* obj = vorlash_create("Project1.Class1");
  if (!obj) {
    std::fprintf(stderr, "vorlash-callproc: %s\n", vorlash_last_error());
    return 2;
  }
  int status = 0;
  vorlash_bytes channel = {nullptr, 0}, text = {nullptr, 0}, out = {nullptr, 0};
  vorlash_bytes_set(&channel, node.data(), node.size());  // the library leaves it as it is
  // A reply to a text read from standard input leaves at once: whoever wrote the text may
  // wait for it. Replies to the arguments leave in blocks, and before any error message.
  const bool replyAtOnce = texts.empty();
  auto run = [&](const char* t) {
    vorlash_bytes_set(&text, t, std::strlen(t));
    if (vorlash_callproc(obj, &channel, &text, &out) != VORLASH_OK) {
      std::fflush(stdout);
      std::fprintf(stderr, "vorlash-callproc: %s: %s\n", t, vorlash_last_error());
      status = 1;
      return;
    }
    std::fwrite(out.data, 1, out.size, stdout);
    if (replyAtOnce) std::fflush(stdout);
  };
  for (const char* t : texts) run(t);
  if (texts.empty()) {
    for (std::string line; NextLine(line);) run(line.c_str());
  }
  vorlash_bytes_free(&channel);
  vorlash_bytes_free(&text);
  vorlash_bytes_free(&out);
  vorlash_release(obj);
  return status;
}
