#include "console/session.h"

#include <cctype>
#include <cstdio>
#include <memory>

namespace console {

bool is_menu_name(std::string_view name) { return name == "MENU" || name == "menu" || name == "RETURN"; }

namespace {

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

const Program* find_program(std::span<const Program> programs, std::string_view name) {
  for (const Program& program : programs) {
    if (same_name(program.name, name)) return &program;
  }
  return nullptr;
}

// Shows a failure (a run-time error, a missing program) the way the classic run-time
// showed its errors: on the screen, on a line of its own, then waits for a key when
// asked. Text mode prints it in light grey on black; a graphics mode in its own text
// colour (its colour statement means other things). Keys typed ahead are thrown away
// first, so the message stands until a key is pressed after it.
void show_error(Console& console, const std::string& message, bool wait) {
  try {
    if (console.screen_mode() == 0) console.colour(7, 0);
    if (console.cursor_column() > 1) console.print_line();
    console.print_line(message);
    if (wait) {
      console.print("Press a key");
      console.flush_keys();
      console.read_key();
    }
  } catch (const RuntimeError&) {
    // The screen itself is in a state that cannot print: the message went to stderr.
  }
}

}  // namespace

int run_session(Backend& backend, const SessionSettings& settings, const Program* menu,
                std::span<const Program> programs, const Program& first) {
  const Program* current = &first;
  std::string chained_from;
  std::unique_ptr<Console> console;
  int exit_code = 0;
  auto finish = [&](int code) {
    if (settings.on_finish && console) settings.on_finish(*console);
    return code;
  };

  for (;;) {
    // One console per program. The old one is gone before the next attaches itself to
    // the back-end, and whatever it still had queued or sounding stops with it.
    if (console) {
      console.reset();
      backend.stop_sound();
    }
    ConsoleSettings console_settings = settings.console;
    console_settings.counts_per_ms = current->counts_per_ms;
    console_settings.chained_from = chained_from;
    backend.program_started(current == menu ? std::string_view{} : std::string_view(current->name));
    console = std::make_unique<Console>(backend, console_settings);
    // What ended the program when it failed: shown on its screen, then the menu.
    std::string failure;
    try {
      current->run(*console);
      // A program that returns has ended; the menu returns when the user leaves it.
      return finish(0);
    } catch (const ChainRequest& chain) {
      chained_from = current->name;
      if (settings.report_chains) {
        std::printf("chain: %s\n", chain.program.c_str());
        std::fflush(stdout);
      }
      if (is_menu_name(chain.program)) {
        if (!menu) return finish(0);
        current = menu;
      } else if (const Program* next = find_program(programs, chain.program)) {
        current = next;
      } else {
        failure = "Cannot start program " + chain.program + ": not in this collection";
        std::fprintf(stderr, "%s: %s\n", current->name.c_str(), failure.c_str());
      }
    } catch (const RunEnded& ended) {
      exit_code = ended.exit_code;
      if (!ended.message.empty()) std::fprintf(stderr, "%s: %s\n", current->name.c_str(), ended.message.c_str());
      return finish(exit_code);
    } catch (const RuntimeError& error) {
      failure = error.what();
      std::fprintf(stderr, "%s: run-time error: %s\n", current->name.c_str(), error.what());
    }
    if (failure.empty()) continue;
    // A failed program of the collection goes back to the menu, with that program
    // chosen; the user reads the message first, whatever the back-end. Run on its own
    // (or when the menu itself failed) it ends the run with exit code 1.
    const bool back_to_menu = menu && current != menu;
    try {
      show_error(*console, failure, settings.wait_after_error || back_to_menu);
    } catch (const RunEnded&) {
      return finish(1);
    }
    if (!back_to_menu) return finish(1);
    chained_from = current->name;
    current = menu;
  }
}

}  // namespace console
