#include "console/sdl/display_probe.h"

#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace console::sdl {

namespace {

// How long an X display may take to answer a connection before it counts as gone.
constexpr std::chrono::milliseconds display_answer_limit{900};

std::string environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Whether the X display in DISPLAY answers a connection within `limit`. Xlib waits for a
// server's answer without a time limit, so the connection is opened on a thread that is
// left behind when it takes too long (the run ends right after). True when Xlib is not
// there to ask: SDL then finds no X display by itself.
bool x_display_answers(std::chrono::milliseconds limit) {
  // Loaded, not linked: SDL loads the same library for its X11 driver.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (xlib == nullptr) return true;
  using OpenDisplay = void* (*)(const char*);
  using CloseDisplay = int (*)(void*);
  const auto open_display = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
  const auto close_display = reinterpret_cast<CloseDisplay>(dlsym(xlib, "XCloseDisplay"));
  if (open_display == nullptr || close_display == nullptr) return true;
  struct Answer {
    std::mutex mutex;
    std::condition_variable arrived;
    bool done = false;
  };
  const auto answer = std::make_shared<Answer>();
  std::thread([answer, open_display, close_display] {
    if (void* display = open_display(nullptr)) close_display(display);
    const std::lock_guard<std::mutex> lock(answer->mutex);
    answer->done = true;
    answer->arrived.notify_all();
  }).detach();
  std::unique_lock<std::mutex> lock(answer->mutex);
  return answer->arrived.wait_for(lock, limit, [&] { return answer->done; });
}

// Drivers that show nothing on any screen: SDL falls back to them when it finds no
// display.
bool shows_nothing(const char* driver) {
  return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0;
}

}  // namespace

WindowUnavailable window_unavailable(const std::string& reason) {
  return WindowUnavailable("cannot open a window (" + reason + "): run with --headless for a run without one");
}

void check_display_answers(const std::string& chosen_driver) {
  const std::string x_display = environment_value("DISPLAY");
  const bool tries_x11 = chosen_driver.empty() || chosen_driver.find("x11") != std::string::npos;
  if (!tries_x11 || x_display.empty() || x_display_answers(display_answer_limit)) return;
  if (!chosen_driver.empty() || environment_value("WAYLAND_DISPLAY").empty()) {
    throw window_unavailable("the display " + x_display + " does not answer");
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
}

void check_display_shown(const std::string& chosen_driver, const char* current_driver) {
  if (!chosen_driver.empty() || !shows_nothing(current_driver)) return;
  const std::string x_display = environment_value("DISPLAY");
  throw window_unavailable(x_display.empty() ? "no display" : "no display at " + x_display);
}

}  // namespace console::sdl
