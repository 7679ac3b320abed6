/*
 * Hands the metcalc descriptor to the console host and returns its exit code.
 */
#include "console/host/host.h"
#include "metcalc/program.h"

int main(int argc, char** argv) { return console::host::run_program(argc, argv, metcalc::program()); }
