// Apart from the back-end: term.h defines macros by the names of the terminfo
// capabilities (lines, columns, ...).
#define NCURSES_WIDECHAR 1
#include "console/terminal/terminal_type.h"

#include <curses.h>
#include <term.h>

namespace console::terminal {

std::optional<std::string> terminal_type_problem(const std::string& type, int terminal_fd) {
  int status = 0;
  if (setupterm(type.c_str(), terminal_fd, &status) != OK) return "terminfo does not know it";
  const char* placing = tigetstr("cup");
  const bool places_cursor = placing != nullptr && placing != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (!places_cursor) return "it cannot place the cursor";
  return std::nullopt;
}

}  // namespace console::terminal
