// The program picker: lists the "\basic\" folder and loads the chosen file as the
// stored program.
#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;

namespace vor {

struct Host;

class ProgramPickerWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ProgramPickerWindow(Host& host, QWidget* parent = nullptr);

  // Lists the program folder again.
  void Refresh();
  // "Load".
  void LoadPickedProgramFile();

  QListWidget* FileList() const { return file1_; }
  QPushButton* LoadButton() const { return load_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  Host& host_;
  QListWidget* file1_;
  QPushButton* load_;
};

}  // namespace vor
