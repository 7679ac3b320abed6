#include "console/sound/sound_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/runtime_error.h"
#include "console/sound/music_string.h"

namespace console::sound {
namespace {

constexpr SoundEntry tenth_of_a_second{440.0, 100.0};

TEST(SoundQueue, AnIdleQueueStartsAnEntryAtOnceAndPlaysTheRestBackToBack) {
  SoundQueue queue;
  EXPECT_EQ(queue.enqueue(1000, tenth_of_a_second), 1000);
  EXPECT_EQ(queue.enqueue(1010, {0, 50}), 1010);
  EXPECT_EQ(queue.pending_count(1010), 1u);  // the first one is sounding, not waiting
  EXPECT_EQ(queue.end_time_ms(1010), 1150);
  ASSERT_EQ(queue.schedule().size(), 2u);
  EXPECT_EQ(queue.schedule()[1].start_ms, 1100);  // back to back
  EXPECT_EQ(queue.pending_count(1100), 0u);
  queue.discard_finished(1150);
  EXPECT_TRUE(queue.schedule().empty());
  // After the music has ended the next entry starts when it is added, not back to back.
  queue.enqueue(2000, tenth_of_a_second);
  EXPECT_EQ(queue.end_time_ms(2000), 2100);
  EXPECT_EQ(queue.end_time_ms(3000), 3000);
}

TEST(SoundQueue, AFullQueueTakesTheNextEntryWhenTheNextWaitingOneStarts) {
  SoundQueue queue;
  // One entry sounding and 32 waiting fill it.
  for (int i = 0; i < 33; ++i) EXPECT_EQ(queue.enqueue(0, tenth_of_a_second), 0) << i;
  EXPECT_EQ(queue.pending_count(0), SoundQueue::capacity);
  EXPECT_EQ(queue.time_with_room(0), 100);
  EXPECT_EQ(queue.time_with_room(50), 100);
  EXPECT_EQ(queue.enqueue(0, tenth_of_a_second), 100);
  EXPECT_EQ(queue.enqueue(100, tenth_of_a_second), 200);
  EXPECT_EQ(queue.enqueue(250, tenth_of_a_second), 300);
  EXPECT_EQ(queue.end_time_ms(300), 3600);
  EXPECT_EQ(queue.time_with_room(3600), 3600);
}

TEST(SoundQueue, BackgroundNotesPaceALoopAtTheMusicsOwnSpeed) {
  // One note a step, as an animation that plays a 1/32 note per frame: once the queue is
  // full each step waits one note, 62.5 ms at tempo 120, in tone and gap entries.
  SoundQueue queue;
  MusicStringParser parser;
  parser.parse("MBL32T120");
  double now_ms = 0;
  std::vector<double> step_times;
  for (int step = 0; step < 40; ++step) {
    for (const SoundEntry& entry : parser.parse("N60")) now_ms = queue.enqueue(now_ms, entry);
    step_times.push_back(now_ms);
  }
  EXPECT_EQ(step_times[15], 0);  // 16 notes, 32 entries, fit without waiting
  EXPECT_GT(step_times[17], 0);
  EXPECT_DOUBLE_EQ(step_times[39] - step_times[38], 62.5);
  EXPECT_DOUBLE_EQ(step_times[30] - step_times[20], 625);
  EXPECT_DOUBLE_EQ(queue.end_time_ms(now_ms), 40 * 62.5);
}

TEST(SoundQueue, TonesAreInClockTicksAndAZeroToneEmptiesTheQueue) {
  SoundQueue queue;
  queue.tone(0, 1000, 18.2065);
  EXPECT_NEAR(queue.end_time_ms(0), 1000.0 * 18.2065 / clock_ticks_per_second, 1e-9);
  EXPECT_NEAR(tone_entry(37, 1).duration_ms, 54.9254, 1e-4);
  queue.beep(0);
  EXPECT_EQ(queue.schedule().back().entry, (SoundEntry{800, 250}));
  EXPECT_EQ(queue.tone(500, 32767, 0), std::nullopt);
  EXPECT_EQ(queue.pending_count(500), 0u);
  EXPECT_TRUE(queue.schedule().empty());
  EXPECT_EQ(queue.end_time_ms(500), 500);
}

TEST(SoundQueue, TonesOutOfRangeAreIllegalFunctionCalls) {
  EXPECT_THROW(tone_entry(36, 1), RuntimeError);
  EXPECT_THROW(tone_entry(32768, 1), RuntimeError);
  EXPECT_THROW(tone_entry(440, -1), RuntimeError);
  EXPECT_THROW(tone_entry(440, 65536), RuntimeError);
  EXPECT_NO_THROW(tone_entry(0, 0));  // stopping the sound needs no frequency
  SoundQueue queue;
  EXPECT_THROW(queue.tone(0, 20, 5), RuntimeError);
  EXPECT_EQ(queue.schedule().size(), 0u);
}

}  // namespace
}  // namespace console::sound
