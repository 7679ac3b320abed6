#include "stormtrack/track_file.h"

#include <cstddef>

namespace stormtrack {
namespace {

using console::Console;
using console::FileMode;
using console::RuntimeError;

constexpr int file_number = 1;
constexpr int random_record_length = 6;
constexpr std::size_t notice_width = 40;
constexpr std::size_t longest_track_text = 64 * 1024;

constexpr int save_row = 16;
constexpr int read_row = 12;
constexpr int status_column = 9;

std::string fitted(std::string line) {
  if (line.size() > notice_width) line.resize(notice_width);
  return line;
}

// What the operating system said, when the error names it ("...: Permission denied"),
// else the whole report.
std::string reason_of(const RuntimeError& error) {
  const std::string report = error.what();
  const std::size_t colon = report.rfind(": ");
  return colon == std::string::npos ? report : report.substr(colon + 2);
}

Notice save_failed(const RuntimeError& error) {
  return {fitted("Not saved: " + reason_of(error)), "Track kept; trk.dat left as it was."};
}

const std::string track_unchanged = "The track in memory is unchanged.";

Notice read_failed(const std::string& what) { return {fitted("Not read: " + what), track_unchanged}; }

void show_status(Console& console, int row, std::string_view text) {
  console.locate(row, status_column);
  console.print(text);
  console.pause_counts(file_pause_counts);
  console.print_line();
}

// Closes the file after a failure; a second failure adds nothing to the first.
void close_quietly(Console& console) {
  try {
    console.close(file_number);
  } catch (const RuntimeError&) {
  }
}

}  // namespace

Notice save_track(Console& console, const Track& track) {
  show_status(console, save_row, "SAVING . . .    ");
  if (track.empty()) return {};
  bool created = false;
  try {
    console.open(file_number, temporary_file_name, FileMode::output);
    created = true;
    console.write(file_number, track_file_text(track));
    console.close(file_number);
    console.rename_file(temporary_file_name, track_file_name);
    return {};
  } catch (const RuntimeError& error) {
    close_quietly(console);
    if (created) {
      try {
        console.remove_file(temporary_file_name);
      } catch (const RuntimeError&) {
      }
    }
    return save_failed(error);
  }
}

Notice load_track(Console& console, Track& track) {
  using Outcome = TrackReading::Outcome;
  show_status(console, read_row, "READING . . .   ");
  std::string text;
  try {
    // Opening it as a random file creates it, empty, when it is missing.
    console.open(file_number, track_file_name, FileMode::random, random_record_length);
    console.close(file_number);
    // Byte by byte, so every line end (CR, LF or both) stays a separator. A track needs
    // only its first 83 numbers, so a file far longer than any track is read no further.
    console.open(file_number, track_file_name, FileMode::input);
    while (text.size() < longest_track_text && !console.at_end(file_number)) {
      text += console.read_bytes(file_number, 1);
    }
    console.close(file_number);
  } catch (const RuntimeError& error) {
    close_quietly(console);
    return read_failed(reason_of(error));
  }

  const TrackReading reading = read_track_text(text);
  if (reading.gives_track()) track.assign(reading.fixes);
  switch (reading.outcome) {
    case Outcome::track: return {};
    case Outcome::first_41: return {"Read the first 41 fixes of trk.dat:", "a track holds at most 41 fixes."};
    case Outcome::no_fix: return read_failed("trk.dat holds no fix");
    case Outcome::too_few: return read_failed("trk.dat holds too few fixes");
    case Outcome::not_a_number: return read_failed("text in trk.dat, not numbers");
    case Outcome::bad_count: return read_failed("trk.dat has a bad fix count");
  }
  return {};
}

}  // namespace stormtrack
