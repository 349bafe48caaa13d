// Vornodeterm: the 24-line host.
#include "build_profile.h"
#include "program_main.h"

int main(int argc, char** argv) { return vor::RunProgram(argc, argv, vor::BuildProfile()); }
