// The memory map of another process as /proc/PID/maps lists it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace NFaultgrab {

struct MapEntry {
  uint64_t start = 0, end = 0, offset = 0, inode = 0;
  bool read = false, write = false, exec = false, shared = false;
  std::string path;  // file, "[stack]", "[heap]", "[vdso]"..., empty for anonymous memory

  bool IsFile() const { return !path.empty() && path[0] == '/'; }
  uint64_t Size() const { return end - start; }
};

// Lines that do not parse are skipped.
std::vector<MapEntry> ParseMaps(const std::string& text);

}  // namespace NFaultgrab
