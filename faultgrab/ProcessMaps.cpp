#include "faultgrab/ProcessMaps.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace NFaultgrab {

std::vector<MapEntry> ParseMaps(const std::string& text) {
  std::vector<MapEntry> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // start-end perms offset dev inode [path]
    unsigned long long start, end, offset, inode;
    char perms[8] = {0};
    char dev[32] = {0};
    int consumed = 0;
    if (std::sscanf(line.c_str(), "%llx-%llx %7s %llx %31s %llu %n", &start, &end, perms, &offset, dev, &inode,
                    &consumed) < 6)
      continue;
    if (end <= start || std::string(perms).size() < 4) continue;
    MapEntry e;
    e.start = start;
    e.end = end;
    e.offset = offset;
    e.inode = inode;
    e.read = perms[0] == 'r';
    e.write = perms[1] == 'w';
    e.exec = perms[2] == 'x';
    e.shared = perms[3] == 's';
    if (consumed > 0 && static_cast<size_t>(consumed) <= line.size()) e.path = line.substr(consumed);
    while (!e.path.empty() && (e.path.back() == ' ' || e.path.back() == '\r')) e.path.pop_back();
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace NFaultgrab
