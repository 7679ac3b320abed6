#include "console/sdl/window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "console/sdl/display_probe.h"
#include "console/sdl/key_translation.h"
#include "console/sdl/quiet_standard_error.h"

namespace console::sdl {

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

void push_key(KeyQueue& keys, Key key) {
  // A full queue loses the key, as the BIOS buffer did.
  (void)keys.push(key);
}

// A key event's key as plain values.
KeyPress key_press_of(const SDL_KeyboardEvent& event) {
  const SDL_Keysym& keysym = event.keysym;
  KeyPress press;
  press.control = (keysym.mod & KMOD_CTRL) != 0;
  press.shift = (keysym.mod & KMOD_SHIFT) != 0;
  press.alt = (keysym.mod & KMOD_ALT) != 0;
  press.alt_graph = (keysym.mod & KMOD_MODE) != 0;
  press.num_lock = (keysym.mod & KMOD_NUM) != 0;
  press.repeat = event.repeat != 0;
  switch (keysym.sym) {
    case SDLK_RETURN: press.key = PressedKey::enter; return press;
    case SDLK_KP_ENTER: press.key = PressedKey::keypad_enter; return press;
    case SDLK_BACKSPACE: press.key = PressedKey::backspace; return press;
    case SDLK_TAB: press.key = PressedKey::tab; return press;
    case SDLK_ESCAPE: press.key = PressedKey::escape; return press;
    case SDLK_HOME: press.key = PressedKey::home; return press;
    case SDLK_UP: press.key = PressedKey::up; return press;
    case SDLK_PAGEUP: press.key = PressedKey::page_up; return press;
    case SDLK_LEFT: press.key = PressedKey::left; return press;
    case SDLK_RIGHT: press.key = PressedKey::right; return press;
    case SDLK_END: press.key = PressedKey::end; return press;
    case SDLK_DOWN: press.key = PressedKey::down; return press;
    case SDLK_PAGEDOWN: press.key = PressedKey::page_down; return press;
    case SDLK_INSERT: press.key = PressedKey::insert; return press;
    case SDLK_DELETE: press.key = PressedKey::del; return press;
    default: break;
  }
  if (keysym.sym >= SDLK_F1 && keysym.sym <= SDLK_F12) {
    press.key = PressedKey::function;
    press.number = static_cast<int>(keysym.sym - SDLK_F1) + 1;
    return press;
  }
  // The keypad by its place: its symbols change with Num Lock.
  if (keysym.scancode >= SDL_SCANCODE_KP_1 && keysym.scancode <= SDL_SCANCODE_KP_9) {
    press.key = PressedKey::keypad_digit;
    press.number = static_cast<int>(keysym.scancode - SDL_SCANCODE_KP_1) + 1;
    return press;
  }
  if (keysym.scancode == SDL_SCANCODE_KP_0) {
    press.key = PressedKey::keypad_digit;
    return press;
  }
  if (keysym.scancode == SDL_SCANCODE_KP_PERIOD) {
    press.key = PressedKey::keypad_period;
    return press;
  }
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    press.key = PressedKey::letter;
    press.letter = static_cast<char>('a' + (keysym.sym - SDLK_a));
  }
  return press;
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

bool blink_visible_at(double time_ms) { return static_cast<long long>(time_ms / blink_phase_ms) % 2 == 0; }

double next_blink_flip_ms(double time_ms) { return (std::floor(time_ms / blink_phase_ms) + 1) * blink_phase_ms; }

}  // namespace

Window::Window(const WindowOptions& options) {
  // SDL_VIDEODRIVER (read through the hint) chooses the driver.
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const std::string chosen_driver = chosen != nullptr ? chosen : "";
  check_display_answers(chosen_driver);
  int status = 0;
  {
    // Drivers that find no display say so on standard error (Wayland's does); the
    // message of WindowUnavailable says it once.
    QuietStandardError quiet;
    status = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  if (status != 0) throw window_unavailable(SDL_GetError());
  try {
    check_display_shown(chosen_driver, SDL_GetCurrentVideoDriver());
  } catch (const WindowUnavailable&) {
    close();
    throw;
  }
  // On X11, the window system's own framebuffer (shared memory), not SDL's emulation
  // of it through a texture, which without a GPU costs a software rasterizer pass per
  // frame: only the changed rectangles travel. Other systems keep SDL's choice.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  start_counter_ = SDL_GetPerformanceCounter();
  counter_ticks_per_ms_ = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
  const int scale = options.scale > 0 ? options.scale : fitting_scale();
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  base_title_ = options.title;
  title_ = base_title_;
  window_ = SDL_CreateWindow(base_title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, shown_width * scale,
                             shown_height * scale, flags);
  if (window_ == nullptr) {
    const std::string error = SDL_GetError();
    close();
    throw window_unavailable(error);
  }
  // Smaller, the picture could not show every source column and row.
  SDL_SetWindowMinimumSize(window_, shown_width, shown_height);
  if (options.fullscreen) SDL_ShowCursor(SDL_DISABLE);
  for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_FINGERMOTION,
                            SDL_FINGERDOWN, SDL_FINGERUP, SDL_KEYUP}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  SDL_StartTextInput();
  set_frame_interval();
  // Nothing is presented before the program's first picture: no black frame first.
}

Window::~Window() { close(); }

void Window::close() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::attach(const FrameSource* source) {
  source_ = source;
  redraw_needed_ = true;
  unblinking_generation_ = ~std::uint64_t{0};
}

// The largest scale whose window, with a title bar, fits the usable area (without the
// desktop's panels) of the display a centred window opens on; at least 1.
int Window::fitting_scale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int scale = 1;
  while (scale < largest_window_scale && shown_width * (scale + 1) <= usable.w &&
         shown_height * (scale + 1) + title_bar_allowance <= usable.h) {
    ++scale;
  }
  return scale;
}

double Window::now_ms() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - start_counter_) / counter_ticks_per_ms_;
}

double Window::frame_interval_ms() const { return static_cast<double>(frame_interval_ticks_) / counter_ticks_per_ms_; }

// One refresh of the window's display, but never shorter than a 60th of a second.
void Window::set_frame_interval() {
  int rate = fastest_frame_rate;
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= slowest_sane_frame_rate) {
    rate = std::min(rate, mode.refresh_rate);  // 0, unknown, keeps 60
  }
  frame_interval_ticks_ = std::max<std::uint64_t>(1, SDL_GetPerformanceFrequency() / static_cast<std::uint64_t>(rate));
}

// Shows the console's current picture when it may have changed.
// Whether the window may show a picture now: a display frame has passed since the last
// one was composed.
bool Window::frame_due() const { return SDL_GetPerformanceCounter() >= next_frame_counter_; }

double Window::ms_until_frame() const {
  const std::uint64_t counter = SDL_GetPerformanceCounter();
  if (counter >= next_frame_counter_) return 0;
  return static_cast<double>(next_frame_counter_ - counter) / counter_ticks_per_ms_;
}

// Whether the picture shown may differ from the console's now.
bool Window::picture_pending() const {
  if (source_ == nullptr) return false;  // keeps what it shows until a console is there
  if (redraw_needed_) return true;
  const std::uint64_t generation = source_->generation();
  if (generation != shown_generation_) return true;
  // A picture whose two blink phases looked the same has nothing that blinks.
  return blink_visible_at(now_ms()) != shown_blink_visible_ && generation != unblinking_generation_;
}

// Shows the console's current picture when it may have changed. Only a picture that is
// composed starts a frame: a look that finds nothing new leaves the next change free to
// be shown at once.
void Window::redraw_if_changed() {
  restore_title_when_due();
  if (!picture_pending()) return;
  const std::uint64_t counter = SDL_GetPerformanceCounter();
  next_frame_counter_ = counter + frame_interval_ticks_;
  const double now = static_cast<double>(counter - start_counter_) / counter_ticks_per_ms_;
  const bool blink_visible = blink_visible_at(now);
  const std::uint64_t generation = source_->generation();
  const bool blink_flipped = generation == shown_generation_ && blink_visible != shown_blink_visible_;
  shown_generation_ = generation;
  shown_blink_visible_ = blink_visible;
  source_->compose(frame_, blink_visible);
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  const SDL_Rect area = picture_rectangle(surface->w, surface->h);
  const bool same_layout = !redraw_needed_ && area.w == picture_area_.w && area.h == picture_area_.h &&
                           area.x == picture_area_.x && area.y == picture_area_.y &&
                           frame_.border == shown_frame_.border && frame_.active.width == shown_frame_.active.width &&
                           frame_.active.height == shown_frame_.active.height;
  redraw_needed_ = false;
  if (same_layout) {
    const bool changed = redraw_changes(surface);
    if (!changed && blink_flipped) unblinking_generation_ = generation;
  } else {
    picture_area_ = area;
    std::swap(frame_, shown_frame_);
    redraw_all(surface);
  }
}

void Window::redraw_all(SDL_Surface* surface) {
  if (picture_area_.w <= 0 || picture_area_.h <= 0) return;
  // The black bars beside or above and below the picture.
  const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  const SDL_Rect bars[] = {
      {0, 0, surface->w, picture_area_.y},
      {0, picture_area_.y + picture_area_.h, surface->w, surface->h - picture_area_.y - picture_area_.h},
      {0, picture_area_.y, picture_area_.x, picture_area_.h},
      {picture_area_.x + picture_area_.w, picture_area_.y, surface->w - picture_area_.x - picture_area_.w,
       picture_area_.h},
  };
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
  }
  draw(surface, Rectangle{0, 0, picture_area_.w, picture_area_.h});
  SDL_UpdateWindowSurface(window_);
  ++frames_shown_;
}

// Redraws the part of the picture that shows the active pixels that changed; false
// when nothing changed.
bool Window::redraw_changes(SDL_Surface* surface) {
  const Rectangle changed_source = changed_part(frame_.active, shown_frame_.active);
  std::swap(frame_, shown_frame_);
  if (changed_source.empty()) return false;  // nothing to present
  lay_out();
  const Rectangle changed = scaler_.output_of(changed_source);
  if (changed.empty()) return true;  // too small to show at this size
  draw(surface, changed);
  SDL_Rect on_window{changed.x + picture_area_.x, changed.y + picture_area_.y, changed.width, changed.height};
  SDL_UpdateWindowSurfaceRects(window_, &on_window, 1);
  ++frames_shown_;
  return true;
}

void Window::lay_out() {
  scaler_.lay_out(shown_frame_.active.width, shown_frame_.active.height, picture_area_.w, picture_area_.h,
                  Sampling::sharp);
}

// Renders a part of the picture (picture coordinates) onto the window surface: straight
// into its pixels when they are 0x00RRGGBB words, else through SDL's conversion.
void Window::draw(SDL_Surface* surface, const Rectangle& part) {
  lay_out();
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  auto* target = static_cast<Uint8*>(surface->pixels) +
                 static_cast<std::ptrdiff_t>(part.y + picture_area_.y) * surface->pitch +
                 static_cast<std::ptrdiff_t>(part.x + picture_area_.x) * surface->format->BytesPerPixel;
  if (surface->format->format == SDL_PIXELFORMAT_RGB888 && surface->pitch % 4 == 0) {
    scaler_.render(shown_frame_, part, reinterpret_cast<Rgb*>(target), static_cast<std::size_t>(surface->pitch / 4));
  } else {
    constexpr int band_rows = 32;
    unconverted_.resize(static_cast<std::size_t>(part.width) * band_rows);
    for (int y = 0; y < part.height; y += band_rows) {
      const int rows = std::min(band_rows, part.height - y);
      scaler_.render(shown_frame_, Rectangle{part.x, part.y + y, part.width, rows}, unconverted_.data(),
                     static_cast<std::size_t>(part.width));
      SDL_ConvertPixels(part.width, rows, SDL_PIXELFORMAT_RGB888, unconverted_.data(),
                        part.width * static_cast<int>(sizeof(Rgb)), surface->format->format,
                        target + static_cast<std::ptrdiff_t>(y) * surface->pitch, surface->pitch);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void Window::toggle_fullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(fullscreen ? SDL_ENABLE : SDL_DISABLE);
  redraw_needed_ = true;
}

void Window::handle_window_event(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: redraw_needed_ = true; break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      set_frame_interval();
      redraw_needed_ = true;
      break;
    default: break;
  }
}

// Every key goes into the queue through KeyQueue::push, which refuses the 16th.
void Window::handle(const SDL_Event& event, KeyQueue& keys) {
  switch (event.type) {
    case SDL_QUIT: throw RunEnded{0, "window closed"};
    case SDL_WINDOWEVENT: handle_window_event(event.window); break;
    case SDL_KEYDOWN: {
      const KeyAction action = translate_key_press(key_press_of(event.key));
      if (action.toggle_fullscreen) toggle_fullscreen();
      if (action.save_picture) save_picture();
      if (action.copy_text) copy_text();
      if (action.key) push_key(keys, *action.key);
      break;
    }
    case SDL_TEXTINPUT:
      for (const Key key : keys_of_text(event.text.text)) push_key(keys, key);
      break;
    default: break;
  }
}

// Handles every event that is waiting; true when a key arrived.
bool Window::drain_events(KeyQueue& keys) {
  const std::size_t before = keys.size();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event, keys);
  return keys.size() != before;
}

// A frame between waits: the window's own events, then the picture. Keys and a close
// stay queued behind the window events for the next wait or poll.
void Window::show_progress() {
  SDL_PumpEvents();  // also answers the window manager's ping
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) {
    handle_window_event(event.window);
  }
  redraw_if_changed();
}

// Sleeps on events for at most `limit_ms`, and not past the next blink flip.
void Window::sleep_on_events(double limit_ms, KeyQueue& keys) {
  const double now = now_ms();
  const double until_flip = next_blink_flip_ms(now) - now;
  const int timeout_ms = std::max(1, static_cast<int>(std::ceil(std::min(limit_ms, until_flip))));
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeout_ms) != 0) handle(event, keys);
}

// The waits show the picture at most once a display frame too; a change that comes too
// soon after the last frame is shown when the next one is due, so the wait sleeps at
// most until then while one is pending. A key wait thus always shows the final picture
// before it sleeps for the key.
void Window::wait_for_key(KeyQueue& keys) {
  empty_polls_ = 0;
  for (;;) {
    drain_events(keys);
    if (frame_due()) redraw_if_changed();
    if (!keys.empty()) return;
    sleep_on_events(picture_pending() ? ms_until_frame() : blink_phase_ms, keys);
  }
}

void Window::poll_keys(KeyQueue& keys) {
  const bool arrived = drain_events(keys);
  if (frame_due()) redraw_if_changed();
  const double now = now_ms();
  // Only polls that follow each other closely (measured from the end of the last one)
  // make a tight loop; a program that works between its polls is not slowed down.
  const bool tight = now - last_poll_end_ms_ < tight_poll_gap_ms;
  if (arrived || !tight) {
    empty_polls_ = 0;
  } else if (++empty_polls_ > tight_poll_count) {
    // A program polling in a loop: let the core rest, events still wake us at once.
    sleep_on_events(1, keys);
  }
  last_poll_end_ms_ = now_ms();
}

void Window::wait_until(double until_ms, KeyQueue& keys) {
  empty_polls_ = 0;
  for (;;) {
    drain_events(keys);
    if (frame_due()) redraw_if_changed();
    const double left_ms = until_ms - now_ms();
    if (left_ms <= 0) return;
    sleep_on_events(picture_pending() ? std::min(left_ms, ms_until_frame()) : left_ms, keys);
  }
}

void Window::picture_changed() {
  if (!frame_due()) return;
  show_progress();
}

void Window::show_now() {
  if (!picture_pending()) return;
  next_frame_counter_ = 0;
  redraw_if_changed();
}

void Window::name_program(std::string_view name) {
  program_name_ = name;
  title_ = name.empty() ? base_title_ : base_title_ + ": " + std::string(name);
  SDL_SetWindowTitle(window_, title_.c_str());
}

void Window::say_in_title(const std::string& notice) {
  SDL_SetWindowTitle(window_, (title_ + " - " + notice).c_str());
  title_restore_ms_ = now_ms() + title_notice_ms;
}

void Window::restore_title_when_due() {
  if (title_restore_ms_ < 0 || now_ms() < title_restore_ms_) return;
  title_restore_ms_ = -1;
  SDL_SetWindowTitle(window_, title_.c_str());
}

namespace {

// keypad-2026-12-18-14-03-07.png in the current directory; a second picture in the
// same second gets -2, -3 ... after the time.
std::filesystem::path picture_path(const std::string& program) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
  const std::string base = (program.empty() ? std::string("septet") : program) + "-" + stamp;
  std::filesystem::path path = base + ".png";
  for (int n = 2; std::filesystem::exists(path); ++n) path = base + "-" + std::to_string(n) + ".png";
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute;
}

}  // namespace

void Window::save_picture() {
  // The picture as the window shows it now, border and all, at the window's own size.
  redraw_if_changed();
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  Image image;
  image.resize(surface->w, surface->h);
  if (SDL_LockSurface(surface) != 0) return;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row =
        static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * surface->format->BytesPerPixel,
                  surface->format->BytesPerPixel);
      std::uint8_t r = 0, g = 0, b = 0;
      SDL_GetRGB(pixel, surface->format, &r, &g, &b);
      image.at(x, y) = static_cast<Rgb>(r) << 16 | static_cast<Rgb>(g) << 8 | b;
    }
  }
  SDL_UnlockSurface(surface);
  const std::filesystem::path path = picture_path(program_name_);
  std::string error;
  const std::string who = program_name_.empty() ? std::string("septet") : program_name_;
  if (write_png(image, path.string(), error)) {
    std::fprintf(stderr, "%s: picture saved in %s\n", who.c_str(), path.c_str());
    say_in_title("picture saved in " + path.filename().string());
  } else {
    std::fprintf(stderr, "%s: picture not saved: %s\n", who.c_str(), error.c_str());
    say_in_title("picture not saved");
  }
}

void Window::copy_text() {
  if (!source_) return;
  // The screen's rows as UTF-8, without the blanks at their ends and the empty rows
  // after the last line of text.
  std::string text;
  std::string pending_rows;
  const std::string screen = source_->screen_text();
  for (std::size_t start = 0; start < screen.size();) {
    std::size_t end = screen.find('\n', start);
    if (end == std::string::npos) end = screen.size();
    std::string row = screen.substr(start, end - start);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    pending_rows += row + "\n";
    if (!row.empty()) {
      text += pending_rows;
      pending_rows.clear();
    }
    start = end + 1;
  }
  if (SDL_SetClipboardText(text.c_str()) == 0) {
    say_in_title("screen text copied");
  } else {
    std::fprintf(stderr, "septet: the screen text was not copied: %s\n", SDL_GetError());
  }
}

}  // namespace console::sdl
