// Saving and reading the track file "trk.dat" from the menu screen.
//
// A save writes the whole file under a temporary name in the same directory and only
// renames it over "trk.dat" once it is written and closed, so a failed save (a full
// disk, a read-only directory or file, a directory in the way) never harms the old file.
// A read replaces the track only when the file gives a whole track; a file over 1 MB
// (1,048,576 bytes) is not read at all, nor is anything but a regular file. Neither
// ends the program: what went wrong comes back as a notice for the menu, which names
// the file and why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "stormtrack/track_store.h"

namespace stormtrack {

// The counting loop that lets "SAVING . . ." and "READING . . ." be read.
inline constexpr int file_pause_counts = 1000;
// The name the new file is written under before it replaces "trk.dat".
inline constexpr std::string_view temporary_file_name = "trk.new";

// Lines (at most 40 characters each) for the menu screen to show; none when all went
// as expected.
using Notice = std::vector<std::string>;

// Writes the track to "trk.dat"; an empty track writes nothing.
Notice save_track(console::Console& console, const Track& track);
// Replaces the track with the contents of "trk.dat", which is created empty when it
// does not exist. A file that gives no track leaves the track as it was.
Notice load_track(console::Console& console, Track& track);

}  // namespace stormtrack
