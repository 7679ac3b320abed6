// Keyboard events of the window as the program's key codes, on SDL's dummy video
// driver: events are pushed into SDL's queue and read back through the back-end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console/sdl/sdl_backend.h"

namespace {

using console::Key;
namespace keys = console::keys;

// The modifiers travel only in the event; pushing it leaves SDL's own modifier state alone, so the
// Ctrl, Alt and Num Lock cases hold only if the back-end reads them from `keysym.mod`.
SDL_Event key_press(SDL_Keycode sym, Uint16 modifiers = KMOD_NONE, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = modifiers;
  // Looked up from the keycode through SDL's current key map unless the caller names one, as the
  // keypad cases do.
  event.key.keysym.scancode = scancode != SDL_SCANCODE_UNKNOWN ? scancode : SDL_GetScancodeFromKey(sym);
  return event;
}

SDL_Event text_input(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // Text longer than the event's fixed array is cut, even inside a UTF-8 sequence, so test strings
  // have to stay short.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

class SdlKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Built here and not with the fixture, because SDL picks its drivers from the environment when
    // it starts them.
    backend_.emplace(console::WindowOptions{1, false, "keys"});
  }
  void TearDown() override {
    // Reset by hand: as a member it would otherwise outlive this method and shut down after the
    // variables are gone.
    backend_.reset();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
  }

  // Pushes all the events first, then reads them with a single poll into a fresh queue, so the
  // result keeps their order and holds at most one queue's capacity of keys.
  std::vector<Key> keys_of(const std::vector<SDL_Event>& events) {
    for (SDL_Event event : events) SDL_PushEvent(&event);
    console::KeyQueue queue;
    backend_->poll_keys(queue);
    std::vector<Key> keys;
    while (const std::optional<Key> key = queue.pop()) keys.push_back(*key);
    return keys;
  }

  std::optional<console::SdlBackend> backend_;
};

// A typed letter reaches the window as a press and as text. Only the text may give a key, or each
// letter would count twice; Ctrl+letter is taken from the press, as the letter's place in the
// alphabet (A is 1, Z is 26).
TEST_F(SdlKeysTest, EventsBecomeTheProgramsKeyCodes) {
  struct Case {
    const char* name;
    SDL_Event event;
    std::vector<Key> expected;
  };
  const std::vector<Case> cases = {
      {"Enter", key_press(SDLK_RETURN), {keys::character(13)}},
      {"keypad Enter", key_press(SDLK_KP_ENTER), {keys::character(13)}},
      {"Backspace", key_press(SDLK_BACKSPACE), {keys::character(8)}},
      {"Tab", key_press(SDLK_TAB), {keys::character(9)}},
      {"Escape", key_press(SDLK_ESCAPE), {keys::character(27)}},
      {"Home", key_press(SDLK_HOME), {keys::extended(71)}},
      {"Up", key_press(SDLK_UP), {keys::extended(72)}},
      {"PgUp", key_press(SDLK_PAGEUP), {keys::extended(73)}},
      {"Left", key_press(SDLK_LEFT), {keys::extended(75)}},
      {"Right", key_press(SDLK_RIGHT), {keys::extended(77)}},
      {"End", key_press(SDLK_END), {keys::extended(79)}},
      {"Down", key_press(SDLK_DOWN), {keys::extended(80)}},
      {"PgDn", key_press(SDLK_PAGEDOWN), {keys::extended(81)}},
      {"Ins", key_press(SDLK_INSERT), {keys::extended(82)}},
      {"Del", key_press(SDLK_DELETE), {keys::extended(83)}},
      {"F1", key_press(SDLK_F1), {keys::extended(59)}},
      {"F10", key_press(SDLK_F10), {keys::extended(68)}},
      {"F11 toggles fullscreen only", key_press(SDLK_F11), {}},
      {"Alt+Enter toggles fullscreen only", key_press(SDLK_RETURN, KMOD_LALT), {}},
      {"F12 has no code", key_press(SDLK_F12), {}},
      {"Ctrl+A", key_press(SDLK_a, KMOD_LCTRL), {keys::character(1)}},
      {"Ctrl+Z", key_press(SDLK_z, KMOD_RCTRL), {keys::character(26)}},
      {"Ctrl+Alt+A", key_press(SDLK_a, KMOD_LCTRL | KMOD_LALT), {}},
      {"a letter's press (its text comes as text input)", key_press(SDLK_a), {}},
      {"keypad 7 without Num Lock", key_press(SDLK_KP_7, KMOD_NONE, SDL_SCANCODE_KP_7), {keys::extended(71)}},
      {"keypad . without Num Lock", key_press(SDLK_KP_PERIOD, KMOD_NONE, SDL_SCANCODE_KP_PERIOD), {keys::extended(83)}},
      {"keypad 7 with Num Lock (its digit comes as text)", key_press(SDLK_KP_7, KMOD_NUM, SDL_SCANCODE_KP_7), {}},
      {"text",
       text_input("aZ 7"),
       {keys::character('a'), keys::character('Z'), keys::character(' '), keys::character('7')}},
      {"text beyond ASCII",
       text_input("\xC3\xA9\xC2\xBD\xE2\x96\x91"),  // é ½ ░
       {keys::character(130), keys::character(171), keys::character(176)}},
      {"text code page 437 lacks",
       text_input("\xE2\x82\xAC"
                  "b"),
       {keys::character('b')}},  // € b
  };
  // All cases share one back-end, so a fullscreen toggle carries over into the cases after it.
  for (const Case& c : cases) EXPECT_EQ(keys_of({c.event}), c.expected) << c.name;
}

// Twenty letters go in and the first fifteen stay: `o` is the fifteenth, and `p` to `t` are
// dropped rather than pushing out older keys.
TEST_F(SdlKeysTest, KeysBeyondAFullQueueAreLost) {
  const std::vector<Key> keys = keys_of({text_input("abcdefghijklmnopqrst")});
  // Stops the test here on a mismatch, since `back()` on an empty vector is undefined.
  ASSERT_EQ(keys.size(), console::KeyQueue::capacity);
  EXPECT_EQ(keys.back(), keys::character('o'));
}

TEST_F(SdlKeysTest, WaitForKeyReturnsWithTheKeyAndClosingTheWindowEndsTheRun) {
  SDL_Event typed = text_input("k");
  SDL_PushEvent(&typed);
  console::KeyQueue queue;
  // The key is already in SDL's queue, so this wait has something to return with; otherwise the
  // test would hang.
  backend_->wait_for_key(queue);
  EXPECT_EQ(queue.pop(), std::optional<Key>(keys::character('k')));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The pop above took the only key, so no leftover can satisfy this wait. A try block instead of
  // EXPECT_THROW lets the exception's fields be checked.
  try {
    backend_->wait_for_key(queue);
    ADD_FAILURE() << "wait_for_key returned after the window was closed";
  } catch (const console::RunEnded& ended) {
    EXPECT_EQ(ended.exit_code, 0);
    EXPECT_EQ(ended.reason, "window closed");
  }
}

}  // namespace
