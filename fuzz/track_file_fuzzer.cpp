// The track file's reader on any text, and the track it gives written out and read back.
// A reading gives at most 41 fixes, all finite; a track (or the first 41 of a longer
// one) only when the file holds every fix it announces, and no fixes otherwise. The text
// written for a track reads back as that track, each number to 7 significant digits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "stormtrack/track_store.h"
#include "support/fuzz_support.h"

using septet::fuzz::fault;
using stormtrack::TrackReading;

namespace {

bool close_to(float read, float written) {
  return std::fabs(static_cast<double>(read) - written) <= 1e-6 * std::fabs(static_cast<double>(written));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TrackReading reading = stormtrack::read_track_text(text);
  if (reading.fixes.size() > static_cast<std::size_t>(stormtrack::most_fixes)) fault("track: more than 41 fixes");
  for (const stormtrack::Fix& fix : reading.fixes) {
    if (!std::isfinite(fix.latitude) || !std::isfinite(fix.longitude)) fault("track: a fix that is not finite");
  }
  switch (reading.outcome) {
    case TrackReading::Outcome::track:
      if (!reading.fixes.empty() && static_cast<double>(reading.fixes.size()) != reading.announced) {
        fault("track: " + std::to_string(reading.fixes.size()) + " fixes of " + std::to_string(reading.announced));
      }
      break;
    case TrackReading::Outcome::first_41:
      if (reading.fixes.size() != 41 || reading.announced <= 41) fault("track: a longer track cut wrongly");
      break;
    default:
      if (!reading.fixes.empty()) fault("track: fixes from a file that gives no track");
  }
  if (!reading.gives_track()) return 0;

  stormtrack::Track track;
  track.assign(reading.fixes);
  const TrackReading again = stormtrack::read_track_text(stormtrack::track_file_text(track));
  if (again.outcome != TrackReading::Outcome::track || static_cast<int>(again.fixes.size()) != track.fix_count()) {
    fault("track: the written track does not read back whole\n" + stormtrack::track_file_text(track));
  }
  for (int i = 0; i < track.fix_count(); ++i) {
    const auto index = static_cast<std::size_t>(i);
    if (!close_to(again.fixes[index].latitude, track.fix(i).latitude) ||
        !close_to(again.fixes[index].longitude, track.fix(i).longitude)) {
      fault("track: fix " + std::to_string(i) + " reads back otherwise\n" + stormtrack::track_file_text(track));
    }
  }
  return 0;
}
