// The caller's windows: the BBS window with its menu bar, the terminal launcher and the
// login dialog. Their logic lives in caller_side.h.
#pragma once

#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>
#include <string>
#include <vector>

#include "console_window.h"
#include "window_clock.h"

namespace vor {

struct Host;
class HostWindows;

// bbswindow: the host's pages, and the keywords the caller types.
class BbsWindow : public QWidget {
 public:
  BbsWindow(Host& host, HostWindows& windows, QWidget* parent = nullptr);
  WindowTimer& RepaintTimer() { return timer_; }
  // One tick of the repaint timer: trims the page text and prints it.
  void Repaint();
  const std::string& Printed() const { return screen_.Screen(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void moveEvent(QMoveEvent*) override;
  void showEvent(QShowEvent*) override;
  // Menus of the window's own (a build without the menu-bar window); the page text
  // starts below them.
  QMenuBar* OwnMenuBar();

  Host& host_;
  HostWindows& windows_;

 private:
  void PlaceMenuBar();

  WindowTimer timer_{host_};
  PrintedScreen screen_;  // the page as printed
  QMenuBar* ownMenus_ = nullptr;
  PrintedScreen::Layout Printing() const;
};

// frmvorbbsmenu1: the bar of menus just above the BBS window.
class MenuBarWindow : public QWidget {
 public:
  MenuBarWindow(HostWindows& windows, QWidget* parent = nullptr);
};

// frmtermWonshow1: shows terminal windows and settings dialogs by number.
class TerminalLauncherWindow : public QWidget {
 public:
  TerminalLauncherWindow(HostWindows& windows, QWidget* parent = nullptr);
  QLineEdit* numberBox() { return number_; }
  QPushButton* button(const QString& caption);

 private:
  HostWindows& windows_;
  QLineEdit* number_;
};

// BBSLOGINFRM: sends the user name and password to the host.
class LoginDialog : public QWidget {
 public:
  LoginDialog(Host& host, QWidget* parent = nullptr);
  QLineEdit* userBox() { return user_; }
  QLineEdit* passwordBox() { return password_; }
  QPushButton* loginButton() { return login_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  Host& host_;
  QLineEdit* user_;
  QLineEdit* password_;
  QPushButton* login_;
};

// Registers these windows with the host's windows.
void RegisterCallerWindows(Host& host, HostWindows& windows);

}  // namespace vor
