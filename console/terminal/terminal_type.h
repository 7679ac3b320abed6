// The terminal's type checked against terminfo before ncurses takes the terminal over:
// a newterm that fails leaves memory behind, and one that succeeds on a terminal that
// cannot place the cursor would draw nonsense.
#pragma once

#include <optional>
#include <string>

namespace console::terminal {

// Why the terminal type cannot be used (terminfo does not know it, or it cannot place
// the cursor); nullopt when it can.
std::optional<std::string> terminal_type_problem(const std::string& type, int terminal_fd);

}  // namespace console::terminal
