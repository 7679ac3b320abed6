// The window: its picture, its events and the waits that sleep on them.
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
// does nothing else until then. The waits keep the same cap (a program that pauses 2 ms
// between changes is shown once a frame, not after each pause), and a key wait shows the
// final picture before it sleeps for the key.
//
// Time: all waits sleep in SDL_WaitEventTimeout, never longer than the next blink flip;
// a program's tight key-poll loop is slowed to about one poll a millisecond.
//
// Events: between waits, at each frame, the window's own events are handled (a resize,
// the window manager's ping) so the window stays responsive; keys and a close stay in
// SDL's queue in their order for the next wait or poll. Mouse events are switched off:
// nothing uses them, and they would fill the queue during a long drawing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/image.h"
#include "console/picture_scaler.h"
#include "console/sdl/sdl_backend.h"

namespace console::sdl {

class Window {
 public:
  // Throws WindowUnavailable when no window can be opened (display_probe.h).
  explicit Window(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void attach(const FrameSource* source);
  // Milliseconds since the window opened.
  double now_ms() const;

  // The back-end's waits (Backend); they throw RunEnded when the window is closed.
  void wait_for_key(KeyQueue& keys);
  void poll_keys(KeyQueue& keys);
  void wait_until(double until_ms, KeyQueue& keys);
  void picture_changed();

  // The title names the program; empty: the base title alone.
  void name_program(std::string_view name);

  // Shows the picture now, whatever the frame cap (for benchmarks of a frame's cost).
  void show_now();

  std::uint64_t frames_shown() const { return frames_shown_; }
  double frame_interval_ms() const;

 private:
  void close();
  static int fitting_scale();
  void set_frame_interval();
  bool frame_due() const;
  double ms_until_frame() const;
  bool picture_pending() const;
  void redraw_if_changed();
  void redraw_all(SDL_Surface* surface);
  bool redraw_changes(SDL_Surface* surface);
  void lay_out();
  void draw(SDL_Surface* surface, const Rectangle& part);
  void toggle_fullscreen();
  // F12: the shown picture as a PNG in the current directory, named with the program
  // and the time, said in the title for a few seconds and on standard error.
  void save_picture();
  // Ctrl+Shift+C: the screen's text to the clipboard, as UTF-8.
  void copy_text();
  void say_in_title(const std::string& notice);
  void restore_title_when_due();
  void handle_window_event(const SDL_WindowEvent& event);
  void handle(const SDL_Event& event, KeyQueue& keys);
  bool drain_events(KeyQueue& keys);
  void show_progress();
  void sleep_on_events(double limit_ms, KeyQueue& keys);

  SDL_Window* window_ = nullptr;

  const FrameSource* source_ = nullptr;
  bool redraw_needed_ = true;  // the window was resized, exposed or given a new source
  bool shown_blink_visible_ = true;
  std::uint64_t shown_generation_ = 0;
  // A generation composed in both blink phases without a difference.
  std::uint64_t unblinking_generation_ = ~std::uint64_t{0};
  Frame frame_;        // composed, not yet shown
  Frame shown_frame_;  // what the window shows
  // The picture rectangle in the window, and how shown_frame_ is scaled into it.
  SDL_Rect picture_area_{0, 0, 0, 0};
  PictureScaler scaler_;
  // Rows rendered for a surface whose pixels are not 0x00RRGGBB words, before SDL
  // converts them: a band of rows at a time.
  std::vector<Rgb> unconverted_;
  std::string base_title_;
  std::string title_;         // the base title and the running program's name
  std::string program_name_;  // empty in the menu
  static constexpr double title_notice_ms = 4000;
  double title_restore_ms_ = -1;  // when a notice in the title goes; -1: none shown
  double last_poll_end_ms_ = -1e9;

  std::uint64_t start_counter_ = 0;
  double counter_ticks_per_ms_ = 1;
  int empty_polls_ = 0;

  // Redraws between waits: not before next_frame_counter_ (on SDL's performance
  // counter), which each redraw moves one frame interval on.
  std::uint64_t frame_interval_ticks_ = 1;
  std::uint64_t next_frame_counter_ = 0;
  std::uint64_t frames_shown_ = 0;
};

}  // namespace console::sdl
