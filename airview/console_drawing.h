// The airplane's two ways of drawing, on the console's graphics screen in its logical
// coordinates: the platform's line for the ordinary drawing, the console's point read
// and point set for the mixed one.
#pragma once

#include "airview/airplane_model.h"
#include "console/console.h"

namespace airview {

// Solid lines in colour 1.
class ConsoleLines final : public LineSink {
 public:
  explicit ConsoleLines(console::Console& console) : console_(console) {}
  void line(float x0, float y0, float x1, float y1) override;

 private:
  console::Console& console_;
};

class ConsolePoints final : public PointSurface {
 public:
  explicit ConsolePoints(console::Console& console) : console_(console) {}
  int read_point(int x, int y) override { return console_.point(static_cast<float>(x), static_cast<float>(y)); }
  void set_point(int x, int y, int colour) override {
    console_.point_set(static_cast<float>(x), static_cast<float>(y), colour);
  }

 private:
  console::Console& console_;
};

}  // namespace airview
