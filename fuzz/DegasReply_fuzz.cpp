// What a degas unit sends: the status reply of six port records, the serial
// number and identity replies of the handshake, and the bytes of the line
// as the channel frames them into replies (never past its 2048 bytes).
#include <array>
#include <string>

#include "degas/DraveltCom.h"
#include "degas/SimpleCom.h"
#include "degas/SimpleComChannel.h"
#include "fuzz/FuzzTarget.h"

namespace {

// A line whose received bytes are the fuzzer's, in chunks of their own size.
class CFuzzLine : public CSimpleCom {
 public:
  CFuzzLine(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  CStr GetDescription() const override { return CStr(); }
  void PollNow() { Poll(); }

 protected:
  int64_t OutputPending() override { return 0; }
  int64_t ReadChunk(char* buffer, size_t n) override {
    if (!started_ || at_ >= size_) return 0;
    size_t take = 1 + (data_[at_] % n);
    if (take > size_ - at_) take = size_ - at_;
    for (size_t i = 0; i < take; ++i) buffer[i] = static_cast<char>(data_[at_ + i]);
    at_ += take;
    return static_cast<int64_t>(take);
  }
  size_t ChunkSize() const override { return 255; }
  void Write(const std::string&) override { started_ = true; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  bool started_ = false;
};

class CCountingSink : public CDraveltSnk {
 public:
  void OnPortEnd(uint16_t port) override {
    ZAD_FUZZ_CHECK(port < 6);
    ++ends;
  }
  int ends = 0;
};

}  // namespace

ZAD_FUZZ_TARGET(degas_reply) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::array<SDraveltPortStatus, 6> ports;
  const bool valid = ParseDraveltStatus(text, ports);
  CDraveltCom com(nullptr, 0);
  CCountingSink sink;
  com.SetSink(&sink);
  com.OnStatus(text);
  ZAD_FUZZ_CHECK(sink.ends == (valid ? 6 : 0));
  if (valid)
    for (const auto& p : ports) ZAD_FUZZ_CHECK(p.runState >= 0 && p.runState <= 3);
  (void)IsValidSerialNumber(text);
  std::string version, model;
  SplitIdentity(text, version, model);
  ZAD_FUZZ_CHECK(version.size() <= text.size() && model.size() <= text.size());

  CFuzzLine line(data, size);
  CDraveltCom device(&line, 0);
  device.Connect();  // "GSN" awaits its reply
  line.PollNow();
  ZAD_FUZZ_CHECK(line.GetReceived().size() <= static_cast<size_t>(CSimpleCom::kReplyCapacity));
  return 0;
}
