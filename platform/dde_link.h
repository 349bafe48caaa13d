// A text box's link to a cell of an outside program (the spreadsheet). The box's
// owner sets the link up as the old way did: link mode none, then topic and item,
// then automatic; from then on the cell's text is handed to the owner on each change.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vor {

class DdeLink {
 public:
  using ValueHandler = std::function<void(const std::string&)>;
  virtual ~DdeLink() = default;
  // Link mode none: drops any link.
  virtual void LinkNone() = 0;
  // Link mode automatic on topic and item. onValue gets the cell's text now and on
  // every change. False when nothing answers (no such program running, no such sheet).
  virtual bool LinkAutomatic(const std::string& topic, const std::string& item,
                             ValueHandler onValue) = 0;
};

// No spreadsheet program exists on this platform: every link finds nothing to answer.
class NoDdeServer : public DdeLink {
 public:
  void LinkNone() override {}
  bool LinkAutomatic(const std::string&, const std::string&, ValueHandler) override { return false; }
};

// Tests: records the link steps and plays the spreadsheet, whose cells can be typed
// into with SetCell.
class RecordingDdeServer : public DdeLink {
 public:
  bool running = true;
  std::vector<std::string> steps;  // "none", "auto <topic> <item>"

  void LinkNone() override;
  bool LinkAutomatic(const std::string& topic, const std::string& item, ValueHandler onValue) override;
  // Types a value into a cell; a linked box follows it.
  void SetCell(const std::string& topic, const std::string& item, const std::string& value);

 private:
  struct Cell { std::string topic, item, value; };
  std::vector<Cell> cells_;
  std::string linkTopic_, linkItem_;
  ValueHandler onValue_;
};

}  // namespace vor
