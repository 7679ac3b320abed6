/*
 * Runs scripted keys through a HeadlessBackend on its simulated clock and checks when keys reach a
 * KeyQueue, what the clock then reads and which tones are kept. Time moves when a test polls,
 * pauses with wait_until or blocks in wait_for_key, and the script reacts differently to these
 * three, so the order of calls is much of what is tested. Keys marked with {pause} are for pauses,
 * and the others are for polls and key waits. A few tests put a Console on the backend to check
 * the same behaviour from a program's side.
 */
#include "console/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"

namespace console {
namespace {

// A double, so that products such as 200'000 * day_ms are worked out in floating point; in int
// they would overflow.
constexpr double day_ms = 86'400'000;

// Polls as a program's poll loop does, at most `limit` times: the key, or nothing.
std::optional<Key> poll_for_key(HeadlessBackend& backend, KeyQueue& keys, int limit = 10) {
  // The queue is looked at before the poll, so a key already waiting is returned without moving
  // the clock. The limit keeps a key that fails to come from hanging the test.
  for (int i = 0; i < limit && keys.empty(); ++i) backend.poll_keys(keys);
  return keys.pop();
}

TEST(HeadlessWaits, APollLoopMovesTheClockOnToTheKeyAsABlockingReadDoes) {
  HeadlessBackend backend(parse_key_script("{wait:86400000}{wait:86400000}x{wait:86400000}y"));
  KeyQueue keys;
  EXPECT_EQ(poll_for_key(backend, keys), keys::character('x'));
  // The two waits before x add up to two days. The 10 ms of tolerance leaves room for the time the
  // polls themselves take.
  EXPECT_NEAR(backend.now_ms(), 2 * day_ms, 10);
  backend.wait_for_key(keys);
  EXPECT_EQ(keys.pop(), keys::character('y'));
  EXPECT_NEAR(backend.now_ms(), 3 * day_ms, 10);
}

TEST(HeadlessWaits, AScriptEndingInLongWaitsEndsAPollLoopAtOnce) {
  // Far past the 2^53 ms at which a clock in milliseconds stops moving by 1 ms a poll.
  std::string script = "x";
  for (int i = 0; i < 200'000; ++i) script += "{wait:86400000}";
  HeadlessBackend backend(parse_key_script(script));
  KeyQueue keys;
  ASSERT_EQ(poll_for_key(backend, keys), keys::character('x'));
  // The end of the script arrives as a RunEnded exception thrown out of the poll. FAIL covers the
  // other outcome, a loop that gives up after its 10 polls and returns nothing.
  try {
    poll_for_key(backend, keys);
    FAIL() << "the poll loop should have ended the run";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.exit_code, HeadlessBackend::script_used_up_exit_code);
  }
  EXPECT_GE(backend.now_ms(), 200'000 * day_ms);
}

TEST(HeadlessWaits, AnAnimationThatDrawsBetweenItsPollsRunsOnUntilTheKeysTime) {
  HeadlessBackend backend(parse_key_script("{wait:1000}x"));
  KeyQueue keys;
  int steps = 0;
  // The cap on steps turns a key that fails to come into a failed count instead of an endless
  // loop.
  while (keys.empty() && steps < 1000) {
    // Drawing marks the loop as an animation. Without this call the backend takes the repeated
    // polls for a wait and jumps ahead, as the second loop below shows.
    backend.picture_changed();  // a step drawn
    backend.wait_until(backend.now_ms() + 50, keys);
    backend.poll_keys(keys);
    ++steps;
  }
  EXPECT_EQ(keys.pop(), keys::character('x'));
  // Steps of 50 ms and a 1 ms poll; the wait counts from the third poll, where the loop
  // is seen to wait for a key (153 ms), so the key comes at the first poll after 1153.
  EXPECT_EQ(steps, 23);
  // A step is 50 ms of pause and 1 ms of poll. After 22 steps the clock reads 1122, still short of
  // 1153, and after 23 it reads 1173.
  EXPECT_DOUBLE_EQ(backend.now_ms(), 23 * 51);
  // Without the drawing, the same loop jumps there at its third poll.
  HeadlessBackend jumping(parse_key_script("{wait:1000}x"));
  KeyQueue more;
  steps = 0;
  while (more.empty() && steps < 1000) {
    jumping.wait_until(jumping.now_ms() + 50, more);
    jumping.poll_keys(more);
    ++steps;
  }
  EXPECT_EQ(steps, 3);
}

TEST(HeadlessClock, SecondsSinceMidnightStartAtNoonAndWrapAtMidnight) {
  HeadlessBackend backend({});
  KeyQueue keys;
  struct Case {
    double at_ms;
    double seconds;
  } cases[] = {
      {0, 43'200},
      {day_ms / 2 - 250, 86'399.75},
      {day_ms / 2, 0},
      {day_ms / 2 + 1'500, 1.5},
      {3 * day_ms + 3'600'000, 46'800},
  };
  for (const Case& c : cases) {
    // One backend serves the whole table and its clock carries over, so the times must be listed
    // in rising order. Midnight is 43'200'000 ms after the noon start: 250 ms earlier gives
    // 86'399.75, and at midnight the count is back to 0.
    backend.wait_until(c.at_ms, keys);
    EXPECT_DOUBLE_EQ(backend.time_of_day_seconds(), c.seconds) << c.at_ms;
  }
  // The console's clock text follows it.
  backend.wait_until(3.5 * day_ms + 61'000, keys);
  Console console(backend);
  // Three and a half days after noon is midnight, and 61'000 ms more makes one minute and one
  // second.
  EXPECT_EQ(console.clock_text(), "00:01:01");
  EXPECT_DOUBLE_EQ(console.seconds_since_midnight(), 61);
}

TEST(HeadlessPauseKeys, AreTypedDuringTheNextPauseOnceTheirWaitsHavePassed) {
  HeadlessBackend backend(parse_key_script("{pause}a{pause}b{wait:500}{pause}c{pause}dz"));
  KeyQueue keys;
  backend.poll_keys(keys);
  EXPECT_TRUE(keys.empty()) << "a poll is no pause";
  // One pause takes both a and b, as no wait stands between them. The {wait:500} after b then
  // holds c back.
  backend.wait_until(100, keys);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys.pop(), keys::character('a'));
  EXPECT_EQ(keys.pop(), keys::character('b'));
  backend.wait_until(300, keys);  // c waits until 600
  EXPECT_TRUE(keys.empty());
  backend.wait_until(700, keys);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys.pop(), keys::character('c'));
  EXPECT_EQ(keys.pop(), keys::character('d'));
  backend.wait_until(800, keys);
  EXPECT_TRUE(keys.empty()) << "z is for a key wait";
  backend.wait_for_key(keys);
  EXPECT_EQ(keys.pop(), keys::character('z'));
}

// The {pause} mark does not reserve a key for pauses: a program that reads or polls without
// pausing still gets it, so the script cannot get stuck there.
TEST(HeadlessPauseKeys, AKeyWaitOrAPollLoopThatDoesNotPauseTakesOneAtOnce) {
  HeadlessBackend backend(parse_key_script("{pause}a{pause}b"));
  KeyQueue keys;
  backend.wait_for_key(keys);
  EXPECT_EQ(keys.pop(), keys::character('a'));
  EXPECT_EQ(poll_for_key(backend, keys), keys::character('b'));
}

TEST(HeadlessPauseKeys, AnAnimationThatPollsBetweenPausesGetsThemAtAPause) {
  HeadlessBackend backend(parse_key_script("{wait:50}{pause}a"));
  KeyQueue keys;
  int polls = 0;
  while (keys.empty() && polls < 100) {
    backend.poll_keys(keys);
    ++polls;
    // Looking between the poll and the pause shows which of the two delivered the key. It must be
    // the pause, although the loop polls on every turn.
    ASSERT_TRUE(keys.empty()) << "typed at poll " << polls;
    backend.wait_until(backend.now_ms() + 10, keys);
  }
  EXPECT_EQ(keys.pop(), keys::character('a'));
  EXPECT_GE(backend.now_ms(), 50);
  EXPECT_LT(backend.now_ms(), 80);
}

TEST(HeadlessPauseKeys, AFullQueueLosesThem) {
  std::string script;
  for (int i = 0; i < 17; ++i) script += "{pause}" + std::string(1, static_cast<char>('a' + i));
  HeadlessBackend backend(parse_key_script(script));
  KeyQueue keys;
  backend.wait_until(10, keys);
  EXPECT_EQ(keys.size(), KeyQueue::capacity);
  // 17 keys typed and 2 lost leave 15 in the queue.
  EXPECT_EQ(keys.take_lost(), 2u);
}

// What the pause keys are for: a program that throws away the keys typed during its
// animation, and the beep for the keys a full buffer lost.
TEST(HeadlessPauseKeys, LetATestTypeDuringAPause) {
  HeadlessBackend backend(parse_key_script("{pause}x{pause}yz"));
  Console console(backend);
  console.pause_ms(100);
  // The pause has typed x and y, and this loop throws them away. z has no {pause}, so it must
  // still be in the script when key_poll first comes back empty.
  while (!console.key_poll().empty()) {
  }
  EXPECT_EQ(console.read_key(), keys::character('z'));

  std::string script;
  // 16 keys are one more than the queue holds, so one is lost and one beep is expected.
  for (int i = 0; i < 16; ++i) script += "{pause}k";
  HeadlessBackend crowded(parse_key_script(script));
  crowded.keep_tones(true);
  Console typed_ahead(crowded);
  typed_ahead.pause_ms(100);
  ASSERT_EQ(crowded.tones().size(), 1u) << "the beep for the lost key";
  EXPECT_EQ(crowded.tones()[0].frequency_hz, 800);
}

TEST(HeadlessTones, AreKeptOnlyWhenAsked) {
  HeadlessBackend backend({});
  backend.play_tone({0, 440, 100});
  EXPECT_TRUE(backend.tones().empty());
  backend.stop_sound();
}

// The tones are given as start, frequency and length. The stop at 150 leaves the first at 100 ms,
// cuts the second, begun at 100, to 50, and cuts the third, due at 200, to 0. The stop at 300 cuts
// the last, begun at 250, to 50 and leaves the finished ones alone.
TEST(HeadlessTones, StoppingCutsOnlyWhatStillSounds) {
  HeadlessBackend backend({});
  backend.keep_tones(true);
  KeyQueue keys;
  backend.play_tone({0, 100, 100});
  backend.play_tone({100, 200, 100});
  backend.play_tone({200, 300, 100});
  backend.wait_until(150, keys);
  backend.stop_sound();
  backend.play_tone({150, 400, 100});
  backend.play_tone({250, 500, 100});
  backend.wait_until(300, keys);
  backend.stop_sound();
  const std::vector<double> durations = {100, 50, 0, 100, 50};
  ASSERT_EQ(backend.tones().size(), durations.size());
  for (std::size_t i = 0; i < durations.size(); ++i) EXPECT_EQ(backend.tones()[i].duration_ms, durations[i]) << i;
}

}  // namespace
}  // namespace console
