#include "console/host/host.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "console/headless/headless_backend.h"
#include "console/host/data_location.h"
#include "console/options.h"
#include "console/sdl/sdl_backend.h"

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

std::string read_keys_file(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    throw std::invalid_argument("cannot read keys file " + path + ": it is a directory");
  }
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::invalid_argument("cannot read keys file " + path +
                                (errno ? std::string(": ") + std::strerror(errno) : ""));
  }
  // Read in one piece of the file's size: a long script is held once, not copied.
  std::string text;
  if (const auto size = std::filesystem::file_size(path, ignored); !ignored) text.reserve(size);
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) text.append(chunk, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw std::invalid_argument("cannot read keys file " + path);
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
  if (fs::is_directory(path, ignored)) throw std::invalid_argument("cannot write " + path + ": it is a directory");
  const bool existed = fs::exists(fs::symlink_status(path, ignored));
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) throw std::invalid_argument("cannot write " + path + ": " + std::strerror(errno));
  std::fclose(file);
  if (!existed) fs::remove(path, ignored);
}

// The snapshots directory is created, and a file is made in it and removed.
void check_snapshots_directory(const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(directory, error);
  if (error) throw std::invalid_argument("cannot create " + directory + ": " + error.message());
  if (!fs::is_directory(directory, error))
    throw std::invalid_argument("cannot create " + directory + ": not a directory");
  const fs::path probe = fs::path(directory) / (".septet-probe-" + std::to_string(::getpid()));
  std::FILE* file = std::fopen(probe.c_str(), "wbx");
  if (!file) throw std::invalid_argument("cannot write in " + directory + ": " + std::strerror(errno));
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

int run(int argc, char** argv, const Program* menu, std::span<const Program> programs, const Program* single) {
  const std::string command = single ? single->name : std::string("septet");
  std::vector<std::string> arguments(argv + 1, argv + argc);
  Options options;
  KeyScript script;
  const Program* first = single ? single : menu;
  try {
    options = parse_options(arguments);
    if (options.help) {
      std::cout << usage_text(command, menu != nullptr, programs);
      return 0;
    }
    if (options.version) {
      std::cout << command << " " << SEPTET_VERSION << "\n";
      return 0;
    }
    if (!options.positional.empty()) {
      if (!menu || options.positional.size() > 1)
        throw std::invalid_argument("unexpected argument " + options.positional.back());
      first = nullptr;
      for (const Program& program : programs) {
        if (program.name == options.positional.front()) first = &program;
      }
      if (!first) {
        throw std::invalid_argument("no program named " + options.positional.front() + "; the programs are " +
                                    program_names(programs));
      }
    }
    if (options.keys) script = parse_script(*options.keys, "--keys");
    if (options.keys_file) script = parse_script(read_keys_file(*options.keys_file), "keys file " + *options.keys_file);
    for (const auto& file : {options.screen_text_file, options.screenshot_file, options.sound_log_file}) {
      if (file) check_writable(*file);
    }
    if (options.snapshots_directory) check_snapshots_directory(*options.snapshots_directory);
  } catch (const std::invalid_argument& error) {
    std::cerr << command << ": " << error.what() << "\n";
    return usage_error;
  }

  SessionSettings settings;
  settings.console.display = options.monochrome ? DisplayKind::monochrome : DisplayKind::colour;
  {
    std::error_code error;
    settings.console.working_directory = std::filesystem::current_path(error);
  }
  settings.console.data_directories = data_directories();
  settings.report_chains = options.headless;
  settings.wait_after_error = !options.headless;
  const PictureFormat picture_format{options.scale > 0 ? options.scale : 1, options.native};
  std::optional<std::string> output_error;
  settings.on_finish = [&](const Console& console) {
    try {
      if (options.screen_text_file) write_text_file(*options.screen_text_file, console.screen_text());
      if (options.screenshot_file) write_picture(console, *options.screenshot_file, picture_format);
    } catch (const OutputFailure& error) {
      output_error = error.what();
    }
  };

  int exit_code = 0;
  try {
    if (options.headless) {
      HeadlessBackend backend(std::move(script));
      backend.keep_tones(options.sound_log_file.has_value());
      int snapshot = 0;
      if (options.snapshots_directory) {
        backend.on_key_wait([&](const FrameSource& source) {
          char name[16];
          std::snprintf(name, sizeof name, "%04d", ++snapshot);
          const std::filesystem::path base = std::filesystem::path(*options.snapshots_directory) / name;
          try {
            write_text_file(base.string() + ".txt", source.screen_text());
            write_picture(source, base.string() + ".png", picture_format);
          } catch (const OutputFailure& error) {
            if (!output_error) output_error = error.what();
          }
        });
      }
      exit_code = run_session(backend, settings, menu, programs, *first);
      if (options.sound_log_file) {
        try {
          write_sound_log(*options.sound_log_file, backend.tones());
        } catch (const OutputFailure& error) {
          output_error = error.what();
        }
      }
    } else {
      SdlBackend backend(WindowOptions{options.scale, options.fullscreen, "Septet"});
      exit_code = run_session(backend, settings, menu, programs, *first);
    }
  } catch (const WindowUnavailable& error) {
    std::cerr << command << ": " << error.what() << "\n";
    return usage_error;
  } catch (const std::exception& error) {
    std::cerr << command << ": " << error.what() << "\n";
    return 1;
  }
  if (output_error) {
    std::cerr << command << ": " << *output_error << "\n";
    return usage_error;
  }
  return exit_code;
}

}  // namespace

int run_program(int argc, char** argv, const Program& program) {
  return run(argc, argv, nullptr, std::span<const Program>(&program, 1), &program);
}

int run_collection(int argc, char** argv, const Program& menu, std::span<const Program> programs) {
  return run(argc, argv, &menu, programs, nullptr);
}

}  // namespace console::host
