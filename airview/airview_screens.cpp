#include "airview/airview_screens.h"

namespace airview {

void run(console::Console& console) { run(console, nullptr); }
void run(console::Console& console, PortWriter) { console.chain("RETURN"); }

}  // namespace airview
