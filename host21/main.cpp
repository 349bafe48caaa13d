// VorlashBBS: the 21-line host.
#include "line_host_program.h"
#include "program_main.h"

int main(int argc, char** argv) { return vor::RunProgram(argc, argv, vor::host21::AppProfile()); }
