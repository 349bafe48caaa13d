// Vornodeterm: the 24-line host.
#include <QApplication>

#include "program_main.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return vor::RunProgram(app, argc, argv, vor::BuildProfile());
}
