// The collection in a web page: the browser back-end, the page's files, and the menu's
// session, started again after it ends (the page has nowhere else to go).
#pragma once

#include <span>

#include "console/session.h"

namespace console::web {

// Where the page keeps its files: the working directory of every program, kept in the
// browser's storage (mounted and loaded by the page before main starts).
inline constexpr const char* storage_directory = "/storage";
// Where the collection's data files are packed into the page.
inline constexpr const char* data_directory = "/data";

// `argv` holds the page address's query, as options: a program's name (the menu starts
// it) and --mono.
int run_collection(int argc, char** argv, const Program& menu, std::span<const Program> programs);

}  // namespace console::web
