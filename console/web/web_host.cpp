#include "console/web/web_host.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/host/options.h"
#include "console/web/stored_file_system.h"
#include "console/web/web_backend.h"

// The page's side, in septet_library.js.
extern "C" {
// Asyncify: writes the page's files to the browser's storage. 0, or why it failed: 1 the
// storage is full, 2 the browser refuses the page its storage, 3 another failure.
int septet_persist_storage();
// The page says so, and that a key starts the collection again.
void septet_session_ended(int exit_code);
}

namespace console::web {

namespace {

int persist_storage() {
  switch (septet_persist_storage()) {
    case 0: return 0;
    case 1: return ENOSPC;
    case 2: return EACCES;
    default: return EIO;
  }
}

// The program the page's address names, or the menu.
const Program& first_program(int argc, char** argv, const Program& menu, std::span<const Program> programs,
                             DisplayKind& display) {
  try {
    const Options options = parse_options(std::vector<std::string>(argv + 1, argv + argc));
    if (options.monochrome) display = DisplayKind::monochrome;
    for (const std::string& name : options.positional) {
      for (const Program& program : programs) {
        if (program.name == name) return program;
      }
      std::fprintf(stderr, "septet: no program named %s; the programs are %s\n", name.c_str(),
                   program_names(programs).c_str());
    }
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "septet: %s\n", error.what());
  }
  return menu;
}

}  // namespace

int run_collection(int argc, char** argv, const Program& menu, std::span<const Program> programs) {
  WebBackend backend;
  StoredFileSystem files(real_file_system(), persist_storage);
  SessionSettings settings;
  const Program* first = &first_program(argc, argv, menu, programs, settings.console.display);
  settings.console.working_directory = storage_directory;
  settings.console.data_directories = {data_directory};
  settings.console.file_system = &files;
  settings.wait_after_error = true;
  for (;;) {
    const int exit_code = run_session(backend, settings, &menu, programs, *first);
    septet_session_ended(exit_code);
    KeyQueue keys;
    backend.wait_for_key(keys);
    first = &menu;
  }
}

}  // namespace console::web
