// cad, the drawing preview: a DRAW script drawn every 400 ms at an angle that "<" and
// ">" step by 5 degrees and that turns by itself one degree a tick while CadSpin is 1.
// It is DRAW's target 2: the renderer starts at its centre and clips to its area.
#pragma once

#include <QImage>
#include <QWidget>

#include "draw_language.h"
#include "window_clock.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vor {

struct Host;

constexpr int kPreviewIntervalMs = 400;

// The script the preview starts with.
std::string DefaultPreviewScript();

class DrawingPreviewWindow : public QWidget, public DrawSurface {
  Q_OBJECT
 public:
  explicit DrawingPreviewWindow(Host& host, QWidget* parent = nullptr);

  void CadPreviewTick();
  void AngleDown();  // "<"
  void AngleUp();    // ">"
  void Clear();

  // The drawing area, in twips.
  double Width() const override;
  double Height() const override;
  void Line(double x1, double y1, double x2, double y2, int64_t colour) override;

  QPlainTextEdit* Script() const { return text1_; }
  QLineEdit* AngleBox() const { return text2_; }
  QPushButton* DownButton() const { return command2_; }
  QPushButton* UpButton() const { return command1_; }
  WindowTimer& Timer() { return timer1_; }
  const QImage& Image() const { return image_; }
  QWidget* DrawingArea() const { return area_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetAngle(const std::string& text);

  Host& host_;
  QWidget* area_;
  QPlainTextEdit* text1_;
  QLineEdit* text2_;
  QPushButton *command1_, *command2_;
  WindowTimer timer1_{host_};
  QImage image_;
};

}  // namespace vor
