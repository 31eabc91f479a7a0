#include "core/ByteViewBuf.h"

void CByteViewBuf::View(const char* data, size_t size) {
  // Never written through: put back takes only the byte that is there.
  char* p = const_cast<char*>(data);
  setg(p, p, p + size);
}

CByteViewBuf::pos_type CByteViewBuf::seekoff(off_type off, std::ios_base::seekdir dir,
                                             std::ios_base::openmode which) {
  const pos_type failed(off_type(-1));
  // As a string buffer open for reading only: a seek that names the output
  // position fails, even one that names both.
  if (!(which & std::ios_base::in) || (which & std::ios_base::out)) return failed;
  if (!eback() && off != 0) return failed;
  off_type to = off;
  if (dir == std::ios_base::cur) to += gptr() - eback();
  else if (dir == std::ios_base::end) to += egptr() - eback();
  if (to < 0 || to > egptr() - eback()) return failed;
  setg(eback(), eback() + to, egptr());
  return pos_type(to);
}

CByteViewBuf::pos_type CByteViewBuf::seekpos(pos_type pos, std::ios_base::openmode which) {
  const off_type to(pos);
  if (!(which & std::ios_base::in) || (!eback() && to != 0)) return pos_type(off_type(-1));
  if (to < 0 || to > egptr() - eback()) return pos_type(off_type(-1));
  setg(eback(), eback() + to, egptr());
  return pos;
}

std::streamsize CByteViewBuf::showmanyc() { return egptr() - gptr(); }

CByteViewBuf::int_type CByteViewBuf::pbackfail(int_type c) {
  // The read position moves back over the byte before it; a different byte
  // cannot be put there.
  if (eback() >= gptr()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    gbump(-1);
    return traits_type::not_eof(c);
  }
  if (!traits_type::eq(traits_type::to_char_type(c), gptr()[-1])) return traits_type::eof();
  gbump(-1);
  return c;
}
