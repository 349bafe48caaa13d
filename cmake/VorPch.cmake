# Precompiled headers: the standard, Qt and GoogleTest headers that nearly every source
# includes are parsed once per build, not once per source. Three sets, each compiled once
# in a target of its own and reused by every target whose flags match:
#   core     the standard library and Qt Core, for the plain logic libraries;
#   widgets  core and Qt Widgets, for the windows and the programs;
#   tests    widgets and GoogleTest, for the test programs (tests/ sets it up,
#            as the tests are compiled with flags of their own).
# A set holds only what its users may include anyway, so a logic library still sees no
# window header. Every source keeps its own includes: -DVOR_PCH=OFF builds without.
option(VOR_PCH "Precompile the common standard, Qt and GoogleTest headers" ON)

set(VOR_PCH_core
  <algorithm> <array> <cerrno> <charconv> <chrono> <cmath> <cstdint> <cstdio> <cstdlib>
  <cstring> <deque> <filesystem> <fstream> <functional> <map> <memory> <optional> <set>
  <sstream> <string> <string_view> <system_error> <utility> <vector>
  <QCoreApplication> <QDir> <QElapsedTimer> <QObject> <QPointer> <QString>
  <QStringList> <QTimer>)
set(VOR_PCH_widgets ${VOR_PCH_core}
  <QAction> <QApplication> <QCloseEvent> <QComboBox> <QDialog> <QEvent> <QFontMetrics>
  <QGridLayout> <QGuiApplication> <QHBoxLayout> <QImage> <QKeyEvent> <QLabel>
  <QLineEdit> <QListWidget> <QMainWindow> <QMenu> <QMenuBar> <QMouseEvent> <QPainter>
  <QPlainTextEdit> <QPushButton> <QRadioButton> <QScrollBar> <QVBoxLayout> <QWidget>)
# Not QTest: its headers read QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR, which
# differ in each test program, and a precompiled header only serves where the macros it
# was made with are the same.
set(VOR_PCH_tests ${VOR_PCH_widgets} <QProcess> <gtest/gtest.h>)

# vor_pch_set(<set> <libs>...): the target vor_pch_<set> that compiles the set once, with
# the flags that linking <libs> gives.
function(vor_pch_set set)
  if(NOT VOR_PCH)
    return()
  endif()
  add_library(vor_pch_${set} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_stub.cpp)
  target_link_libraries(vor_pch_${set} PRIVATE ${ARGN})
  target_precompile_headers(vor_pch_${set} PRIVATE ${VOR_PCH_${set}})
endfunction()

# vor_use_pch(<set> <target>...): the targets reuse that set.
function(vor_use_pch set)
  if(NOT VOR_PCH)
    return()
  endif()
  foreach(target ${ARGN})
    target_precompile_headers(${target} REUSE_FROM vor_pch_${set})
  endforeach()
endfunction()
