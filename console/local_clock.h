// The machine's own clock of the day, for back-ends that run in real time.
#pragma once

namespace console {

// Seconds since the local midnight, with their fraction (below 86400).
double local_seconds_since_midnight();

}  // namespace console
