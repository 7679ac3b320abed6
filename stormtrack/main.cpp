/*
 * Hands the storm tracker's descriptor to the console host, whose result becomes the exit status.
 */
#include "console/host/host.h"
#include "stormtrack/program.h"

int main(int argc, char** argv) { return console::host::run_program(argc, argv, stormtrack::program()); }
