#include "host_state.h"

namespace vor {

HostState::HostState() : TimerPrograms(kTimerSlots) {}

void AppendConsoleLine(HostState& st, const std::string& text) {
  if (text.empty()) return;
  // More than the history holds would scroll out of it unseen at the next repaint.
  if (st.ConsoleNotes.size() >= st.ConsoleHistory.size())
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
