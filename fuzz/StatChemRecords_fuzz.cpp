// The static-chemisorption records read from outside input, the first byte
// choosing the reader: the preparation task list, one task of each kind, the
// evacuation settings, the pressure smoothing over the rest read as
// (pressure, quantity) pairs, the analysis option records, the preparation
// options, the report options and the sample information. What reads is written, and that form reads and
// writes back to the same bytes.
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chemi/static/AnalysisOptions.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/ChemStatSmooth.h"
#include "chemi/static/PreparationOptions.h"
#include "chemi/static/PrepTasks.h"
#include "chemi/static/TaskBase.h"
#include "core/Log.h"
#include "fuzz/FuzzTarget.h"

namespace {

constexpr uint8_t kKinds = 15;
constexpr uint8_t kSmooth = 6;

std::unique_ptr<CDataContainer> MakeRecord(uint8_t kind) {
  switch (kind % kKinds) {
    case 0: return std::make_unique<CTaskList>(&TaskPrototypeList());
    case 1: return std::make_unique<EvacuationTask>(nullptr);
    case 2: return std::make_unique<LeakTask>(nullptr);
    case 3: return std::make_unique<FlowTask>(nullptr);
    case 4: return std::make_unique<SoakTask>(nullptr);
    case 5: return std::make_unique<CEvacuationOptions>(nullptr, CEvacuationOptions::kMinutes);
    case 7: return std::make_unique<NChemStat::CFreeSpaceOptions>();
    case 8: return std::make_unique<NChemStat::CDosingOptions>();
    case 9: return std::make_unique<NChemStat::CEquilibrationOptions>();
    case 10: return std::make_unique<NChemStat::CTerminationOptions>();
    case 11: return std::make_unique<NChemStat::CTemperatureOptions>();
    case 12: return std::make_unique<CPreparationOptions>();
    case 13: return std::make_unique<CChemStatReportOptions>(nullptr, nullptr);
    case 14: return std::make_unique<CChemStatSampleInfo>(nullptr);
    default: return nullptr;
  }
}

bool ReadWrite(uint8_t kind, const std::string& in, std::string& out) {
  std::unique_ptr<CDataContainer> r = MakeRecord(kind);
  std::istringstream is(in, std::ios::binary);
  if (!r->Load(is)) return false;
  std::ostringstream os(std::ios::binary);
  ZAD_FUZZ_CHECK(r->Save(os));
  out = os.str();
  return true;
}

void Smooth(const std::string& in) {
  std::vector<CQdPoint> pts;
  for (size_t at = 0; at + 16 <= in.size() && pts.size() < 4000; at += 16) {
    double x = 0, y = 0;
    std::memcpy(&x, in.data() + at, 8);
    std::memcpy(&y, in.data() + at + 8, 8);
    pts.emplace_back(x, y);
  }
  const std::vector<CQdPoint> before = pts;
  CChemStatSmooth s;
  const uint16_t r = s.SmoothPressures(pts);
  ZAD_FUZZ_CHECK(pts.size() == before.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    ZAD_FUZZ_CHECK(std::memcmp(&pts[i].y, &before[i].y, sizeof(double)) == 0);
    if (r != 0) ZAD_FUZZ_CHECK(std::memcmp(&pts[i].x, &before[i].x, sizeof(double)) == 0);
  }
}

}  // namespace

ZAD_FUZZ_TARGET(statchem_records) {
  if (size < 1) return 0;
  const uint8_t kind = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    CLogQuietScope quiet;
    if (kind % kKinds == kSmooth) {
      Smooth(rest);
    } else {
      std::string once, twice;
      if (ReadWrite(kind, rest, once)) {
        ZAD_FUZZ_CHECK(ReadWrite(kind, once, twice));
        ZAD_FUZZ_CHECK(twice == once);
      }
    }
  }
  ResetLogFrontEndForTests();
  return 0;
}
