// The programs of the collection, in menu order.
#pragma once

#include <span>

#include "console/session.h"

namespace launcher {

std::span<const console::Program> collection();

}  // namespace launcher
