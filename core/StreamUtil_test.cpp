#include "core/StreamUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

TEST(ShortVectorTest, StoredFormAndCountsTheStreamCannotHold) {
  std::vector<int16_t> v{-32768, -1, 0, 32767};
  std::ostringstream os;
  ASSERT_TRUE(WriteShortVector(os, v));
  EXPECT_EQ(std::string("\x04\0\0\0\x00\x80\xff\xff\0\0\xff\x7f", 12), os.str());
  std::istringstream is(os.str());
  std::vector<int16_t> back{5};
  ASSERT_TRUE(ReadShortVector(is, back));
  EXPECT_EQ(v, back);

  // A count beyond the bytes left, and a stream that ends inside the count.
  for (const std::string& bytes : {std::string("\xff\xff\xff\x7f\x01\x00", 6), std::string("\x02\x00", 2)}) {
    std::istringstream cut(bytes);
    std::vector<int16_t> kept{9};
    EXPECT_FALSE(ReadShortVector(cut, kept));
    EXPECT_EQ(std::vector<int16_t>{9}, kept);
  }
}

namespace {

// A buffer that offers bytes it does not have: its reads throw.
class CThrowingBuf : public std::streambuf {
 protected:
  std::streamsize showmanyc() override { return 8; }
  int_type underflow() override { throw std::runtime_error("device gone"); }
};

// A buffer without a get area: every byte comes through underflow and uflow.
class CUnbufferedBuf : public std::streambuf {
 public:
  explicit CUnbufferedBuf(std::string bytes) : bytes_(std::move(bytes)) {}

 protected:
  int_type underflow() override { return at_ < bytes_.size() ? traits_type::to_int_type(bytes_[at_]) : traits_type::eof(); }
  int_type uflow() override { return at_ < bytes_.size() ? traits_type::to_int_type(bytes_[at_++]) : traits_type::eof(); }

 private:
  std::string bytes_;
  size_t at_ = 0;
};

struct SFieldRead {
  bool ok;
  uint64_t value;
  std::ios::iostate state;
  bool threw;
};

// One 8-byte field read by ReadLE, or by the stream's read() as ReadLE did it
// before, from a stream a setup makes.
template <class Setup>
SFieldRead ReadField(const Setup& setup, bool byReadLE) {
  std::unique_ptr<std::streambuf> buf;
  std::unique_ptr<std::istream> is;
  setup(buf, is);
  uint64_t v = 0x1111111111111111ull;
  bool ok = false, threw = false;
  try {
    if (byReadLE) {
      ok = zad::ReadLE(*is, v);
    } else {
      char b[8];
      ok = static_cast<bool>(is->read(b, 8));
      if (ok) std::memcpy(&v, b, 8);
    }
  } catch (const std::exception&) {
    threw = true;
  }
  return {ok, v, is->rdstate(), threw};
}

}  // namespace

// A field read from the stream's buffer answers, sets the stream's state and
// leaves the value as the stream's read() does: whole, at the end, cut short,
// from a stream already failed or at its end, with exceptions asked for, with
// a tied stream, from a buffer without a get area and one that throws.
TEST(ReadLETest, AFieldReadsAsTheStreamsReadReadsIt) {
  using Made = std::function<void(std::unique_ptr<std::streambuf>&, std::unique_ptr<std::istream>&)>;
  auto text = [](std::string bytes, std::function<void(std::istream&)> then = nullptr) -> Made {
    return [bytes, then](std::unique_ptr<std::streambuf>& buf, std::unique_ptr<std::istream>& is) {
      buf = std::make_unique<std::stringbuf>(bytes, std::ios::in);
      is = std::make_unique<std::istream>(buf.get());
      if (then) then(*is);
    };
  };
  static std::ostringstream tiedTo;
  const std::string nine("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9);
  const struct {
    const char* what;
    Made made;
  } cases[] = {
      {"more than the field", text(nine)},
      {"the field exactly", text(nine.substr(0, 8))},
      {"cut short", text(nine.substr(0, 3))},
      {"empty", text("")},
      {"after the first byte", text(nine, [](std::istream& is) { is.get(); })},
      {"the last byte left", text(nine, [](std::istream& is) { is.ignore(8); })},
      {"already failed", text(nine, [](std::istream& is) { is.setstate(std::ios::failbit); })},
      {"at its end", text(nine, [](std::istream& is) { is.setstate(std::ios::eofbit); })},
      {"exceptions, cut short", text(nine.substr(0, 3), [](std::istream& is) { is.exceptions(std::ios::failbit); })},
      {"exceptions, whole", text(nine, [](std::istream& is) { is.exceptions(std::ios::failbit); })},
      {"tied", text(nine, [](std::istream& is) { is.tie(&tiedTo); })},
      {"no get area",
       [&](std::unique_ptr<std::streambuf>& buf, std::unique_ptr<std::istream>& is) {
         buf = std::make_unique<CUnbufferedBuf>(nine);
         is = std::make_unique<std::istream>(buf.get());
       }},
      {"no get area, cut short",
       [&](std::unique_ptr<std::streambuf>& buf, std::unique_ptr<std::istream>& is) {
         buf = std::make_unique<CUnbufferedBuf>(nine.substr(0, 5));
         is = std::make_unique<std::istream>(buf.get());
       }},
      {"a buffer that throws",
       [](std::unique_ptr<std::streambuf>& buf, std::unique_ptr<std::istream>& is) {
         buf = std::make_unique<CThrowingBuf>();
         is = std::make_unique<std::istream>(buf.get());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SFieldRead a = ReadField(c.made, true), b = ReadField(c.made, false);
    EXPECT_EQ(a.ok, b.ok);
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.threw, b.threw);
  }
  // Fields one after another stop at the same place.
  std::istringstream x(nine), y(nine);
  uint16_t f = 0;
  uint32_t g = 0;
  ASSERT_TRUE(zad::ReadLE(x, f) && zad::ReadLE(x, g));
  EXPECT_EQ(f, 0x0201);
  EXPECT_EQ(g, 0x06050403u);
  y.ignore(6);
  EXPECT_EQ(x.tellg(), y.tellg());
  EXPECT_EQ(x.get(), y.get());
}

// A count from a file reads that many bytes when the stream holds them and
// fails, having taken nothing, when it does not: within the buffer, all of
// it, one more, far more, part way in, and from a stream that cannot tell
// its size (which reads what is there and then fails).
TEST(ReadBytesBoundedTest, ACountTheStreamCannotHoldFailsBeforeReading) {
  const std::string ten = "0123456789";
  const struct {
    const char* what;
    size_t skip;
    uint64_t n;
    bool ok;
    std::string got;
    std::ios::iostate state;
  } cases[] = {
      {"within", 0, 4, true, "0123", std::ios::goodbit},
      {"all", 0, 10, true, ten, std::ios::goodbit},
      {"nothing", 0, 0, true, "", std::ios::goodbit},
      {"one more", 0, 11, false, "", std::ios::failbit | std::ios::eofbit},
      {"far more", 0, uint64_t{1} << 40, false, "", std::ios::failbit | std::ios::eofbit},
      {"part way in, the rest", 6, 4, true, "6789", std::ios::goodbit},
      {"part way in, one more", 6, 5, false, "", std::ios::failbit | std::ios::eofbit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream is(ten);
    is.ignore(static_cast<std::streamsize>(c.skip));
    std::string out = "left over";
    EXPECT_EQ(zad::ReadBytesBounded(is, c.n, out), c.ok);
    EXPECT_EQ(out, c.got);
    EXPECT_EQ(is.rdstate(), c.state);
  }
  CUnbufferedBuf unbuffered(ten);
  std::istream is(&unbuffered);
  std::string out;
  EXPECT_FALSE(zad::ReadBytesBounded(is, 12, out));
  EXPECT_EQ(out, ten);
  EXPECT_TRUE(is.fail());
}
