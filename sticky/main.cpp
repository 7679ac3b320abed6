/*
 * Hands the lesson's descriptor to the console host, whose result becomes the exit status.
 */
#include "console/host/host.h"
#include "sticky/program.h"

int main(int argc, char** argv) { return console::host::run_program(argc, argv, sticky::program()); }
