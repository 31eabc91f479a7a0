// CByteViewBuf: an input stream buffer over bytes that someone else owns,
// read in place. It answers as the buffer of an std::istringstream holding a
// copy of them does (positions, seeks within them, in_avail, put back, the
// end), without the copy. Whoever views bytes keeps them alive and unchanged
// for as long as a stream reads them.
#pragma once
#include <cstddef>
#include <ios>
#include <streambuf>

class CByteViewBuf : public std::streambuf {
 public:
  CByteViewBuf() = default;
  CByteViewBuf(const char* data, size_t size) { View(data, size); }
  CByteViewBuf(const CByteViewBuf&) = delete;
  CByteViewBuf& operator=(const CByteViewBuf&) = delete;

  // Reads [data, data + size) from its start; View(nullptr, 0) holds nothing.
  void View(const char* data, size_t size);

 protected:
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
  std::streamsize showmanyc() override;
  int_type pbackfail(int_type c) override;
};
