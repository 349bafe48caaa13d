// The page manager's windows: the frame with its child windows (editor, "Choice data",
// "MANAGER gr") and the insert and load/save dialogs. They show the PageManager's state
// and hand every command to it.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <filesystem>

#include "window_hub.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QComboBox;
class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;

namespace vor {

class PageManager;
class Clock;

// The painted page: black, cyan text, the painter's text and nothing else.
class PreviewPane : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewPane(QWidget* parent = nullptr);
  void SetText(const std::string& text);
  std::function<void(char)> onKey;

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  std::string text_;
};

class EditorWindow : public QMainWindow {
  Q_OBJECT
 public:
  EditorWindow(PageManager& pm, const Clock& clock, QWidget* parent = nullptr);
  void PagePreviewTick();
  PreviewPane* pane() const { return pane_; }

  std::function<void()> onNew, onSave, onExit;

 private:
  PageManager& pm_;
  const Clock& clock_;
  PreviewPane* pane_;
  QTimer timer_;
};

class ChoiceDataWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit ChoiceDataWindow(PageManager& pm, QWidget* parent = nullptr);
  void ChoiceListTick();

  QLabel* label1;          // the page file label
  QLabel* label2;          // the data folder
  QPlainTextEdit* text2;   // text rows
  QPlainTextEdit* text1;   // choice rows
  std::function<void(const char* mode, bool clearContent)> onInsert;

 private:
  PageManager& pm_;
  QTimer timer_;
};

class InsertDialog : public QDialog {
  Q_OBJECT
 public:
  explicit InsertDialog(PageManager& pm, QWidget* parent = nullptr);
  void ShowMode(const char* mode, bool clearContent);
  void Ok();

  QLabel* label1;     // mode
  QLineEdit* text2;   // row number
  QLineEdit* text1;   // content

 private:
  PageManager& pm_;
};

class LoadSaveDialog : public QDialog {
  Q_OBJECT
 public:
  LoadSaveDialog(PageManager& pm, const std::filesystem::path& start, QWidget* parent = nullptr);
  void ShowFromState();  // mode label and name box from the manager
  void SetFolder(const std::filesystem::path& folder);
  void Ok();

  QComboBox* drive1;
  QListWidget* dir1;
  QListWidget* file1;
  QLineEdit* text1;
  QLabel* label1;

 private:
  PageManager& pm_;
  std::filesystem::path folder_;
};

// What the previewer asks of windows: only the empty graphics child.
class ManagerHub : public WindowHub {
 public:
  std::function<void()> showGraphics, clearGraphics;
  void Show(WindowId id, int) override {
    if (id == WindowId::Graphics && showGraphics) showGraphics();
  }
  void GraphicsClear() override {
    if (clearGraphics) clearGraphics();
  }
};

class ManagerFrame : public QMainWindow {
  Q_OBJECT
 public:
  ManagerFrame(PageManager& pm, const Clock& clock, QWidget* parent = nullptr);
  ~ManagerFrame() override;

  QMdiArea* mdi;
  ChoiceDataWindow* choiceData;
  QWidget* graphics;
  LoadSaveDialog* loadSave;
  EditorWindow* editor;
  InsertDialog* insert;
  QMdiSubWindow* editorSub;
  QMdiSubWindow* choiceSub;
  QMdiSubWindow* graphicsSub;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  PageManager& pm_;
  ManagerHub hub_;
};

}  // namespace vor
