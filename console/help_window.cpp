#include "help_window.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include "host.h"
#include "qtext.h"
#include "tokens.h"

namespace vor {

namespace {

constexpr size_t kHelpFileLimit = 4 * 1024 * 1024;

bool LooksLikeHtml(const std::string& bytes) {
  const std::string head = UpperAscii(bytes.substr(0, 512));
  return head.find("<HTML") != std::string::npos || head.find("<!DOCTYPE HTML") != std::string::npos;
}

}  // namespace

HelpText LoadHelpText(Host& host, const std::string& fileName) {
  const std::string shown = fileName.empty() ? "(none)" : fileName;
  // Only a plain name inside the data folder: the name comes from the program, but a
  // path would let it show any file.
  if (fileName.empty() || !ConfineReceivedName(fileName))
    return {false, "No help file is named (" + shown + ")."};
  const FileRead read =
      ReadRegularFile(host.data.Resolve("\\" + fileName), Links::Follow, kHelpFileLimit);
  switch (read.status) {
    case FileRead::Status::Read: break;
    case FileRead::Status::Missing:
      return {false, "The help file " + fileName + " is missing from the data folder."};
    case FileRead::Status::TooLarge:
      return {false, "The help file " + fileName + " is too large to show (over 4 MB)."};
    default:
      return {false, "The help file " + fileName + " could not be read."};
  }
  // The old compiled help format is binary: only text help files are shown here.
  if (read.bytes.find('\0') != std::string::npos)
    return {false, "The help file " + fileName + " is not a text or HTML file and cannot be shown."};
  return {LooksLikeHtml(read.bytes), read.bytes};
}

HelpWindow::HelpWindow(Host& host, QWidget* parent) : QWidget(parent), host_(host) {
  setObjectName("HelpViewer");
  setWindowTitle("Help");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  browser_ = new QTextBrowser(this);
  browser_->setObjectName("HelpText");
  // Links move within the file only; nothing outside it is read or opened.
  browser_->setOpenLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    if (url.hasFragment() && url.path().isEmpty()) browser_->scrollToAnchor(url.fragment());
  });
  layout->addWidget(browser_);
  resize(640, 480);
}

void HelpWindow::Reload() {
  const HelpText help = LoadHelpText(host_, host_.state.win.helpFile);
  setWindowTitle(ToQString("Help - " + (host_.state.win.helpFile.empty() ? std::string("none")
                                                                        : host_.state.win.helpFile)));
  if (help.html) browser_->setHtml(ToQString(help.text));
  else browser_->setPlainText(ToQString(help.text));
}

void HelpWindow::showEvent(QShowEvent* e) {
  Reload();
  QWidget::showEvent(e);
}

}  // namespace vor
