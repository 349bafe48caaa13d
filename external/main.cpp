// EXTERNALVORLASH: the BASIC console beside a host, reaching it through the exchange folder.
#include "program_main.h"
#include "runner_registry.h"

int main(int argc, char** argv) { return vor::RunProgram(argc, argv, vor::RunnerAppProfile()); }
