// vorlash-callproc: runs each TEXT as one call of the library's class in one process
// (so the interpreter's state carries over from text to text) and prints each reply.
// Without TEXTs it reads them from standard input, one a line, and lets the library's
// windows and timers run while it waits for the next; it ends at the end of the input.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "program_options.h"
#include "vorlashbbs.h"

namespace {

constexpr vor::ProgramOption kOptions[] = {
    {"--data", "DIR", "the data folder (needed)"},
    {"--node", "NAME", "the channel the texts run on (default: PROMPT)"},
};
const vor::ProgramUsage kUsage{
    "vorlash-callproc",
    "Runs each TEXT as one call of the library in one process and prints each reply; without "
    "TEXTs it reads them from standard input, one a line.",
    kOptions, "[--] [TEXT...]"};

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
  vor::ProgramArguments args;
  if (std::optional<int> end = vor::ReadProgramArguments(kUsage, argc, argv, args)) return *end;
  std::optional<std::string> data;
  std::string node = "PROMPT";
  for (const auto& [option, value] : args.options) {
    if (option == "--data") data = value;
    else node = value;
  }
  if (!data) return vor::UsageError(kUsage, "no data folder given (--data DIR)");
  const std::vector<std::string>& texts = args.operands;
  if (vorlash_set_data_folder(data->c_str()) != VORLASH_OK) {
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
  auto run = [&](const std::string& t) {
    vorlash_bytes_set(&channel, node.data(), node.size());
    vorlash_bytes_set(&text, t.data(), t.size());
    if (vorlash_callproc(obj, &channel, &text, &out) != VORLASH_OK) {
      std::fprintf(stderr, "vorlash-callproc: %s: %s\n", t.c_str(), vorlash_last_error());
      status = 1;
      return;
    }
    std::fwrite(out.data, 1, out.size, stdout);
    std::fflush(stdout);
  };
  for (const std::string& t : texts) run(t);
  if (texts.empty()) {
    for (std::string line; NextLine(line);) run(line);
  }
  vorlash_bytes_free(&channel);
  vorlash_bytes_free(&text);
  vorlash_bytes_free(&out);
  vorlash_release(obj);
  return status;
}
