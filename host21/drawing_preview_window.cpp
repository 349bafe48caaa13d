/*
 * Runs a drawing script on a timer and shows the result in a resizable black area. Each tick reads
 * the script and the angle afresh from their text boxes, so edits take effect on the next tick,
 * and passes this window to the script runner as the surface to draw on. Lines arrive in twips and
 * land in an off-screen image, which is then repainted. The angle's text box is the only place the
 * angle is kept: the buttons and the automatic turn both read it, change it and write it back.
 */
#include "drawing_preview_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "graphics_window.h"
#include "host.h"
#include "image_view.h"
#include "qtext.h"
#include "tokens.h"

namespace vor {

std::string DefaultPreviewScript() {
  const char* lines[] = {
      "S1;C&H00FFFFF;X400;R800;U800;L800;L800;D800;D800;R800;R800;N;",
      "SUB1,U200;R200;D200;L200;#;",
      "SUB2,U200;R200;D200;L200;#;",
      "SUB3,G200;L2;H34;U200;R200;D200;L200;#;",
      "SUB4,D200;R200;D200;L200;G50;#;;",
      ";",
      "X800;Z800;U800;R800;D800;L800;X-800;Z-800;U800;L800;D800;R800;Z800;X800;D800;L800;"
      "U800;R800;X-800;Z-800;",
  };
  std::string s;
  // The separator is added only once s holds something, so none precedes the first line. The table
  // has seven entries; its last one is a single string written as two adjacent literals, and a
  // comma between them would split it into two script lines.
  for (const char* l : lines) s += std::string(s.empty() ? "" : "\n") + l;
  return s + "\r\n";
}

DrawingPreviewWindow::DrawingPreviewWindow(Host& host, QWidget* parent)
    : QWidget(parent), host_(host) {
  setObjectName("cad");
  setWindowTitle("CAD");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  resize(int(std::lround(7350 / kTwipsPerPixel)), int(std::lround(5820 / kTwipsPerPixel)));

  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  command2_ = new QPushButton("<", this);
  command2_->setObjectName("Command2");
  command1_ = new QPushButton(">", this);
  command1_->setObjectName("Command1");
  text2_ = new QLineEdit("2", this);
  text2_->setObjectName("Text2");
  text2_->setMaximumWidth(80);
  row->addWidget(command2_);
  row->addWidget(command1_);
  row->addWidget(text2_);
  row->addStretch();
  layout->addLayout(row);
  area_ = new ImageView(image_, this);
  area_->installEventFilter(this);
  layout->addWidget(area_, 1);
  text1_ = new QPlainTextEdit(ToQString(DefaultPreviewScript()), this);
  text1_->setObjectName("Text1");
  text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text1_->setMaximumHeight(70);
  layout->addWidget(text1_);
  // Gives the painter in Line a valid image to work on before the area's first resize supplies one
  // of the right size.
  image_ = QImage(QSize(1, 1), QImage::Format_RGB32);
  image_.fill(Qt::black);

  connect(command2_, &QPushButton::clicked, this, &DrawingPreviewWindow::AngleDown);
  connect(command1_, &QPushButton::clicked, this, &DrawingPreviewWindow::AngleUp);
  connect(&timer1_, &WindowTimer::timeout, this, &DrawingPreviewWindow::CadPreviewTick);
  // Load: the preview runs from here on for the life of the program.
  timer1_.start(kPreviewIntervalMs);
}

// Width and Height follow the image, so they change when the area is resized. Line divides by the
// same factor, which makes a point at Width() fall on the image's right edge.
double DrawingPreviewWindow::Width() const { return image_.width() * kTwipsPerPixel; }
double DrawingPreviewWindow::Height() const { return image_.height() * kTwipsPerPixel; }

void DrawingPreviewWindow::Line(double x1, double y1, double x2, double y2, int64_t colour) {
  QPainter p(&image_);
  p.setPen(ToQColor(colour));
  p.drawLine(QPointF(x1 / kTwipsPerPixel, y1 / kTwipsPerPixel),
             QPointF(x2 / kTwipsPerPixel, y2 / kTwipsPerPixel));
}

void DrawingPreviewWindow::Clear() {
  image_.fill(Qt::black);
  area_->update();
}

void DrawingPreviewWindow::SetAngle(const std::string& text) { text2_->setText(ToQString(text)); }

void DrawingPreviewWindow::CadPreviewTick() {
  const std::string script = FromQString(text1_->toPlainText());
  double angle = LeadingNumber(FromQString(text2_->text()));
  if (host_.state.CadSpin == 1) {
    angle += 1;
    // 360 is kept and the next step gives 1, so a full turn takes 360 ticks and never shows 0.
    if (angle > 360) angle = 1;
    // The cast drops any fraction from the box, though this tick still draws with it: "12.5" is
    // drawn at 13.5 and leaves "13" behind.
    std::string text = DecimalText(static_cast<long>(angle));
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    SetAngle(text);
    // Wiped only while turning, since each tick then has a new angle. At a fixed angle the script
    // is drawn over its previous result.
    image_.fill(Qt::black);
  }
  DrawContext ctx;
  ctx.targets.cad = this;
  ctx.state = &host_.state;
  DrawPoint pen{width() * kTwipsPerPixel / 2, height() * kTwipsPerPixel / 2};
  RunDrawString(ctx, 2, angle, script, pen, 0, 2, 1);
  area_->update();
}

void DrawingPreviewWindow::AngleDown() {
  double angle = LeadingNumber(FromQString(text2_->text())) - 5;
  // Stepping down from 11 gives 6, which stays; from 10 it gives 5, which wraps to 360.
  if (angle < 6) angle = 360;
  SetAngle(DecimalText(static_cast<long>(angle)));
  Clear();
}

void DrawingPreviewWindow::AngleUp() {
  double angle = LeadingNumber(FromQString(text2_->text())) + 5;
  // Stepping up from 355 gives 360, which stays; from 356 it gives 361, which wraps to 6. The
  // clearing below removes the old angle's lines, and the next tick draws the new ones.
  if (angle > 360) angle = 6;
  SetAngle(DecimalText(static_cast<long>(angle)));
  Clear();
}

bool DrawingPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  // The new image starts black and the drawing returns with the next tick. A zero width or height
  // is skipped because it would make a null image, which can't be painted on. The event still goes
  // on to the area.
  if (watched == area_ && event->type() == QEvent::Resize && area_->width() > 0 &&
      area_->height() > 0) {
    image_ = QImage(area_->size(), QImage::Format_RGB32);
    image_.fill(Qt::black);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vor
