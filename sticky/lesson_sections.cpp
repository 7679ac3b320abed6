// The pages of the four sections. Narrative lines are double spaced (an empty row
// between two lines, one more between paragraphs); a line with subscripts or
// superscripts goes through the marker printer, and the row below a subscript and above
// a superscript is always left empty, since the moved half-cells lie there. Charts whose
// rows follow each other hold no markers.
//
// The pages fit on rows 1 to 24 with their prompts, so no page ever scrolls. A line of
// exactly 40 characters fills its row, and its line end then leaves one more empty row.
#include "sticky/lesson_sections.h"

#include <string>
#include <string_view>

namespace sticky {

namespace {

using V = PromptVariant;

// Prints a page's lines for one section, keeping track of whether the page has printed
// a line yet (the first line needs no empty row before it).
class Writer {
 public:
  // The console comes from the lesson, so the text printed here and the lesson's prompts share one
  // cursor. Only references are kept, so the lesson and the diagrams must outlive the writer.
  Writer(Lesson& lesson, Diagrams& diagrams) : lesson_(lesson), console_(lesson.console()), diagrams_(diagrams) {}

  Diagrams& diagrams() { return diagrams_; }
  Lesson& lesson() { return lesson_; }

  // A new page on a cleared screen.
  void clear() {
    console_.clear();
    printed_ = false;
  }
  // A double-spaced line: an empty row after what the page printed before, the line, a
  // line end.
  void say(std::string_view line) {
    say_open(line);
    console_.print_line();
  }
  // The same without the line end.
  void say_open(std::string_view line) {
    // After say the cursor is already on a new row, so this line end makes the empty row. After
    // say_open it would only end the open row and leave no empty one.
    if (printed_) console_.print_line();
    print(line);
    printed_ = true;
  }
  // A paragraph break: one more empty row.
  void gap() { console_.print_line(); }
  // A chart row right below the one before.
  void row(std::string_view line) {
    // No line end comes first, whatever printed_ holds, but the flag is set so that a later say
    // leaves its empty row.
    print(line);
    console_.print_line();
    printed_ = true;
  }
  // Text without a line end where the cursor is.
  void print(std::string_view text) {
    // Marked text is printed one character at a time, and each marker moves the cell just printed.
    // Text without markers goes to the console in one call.
    if (text.find_first_of("~|") != std::string_view::npos) {
      lesson_.print_marked(text);
    } else {
      console_.print(text);
    }
  }
  void at(int row, int column, std::string_view text) {
    // The cursor stays behind the text with no line end, so a following prompt of the line variant
    // shows on the next row.
    move(row, column);
    print(text);
    printed_ = true;
  }
  void move(int row, int column) { console_.locate(row, column); }
  // Ends the page. A page drawn over this one goes on from where the prompt leaves the
  // cursor.
  void prompt(PromptVariant variant) {
    // Escape throws here, which ends the page function as well. After another key the cursor is
    // back where it stood when the prompt appeared, and the cleared flag lets the next say start
    // right there.
    lesson_.page_prompt(variant);
    printed_ = false;
  }
  // With the line variant the prompt appears one row below the given one: row 20 gives row 21. The
  // other two variants use the row itself, as row 25 needs, since a line end there would scroll
  // the page. The column does not move the prompt, which has its own fixed column.
  void prompt_at(int row, int column, PromptVariant variant) {
    move(row, column);
    prompt(variant);
  }

 private:
  Lesson& lesson_;
  console::Console& console_;
  Diagrams& diagrams_;
  // True once the page holds text that the next say must keep an empty row from. Clearing and
  // prompting reset it; gap, move and print leave it as it is.
  bool printed_ = false;
};

// Exactly one text row of 40 columns. The chart prints it without a line end and counts on the
// next text going to the row below, so another length would break the chart.
const std::string dashes(40, '-');

// Mixes text pages with the diagrams, then gives the notation, an empty chart to copy and the
// three rules. Escape at a prompt ends the function at that point by exception, so no step may
// rely on a later one to tidy up.
void introduction_pages(Writer& w) {
  Diagrams& d = w.diagrams();

  w.clear();
  // Moving leaves printed_ false, so the greeting stands on row 2 itself. The lines then fall on
  // rows 2, 4 and 6, after the gap on 9, 11 and 13, then on 16 and 18, with the prompt on row 20.
  w.move(2, 1);
  w.say(" HELLO, PHYSICS STUDENT!");
  w.say(" This program will help you to solve");
  w.say(" collision problems in two dimensions.");
  w.gap();
  w.say(" In a sticky collision, two bodies");
  w.say(" hit each other and stick together,");
  w.say(" moving on afterwards as one body.");
  w.gap();
  w.say(" Watch closely: here comes one of");
  w.say(" these collisions now.");
  w.prompt(V::line);

  d.run_approach(true, 156);
  w.at(14, 22, "TOTAL");
  d.run_merge(0.15f, 72, 312, true);
  w.prompt_at(20, 5, V::line);

  w.clear();
  w.say(" Now that you have seen the situation,");
  w.say(" let's look at the notation we use.");
  w.gap();
  w.say("   1 - THE FIRST BODY");
  w.say("   2 - THE SECOND BODY");
  w.say("   t - THE COMBINED BODIES (total)");
  w.gap();
  w.say(" The X- and Y-axes have their origin");
  w.say(" at the point of collision. Every");
  w.say(" angle is measured from the X-axis,");
  w.say(" the horizontal line.");
  w.prompt(V::line);

  w.clear();
  w.move(11, 1);
  w.say(" Let's look at the sketch again.");
  w.say(" Copy it onto your paper.");
  w.prompt(V::line);

  w.clear();
  d.draw_axes();
  w.at(20, 6, "Here are the axes.");
  w.prompt(V::line);

  // Clears from pixel row 144 (8 * 19 - 8) down, which removes the caption on row 20 and its
  // surroundings but keeps the part of the axes above.
  w.lesson().clear_below(19);
  d.draw_path_sketch(PathSketch::a);
  d.draw_angle_marks();
  w.at(21, 1, " and here are the important angles.");
  w.prompt(V::line);

  w.clear();
  w.say(" As long as we're discussing notation,");
  w.say(" remember that each body, and the two");
  w.say(" of them combined, has a mass, a");
  w.say(" velocity and a momentum. Momentum");
  w.say(" also has X- and Y-components. Here is");
  w.say(" the notation we use for them all:");
  // Markers take no columns, so the entries line up on the screen and not in the source: in the
  // mass, velocity, momentum and angle rows alike they start at columns 16, 25 and 34. A
  // two-character subscript needs a marker after each character.
  w.say("  Mass         m1~       m2~       mt~");
  w.say("  Velocity     v1~       v2~       vt~");
  w.say("  Momentum     P1~       P2~       Pt~");
  w.say("  X-momentum   P1~x~      P2~x~      Pt~x~");
  w.say("  Y-momentum   P1~y~      P2~y~      Pt~y~");
  // This twelfth line falls on row 23 and fills all 40 columns. It is left open, and the prompt
  // goes to row 25 in the variant that prints no line end, so the table stays in place.
  w.say_open("  Angle        theta-1  theta-2  theta-t");
  w.prompt_at(25, 1, V::immediate);

  w.clear();
  w.say(" It looks like a lot!  That's one reason");
  w.say(" to take it one step at a time. Copy");
  w.say(" this chart onto your paper and fill");
  w.say(" it in as you solve a problem:");
  w.say("               1         2         T");
  // The asterisks at columns 11, 21 and 31 start the three fields, and the headings 1, 2 and T
  // stand at columns 16, 26 and 36, in the middle of them.
  for (std::string_view line :
       {" Mass     *         *         *", " Velocity *         *         *", " Momentum *         *         *",
        " X-mom.   *         *         *", " Y-mom.   *         *         *"}) {
    // The dashes fill their row, so the next row follows with no line end.
    w.print(dashes);
    // A say here would put a line end after the full row of dashes and tear the chart apart.
    w.row(line);
  }
  // Closes the chart with a last rule; the explicit cursor position that follows makes the missing
  // line end harmless.
  w.print(dashes);
  w.prompt_at(23, 1, V::line);

  w.clear();
  w.say(" The problems we are trying to solve");
  w.say(" give you the mass, the velocity and");
  w.say(" the angle of each body before the");
  w.say(" collision. You find the velocity of");
  w.say(" the combined bodies after it.");
  w.gap();
  w.say(" But first there are three basic");
  w.say(" rules that you must learn. Here");
  w.say(" they are:");
  w.prompt_at(20, 1, V::line);

  w.clear();
  w.say(" 1. In a sticky collision momentum is");
  w.say("    conserved, but kinetic energy is");
  w.say("    not: the total momentum before the");
  w.say("    collision equals the total after.");
  w.gap();
  w.say(" 2. Do not add velocities. Add the");
  w.say("    momentums!");
  w.gap();
  w.say(" 3. Momentum is a vector, so add the");
  w.say("    X- and Y-components separately.");
  w.gap();
  w.say(" Learn these basic principles!!");
  w.prompt(V::line);
}

// Goes through the seven steps, with the momentum vectors shown between steps 2 and 3 and again
// beside the formulas of step 3. Some pages are built up in stages, with a prompt between two
// parts of the same screen.
void method_pages(Writer& w) {
  Diagrams& d = w.diagrams();

  w.clear();
  w.say(" PROBLEM SOLVING METHOD");
  w.gap();
  w.say(" In every problem you are given the");
  w.say(" mass, velocity and angle of both");
  w.say(" bodies. The method below fills in");
  w.say(" the rest of your chart:");
  w.say(" 1. Combined mass equals m1~ plus m2~.");
  w.say("    mt~ = m1~ + m2~");
  w.say(" 2. Momentum = mass * velocity");
  w.say("    P1~ = m1~ * v1~        P2~ = m2~ * v2~");
  w.say(" See how easy and logical it is?    ");
  w.prompt(V::line);

  w.clear();
  w.say(" Now let's look at what we've done so");
  w.say(" far. We will stop the moving bodies");
  w.say(" and show you their momentum vectors.");
  w.gap();
  w.say(" A vector has a magnitude (its size)");
  w.say(" and a direction, and both matter:");
  w.say(" P1~ and P2~ differ in size and also");
  w.say(" in direction.");
  w.prompt(V::line);

  w.clear();
  d.draw_path_sketch(PathSketch::b);
  d.draw_axes();
  // Clearing comes after both drawings, so anything they left from pixel row 160 down is gone
  // before the caption is printed there.
  w.lesson().clear_below(21);
  w.at(21, 6, "Here are the paths.");
  w.prompt(V::line);

  d.run_approach(false, 63);
  d.run_merge(0.15f, 72, 218, false);
  d.draw_momentum_vectors();
  // Clearing puts the cursor on row 21 and the gap moves it to row 22 for the caption, so the
  // prompt shows on row 23.
  w.lesson().clear_below(21);
  w.gap();
  w.print(" Here are the momentum vectors.");
  w.prompt(V::line);

  w.clear();
  w.say(" That's easy!  Now for step 3.");
  w.say(" 3. Find the X- and Y-components of P1~.");
  w.say(" Angles are measured from the X-axis,");
  w.say(" so for body 1 the components are:");
  w.say("       P1~x~ = P1~ * cos(theta 1)");
  w.say("       P1~y~ = P1~ * sin(theta 1)");
  w.say(" Fill in your chart and then look again.");
  w.prompt(V::line);

  d.run_approach(true, 63);
  d.run_merge(0.15f, 72, 218, false);
  d.draw_momentum_vectors();
  w.lesson().clear_below(20);
  w.gap();
  // An empty row between the two, where the first one's subscripts go.
  w.say("    P1~x~ = P1~ * cos(theta 1)");
  // The first formula is on row 21 and this one on row 23, with its subscripts reaching into row
  // 24. That leaves row 25 for the prompt, whose pause variant prints no line end.
  w.say_open("    P1~y~ = P1~ * sin(theta 1)");
  w.prompt_at(25, 1, V::pause);

  w.clear();
  w.say(" Obviously, the next step is to find:");
  w.say(" 4. P2~x~ = P2~ * cos(theta 2)");
  w.say("    P2~y~ = P2~ * sin(theta 2)");
  w.gap();
  w.say(" Mind the directions: body 1 moves");
  w.say(" down, so P1~y~ is negative; body 2");
  w.say(" moves up, so P2~y~ is positive.");
  w.prompt(V::line);

  // There is no clearing here: the formulas go on below the page, from row 14, where the prompt
  // has just been wiped.
  w.say("       P2~x~ = P2~ * cos(theta 2)");
  w.say("       P2~y~ = P2~ * sin(theta 2)");
  w.prompt(V::line);

  w.clear();
  // The trailing space makes this line exactly 40 characters, so the next one starts on row 4
  // instead of row 3.
  w.say(" 5. Combine the two X-components to get ");
  w.say("    the total X-momentum, and the two");
  w.say("    Y-components to get the total Y:");
  w.say("      Pt~x~ = P1~x~ + P2~x~");
  w.say("      Pt~y~ = P1~y~ + P2~y~");
  w.gap();
  w.say(" P1~y~ and P2~y~ point in opposite");
  w.say(" directions, so their sizes subtract.");
  w.say(" Now fill in your chart.");
  w.prompt(V::line);

  w.clear();
  w.say("         Pt~x~ = P1~x~ + P2~x~");
  w.say("         Pt~y~ = P1~y~ + P2~y~");
  w.prompt(V::line);

  // Continues on row 5, where the prompt stood under the two formulas. Nine lines then reach row
  // 21, which leaves room for the prompt on row 24.
  w.say(" The X- and Y-parts are added");
  w.say(" separately. Now for the total:");
  w.say(" 6. Pt~ is the square root of the sum");
  w.say("    of the squares of Pt~x~ and Pt~y~,");
  w.say("    and theta-t is arctan of Pt~y~/Pt~x~:");
  // Each marker moves just the one character before it: the t and the x go down, the 2 goes up as
  // an exponent. The angle brackets serve as parentheses and are printed as they are.
  w.say("    Pt~ = square root of <Pt~x~2| + Pt~y~2|>");
  w.say("    theta-t = arctan <Pt~y~/Pt~x~>.");
  w.say(" Or: Pt~ is the vector sum of two");
  w.say(" vectors at right angles, Pt~x~ and Pt~y~.");
  w.prompt_at(24, 1, V::pause);

  w.clear();
  w.say(" 7. Finally, divide Pt~ by the total mass");
  w.say("    to find the final velocity.");
  w.say("    vt~ = Pt~ / mt~");
  w.say(" That's all there is to it!");
  w.prompt(V::line);

  w.say(" We will use this method in a problem");
  w.say(" in the next part of the program.");
  w.prompt(V::line);
}

// Works one problem through all seven steps. The figures are fixed text and each step uses the
// rounded results of the one before, so changing one given value means working out all the later
// pages again.
void example_pages(Writer& w) {
  Diagrams& d = w.diagrams();

  w.clear();
  w.say(" Ready to solve a problem? Sure you are!");
  w.say(" First let's look at the situation, and");
  w.say(" make a sketch of it on your paper.");
  w.prompt(V::line);

  d.run_approach(true, 156);
  d.run_merge(0.15f, 72, 312, true);
  d.draw_angle_marks();
  w.at(21, 1, "     Here's the situation.");
  w.prompt(V::line);

  w.clear();
  w.say(" PROBLEM:");
  w.say(" A body of 9.4 kg moving at 5 m/s comes");
  w.say(" toward the origin from 39 degrees");
  w.say(" north of west. It collides with an");
  w.say(" 8.25 kg body moving at 4 m/s, coming");
  w.say(" from 27 degrees south of west. The two");
  w.say(" bodies stick together. Find the");
  w.say(" magnitude and direction of the");
  w.say(" velocity of the combined bodies.");
  w.gap();
  w.say(" Begin by filling in your chart.");
  w.prompt_at(24, 1, V::pause);

  w.clear();
  w.say(" You should have:");
  w.say("   m1~ = 9.4 kg        m2~ = 8.25 kg");
  w.say("   v1~ = 5 m/s         v2~ = 4 m/s");
  w.say("   theta 1 = 39 deg   theta 2 = 27 deg");
  w.say(" O.K. so far ?");
  w.say(" Now let's solve it:");
  // Holds the page for 4000 counts, about 2 seconds, between the data and the first step. Keys
  // pressed meanwhile are thrown away by the next prompt.
  w.lesson().long_pause();
  w.say(" 1. mt~ = m1~ + m2~ = 9.4 + 8.25");
  w.say("       = 17.65 kg");
  w.prompt(V::line);

  w.clear();
  w.say(" 2. P1~ = m1~ * v1~ = 9.4 * 5");
  w.say("       = 47 kg-m/s");
  w.say("    P2~ = m2~ * v2~ = 8.25 * 4");
  w.say("       = 33 kg-m/s");
  w.gap();
  w.say(" 3. P1~x~ = P1~ * cos(theta 1)");
  w.say("        = 47 * cos(39) = 36.5 kg-m/s");
  w.say("    P1~y~ = P1~ * sin(theta 1)");
  w.say("        = 47 * sin(39) = 29.6 kg-m/s");
  // The sine gives only the size, 29.6. The minus sign is added because body 1 moves down, and
  // step 5 depends on it: -29.6 + 15.0 = -14.6.
  w.say("    downward, so P1~y~ = -29.6 kg-m/s");
  w.prompt(V::line);

  w.clear();
  w.say(" 4. P2~x~ = P2~ * cos(theta 2)");
  w.say("        = 33 * cos(27) = 29.4 kg-m/s");
  w.say("    P2~y~ = P2~ * sin(theta 2)");
  w.say("        = 33 * sin(27) = 15.0 kg-m/s");
  w.say("    upward, so P2~y~ = +15.0 kg-m/s");
  w.gap();
  w.say(" 5. Pt~x~ = P1~x~ + P2~x~");
  w.say("        = 36.5 + 29.4 = 65.9 kg-m/s");
  w.say("    Pt~y~ = P1~y~ + P2~y~");
  w.say("        = -29.6 + 15.0 = -14.6 kg-m/s");
  w.prompt(V::line);

  w.clear();
  w.say(" 6. Pt~ = square root of <Pt~x~2| + Pt~y~2|>");
  // Only the final 2 of each number is raised, so this reads 65.9 squared plus 14.6 squared:
  // 4342.81 + 213.16 = 4555.97, whose root is 67.5.
  w.say("       = square root of <65.92| + 14.62|>");
  w.say("       = 67.5 kg-m/s");
  w.say("    theta-t = arctan <Pt~y~/Pt~x~>");
  // The quotient is about -0.222, which gives -12.5 degrees; the negative sign becomes "south of
  // east" in the text below.
  w.say("            = arctan <-14.6/65.9>");
  w.say("            = -12.5 degrees");
  w.gap();
  w.say(" The velocity has the direction of the");
  w.say(" momentum: 12.5 degrees south of east.");
  w.prompt(V::line);

  w.clear();
  w.say(" 7. vt~ = Pt~ / mt~");
  w.say("       = 67.5 / 17.65");
  w.say("       = 3.8 m/s, at 12.5 degrees");
  w.say("         south of east.");
  w.gap();
  w.say(" There you have it!");
  w.say(" That's not so bad.");
  w.prompt(V::line);
}

// Shows the changed picture, states the data and gives the results without the working. Nothing is
// read from the student except the key at each prompt.
void problem_two_pages(Writer& w) {
  Diagrams& d = w.diagrams();

  w.clear();
  w.say(" PROBLEM 2");
  w.gap();
  w.say(" We're going to change the data");
  w.say(" a little. The bodies come in at new");
  w.say(" angles and speeds, so the picture");
  w.say(" changes too. Watch:");
  w.prompt(V::line);

  d.run_approach(true, 156);
  // This is the one merge in the lesson with a negative first value. The total momentum here
  // points north of east, while in the example it points south of east.
  d.run_merge(-0.15f, 119, 312, false);
  w.prompt_at(22, 1, V::line);

  w.clear();
  w.say(" DATA");
  w.say(" A 15 kg body moving at 22 m/s comes");
  w.say(" toward the origin from 20 degrees");
  w.say(" north of west. A 28 kg body moving");
  w.say(" at 37 m/s comes from 15 degrees south");
  w.say(" of west. The two collide and stick");
  w.say(" together. Find the magnitude and the");
  w.say(" direction of their velocity after");
  w.say(" the collision. Solve it completely");
  w.say(" before you look at the answers.");
  w.prompt(V::line);

  w.clear();
  w.say(" Here's the solution:");
  w.gap();
  w.say(" 1. mt~ = 43 kg");
  // From the data: 15 * 22 = 330 for body 1 and 28 * 37 = 1036 for body 2.
  w.say(" 2. P1~ = 330 kg-m/s");
  w.say("    P2~ = 1036 kg-m/s");
  w.say(" 3. P1~x~ = 310 kg-m/s");
  w.say("    P1~y~ = -113 kg-m/s");
  w.say(" 4. P2~x~ = 1001 kg-m/s");
  w.say("    P2~y~ = 268 kg-m/s");
  w.prompt_at(24, 1, V::pause);

  w.clear();
  w.say(" 5. Pt~x~ = 1311 kg-m/s");
  // The components have opposite signs: -113 + 268 = 155. With 1311 across, the total is 1320 at
  // 6.7 degrees, and 1320 / 43 gives the 30.7 m/s below.
  w.say("    Pt~y~ = 155 kg-m/s");
  w.say(" 6. Pt~ = 1320 kg-m/s");
  w.say("    theta-t = 6.7 degrees north of east");
  w.say(" 7. vt~ = 30.7 m/s");
  w.say("    at 6.7 degrees north of east");
  w.gap();
  w.say(" How did you do? If your answers");
  w.say(" match, you have mastered sticky");
  w.say(" collisions. If not, study the other");
  w.say(" sections and try again.");
  w.prompt(V::line);
}

}  // namespace

// Each run gets its own writer, so no line state carries over from a section left by Escape. The
// exception passes through here to the menu loop.
void run_section(int section, Lesson& lesson, Diagrams& diagrams) {
  Writer writer(lesson, diagrams);
  switch (section) {
    case introduction: introduction_pages(writer); break;
    case problem_solving_method: method_pages(writer); break;
    case example_problem: example_pages(writer); break;
    case problem_two: problem_two_pages(writer); break;
    // A number outside 1 to 4 shows no page and simply returns.
    default: break;
  }
}

}  // namespace sticky
