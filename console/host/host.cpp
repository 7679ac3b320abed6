#include "console/host/host.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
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

void write_picture(const FrameSource& source, const std::string& path, int scale) {
  Frame frame;
  source.compose(frame, /*blink_visible=*/true);
  Image shown;
  render_shown(frame, shown, shown_width * scale, shown_height * scale);
  std::string error;
  if (!write_png(shown, path, error)) throw OutputFailure(error);
}

std::string read_keys_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::invalid_argument("cannot read keys file " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string sound_log_text(const std::vector<Tone>& tones) {
  std::string text;
  char line[96];
  for (const Tone& tone : tones) {
    std::snprintf(line, sizeof line, "%.3f %.2f %.3f\n", tone.start_ms, tone.frequency_hz, tone.duration_ms);
    text += line;
  }
  return text;
}

int run(int argc, char** argv, const Program* menu, std::span<const Program> programs,
        const Program* single) {
  const std::string command = single ? single->name : std::string("septet");
  std::vector<std::string> arguments(argv + 1, argv + argc);
  Options options;
  std::vector<ScriptStep> script;
  const Program* first = single ? single : menu;
  try {
    options = parse_options(arguments);
    if (options.help) {
      std::cout << usage_text(command, menu != nullptr);
      return 0;
    }
    if (options.version) {
      std::cout << command << " " << SEPTET_VERSION << "\n";
      return 0;
    }
    if (!options.positional.empty()) {
      if (!menu || options.positional.size() > 1) throw std::invalid_argument("unexpected argument " + options.positional.back());
      first = nullptr;
      for (const Program& program : programs) {
        if (program.name == options.positional.front()) first = &program;
      }
      if (!first) throw std::invalid_argument("no program named " + options.positional.front());
    }
    if (options.keys) script = parse_key_script(*options.keys);
    if (options.keys_file) script = parse_key_script(read_keys_file(*options.keys_file));
    if (options.snapshots_directory) {
      std::error_code error;
      std::filesystem::create_directories(*options.snapshots_directory, error);
      if (error) throw std::invalid_argument("cannot create " + *options.snapshots_directory + ": " + error.message());
    }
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
  const int file_scale = options.scale > 0 ? options.scale : 1;
  std::optional<std::string> output_error;
  settings.on_finish = [&](const Console& console) {
    try {
      if (options.screen_text_file) write_text_file(*options.screen_text_file, console.screen_text());
      if (options.screenshot_file) write_picture(console, *options.screenshot_file, file_scale);
    } catch (const OutputFailure& error) {
      output_error = error.what();
    }
  };

  int exit_code = 0;
  try {
    if (options.headless) {
      HeadlessBackend backend(std::move(script));
      int snapshot = 0;
      if (options.snapshots_directory) {
        backend.on_key_wait([&](const FrameSource& source) {
          char name[16];
          std::snprintf(name, sizeof name, "%04d", ++snapshot);
          const std::filesystem::path base = std::filesystem::path(*options.snapshots_directory) / name;
          try {
            write_text_file(base.string() + ".txt", source.screen_text());
            write_picture(source, base.string() + ".png", file_scale);
          } catch (const OutputFailure& error) {
            if (!output_error) output_error = error.what();
          }
        });
      }
      exit_code = run_session(backend, settings, menu, programs, *first);
      if (options.sound_log_file) {
        try {
          write_text_file(*options.sound_log_file, sound_log_text(backend.tones()));
        } catch (const OutputFailure& error) {
          output_error = error.what();
        }
      }
    } else {
      SdlBackend backend(WindowOptions{options.scale > 0 ? options.scale : 2, options.fullscreen,
                                              first == menu ? std::string("Septet") : "Septet: " + first->name});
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
