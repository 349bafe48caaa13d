#include "cad_toolbox_window.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "cad_window.h"
#include "host.h"
#include "qtext.h"
#include "window_parts.h"

namespace vor {

namespace {

constexpr int kTwips = 15;  // twips to a pixel

std::string* FieldOf(CadToolFields& f, const std::string& name) {
  if (name == "Text2") return &f.angle;
  if (name == "Text3") return &f.step;
  if (name == "Text4") return &f.tilt;
  if (name == "Text5") return &f.red;
  if (name == "Text6") return &f.green;
  if (name == "Text7") return &f.blue;
  if (name == "Text8") return &f.entry;
  if (name == "Text9") return &f.offsetX;
  if (name == "Text10") return &f.textSize;
  if (name == "Text11") return &f.offsetY;
  if (name == "Text12") return &f.mode;
  if (name == "Text13") return &f.wrapY;
  if (name == "Text14") return &f.wrapX;
  return nullptr;
}

}  // namespace

CadToolBox::CadToolBox(CadWindow& editor, QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(editor) {
  setWindowTitle("Tool box");
  setFixedSize(3012 / kTwips, 4392 / kTwips);
  auto button = [this](const char* caption, int left, int top, auto action) {
    auto* b = new QPushButton(caption, this);
    // Kept inside the box: the tilt buttons stand at its right edge.
    const int x = left / kTwips;
    b->setGeometry(x, top / kTwips, std::min(480 / kTwips + 8, width() - x), 240 / kTwips + 2);
    connect(b, &QPushButton::clicked, this, [this, action] {
      action();
      Refresh();
    });
  };
  auto field = [this](const char* name, int left, int top, int width = 600) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setGeometry(left / kTwips, top / kTwips, width / kTwips, 240 / kTwips + 2);
    fields_[name] = e;
    connect(e, &QLineEdit::textChanged, this, [this, name = std::string(name)](const QString& t) {
      if (refreshing_) return;
      *FieldOf(editor_.Fields(), name) = FromQString(t);
      if (name == "Text4") editor_.Paste();  // a new tilt redraws
    });
  };
  CadWindow& ed = editor_;
  button("DRAW", 0, 0, [&ed] { ed.Paste(); });
  button("CAD Data", 720, 0, [&ed] { ed.show(); });
  button("FORW", 1320, 0, [this, &ed] {
    Append("Z" + ed.Fields().step);
    ed.Paste();
  });
  button("BACK", 1320, 240, [this, &ed] {
    Append("X" + ed.Fields().step);
    ed.Paste();
  });
  button("/\\", 2640, 0, [&ed] { CadTiltStep(ed.Fields(), -1); });
  button("\\/", 2640, 600, [&ed] { CadTiltStep(ed.Fields(), 1); });
  button("B", 0, 240, [this] { Append("B"); });
  button("N", 480, 240, [this] { Append("N"); });
  button("\\", 0, 480, [&ed] { ed.Step(CadStep::UpLeft); });
  button("|", 360, 480, [&ed] { ed.Step(CadStep::Up); });
  button("/", 1200, 480, [&ed] { ed.Step(CadStep::UpRight); });
  button("--", 0, 840, [&ed] { ed.Step(CadStep::Left); });
  button("--", 1200, 840, [&ed] { ed.Step(CadStep::Right); });
  button("/", 0, 1320, [&ed] { ed.Step(CadStep::DownLeft); });
  button("|", 360, 1320, [&ed] { ed.Step(CadStep::Down); });
  button("\\", 1200, 1320, [&ed] { ed.Step(CadStep::DownRight); });
  button("M/D", 0, 1680, [&ed] { CadToggleMode(ed.Fields()); });
  button("MD", 960, 1680, [&ed] { ed.Fields().mode = "MD"; });
  button("<", 0, 2160, [&ed] {
    CadAngleStep(ed.Fields(), -1);
    ed.Paste();
  });
  button(">", 960, 2160, [&ed] {
    CadAngleStep(ed.Fields(), 1);
    ed.Paste();
  });
  button("ROTATE", 840, 2400, [&ed] { ed.Rotate(); });
  button("CLEAR", 0, 2640, [&ed] { ed.Cclear(); });
  button("DEL", 1200, 2640, [&ed] {
    ed.Delete();
    ed.Paste();
  });
  button("TEXT", 720, 3240, [this, &ed] { Append(CadTextCommand(ed.Fields())); });
  button("<CR>", 0, 4080, [&ed] { ed.Fields().entry += "#"; });
  button("COL", 1200, 4080, [this, &ed] { Append(CadColourCommand(ed.Fields())); });

  field("Text3", 360, 840);
  field("Text13", 1560, 1200);
  field("Text14", 1560, 1440);
  field("Text12", 480, 1680, 480);
  field("Text9", 1320, 1680, 900);
  field("Text11", 1320, 1920, 900);
  field("Text2", 360, 2160);
  field("Text4", 2520, 360, 480);
  field("Text5", 1680, 2280, 360);
  field("Text7", 2040, 2280, 360);
  field("Text6", 2400, 2280, 360);
  field("Text10", 0, 3240, 600);
  field("Text8", 0, 3480, 2900);
  auto label = [this](const char* text, int left, int top) {
    auto* l = new QLabel(text, this);
    l->move(left / kTwips, top / kTwips);
  };
  label("Hor", 2250, 1680);
  label("vert", 2250, 1920);
  label("HANGLE", 360, 1950);
  label("VANGLE", 2250, 120);
  label(" R     G     B", 1680, 2070);
  LabelsBeneathControls(this);
  for (int i = 0; i < 3; ++i) {
    auto* bar = new QScrollBar(Qt::Vertical, this);
    bar->setGeometry((1680 + 360 * i) / kTwips, 2760 / kTwips, 300 / kTwips, 1200 / kTwips);
    bar->setRange(0, 255);
    bar->setSingleStep(1);
    bar->setPageStep(5);
    bars_[i] = bar;
    connect(bar, &QScrollBar::valueChanged, this, [this, i, &ed](int v) {
      if (refreshing_) return;
      std::string& f = i == 0 ? ed.Fields().red : i == 1 ? ed.Fields().green : ed.Fields().blue;
      f = std::to_string(v);
      ed.ColorBox();
      Refresh();
    });
  }
  Refresh();
}

QLineEdit* CadToolBox::Field(const std::string& name) const {
  auto it = fields_.find(name);
  return it == fields_.end() ? nullptr : it->second;
}

void CadToolBox::Append(const std::string& command) { editor_.AppendCommand(command); }

void CadToolBox::Refresh() {
  refreshing_ = true;
  bool tiltChanged = false;
  for (auto& [name, edit] : fields_) {
    const QString t = ToQString(*FieldOf(editor_.Fields(), name));
    if (edit->text() == t) continue;
    edit->setText(t);
    tiltChanged |= name == "Text4";
  }
  refreshing_ = false;
  // The tilt field redraws on every change of its text, also one a button made.
  if (tiltChanged) editor_.Paste();
}

void CadToolBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) editor_.Paste();
  QWidget::changeEvent(event);
}

CadDatabaseWindow::CadDatabaseWindow(Host& host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      host_(host) {
  setWindowTitle("caddatabase");
  resize(480, 360);
  text2_ = new QLineEdit("0", this);
  text2_->setObjectName("Text2");
  text2_->setGeometry(8, 8, 80, 24);
  auto* upB = new QPushButton("/\\", this);
  upB->setGeometry(96, 8, 40, 24);
  auto* downB = new QPushButton("\\/", this);
  downB->setGeometry(140, 8, 40, 24);
  auto* cad = new QPushButton("Cad", this);
  cad->setGeometry(188, 8, 60, 24);
  text1_ = new QPlainTextEdit("Text1", this);
  text1_->setObjectName("Text1");
  text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text1_->setGeometry(8, 40, 464, 312);
  connect(upB, &QPushButton::clicked, this, [this] { RowStep(-1); });
  connect(downB, &QPushButton::clicked, this, [this] { RowStep(1); });
  connect(cad, &QPushButton::clicked, this, [this] { CopyToEditor(); });
  showcheat();
}

void CadDatabaseWindow::showcheat() {
  text1_->setPlainText(ToQString(
      CadObjectList(host_.state.SceneObjectTable, CadFieldValue(FromQString(text2_->text())))));
}

void CadDatabaseWindow::RowStep(int direction) {
  double r = CadFieldValue(FromQString(text2_->text())) + direction;
  r = std::clamp(r, 0.0, 180.0);
  text2_->setText(ToQString(CadFieldText(r)));
  showcheat();
}

void CadDatabaseWindow::CopyToEditor() {
  double r = CadFieldValue(FromQString(text2_->text()));
  if (!(r >= 0) || r >= double(host_.state.SceneObjectTable.size())) return;
  host_.state.win.drawingEditorText = host_.state.SceneObjectTable[size_t(r)][1];
  if (host_.hub) host_.hub->TextChanged(WindowId::DrawingEditor);
}

void CadDatabaseWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) showcheat();
  QWidget::changeEvent(event);
}

}  // namespace vor
