// Whether a window can be shown at all. Without a display SDL falls back to a driver
// that draws into memory, and the program would wait for keys nobody can type; that is
// refused, as is an X display that does not answer its connection (a stopped server, a
// stale SSH forwarding), asked on a thread of its own with a time limit because Xlib
// would wait for good.
#pragma once

#include <string>

#include "console/sdl/sdl_backend.h"

namespace console::sdl {

// The error for a window that cannot be opened: the reason and the way out.
WindowUnavailable window_unavailable(const std::string& reason);

// Before SDL's video starts, with the driver SDL_VIDEODRIVER chose (empty: SDL's own
// choice): throws WindowUnavailable when the X display in DISPLAY does not answer, unless
// a Wayland desktop can be used instead (it may start its X server only when a client
// first connects), which it then chooses.
void check_display_answers(const std::string& chosen_driver);

// After SDL's video started on its own choice of driver: throws WindowUnavailable when
// that driver shows nothing on any screen. A chosen driver is taken as it is, even one
// that shows nothing (the tests run on the dummy driver).
void check_display_shown(const std::string& chosen_driver, const char* current_driver);

}  // namespace console::sdl
