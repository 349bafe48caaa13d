/*
 * Gives tests a host that runs without windows, with its clock set to a fixed time, and lets them
 * read back what a command did. A test puts files in place, passes command text to Run, then looks
 * at the reply, the variable table, the console text or the files. A temporary folder lasts as
 * long as the TempDataFolder object that made it.
 */
#include "test_host.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "dispatcher.h"

namespace vor::test {

namespace fs = std::filesystem;

TempDataFolder::TempDataFolder() {
  // mkdtemp writes the folder's real name over the X's in tmpl itself, so the string has to be
  // modifiable and still alive when path_ copies it.
  std::string tmpl = (fs::temp_directory_path() / "vortest-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  path_ = made ? fs::path(made) : fs::temp_directory_path() / "vortest-fallback";
  fs::create_directories(path_);
}

TempDataFolder::~TempDataFolder() {
  std::error_code ec;
  // The error_code form reports a failed removal in ec rather than throwing out of the destructor.
  fs::remove_all(path_, ec);
}

void TempDataFolder::Write(const std::string& rel, const std::string& bytes) const {
  fs::path p = path_ / rel;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempDataFolder::Read(const std::string& rel) const {
  std::ifstream in(path_ / rel, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempDataFolder::Exists(const std::string& rel) const { return fs::exists(path_ / rel); }

std::string ConsoleSaid(const HostState& state) {
  std::string said = state.ConsoleMessage;
  // The line end goes in only once said holds text, so without a message the first note starts the
  // result.
  for (const std::string& note : state.ConsoleNotes) said += (said.empty() ? "" : "\r\n") + note;
  return said;
}

bool ConsoleShowed(const HostState& state, const std::string& text) {
  if (ConsoleSaid(state).find(text) != std::string::npos) return true;
  // Oldest first (the back-log's and the history's first lines are their newest).
  std::vector<std::string> kept(state.consoleBacklog.rbegin(), state.consoleBacklog.rend());
  kept.insert(kept.end(), state.ConsoleHistory.rbegin(), state.ConsoleHistory.rend());
  std::string history;  // a line each
  // A line indented by two spaces joins the one before it: "LOAD failed:" then "  no file" reads
  // "LOAD failed: no file". After a blank line, or as the oldest line kept, it starts a line of
  // its own.
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    const size_t from = it->find_first_not_of(' ');
    if (from == std::string::npos) {
      history += "\n";
    } else if (it->starts_with("  ") && !history.empty() && history.back() != '\n') {
      history += " " + it->substr(from);  // a wrapped note's further line
    } else {
      history += "\n" + *it;
    }
  }
  return history.find(text) != std::string::npos;
}

TestHost::TestHost() : data(temp.path()), host(data, clock, dialogs, launcher, events) {
  // tm_year counts from 1900 and tm_mon from 0, so 11 is the twelfth month.
  clock.now.tm_year = 126;
  clock.now.tm_mon = 11;
  clock.now.tm_mday = 16;
  clock.now.tm_hour = 9;
  clock.now.tm_min = 5;
  clock.now.tm_sec = 7;
}

TestHost::TestHost(const fs::path& dataRoot) : TestHost() { data = DataFolder(dataRoot); }

std::string TestHost::Run(const std::string& text, const std::string& channel) {
  std::string t = text, reply;
  ExecuteCommandText(host, channel, t, reply);
  return reply;
}

std::string VariableValue(const HostState& state, const std::string& name) {
  for (const auto& row : state.VariableTable)
    if (row.name == name) return row.value;
  return "<unset>";
}

std::string TestHost::Var(const std::string& name) const { return VariableValue(host.state, name); }

std::map<std::string, std::string> SnapshotFiles(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file())
      files[fs::relative(e.path(), root).string()] = *DataFolder::ReadFileBytes(e.path());
  return files;
}

fs::path ArtifactPath(const std::string& fileName) {
  fs::path dir = VOR_ARTIFACTS_DIR;
  fs::create_directories(dir);
  return dir / fileName;
}

}  // namespace vor::test
