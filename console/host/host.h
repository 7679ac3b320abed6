// The command line around a session: parses the options every program takes, picks the
// window, the terminal or the headless back-end, runs the session and writes the
// requested files.
// A program's main() is one call of run_program; the collection's menu calls
// run_collection.
#pragma once

#include <span>

#include "console/session.h"

namespace console::host {

int run_program(int argc, char** argv, const Program& program);

// `septet [PROGRAM] [OPTIONS]`: the menu, or the named program started from it.
int run_collection(int argc, char** argv, const Program& menu, std::span<const Program> programs);

}  // namespace console::host
