/*
 * Hands the word quiz's program descriptor to the console's host.
 */
#include "console/host/host.h"
#include "wordquiz/program.h"

int main(int argc, char** argv) { return console::host::run_program(argc, argv, wordquiz::program()); }
