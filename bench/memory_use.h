// What the process holds, for the soak benchmarks: the resident size and the heap in
// use (glibc's count of allocated bytes), in KB.
#pragma once

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace septet::bench {

inline long resident_kb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

inline long heap_in_use_kb() { return static_cast<long>(mallinfo2().uordblks / 1024); }

}  // namespace septet::bench
