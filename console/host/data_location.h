// Where a run finds the collection's data files. SEPTET_DATA_DIR, when set, is the one
// place; otherwise a program started from the build tree uses the build tree's data
// directory, and an installed one the installed data directory.
#pragma once

#include <filesystem>
#include <vector>

namespace console::host {

std::vector<std::filesystem::path> data_directories();

}  // namespace console::host
