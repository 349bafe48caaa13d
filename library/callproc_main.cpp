// vorlash-callproc: runs each TEXT as one call of the library's class in one process
// (so the interpreter's state carries over from text to text) and prints each reply.
// Without TEXTs it reads them from standard input, one a line, and lets the library's
// windows and timers run while it waits for the next; it ends at the end of the input.
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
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

// Standard input's texts, one a line (a CR anywhere in a line is dropped), read a block
// at a time. The library's windows run while it waits for more input.
class InputLines {
 public:
  // The next line; false at the end of the input. A last line without its line end
  // still counts.
  bool Next(std::string& line) {
    line.clear();
    for (;;) {
      while (pos_ < got_) {
        const char c = block_[pos_++];
        if (c == '\n') return true;
        if (c != '\r') line += c;
      }
      if (ended_) return !line.empty();
      pos_ = got_ = 0;
      pollfd in{STDIN_FILENO, POLLIN, 0};
      while (poll(&in, 1, 0) == 0) vorlash_pump(50);
      const ssize_t n = read(STDIN_FILENO, block_.data(), block_.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ended_ = true;
      else got_ = static_cast<size_t>(n);
    }
  }

 private:
  std::array<char, 65536> block_;
  size_t pos_ = 0, got_ = 0;
  bool ended_ = false;
};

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
  auto run = [&](const char* t) {
    vorlash_bytes_set(&channel, node.data(), node.size());
    vorlash_bytes_set(&text, t, std::strlen(t));
    if (vorlash_callproc(obj, &channel, &text, &out) != VORLASH_OK) {
      std::fprintf(stderr, "vorlash-callproc: %s: %s\n", t, vorlash_last_error());
      status = 1;
      return;
    }
    std::fwrite(out.data, 1, out.size, stdout);
    std::fflush(stdout);
  };
  for (const char* t : texts) run(t);
  if (texts.empty()) {
    InputLines input;
    for (std::string line; input.Next(line);) run(line.c_str());
  }
  vorlash_bytes_free(&channel);
  vorlash_bytes_free(&text);
  vorlash_bytes_free(&out);
  vorlash_release(obj);
  return status;
}
