// The storm track and the text of its file, as plain logic: no screen, no files.
//
// A track is up to 41 fixes (latitude north, longitude west, degrees, single precision)
// in the order they were entered. Its file "trk.dat" is text: the index of the last fix
// (the fix count less one) on the first line, then one line per fix with the latitude
// and the longitude, every number in its printed form (a leading blank or "-", one
// blank after it) and every line, the last one too, ended by CR LF.
//
// Reading takes the numbers in order, split by blanks, commas and line ends, so the
// lines do not matter to it; the text ends at its end or at the old end-of-file mark
// (character 26). It is read as a stream, piece by piece, and only as far as the numbers
// the first one announces: anything after them is never looked at. A file that cannot
// give a whole track (too few numbers, text where a number belongs) gives no track at
// all, so the caller can keep the one it has.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stormtrack {

inline constexpr int most_fixes = 41;
inline constexpr std::string_view track_file_name = "trk.dat";

struct Fix {
  float latitude = 0;   // degrees north
  float longitude = 0;  // degrees west
  friend bool operator==(const Fix&, const Fix&) = default;
};

class Track {
 public:
  int fix_count() const { return count_; }
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == most_fixes; }
  // Fix i, 0 <= i < fix_count(), oldest first.
  Fix fix(int index) const;
  Fix last_fix() const { return fix(count_ - 1); }

  // Stores the fix after the others; false, and nothing stored, when the track is full.
  bool append_fix(float latitude, float longitude);
  // Empties the track; the entries keep their values until they are written again.
  void clear() { count_ = 0; }
  // The track becomes these fixes (the first 41 of them).
  void assign(const std::vector<Fix>& fixes);

 private:
  std::array<float, most_fixes> latitudes_{};
  std::array<float, most_fixes> longitudes_{};
  int count_ = 0;
};

// The file's text for a track; empty for an empty track, which is never written.
std::string track_file_text(const Track& track);

// What a track file's text gives.
struct TrackReading {
  enum class Outcome {
    track,         // `fixes` is the track (none for an empty file or a negative count)
    first_41,      // the file announces more than 41 fixes: `fixes` holds its first 41
    no_fix,        // the file holds only a count of 0 and no fix after it
    too_few,       // the file announces more fixes than it holds
    not_a_number,  // text where a number belongs
    bad_count,     // the first number is not a whole number
  };
  Outcome outcome = Outcome::track;
  std::vector<Fix> fixes;
  // The fixes the file announces (its first number plus one; 1 for a first number of 0).
  double announced = 0;

  // True when `fixes` should replace the track in memory.
  bool gives_track() const { return outcome == Outcome::track || outcome == Outcome::first_41; }
};

// Reads a track from the text that `read_piece` gives one piece after another, as
// long as it needs more; an empty piece is the end of the text.
TrackReading read_track(const std::function<std::string()>& read_piece);
// The same from a whole text.
TrackReading read_track_text(std::string_view text);

}  // namespace stormtrack
