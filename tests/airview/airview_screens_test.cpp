// Whole airview dialogues run headless. Each script stops where the test looks: the run
// ends at the next key wait once the keys are used up, and the screen (and, when kept,
// the picture) is then the one a user would see. The first key of every script leaves
// the title screen; the equipment answers follow.
#include "airview/airview_screens.h"
#include "airview/program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "airview/airplane_model.h"
#include "console/cp437.h"
#include "console/graphics/palette.h"
#include "support/headless_run.h"

namespace airview {
namespace {

using septet::testing::RunResult;

// The equipment answers, each leaving the introduction at the first view question.
const std::string no_equipment = "x\r\r\r";                   // N, N, N
const std::string ega_board = "x\ry\r";                       // N, then Y for the EGA
std::string high_resolution(std::string_view block_answer) {  // Y, then the block test
  return "xy\r" + std::string(block_answer) + "\r";
}
std::string low_resolution(std::string_view block_answer) {  // N, N, Y, the block test
  return "x\r\ry\r" + std::string(block_answer) + "\r";
}

const std::string enter_key = console::cp437_to_utf8("\x11\xD9");

// The tests write Enter as a carriage return; the key script spells it \r.
std::string key_script(const std::string& keys) {
  std::string script;
  for (char c : keys) script += c == '\r' ? std::string("\\r") : std::string(1, c);
  return script;
}

RunResult run(const std::string& keys, bool keep_pictures = false) {
  return septet::testing::run_headless(airview::program(), key_script(keys), {}, {.keep_pictures = keep_pictures});
}

// The status row of a view drawn at column 23 (every view but a low-resolution pair).
std::string status_row(const RunResult& result) {
  const std::string row = result.row(25);
  return row.size() > 22 ? row.substr(22) : std::string();
}

// --- introduction -------------------------------------------------------------------

TEST(AirviewIntroduction, TitleThenTheEquipmentQuestionsInTurn) {
  const RunResult result = run(no_equipment);
  ASSERT_GE(result.snapshots.size(), 5U);
  const RunResult title = run("");
  EXPECT_EQ(title.row(1), "      AIRVIEW (3D VIEW AIRPLANE)");
  EXPECT_EQ(title.row(6), "This program draws either 3-D orthogonal");  // fills the row: no line end
  EXPECT_EQ(title.row(7).rfind("or perspective", 0), 0U);
  EXPECT_EQ(title.row(23), "        HIT ANY KEY TO CONTINUE");
  EXPECT_EQ(title.foreground(1, 7), 0);
  EXPECT_EQ(title.background(1, 7), 7);

  const RunResult high = run("x");
  EXPECT_EQ(high.row(10), "   Plantronics ColorPLUS (of course!)");
  EXPECT_EQ(high.row(14), "   Paradise Hi-Res and Autoswitch EGA");
  EXPECT_EQ(high.row(16), "   Even if you answer `Y'(es) to this");
  EXPECT_EQ(high.row(22), "   Do you have the necessary equipment");
  EXPECT_EQ(high.row(23), "for Hi-Res Stereo 3-D display?");

  const RunResult ega = run("x\r");
  EXPECT_EQ(ega.row(1), "   Hmmm...  Maybe you have an IBM En-");
  EXPECT_EQ(ega.row(19), "   Do you have an EGA-compatible board");
  EXPECT_EQ(ega.row(20), "connected to an EGA-style (350 lines)");
  EXPECT_EQ(ega.row(21), "RrGgBb monitor?");

  const RunResult low = run("x\r\r");
  EXPECT_EQ(low.row(1), "   Well then, maybe you can STILL dis-");
  EXPECT_EQ(low.row(21), "   Do you have the necessary monitor");
  EXPECT_EQ(low.row(22), "and glasses for Lo-Res 3-D?");

  // No equipment: straight to the views, no block test.
  EXPECT_EQ(result.row(2), "Draw default plane ([" + enter_key + "]=`Y')?");
  EXPECT_EQ(result.screen.columns(), 40);
}

TEST(AirviewIntroduction, YesToOneBoardSkipsTheOtherQuestions) {
  // "Yy" as a whole counts as yes; the EGA answer leads straight to the views.
  EXPECT_EQ(run("x\rYy\r").row(2), "Draw default plane ([" + enter_key + "]=`Y')?");
  // Yes to the high-resolution board: the block test comes next.
  EXPECT_EQ(run("xy\r").row(17), "the Left or the Right (L/R)?");
  // "yes" is not within "Yy": the next question comes.
  EXPECT_EQ(run("xyes\r").row(1), "   Hmmm...  Maybe you have an IBM En-");
}

TEST(AirviewIntroduction, BlockTestPiecesAndColours) {
  const RunResult result = run("x\r\ry\r");
  EXPECT_EQ(result.screen.columns(), 80);
  struct Cell {
    int column;
    unsigned char character;
    int colour;
  };
  const Cell cells[] = {
      {16, 222, 4},  {17, 219, 6},  {19, 219, 6},  {20, 221, 2},  {21, ' ', 2},  {22, 222, 2},
      {23, 219, 6},  {26, 221, 4},  {29, 219, 6},  {31, 219, 6},  {46, 222, 12}, {47, 219, 14},
      {50, 221, 10}, {52, 222, 10}, {56, 221, 12}, {59, 219, 14}, {61, 219, 14},
  };
  for (int row : {12, 13}) {
    for (const Cell& cell : cells) {
      EXPECT_EQ(result.screen.cell(row, cell.column).character, cell.character) << row << "," << cell.column;
      EXPECT_EQ(result.foreground(row, cell.column), cell.colour) << row << "," << cell.column;
      EXPECT_EQ(result.background(row, cell.column), 0);
    }
    EXPECT_EQ(result.screen.cell(row, 15).character, ' ');
    EXPECT_EQ(result.screen.cell(row, 45).character, ' ');
  }
  EXPECT_EQ(result.row(6), "   Put on your 3-D glasses with the RED filter over your RIGHT eye, and look at");
  EXPECT_EQ(result.foreground(6, 4), 15);
  EXPECT_EQ(result.row(16), "Which group of blocks provides a better 3-D effect with less-evident `fringes',");
  EXPECT_EQ(result.row(17), "the Left or the Right (L/R)?");
  // Back to 40 columns, black on light grey, for the views.
  const RunResult after = run(low_resolution("l"));
  EXPECT_EQ(after.screen.columns(), 40);
  EXPECT_EQ(after.background(2, 1), 7);
}

// --- the view questions -----------------------------------------------------------------

TEST(AirviewQuestions, FirstPassDefaultsWithTheirSignPositions) {
  const RunResult result = run(ega_board + "n\rp\r\r\r\r\r\r");
  const std::string key = "([" + enter_key + "]=`";
  EXPECT_EQ(result.row(1), "");
  EXPECT_EQ(result.row(2), "Draw default plane " + key + "Y')? n");
  EXPECT_EQ(result.row(3), "Choose Orthoganal/Perspective (O/P)? p");
  EXPECT_EQ(result.row(4), "Viewing distance " + key + " 200')?");
  EXPECT_EQ(result.row(5), "Azimuth (yaw) angle " + key + " 60')?");
  EXPECT_EQ(result.row(6), "Pitch angle " + key + " 0')?");
  EXPECT_EQ(result.row(7), "Roll angle " + key + "-40')?");
  EXPECT_EQ(result.row(8), "Scale factor " + key + "1.3')?");
  EXPECT_EQ(result.row(9), "");
  EXPECT_EQ(result.row(10), "Enter 3-D Stereo Separation Factor");
  EXPECT_EQ(result.row(11), "(Zero cancels the Stereo Effect, neg-");
  EXPECT_EQ(result.row(12), "ative numbers reverse the Effect.");
  EXPECT_EQ(result.row(13), "[" + enter_key + "]=`13')?");
}

TEST(AirviewQuestions, DefaultPlaneIsAskedUntilYesOrNo) {
  const RunResult result = run(no_equipment + "maybe\r");
  EXPECT_EQ(result.row(2), "Draw default plane ([" + enter_key + "]=`Y')? maybe");
  EXPECT_EQ(result.row(3), "Draw default plane ([" + enter_key + "]=`Y')?");
  // Enter draws the default plane: the status row of the first view.
  EXPECT_EQ(status_row(run(no_equipment + "maybe\r\r")), "YP 200 PS 60 TH 0 PH-40 SF 1.3 SO 0");
  EXPECT_EQ(status_row(run(no_equipment + "y\r")), "YP 200 PS 60 TH 0 PH-40 SF 1.3 SO 0");
  // With stereo equipment the default plane is a stereo pair at 200.
  EXPECT_EQ(status_row(run(ega_board + "\r")), "YP 200 PS 60 TH 0 PH-40 SF 1.3 SO 13");
}

TEST(AirviewQuestions, AnswersChangeValuesOnlyFromZeroUpwards) {
  struct Case {
    std::string keys;  // after "n" to the default plane
    std::string status;
  };
  const Case cases[] = {
      // x at the projection question leaves the distance as it was
      {"x\r\r\r\r\r", "YP 200 PS 60 TH 0 PH-40 SF 1.3 SO 0"},
      {"o\r\r\r\r\r", "YP 10000 PS 60 TH 0 PH-40 SF 1.3 SO 0"},
      // a sign, a point or a blank first keeps the value; letters read as 0
      {"o\r-10\r.5\r 7\r.5\r", "YP 10000 PS 60 TH 0 PH-40 SF 1.3 SO 0"},
      {"o\rabc\r5x\r320\r1.5\r", "YP 10000 PS 0 TH 5 PH 320 SF 1.5 SO 0"},
      // numbers with exponents
      {"p\r2E3\r1e1\r\r\r\r", "YP 2000 PS 10 TH 0 PH-40 SF 1.3 SO 0"},
      {"p\r1e39\r\r\r\r\r", "YP 3.402823E+38 PS 60 TH 0 PH-40 SF 1.3 SO 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(status_row(run(no_equipment + "n\r" + c.keys)), c.status) << c.keys;
  }
  // The roll of -40 keeps a roll typed before.
  const RunResult roll = run(no_equipment + "n\ro\r\r\r10\r\rx\ro\r\r\r-40\r\r");
  EXPECT_EQ(status_row(roll), "YP 10000 PS 60 TH 0 PH 10 SF 1.3 SO 0");
}

TEST(AirviewQuestions, TooCloseIsAskedAgainWithABeep) {
  const RunResult result = run(no_equipment + "n\rp\r50\rabc\r\r300\r");
  const std::string key = "([" + enter_key + "]=`";
  EXPECT_EQ(result.row(4), "Viewing distance " + key + " 200')? 50");
  EXPECT_EQ(result.row(5), "   You are too close to the plane!  Try");
  EXPECT_EQ(result.row(6), "standing at least `85' units away.");
  EXPECT_EQ(result.row(7), "");
  EXPECT_EQ(result.row(8), "Viewing distance " + key + " 50')? abc");
  EXPECT_EQ(result.row(12), "Viewing distance " + key + " 0')?");  // Enter keeps the 0
  EXPECT_EQ(result.row(16), "Viewing distance " + key + " 0')? 300");
  EXPECT_EQ(result.tones.size(), 3U);
  EXPECT_EQ(result.row(17), "Azimuth (yaw) angle " + key + " 60')?");
}

TEST(AirviewQuestions, ScaleFactorWarningAndEnterKeepsIt) {
  const RunResult warned = run(no_equipment + "n\ro\r\r\r\r0.05\r");
  EXPECT_EQ(warned.row(8), "   Actually, that is a pretty ridic-");
  EXPECT_EQ(warned.row(9), "ulous Scale Factor!  If you are SURE");
  EXPECT_EQ(warned.row(10), "you want it, just press [" + enter_key + "]; other-");
  EXPECT_EQ(warned.row(11), "wise enter one closer to `1.0' (nor-");
  EXPECT_EQ(warned.row(12), "mal size).  Scale Factor?");
  EXPECT_EQ(warned.tones.size(), 1U);
  EXPECT_EQ(status_row(run(no_equipment + "n\ro\r\r\r\r0.05\r\r")), "YP 10000 PS 60 TH 0 PH-40 SF .05 SO 0");
  // The second answer is taken without a check, a sign and all.
  EXPECT_EQ(status_row(run(no_equipment + "n\ro\r\r\r\r3\r-7\r")), "YP 10000 PS 60 TH 0 PH-40 SF-7 SO 0");
  EXPECT_EQ(status_row(run(no_equipment + "n\ro\r\r\r\r2\r")), "YP 10000 PS 60 TH 0 PH-40 SF 2 SO 0");
}

TEST(AirviewQuestions, StereoFactorWarningAboveTwentyTimesTheScale) {
  const std::string to_stereo = ega_board + "n\rp\r\r\r\r\r\r";
  EXPECT_EQ(status_row(run(to_stereo + "26\r")), "YP 200 PS 60 TH 0 PH-40 SF 1.3 SO 26");
  const RunResult warned = run(to_stereo + "27\r");
  EXPECT_EQ(warned.row(14), "   Actually, that is a pretty ridic-");
  EXPECT_EQ(warned.row(15), "ulous Stereo Separation Factor!  I can");
  EXPECT_EQ(warned.row(19), "press [" + enter_key + "]; otherwise enter one that is");
  EXPECT_EQ(warned.row(20), "closer to `0'.  Stereo Factor?");
  EXPECT_EQ(warned.tones.size(), 1U);
  EXPECT_EQ(status_row(run(to_stereo + "27\r\r")), "YP 200 PS 60 TH 0 PH-40 SF 1.3 SO 27");
  EXPECT_EQ(status_row(run(to_stereo + "-27\r-5.5\r")), "YP 200 PS 60 TH 0 PH-40 SF 1.3 SO-6");
  // Beyond 16 bits counts as too large; a second answer beyond them is brought into range.
  EXPECT_EQ(run(to_stereo + "99999\r").row(20), "closer to `0'.  Stereo Factor?");
  EXPECT_EQ(status_row(run(to_stereo + "99999\r\r")), "YP 200 PS 60 TH 0 PH-40 SF 1.3 SO 32767");
  EXPECT_EQ(status_row(run(to_stereo + "27\r-1e9\r")), "YP 200 PS 60 TH 0 PH-40 SF 1.3 SO-32768");
  // The default follows the scale factor, without its leading blank.
  EXPECT_EQ(run(ega_board + "n\rp\r\r\r\r\r2\r").row(13), "[" + enter_key + "]=`20')?");
}

TEST(AirviewQuestions, NoStereoQuestionForFarOrOrthogonalViews) {
  EXPECT_EQ(status_row(run(ega_board + "n\rp\r10000\r\r\r\r\r")), "YP 10000 PS 60 TH 0 PH-40 SF 1.3 SO 0");
  EXPECT_EQ(status_row(run(ega_board + "n\ro\r\r\r\r\r")), "YP 10000 PS 60 TH 0 PH-40 SF 1.3 SO 0");
  EXPECT_EQ(status_row(run(ega_board + "n\rp\r9999\r\r\r\r\r\r")), "YP 9999 PS 60 TH 0 PH-40 SF 1.3 SO 13");
}

TEST(AirviewQuestions, AnotherViewYesContinuesAnythingElseChains) {
  const RunResult again = run(no_equipment + "\rx\r");
  EXPECT_EQ(again.row(1), "Draw another view (Y/N)?");
  EXPECT_EQ(again.row(3), "Choose Orthoganal/Perspective (O/P)?");
  EXPECT_EQ(again.screen.columns(), 40);
  EXPECT_EQ(again.background(1, 1), 7);
  EXPECT_EQ(run(no_equipment + "\rxy\r").row(3), "Choose Orthoganal/Perspective (O/P)?");
  for (const char* answer : {"yes", "n", "Y y"}) {
    const RunResult ended = run(no_equipment + "\rx" + answer + "\r");
    EXPECT_EQ(ended.chained_to, "RETURN") << answer;
  }
}

TEST(AirviewQuestions, NothingBreaksWhateverIsTyped) {
  const std::string nines(300, '9');
  const std::string scripts[] = {
      // distances, angles and scales beyond single precision, tiny ones, long answers
      no_equipment + "n\rp\r1e39\r1e38\r1e-45\r" + nines + "\r1e39\r\r" + "x\r" + "p\r\r\r\r\r\r\r" + "x",
      // a vertex behind the eye, stereo factors far beyond 16 bits
      ega_board + "n\rp\r85\r270\r\r337.6\r2\r1e30\r-1e30\r" + "x\r" + "p\r\r\r\r\r\r1e39\r\r" + "x",
      high_resolution("") + "n\rp\r" + nines + "\r\r\r\r\r" + "x",
      low_resolution("l") + "n\rp\r85\r" + nines + "\r" + nines + "\r" + nines + "\r9e9\r\r" + nines + "\r\r" + "x",
      // the far end of the 16-bit range for both eyes
      low_resolution("") + "n\rp\r\r\r\r\r-99999\r\r" + "x",
  };
  for (const std::string& keys : scripts) {
    const RunResult result = run(keys + "n\r");
    EXPECT_EQ(result.chained_to, "RETURN") << result.end_reason << "\n" << result.snapshots.back();
  }
}

// --- the drawing --------------------------------------------------------------------

constexpr console::Rgb white = 0xFFFFFF;

TEST(AirviewDrawing, SingleImageFrameAndVertexOnTheTwoColourScreen) {
  const RunResult result = run(no_equipment + "\r", /*keep_pictures=*/true);
  const console::Image& picture = result.pictures.back();
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 200);
  // The frame's long dashes: eight pixels on, eight off, from the top left corner.
  for (int x = 0; x < 32; ++x) EXPECT_EQ(picture.at(x, 0), (x / 8) % 2 == 0 ? white : 0u) << x;
  // Its bottom at logical y 335 and its right side at 639.
  int bottom = 0, right = 0;
  for (int x = 0; x < 640; ++x) bottom += picture.at(x, 191) == white ? 1 : 0;
  for (int y = 0; y < 192; ++y) right += picture.at(639, y) == white ? 1 : 0;
  EXPECT_GT(bottom, 200);
  EXPECT_GT(right, 50);
  // The propeller hub of the default plane, through the window onto the viewport
  // (1, 1)-(639, 189).
  AirplaneModel model;
  model.set_projection({60 * radians_per_degree, 0, -40 * radians_per_degree, 1.3f, 200, 0});
  model.project_model();
  const float device_x = 1.0f + model.screen_x(34) * (638.0f / 639.0f);
  const float device_y = 1.0f + model.screen_y(34) * (188.0f / 349.0f);
  EXPECT_EQ(picture.at(static_cast<int>(std::lround(device_x)), static_cast<int>(std::lround(device_y))), white);
  // Nothing outside the viewport but the frame and the status row.
  for (int x = 2; x < 638; ++x) EXPECT_EQ(picture.at(x, 190), 0u) << x;
}

console::Rgb ega(int colour) { return console::graphics::ega_colour(colour).packed(); }

int count_colour(const console::Image& picture, console::Rgb colour) {
  int count = 0;
  for (console::Rgb pixel : picture.pixels) count += pixel == colour ? 1 : 0;
  return count;
}

TEST(AirviewDrawing, StereoPairsShowBothEyesAndTheirOverlap) {
  struct Case {
    std::string equipment;
    int width, height;
    console::Rgb first_eye, second_eye, overlap;
  };
  const Case cases[] = {
      // the 350-line board: blue, red, magenta
      {ega_board, 640, 350, ega(9), ega(4), ega(13)},
      // low resolution: green, red, brown, or their bright forms
      {low_resolution("l"), 320, 200, 0x00AA00, 0xAA0000, 0xAA5500},
      {low_resolution(""), 320, 200, 0x55FF55, 0xFF5555, 0xFFFF55},
      // the high-resolution board's planes
      {high_resolution("l"), 640, 200, 0x00AA00, 0xAA0000, 0xAA5500},
      {high_resolution("r"), 640, 200, 0x55FF55, 0xFF5555, 0xFFFF55},
  };
  for (const Case& c : cases) {
    const RunResult result = run(c.equipment + "\r", /*keep_pictures=*/true);
    const console::Image& picture = result.pictures.back();
    ASSERT_EQ(picture.width, c.width) << c.equipment;
    ASSERT_EQ(picture.height, c.height) << c.equipment;
    EXPECT_GT(count_colour(picture, c.first_eye), 200) << c.equipment;
    EXPECT_GT(count_colour(picture, c.second_eye), 200) << c.equipment;
    EXPECT_GT(count_colour(picture, c.overlap), 200) << c.equipment;
  }
}

TEST(AirviewDrawing, FramesAndStatusRowPerEquipment) {
  // Low-resolution pair: short dashes in colour 3, the status row from column 3.
  const RunResult low = run(low_resolution("l") + "\r", /*keep_pictures=*/true);
  const console::Image& small = low.pictures.back();
  for (int x = 0; x < 16; ++x) EXPECT_EQ(small.at(x, 0), (x / 4) % 2 == 0 ? 0xAA5500u : 0u) << x;
  EXPECT_EQ(low.row(25), "  YP 200 PS 60 TH 0 PH-40 SF 1.3 SO 13");
  // The 350-line board without stereo: dark grey frame, white drawing, light grey text.
  const RunResult single = run(ega_board + "n\ro\r\r\r\r\r", /*keep_pictures=*/true);
  const console::Image& ega = single.pictures.back();
  EXPECT_EQ(ega.at(0, 0), 0x555555u);
  EXPECT_EQ(ega.at(8, 0), 0u);
  int bottom = 0;
  for (int x = 0; x < 640; ++x) bottom += ega.at(x, 335) == 0x555555u ? 1 : 0;
  EXPECT_EQ(bottom, 320);
  EXPECT_GT(count_colour(ega, white), 500);
  EXPECT_GT(count_colour(ega, 0xAAAAAA), 50);  // the status row
  EXPECT_EQ(status_row(single), "YP 10000 PS 60 TH 0 PH-40 SF 1.3 SO 0");
}

TEST(AirviewDrawing, LongStatusRowEndsAtTheLastColumnWithoutScrollingOrCutNumbers) {
  // Too long for column 23: it starts further left and ends at the last column.
  EXPECT_EQ(run(no_equipment + "n\rp\r1e39\r1e39\r1e39\r1e39\r\r").row(25),
            std::string(5, ' ') + "YP 3.402823E+38 PS 3.402823E+38 TH 3.402823E+38 PH 3.402823E+38 SF 1.3 SO 0");
  // Too long for the whole row: only the items that fit whole, no number cut short.
  const RunResult result = run(no_equipment + "n\rp\r1e39\r1e39\r1e39\r1e39\r1e39\r\r", /*keep_pictures=*/true);
  EXPECT_EQ(result.row(25), " YP 3.402823E+38 PS 3.402823E+38 TH 3.402823E+38 PH 3.402823E+38 SF 3.402823E+38");
  EXPECT_EQ(result.row(24), "");
  const console::Image& picture = result.pictures.back();
  for (int x = 0; x < 32; ++x) EXPECT_EQ(picture.at(x, 0), (x / 8) % 2 == 0 ? white : 0u) << x;
  // The low-resolution pair's 40 columns: ordinary values already reach past the end
  // from column 3, and a row longer than the whole screen leaves out the last items.
  const std::string to_pair = low_resolution("l") + "n\rp\r";
  EXPECT_EQ(run(to_pair + "1000\r120\r10\r10\r1.5\r\r").row(25), " YP 1000 PS 120 TH 10 PH 10 SF 1.5 SO 15");
  EXPECT_EQ(run(to_pair + "9999\r359\r359\r359\r1.25\r-25\r").row(25), "  YP 9999 PS 359 TH 359 PH 359 SF 1.25");
  EXPECT_EQ(run(to_pair + "\r\r\r\r\r\r").row(24), "");
}

// --- the high-resolution board's ports -------------------------------------------------

std::vector<std::pair<int, int>> recorded_ports;

void record_port(console::Console& console, int port, int value) {
  recorded_ports.emplace_back(port, value);
  console.port_out(port, value);
}

RunResult run_recording_ports(const std::string& keys) {
  recorded_ports.clear();
  return septet::testing::run_headless([](console::Console& console) { airview::run(console, record_port); },
                                       key_script(keys), {}, {.keep_pictures = true});
}

TEST(AirviewPorts, HighResolutionPairDrivesTheBoardInOrder) {
  using Writes = std::vector<std::pair<int, int>>;
  run_recording_ports(high_resolution("l") + "\r");
  EXPECT_EQ(recorded_ports, (Writes{{0x3D8, 0x8A},
                                    {0x3D9, 0},
                                    {0x3DD, 0x60},  // frame on the second plane
                                    {0x3DD, 0x20},
                                    {0x3DD, 0x60},  // status row on the second plane
                                    {0x3DD, 0x20},
                                    {0x3DD, 0x60},  // the second eye
                                    {0x3DD, 0x20}}));
  run_recording_ports(high_resolution("") + "\r");
  ASSERT_GE(recorded_ports.size(), 2U);
  EXPECT_EQ(recorded_ports[1], std::make_pair(0x3D9, 16));
  // A single image leaves the board alone.
  run_recording_ports(high_resolution("") + "n\ro\r\r\r\r\r");
  EXPECT_TRUE(recorded_ports.empty());
}

TEST(AirviewPorts, LowResolutionPairSetsTheBrightChoiceToo) {
  run_recording_ports(low_resolution("") + "\r");
  EXPECT_EQ(recorded_ports, (std::vector<std::pair<int, int>>{{0x3D9, 16}}));
  run_recording_ports(low_resolution("L") + "\r");
  EXPECT_EQ(recorded_ports, (std::vector<std::pair<int, int>>{{0x3D9, 0}}));
  run_recording_ports(ega_board + "\r");
  EXPECT_TRUE(recorded_ports.empty());
}

TEST(AirviewPorts, BothPlanesCarryTheFrameAndTheStatusRow) {
  const RunResult result = run_recording_ports(high_resolution("l") + "\r");
  const console::Image& picture = result.pictures.back();
  // Frame and status text on both planes show in the overlap colour.
  EXPECT_EQ(picture.at(0, 0), 0xAA5500u);
  int bottom = 0;
  for (int x = 0; x < 640; ++x) bottom += picture.at(x, 191) == 0xAA5500u ? 1 : 0;
  EXPECT_EQ(bottom, 320);
  EXPECT_EQ(status_row(result), "YP 200 PS 60 TH 0 PH-40 SF 1.3 SO 13");
}

}  // namespace
}  // namespace airview
