/*
 * Builds the page manager's windows on top of one shared PageManager, which holds the state and
 * carries out the commands. Two 100 ms timers poll it for text, so a change appears at the next
 * tick without any notification. Keys and menu entries go the other way, either straight to the
 * manager or through callbacks that ManagerFrame fills in once the windows exist. The two dialogs
 * are hidden and shown again rather than rebuilt, so their fields keep what was typed between
 * uses. ManagerFrame also lends its hub to the previewer and has to take it back before it is
 * destroyed.
 */
#include "manager_windows.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "clock.h"
#include "host.h"
#include "page_manager.h"
#include "qtext.h"
#include "window_parts.h"

namespace vor {

namespace fs = std::filesystem;

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent) {
  // Lets the pane take the keyboard by click or Tab; a plain QWidget has no focus policy and would
  // get no keys.
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(false);
  setMinimumSize(420, 300);
}

// Called on every editor tick, so unchanged text returns early and costs no repaint.
void PreviewPane::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

void PreviewPane::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  p.setPen(Qt::cyan);
  p.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  const int step = p.fontMetrics().height();
  // drawText() places the baseline, not the top: with an ascent of 12 and a height of 15 the rows
  // lie at y = 14, 29, 44.
  int y = p.fontMetrics().ascent() + 2;
  // Lines end at CR LF; a lone CR or LF ends one too, as the old print did.
  std::string line;
  auto flush = [&] {
    p.drawText(4, y, ToQString(line));
    y += step;
    line.clear();
  };
  for (size_t i = 0; i < text_.size(); ++i) {
    char c = text_[i];
    if (c == '\r' || c == '\n') {
      flush();
      // Skips the LF of a CR LF pair, so "A\r\nB" gives two rows, while "A\n\rB" gives three with
      // an empty one between.
      if (c == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
    } else {
      line.push_back(c);
    }
  }
  // Draws the last row, which has no line end after it to trigger the flush.
  flush();
}

// Backspace and both Enter keys are sent as fixed characters; other keys send the bytes of their
// text, one call per byte. A key without text, such as Shift alone, sends nothing. The effect is
// seen once the next PagePreviewTick() fetches the new text.
void PreviewPane::keyPressEvent(QKeyEvent* e) {
  if (!onKey || MenuKey(e)) return;
  if (e->key() == Qt::Key_Backspace) {
    onKey('\b');
  } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    onKey('\r');
  } else {
    for (char c : FromQString(e->text())) onKey(c);
  }
  update();
}

EditorWindow::EditorWindow(PageManager& pm, const Clock& clock, QWidget* parent)
    : QMainWindow(parent), pm_(pm), clock_(clock), pane_(new PreviewPane(this)) {
  setObjectName("Vorlbbsmanager");
  setWindowTitle("Vorlash bbs Manager");
  setCentralWidget(pane_);
  pane_->onKey = [this](char c) { pm_.ManagerKeyPress(c); };
  setMenuBar(NewMenuBar(this));
  QMenu* file = menuBar()->addMenu("File");
  // The three callbacks are empty until ManagerFrame sets them, hence the tests. Open needs no
  // dialog from the frame and calls the manager directly.
  file->addAction("New", [this] { if (onNew) onNew(); });
  file->addAction("Open", [this] { pm_.OpenPageMenu(); });
  file->addAction("Save", [this] { if (onSave) onSave(); });
  file->addAction("Exit", [this] { if (onExit) onExit(); });
  QMenu* mode = menuBar()->addMenu("Mode");
  mode->addAction("Page", [this] { pm_.EditorMode = "PAGE"; });
  mode->addAction("USERS", [this] { pm_.EditorMode = "USERS"; });
  connect(&timer_, &QTimer::timeout, this, &EditorWindow::PagePreviewTick);
  timer_.start(100);
  // Fills the pane at once instead of leaving it black until the timer first fires.
  PagePreviewTick();
}

// Flips the cursor flag on each tick, so a full on and off cycle takes 200 ms. An extra call from
// elsewhere would disturb that rhythm.
void EditorWindow::PagePreviewTick() {
  pm_.cursorShown = !pm_.cursorShown;
  pane_->SetText(pm_.PainterText(TimeText(clock_)));
}

ChoiceDataWindow::ChoiceDataWindow(PageManager& pm, QWidget* parent)
    : QMainWindow(parent), pm_(pm) {
  setObjectName("choicedata");
  setWindowTitle("Choice data");
  auto* central = new QWidget(this);
  auto* v = new QVBoxLayout(central);
  label1 = new QLabel(central);
  label2 = new QLabel(central);
  text2 = new QPlainTextEdit(central);
  text1 = new QPlainTextEdit(central);
  for (QPlainTextEdit* t : {text2, text1}) {
    t->setReadOnly(true);
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    t->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  }
  v->addWidget(label1);
  v->addWidget(label2);
  v->addWidget(text2, 1);
  v->addWidget(text1, 1);
  setCentralWidget(central);
  setMenuBar(NewMenuBar(this));
  QMenu* incert = menuBar()->addMenu("Incert");
  // The mode string is more than a caption: InsertDialog shows it in its label and later passes
  // the label's text to InsertPageItem(). The flag says whether the content field is emptied
  // first; "New Page" keeps it.
  incert->addAction("Text", [this] { if (onInsert) onInsert("TEXT", true); });
  incert->addAction("Choice", [this] { if (onInsert) onInsert("CHOICE", true); });
  QMenu* create = menuBar()->addMenu("Create");
  create->addAction("New Page", [this] { if (onInsert) onInsert("NEWPAGE", false); });
  connect(&timer_, &QTimer::timeout, this, &ChoiceDataWindow::ChoiceListTick);
  timer_.start(100);
  ChoiceListTick();
}

void ChoiceDataWindow::ChoiceListTick() {
  label1->setText(ToQString(pm_.pageFileLabel));
  label2->setText(ToQString(pm_.BbsDataRoot));
  // Rewritten on every tick; skipped when unchanged so a reader's scroll place stays.
  auto put = [](QPlainTextEdit* box, const std::string& text) {
    QString q = ToQString(text);
    // toPlainText() separates lines with LF alone, so text holding CR LF would never compare equal
    // and the box would be rewritten, and scrolled back, on every tick.
    q.replace("\r\n", "\n");
    if (box->toPlainText() != q) box->setPlainText(q);
  };
  put(text1, pm_.ChoiceListText());
  put(text2, pm_.TextRowsListText());
}

InsertDialog::InsertDialog(PageManager& pm, QWidget* parent) : QDialog(parent), pm_(pm) {
  setObjectName("Incrtcmdform1");
  setWindowTitle("Form1");
  label1 = new QLabel(this);
  // The row number starts at 0 and is not reset by ShowMode(), so the last one typed stays for the
  // next insert.
  text2 = new QLineEdit("0", this);
  text1 = new QLineEdit(this);
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Cancel", this);
  auto* v = new QVBoxLayout(this);
  v->addWidget(label1);
  v->addWidget(text2);
  v->addWidget(text1);
  auto* h = new QHBoxLayout;
  h->addWidget(ok);
  h->addWidget(cancel);
  v->addLayout(h);
  connect(ok, &QPushButton::clicked, this, &InsertDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
  setFixedSize(360, 150);
}

void InsertDialog::ShowMode(const char* mode, bool clearContent) {
  label1->setText(mode);
  if (clearContent) text1->clear();
  show();
  raise();
}

// Hides the dialog only when the manager reports Done; after another outcome it stays open with
// the input intact.
void InsertDialog::Ok() {
  InsertOutcome r = pm_.InsertPageItem(FromQString(label1->text()), FromQString(text2->text()),
                                       FromQString(text1->text()));
  if (r == InsertOutcome::Done) hide();
}

LoadSaveDialog::LoadSaveDialog(PageManager& pm, const fs::path& start, QWidget* parent)
    : QDialog(parent), pm_(pm) {
  setObjectName("LoadSave");
  setWindowTitle("LoadSave");
  drive1 = new QComboBox(this);
  // Added before the signal is connected, so filling the box does not call SetFolder() while the
  // lists are still missing.
  drive1->addItem("/");
  dir1 = new QListWidget(this);
  file1 = new QListWidget(this);
  text1 = new QLineEdit(this);
  label1 = new QLabel("Label1", this);
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Cancel", this);
  auto* grid = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(drive1);
  left->addWidget(dir1);
  lists->addLayout(left);
  lists->addWidget(file1);
  grid->addLayout(lists);
  grid->addWidget(text1);
  auto* h = new QHBoxLayout;
  h->addWidget(label1);
  h->addWidget(ok);
  h->addWidget(cancel);
  grid->addLayout(h);
  connect(drive1, &QComboBox::currentTextChanged, this,
          [this](const QString& d) { SetFolder(fs::path(FromQString(d))); });
  connect(dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // Copied out first, because SetFolder() clears dir1 and thereby deletes the item.
    const std::string name = FromQString(item->text());
    SetFolder(name == ".." ? folder_.parent_path() : folder_ / name);
  });
  connect(file1, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { text1->setText(item->text()); });
  connect(ok, &QPushButton::clicked, this, &LoadSaveDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
  setFixedSize(460, 320);
  SetFolder(start);
}

void LoadSaveDialog::SetFolder(const fs::path& folder) {
  folder_ = folder.lexically_normal();
  // Drops a trailing slash: "/a/b/" has an empty file name and becomes "/a/b". Otherwise ".."
  // would only lead from "/a/b/" to "/a/b". The root "/" has no relative part and is left alone.
  if (folder_.has_relative_path() && folder_.filename().empty()) folder_ = folder_.parent_path();
  dir1->clear();
  file1->clear();
  std::vector<std::string> dirs, files;
  std::error_code ec;
  // The error code overloads keep an unreadable folder from throwing; the lists then show whatever
  // was read up to that point.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    // is_directory() follows links, so a link to a folder is listed with the folders; an entry
    // whose type cannot be read counts as a file.
    std::error_code e2;
    (it->is_directory(e2) ? dirs : files).push_back(it->path().filename().string());
  }
  // Directory iteration has no fixed order. The sort is by bytes, so "Z" comes before "a".
  std::sort(dirs.begin(), dirs.end());
  std::sort(files.begin(), files.end());
  if (folder_ != folder_.root_path()) dir1->addItem("..");
  for (const std::string& d : dirs) dir1->addItem(ToQString(d));
  for (const std::string& f : files) file1->addItem(ToQString(f));
  dir1->setToolTip(ToQString(folder_.string()));
}

void LoadSaveDialog::ShowFromState() {
  label1->setText(pm_.loadSaveMode.empty() ? QString("Label1") : ToQString(pm_.loadSaveMode));
  text1->setText(ToQString(pm_.loadSaveName));
  show();
  raise();
}

void LoadSaveDialog::Ok() {
  // Name and mode must be stored before ConfirmLoadSave(), which is handed only the folder.
  pm_.loadSaveName = FromQString(text1->text());
  pm_.loadSaveMode = FromQString(label1->text());
  pm_.ConfirmLoadSave(folder_.string());
  hide();
}

ManagerFrame::ManagerFrame(PageManager& pm, const Clock& clock, QWidget* parent)
    : QMainWindow(parent), pm_(pm) {
  setObjectName("MDIForm1");
  setWindowTitle("Vorlash Account Manager");
  mdi = new QMdiArea(this);
  setCentralWidget(mdi);
  resize(1000, 700);

  // Created without a parent; addSubWindow() puts it into a subwindow of the MDI area, which then
  // owns it. The two dialogs have the frame as parent instead and float outside the area.
  choiceData = new ChoiceDataWindow(pm);
  choiceSub = mdi->addSubWindow(choiceData);
  graphics = new QWidget;
  graphics->setObjectName("GR");
  graphics->setWindowTitle("MANAGER gr");
  graphicsSub = mdi->addSubWindow(graphics);
  loadSave = new LoadSaveDialog(pm, pm.data().Root(), this);
  editor = new EditorWindow(pm, clock);
  editorSub = mdi->addSubWindow(editor);
  insert = new InsertDialog(pm, this);

  choiceSub->setGeometry(500, 0, 460, 620);
  graphicsSub->setGeometry(0, 440, 490, 180);
  editorSub->setGeometry(0, 0, 490, 435);
  choiceSub->show();
  graphicsSub->show();
  loadSave->ShowFromState();
  editorSub->show();
  mdi->setActiveSubWindow(editorSub);
  // Gives the pane the keyboard from the start, although the load/save dialog was shown just
  // before.
  editor->pane()->setFocus();

  choiceData->onInsert = [this](const char* mode, bool clear) { insert->ShowMode(mode, clear); };
  editor->onNew = [this] {
    // The manager's command runs first, so that the dialog shows the mode and name it leaves
    // behind.
    pm_.NewPageMenu();
    loadSave->ShowFromState();
  };
  editor->onSave = [this] {
    pm_.SavePageMenu();
    loadSave->ShowFromState();
  };
  editor->onExit = [] { QCoreApplication::quit(); };
  hub_.showGraphics = [this] { graphicsSub->show(); };
  hub_.clearGraphics = [this] { graphics->update(); };
  // Done last, when the windows and callbacks behind the hub are in place.
  pm_.preview.hub = &hub_;
}

ManagerFrame::~ManagerFrame() {
  // The manager and its preview outlive the frame, so the pointer to hub_ must not stay behind. A
  // hub set by someone else in the meantime is left as it is.
  if (pm_.preview.hub == &hub_) pm_.preview.hub = &pm_.preview.nullHub;
}

void ManagerFrame::closeEvent(QCloseEvent* e) {
  e->accept();
  // Ends the event loop that main() waits in, just as the editor's Exit entry does.
  QCoreApplication::quit();
}

}  // namespace vor
