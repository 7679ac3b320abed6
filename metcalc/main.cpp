#include "console/host/host.h"
#include "metcalc/metcalc_screens.h"
int main(int argc, char** argv) { return console::host::run_program(argc, argv, {"metcalc", "Weather conversions", metcalc::run}); }
