#include "stormtrack/track_store.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "console/number_text.h"

namespace stormtrack {

Fix Track::fix(int index) const {
  const auto entry = static_cast<std::size_t>(index);
  return {latitudes_[entry], longitudes_[entry]};
}

bool Track::append_fix(float latitude, float longitude) {
  if (full()) return false;
  const auto entry = static_cast<std::size_t>(count_);
  latitudes_[entry] = latitude;
  longitudes_[entry] = longitude;
  ++count_;
  return true;
}

void Track::assign(const std::vector<Fix>& fixes) {
  count_ = 0;
  for (const Fix& fix : fixes) {
    if (!append_fix(fix.latitude, fix.longitude)) break;
  }
}

namespace {

// A number as the sequential file writes it: its printed form and one blank.
std::string written_number(float value) { return console::number_text(value) + " "; }

constexpr std::string_view line_end = "\r\n";
// The old end-of-file mark; the data ends there.
constexpr char end_of_file_mark = '\x1A';

bool is_separator(char character) {
  return character == ' ' || character == '\t' || character == ',' || character == '\r' || character == '\n';
}

// The fields of the text, one at a time: runs of characters between separators. A
// field may run on from one piece of the text into the next.
class Fields {
 public:
  explicit Fields(const std::function<std::string()>& read_piece) : read_piece_(read_piece) {}

  // The next field; empty at the end of the text. The view lasts until the next call.
  std::optional<std::string_view> next() {
    field_.clear();
    while (!ended_) {
      if (position_ == piece_.size()) {
        piece_ = read_piece_();
        position_ = 0;
        if (piece_.empty()) {
          ended_ = true;
          break;
        }
      }
      const char character = piece_[position_++];
      if (character == end_of_file_mark) {
        ended_ = true;
      } else if (!is_separator(character)) {
        field_.push_back(character);
      } else if (!field_.empty()) {
        return field_;
      }
    }
    if (field_.empty()) return std::nullopt;
    return field_;
  }

 private:
  const std::function<std::string()>& read_piece_;
  std::string piece_;
  std::size_t position_ = 0;
  std::string field_;
  bool ended_ = false;
};

// A field read as a single-precision number, as file input reads it; empty when it is
// not a number.
std::optional<float> field_number(std::string_view field) {
  const std::optional<double> value = console::parse_input_number(field);
  if (!value) return std::nullopt;
  return console::to_single_precision(*value);
}

}  // namespace

std::string track_file_text(const Track& track) {
  if (track.empty()) return {};
  std::string text = written_number(static_cast<float>(track.fix_count() - 1));
  text += line_end;
  for (int index = 0; index < track.fix_count(); ++index) {
    const Fix fix = track.fix(index);
    text += written_number(fix.latitude);
    text += written_number(fix.longitude);
    text += line_end;
  }
  return text;
}

TrackReading read_track_text(std::string_view text) {
  bool given = false;
  return read_track([&] { return std::exchange(given, true) ? std::string() : std::string(text); });
}

TrackReading read_track(const std::function<std::string()>& read_piece) {
  using Outcome = TrackReading::Outcome;
  TrackReading reading;
  Fields fields(read_piece);
  const std::optional<std::string_view> first = fields.next();
  if (!first) return reading;  // an empty file: an empty track
  const std::optional<float> last_index = field_number(*first);
  if (!last_index) {
    reading.outcome = Outcome::not_a_number;
    return reading;
  }
  // A negative count announces nothing: an empty track.
  if (*last_index < 0) return reading;
  if (std::floor(*last_index) != *last_index) {
    reading.outcome = Outcome::bad_count;
    return reading;
  }
  reading.announced = static_cast<double>(*last_index) + 1.0;
  const int wanted = reading.announced > most_fixes ? most_fixes : static_cast<int>(reading.announced);
  for (int index = 0; index < wanted; ++index) {
    Fix fix;
    for (float* value : {&fix.latitude, &fix.longitude}) {
      const std::optional<std::string_view> field = fields.next();
      if (!field) {
        reading.outcome = *last_index == 0 && index == 0 && value == &fix.latitude ? Outcome::no_fix : Outcome::too_few;
        reading.fixes.clear();
        return reading;
      }
      const std::optional<float> number = field_number(*field);
      if (!number) {
        reading.outcome = Outcome::not_a_number;
        reading.fixes.clear();
        return reading;
      }
      *value = *number;
    }
    reading.fixes.push_back(fix);
  }
  if (reading.announced > most_fixes) reading.outcome = Outcome::first_41;
  return reading;
}

}  // namespace stormtrack
