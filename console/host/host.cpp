#include "console/host/host.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "console/headless/headless_backend.h"
#include "console/host/data_location.h"
#include "console/host/options.h"
#include "console/recording.h"
#include "console/sdl/sdl_backend.h"
#include "console/terminal/terminal_backend.h"

namespace console::host {

namespace {

constexpr int usage_error = 2;

struct OutputFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void write_text_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) throw OutputFailure("cannot write " + path);
}

// How pictures go into files: as shown (border and 4:3, `scale` x 640x480) or, with
// --native, the screen's own pixels one for one.
struct PictureFormat {
  int scale = 1;
  bool native = false;
};

void write_picture(const FrameSource& source, const std::string& path, PictureFormat format) {
  Frame frame;
  source.compose(frame, /*blink_visible=*/true);
  std::string error;
  if (format.native) {
    if (!write_png(frame.active, path, error)) throw OutputFailure(error);
    return;
  }
  Image shown;
  render_shown(frame, shown, shown_width * format.scale, shown_height * format.scale);
  if (!write_png(shown, path, error)) throw OutputFailure(error);
}

// Whether the mode bits let anyone write. They decide, not whether this process could
// (root can write anything), so a read-only file or directory is kept whoever runs.
bool has_write_bits(const std::filesystem::file_status& status) {
  using std::filesystem::perms;
  return (status.permissions() & (perms::owner_write | perms::group_write | perms::others_write)) != perms::none;
}

// The keys file, at most longest_key_script bytes of it: a regular file longer than that
// is refused before it is read, and a source without an end (a device, a pipe) once it
// has given more.
std::string read_keys_file(const std::string& path) {
  namespace fs = std::filesystem;
  const std::string failed = "cannot read keys file " + path;
  const std::invalid_argument too_long(failed + ": it is over 64 MB, the most a key script may be");
  std::error_code ignored;
  if (fs::is_directory(path, ignored)) throw std::invalid_argument(failed + ": it is a directory");
  std::string text;
  if (fs::is_regular_file(path, ignored)) {
    const auto size = fs::file_size(path, ignored);
    if (!ignored && size > longest_key_script) throw too_long;
    // Held in one piece of the file's size: a long script is not copied as it grows.
    if (!ignored) text.reserve(size);
  }
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::invalid_argument(failed + (errno ? std::string(": ") + std::strerror(errno) : ""));
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    const auto count = static_cast<std::size_t>(in.gcount());
    if (text.size() + count > longest_key_script) throw too_long;
    text.append(chunk, count);
  }
  if (in.bad()) throw std::invalid_argument(failed);
  return text;
}

KeyScript parse_script(const std::string& script, const std::string& where) {
  try {
    return parse_key_script(script);
  } catch (const std::invalid_argument& error) {
    throw std::invalid_argument(where + ": " + error.what());
  }
}

// An output file is checked before the program starts, so that a user does not work
// through a session only to lose what it was for. An existing file is opened for
// appending, which leaves it as it is; a new one is created and removed again.
void check_writable(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const std::string failed = "cannot write " + path;
  if (fs::is_directory(path, ignored)) throw std::invalid_argument(failed + ": it is a directory");
  const fs::file_status status = fs::status(path, ignored);
  if (fs::is_regular_file(status) && !has_write_bits(status)) throw std::invalid_argument(failed + ": it is read-only");
  if (!fs::exists(status)) {
    const fs::path directory = fs::path(path).parent_path();
    const fs::file_status place = fs::status(directory.empty() ? fs::path(".") : directory, ignored);
    if (fs::is_directory(place) && !has_write_bits(place)) {
      throw std::invalid_argument(failed + ": its directory is read-only");
    }
  }
  const bool existed = fs::exists(fs::symlink_status(path, ignored));
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) throw std::invalid_argument("cannot write " + path + ": " + std::strerror(errno));
  std::fclose(file);
  if (!existed) fs::remove(path, ignored);
}

// The snapshots directory is created, and a file is made in it and removed. When that
// fails, the directories it made are removed again.
void check_snapshots_directory(const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code error;
  const std::string cannot_create = "cannot create " + directory + ": ";
  const std::string cannot_write = "cannot write in " + directory + ": ";
  // The outermost directory that is not there yet, and the one that holds it.
  fs::path place = fs::absolute(directory, error).lexically_normal();
  if (!place.has_filename()) place = place.parent_path();
  fs::path made;
  while (!fs::exists(fs::symlink_status(place, error)) && place != place.parent_path()) {
    made = place;
    place = place.parent_path();
  }
  if (!made.empty() && fs::is_directory(place, error) && !has_write_bits(fs::status(place, error))) {
    throw std::invalid_argument(cannot_create + "the directory " + place.string() + " is read-only");
  }
  if (made.empty() && fs::is_directory(place, error) && !has_write_bits(fs::status(place, error))) {
    throw std::invalid_argument(cannot_write + "it is read-only");
  }
  auto refuse = [&](const std::string& message) {
    if (!made.empty()) fs::remove_all(made, error);
    throw std::invalid_argument(message);
  };
  fs::create_directories(directory, error);
  if (error) refuse(cannot_create + error.message());
  if (!fs::is_directory(directory, error)) refuse(cannot_create + "not a directory");
  const fs::path probe = fs::path(directory) / (".septet-probe-" + std::to_string(::getpid()));
  std::FILE* file = std::fopen(probe.c_str(), "wbx");
  if (!file) refuse(cannot_write + std::strerror(errno));
  std::fclose(file);
  fs::remove(probe, error);
}

void write_sound_log(const std::string& path, const std::vector<Tone>& tones) {
  // Line by line: a long run's log need not be held twice.
  std::ofstream out(path, std::ios::binary);
  char line[96];
  for (const Tone& tone : tones) {
    if (!out) break;
    std::snprintf(line, sizeof line, "%.3f %.2f %.3f\n", tone.start_ms, tone.frequency_hz, tone.duration_ms);
    out << line;
  }
  out.close();
  if (!out) throw OutputFailure("cannot write " + path);
}

// Runs the session, through a back-end that feeds `recording` when the run is recorded;
// the recording ends with the last program's final picture.
int run_recorded(Backend& backend, Recording* recording, SessionSettings settings, const Program* menu,
                 std::span<const Program> programs, const Program& first) {
  if (!recording) return run_session(backend, settings, menu, programs, first);
  RecordingBackend recorder(backend, *recording);
  settings.on_finish = [&, finish = std::move(settings.on_finish)](const Console& console) {
    recording->finish(&console, backend.now_ms());
    if (finish) finish(console);
  };
  return run_session(recorder, settings, menu, programs, first);
}

// What the host is doing, for the message when it runs out of memory.
using Stage = std::string;

// What a command line asks for, read and checked before anything runs.
struct Invocation {
  Options options;
  KeyScript script;
  const Program* first = nullptr;
};

// Reads the options, the program named, the key script, and checks every output place.
// A fault is std::invalid_argument; empty when --help or --version was answered.
std::optional<Invocation> parse_invocation(const std::string& command, const std::vector<std::string>& arguments,
                                           const Program* menu, std::span<const Program> programs,
                                           const Program* single, Stage& stage) {
  Invocation invocation;
  Options& options = invocation.options;
  options = parse_options(arguments);
  if (options.help) {
    std::cout << usage_text(command, menu != nullptr, programs);
    return std::nullopt;
  }
  if (options.version) {
    std::cout << command << " " << SEPTET_VERSION << "\n";
    return std::nullopt;
  }
  invocation.first = single ? single : menu;
  if (!options.positional.empty()) {
    if (!menu || options.positional.size() > 1) {
      throw std::invalid_argument("unexpected argument " + options.positional.back());
    }
    invocation.first = nullptr;
    for (const Program& program : programs) {
      if (program.name == options.positional.front()) invocation.first = &program;
    }
    if (!invocation.first) {
      throw std::invalid_argument("no program named " + options.positional.front() + "; the programs are " +
                                  program_names(programs));
    }
  }
  // A program drawn in graphics from its start cannot run in the terminal at all.
  if (options.terminal && invocation.first->graphics == GraphicsUse::throughout) {
    throw std::invalid_argument((single ? std::string() : invocation.first->name + " ") + needs_window_message());
  }
  stage = "reading the key script";
  if (options.keys) invocation.script = parse_script(*options.keys, "--keys");
  if (options.keys_file) {
    stage = "reading keys file " + *options.keys_file;
    invocation.script = parse_script(read_keys_file(*options.keys_file), "keys file " + *options.keys_file);
  }
  stage = "checking the output files";
  for (const auto& file :
       {options.screen_text_file, options.screenshot_file, options.sound_log_file, options.record_file}) {
    if (file) check_writable(*file);
  }
  if (options.snapshots_directory) check_snapshots_directory(*options.snapshots_directory);
  return invocation;
}

// The files a run writes as it goes and at its end, and the first that failed: a run
// whose output failed ends with the usage error's code after it has run.
class Outputs {
 public:
  explicit Outputs(const Options& options)
      : options_(options), format_{options.scale > 0 ? options.scale : 1, options.native} {}

  // At the end of the session: the screen text and the screenshot.
  void finish(const Console& console) {
    keep([&] {
      if (options_.screen_text_file) write_text_file(*options_.screen_text_file, console.screen_text());
      if (options_.screenshot_file) write_picture(console, *options_.screenshot_file, format_);
    });
  }
  // Headless: NNNN.txt and NNNN.png at every key wait.
  void watch_key_waits(HeadlessBackend& backend) {
    if (!options_.snapshots_directory) return;
    backend.on_key_wait([this](const FrameSource& source) {
      char name[16];
      std::snprintf(name, sizeof name, "%04d", ++snapshot_);
      const std::filesystem::path base = std::filesystem::path(*options_.snapshots_directory) / name;
      keep([&] {
        write_text_file(base.string() + ".txt", source.screen_text());
        write_picture(source, base.string() + ".png", format_);
      });
    });
  }
  void sound_log(const std::vector<Tone>& tones) {
    if (options_.sound_log_file) keep([&] { write_sound_log(*options_.sound_log_file, tones); });
  }
  // Made once the back-end is there, so that a window that cannot open leaves no file.
  Recording* start_recording() {
    if (options_.record_file && !recording_) {
      recording_ =
          std::make_unique<Recording>(*options_.record_file, shown_width * format_.scale, shown_height * format_.scale);
    }
    return recording_.get();
  }
  std::optional<std::string> error() const {
    if (error_) return error_;
    if (recording_ && recording_->error()) return *recording_->error();
    return std::nullopt;
  }

 private:
  template <typename Write>
  void keep(Write write) {
    try {
      write();
    } catch (const OutputFailure& failure) {
      if (!error_) error_ = failure.what();
    }
  }

  const Options& options_;
  PictureFormat format_;
  int snapshot_ = 0;
  std::unique_ptr<Recording> recording_;
  std::optional<std::string> error_;
};

SessionSettings session_settings(const Options& options, Outputs& outputs) {
  SessionSettings settings;
  settings.console.display = options.monochrome ? DisplayKind::monochrome : DisplayKind::colour;
  std::error_code error;
  settings.console.working_directory = std::filesystem::current_path(error);
  settings.console.data_directories = data_directories();
  settings.report_chains = options.headless;
  settings.wait_after_error = !options.headless;
  settings.on_finish = [&outputs](const Console& console) { outputs.finish(console); };
  return settings;
}

// The programs the run may start.
struct Collection {
  const Program* menu;
  std::span<const Program> programs;
};

int run_headless(Invocation& invocation, SessionSettings settings, Outputs& outputs, const Collection& collection) {
  HeadlessBackend backend(std::move(invocation.script));
  backend.keep_tones(invocation.options.sound_log_file.has_value());
  outputs.watch_key_waits(backend);
  const int exit_code = run_recorded(backend, outputs.start_recording(), std::move(settings), collection.menu,
                                     collection.programs, *invocation.first);
  outputs.sound_log(backend.tones());
  return exit_code;
}

int run_window(Invocation& invocation, SessionSettings settings, Outputs& outputs, const Collection& collection) {
  SdlBackend backend(WindowOptions{invocation.options.scale, invocation.options.fullscreen, "Septet"});
  return run_recorded(backend, outputs.start_recording(), std::move(settings), collection.menu, collection.programs,
                      *invocation.first);
}

// The text screen in the terminal the run was started from.
int run_terminal(Invocation& invocation, SessionSettings settings, Outputs& outputs, const Collection& collection) {
  TerminalBackend backend;
  return run_recorded(backend, outputs.start_recording(), std::move(settings), collection.menu, collection.programs,
                      *invocation.first);
}

int run_unguarded(int argc, char** argv, const Program* menu, std::span<const Program> programs, const Program* single,
                  Stage& stage) {
  const std::string command = single ? single->name : std::string("septet");
  std::optional<Invocation> invocation;
  try {
    invocation =
        parse_invocation(command, std::vector<std::string>(argv + 1, argv + argc), menu, programs, single, stage);
  } catch (const std::invalid_argument& error) {
    std::cerr << command << ": " << error.what() << "\n";
    return usage_error;
  }
  if (!invocation) return 0;

  Outputs outputs(invocation->options);
  SessionSettings settings = session_settings(invocation->options, outputs);
  const Collection collection{menu, programs};
  stage = "running " + invocation->first->name;
  int exit_code = 0;
  try {
    if (invocation->options.headless) {
      exit_code = run_headless(*invocation, std::move(settings), outputs, collection);
    } else if (invocation->options.terminal) {
      exit_code = run_terminal(*invocation, std::move(settings), outputs, collection);
    } else {
      exit_code = run_window(*invocation, std::move(settings), outputs, collection);
    }
  } catch (const GifError& error) {
    std::cerr << command << ": " << error.what() << "\n";
    return usage_error;
  } catch (const WindowUnavailable& error) {
    std::cerr << command << ": " << error.what() << "\n";
    return usage_error;
  } catch (const TerminalUnavailable& error) {
    std::cerr << command << ": " << error.what() << "\n";
    return usage_error;
  }
  if (const std::optional<std::string> error = outputs.error()) {
    std::cerr << command << ": " << *error << "\n";
    return usage_error;
  }
  return exit_code;
}

// No exception leaves the host: running out of memory, or any other failure of the
// standard library, is one line on standard error and exit code 1.
int run(int argc, char** argv, const Program* menu, std::span<const Program> programs, const Program* single) {
  const std::string command = single ? single->name : std::string("septet");
  Stage stage = "reading the command line";
  try {
    return run_unguarded(argc, argv, menu, programs, single, stage);
  } catch (const std::bad_alloc&) {
    std::cerr << command << ": out of memory while " << stage << "\n";
  } catch (const std::length_error&) {
    std::cerr << command << ": out of memory (a text or table too long) while " << stage << "\n";
  } catch (const std::exception& error) {
    std::cerr << command << ": " << error.what() << " (while " << stage << ")\n";
  } catch (...) {
    std::cerr << command << ": an unexpected failure while " << stage << "\n";
  }
  return 1;
}

}  // namespace

int run_program(int argc, char** argv, const Program& program) {
  return run(argc, argv, nullptr, std::span<const Program>(&program, 1), &program);
}

int run_collection(int argc, char** argv, const Program& menu, std::span<const Program> programs) {
  return run(argc, argv, &menu, programs, nullptr);
}

}  // namespace console::host
