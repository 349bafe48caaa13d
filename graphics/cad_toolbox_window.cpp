#include "cad_toolbox_window.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "cad_window.h"
#include "host.h"
#include "qtext.h"

namespace vor {

namespace {

// The box's size in twips, and where each control stands in it: (left, top) as the
// box's design places it, with a width and height that leave each control clear of its
// neighbours, so no control covers another at any scale.
constexpr int kWidthTwips = 3012, kHeightTwips = 4392;
struct Box {
  int left, top, width, height;
};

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

// Pixels to a twip so that every control's caption fits its box in the window's font:
// the design's 15 twips to a pixel, or larger where the font needs it. The whole box
// grows alike, keeping its proportions.
double PixelsPerTwip(const std::vector<std::pair<QWidget*, Box>>& placed) {
  double scale = 1.0 / 15;
  for (const auto& [w, box] : placed) {
    QSize need;
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      // The style's frame around a button's caption.
      QStyleOptionButton opt;
      opt.initFrom(b);
      opt.rect = QRect(0, 0, 100, 100);
      const QRect inside = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
      need = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()) +
             QSize(100 - inside.width() + 4, 100 - inside.height());
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      need = l->sizeHint();
    } else if (qobject_cast<QLineEdit*>(w)) {
      need = QSize(0, w->minimumSizeHint().height());
    }
    scale = std::max({scale, double(need.width()) / box.width, double(need.height()) / box.height});
  }
  return scale;
}

}  // namespace

CadToolBox::CadToolBox(CadWindow& editor, QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(editor) {
  setWindowTitle("Tool box");
  std::vector<std::pair<QWidget*, Box>> placed;
  auto button = [this, &placed](const char* caption, Box box, auto action) {
    auto* b = new QPushButton(caption, this);
    placed.emplace_back(b, box);
    connect(b, &QPushButton::clicked, this, [this, action] {
      action();
      Refresh();
    });
  };
  auto field = [this, &placed](const char* name, Box box) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    placed.emplace_back(e, box);
    fields_[name] = e;
    connect(e, &QLineEdit::textChanged, this, [this, name = std::string(name)](const QString& t) {
      if (refreshing_) return;
      *FieldOf(editor_.Fields(), name) = FromQString(t);
      if (name == "Text4") editor_.Paste();  // a new tilt redraws
    });
  };
  auto label = [this, &placed](const char* text, Box box) {
    placed.emplace_back(new QLabel(text, this), box);
  };
  CadWindow& ed = editor_;
  // The top rows: drawing, the editor, forward and back, and the tilt at the right edge.
  button("DRAW", {0, 0, 720, 240}, [&ed] { ed.Paste(); });
  button("CAD Data", {720, 0, 600, 240}, [&ed] { ed.show(); });
  button("FORW", {1320, 0, 600, 240}, [this, &ed] {
    Append("Z" + ed.Fields().step);
    ed.Paste();
  });
  button("BACK", {1320, 240, 600, 240}, [this, &ed] {
    Append("X" + ed.Fields().step);
    ed.Paste();
  });
  button("/\\", {2640, 0, 372, 360}, [&ed] { CadTiltStep(ed.Fields(), -1); });
  label("VANGLE", {1920, 360, 600, 240});
  field("Text4", {2520, 360, 492, 240});
  button("\\/", {2640, 600, 372, 240}, [&ed] { CadTiltStep(ed.Fields(), 1); });
  button("B", {0, 240, 480, 240}, [this] { Append("B"); });
  button("N", {480, 240, 480, 240}, [this] { Append("N"); });
  // The compass: eight steps around the step field, the wrap counts beside it.
  button("\\", {0, 480, 360, 360}, [&ed] { ed.Step(CadStep::UpLeft); });
  button("|", {360, 480, 840, 360}, [&ed] { ed.Step(CadStep::Up); });
  button("/", {1200, 480, 360, 360}, [&ed] { ed.Step(CadStep::UpRight); });
  button("--", {0, 840, 360, 480}, [&ed] { ed.Step(CadStep::Left); });
  field("Text3", {360, 840, 840, 240});
  button("--", {1200, 840, 360, 480}, [&ed] { ed.Step(CadStep::Right); });
  field("Text13", {1560, 1200, 600, 240});
  button("/", {0, 1320, 360, 360}, [&ed] { ed.Step(CadStep::DownLeft); });
  button("|", {360, 1320, 840, 360}, [&ed] { ed.Step(CadStep::Down); });
  button("\\", {1200, 1320, 360, 360}, [&ed] { ed.Step(CadStep::DownRight); });
  field("Text14", {1560, 1440, 600, 240});
  // Step mode and the view offsets.
  button("M/D", {0, 1680, 480, 240}, [&ed] { CadToggleMode(ed.Fields()); });
  field("Text12", {480, 1680, 480, 240});
  button("MD", {960, 1680, 360, 240}, [&ed] { ed.Fields().mode = "MD"; });
  field("Text9", {1320, 1680, 600, 240});
  label("Hor", {1920, 1680, 480, 240});
  field("Text11", {1320, 1920, 600, 240});
  label("vert", {1920, 1920, 480, 240});
  // The angle, turning, and the colour: its fields under their letters (green under "B",
  // blue under "G"), one row below the offsets' labels, and its scroll bars below.
  label("HANGLE", {360, 1920, 600, 240});
  button("<", {0, 2160, 360, 240}, [&ed] {
    CadAngleStep(ed.Fields(), -1);
    ed.Paste();
  });
  field("Text2", {360, 2160, 600, 240});
  button(">", {960, 2160, 360, 240}, [&ed] {
    CadAngleStep(ed.Fields(), 1);
    ed.Paste();
  });
  label(" R     G     B", {1680, 2160, 1080, 240});
  field("Text5", {1680, 2400, 360, 240});
  field("Text7", {2040, 2400, 360, 240});
  field("Text6", {2400, 2400, 360, 240});
  button("ROTATE", {840, 2400, 840, 240}, [&ed] { ed.Rotate(); });
  button("CLEAR", {0, 2640, 720, 240}, [&ed] { ed.Cclear(); });
  button("DEL", {1200, 2640, 480, 240}, [&ed] {
    ed.Delete();
    ed.Paste();
  });
  // Text: its size, the button, the entry and its line break, and the colour command.
  field("Text10", {0, 3240, 600, 240});
  button("TEXT", {720, 3240, 600, 240}, [this, &ed] { Append(CadTextCommand(ed.Fields())); });
  field("Text8", {0, 3480, 1680, 240});
  button("<CR>", {0, 4080, 600, 240}, [&ed] { ed.Fields().entry += "#"; });
  button("COL", {1200, 4080, 480, 240}, [this, &ed] { Append(CadColourCommand(ed.Fields())); });
  for (int i = 0; i < 3; ++i) {
    auto* bar = new QScrollBar(Qt::Vertical, this);
    placed.emplace_back(bar, Box{1680 + 360 * i, 2760, 300, 1320});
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
  // Each edge is rounded once, so controls that meet in twips meet in pixels too.
  const double scale = PixelsPerTwip(placed);
  auto px = [scale](int twips) { return int(std::lround(twips * scale)); };
  for (const auto& [w, box] : placed) {
    const int x = px(box.left), y = px(box.top);
    w->setGeometry(x, y, px(box.left + box.width) - x, px(box.top + box.height) - y);
  }
  setFixedSize(px(kWidthTwips), px(kHeightTwips));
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
