/*
 * Turns a table of options into both the parser and the usage text, so the two cannot disagree on
 * names. ReadProgramArguments checks each argument against the table and hands mistakes to
 * UsageError, which prints what UsageText lays out. ChooseDataFolder then settles the folder from
 * the value given, the environment or the program's own folder. Failures are reported on standard
 * error and returned, as status 2 or as no path.
 */
#include "program_options.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "datafolder.h"

namespace vor {

namespace {

// Not in the callers' tables: UsageText adds its line, and ReadProgramArguments tests for it
// before looking an option up.
constexpr ProgramOption kHelp{"--help", "", "print this and end"};
constexpr size_t kColumns = 79;

// An option as the synopsis shows it: "[--data DIR]", "[--exec TEXT]...".
std::string Synopsis(const ProgramOption& o) {
  std::string s = "[" + std::string(o.name);
  if (!o.value.empty()) s += " " + std::string(o.value);
  s += "]";
  if (o.repeatable) s += "...";
  return s;
}

// Words wrapped within the terminal's columns: the first line goes on from column (two
// blanks after what is there), the others start at indent.
std::string Wrapped(std::string_view words, size_t indent, size_t column) {
  std::string text;
  std::string_view gap = column > 0 ? "  " : "";
  while (!words.empty()) {
    const size_t end = std::min(words.find(' '), words.size());
    // A word that ends exactly at the limit stays: from column 70 with a one-blank gap, 8 letters
    // reach 79 and fit, 9 reach 80 and wrap. The first word is never moved down, whatever its
    // length.
    if (!text.empty() && column + gap.size() + end > kColumns) {
      text += "\n" + std::string(indent, ' ');
      column = indent;
    } else {
      text += gap;
      column += gap.size();
    }
    gap = " ";
    text.append(words.substr(0, end));
    column += end;
    // Drops the word and the blank after it; the last word has no blank, hence the min.
    words.remove_prefix(std::min(end + 1, words.size()));
  }
  return text;
}

}  // namespace

int UsageError(const ProgramUsage& usage, const std::string& what) {
  std::cerr << usage.program << ": " << what << "\n" << UsageText(usage);
  return 2;
}

std::string UsageText(const ProgramUsage& usage) {
  std::string text = "usage: " + std::string(usage.program);
  for (const ProgramOption& o : usage.options) text += " " + Synopsis(o);
  if (!usage.operands.empty()) text += " " + std::string(usage.operands);
  text += "\n" + Wrapped(usage.about, 0, 0) + "\n";
  std::vector<ProgramOption> all(usage.options.begin(), usage.options.end());
  all.push_back(kHelp);
  size_t width = 0;
  // The 1 is the blank between name and value: "--exec TEXT" needs 6 + 1 + 4 = 11.
  for (const ProgramOption& o : all) width = std::max(width, o.name.size() + 1 + o.value.size());
  for (const ProgramOption& o : all) {
    std::string left = std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value));
    left.resize(width, ' ');
    text += "  " + left;
    // Wrapped adds two blanks itself, so with width 11 the help begins at column 13 + 2 = 15, the
    // same as the indent of its further lines.
    text += Wrapped(o.help, 2 + width + 2, 2 + width);
    text += "\n";
  }
  return text;
}

std::optional<int> ReadProgramArguments(const ProgramUsage& usage, int argc, char** argv,
                                        ProgramArguments& args) {
  bool optionsEnd = false;
  args.operands.reserve(static_cast<size_t>(argc));  // a client may hand over many texts
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnd && arg == "--") {
      optionsEnd = true;
      continue;
    }
    // A single dash does not make an option: "-x" is an operand, or an error where none are taken.
    if (optionsEnd || !arg.starts_with("--")) {
      if (usage.operands.empty()) return UsageError(usage, "unexpected argument " + std::string(arg));
      args.operands.emplace_back(arg);
      continue;
    }
    if (arg == kHelp.name) {
      std::fputs(UsageText(usage).c_str(), stdout);
      return 0;
    }
    // The whole argument must equal the name, so "--data=DIR" is unknown.
    auto o = std::find_if(usage.options.begin(), usage.options.end(),
                          [arg](const ProgramOption& o) { return o.name == arg; });
    if (o == usage.options.end()) return UsageError(usage, "unknown option " + std::string(arg));
    if (o->value.empty()) {
      // The stored name is a view of the table's text, which must outlive args.
      args.options.emplace_back(o->name, std::string());
    } else if (i + 1 < argc) {
      // The next argument is the value whatever it looks like, so "--data --help" names a folder
      // called "--help".
      args.options.emplace_back(o->name, argv[++i]);
    } else {
      return UsageError(usage, std::string(arg) + " needs its " + std::string(o->value));
    }
  }
  return std::nullopt;
}

std::filesystem::path ProgramFolder() {
  // With an error code, a link that cannot be read gives an empty path instead of an exception.
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

bool HoldsBoard(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::is_directory(DataFolder::ResolveUnder(folder, "BBS"), ec) ||
         std::filesystem::is_regular_file(DataFolder::ResolveUnder(folder, "USERS\\mainusers.txt"), ec);
}

std::optional<std::filesystem::path> ChooseDataFolder(std::string_view program,
                                                      const std::optional<std::string>& given,
                                                      DataFolderSources sources,
                                                      const std::filesystem::path& programFolder) {
  const std::string name(program);
  const bool environment = sources == DataFolderSources::EnvironmentThenProgramFolder;
  std::filesystem::path data;
  if (given) {
    data = *given;
  } else if (const char* env = environment ? std::getenv("VORLASH_DATA") : nullptr; env && *env) {
    data = env;
  } else {
    // An installed program's folder (PREFIX/bin) is no board: say what to give.
    const char* ways = environment ? "--data DIR or VORLASH_DATA" : "--data DIR";
    if (!HoldsBoard(programFolder)) {
      std::cerr << name << ": no data folder given (" << ways << "), and the program's folder "
                << programFolder << " holds no board (no BBS folder, no USERS/mainusers.txt)\n";
      return std::nullopt;
    }
    // Asked only of the fallback folder; one that was named is checked just for being a folder.
    if (::access(programFolder.c_str(), W_OK) != 0) {
      std::cerr << name << ": no data folder given (" << ways << "), and the program's folder "
                << programFolder << " cannot be written\n";
      return std::nullopt;
    }
    return programFolder;
  }
  std::error_code ec;
  // Looked up once, so the test and the wording of the error rest on the same answer.
  const std::filesystem::file_status status = std::filesystem::status(data, ec);
  if (!std::filesystem::is_directory(status)) {
    std::cerr << name << ": data folder " << data
              << (std::filesystem::exists(status) ? " is not a folder\n" : " does not exist\n");
    return std::nullopt;
  }
  return data;
}

}  // namespace vor
