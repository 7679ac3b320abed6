#include "console/terminal/terminal_guard.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace console::terminal {

namespace {

constexpr int caught_signals[] = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,
                                  SIGFPE, SIGILL,  SIGABRT, SIGTRAP, SIGSYS};
constexpr int signal_count = 65;  // above every signal number caught

// The process's guard state: written before the handlers are installed, read by them.
struct State {
  bool active = false;
  int terminal_fd = -1;
  termios saved{};
  bool have_saved = false;
  char leave[1024]{};
  std::size_t leave_length = 0;
  volatile std::sig_atomic_t armed = 0;         // the terminal shows the screen
  volatile std::sig_atomic_t real_stderr = -1;  // the original standard error, while held
  int held_stderr = -1;                         // where standard error goes meanwhile
  struct sigaction previous[signal_count] {};
  bool installed[signal_count]{};
  bool own_signal_stack = false;
};
State state;

// A stack for the handlers, so that they run after a stack overflow too.
alignas(16) char signal_stack[1 << 16];

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

// Async-signal-safe from here to restore_terminal.
void give_back_stderr() {
  const int real = state.real_stderr;
  if (real < 0) return;
  state.real_stderr = -1;
  dup2(real, STDERR_FILENO);
  close(real);
  const int held = state.held_stderr;
  if (held < 0) return;
  state.held_stderr = -1;
  if (lseek(held, 0, SEEK_SET) == 0) {
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(held, buffer, sizeof buffer)) > 0) {
      write_all(STDERR_FILENO, buffer, static_cast<std::size_t>(count));
    }
  }
  close(held);
}

void restore_terminal() {
  if (state.armed) {
    state.armed = 0;
    write_all(state.terminal_fd, state.leave, state.leave_length);
    if (state.have_saved) tcsetattr(state.terminal_fd, TCSANOW, &state.saved);
  }
  give_back_stderr();
}

bool is_fault(int signal_number) {
  return signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGFPE || signal_number == SIGILL;
}

void on_signal(int signal_number, siginfo_t* info, void*) {
  const int saved_errno = errno;
  restore_terminal();
  // The signal's own action again: the handler there before, or the default.
  if (signal_number > 0 && signal_number < signal_count)
    sigaction(signal_number, &state.previous[signal_number], nullptr);
  // A fault comes back by itself when the faulting instruction runs again; a signal that
  // was sent is sent again (it stays blocked, so pending, until this handler returns).
  const bool comes_back = is_fault(signal_number) && info != nullptr && info->si_code > 0;
  if (!comes_back) raise(signal_number);
  errno = saved_errno;
}

void on_exit() {
  if (state.active) restore_terminal();
}

void on_sanitizer_death() { restore_terminal(); }

// The sanitizers end a process after a report without a signal; they call a death
// callback first. Each sanitizer run-time in the process has its own (GCC loads ASan and
// UBSan as two libraries), so it is set in every loaded object that has one; none in a
// build without sanitizers.
void set_sanitizer_death_callbacks(void (*callback)()) {
  std::vector<std::string> objects;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name != nullptr ? info->dlpi_name : "");
        return 0;
      },
      &objects);
  using SetDeathCallback = void (*)(void (*)());
  std::vector<SetDeathCallback> setters;
  for (const std::string& object : objects) {
    void* handle = dlopen(object.empty() ? nullptr : object.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) continue;
    if (void* symbol = dlsym(handle, "__sanitizer_set_death_callback")) {
      const auto setter = reinterpret_cast<SetDeathCallback>(symbol);
      if (std::find(setters.begin(), setters.end(), setter) == setters.end()) setters.push_back(setter);
    }
    dlclose(handle);
  }
  for (const SetDeathCallback setter : setters) setter(callback);
}

}  // namespace

TerminalGuard::TerminalGuard(int terminal_fd) {
  if (state.active) throw std::logic_error("one terminal guard at a time");
  state = State{};
  state.active = true;
  state.terminal_fd = terminal_fd;
  state.have_saved = tcgetattr(terminal_fd, &state.saved) == 0;

  if (isatty(STDERR_FILENO)) {
    const int held = memfd_create("septet-standard-error", MFD_CLOEXEC);
    const int real = held >= 0 ? fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3) : -1;
    if (held >= 0 && real >= 0 && dup2(held, STDERR_FILENO) >= 0) {
      state.held_stderr = held;
      state.real_stderr = real;
    } else {
      if (held >= 0) close(held);
      if (real >= 0) close(real);
    }
  }

  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t own{};
    own.ss_sp = signal_stack;
    own.ss_size = sizeof signal_stack;
    state.own_signal_stack = sigaltstack(&own, nullptr) == 0;
  }
  static const bool exit_registered = std::atexit(on_exit) == 0;
  (void)exit_registered;
  set_sanitizer_death_callbacks(on_sanitizer_death);

  for (int signal_number : caught_signals) {
    struct sigaction previous {};
    if (sigaction(signal_number, nullptr, &previous) != 0) continue;
    if (previous.sa_handler == SIG_IGN && !(previous.sa_flags & SA_SIGINFO)) continue;
    struct sigaction action {};
    action.sa_sigaction = on_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    state.previous[signal_number] = previous;
    state.installed[signal_number] = sigaction(signal_number, &action, nullptr) == 0;
  }
}

TerminalGuard::~TerminalGuard() {
  // Gone without release(): the terminal was left in its full-screen mode.
  if (state.active) restore_terminal();
  release();
}

void TerminalGuard::arm(const std::string& leave) {
  const std::size_t length = std::min(leave.size(), sizeof state.leave);
  std::memcpy(state.leave, leave.data(), length);
  state.leave_length = length;
  state.armed = 1;
}

void TerminalGuard::release() {
  if (!state.active) return;
  state.armed = 0;  // the library has restored the terminal itself
  for (int signal_number : caught_signals) {
    if (state.installed[signal_number]) sigaction(signal_number, &state.previous[signal_number], nullptr);
    state.installed[signal_number] = false;
  }
  set_sanitizer_death_callbacks(nullptr);
  if (state.own_signal_stack) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    state.own_signal_stack = false;
  }
  give_back_stderr();
  state.active = false;
}

}  // namespace console::terminal
