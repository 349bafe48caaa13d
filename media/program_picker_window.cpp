/*
 * Fills a list with the file names of one folder and hands the selected name to the program
 * loader, reporting success in the console message. The list is read at construction and again
 * only when Refresh is called.
 */
#include "program_picker_window.h"

#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "host.h"
#include "program_store.h"
#include "qtext.h"

namespace vor {

ProgramPickerWindow::ProgramPickerWindow(Host& host, QWidget* parent) : QWidget(parent), host_(host) {
  setObjectName("filepad2");
  setWindowTitle("filepad2");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
  file1_ = new QListWidget(this);
  file1_->setObjectName("File1");
  load_ = new QPushButton("Load", this);
  load_->setObjectName("Command1");
  // The list covers the whole window, so the button must lie above it to be seen and clicked.
  load_->raise();
  connect(load_, &QPushButton::clicked, this, &ProgramPickerWindow::LoadPickedProgramFile);
  resize(300, 300);
  Refresh();
}

void ProgramPickerWindow::Refresh() {
  file1_->clear();
  std::vector<std::string> names;
  // With an error code instead of exceptions, a folder that is missing or cannot be read just
  // leaves the list empty or short.
  std::error_code ec;
  const std::filesystem::path dir = host_.data.Resolve("\\basic\\");
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  // Directory order is unspecified; this sorts by byte value, so "B" comes before "a".
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) file1_->addItem(ToQString(n));
}

void ProgramPickerWindow::LoadPickedProgramFile() {
  QListWidgetItem* item = file1_->currentItem();
  // With nothing selected the loader is called with an empty name.
  const std::string name = item ? FromQString(item->text()) : std::string();
  // A load that failed is not announced as loaded.
  if (!LoadProgramFile(host_, name)) return;
  host_.state.ConsoleMessage += "\r\n" + name + " loaded\r\n";
}

void ProgramPickerWindow::resizeEvent(QResizeEvent* event) {
  // The list takes the whole window; the button sits at its foot.
  file1_->setGeometry(0, 0, event->size().width(), event->size().height());
  load_->setGeometry(0, event->size().height() - 30, event->size().width(), 30);
  QWidget::resizeEvent(event);
}

}  // namespace vor
