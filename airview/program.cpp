#include "airview/program.h"

#include "airview/airview_screens.h"

namespace airview {

const console::Program& program() {
  // The viewer has no counted pauses; the rate is the collection's usual one. Its
  // questions are text, but the first pass already leads to the view, a graphics
  // screen: the window only.
  static const console::Program descriptor{"airview", "3-D airplane views: orthogonal, perspective and stereo pairs",
                                           static_cast<void (*)(console::Console&)>(run), 1.0,
                                           console::GraphicsUse::throughout};
  return descriptor;
}

}  // namespace airview
