// The deflate of our PDF files' streams: zlib at its fastest level, one
// compressor per thread.
#include <zlib.h>

#include "platform/ui/PdfEngine.h"

namespace plat::pdf {

std::string Deflate(const std::string& data) {
  // The fastest level: page streams of text and lines compress to within a
  // few per cent of the default level's size at a fraction of its time.
  constexpr int kLevel = 1;
  // One compressor a thread, reset for each stream (the same bytes as a
  // fresh one's), and its output room kept: a fresh compressor's state and
  // room are memory the kernel hands out anew each time.
  struct Compressor {
    z_stream z{};
    bool ready = deflateInit(&z, kLevel) == Z_OK;
    std::string room;
    ~Compressor() {
      if (ready) deflateEnd(&z);
    }
  };
  thread_local Compressor c;
  const uLong bound = compressBound(static_cast<uLong>(data.size()));
  if (!c.ready || data.size() > (1u << 30)) {
    std::string out(bound, '\0');
    uLongf size = bound;
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), kLevel) != Z_OK)
      return std::string();
    out.resize(size);
    return out;
  }
  if (deflateReset(&c.z) != Z_OK) return std::string();
  if (c.room.size() < bound) c.room.resize(bound);
  c.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  c.z.avail_in = static_cast<uInt>(data.size());
  c.z.next_out = reinterpret_cast<Bytef*>(c.room.data());
  c.z.avail_out = static_cast<uInt>(bound);
  if (deflate(&c.z, Z_FINISH) != Z_STREAM_END) return std::string();
  return std::string(c.room.data(), c.z.total_out);
}

}  // namespace plat::pdf
