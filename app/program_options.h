// What the programs share on their command lines: reading the options against a table,
// the usage printed from that table (--help, or a command line that is wrong), and where
// the data folder comes from.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vor {

// One option: "--data" with the name of its value ("DIR"), or a flag (no value), and
// what it does, for the usage.
struct ProgramOption {
  std::string_view name;
  std::string_view value;  // empty: a flag
  std::string_view help;
  bool repeatable = false;
};

struct ProgramUsage {
  std::string_view program;
  std::string_view about;  // what the program does, one line
  std::span<const ProgramOption> options;
  std::string_view operands;  // "[TEXT...]"; empty: the program takes no operands
};

// The command line as read: each option given, in its order, and the operands.
struct ProgramArguments {
  std::vector<std::pair<std::string_view, std::string>> options;
  std::vector<std::string> operands;
};

// Reads argv, the whole command line: it is the program's alone (Qt is never given it, so
// no option of Qt's is read from it). "--help" prints the usage on standard output and
// gives 0; an unknown option, an option without its value, or an operand where the
// program takes none says what was wrong and prints the usage on standard error, and
// gives 2. Otherwise nothing, and the arguments are in args. "--" ends the options: what
// follows is operands.
std::optional<int> ReadProgramArguments(const ProgramUsage& usage, int argc, char** argv,
                                        ProgramArguments& args);

// What was wrong with the command line, then the usage, on standard error; gives 2.
int UsageError(const ProgramUsage& usage, const std::string& what);

// The usage text: a synopsis line, the program's line, a line for each option.
std::string UsageText(const ProgramUsage& usage);

// A folder that holds a board: its pages folder BBS or its users file
// USERS/mainusers.txt, letters in any case. A program's own folder is served only then.
bool HoldsBoard(const std::filesystem::path& folder);

// Where a program's data folder may come from when no --data names it: VORLASH_DATA, as
// the library reads it, then the program's own folder (the hosts and the runner); or the
// program's own folder alone (the page manager).
enum class DataFolderSources { EnvironmentThenProgramFolder, ProgramFolder };

// The folder of the running program's file.
std::filesystem::path ProgramFolder();

// The data folder a program serves: the one given (--data), else what sources allow, if
// the program's own folder holds a board and can be written. Nothing after one line on
// standard error saying why (a folder that does not exist, a file that is not a folder,
// a program folder that is no board).
std::optional<std::filesystem::path> ChooseDataFolder(std::string_view program,
                                                      const std::optional<std::string>& given,
                                                      DataFolderSources sources,
                                                      const std::filesystem::path& programFolder);

}  // namespace vor
