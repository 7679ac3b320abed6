/*
 * Runs the comets program under the console host and returns its result.
 */
#include "comets/program.h"
#include "console/host/host.h"

int main(int argc, char** argv) { return console::host::run_program(argc, argv, comets::program()); }
