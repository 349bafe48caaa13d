/*
 * Shows the calculator and keeps its boxes in step with the expression and result held in
 * host_.state.win. Key clicks and typing change the expression box, whose change signal copies the
 * text into the store. "=" evaluates the stored expression, and TextStoreChanged then brings the
 * stored values back into the boxes. showing_ marks such a refresh, so that a box being filled
 * does not write to the store.
 */
#include "calculator_window.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "calculator.h"
#include "host.h"
#include "qtext.h"
#include "source_runner.h"

namespace vor {

CalculatorWindow::CalculatorWindow(Host& host, QWidget* parent) : QWidget(parent), host_(host) {
  setObjectName("DaZirivuviro");
  setWindowTitle("DaZirivuviro");
  // A fixed dialog frame with no minimise, maximise or close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(pal);

  auto* grid = new QGridLayout(this);
  txtExpr_ = new QPlainTextEdit(this);
  txtExpr_->setObjectName("txtExpr");
  txtExpr_->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtExpr_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont bold = txtExpr_->font();
  bold.setBold(true);
  txtExpr_->setFont(bold);
  txtExpr_->setFixedHeight(txtExpr_->fontMetrics().height() * 2 + 24);
  txtExpr_->installEventFilter(this);
  text1_ = new QLineEdit(this);
  text1_->setObjectName("Text1");
  text2_ = new QLineEdit(this);
  text2_->setObjectName("Text2");
  grid->addWidget(txtExpr_, 0, 0, 1, 4);
  grid->addWidget(text1_, 1, 0, 1, 4);
  grid->addWidget(text2_, 2, 0, 1, 4);

  const char* keys[] = {"7", "8", "9", "/", "4", "5", "6", "*", "1", "2", "3", "-", "0", "(", ")", "+"};
  int k = 0;
  // The 16 captions fill four columns from grid row 3 down: "5" has k = 5 and lands in row 4,
  // column 1. The lambda keeps the bare pointer, which stays valid because it points to a string
  // literal.
  for (const char* caption : keys) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString("key") + caption);
    connect(b, &QPushButton::clicked, this, [this, caption] {
      txtExpr_->moveCursor(QTextCursor::End);
      txtExpr_->insertPlainText(caption);
    });
    grid->addWidget(b, 3 + k / 4, k % 4);
    ++k;
  }
  auto* clear = new QPushButton("On/Ce", this);
  clear->setObjectName("cmdClear");
  connect(clear, &QPushButton::clicked, this, [this] { txtExpr_->clear(); });
  auto* equals = new QPushButton("=", this);
  equals->setObjectName("cmdExec");
  equals->setDefault(true);
  connect(equals, &QPushButton::clicked, this, &CalculatorWindow::CalculatorEquals);
  auto* exitButton = new QPushButton("&Exit", this);  // has no effect, as it never had
  exitButton->setObjectName("cmdSair");
  grid->addWidget(clear, 7, 0);
  grid->addWidget(equals, 7, 1, 1, 2);
  grid->addWidget(exitButton, 7, 3);

  // textChanged also fires for changes made by code, so the character keys and On/Ce reach the
  // store through here without writing it themselves.
  connect(txtExpr_, &QPlainTextEdit::textChanged, this, [this] {
    if (!showing_) host_.state.win.calcExpression = TextFromEditBox(FromQString(txtExpr_->toPlainText()));
  });
  connect(text1_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (!showing_) host_.state.win.calcResult = FromQString(t);
  });
  TextStoreChanged();
  setFixedSize(sizeHint());
}

QPushButton* CalculatorWindow::Key(const QString& caption) const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == caption) return b;
  return nullptr;
}

bool CalculatorWindow::eventFilter(QObject* watched, QEvent* event) {
  // Enter anywhere in the window presses "=", the default button.
  if (watched == txtExpr_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      CalculatorEquals();
      // Returning true keeps the key from the expression box, which would otherwise insert a line
      // break.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The evaluation writes calcResult first, then the refresh shows it. The binary box is filled here
// alone, from the returned text: result "101" gives 5, and "12" gives 2, since characters other
// than "1" count as 0.
void CalculatorWindow::CalculatorEquals() {
  const std::string binary = vor::CalculatorEquals(host_.state);
  TextStoreChanged();
  txtExpr_->setFocus();
  text2_->setText(ToQString(binary));
}

// Text that already matches is left alone, because setting it again would move the cursor while
// the user types.
void CalculatorWindow::TextStoreChanged() {
  const WindowValues& w = host_.state.win;
  showing_ = true;
  const QString expr = ToQString(EditBoxText(w.calcExpression));
  if (txtExpr_->toPlainText() != expr) {
    txtExpr_->setPlainText(expr);
    txtExpr_->moveCursor(QTextCursor::End);
  }
  const QString result = ToQString(w.calcResult);
  if (text1_->text() != result) text1_->setText(result);
  showing_ = false;
}

}  // namespace vor
