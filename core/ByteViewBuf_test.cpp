#include "core/ByteViewBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

#include "core/StreamUtil.h"

namespace {

// Everything a reader can ask of a stream, step by step: each answer with
// the stream's state and count after it.
std::vector<std::string> Walk(std::istream& is) {
  std::vector<std::string> seen;
  auto note = [&](const std::string& what, long long v) {
    seen.push_back(what + "=" + std::to_string(v) + " state=" + std::to_string(is.rdstate()) +
                   " gcount=" + std::to_string(is.gcount()));
  };
  std::streambuf* sb = is.rdbuf();
  using std::ios;
  note("tellg", is.tellg());
  note("in_avail", sb->in_avail());
  char b[8] = {};
  is.read(b, 2);
  note("read2", b[0] * 256 + b[1]);
  note("tellg", is.tellg());
  note("peek", is.peek());
  note("get", is.get());
  is.unget();
  note("unget", is.tellg());
  is.putback('#');  // not the byte before
  note("putback other", is.tellg());
  is.clear();
  is.seekg(0);
  const int first = is.get();
  is.putback(static_cast<char>(first));
  note("putback same", is.tellg());
  is.clear();
  is.seekg(1);
  note("sputbackc at 1", is.rdbuf()->sputbackc(static_cast<char>(first)));
  note("sungetc at 0", is.rdbuf()->sungetc());
  is.clear();
  note("seekoff in cur +2", sb->pubseekoff(2, ios::cur, ios::in));
  note("seekoff in|out cur", sb->pubseekoff(0, ios::cur));
  note("seekoff in|out beg 1", sb->pubseekoff(1, ios::beg));
  note("seekoff out", sb->pubseekoff(0, ios::beg, ios::out));
  note("seekpos in|out 2", sb->pubseekpos(2));
  note("seekpos out", sb->pubseekpos(0, ios::out));
  note("seekoff end -1", sb->pubseekoff(-1, ios::end, ios::in));
  note("seekoff end +1", sb->pubseekoff(1, ios::end, ios::in));
  note("seekoff beg -1", sb->pubseekoff(-1, ios::beg, ios::in));
  note("seekpos past", sb->pubseekpos(100000, ios::in));
  note("tellg", is.tellg());
  is.seekg(0, ios::end);
  note("seekg end", is.tellg());
  note("in_avail at end", sb->in_avail());
  note("get at end", is.get());
  is.clear();
  is.seekg(-3, ios::end);
  note("seekg end -3", is.tellg());
  is.clear();
  is.seekg(0);
  note("readsome", is.readsome(b, 5));
  is.ignore(2);
  note("ignore 2", is.tellg());
  uint32_t field = 0;
  note("ReadLE ok", zad::ReadLE(is, field));
  note("ReadLE value", field);
  note("RemainingBytes", zad::RemainingBytes(is));
  std::string rest;
  zad::ReadRest(is, rest);
  note("ReadRest", static_cast<long long>(rest.size()));
  seen.push_back(rest);
  is.clear();
  is.seekg(1);
  std::string bounded;
  note("ReadBytesBounded 3", zad::ReadBytesBounded(is, 3, bounded));
  seen.push_back(bounded);
  is.clear();
  is.seekg(0);
  note("ReadBytesBounded too many", zad::ReadBytesBounded(is, 1u << 20, bounded));
  is.clear();
  is.seekg(0);
  const char* taken = zad::TakeBuffered(is, 4);
  note("TakeBuffered 4", taken ? static_cast<long long>(std::string(taken, 4).size()) : -1);
  note("after TakeBuffered", is.tellg());
  note("TakeBuffered past end", zad::TakeBuffered(is, 1u << 20) ? 1 : 0);
  std::string word;
  is.seekg(0);
  is >> word;
  note("word", static_cast<long long>(word.size()));
  is.clear();
  is.seekg(0);
  is.ignore(1 << 20);
  note("ignore all", is.tellg());
  return seen;
}

}  // namespace

// A stream over bytes in place answers every read, seek and count as one
// over a copy of them in a string does, at the start, inside and at the end.
TEST(ByteViewBuf, ReadsAndSeeksAsAStringStreamOverTheSameBytes) {
  std::string long_bytes;
  for (int i = 0; i < 300; ++i) long_bytes += static_cast<char>('a' + i % 26);
  const std::string cases[] = {std::string(), std::string("a"), std::string("abc"), std::string("ab cd\0ef", 8),
                               long_bytes};
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    std::istringstream copy(bytes, std::ios::binary);
    // Bytes of their own, apart from the string the copy was made of.
    const std::string owned = bytes;
    CByteViewBuf view(owned.data(), owned.size());
    std::istream in_place(&view);
    EXPECT_EQ(Walk(in_place), Walk(copy));
  }
  // Viewing nothing at all reads as an empty string does.
  std::istringstream empty(std::string(), std::ios::binary);
  CByteViewBuf none;
  std::istream over_none(&none);
  EXPECT_EQ(Walk(over_none), Walk(empty));
}

// A buffer made to view new bytes reads them from their start.
TEST(ByteViewBuf, ViewingOtherBytesStartsAtTheirBeginning) {
  const std::string first = "first", second = "2nd";
  CByteViewBuf view(first.data(), first.size());
  std::istream is(&view);
  is.seekg(3);
  view.View(second.data(), second.size());
  EXPECT_EQ(is.tellg(), 0);
  std::string rest;
  zad::ReadRest(is, rest);
  EXPECT_EQ(rest, "2nd");
}
