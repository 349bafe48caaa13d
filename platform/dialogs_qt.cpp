#include "dialogs_qt.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "qtext.h"

namespace vor {

namespace {

// Room in a window manager's title bar beside the title: its icon and its buttons.
constexpr int kTitleBarButtons = 128;

// The width a box needs for its whole title: a window manager cuts a title that does not
// fit (Qt's own allowance for it is too small for most title bars).
int TitleWidth(const QWidget& box) {
  QFont font = box.font();
  font.setBold(true);
  // A box without a title of its own is titled with the program's name.
  const QString title =
      box.windowTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : box.windowTitle();
  return QFontMetrics(font).horizontalAdvance(title) + kTitleBarButtons;
}

}  // namespace

DialogAnswer QtDialogs::Message(const std::string& text, const std::string& title,
                                DialogButtons buttons, DialogIcon icon) {
  QMessageBox box;
  box.setText(ToQString(text));
  box.setWindowTitle(ToQString(title));
  switch (icon) {
    case DialogIcon::Information: box.setIcon(QMessageBox::Information); break;
    case DialogIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case DialogIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case DialogIcon::Question: box.setIcon(QMessageBox::Question); break;
    case DialogIcon::None: break;
  }
  switch (buttons) {
    case DialogButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case DialogButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case DialogButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case DialogButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case DialogButtons::RetryCancel:
      box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
      break;
    case DialogButtons::AbortRetryIgnore:
      box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
      break;
  }
  // A message box sizes itself to its layout: a strut in it keeps the box as wide as
  // its title needs.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(TitleWidth(box), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  if (answerMs_ >= 0) {
    QTimer::singleShot(answerMs_, &box, [&box] {
      QAbstractButton* b = box.defaultButton();
      if (!b && !box.buttons().isEmpty()) b = box.buttons().first();
      if (b) b->click();
    });
  }
  switch (box.exec()) {
    case QMessageBox::Cancel: return DialogAnswer::Cancel;
    case QMessageBox::Yes: return DialogAnswer::Yes;
    case QMessageBox::No: return DialogAnswer::No;
    case QMessageBox::Retry: return DialogAnswer::Retry;
    case QMessageBox::Ignore: return DialogAnswer::Ignore;
    case QMessageBox::Abort: return DialogAnswer::Abort;
    default: return DialogAnswer::Ok;
  }
}

std::optional<std::string> QtDialogs::Input(const std::string& prompt, const std::string& title,
                                            const std::string& initial) {
  QInputDialog box;
  box.setWindowTitle(ToQString(title));
  box.setLabelText(ToQString(prompt));
  box.setInputMode(QInputDialog::TextInput);
  box.setTextValue(ToQString(initial));
  // Its layout sets the dialog's size from its controls: the field keeps the room.
  if (auto* field = box.findChild<QLineEdit*>()) field->setMinimumWidth(TitleWidth(box));
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return FromQString(box.textValue());
}

std::optional<std::string> QtDialogs::OpenFileName(const std::string& title,
                                                   const std::string& folder) {
  QString s = QFileDialog::getOpenFileName(nullptr, ToQString(title), ToQString(folder));
  if (s.isEmpty()) return std::nullopt;
  return FromQString(s);
}

std::optional<std::string> QtDialogs::SaveFileName(const std::string& title,
                                                   const std::string& folder) {
  QString s = QFileDialog::getSaveFileName(nullptr, ToQString(title), ToQString(folder));
  if (s.isEmpty()) return std::nullopt;
  return FromQString(s);
}

std::optional<std::string> QtDialogs::ChooseFileName(const std::string& title,
                                                     const std::string& folder,
                                                     const std::string& filter) {
  // "Log Files (*.LOG)|*.log|All Files (*.*)|*.*" -> "Log Files (*.log)", "All Files (*)"
  QStringList filters;
  const QStringList parts = ToQString(filter).split('|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i].section(" (", 0, 0);
    QString pattern = parts[i + 1] == "*.*" ? QStringLiteral("*") : parts[i + 1];
    filters << name + " (" + pattern + ")";
  }
  QFileDialog d(nullptr, ToQString(title), ToQString(folder));
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::AnyFile);
  if (!filters.isEmpty()) d.setNameFilters(filters);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  return FromQString(d.selectedFiles().first());
}

}  // namespace vor
