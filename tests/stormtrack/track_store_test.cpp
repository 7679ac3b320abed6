// The track and the text of its file, without a screen: the exact bytes written, the
// round trip, and every file that must not become a track.
#include "stormtrack/track_store.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace stormtrack {
namespace {

using Outcome = TrackReading::Outcome;

Track track_of(const std::vector<Fix>& fixes) {
  Track track;
  track.assign(fixes);
  return track;
}

// Starting at 10 and 60 with steps of 0.5 and 1, the last index, 40, gives 10 + 20 = 30 and 60 +
// 40 = 100. Finding that pair after the refused append shows that (20, 80) neither replaced a fix
// nor was counted.
TEST(Track, AppendsUpToFortyOneFixesAndRefusesMore) {
  Track track;
  for (int index = 0; index < most_fixes; ++index) {
    EXPECT_TRUE(track.append_fix(10.0f + static_cast<float>(index) / 2, 60.0f + static_cast<float>(index)));
  }
  EXPECT_TRUE(track.full());
  EXPECT_FALSE(track.append_fix(20, 80));
  EXPECT_EQ(track.fix_count(), most_fixes);
  EXPECT_EQ(track.last_fix(), (Fix{30.0f, 100.0f}));
  track.clear();
  EXPECT_TRUE(track.empty());
}

// The first number is one less than the count of fixes, so three fixes are headed by 2. Each
// number here has a blank on both sides, which puts two blanks between 25 and 80.
TEST(TrackFileText, ThreeFixesGiveTheExampleBytes) {
  const Track track = track_of({{25, 80}, {26, 82}, {27.5f, 85}});
  EXPECT_EQ(track_file_text(track), " 2 \r\n 25  80 \r\n 26  82 \r\n 27.5  85 \r\n");
}

// Seven significant digits are kept: 25.123456 becomes 25.12346. A minus sign takes the place of
// the leading blank, so only one blank stands before -80.5.
TEST(TrackFileText, NumbersAreWrittenInSinglePrecision) {
  const Track track = track_of({{25.123456f, -80.5f}});
  EXPECT_EQ(track_file_text(track), " 0 \r\n 25.12346 -80.5 \r\n");
}

TEST(TrackFileText, AnEmptyTrackHasNoText) { EXPECT_EQ(track_file_text(Track{}), ""); }

TEST(TrackFileText, TracksOfOneTwoAndFortyOneFixesReadBack) {
  std::vector<Fix> many;
  for (int index = 0; index < most_fixes; ++index) {
    // Halves and quarters are exact in binary and need few digits, so the fixes read back can be
    // compared for equality without a tolerance.
    many.push_back({10.25f + static_cast<float>(index) * 0.5f, 104.75f - static_cast<float>(index)});
  }
  for (const std::vector<Fix>& fixes :
       {std::vector<Fix>{{25.5f, 80.25f}}, std::vector<Fix>{{10, 105}, {35, 60}}, many}) {
    const TrackReading reading = read_track_text(track_file_text(track_of(fixes)));
    EXPECT_EQ(reading.outcome, Outcome::track);
    EXPECT_EQ(reading.fixes, fixes);
  }
}

// The leading 1 announces two fixes. The first pair is split by a line end, and the comma with
// blanks around it in "26 , 82.25" counts as one separator.
TEST(ReadTrackText, NumbersMaySitOnAnyLineSplitByBlanksCommasOrLineEnds) {
  const TrackReading reading = read_track_text("1,25.5\n80\t26 , 82.25\r\n");
  EXPECT_EQ(reading.outcome, Outcome::track);
  EXPECT_EQ(reading.fixes, (std::vector<Fix>{{25.5f, 80}, {26, 82.25f}}));
}

TEST(ReadTrackText, TheDataEndsAtTheOldEndOfFileMark) {
  // After a complete fix the mark does no harm, but in the second text it hides the 80, which
  // leaves half a fix.
  EXPECT_EQ(read_track_text(" 0 \r\n 25  80 \r\n\x1A").outcome, Outcome::track);
  EXPECT_EQ(read_track_text(" 0 \r\n 25 \x1A 80 \r\n").outcome, Outcome::too_few);
}

// Reading stops once the one announced fix is complete; otherwise "junk" would give not_a_number.
TEST(ReadTrackText, NumbersAfterTheAnnouncedFixesAreIgnored) {
  const TrackReading reading = read_track_text(" 0 \r\n 25  80 \r\n 26  82 \r\n junk");
  EXPECT_EQ(reading.outcome, Outcome::track);
  EXPECT_EQ(reading.fixes, (std::vector<Fix>{{25, 80}}));
}

TEST(ReadTrackText, EmptyFilesAndNegativeCountsGiveAnEmptyTrack) {
  // A count of -1 announces -1 + 1 = 0 fixes, so the 25 and 80 after it are left unread.
  for (const char* text : {"", " \r\n", "-1 25 80", "-3"}) {
    const TrackReading reading = read_track_text(text);
    EXPECT_EQ(reading.outcome, Outcome::track) << text;
    EXPECT_TRUE(reading.fixes.empty()) << text;
  }
}

TEST(ReadTrackText, FilesThatGiveNoTrack) {
  struct Case {
    const char* text;
    Outcome outcome;
  };
  // No number at all after the count is no_fix, while half a fix or a missing one is too_few. A
  // number must fill its whole item, so "82W" is refused.
  const Case cases[] = {
      {" 0 \r\n", Outcome::no_fix},
      {" 0 \r\n 25 \r\n", Outcome::too_few},
      {" 2 \r\n 25  80 \r\n 26  82 \r\n", Outcome::too_few},
      {" 2 \r\n 25  80 \r\n 26  82 \r\n 27.5 \r\n", Outcome::too_few},
      {" 1 \r\n 25  80 \r\n 26  west \r\n", Outcome::not_a_number},
      {" 1 \r\n 25  80 \r\n 26  82W \r\n", Outcome::not_a_number},
      {"two\r\n 25  80 \r\n", Outcome::not_a_number},
      {" 1.5 \r\n 25  80 \r\n 26  82 \r\n", Outcome::bad_count},
  };
  for (const Case& test : cases) {
    const TrackReading reading = read_track_text(test.text);
    EXPECT_EQ(reading.outcome, test.outcome) << test.text;
    EXPECT_FALSE(reading.gives_track()) << test.text;
    // Complete fixes read before the fault are dropped too, as with 25 80 ahead of "west".
    EXPECT_TRUE(reading.fixes.empty()) << test.text;
  }
}

TEST(ReadTrackText, MoreThanFortyOneFixesGiveTheFirstFortyOne) {
  std::string text = " 49 \r\n";
  for (int index = 0; index < 50; ++index) text += " 20 " + std::to_string(60 + index) + " \r\n";
  const TrackReading reading = read_track_text(text);
  EXPECT_EQ(reading.outcome, Outcome::first_41);
  EXPECT_TRUE(reading.gives_track());
  // The count of 49 announces 50 fixes, and that figure is kept although only 41 are returned. The
  // last one kept has index 40, hence 60 + 40 = 100.
  EXPECT_EQ(reading.announced, 50);
  ASSERT_EQ(reading.fixes.size(), static_cast<std::size_t>(most_fixes));
  EXPECT_EQ(reading.fixes.back(), (Fix{20, 100}));
}

TEST(ReadTrackText, ValuesAreTakenAsTheyAreWithoutTheEntryRanges) {
  const TrackReading reading = read_track_text(" 0 \r\n-5  200 \r\n");
  EXPECT_EQ(reading.outcome, Outcome::track);
  EXPECT_EQ(reading.fixes, (std::vector<Fix>{{-5, 200}}));
  // A number beyond single precision is held at the largest one, as file input holds it.
  const TrackReading huge = read_track_text(" 0 \r\n 25  1E+39 \r\n");
  EXPECT_EQ(huge.outcome, Outcome::track);
  // Stops the test here if there is no fix, since the next line indexes the vector.
  ASSERT_EQ(huge.fixes.size(), 1u);
  EXPECT_EQ(huge.fixes[0].longitude, std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace stormtrack
