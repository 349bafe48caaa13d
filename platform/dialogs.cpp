/*
 * Decides whether a box reaches the operator or is answered without one, and plays scripted
 * dialogs for tests. Each guarded call gives its text, prompt or title to Hold first: false
 * forwards the call unchanged to the inner dialogs, true returns a fixed answer. Begin and End
 * bracket a piece of work, swapping asker and held text together so that stretches can nest. The
 * scripted dialogs log a call, then take the next queued answer.
 */
#include "dialogs.h"

#include <cstdio>

namespace vor {

bool GuardedDialogs::Hold(const std::string& text) {
  const bool unanswered = asker_ != Asker::Operator;
  if (!unanswered && !nobodyThere) return false;
  // An empty held_ means nothing was held back yet, so a box without text needs words of its own;
  // otherwise it would go unreported and a later box would count as the first.
  const std::string said = text.empty() ? "(a box without text)" : text;
  if (unanswered && held_.empty()) held_ = said;
  if (nobodyThere) nobodyThere(said);
  return true;
}

GuardedDialogs::Stretch GuardedDialogs::Begin(Asker who) {
  Stretch outer{asker_, std::move(held_)};
  asker_ = who;
  // A moved-from string has no guaranteed content, so it is emptied before the new stretch starts.
  held_.clear();
  return outer;
}

// Takes the Stretch its own Begin returned, innermost first. A line's stretch inside a row's
// returns only the line's text; the row's earlier text comes back into held_.
std::string GuardedDialogs::End(Stretch outer) {
  std::string held = std::move(held_);
  asker_ = outer.outer;
  held_ = std::move(outer.outerText);
  return held;
}

void SayBoxesOnStandardError(GuardedDialogs& dialogs, const std::string& program) {
  dialogs.nobodyThere = [program](const std::string& text) {
    // A box's lines are the terminal's lines.
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
      // A carriage return before a line feed is dropped and a lone or final one becomes a line
      // feed: "a\r\nb\rc" prints as a, b and c on three lines.
      if (text[i] != '\r') lines += text[i];
      else if (i + 1 >= text.size() || text[i + 1] != '\n') lines += '\n';
    }
    std::fprintf(stderr, "%s: %s\n", program.c_str(), lines.c_str());
  };
}

DialogAnswer GuardedDialogs::Message(const std::string& text, const std::string& title,
                                     DialogButtons buttons, DialogIcon icon) {
  if (!Hold(text)) return inner_.Message(text, title, buttons, icon);
  switch (buttons) {
    case DialogButtons::YesNo:
    case DialogButtons::YesNoCancel: return DialogAnswer::No;
    case DialogButtons::RetryCancel: return DialogAnswer::Cancel;
    case DialogButtons::AbortRetryIgnore: return DialogAnswer::Ignore;
    // OkCancel lands here too, so a held box of that kind answers Ok, not Cancel.
    default: return DialogAnswer::Ok;
  }
}

std::optional<std::string> GuardedDialogs::Input(const std::string& prompt,
                                                 const std::string& title,
                                                 const std::string& initial) {
  if (!Hold(prompt)) return inner_.Input(prompt, title, initial);
  return std::nullopt;
}

std::optional<std::string> GuardedDialogs::OpenFileName(const std::string& title,
                                                        const std::string& folder) {
  if (!Hold(title)) return inner_.OpenFileName(title, folder);
  return std::nullopt;
}

std::optional<std::string> GuardedDialogs::SaveFileName(const std::string& title,
                                                        const std::string& folder) {
  if (!Hold(title)) return inner_.SaveFileName(title, folder);
  return std::nullopt;
}

std::optional<std::string> GuardedDialogs::ChooseFileName(const std::string& title,
                                                          const std::string& folder,
                                                          const std::string& filter) {
  if (!Hold(title)) return inner_.ChooseFileName(title, folder, filter);
  return std::nullopt;
}

DialogAnswer ScriptedDialogs::Message(const std::string& text, const std::string& title,
                                      DialogButtons buttons, DialogIcon icon) {
  shown.push_back({text, title, buttons, icon});
  // A queued answer is returned as it is, without a check that the box has such a button.
  if (!answers.empty()) {
    DialogAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  switch (buttons) {
    case DialogButtons::YesNo:
    case DialogButtons::YesNoCancel: return DialogAnswer::Yes;
    case DialogButtons::RetryCancel: return DialogAnswer::Retry;
    case DialogButtons::AbortRetryIgnore: return DialogAnswer::Abort;
    default: return DialogAnswer::Ok;
  }
}

static std::optional<std::string> PopText(std::deque<std::optional<std::string>>& q) {
  // An empty queue and a queued nullopt look the same to the caller, but the latter is used up, so
  // a test can cancel one dialog and answer the next. Input and file dialogs share this queue, in
  // call order.
  if (q.empty()) return std::nullopt;
  auto t = q.front();
  q.pop_front();
  return t;
}

std::optional<std::string> ScriptedDialogs::Input(const std::string& prompt,
                                                  const std::string& title, const std::string&) {
  shown.push_back({prompt, title, DialogButtons::OkCancel, DialogIcon::Question});
  return PopText(texts);
}

std::optional<std::string> ScriptedDialogs::OpenFileName(const std::string& title,
                                                         const std::string&) {
  shown.push_back({"", title, DialogButtons::OkCancel, DialogIcon::None});
  return PopText(texts);
}

std::optional<std::string> ScriptedDialogs::SaveFileName(const std::string& title,
                                                         const std::string&) {
  shown.push_back({"", title, DialogButtons::OkCancel, DialogIcon::None});
  return PopText(texts);
}

std::optional<std::string> ScriptedDialogs::ChooseFileName(const std::string& title,
                                                           const std::string&,
                                                           const std::string& filter) {
  shown.push_back({filter, title, DialogButtons::OkCancel, DialogIcon::None});
  return PopText(texts);
}

}  // namespace vor
