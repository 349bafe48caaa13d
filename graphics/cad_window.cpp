/*
 * Runs the drawing text from the shared host state onto a backing image and keeps text box, state
 * and picture in step. Typing enters through TextEdited, program changes through SetText or
 * DrawingTextChanged; all of them apply CadTextRule, and updating_ keeps a programmatic
 * setPlainText from coming back as typing. Drawing goes through a short-lived ImageCanvas handed
 * to the Cad functions, after which the area is asked to repaint. Typing and SetText only store
 * the text, so the picture follows at the next Paste.
 */
#include "cad_window.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "cad_toolbox_window.h"
#include "graphics_window.h"
#include "host.h"
#include "image_view.h"
#include "qtext.h"
#include "window_parts.h"

namespace vor {

namespace {

// Red sits in the low byte, then green, then blue: 0x0000FF gives pure red. Bits above the low 24
// are ignored.
QColor CadColour(int64_t c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Draws the editor's runs onto the backing image, in twips.
class ImageCanvas : public CadCanvas {
 public:
  // The painter stays active on the image for the canvas's whole life, so callers keep the canvas
  // in an inner block that ends before the area is updated.
  explicit ImageCanvas(QImage& image) : image_(image), p_(&image) {}
  double Width() const override { return image_.width() * kTwipsPerPixel; }
  double Height() const override { return image_.height() * kTwipsPerPixel; }
  void Clear() override {
    image_.fill(Qt::black);
    print_ = QPointF(0, 0);
  }
  void Line(double x1, double y1, double x2, double y2, int64_t c) override {
    QPointF a = Px(x1, y1), b = Px(x2, y2);
    // The print position takes the requested end before clipping moves b, so text after an
    // off-screen line still starts where that line ended.
    print_ = b;
    // A drawing may start its line far outside the window (only the end is checked);
    // clip to the image first so the painter never sees huge coordinates.
    if (!Clip(a, b)) return;
    p_.setPen(CadColour(c));
    p_.drawLine(a, b);
  }
  void FilledBox(double x1, double y1, double x2, double y2, int64_t c) override {
    // The corners may come in either order; normalized() turns a negative width or height around.
    p_.fillRect(QRectF(Px(x1, y1), Px(x2, y2)).normalized(), CadColour(c));
    print_ = Px(x2, y2);
  }
  void Print(const std::string& text, int64_t c) override {
    p_.setPen(CadColour(c));
    const QFontMetrics fm(p_.font());
    // print_ holds the top of the text line while drawText wants the baseline, hence the added
    // ascent.
    p_.drawText(QPointF(print_.x(), print_.y() + fm.ascent()), ToQString(text));
    print_ = QPointF(0, print_.y() + fm.height());  // a line end
  }

 private:
  // Cuts the segment to the image plus a one-pixel border by narrowing the range t0..t1 along it,
  // one axis at a time. In an image 100 wide, a line from x = -101 to 299 keeps t from 0.25 to
  // 0.505, which is x = -1 to 101.
  bool Clip(QPointF& a, QPointF& b) const {
    const double lo[2] = {-1, -1}, hi[2] = {image_.width() + 1.0, image_.height() + 1.0};
    const double p0[2] = {a.x(), a.y()}, d[2] = {b.x() - a.x(), b.y() - a.y()};
    double t0 = 0, t1 = 1;
    for (int k = 0; k < 2; ++k) {
      // NaN would slip through the comparisons below, so it is refused here together with
      // infinity.
      if (!std::isfinite(p0[k]) || !std::isfinite(d[k])) return false;
      // The line runs parallel to this border pair: dividing by d would fail, and it is either
      // between the borders or misses entirely.
      if (d[k] == 0) {
        if (p0[k] < lo[k] || p0[k] > hi[k]) return false;
        continue;
      }
      double ta = (lo[k] - p0[k]) / d[k], tb = (hi[k] - p0[k]) / d[k];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
    }
    if (t0 > t1) return false;
    b = QPointF(p0[0] + d[0] * t1, p0[1] + d[1] * t1);
    a = QPointF(p0[0] + d[0] * t0, p0[1] + d[1] * t0);
    return true;
  }
  static QPointF Px(double x, double y) { return {x / kTwipsPerPixel, y / kTwipsPerPixel}; }
  QImage& image_;
  QPainter p_;
  QPointF print_;
};

}  // namespace

CadWindow::CadWindow(Host& host, bool withToolBox, QWidget* parent)
    : QWidget(parent), host_(host) {
  setWindowTitle("Drawing editor");
  auto* layout = new QVBoxLayout(this);
  auto* menu = NewMenuBar(this);
  QMenu* file = menu->addMenu("File");
  file->addAction("New", this, [this] { FileNew(); });
  file->addAction("Open");  // this editor keeps no drawing files
  file->addAction("Save");
  file->addAction("Close");
  file->addAction("Exit");
  layout->setMenuBar(menu);

  area_ = new ImageView(image_, this);
  area_->setMinimumSize(400, 300);
  // Resize events of the area reach eventFilter, which creates the image. Until the first one the
  // image is null and the drawing calls return at once.
  area_->installEventFilter(this);
  layout->addWidget(area_, 1);

  auto* buttons = new QHBoxLayout;
  auto add = [&](const char* caption, auto action) {
    auto* b = new QPushButton(caption, this);
    connect(b, &QPushButton::clicked, this, action);
    buttons->addWidget(b);
  };
  add("DRAW", [this] { Paste(); });
  add("ROTATE", [this] { Rotate(); });
  add("CLEAR", [this] { Cclear(); });
  add("Tool Box", [this] { if (toolBox_) toolBox_->show(); });
  add("hide tool", [this] { if (toolBox_) toolBox_->hide(); });
  add("data", [this] { show(); });
  add("FONTBASE", [] {});
  layout->addLayout(buttons);

  text1_ = new QPlainTextEdit(this);
  text1_->setObjectName("Text1");
  text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text1_->setMaximumHeight(120);
  layout->addWidget(text1_);
  connect(text1_, &QPlainTextEdit::textChanged, this, [this] { TextEdited(); });

  std::string& text = host_.state.win.drawingEditorText;
  if (withToolBox) {
    toolBox_ = new CadToolBox(*this, this);  // loaded hidden, shown by its button
    // text refers into the host state, so this default is stored there as well as shown.
    if (text.empty()) text = "Text1";
  }
  // textChanged is already connected, so without the flag this first fill would be handled as
  // typing.
  updating_ = true;
  text1_->setPlainText(ToQString(text));
  updating_ = false;
  resize(720, withToolBox ? 560 : 697);  // taller where the tool box is missing
}

double CadWindow::WidthTwips() const { return image_.width() * kTwipsPerPixel; }
double CadWindow::HeightTwips() const { return image_.height() * kTwipsPerPixel; }

void CadWindow::TextEdited() {
  if (updating_) return;
  std::string text = FromQString(text1_->toPlainText());
  const std::string before = text;
  CadTextRule(text);
  host_.state.win.drawingEditorText = text;
  if (text != before) {
    // The rule's own change, keeping the caret where the typing left it.
    updating_ = true;
    const int caret = text1_->textCursor().position();
    text1_->setPlainText(ToQString(text));
    QTextCursor c = text1_->textCursor();
    // Clamped in case the new text is shorter than the old caret position.
    c.setPosition(std::min(caret, int(text1_->toPlainText().size())));
    text1_->setTextCursor(c);
    updating_ = false;
  }
}

void CadWindow::SetText(std::string text) {
  CadTextRule(text);
  host_.state.win.drawingEditorText = text;
  updating_ = true;
  text1_->setPlainText(ToQString(text));
  updating_ = false;
}

void CadWindow::DrawingTextChanged() {
  CadTextRule(host_.state.win.drawingEditorText);
  updating_ = true;
  text1_->setPlainText(ToQString(host_.state.win.drawingEditorText));
  updating_ = false;
  Paste();
}

void CadWindow::Paste() {
  if (!toolBox_ || image_.isNull()) return;
  {
    ImageCanvas canvas(image_);
    CadPaste(canvas, fields_, host_.state.win.drawingEditorText);
  }
  if (toolBox_) toolBox_->Refresh();  // the run's wrap counts
  area_->update();
}

void CadWindow::Rotate() {
  if (!toolBox_ || image_.isNull()) return;
  {
    ImageCanvas canvas(image_);
    CadRotate(canvas, fields_, host_.state.win.drawingEditorText);
  }
  area_->update();
}

// Blackens the picture but leaves the text alone, so the next Paste brings the drawing back.
void CadWindow::Cclear() {
  if (!toolBox_ || image_.isNull()) return;
  {
    ImageCanvas canvas(image_);
    canvas.Clear();
    CadColorBox(canvas, fields_);
  }
  area_->update();
}

void CadWindow::Delete() {
  std::string text = host_.state.win.drawingEditorText;
  if (CadDelete(text)) SetText(text);
}

void CadWindow::Step(CadStep op) {
  if (!toolBox_) return;
  std::string text = host_.state.win.drawingEditorText;
  const std::string before = text;
  CadStepOp(op, fields_, text);
  // The step can change the fields without touching the text, so the refresh and redraw below run
  // either way.
  if (text != before) SetText(text);
  if (toolBox_) toolBox_->Refresh();
  Paste();
}

void CadWindow::ColorBox() {
  if (!toolBox_ || image_.isNull()) return;
  {
    ImageCanvas canvas(image_);
    CadColorBox(canvas, fields_);
  }
  area_->update();
}

void CadWindow::AppendCommand(const std::string& command) {
  SetText(host_.state.win.drawingEditorText + command);
}

void CadWindow::FileNew() { SetText("S1;"); }

bool CadWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_ && event->type() == QEvent::Resize) {
    const QSize s = area_->size();
    if (s.width() > 0 && s.height() > 0) {
      // A new image loses the old picture, so it is redrawn from the text. An empty size keeps the
      // previous image.
      image_ = QImage(s, QImage::Format_RGB32);
      image_.fill(Qt::black);
      Paste();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CadWindow::changeEvent(QEvent* event) {
  // This event comes on losing activation too; the second test redraws only on gaining it.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Paste();
  QWidget::changeEvent(event);
}

}  // namespace vor
