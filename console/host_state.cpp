#include "host_state.h"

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
  if (!st.ConsoleMessage.empty()) st.ConsoleMessage += "\r\n";
  st.ConsoleMessage += text;
}

void NoteRefusal(HostState& st, const std::string& path, const std::string& text) {
  std::string& last = st.refusalsSaid[path];
  if (last == text) return;
  last = text;
  AppendConsoleLine(st, text);
}

void NoteFileNotFound(HostState& st, const std::string& path) {
  st.ConsoleMessage += " error file " + path + " not found.";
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
