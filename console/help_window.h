// The help viewer: the program's help file from the data folder in a text browser, or
// a plain statement of why it cannot be shown. F1 shows it once a window named the file.
#pragma once

#include <QWidget>
#include <string>

class QTextBrowser;

namespace vor {

struct Host;

// The text the viewer shows for a help file's bytes: HTML is shown as HTML, other
// text as it stands; a file that is missing or not text gets a sentence saying so.
struct HelpText {
  bool html = false;
  std::string text;
};
HelpText LoadHelpText(Host& host, const std::string& fileName);

class HelpWindow : public QWidget {
 public:
  explicit HelpWindow(Host& host, QWidget* parent = nullptr);
  // Reads the file again (each show does).
  void Reload();
  QTextBrowser* Browser() const { return browser_; }

 protected:
  void showEvent(QShowEvent*) override;

 private:
  Host& host_;
  QTextBrowser* browser_;
};

}  // namespace vor
