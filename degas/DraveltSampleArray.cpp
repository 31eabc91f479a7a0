#include "degas/DraveltSampleArray.h"

#include "core/StreamUtil.h"
#include "gasads/DraveltSampleGas.h"

CDraveltSampleArray::CDraveltSampleArray(const CFileSpec& settingsFile, SampleMaker makeSample, EHrxState state)
    : CCoordSubset(settingsFile, state, false), makeSample_(std::move(makeSample)) {
  Register();  // reads the record, or resets it when that fails
}

CDraveltSampleArray::CDraveltSampleArray(SampleMaker makeSample) : makeSample_(std::move(makeSample)) {}

CDraveltSampleArray::~CDraveltSampleArray() = default;

void CDraveltSampleArray::Reset() {
  for (auto& p : ports_) p.reset();
}

bool CDraveltSampleArray::Read(std::istream& is) {
  for (auto& port : ports_) {
    uint16_t present = 0;
    if (!zad::ReadLE(is, present)) return false;
    if (present == 0) continue;
    std::shared_ptr<CDraveltSample> sample = makeSample_ ? makeSample_() : nullptr;
    if (!sample) return false;
    if (!sample->Load(is)) return false;
    port = std::move(sample);
  }
  return static_cast<bool>(is);
}

bool CDraveltSampleArray::Write(std::ostream& os) {
  for (auto& port : ports_) {
    const uint16_t present = port ? 1 : 0;
    zad::WriteLE(os, present);
    if (port && !port->Save(os)) return false;
    if (!os) return false;
  }
  return static_cast<bool>(os);
}

std::shared_ptr<CDraveltSample> CDraveltSampleArray::GetPortSample(int port) const {
  return port >= 0 && port < 6 ? ports_[static_cast<size_t>(port)] : nullptr;
}

void CDraveltSampleArray::SetPortSample(int port, std::shared_ptr<CDraveltSample> sample) {
  if (port >= 0 && port < 6) ports_[static_cast<size_t>(port)] = std::move(sample);
}

void CDraveltSampleArray::ClearPortSample(int port) { SetPortSample(port, nullptr); }

bool CDraveltSampleArray::Store() {
  const int saved = SaveAs(CFileSpec());
  RewindIfNew();
  return saved != 0;
}
