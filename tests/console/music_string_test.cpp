/*
 * Feeds music strings to a MusicStringParser and checks the sound entries, pairs of frequency and
 * duration, that come out. Tempo, length, octave and articulation stay in the parser from one
 * string to the next, so most tests depend on whether they reuse a parser or make a new one. Bad
 * strings must throw a RuntimeError and still hand over the notes before the fault. The last test
 * goes through Console to the tones kept by a HeadlessBackend.
 */
#include "console/sound/music_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless/headless_backend.h"
#include "console/runtime_error.h"

namespace console::sound {
namespace {

// Frequencies are compared to a millionth of a hertz, durations exactly: they are sums and
// products of binary fractions or single divisions.
void expect_entries(const std::vector<SoundEntry>& actual, const std::vector<SoundEntry>& expected,
                    const std::string& music) {
  // ASSERT_EQ returns from this helper alone, not from the calling test. It keeps the loop from
  // reading past the end of the shorter list.
  ASSERT_EQ(actual.size(), expected.size()) << music;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].frequency_hz, expected[i].frequency_hz, 1e-6) << music << " entry " << i;
    EXPECT_DOUBLE_EQ(actual[i].duration_ms, expected[i].duration_ms) << music << " entry " << i;
  }
}

// Note number 46. In a music string it is the A of octave 3, so the 4 in this name is not the
// number that follows O.
constexpr double a4 = 440.0;
// Note number 37, nine semitones below a4: 440 * 2^(-9/12).
constexpr double middle_c = 261.6255653005986;
// An octave up doubles the frequency. A new parser starts in octave 4, so a bare C gives this
// value.
constexpr double c_of_octave_4 = 2 * middle_c;

// Twelve numbers make an octave and note 46 is 440 Hz, so note n is 440 * 2^((n - 46) / 12). The C
// of octave k is 12k + 1, which makes octave 3 start at 37 and the highest B number 84.
TEST(MusicString, NoteNumbersAndLettersGiveTheTunedFrequencies) {
  EXPECT_NEAR(note_frequency_hz(46), a4, 1e-9);
  EXPECT_NEAR(note_frequency_hz(37), middle_c, 1e-9);
  EXPECT_NEAR(note_frequency_hz(58), 880.0, 1e-9);
  EXPECT_NEAR(note_frequency_hz(1), middle_c / 8, 1e-9);                            // C of octave 0
  EXPECT_NEAR(note_frequency_hz(84), 440.0 * 8 * std::pow(2.0, 2.0 / 12.0), 1e-9);  // B of octave 6
  MusicStringParser parser;
  // ML leaves no gap after a note, so seven letters give seven entries. With the normal
  // articulation a gap entry would follow each note and shift the indexes below.
  const std::vector<SoundEntry> letters = parser.parse("ML O3 C A C# D- B+ C- O4 C");
  ASSERT_EQ(letters.size(), 7u);
  EXPECT_NEAR(letters[0].frequency_hz, middle_c, 1e-6);
  EXPECT_NEAR(letters[1].frequency_hz, a4, 1e-6);
  EXPECT_NEAR(letters[2].frequency_hz, note_frequency_hz(38), 1e-6);
  EXPECT_NEAR(letters[3].frequency_hz, note_frequency_hz(38), 1e-6);
  EXPECT_NEAR(letters[4].frequency_hz, note_frequency_hz(49), 1e-6);  // B sharp is next C
  EXPECT_NEAR(letters[5].frequency_hz, note_frequency_hz(36), 1e-6);  // C flat is B below
  EXPECT_NEAR(letters[6].frequency_hz, c_of_octave_4, 1e-6);
}

// A whole note lasts 240000 / tempo ms and is divided by the length: at T120 L4 that is 2000 / 4 =
// 500. A dot multiplies by 1.5, so two dots give 2.25. A number after a letter, as in C16, holds
// for that note alone, and the dotted C after it is back at L8: 250 * 1.5 = 375. N0 is a rest of
// the current length, while P0 adds no entry.
TEST(MusicString, DurationsFollowTempoLengthDotsAndArticulation) {
  struct Case {
    std::string music;
    std::vector<SoundEntry> expected;
  };
  for (const Case& test : std::vector<Case>{
           // Defaults: T120 L4 O4, normal articulation: 7/8 sound and a separate 1/8 gap.
           {"C", {{c_of_octave_4, 437.5}, {0, 62.5}}},
           {"ML C", {{c_of_octave_4, 500}}},
           {"MS C", {{c_of_octave_4, 375}, {0, 125}}},
           {"ML L8 C C16 C.", {{c_of_octave_4, 250}, {c_of_octave_4, 125}, {c_of_octave_4, 375}}},
           {"ML T60 L1 C..", {{c_of_octave_4, 4000 * 2.25}}},
           {"ML T255 L64 N1", {{note_frequency_hz(1), 240000.0 / (255 * 64)}}},
           {"ML N46 N0 N0.", {{a4, 500}, {0, 500}, {0, 750}}},
           {"P4 P8. P0 P64", {{0, 500}, {0, 375}, {0, 31.25}}},  // rests are one entry
           {"MN L32 N82", {{note_frequency_hz(82), 62.5 * 7 / 8}, {0, 62.5 / 8}}},
       }) {
    // A new parser for each case, since settings such as ML or T60 would otherwise carry over into
    // the next one.
    MusicStringParser parser;
    expect_entries(parser.parse(test.music), test.expected, test.music);
  }
}

TEST(MusicString, SettingsPersistFromOneStringToTheNext) {
  MusicStringParser parser;
  parser.parse("MB T240 L8 O2 ML");
  EXPECT_TRUE(parser.state().background);
  EXPECT_EQ(parser.state().tempo, 240);
  // The settings come from the string before: 240000 / (240 * 8) is 125 ms, and the A of octave 2
  // is half of 440 Hz. ML is still in force, so no gap follows.
  expect_entries(parser.parse("A"), {{220.0, 125}}, "A after the settings");
  parser.parse("MF");
  EXPECT_FALSE(parser.state().background);
  // Goes back to the starting octave and articulation, which were O2 and ML until here.
  parser.reset();
  EXPECT_EQ(parser.state().octave, 4);
  EXPECT_EQ(parser.state().articulation, Articulation::normal);
}

// A step past either end is ignored without an error, whereas an O command with a number out of
// range is refused. From O3, one step up and two down end at 2.
TEST(MusicString, OctaveStepsStopAtTheEnds) {
  MusicStringParser parser;
  parser.parse("O0 < < <");
  EXPECT_EQ(parser.state().octave, 0);
  parser.parse("O6 > >");
  EXPECT_EQ(parser.state().octave, 6);
  parser.parse("O3 > <<");
  EXPECT_EQ(parser.state().octave, 2);
}

TEST(MusicString, CaseBlanksAndSemicolonsAreIgnored) {
  MusicStringParser parser;
  // Blanks may also stand between a command and its number, as in "t 120".
  expect_entries(parser.parse(" ml t 120 ; l 4 o 3 c ; "), {{middle_c, 500}}, "small letters");
}

TEST(MusicString, BadCommandsAreReportedAfterTheNotesBeforeThem) {
  // The strings start with ML and one C, so exactly one entry is expected before the fault; a C
  // without ML would make two.
  struct Case {
    std::string music;
    std::size_t entries_before;
    std::string message_part;
  };
  // 85 is one above the highest note number. The NaN has to be refused by a check of its own, as
  // it fails every comparison with a range limit.
  const std::vector<StringVariable> variables = {{"high", 85}, {"nan", std::numeric_limits<double>::quiet_NaN()}};
  for (const Case& test : std::vector<Case>{
           {"ML C Z", 1, "unknown command 'Z' at character 6"},
           {"ML C T300", 1, "T 300 is outside 32-255 at character 6"},
           {"ML C T31", 1, "T 31 is outside 32-255"},
           {"ML C L0", 1, "L 0 is outside 1-64"},
           {"ML C L65", 1, "L 65 is outside 1-64"},
           {"ML C O7", 1, "O 7 is outside 0-6"},
           {"ML C N85", 1, "N 85 is outside 0-84"},
           {"ML C N", 1, "N needs a note number"},
           {"ML C N-5", 1, "N needs a note number"},
           {"ML C C65", 1, "C 65 is outside 1-64"},
           {"ML C P65", 1, "P 65 is outside 0-64"},
           {"ML C MX", 1, "M must be followed by"},
           {"ML C O0 C-", 1, "outside the lowest"},
           {"ML C O6 B#", 1, "outside the lowest"},
           {"ML C X\"tune\"", 1, "not supported"},
           {"ML C C...........", 1, "dots"},
           // The number as typed, not the value it was held at.
           {"ML C T99999999999999999999", 1, "T 99999999999999999999 is outside 32-255 at character 6"},
           // A long string is cut short in the message; the position still counts.
           {"ML C" + std::string(200, ' ') + "Z", 1, "...\": unknown command 'Z' at character 205"},
           {"ML C N=note;", 1, "unknown variable \"note\" at character 7"},
           {"ML C N=high;", 1, "N =high; (85) is outside 0-84"},
           {"ML C N=nan;", 1, "variable \"nan\" is not a finite number"},
           {"ML C N=high", 1, "= must be followed by a variable name and ;"},
           {"ML C N=;", 1, "= must be followed by a variable name and ;"},
           {"ML C; =high;", 1, "unknown command '='"},
           {"ML C\n\x01", 1, "unknown command (character code 1)"},
       }) {
    MusicStringParser parser;
    std::vector<SoundEntry> entries;
    try {
      // The entries go into a vector owned by the caller. A returned vector would be lost when the
      // parser throws, and with it the notes before the fault.
      parser.parse(test.music, entries, variables);
      ADD_FAILURE() << test.music << " was accepted";
    } catch (const RuntimeError& error) {
      const std::string message = error.what();
      EXPECT_EQ(error.code(), ErrorCode::illegal_function_call);
      // Looks for a part of the message, since the text of the music is quoted before it.
      // Characters count from 1: in "ML C Z" the Z is the 6th, and after 4 characters and 200
      // blanks it is the 205th.
      EXPECT_NE(message.find(test.message_part), std::string::npos) << test.music << ": " << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;  // one line
      // Holds for the string with 200 blanks too, because the quoted music is cut short.
      EXPECT_LT(message.size(), 200u) << message;
    }
    EXPECT_EQ(entries.size(), test.entries_before) << test.music;
    // ML came before the fault and stays in force: a failed string does not undo the settings it
    // had already changed.
    EXPECT_EQ(parser.state().articulation, Articulation::legato) << test.music;
  }
}

TEST(MusicString, AnyNumberMayComeFromAVariableRoundedToTheNearestWhole) {
  // 119.5 becomes 120, 3.5 becomes 4 and 7.49 becomes 7. The 2.5 is the telling one: it must
  // become 3, where rounding halves to even would give 2 and the C would sound an octave lower.
  const std::vector<StringVariable> variables = {
      {"note", 37}, {"Tempo", 119.5}, {"len", 3.5f}, {"oct", 2.5}, {"short", 7.49}};
  MusicStringParser parser;
  // The articulation is still normal here, so the note from the variable splits into 7/8 sound and
  // 1/8 gap of its 62.5 ms. The rests keep their own lengths, P8 and P64, whatever L says.
  expect_entries(parser.parse("MFL32P8N=note;P64", variables),
                 {{0, 250}, {middle_c, 62.5 * 7 / 8}, {0, 62.5 / 8}, {0, 31.25}}, "N=note;");
  // Halves away from zero; names without regard to case; blanks inside the reference.
  expect_entries(parser.parse("ML T=TEMPO; L = len ; O=oct; C C=short; P=short;", variables),
                 {{middle_c, 500}, {middle_c, 240000.0 / 840}, {0, 240000.0 / 840}},
                 "T L O and lengths from variables");
  // The state holds the rounded numbers, not the values of the variables.
  EXPECT_EQ(parser.state().tempo, 120);
  EXPECT_EQ(parser.state().length, 4);
}

TEST(MusicString, TheConsolePlaysAStringWithVariables) {
  HeadlessBackend backend(parse_key_script(""));
  // Has to come before play, as the backend does not keep tones unless asked.
  backend.keep_tones(true);
  Console console(backend, ConsoleSettings{});
  console.play("MFL32P8N=note;P64", {{"note", 37}});
  const std::vector<Tone>& tones = backend.tones();
  // Passes over entries of 0 Hz, so the check does not depend on whether the rest before the note
  // is kept as a tone.
  const auto note = std::find_if(tones.begin(), tones.end(), [](const Tone& tone) { return tone.frequency_hz > 0; });
  ASSERT_NE(note, tones.end());
  EXPECT_NEAR(note->frequency_hz, middle_c, 1e-6);
  // The variables are looked up in the list given with the call, and a name that is not in it ends
  // in a RuntimeError that play lets through.
  EXPECT_THROW(console.play("N=other;", {{"note", 37}}), RuntimeError);
}

}  // namespace
}  // namespace console::sound
