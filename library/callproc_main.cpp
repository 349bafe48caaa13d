// vorlash-callproc: runs each TEXT as one call of the library's class in one process
// (so the interpreter's state carries over from text to text) and prints each reply.
// Without TEXTs it reads them from standard input, one a line, and lets the library's
// windows and timers run while it waits for the next; it ends at the end of the input.
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "program_options.h"
#include "vorlashbbs.h"

namespace {

constexpr vor::ProgramOption kOptions[] = {
    {"--data", "DIR", "the data folder (default: the one VORLASH_DATA names)"},
    {"--node", "NAME", "the channel the texts run on (default: PROMPT)"},
};
const vor::ProgramUsage kUsage{
    "vorlash-callproc",
    "Runs each TEXT as one call of the library in one process and prints each reply; without "
    "TEXTs it reads them from standard input, one a line.",
    kOptions, "[--] [TEXT...]"};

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
  vor::ProgramArguments args;
  if (std::optional<int> end = vor::ReadProgramArguments(kUsage, argc, argv, args)) return *end;
  std::optional<std::string> data;
  std::string node = "PROMPT";
  for (const auto& [option, value] : args.options) {
    if (option == "--data") data = value;
    else node = value;
  }
  // Without --data the library takes VORLASH_DATA, as the hosts do.
  const char* environment = std::getenv(VORLASH_DATA_ENV);
  if (!data && (!environment || !*environment))
    return vor::UsageError(kUsage, "no data folder given (--data DIR or VORLASH_DATA)");
  const std::vector<std::string>& texts = args.operands;
  if (data && vorlash_set_data_folder(data->c_str()) != VORLASH_OK) {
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
  auto run = [&](const std::string& t) {
    vorlash_bytes_set(&text, t.data(), t.size());
    if (vorlash_callproc(obj, &channel, &text, &out) != VORLASH_OK) {
      std::fflush(stdout);
      std::fprintf(stderr, "vorlash-callproc: %s: %s\n", t.c_str(), vorlash_last_error());
      status = 1;
      return;
    }
    std::fwrite(out.data, 1, out.size, stdout);
    if (replyAtOnce) std::fflush(stdout);
  };
  for (const std::string& t : texts) run(t);
  if (texts.empty()) {
    InputLines input;
    for (std::string line; input.Next(line);) run(line);
  }
  vorlash_bytes_free(&channel);
  vorlash_bytes_free(&text);
  vorlash_bytes_free(&out);
  vorlash_release(obj);
  return status;
}
