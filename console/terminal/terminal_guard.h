// The terminal is put back as it was however a run ends: the normal end (the back-end's
// destructor calls ncurses' endwin, then release()), exit() from anywhere, a sanitizer's
// report, and the signals that end a process: Ctrl+C (SIGINT), SIGTERM, SIGHUP, SIGQUIT
// and the crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS).
//
// A signal handler may do little: it writes the bytes that leave the full-screen mode
// (worked out from terminfo beforehand, by arm()), sets the terminal's saved modes back
// with tcsetattr, and then lets the signal do what it would have done (the handler that
// was there before, a sanitizer's, or the default: the process ends by that signal).
//
// While the terminal shows the screen, standard error (when it is a terminal) goes to a
// holding file, so that a message printed during the run (a run-time error, a sanitizer
// report) does not land in the middle of the picture; it is written out, in order,
// once the terminal is back.
//
// One guard at a time: the state is the process's, as signal handlers need it.
#pragma once

#include <string>

namespace console::terminal {

class TerminalGuard {
 public:
  // Saves the modes of the terminal on `terminal_fd`, holds standard error back and
  // catches the signals (a signal the process ignores stays ignored).
  explicit TerminalGuard(int terminal_fd);
  // Restores the terminal itself when it is still armed, and releases.
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  // The terminal is in its full-screen mode now; `leave` is what takes it out again.
  void arm(const std::string& leave);
  // The terminal has been restored by the library: the signals are let go, and
  // standard error is given back with what was held written to it.
  void release();
};

}  // namespace console::terminal
