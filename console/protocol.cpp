#include "protocol.h"

#include "dispatcher.h"
#include "host.h"

namespace vor {

int LineIndexOfName(const std::string& name) {
  if (name == "0") return 0;
  if (name == "1" || name == "PROMPT" || name == "VBTERM") return 1;
  std::string digits = name.starts_with("NODE") ? name.substr(4) : name;
  if (digits.empty() || digits.size() > 2) return -1;
  for (char c : digits)
    if (c < '0' || c > '9') return -1;
  if (digits[0] == '0') return -1;
  int n = std::stoi(digits);
  return (n >= 2 && n <= 24) ? n : -1;
}

void QueueNodeOutput(Host& host, const std::string& lineName, const std::string& text) {
  int n = LineIndexOfName(lineName);
  if (n < 0) return;
  // Output still waiting for the line is kept: the new text queues behind it.
  host.state.NodeOutput[static_cast<size_t>(n)] += text + "\r";
}

void AddProtocolStatements(StatementTable&) {}

}  // namespace vor
