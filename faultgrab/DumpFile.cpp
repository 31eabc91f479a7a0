#include "faultgrab/DumpFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace NFaultgrab {

std::string DumpFolderOf(const std::string& firstArgument) {
  std::string s = firstArgument;
  for (char& c : s)
    if (c == '\\') c = '/';
  size_t slash = s.rfind('/');
  if (slash != std::string::npos && slash + 1 != s.size()) s.resize(slash);
  return s + "/Log/";
}

std::string DumpBaseName(const std::tm& t) {
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  const char* month = t.tm_mon >= 0 && t.tm_mon < 12 ? kMonths[t.tm_mon] : "Unknown";
  char buf[96];
  std::snprintf(buf, sizeof buf, "log_%02d.%02d_%s-%02d-%04d", t.tm_hour, t.tm_min, month, t.tm_mday,
                t.tm_year + 1900);
  return buf;
}

int CreateDumpFile(const std::string& folder, const std::string& baseName, std::string& path) {
  for (int n = 1; n < 10000; ++n) {
    path = folder + baseName + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".dmp";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace NFaultgrab
