// The drawing editor's tool box: its settings as text fields and the buttons that
// build the drawing text, and the object table that copies a scene shape into it.
#pragma once

#include <QWidget>
#include <map>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QScrollBar;

namespace vor {

struct Host;
class CadWindow;

class CadToolBox : public QWidget {
  Q_OBJECT
 public:
  explicit CadToolBox(CadWindow& editor, QWidget* parent = nullptr);
  // Shows the fields' current values (after the editor changed them).
  void Refresh();
  QLineEdit* Field(const std::string& name) const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Append(const std::string& command);
  CadWindow& editor_;
  std::map<std::string, QLineEdit*> fields_;
  QScrollBar* bars_[3] = {};
  bool refreshing_ = false;
};

class CadDatabaseWindow : public QWidget {
  Q_OBJECT
 public:
  explicit CadDatabaseWindow(Host& host, QWidget* parent = nullptr);
  void showcheat();
  void RowStep(int direction);
  void CopyToEditor();
  QLineEdit* FirstRow() const { return text2_; }
  QPlainTextEdit* List() const { return text1_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  Host& host_;
  QLineEdit* text2_ = nullptr;
  QPlainTextEdit* text1_ = nullptr;
};

}  // namespace vor
