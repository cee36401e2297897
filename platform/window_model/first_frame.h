#pragma once

// For bench/compare-processes only, which runs the game beside a minimal SDL program: when
// PAX_FIRST_FRAME_FILE names a file, each notes there the moment its first frame is on screen
// (CLOCK_MONOTONIC, nanoseconds). Only builds made for benchmarks (PAX_FIRST_FRAME_HOOK, set by
// the bench preset's configuration) have it; the game that players get reads no such variable.

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace pax {

#if PAX_FIRST_FRAME_HOOK
inline void ReportFirstFrame() {
  const char* path = std::getenv("PAX_FIRST_FRAME_FILE");
  if (!path || !*path) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  if (std::FILE* file = std::fopen(path, "w")) {
    std::fprintf(
        file, "%lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fclose(file);
  }
}
#else
inline void ReportFirstFrame() {}
#endif

}  // namespace pax
