// The SDL2 window back-end.
//
// Picture: the console composes its frame; a PictureScaler scales it in software into
// the largest 4:3 rectangle of the window, black bars around it. At a whole scale (the
// default size, and --scale N) the window's pixels are the headless screenshot's pixels
// at the same size; at any other size (a resized or fullscreen window) the picture is
// scaled by the largest whole factor that fits and then filtered linearly to the size,
// so that every source pixel looks the same size and none is lost. The window starts at
// the largest scale that fits the display and cannot be made smaller than scale 1.
// The scaler renders straight into the window surface (on X11 shared memory with the
// server, no GPU work; a renderer would cost a software rasterizer pass per frame on
// machines without a GPU, and a full-window present each time); it keeps tables of the
// picture's columns and rows and two scaled rows, no picture of its own. A redraw
// happens only when the console's generation changes or the blink phase flips (250 ms
// each way), and then only the part of the picture whose active pixels changed is
// redrawn and sent, so a blinking cursor in an idle window costs next to nothing. A
// program that draws without waiting is shown at most once a display frame (at most 60
// a second): picture_changed compares the clock with the time of the next frame and
// does nothing else until then.
//
// Time: all waits sleep in SDL_WaitEventTimeout, never longer than the next blink flip;
// a program's tight key-poll loop is slowed to about one poll a millisecond.
//
// Events: between waits, at each frame, the window's own events are handled (a resize,
// the window manager's ping) so the window stays responsive; keys and a close stay in
// SDL's queue in their order for the next wait or poll. Mouse events are switched off:
// nothing uses them, and they would fill the queue during a long drawing.
//
// No display: SDL would fall back to a driver that draws into memory, and the program
// would wait for keys nobody can type; that is refused, as is an X display that does not
// answer its connection (a stopped server, a stale SSH forwarding), tested on a thread
// of its own with a time limit because Xlib would wait for good.
//
// Keys: printable characters come from text input (UTF-8 to code page 437); Enter,
// Backspace, Tab, Escape, Ctrl+letter and the extended keys come from key presses.
// Alt+Enter and F11 toggle desktop fullscreen and never reach the program.
//
// Sound: a square wave like the PC speaker (console/sound/square_wave.h). Tones are
// queued under a mutex; the audio callback plays them back to back. A gap the console
// scheduled between two tones is measured in the stream's own samples, so music keeps
// its rhythm whatever the latency; the square is box-filtered and ramped, so there are
// no clicks.
#include "console/sdl/sdl_backend.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "console/cp437.h"
#include "console/picture_scaler.h"
#include "console/sound/square_wave.h"

namespace console {

namespace {

constexpr double blink_phase_ms = 250;       // visible 250 ms, hidden 250 ms: 2 Hz
constexpr int tight_poll_count = 100;        // empty polls in a row before polls sleep
constexpr double tight_poll_gap_ms = 2;      // polls closer than this are in a tight loop
constexpr int fastest_frame_rate = 60;       // redraws between waits, at most, a second
constexpr int slowest_sane_frame_rate = 30;  // a display reporting less is not believed
// The window's own default size: the largest scale up to this that fits the display,
// leaving room for a title bar (SDL learns the real one only once the window is shown).
constexpr int largest_window_scale = 8;
constexpr int title_bar_allowance = 40;
// How long an X display may take to answer a connection before it counts as gone.
constexpr std::chrono::milliseconds display_answer_limit{900};

// Sends standard error to /dev/null for its lifetime.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null_device = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null_device >= 0) dup2(null_device, STDERR_FILENO);
    if (null_device >= 0) close(null_device);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

WindowUnavailable window_unavailable(const std::string& reason) {
  return WindowUnavailable("cannot open a window (" + reason + "): run with --headless for a run without one");
}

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

void push_key(KeyQueue& keys, Key key) {
  // A full queue loses the key, as the BIOS buffer did.
  (void)keys.push(key);
}

// The extended key of a key press, or nullopt.
std::optional<std::uint8_t> scan_code_of(const SDL_Keysym& keysym) {
  switch (keysym.sym) {
    case SDLK_HOME: return keys::scan_home;
    case SDLK_UP: return keys::scan_up;
    case SDLK_PAGEUP: return keys::scan_page_up;
    case SDLK_LEFT: return keys::scan_left;
    case SDLK_RIGHT: return keys::scan_right;
    case SDLK_END: return keys::scan_end;
    case SDLK_DOWN: return keys::scan_down;
    case SDLK_PAGEDOWN: return keys::scan_page_down;
    case SDLK_INSERT: return keys::scan_insert;
    case SDLK_DELETE: return keys::scan_delete;
    default: break;
  }
  if (keysym.sym >= SDLK_F1 && keysym.sym <= SDLK_F10) {
    return static_cast<std::uint8_t>(keys::scan_f1 + (keysym.sym - SDLK_F1));
  }
  // With Num Lock off the keypad is the cursor block; with it on, its digits arrive as
  // text input.
  if ((keysym.mod & KMOD_NUM) == 0) {
    switch (keysym.scancode) {
      case SDL_SCANCODE_KP_7: return keys::scan_home;
      case SDL_SCANCODE_KP_8: return keys::scan_up;
      case SDL_SCANCODE_KP_9: return keys::scan_page_up;
      case SDL_SCANCODE_KP_4: return keys::scan_left;
      case SDL_SCANCODE_KP_6: return keys::scan_right;
      case SDL_SCANCODE_KP_1: return keys::scan_end;
      case SDL_SCANCODE_KP_2: return keys::scan_down;
      case SDL_SCANCODE_KP_3: return keys::scan_page_down;
      case SDL_SCANCODE_KP_0: return keys::scan_insert;
      case SDL_SCANCODE_KP_PERIOD: return keys::scan_delete;
      default: break;
    }
  }
  return std::nullopt;
}

// The key a key press gives the program, when it is not a printable character (those
// come as text input).
std::optional<Key> key_of_press(const SDL_Keysym& keysym) {
  switch (keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return keys::character(keys::enter);
    case SDLK_BACKSPACE: return keys::character(keys::backspace);
    case SDLK_TAB: return keys::character(keys::tab);
    case SDLK_ESCAPE: return keys::character(keys::escape);
    default: break;
  }
  if (const std::optional<std::uint8_t> scan = scan_code_of(keysym)) return keys::extended(*scan);
  const bool control = (keysym.mod & KMOD_CTRL) != 0;
  const bool alt = (keysym.mod & (KMOD_ALT | KMOD_MODE)) != 0;
  if (control && !alt && keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    return keys::character(static_cast<std::uint8_t>(keysym.sym - SDLK_a + 1));
  }
  return std::nullopt;
}

// Decodes UTF-8 text input into code page 437 keys; characters the code page lacks and
// control characters are dropped.
void push_text(KeyQueue& keys, const char* text) {
  const std::string_view utf8(text);
  for (std::size_t index = 0; index < utf8.size();) {
    const std::optional<char32_t> code_point = decode_utf8(utf8, index);
    if (!code_point || *code_point < 0x20 || *code_point == 0x7F) continue;
    if (const std::optional<std::uint8_t> byte = unicode_to_cp437(*code_point)) {
      push_key(keys, keys::character(*byte));
    }
  }
}

// The largest 4:3 rectangle in the middle of a width x height area.
SDL_Rect picture_rectangle(int width, int height) {
  SDL_Rect rectangle{0, 0, width, height};
  if (static_cast<long long>(width) * 3 >= static_cast<long long>(height) * 4) {
    rectangle.w = height * 4 / 3;
  } else {
    rectangle.h = width * 3 / 4;
  }
  rectangle.x = (width - rectangle.w) / 2;
  rectangle.y = (height - rectangle.h) / 2;
  return rectangle;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The window, its picture and its events.

struct SdlBackend::Window {
  SDL_Window* window = nullptr;

  const FrameSource* source = nullptr;
  bool redraw_needed = true;  // the window was resized, exposed or given a new source
  bool shown_blink_visible = true;
  std::uint64_t shown_generation = 0;
  // A generation composed in both blink phases without a difference.
  std::uint64_t unblinking_generation = ~std::uint64_t{0};
  Frame frame;        // composed, not yet shown
  Frame shown_frame;  // what the window shows
  // The picture rectangle in the window, and how shown_frame is scaled into it.
  SDL_Rect picture_area{0, 0, 0, 0};
  PictureScaler scaler;
  // Rows rendered for a surface whose pixels are not 0x00RRGGBB words, before SDL
  // converts them: a band of rows at a time.
  std::vector<Rgb> unconverted;
  std::string base_title;
  double last_poll_end_ms = -1e9;

  std::uint64_t start_counter = 0;
  double counter_ticks_per_ms = 1;
  int empty_polls = 0;

  // Redraws between waits: not before next_frame_counter (on SDL's performance
  // counter), which each redraw moves one frame interval on.
  std::uint64_t frame_interval_ticks = 1;
  std::uint64_t next_frame_counter = 0;
  std::uint64_t frames_shown = 0;

  explicit Window(const WindowOptions& options) {
    // SDL_VIDEODRIVER (read through the hint) chooses the driver; a chosen one is taken
    // as it is, even one that shows nothing (the tests run on the dummy driver).
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const std::string chosen_driver = chosen != nullptr ? chosen : "";
    const std::string x_display = environment_value("DISPLAY");
    const bool tries_x11 = chosen_driver.empty() || chosen_driver.find("x11") != std::string::npos;
    if (tries_x11 && !x_display.empty() && !x_display_answers(display_answer_limit)) {
      // A Wayland desktop may start its X server only when a client first connects:
      // its own display is the way then.
      if (!chosen_driver.empty() || environment_value("WAYLAND_DISPLAY").empty()) {
        throw window_unavailable("the display " + x_display + " does not answer");
      }
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    }
    int status = 0;
    {
      // Drivers that find no display say so on standard error (Wayland's does); the
      // message below says it once.
      QuietStandardError quiet;
      status = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (status != 0) throw window_unavailable(SDL_GetError());
    if (chosen_driver.empty() && shows_nothing(SDL_GetCurrentVideoDriver())) {
      close();
      throw window_unavailable(x_display.empty() ? "no display" : "no display at " + x_display);
    }
    // On X11, the window system's own framebuffer (shared memory), not SDL's emulation
    // of it through a texture, which without a GPU costs a software rasterizer pass per
    // frame: only the changed rectangles travel. Other systems keep SDL's choice.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    start_counter = SDL_GetPerformanceCounter();
    counter_ticks_per_ms = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    const int scale = options.scale > 0 ? options.scale : fitting_scale();
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    base_title = options.title;
    window = SDL_CreateWindow(base_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, shown_width * scale,
                              shown_height * scale, flags);
    if (window == nullptr) {
      const std::string error = SDL_GetError();
      close();
      throw window_unavailable(error);
    }
    // Smaller, the picture could not show every source column and row.
    SDL_SetWindowMinimumSize(window, shown_width, shown_height);
    if (options.fullscreen) SDL_ShowCursor(SDL_DISABLE);
    for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_FINGERMOTION,
                              SDL_FINGERDOWN, SDL_FINGERUP, SDL_KEYUP}) {
      SDL_EventState(type, SDL_IGNORE);
    }
    SDL_StartTextInput();
    set_frame_interval();
    redraw_if_changed();
  }

  ~Window() { close(); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void close() {
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  // The largest scale whose window, with a title bar, fits the usable area (without the
  // desktop's panels) of the display a centred window opens on; at least 1.
  static int fitting_scale() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    int scale = 1;
    while (scale < largest_window_scale && shown_width * (scale + 1) <= usable.w &&
           shown_height * (scale + 1) + title_bar_allowance <= usable.h) {
      ++scale;
    }
    return scale;
  }

  double now_ms() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - start_counter) / counter_ticks_per_ms;
  }

  // One refresh of the window's display, but never shorter than a 60th of a second.
  void set_frame_interval() {
    int rate = fastest_frame_rate;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
        mode.refresh_rate >= slowest_sane_frame_rate) {
      rate = std::min(rate, mode.refresh_rate);  // 0, unknown, keeps 60
    }
    frame_interval_ticks = std::max<std::uint64_t>(1, SDL_GetPerformanceFrequency() / static_cast<std::uint64_t>(rate));
  }

  static bool blink_visible_at(double time_ms) { return static_cast<long long>(time_ms / blink_phase_ms) % 2 == 0; }
  static double next_blink_flip_ms(double time_ms) {
    return (std::floor(time_ms / blink_phase_ms) + 1) * blink_phase_ms;
  }

  // Shows the console's current picture when it may have changed.
  void redraw_if_changed() {
    const std::uint64_t counter = SDL_GetPerformanceCounter();
    next_frame_counter = counter + frame_interval_ticks;
    const double now = static_cast<double>(counter - start_counter) / counter_ticks_per_ms;
    const bool blink_visible = blink_visible_at(now);
    const std::uint64_t generation = source != nullptr ? source->generation() : 0;
    if (!redraw_needed && generation == shown_generation && blink_visible == shown_blink_visible) return;
    // A picture whose two blink phases looked the same has nothing that blinks.
    if (!redraw_needed && generation == shown_generation && generation == unblinking_generation) return;
    const bool blink_flipped = generation == shown_generation && blink_visible != shown_blink_visible;
    shown_generation = generation;
    shown_blink_visible = blink_visible;
    if (source != nullptr) {
      source->compose(frame, blink_visible);
    } else {
      frame = Frame{};  // black until there is a console to show
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    const SDL_Rect area = picture_rectangle(surface->w, surface->h);
    const bool same_layout = !redraw_needed && area.w == picture_area.w && area.h == picture_area.h &&
                             area.x == picture_area.x && area.y == picture_area.y &&
                             frame.border == shown_frame.border && frame.active.width == shown_frame.active.width &&
                             frame.active.height == shown_frame.active.height;
    redraw_needed = false;
    if (same_layout) {
      const bool changed = redraw_changes(surface);
      if (!changed && blink_flipped) unblinking_generation = generation;
    } else {
      picture_area = area;
      std::swap(frame, shown_frame);
      redraw_all(surface);
    }
  }

  void redraw_all(SDL_Surface* surface) {
    if (picture_area.w <= 0 || picture_area.h <= 0) return;
    // The black bars beside or above and below the picture.
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const SDL_Rect bars[] = {
        {0, 0, surface->w, picture_area.y},
        {0, picture_area.y + picture_area.h, surface->w, surface->h - picture_area.y - picture_area.h},
        {0, picture_area.y, picture_area.x, picture_area.h},
        {picture_area.x + picture_area.w, picture_area.y, surface->w - picture_area.x - picture_area.w, picture_area.h},
    };
    for (const SDL_Rect& bar : bars) {
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    }
    draw(surface, Rectangle{0, 0, picture_area.w, picture_area.h});
    SDL_UpdateWindowSurface(window);
    ++frames_shown;
  }

  // Redraws the part of the picture that shows the active pixels that changed; false
  // when nothing changed.
  bool redraw_changes(SDL_Surface* surface) {
    const Image& now = frame.active;
    const Image& before = shown_frame.active;
    int first_x = now.width;
    int last_x = -1;
    int first_y = now.height;
    int last_y = -1;
    for (int y = 0; y < now.height; ++y) {
      const Rgb* row_now = &now.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(now.width)];
      const Rgb* row_before = &before.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(now.width)];
      if (std::equal(row_now, row_now + now.width, row_before)) continue;
      first_y = std::min(first_y, y);
      last_y = y;
      int x = 0;
      while (row_now[x] == row_before[x]) ++x;
      first_x = std::min(first_x, x);
      x = now.width - 1;
      while (row_now[x] == row_before[x]) --x;
      last_x = std::max(last_x, x);
    }
    std::swap(frame, shown_frame);
    if (last_y < 0) return false;  // nothing to present
    lay_out();
    const Rectangle changed = scaler.output_of(Rectangle{first_x, first_y, last_x - first_x + 1, last_y - first_y + 1});
    if (changed.empty()) return true;  // too small to show at this size
    draw(surface, changed);
    SDL_Rect on_window{changed.x + picture_area.x, changed.y + picture_area.y, changed.width, changed.height};
    SDL_UpdateWindowSurfaceRects(window, &on_window, 1);
    ++frames_shown;
    return true;
  }

  void lay_out() {
    scaler.lay_out(shown_frame.active.width, shown_frame.active.height, picture_area.w, picture_area.h,
                   Sampling::sharp);
  }

  // Renders a part of the picture (picture coordinates) onto the window surface: straight
  // into its pixels when they are 0x00RRGGBB words, else through SDL's conversion.
  void draw(SDL_Surface* surface, const Rectangle& part) {
    lay_out();
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* target = static_cast<Uint8*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(part.y + picture_area.y) * surface->pitch +
                   static_cast<std::ptrdiff_t>(part.x + picture_area.x) * surface->format->BytesPerPixel;
    if (surface->format->format == SDL_PIXELFORMAT_RGB888 && surface->pitch % 4 == 0) {
      scaler.render(shown_frame, part, reinterpret_cast<Rgb*>(target), static_cast<std::size_t>(surface->pitch / 4));
    } else {
      constexpr int band_rows = 32;
      unconverted.resize(static_cast<std::size_t>(part.width) * band_rows);
      for (int y = 0; y < part.height; y += band_rows) {
        const int rows = std::min(band_rows, part.height - y);
        scaler.render(shown_frame, Rectangle{part.x, part.y + y, part.width, rows}, unconverted.data(),
                      static_cast<std::size_t>(part.width));
        SDL_ConvertPixels(part.width, rows, SDL_PIXELFORMAT_RGB888, unconverted.data(),
                          part.width * static_cast<int>(sizeof(Rgb)), surface->format->format,
                          target + static_cast<std::ptrdiff_t>(y) * surface->pitch, surface->pitch);
      }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  }

  void toggle_fullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(fullscreen ? SDL_ENABLE : SDL_DISABLE);
    redraw_needed = true;
  }

  void handle_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED: redraw_needed = true; break;
      case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        set_frame_interval();
        redraw_needed = true;
        break;
      default: break;
    }
  }

  // Every key goes into the queue through KeyQueue::push, which refuses the 16th.
  void handle(const SDL_Event& event, KeyQueue& keys) {
    switch (event.type) {
      case SDL_QUIT: throw RunEnded{0, "window closed"};
      case SDL_WINDOWEVENT: handle_window_event(event.window); break;
      case SDL_KEYDOWN: {
        const SDL_Keysym& keysym = event.key.keysym;
        const bool alt = (keysym.mod & KMOD_ALT) != 0;
        const bool enter = keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER;
        if (keysym.sym == SDLK_F11 || (alt && enter)) {
          if (event.key.repeat == 0) toggle_fullscreen();
          break;
        }
        if (const std::optional<Key> key = key_of_press(keysym)) push_key(keys, *key);
        break;
      }
      case SDL_TEXTINPUT: push_text(keys, event.text.text); break;
      default: break;
    }
  }

  // Handles every event that is waiting; true when a key arrived.
  bool drain_events(KeyQueue& keys) {
    const std::size_t before = keys.size();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handle(event, keys);
    return keys.size() != before;
  }

  // A frame between waits: the window's own events, then the picture. Keys and a close
  // stay queued behind the window events for the next wait or poll.
  void show_progress() {
    SDL_PumpEvents();  // also answers the window manager's ping
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) {
      handle_window_event(event.window);
    }
    redraw_if_changed();
  }

  // Sleeps on events for at most `limit_ms`, and not past the next blink flip.
  void sleep_on_events(double limit_ms, KeyQueue& keys) {
    const double now = now_ms();
    const double until_flip = next_blink_flip_ms(now) - now;
    const int timeout_ms = std::max(1, static_cast<int>(std::ceil(std::min(limit_ms, until_flip))));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms) != 0) handle(event, keys);
  }
};

// ---------------------------------------------------------------------------------------
// The speaker: a queue of tones and the audio callback that plays them.

struct SdlBackend::Speaker {
  static constexpr int sample_rate = 44100;

  SDL_AudioDeviceID device = 0;
  std::mutex mutex;
  SquareWave wave{sample_rate};  // under the mutex: the callback runs on SDL's audio thread

  Speaker() {
    // Sound libraries report a missing device on standard error (ALSA does, at
    // length); a run without sound is an ordinary case and prints nothing.
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no audio: a silent run
    SDL_AudioSpec wanted{};
    wanted.freq = sample_rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = &Speaker::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts if it must
    if (device == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    SDL_PauseAudioDevice(device, 0);
  }

  ~Speaker() {
    if (device != 0) {
      SDL_CloseAudioDevice(device);  // waits for the callback to finish
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  void play(const Tone& tone, double now_ms) {
    if (device == 0) return;
    std::lock_guard<std::mutex> lock(mutex);
    wave.play(tone, now_ms);
  }

  void stop() {
    if (device == 0) return;
    std::lock_guard<std::mutex> lock(mutex);
    wave.stop();
  }

  static void SDLCALL fill(void* user, Uint8* stream, int length) {
    auto* speaker = static_cast<Speaker*>(user);
    std::lock_guard<std::mutex> lock(speaker->mutex);
    speaker->wave.fill(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
  }
};

// ---------------------------------------------------------------------------------------

SdlBackend::SdlBackend(const WindowOptions& options)
    : window_(std::make_unique<Window>(options)), speaker_(std::make_unique<Speaker>()) {}

SdlBackend::~SdlBackend() {
  speaker_.reset();
  window_.reset();
  SDL_Quit();
}

void SdlBackend::attach(const FrameSource* source) {
  window_->source = source;
  window_->redraw_needed = true;
  window_->unblinking_generation = ~std::uint64_t{0};
}

double SdlBackend::now_ms() { return window_->now_ms(); }

double SdlBackend::time_of_day_seconds() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const double fraction = std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds)).count();
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + std::clamp(fraction, 0.0, 0.999999);
}

void SdlBackend::wait_for_key(KeyQueue& keys) {
  Window& window = *window_;
  window.empty_polls = 0;
  for (;;) {
    window.drain_events(keys);
    window.redraw_if_changed();
    if (!keys.empty()) return;
    window.sleep_on_events(blink_phase_ms, keys);
  }
}

void SdlBackend::poll_keys(KeyQueue& keys) {
  Window& window = *window_;
  const bool arrived = window.drain_events(keys);
  if (SDL_GetPerformanceCounter() >= window.next_frame_counter) window.redraw_if_changed();
  const double now = window.now_ms();
  // Only polls that follow each other closely (measured from the end of the last one)
  // make a tight loop; a program that works between its polls is not slowed down.
  const bool tight = now - window.last_poll_end_ms < tight_poll_gap_ms;
  if (arrived || !tight) {
    window.empty_polls = 0;
  } else if (++window.empty_polls > tight_poll_count) {
    // A program polling in a loop: let the core rest, events still wake us at once.
    window.sleep_on_events(1, keys);
  }
  window.last_poll_end_ms = window.now_ms();
}

void SdlBackend::wait_until(double until_ms, KeyQueue& keys) {
  Window& window = *window_;
  window.empty_polls = 0;
  for (;;) {
    window.drain_events(keys);
    window.redraw_if_changed();
    const double left_ms = until_ms - window.now_ms();
    if (left_ms <= 0) return;
    window.sleep_on_events(left_ms, keys);
  }
}

void SdlBackend::picture_changed() {
  Window& window = *window_;
  if (SDL_GetPerformanceCounter() < window.next_frame_counter) return;
  window.show_progress();
}

std::uint64_t SdlBackend::frames_shown() const { return window_->frames_shown; }

double SdlBackend::frame_interval_ms() const {
  return static_cast<double>(window_->frame_interval_ticks) / window_->counter_ticks_per_ms;
}

void SdlBackend::program_started(std::string_view name) {
  Window& window = *window_;
  const std::string title = name.empty() ? window.base_title : window.base_title + ": " + std::string(name);
  SDL_SetWindowTitle(window.window, title.c_str());
}

void SdlBackend::play_tone(const Tone& tone) { speaker_->play(tone, now_ms()); }

void SdlBackend::stop_sound() { speaker_->stop(); }

}  // namespace console
