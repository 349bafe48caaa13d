#include "host_state.h"

#include <algorithm>

namespace vor {

ScreenText& ScreenText::operator=(std::string_view text) {
  text_.assign(text.substr(0, kWindowTextLimit));
  return *this;
}

ScreenText& ScreenText::operator+=(std::string_view more) {
  if (text_.size() < kWindowTextLimit) text_.append(more.substr(0, kWindowTextLimit - text_.size()));
  return *this;
}

HostState::HostState() : TimerPrograms(kTimerSlots) {}

void AppendConsoleLine(HostState& st, const std::string& text) {
  // A note that waits already is not said twice (a port's burst of the same error).
  if (text.empty() || std::find(st.ConsoleNotes.begin(), st.ConsoleNotes.end(), text) !=
                          st.ConsoleNotes.end())
    return;
  // More than the history and its back-log hold would scroll out of both at the next
  // repaint; each note takes at least a line.
  if (st.ConsoleNotes.size() >= st.ConsoleHistory.size() + kConsoleBacklogLines)
    st.ConsoleNotes.erase(st.ConsoleNotes.begin());
  st.ConsoleNotes.push_back(text);
}

void NoteRefusal(HostState& st, const std::string& path, const std::string& text) {
  std::string& last = st.refusalsSaid[path];
  if (last == text) return;
  last = text;
  AppendConsoleLine(st, text);
}

std::string FileNotFoundText(const std::string& path) {
  return " error file " + path + " not found.";
}

void NoteFileNotFound(HostState& st, const std::string& path) {
  st.ConsoleMessage += FileNotFoundText(path);
}

void ForgetRefusal(HostState& st, const std::string& path) { st.refusalsSaid.erase(path); }

bool NoteWrite(HostState& st, const std::string& path, WriteStatus status) {
  if (status == WriteStatus::Ok) {
    ForgetRefusal(st, path);
    return true;
  }
  if (status != WriteStatus::NoFolder)
    NoteRefusal(st, path, "file " + path + " not written: " + WriteRefusal(status));
  return false;
}

}  // namespace vor
