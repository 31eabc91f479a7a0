#include "core/StreamUtil.h"

#include <algorithm>

namespace zad {

bool ReadBytesBounded(std::istream& is, uint64_t n, std::string& out) {
  out.clear();
  constexpr uint64_t kChunk = 1 << 16;
  // Bytes already in the stream's buffer are in the stream: a count within
  // them needs no seeking to the end and back to be found in bounds.
  std::streambuf* sb = is.good() ? is.rdbuf() : nullptr;
  const std::streamsize buffered = sb ? sb->in_avail() : -1;
  int64_t left = buffered >= 0 && n <= static_cast<uint64_t>(buffered) ? -1 : RemainingBytes(is);
  if (left >= 0 && n > static_cast<uint64_t>(left)) {
    is.setstate(std::ios::failbit | std::ios::eofbit);
    return false;
  }
  while (out.size() < n) {
    uint64_t want = std::min<uint64_t>(kChunk, n - out.size());
    size_t old = out.size();
    out.resize(old + want);
    is.read(out.data() + old, static_cast<std::streamsize>(want));
    if (static_cast<uint64_t>(is.gcount()) != want) {
      out.resize(old + static_cast<size_t>(is.gcount()));
      is.setstate(std::ios::failbit);
      return false;
    }
  }
  return true;
}

void ReadRest(std::istream& is, std::string& out) {
  out.clear();
  std::streambuf* sb = is.rdbuf();
  if (!sb) return;
  char block[1 << 14];
  for (std::streamsize n; (n = sb->sgetn(block, sizeof block)) > 0;) out.append(block, static_cast<size_t>(n));
}

int64_t RemainingBytes(std::istream& is) {
  if (!is.good()) return -1;
  std::streambuf* sb = is.rdbuf();
  if (!sb) return -1;
  auto cur = sb->pubseekoff(0, std::ios::cur, std::ios::in);
  if (cur == std::streampos(-1)) return -1;
  auto end = sb->pubseekoff(0, std::ios::end, std::ios::in);
  sb->pubseekpos(cur, std::ios::in);
  if (end == std::streampos(-1)) return -1;
  return static_cast<int64_t>(end - cur);
}

}  // namespace zad

bool ReadShortVector(std::istream& is, std::vector<int16_t>& v) {
  uint32_t count = 0;
  if (!zad::ReadLE(is, count)) return false;
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<uint64_t>(count) * 2 > static_cast<uint64_t>(left)) {
    is.setstate(std::ios::failbit | std::ios::eofbit);
    return false;
  }
  if (left < 0 && count > 10000000u) {  // an unseekable stream: the bound of the numeric vectors
    is.setstate(std::ios::failbit);
    return false;
  }
  v.assign(count, 0);
  for (int16_t& e : v) zad::ReadLE(is, e);
  return !is.fail() && !is.bad();
}

bool WriteShortVector(std::ostream& os, const std::vector<int16_t>& v) {
  zad::WriteLE(os, static_cast<uint32_t>(v.size()));
  for (int16_t e : v) zad::WriteLE(os, e);
  return os.good();
}
