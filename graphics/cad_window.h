// The drawing editor: the drawing text in a text box, drawn as a pseudo-3-D turtle
// drawing on a black backing image that every change redraws from the text.
#pragma once

#include <QImage>
#include <QWidget>

#include "cad_draw.h"

class QPlainTextEdit;

namespace vor {
class CadToolBox;
}

namespace vor {

struct Host;

class CadWindow : public QWidget {
  Q_OBJECT
 public:
  // withToolBox false: a build without the tool box. Every operation that reads the
  // tool box's settings (the redraw, rotate, clear, the steps) then does nothing, and
  // the drawing text starts empty.
  explicit CadWindow(Host& host, bool withToolBox = true, QWidget* parent = nullptr);

  // The tool box's settings the drawing is run with.
  CadToolFields& Fields() { return fields_; }
  // Another part of the host changed the drawing text: show it and redraw.
  void DrawingTextChanged();

  void Paste();
  void Rotate();
  void Cclear();
  void Delete();
  void Step(CadStep op);
  void FileNew();
  void ColorBox();
  // Appends a command to the drawing text (its rule adds the closing ";").
  void AppendCommand(const std::string& command);
  CadToolBox* ToolBox() const { return toolBox_; }

  const QImage& Image() const { return image_; }
  // The drawing area's size in twips.
  double WidthTwips() const;
  double HeightTwips() const;
  QWidget* DrawingArea() const { return area_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void SetText(std::string text);
  void TextEdited();

  Host& host_;
  CadToolFields fields_;
  QWidget* area_ = nullptr;
  QPlainTextEdit* text1_ = nullptr;
  QImage image_;
  bool updating_ = false;
  CadToolBox* toolBox_ = nullptr;
};

}  // namespace vor
