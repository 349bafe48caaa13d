/*
 * Plays the spreadsheet's side of a link in memory: typed cells stay in a list, at most one
 * handler is linked, and both linking and typing push a cell's text through it.
 */
#include "dde_link.h"

namespace vor {

void RecordingDdeServer::LinkNone() {
  steps.push_back("none");
  onValue_ = nullptr;
}

bool RecordingDdeServer::LinkAutomatic(const std::string& topic, const std::string& item,
                                       ValueHandler onValue) {
  steps.push_back("auto " + topic + " " + item);
  if (!running || topic != "Excel|Sheet1") return false;
  linkTopic_ = topic;
  linkItem_ = item;
  onValue_ = std::move(onValue);
  std::string value;
  for (const Cell& c : cells_)
    if (c.topic == topic && c.item == item) value = c.value;
  // A cell nobody has typed into yet hands over an empty string, and the link still counts as
  // made.
  if (onValue_) onValue_(value);
  return true;
}

void RecordingDdeServer::SetCell(const std::string& topic, const std::string& item,
                                 const std::string& value) {
  bool found = false;
  for (Cell& c : cells_)
    if (c.topic == topic && c.item == item) { c.value = value; found = true; }
  if (!found) cells_.push_back({topic, item, value});
  if (onValue_ && topic == linkTopic_ && item == linkItem_) onValue_(value);
}

}  // namespace vor
