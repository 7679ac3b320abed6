// The collection's menu: lists the programs and chains to the one chosen. Escape leaves.
// Where the graphics modes cannot be shown (the terminal), the programs that need them
// are marked; one that needs them throughout is not started: the menu says why.
#pragma once

#include <span>

#include "console/console.h"
#include "console/session.h"

namespace launcher {

void run_menu(console::Console& console, std::span<const console::Program> programs);

// The menu as a program of the session, over the whole collection.
const console::Program& menu_program();

}  // namespace launcher
