#include "stormtrack/track_file.h"

#include <algorithm>
#include <cstddef>

namespace stormtrack {
namespace {

using console::Console;
using console::FileMode;
using console::RuntimeError;

constexpr int file_number = 1;
constexpr int random_record_length = 6;
constexpr std::size_t notice_width = 40;
// The most a file is read from; a track itself takes a few hundred bytes.
constexpr long long longest_track_file = 1024 * 1024;
constexpr int read_piece_bytes = 4096;

constexpr int save_row = 16;
constexpr int read_row = 12;
constexpr int status_column = 9;

std::string fitted(std::string line) {
  if (line.size() > notice_width) line.resize(notice_width);
  return line;
}

// Why a file operation failed, from the error's report ("Cannot open file trk.dat:
// Permission denied"): the reason after the colon, with the track file's name before it
// ("trk.dat: Permission denied"); the files layer's own reasons say "it" for the file
// named before the colon ("...trk.dat: it is a FIFO" is "trk.dat is a FIFO"). A report
// without a reason is shown whole.
std::string reason_of(const RuntimeError& error) {
  const std::string report = error.what();
  const std::size_t colon = report.rfind(": ");
  if (colon == std::string::npos) return report;
  const std::string reason = report.substr(colon + 2);
  const std::string before = report.substr(0, colon);
  const std::string file = before.substr(before.rfind(' ') + 1);
  if (reason.starts_with("it ")) return file + reason.substr(2);
  return file == track_file_name ? file + ": " + reason : reason;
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
  TrackReading reading;
  try {
    // Opening it as a random file creates it, empty, when it is missing.
    console.open(file_number, track_file_name, FileMode::random, random_record_length);
    console.close(file_number);
    console.open(file_number, track_file_name, FileMode::input);
    const long long length = console.file_length(file_number);
    if (length > longest_track_file) {
      console.close(file_number);
      return read_failed(std::string(track_file_name) + " is over 1 MB");
    }
    // Piece by piece as the reading asks for more: it stops once it has its numbers.
    long long left = length;
    reading = read_track([&] {
      const int piece = static_cast<int>(std::min<long long>(left, read_piece_bytes));
      left -= piece;
      return piece > 0 ? console.read_bytes(file_number, piece) : std::string();
    });
    console.close(file_number);
  } catch (const RuntimeError& error) {
    close_quietly(console);
    return read_failed(reason_of(error));
  }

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
