#include "graphics_window.h"

#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtGlobal>
#include <cmath>

#include "host.h"
#include "qtext.h"
#include "startup.h"

namespace vor {

QColor ToQColor(int64_t c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The window's outer size in pixels (9528 x 7632 twips).
const QSize kOuterSize(int(std::lround(9528 / kTwipsPerPixel)), int(std::lround(7632 / kTwipsPerPixel)));

namespace {

QPointF Px(double x, double y) { return QPointF(x / kTwipsPerPixel, y / kTwipsPerPixel); }

int16_t Twips16(double px) {
  const double t = std::nearbyint(px * kTwipsPerPixel);
  if (t > 32767) return 32767;
  if (t < -32768) return -32768;
  return static_cast<int16_t>(t);
}

// Where a batch of drawing touched the image, in pixels, a little wider than the strokes.
class TouchedArea {
 public:
  explicit TouchedArea(const QImage& image) : bounds_(image.rect()) {}
  void Add(const QRectF& r) {
    area_ |= r.normalized().toAlignedRect().adjusted(-2, -2, 2, 2) & bounds_;
  }
  void All() { area_ = bounds_; }
  QRect Area() const { return area_; }

 private:
  QRect bounds_, area_;
};

// The scene's canvas on the window's backing image, one painter for a whole batch.
class ImageCanvas : public SceneCanvas {
 public:
  ImageCanvas(QImage& image, const QFont& font, double w, double h)
      : image_(image), p_(&image), w_(w), h_(h), touched_(image) {
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setFont(font);
  }
  double Width() const override { return w_; }
  double Height() const override { return h_; }
  void Line(double x1, double y1, double x2, double y2, int64_t colour) override {
    p_.setPen(ToQColor(colour));
    if (x1 == x2 && y1 == y2) p_.drawPoint(Px(x1, y1));
    else p_.drawLine(Px(x1, y1), Px(x2, y2));
    touched_.Add(QRectF(Px(x1, y1), Px(x2, y2)));
  }
  void Clear() override {
    image_.fill(Qt::black);
    touched_.All();
  }
  void Circle(double x, double y, double r, int64_t colour) override {
    p_.setPen(ToQColor(colour));
    p_.setBrush(Qt::NoBrush);
    const double rp = r / kTwipsPerPixel;
    p_.drawEllipse(Px(x, y), rp, rp);
    touched_.Add(QRectF(Px(x, y) - QPointF(rp, rp), Px(x, y) + QPointF(rp, rp)));
  }
  void Point(double x, double y, int64_t colour) override {
    p_.setPen(ToQColor(colour));
    p_.drawPoint(Px(x, y));
    touched_.Add(QRectF(Px(x, y), Px(x, y)));
  }
  void Text(double x, double y, const std::string& text, int64_t colour) override {
    p_.setPen(ToQColor(colour));
    const QPointF at = Px(x, y);
    QRectF drawn;
    p_.drawText(QRectF(at.x(), at.y(), image_.width(), image_.height()),
                Qt::AlignLeft | Qt::AlignTop, ToQString(text), &drawn);
    touched_.Add(drawn);
  }
  QRect Touched() const { return touched_.Area(); }

 private:
  QImage& image_;
  QPainter p_;
  double w_, h_;
  TouchedArea touched_;
};

// The maze view's canvas: text and filled boxes on the same image.
class MazeCanvas : public RaycastCanvas {
 public:
  MazeCanvas(QImage& image, const QFont& font) : image_(image), p_(&image), touched_(image) {
    p_.setFont(font);
  }
  void Clear() override {
    image_.fill(Qt::black);
    touched_.All();
  }
  void Text(double x, double y, const std::string& text, int64_t colour) override {
    p_.setPen(ToQColor(colour));
    const QPointF at = Px(x, y);
    QRectF drawn;
    p_.drawText(QRectF(at.x(), at.y(), image_.width(), image_.height()),
                Qt::AlignLeft | Qt::AlignTop, ToQString(text), &drawn);
    touched_.Add(drawn);
  }
  void FilledBox(double x1, double y1, double x2, double y2, int64_t colour) override {
    const QRectF box(Px(x1, y1), Px(x2, y2));
    p_.fillRect(box, ToQColor(colour));
    touched_.Add(box);
  }
  QRect Touched() const { return touched_.Area(); }

 private:
  QImage& image_;
  QPainter p_;
  TouchedArea touched_;
};

// The window's font made small enough that a line of it fits above the bottom edge where
// the scene prints its status line, 200 twips up, as the small system font of such
// windows did.
QFont StatusLineFont(QFont font) {
  const int room = int(200 / kTwipsPerPixel);
  if (font.pixelSize() <= 0) font.setPixelSize(QFontInfo(font).pixelSize());
  while (font.pixelSize() > 6 && QFontMetrics(font).height() > room)
    font.setPixelSize(font.pixelSize() - 1);
  return font;
}

}  // namespace

GraphicsWindow::GraphicsWindow(Host& host, QWidget* parent) : QWidget(parent), host_(host) {
  setWindowTitle("Form2");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setFont(StatusLineFont(font()));
  // 9528 x 7632 twips outside; the frame is taken off once the window manager has one.
  resize(kOuterSize);
  image_ = QImage(size(), QImage::Format_RGB32);
  image_.fill(Qt::black);
  connect(&timer1_, &WindowTimer::timeout, this, &GraphicsWindow::SceneTimerTick);
  connect(&timer2_, &WindowTimer::timeout, this, &GraphicsWindow::ToneTimerTick);
}

void GraphicsWindow::Load() {
  HostState& st = host_.state;
  timer1_.start(sceneIntervalAtLoad);
  st.win.sceneIntervalMs = sceneIntervalAtLoad;
  st.SceneMode = 1;
  timer2_.start(230);
  host_.hub->Show(WindowId::Joystick);
  host_.hub->Show(WindowId::SceneBrowser);
  host_.hub->Show(WindowId::Speech);
  host_.hub->Show(WindowId::Midi);
  // The maze view's tables and map; a missing or short map file ends the load here.
  raycast_.RaycastColumnScale = 60;
  if (!RaycastInit(host_.data, raycast_, raycastError_)) {
    qWarning("%s", raycastError_.c_str());
    return;
  }
  // A missing sprite is said on the console; where it ends the load, the timers run on
  // with empty object rows.
  if (!LoadScene(host_, scene_, WidthTwips(), HeightTwips(), missingSprite)) return;
  host_.hub->Show(WindowId::SceneBrowser);
}

void GraphicsWindow::Clear() {
  image_.fill(Qt::black);
  RepaintAll();
}

void GraphicsWindow::Line(int x1, int y1, int x2, int y2, int paletteColour) {
  if (paletteColour < 0 || paletteColour > 15) return;  // no such palette colour
  ImageCanvas c(image_, font(), WidthTwips(), HeightTwips());
  c.Line(x1, y1, x2, y2, PaletteColour(paletteColour));
  RepaintAll();
}

void GraphicsWindow::Circle(int x, int y, int r, int paletteColour) {
  if (paletteColour < 0 || paletteColour > 15) return;
  ImageCanvas c(image_, font(), WidthTwips(), HeightTwips());
  c.Circle(x, y, r, PaletteColour(paletteColour));
  RepaintAll();
}

void GraphicsWindow::RunDraw(const std::string& drawString, DrawPen& pen) {
  {
    ImageCanvas c(image_, font(), WidthTwips(), HeightTwips());
    DrawContext ctx;
    ctx.targets.gr = &c;
    if (!pen.fromCaller) ctx.targets.forwardGr = forwardStrokes;
    ctx.state = &host_.state;
    DrawPoint p{pen.x, pen.y};
    pen.failed = !RunDrawString(ctx, host_.state.DrawAspect, host_.state.DrawTurnAngle, drawString,
                                p, 6, 1, 0);
    pen.x = p.x;
    pen.y = p.y;
  }
  RepaintAll();
}

void GraphicsWindow::SceneIntervalChanged() {
  // As a form timer: an interval of 0 stops it, a later interval starts it again.
  const int ms = host_.state.win.sceneIntervalMs;
  if (ms <= 0) timer1_.stop();
  else timer1_.start(ms);
}

void GraphicsWindow::SceneTimerTick() {
  host_.hub->PollJoysticks();  // the joystick monitor's captions, fresh for this tick
  RecordedStrokes strokes(WidthTwips(), HeightTwips());
  SceneTick(host_, scene_, strokes, WidthTwips(), HeightTwips());
  DrawTimerStrokes(std::move(strokes), sceneStrokes_);
  if (host_.state.SceneMode == 2) {
    MazeCanvas c(image_, font());
    RaycastFrame(host_.state, raycast_, c);
    ++imageChanges_;
    update(c.Touched());
  }
  setWindowTitle(ToQString(scene_.caption));
}

void GraphicsWindow::ToneTimerTick() {
  HostState& st = host_.state;
  if (st.PendingToneFrequency > 0 || st.PendingToneDuration > 0) {
    // The tone sounds while the window goes on; while an earlier one still sounds the
    // pending tone waits for a later tick, as it did when each tone held the tick.
    const bool started = playTone ? playTone(st.PendingToneFrequency, st.PendingToneDuration)
                                  : host_.hub->PlayTone(st.PendingToneFrequency,
                                                        st.PendingToneDuration);
    if (started) {
      st.PendingToneFrequency = 0;
      st.PendingToneDuration = 0;
    }
  }
  RecordedStrokes strokes(WidthTwips(), HeightTwips());
  TargetTick(host_, scene_, strokes);
  DrawTimerStrokes(std::move(strokes), targetStrokes_);
}

void GraphicsWindow::DrawTimerStrokes(RecordedStrokes strokes, TimerStrokes& last) {
  // A paused scene makes the same strokes five times a second: drawn over the picture
  // they already made, they would change nothing.
  if (strokes.Empty()) return;
  if (last.strokes && *last.strokes == strokes && last.drawnAt == imageChanges_) return;
  ImageCanvas c(image_, font(), WidthTwips(), HeightTwips());
  strokes.DrawOn(c);
  update(c.Touched());
  last.strokes = std::move(strokes);
  last.drawnAt = ++imageChanges_;
}

void GraphicsWindow::RepaintAll() {
  ++imageChanges_;
  update();
}

void GraphicsWindow::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.drawImage(e->rect(), image_, e->rect());
}

void GraphicsWindow::resizeEvent(QResizeEvent*) {
  if (image_.size() == size()) return;
  QImage bigger(size(), QImage::Format_RGB32);
  bigger.fill(Qt::black);
  QPainter p(&bigger);
  p.drawImage(0, 0, image_);
  p.end();
  image_ = bigger;
  ++imageChanges_;
}

void GraphicsWindow::showEvent(QShowEvent*) { FitOuterSize(); }
void GraphicsWindow::moveEvent(QMoveEvent*) { FitOuterSize(); }

void GraphicsWindow::FitOuterSize() {
  // The frame becomes known when the window manager has framed the window (a window
  // without one keeps its whole size as the drawing area). Done once, so that a size
  // the user gives the window later stays.
  if (outerSizeFitted_) return;
  const QSize frame = frameGeometry().size() - size();
  if (frame.width() <= 0 && frame.height() <= 0) return;
  outerSizeFitted_ = true;
  resize(kOuterSize - frame);
}

void GraphicsWindow::keyPressEvent(QKeyEvent* e) {
  const std::string typed = FromQString(e->text());
  if (typed.empty()) return QWidget::keyPressEvent(e);
  const std::string key = host_.profile.sceneKeysUpperCased ? UpperAscii(typed) : typed;
  HostState& st = host_.state;
  st.LastKeyText = key;
  WindowHub& hub = *host_.hub;
  if (key == "0") hub.Show(WindowId::SourceEditor);
  else if (key == "1") hub.Show(WindowId::Keyboard);
  else if (key == "2") hub.Show(WindowId::Console);
  else if (key == "3") hub.Show(WindowId::SceneBrowser);
  else if (key == "4") hub.Show(WindowId::Calculator);
  else if (key == "9") hub.Show(WindowId::TimerProgramViewer);
  else if (key == "K") st.SceneDirectionH = "RIGHT";
  else if (key == "J") st.SceneDirectionH = "LEFT";
  else if (key == "I") st.SceneDirectionV = "UP";
  else if (key == "M") st.SceneDirectionV = "DOWN";
  else if (key == ".") st.SceneDirectionH.clear(), st.SceneDirectionV.clear();
}

void GraphicsWindow::TakeMouse(QMouseEvent* e) {
  HostState& st = host_.state;
  st.GrMouseX = Twips16(e->position().x());
  st.GrMouseY = Twips16(e->position().y());
  int mask = 0;
  if (e->buttons() & Qt::LeftButton) mask |= 1;
  if (e->buttons() & Qt::RightButton) mask |= 2;
  if (e->buttons() & Qt::MiddleButton) mask |= 4;
  st.GrMouseButton = static_cast<int16_t>(mask);
}

void GraphicsWindow::mousePressEvent(QMouseEvent* e) { TakeMouse(e); }
void GraphicsWindow::mouseMoveEvent(QMouseEvent* e) { TakeMouse(e); }

void GraphicsWindow::closeEvent(QCloseEvent* e) {
  // Closing the graphics window ends the program, as BYE does.
  e->accept();
  if (host_.profile.shutDown) host_.profile.shutDown(host_);
}

}  // namespace vor
