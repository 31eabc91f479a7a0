// Files that reach the program from outside a sample: the heat-of-adsorption
// state files (*.HOA), alpha-s reference files (*.ALS), pore-size
// distributions of other instruments (their text and the stored sets) and
// the records of an SPC file. The first byte
// chooses the reader. A text that reads must give what its limits allow; a
// record that reads is written again, and that form must read and write
// back to the same bytes.
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "fuzz/FuzzTarget.h"
#include "gasads/reports/AlsFile.h"
#include "gasads/reports/HOAFile.h"
#include "reports/python/ImportedPoreDataSet.h"
#include "reports/spc/SPCAllData.h"
#include "reports/spc/SPCControlData.h"
#include "reports/spc/SPCData.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCSampleList.h"
#include "reports/spc/SPCTabularReport.h"

namespace {

template <class T>
bool LoadAndSave(T& record, const std::string& in, std::string& out) {
  std::istringstream is(in, std::ios::binary);
  if (!record.Load(is)) return false;
  std::ostringstream os(std::ios::binary);
  record.Save(os);
  out = os.str();
  return true;
}

template <class T, class... A>
bool Fresh(const std::string& in, std::string& out, A... args) {
  auto record = std::make_unique<T>(args...);
  return LoadAndSave(*record, in, out);
}

constexpr int kRecordKinds = 8;

bool RunRecord(uint8_t kind, const std::string& in, std::string& out) {
  switch (kind % kRecordKinds) {
    case 0: return Fresh<CImportedPoreDataSet>(in, out);
    case 1: return Fresh<CImportedPoreDataSetList>(in, out);
    case 2: return Fresh<CSPCData>(in, out);
    case 3: return Fresh<CSPCAllData>(in, out);
    case 4: return Fresh<CSPCSampleList>(in, out);
    case 5: return Fresh<CSPCControlData>(in, out);
    case 6:
      return Fresh<CSPCGraphSet>(in, out, static_cast<CCoordSubset*>(nullptr),
                                 static_cast<uint16_t>(CSPCGraphSet::kFirstTypeId + kind / kRecordKinds % 12));
    default: return Fresh<CSPCTabularReport>(in, out, CFileSpec(), HRX_NONE);
  }
}

void RunAls(const std::string& in) {
  NAlsFile::SReference ref;
  const NAlsFile::EResult r = NAlsFile::Parse(in, ref);
  ZAD_FUZZ_CHECK(ref.points.size() <= NAlsFile::kMaxPoints);
  for (const CQdPoint& p : ref.points) ZAD_FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
  ZAD_FUZZ_CHECK(std::isfinite(ref.area) && std::isfinite(ref.amountAt04));
  if (r != NAlsFile::EResult::kOk) return;
  // What the writer makes of a reference it read, it reads back whole.
  NAlsFile::SReference again;
  ZAD_FUZZ_CHECK(NAlsFile::Parse(NAlsFile::Format(ref), again) == NAlsFile::EResult::kOk);
  ZAD_FUZZ_CHECK(again.points.size() == ref.points.size());
}

void RunText(uint8_t kind, const std::string& in) {
  if (kind % 4 == 3) {
    RunAls(in);
    return;
  }
  if (kind % 4 < 2) {
    SHOAFileData contents;
    CStr error;
    const bool ok = ParseHOAText(in, contents, kind % 4 == 1, &error);
    // A file either imports whole, within its limits, or not at all (the
    // reason is a text of the resource module, which a fuzzer may lack).
    if (ok) {
      ZAD_FUZZ_CHECK(contents.loadings.size() <= kMaxHOALoadings);
      ZAD_FUZZ_CHECK(contents.sampleFiles.size() == contents.inclusionMasks.size());
    } else {
      ZAD_FUZZ_CHECK(contents.loadings.empty() && contents.sampleFiles.empty());
    }
    return;
  }
  std::istringstream is(in, std::ios::binary);
  CImportedPoreDataSetList list;
  CStr message;
  const size_t n = CImportedPoreDataSetList::ImportFromStream(is, list, message, CStr(u"fuzz"));
  ZAD_FUZZ_CHECK(n <= CImportedPoreDataSetList::kMaxSets && list.GetCount() <= CImportedPoreDataSetList::kMaxSets);
  // Every set taken has its widths strictly in order, so that no bin is
  // empty, and the views over them give finite numbers.
  for (size_t i = 0; i < list.GetCount(); ++i) {
    const CImportedPoreDataSet& set = list.GetDataSet(i);
    const CNumVector<double>& w = set.GetBoundaries();
    ZAD_FUZZ_CHECK(w.GetCount() <= static_cast<size_t>(CImportedPoreDataSetList::kMaxPoints) + 1);
    for (size_t k = 0; k < w.GetCount(); ++k) {
      ZAD_FUZZ_CHECK(std::isfinite(w[k]));
      if (k > 0) ZAD_FUZZ_CHECK(w[k] != w[k - 1]);
    }
    CNumVector<double> density, log;
    set.GetDensity(density, false);
    set.GetLogDensity(log, false);
    for (size_t k = 0; k < density.GetCount(); ++k) ZAD_FUZZ_CHECK(!std::isnan(density[k]));
  }
}

}  // namespace

ZAD_FUZZ_TARGET(outside_files) {
  if (size < 2) return 0;
  const uint8_t kind = data[1];
  const std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
  {
    CLogQuietScope quiet;
    if (data[0] & 1) {
      RunText(kind, body);
    } else {
      std::string once, twice;
      if (RunRecord(kind, body, once)) {
        ZAD_FUZZ_CHECK(RunRecord(kind, once, twice));
        ZAD_FUZZ_CHECK(twice == once);
      }
    }
  }
  ResetLogFrontEndForTests();
  return 0;
}
