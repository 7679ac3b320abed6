// The airview dialogue.
//
// Text screens are 40 columns, black on light grey with a dark grey border; the block
// test alone uses 80. The rows of the introduction are printed one after the other; a
// row of exactly the screen's width is printed without a line end, since filling the
// row already moves the cursor on. Every question is an input line with "? " after its
// prompt; a question with a default prints the default first (as a number text, a
// backquote before it and an apostrophe after) and then asks with an empty prompt.
//
// A typed value replaces an angle, the distance or the scale factor only when the answer
// compares at or above "0" in character order: an empty answer, and one that starts
// with a blank, a sign or a point, keeps the old value. Numbers are read as the console
// reads them (the longest leading number, else 0).
//
// The view is drawn on the screen that the equipment answer asks for:
// - no stereo equipment, or a single image: 640 x 200 in two colours;
// - low-resolution stereo: 320 x 200 in green, red and brown, the second eye's image
//   ORed into the first's by the mixed drawing, so the overlap shows brown;
// - high-resolution stereo: the ColorPLUS-style board's two planes in 640 x 200, one
//   eye on each plane, selected through the board's ports;
// - the 350-line sixteen-colour board: 640 x 350, stereo in blue, red and magenta
//   (mixed as in low resolution), a single image in white.
// Whatever the screen, the logical space 640 x 350 maps onto the drawing viewport.
#include "airview/airview_screens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "airview/airplane_model.h"
#include "airview/console_drawing.h"
#include "console/colours.h"

namespace airview {

namespace {

using console::Console;

// --- colours and texts ----------------------------------------------------------------

using namespace console::colours;

// The picture of the Enter key: code page 437 characters 17 and 217.
#define ENTER_KEY "[\x11\xD9]"

// The screens' rows, one a line as they stand on the screen.
// clang-format off

constexpr std::string_view title_screen[] = {
    "      AIRVIEW (3D VIEW AIRPLANE)",
    "",
    "      A SEPTET COLLECTION PROGRAM",
    "   wire-frame views in true 3-D stereo",
    "",
    "This program draws either 3-D orthogonal",
    "or perspective views of a wire-frame",
    "model of a single-engine airplane.  You",
    "choose the azimuth (yaw) angle PS, the",
    "pitch angle TH and the roll angle PH, in",
    "degrees, and a scale factor SF (1.0 is",
    "normal size).  A perspective view also",
    "needs the viewing distance YP, measured",
    "from the center of the plane; an ortho-",
    "gonal view is seen from very far away.",
    "The stereo separation factor SO sets",
    "the depth of a 3-D stereo pair (zero",
    "gives a single image).  Stereo needs a",
    "color monitor and cyan/red glasses, and",
    "is offered for three kinds of display",
    "board: Hi-Res, EGA and Lo-Res.",
    "",
};
constexpr std::string_view hit_any_key = "        HIT ANY KEY TO CONTINUE";

constexpr std::string_view stereo_note[] = {
    "   Even if you answer `Y'(es) to this",
    "question, stereo is used only when you",
    "ask for a perspective view and give a",
    "non-zero stereo separation; all other",
    "views are drawn as single images.",
};

constexpr std::string_view high_resolution_screen[] = {
    "   If you have a Plantronics ColorPLUS",
    "or a compatible board and an RGBI color",
    "monitor, this program can draw TRUE Hi-",
    "Res stereo 3-D pictures (640 x 200) to",
    "be seen through cyan/red glasses.  Not",
    "every board that claims to be ColorPLUS",
    "compatible really is; the following",
    "boards are KNOWN to be compatible:",
    "",
    "   Plantronics ColorPLUS (of course!)",
    "   ATI Graphics Solution",
    "   Genoa Spectrum",
    "   Mitac EGA and MEGA+",
    "   Paradise Hi-Res and Autoswitch EGA",
    "",
};
constexpr std::string_view high_resolution_question[] = {"   Do you have the necessary equipment"};
constexpr std::string_view high_resolution_prompt = "for Hi-Res Stereo 3-D display";

constexpr std::string_view ega_screen[] = {
    "   Hmmm...  Maybe you have an IBM En-",
    "hanced Graphics Adapter (EGA) or a com-",
    "patible board instead, connected to an",
    "EGA-style monitor with 350 lines.  That",
    "gives the best stereo of all: the two",
    "images in blue and red, the parts where",
    "they overlap in magenta, at the full",
    "640 x 350 resolution.  Drawing is much",
    "slower, though, since every point of",
    "the second image is mixed with the",
    "first.  Some boards allow either mode.",
    "",
};
constexpr std::string_view ega_question[] = {"   Do you have an EGA-compatible board",
                                             "connected to an EGA-style (350 lines)"};
constexpr std::string_view ega_prompt = "RrGgBb monitor";

constexpr std::string_view low_resolution_screen[] = {
    "   Well then, maybe you can STILL dis-",
    "play stereo 3-D pictures!  An ordinary",
    "Color Graphics Adapter (or compatible)",
    "with a color monitor can show them in",
    "its medium-resolution (320 x 200) four-",
    "color mode.  The pictures have only",
    "half the horizontal resolution of the",
    "Hi-Res mode, and they are noticeably",
    "slower to draw, because every point of",
    "the second image is mixed with the",
    "first one.  You will need the cyan/red",
    "glasses and a color (not monochrome or",
    "composite) monitor.",
    "",
};
constexpr std::string_view low_resolution_question[] = {"   Do you have the necessary monitor"};
constexpr std::string_view low_resolution_prompt = "and glasses for Lo-Res 3-D";

// The block test, on an 80-column screen.
constexpr std::string_view block_instructions[] = {
    "   Put on your 3-D glasses with the RED filter over your RIGHT eye, and look at",
    "the two groups of colored blocks below.  Each group shows a block with a red",
    "left fringe and a green right one, a block with the fringes the other way round,",
    "and a plain block.  Choose the group in which the fringes are the least visible.",
};
constexpr int block_instructions_row = 6;
constexpr int block_rows[] = {12, 13};
constexpr int block_column = 16;
constexpr int block_question_row = 16;
constexpr std::string_view block_question = "Which group of blocks provides a better 3-D effect with less-evident `fringes',";
constexpr std::string_view block_prompt = "the Left or the Right (L/R)";

struct BlockPiece {
  std::string_view text;
  int colour;
};

// Characters 219, 221 and 222: full, left-half and right-half blocks. Each set has a
// block with a red left fringe and a green right one, the other way round, and a plain
// one; the dim set first, then the bright one.
constexpr BlockPiece block_pieces[] = {
    {"\xDE", red},
    {"\xDB\xDB\xDB", brown},
    {"\xDD \xDE", green},
    {"\xDB\xDB\xDB", brown},
    {"\xDD  ", red},
    {"\xDB\xDB\xDB              ", brown},
    {"\xDE", light_red},
    {"\xDB\xDB\xDB", yellow},
    {"\xDD \xDE", light_green},
    {"\xDB\xDB\xDB", yellow},
    {"\xDD  ", light_red},
    {"\xDB\xDB\xDB", yellow},
};

// The view questions.
constexpr std::string_view default_plane_prompt = "Draw default plane (" ENTER_KEY "=`Y')";
constexpr std::string_view projection_prompt = "Choose Orthoganal/Perspective (O/P)";
constexpr std::string_view distance_label = "Viewing distance (" ENTER_KEY "=`";
constexpr std::string_view too_close[] = {"   You are too close to the plane!  Try",
                                          "standing at least `85' units away."};
constexpr std::string_view yaw_label = "Azimuth (yaw) angle (" ENTER_KEY "=`";
constexpr std::string_view pitch_label = "Pitch angle (" ENTER_KEY "=`";
constexpr std::string_view roll_label = "Roll angle (" ENTER_KEY "=`";
constexpr std::string_view scale_label = "Scale factor (" ENTER_KEY "=`";
constexpr std::string_view default_end = "')";
constexpr std::string_view scale_warning[] = {
    "   Actually, that is a pretty ridic-",
    "ulous Scale Factor!  If you are SURE",
    "you want it, just press " ENTER_KEY "; other-",
    "wise enter one closer to `1.0' (nor-",
};
constexpr std::string_view scale_warning_prompt = "mal size).  Scale Factor";
constexpr std::string_view stereo_heading[] = {
    "Enter 3-D Stereo Separation Factor",
    "(Zero cancels the Stereo Effect, neg-",
    "ative numbers reverse the Effect.",
};
constexpr std::string_view stereo_label = ENTER_KEY "=`";
constexpr std::string_view stereo_warning[] = {
    "   Actually, that is a pretty ridic-",
    "ulous Stereo Separation Factor!  I can",
    "pretty much guarantee that it will NOT",
    "produce aesthetically-pleasing results.",
    "If you are SURE that you want it, just",
    "press " ENTER_KEY "; otherwise enter one that is",
};
constexpr std::string_view stereo_warning_prompt = "closer to `0'.  Stereo Factor";
constexpr std::string_view another_view_prompt = "Draw another view (Y/N)";

// clang-format on
#undef ENTER_KEY

// --- equipment and screens ----------------------------------------------------------

enum StereoAdapter : int {
  no_stereo = 0,
  low_resolution_stereo = 1,   // an ordinary colour graphics adapter, 320 x 200
  high_resolution_stereo = 2,  // a ColorPLUS-compatible board, 640 x 200 in two planes
  ega_stereo = 4,              // a sixteen-colour board with a 350-line monitor
};

constexpr int mode_control_port = 0x3D8;
constexpr int colour_select_port = 0x3D9;
constexpr int plane_select_port = 0x3DD;
constexpr int four_colour_mode_on = 0x8A;
constexpr int second_plane = 0x60;
constexpr int first_plane = 0x20;
constexpr int bright_set_bit = 16;

constexpr float logical_right = 639.0f;
constexpr float logical_bottom = 349.0f;
constexpr float frame_bottom = 335.0f;
constexpr std::uint16_t long_dashes = 0xFF00;
constexpr std::uint16_t short_dashes = 0xF0F0;
constexpr int status_row = 25;

// --- numbers --------------------------------------------------------------------------

// A typed value as the console reads numbers into single precision: the longest leading
// number, held at the largest single-precision value beyond the range.
float value_of(std::string_view answer) { return console::to_single_precision(console::text_to_number(answer)); }

// A whole number in the signed 16-bit range, and whether it had to be brought into it.
struct Whole16 {
  std::int16_t value;
  bool clamped;
};

Whole16 whole_16(double value) {
  const long whole = console::whole_number(value);
  const long low = std::numeric_limits<std::int16_t>::min();
  const long high = std::numeric_limits<std::int16_t>::max();
  return {static_cast<std::int16_t>(std::clamp(whole, low, high)), whole < low || whole > high};
}

// The other eye's offset; the one offset without an opposite in 16 bits gets the nearest.
std::int16_t opposite(std::int16_t offset) {
  return offset == std::numeric_limits<std::int16_t>::min() ? std::numeric_limits<std::int16_t>::max()
                                                            : static_cast<std::int16_t>(-offset);
}

std::string without_leading_blank(std::string text) {
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// An answer changes a value only when it compares at or above "0" (character order).
bool takes_value(std::string_view answer) { return answer >= std::string_view("0"); }

bool occurs_within(Console& console, std::string_view text, std::string_view answer) {
  return console.text_search(text, answer) > 0;
}

// --- the dialogue ---------------------------------------------------------------------

void write_to_console_port(Console& console, int port, int value) { console.port_out(port, value); }

class Viewer {
 public:
  Viewer(Console& console, PortWriter write_port)
      : console_(console), write_port_(write_port ? write_port : write_to_console_port) {}

  void start_up();
  // One pass of the view loop; false when the user wants no other view.
  bool view_pass();

 private:
  // The rows of a text; a row as wide as the screen moves the cursor on by itself.
  void print_rows(std::span<const std::string_view> rows, int columns = 40);
  std::string ask(std::string_view prompt) { return console_.input_line(prompt, true); }
  // Prints the label, the default and "')", then asks with an empty prompt.
  std::string ask_with_default(std::string_view label, const std::string& default_text);
  void ask_angle(std::string_view label, float& angle);
  bool equipment_question(std::span<const std::string_view> screen, std::span<const std::string_view> question,
                          std::string_view prompt);
  void introduction();
  void block_test();
  void text_screen();

  void ask_projection();
  void ask_distance();
  void ask_scale_factor();
  void ask_stereo_separation();

  bool stereo() const { return separation_ != 0; }
  void port(int port, int value) { write_port_(console_, port, value); }
  void set_up_screen();
  void print_status_row(int column);
  void draw_frame(int colour, std::uint16_t mask);
  void draw_view();

  Console& console_;
  PortWriter write_port_;
  AirplaneModel model_;

  float yaw_ = 60.0f;    // PS, degrees
  float pitch_ = 0.0f;   // TH
  float roll_ = -40.0f;  // PH
  float scale_ = 1.3f;   // SF
  float last_distance_ = 200.0f;
  float distance_ = 200.0f;      // YP
  std::int16_t separation_ = 0;  // SO
  int stereo_adapter_ = no_stereo;
  int bright_shades_ = 0;
  int line_colour_ = 1;
  bool first_pass_ = true;
  std::string answer_;
};

void Viewer::print_rows(std::span<const std::string_view> rows, int columns) {
  for (std::string_view row : rows) {
    if (static_cast<int>(row.size()) == columns) {
      console_.print(row);
    } else {
      console_.print_line(row);
    }
  }
}

std::string Viewer::ask_with_default(std::string_view label, const std::string& default_text) {
  console_.print(label);
  console_.print(default_text);
  console_.print(default_end);
  return ask("");
}

void Viewer::ask_angle(std::string_view label, float& angle) {
  answer_ = ask_with_default(label, console::number_text(angle));
  if (takes_value(answer_)) angle = value_of(answer_);
}

void Viewer::text_screen() {
  console_.colour(black, light_grey, dark_grey);
  console_.width(40);
}

void Viewer::start_up() {
  console_.key_line(false);
  text_screen();
  introduction();
  separation_ = stereo_adapter_ > no_stereo ? 13 : 0;
  model_.read_model();
}

bool Viewer::equipment_question(std::span<const std::string_view> screen, std::span<const std::string_view> question,
                                std::string_view prompt) {
  console_.clear();
  print_rows(screen);
  print_rows(stereo_note);
  console_.print_line();
  print_rows(question);
  std::string answer = ask(prompt);
  if (answer.empty()) answer = "N";
  return occurs_within(console_, "Yy", answer);
}

void Viewer::introduction() {
  console_.clear();
  print_rows(title_screen);
  console_.print(hit_any_key);
  console_.read_key();

  if (equipment_question(high_resolution_screen, high_resolution_question, high_resolution_prompt)) {
    stereo_adapter_ = high_resolution_stereo;
  }
  if (stereo_adapter_ == no_stereo && equipment_question(ega_screen, ega_question, ega_prompt)) {
    stereo_adapter_ = ega_stereo;
  }
  if (stereo_adapter_ == no_stereo &&
      equipment_question(low_resolution_screen, low_resolution_question, low_resolution_prompt)) {
    stereo_adapter_ = low_resolution_stereo;
  }
  if (stereo_adapter_ == low_resolution_stereo || stereo_adapter_ == high_resolution_stereo) block_test();
  text_screen();
}

void Viewer::block_test() {
  console_.colour(red, black, black);
  console_.width(80);
  for (int row : block_rows) {
    console_.locate(row, block_column);
    for (const BlockPiece& piece : block_pieces) {
      console_.colour(piece.colour);
      console_.print(piece.text);
    }
    console_.print_line();
  }
  console_.locate(block_instructions_row, 1);
  console_.colour(bright_white);
  print_rows(block_instructions, 80);
  console_.locate(block_question_row, 1);
  print_rows(std::span(&block_question, 1), 80);
  // An empty answer occurs within any text: Enter alone takes the bright set.
  bright_shades_ = occurs_within(console_, "Rr", ask(block_prompt)) ? 1 : 0;
}

void Viewer::ask_projection() {
  answer_ = ask(projection_prompt).substr(0, 1);
  if (answer_.empty()) answer_ = "P";
  if (answer_ == "O" || answer_ == "o") {
    distance_ = orthogonal_distance;
  } else if (answer_ == "P" || answer_ == "p") {
    ask_distance();
  }
}

void Viewer::ask_distance() {
  distance_ = 0.0f;
  while (distance_ < 85.0f) {
    answer_ = ask_with_default(distance_label, console::number_text(last_distance_));
    if (takes_value(answer_)) last_distance_ = value_of(answer_);
    distance_ = last_distance_;
    if (distance_ < 85.0f) {
      console_.beep();
      print_rows(too_close);
      console_.print_line();
    }
  }
}

void Viewer::ask_scale_factor() {
  answer_ = ask_with_default(scale_label, without_leading_blank(console::number_text(scale_)));
  if (takes_value(answer_)) scale_ = value_of(answer_);
  if (scale_ < 0.1f || scale_ > 2.0f) {
    console_.beep();
    print_rows(scale_warning);
    answer_ = ask(scale_warning_prompt);
    if (!answer_.empty()) scale_ = value_of(answer_);
  }
}

void Viewer::ask_stereo_separation() {
  separation_ = whole_16(scale_ * 10.0f).value;
  print_rows(stereo_heading);
  answer_ = ask_with_default(stereo_label, without_leading_blank(console::number_text(separation_)));
  bool beyond_range = false;
  if (!answer_.empty()) {
    const Whole16 typed = whole_16(value_of(answer_));
    separation_ = typed.value;
    beyond_range = typed.clamped;
  }
  if (beyond_range || std::fabs(static_cast<float>(separation_)) > scale_ * 20.0f) {
    console_.beep();
    print_rows(stereo_warning);
    answer_ = ask(stereo_warning_prompt);
    if (!answer_.empty()) separation_ = whole_16(value_of(answer_)).value;
  }
}

bool Viewer::view_pass() {
  console_.print_line();
  answer_ = " ";
  if (first_pass_) {
    do {
      answer_ = ask(default_plane_prompt);
      if (answer_.empty()) answer_ = "Y";
    } while (!occurs_within(console_, "YyNn", answer_));
    first_pass_ = false;
  }
  if (!occurs_within(console_, "Yy", answer_)) {
    ask_projection();
    ask_angle(yaw_label, yaw_);
    ask_angle(pitch_label, pitch_);
    ask_angle(roll_label, roll_);
    ask_scale_factor();
    console_.print_line();
    if (distance_ < orthogonal_distance && stereo_adapter_ != no_stereo) {
      ask_stereo_separation();
    } else {
      separation_ = 0;
    }
  }

  set_up_screen();
  draw_view();
  console_.read_key();
  console_.screen(0);
  text_screen();
  console_.clear();

  return occurs_within(console_, "Yy", ask(another_view_prompt));
}

void Viewer::draw_frame(int colour, std::uint16_t mask) {
  console_.line(0.0f, 0.0f, logical_right, frame_bottom,
                {.colour = colour, .shape = console::graphics::LineShape::box, .style = mask});
}

void Viewer::print_status_row(int column) {
  const std::pair<std::string_view, float> items[] = {{"YP", distance_}, {"PS", yaw_},
                                                      {"TH", pitch_},    {"PH", roll_},
                                                      {"SF", scale_},    {"SO", static_cast<float>(separation_)}};
  // The row must end at the last column: one that ran on would scroll the picture up.
  // Only whole items are shown, since a number cut short would read as another one.
  const int columns = console_.text_columns();
  std::string row;
  for (const auto& [name, value] : items) {
    const std::string item = std::string(name) + console::number_text(value);
    if (static_cast<int>(row.size() + item.size()) > columns) break;
    row += item + " ";
  }
  // A row too long for its place drops its final blank and then starts as far left as it
  // needs to.
  if (static_cast<int>(row.size()) > columns - column + 1) row.pop_back();
  column = std::min(column, columns - static_cast<int>(row.size()) + 1);
  console_.locate(status_row, column);
  console_.print(row);
}

void Viewer::set_up_screen() {
  const bool low_resolution_pair = stereo() && stereo_adapter_ == low_resolution_stereo;
  if (stereo_adapter_ == ega_stereo) {
    console_.screen(9);
    if (stereo()) {
      console_.palette(1, 9);    // first eye: light blue
      console_.palette(2, 4);    // second eye: red
      console_.palette(3, 13);   // both: magenta
      console_.palette(15, 13);  // text
    } else {
      console_.palette(1, 63);  // white drawing
      console_.palette(3, 56);  // dark grey frame
      console_.palette(15, 7);  // light grey text
    }
  } else if (low_resolution_pair) {
    console_.screen(1);
    console_.graphics_colour(0, 0);
    // The block test's choice: the colour-select register's bright-set bit.
    port(colour_select_port, bright_set_bit * bright_shades_);
  } else {
    console_.screen(2);
  }
  console_.window(0.0f, 0.0f, logical_right, logical_bottom);

  if (low_resolution_pair) {
    draw_frame(3, short_dashes);
  } else {
    draw_frame(stereo_adapter_ == ega_stereo ? 3 : 1, long_dashes);
  }
  const bool high_resolution_pair = stereo() && stereo_adapter_ == high_resolution_stereo;
  if (high_resolution_pair) {
    port(mode_control_port, four_colour_mode_on);
    port(colour_select_port, bright_set_bit * bright_shades_);
    port(plane_select_port, second_plane);
    // The console keeps a logical window per plane: the second plane needs its own.
    console_.window(0.0f, 0.0f, logical_right, logical_bottom);
    console_.clear();
    draw_frame(2, long_dashes);
    port(plane_select_port, first_plane);
  }

  print_status_row(low_resolution_pair ? 3 : 23);
  if (high_resolution_pair) {
    port(plane_select_port, second_plane);
    print_status_row(23);
    port(plane_select_port, first_plane);
  }

  if (low_resolution_pair) {
    console_.viewport(1, 1, 319, 189);
  } else if (stereo_adapter_ == ega_stereo) {
    console_.viewport(1, 1, 639, 334);
  } else {
    console_.viewport(1, 1, 639, 189);
  }
}

void Viewer::draw_view() {
  model_.set_projection({yaw_ * radians_per_degree, pitch_ * radians_per_degree, roll_ * radians_per_degree, scale_,
                         distance_, separation_});
  model_.project_model();
  ConsoleLines lines(console_);
  model_.draw_model(lines);
  if (!stereo()) return;

  model_.set_eye_offset(opposite(separation_));
  model_.project_model();
  if (stereo_adapter_ == high_resolution_stereo) {
    // The second eye on the board's second plane.
    port(plane_select_port, second_plane);
    model_.draw_model(lines);
    port(plane_select_port, first_plane);
    return;
  }
  // One plane for both eyes: the second image is ORed into the first.
  line_colour_ = 2;
  ConsolePoints points(console_);
  model_.draw_model_mixed(points, line_colour_);
  line_colour_ = 1;
}

}  // namespace

void run(Console& console) { run(console, nullptr); }

void run(Console& console, PortWriter write_port) {
  Viewer viewer(console, write_port);
  viewer.start_up();
  while (viewer.view_pass()) {
  }
  console.chain("RETURN");
}

}  // namespace airview
