// The pycnometry report records and the sample file in record order. The
// first byte chooses: a report entry record (tabular, summary, trend plot,
// equilibration, combined, user-defined), a report list (standard,
// combined, foam), the report options; or a sample whose six records
// (information, conditions, report options, collected data, naming, log)
// are the rest cut at u16 lengths, written in the order a sample stores
// them and opened as the program opens a sample file. What reads is
// written, and that form reads back to the same bytes.
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "fuzz/FuzzRecords.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FileSystem.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/reports/PycCombinedReport.h"
#include "pycnometry/reports/PycEquilReport.h"
#include "pycnometry/reports/PycReportList.h"
#include "pycnometry/reports/PycSummaryReport.h"
#include "pycnometry/reports/PycTabularReport.h"
#include "pycnometry/reports/PycTrendPlot.h"
#include "pycnometry/reports/PycUserReport.h"

namespace {

constexpr uint8_t kKinds = 11;
const uint16_t kRecordOrder[] = {SUBSET_PYC_SAMPLE, 1402, 1403, SUBSET_PYC_REPORT_OPTIONS, 1405, 705};

void InstallOnce() {
  static bool done = [] {
    CFileManager::Create(CStr(u"Zadoravo"));
    for (EFMDataID id : {SUBSET_PYC_SAMPLE, SUBSET_PYC_METHOD, SUBSET_PYC_REPORT_OPTIONS})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Pycnometry"));
    NPyc::InstallPycReportLists();
    return true;
  }();
  (void)done;
}

std::unique_ptr<CDataContainer> MakeRecord(uint8_t kind, CCoordSubset* owner) {
  switch (kind) {
    case 0: return std::make_unique<NPyc::CTabularReportDataEdit>(CStr(u"T"), 0);
    case 1: return std::make_unique<NPyc::CSummaryReportDataEdit>();
    case 2: return std::make_unique<NPyc::CTrendPlotDataEdit>(0, 3, 1);
    case 3: return std::make_unique<NPyc::CEquilReportDataEdit>(1);
    case 4: return std::make_unique<NPyc::CCombinedReportDataEdit>();
    case 5: return std::make_unique<NPyc::CUDRType>();
    case 6: return std::make_unique<NPyc::CReportListStandard>();
    case 7: return std::make_unique<NPyc::CCombinedReportListZiri>();
    case 8: return std::make_unique<NPyc::CReportListVezavu>();
    default: return std::make_unique<NPyc::CReportOptionsZiri>(owner);
  }
}

std::string Record(const CFileSpec& spec, uint16_t id) {
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  CRawSubset raw(id);
  return f.ReadSubsetFromFile(raw) ? raw.Bytes() : std::string();
}

void SampleInRecordOrder(const std::string& bytes) {
  const std::string path = zadfuzz::ScratchDir() + "/pyc_order.SMP";
  const CFileSpec spec = CFileSpec::FromNative(path);
  plat::RemoveFile(path);
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
    size_t at = 0;
    for (uint16_t id : kRecordOrder) {
      size_t n = 0;
      if (at + 2 <= bytes.size()) {
        n = static_cast<uint8_t>(bytes[at]) | static_cast<size_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
        at += 2;
      }
      n = std::min(n, bytes.size() - std::min(at, bytes.size()));
      zadfuzz::CRawRecord r(id);
      r.bytes = bytes.substr(std::min(at, bytes.size()), n);
      at += n;
      if (!f.WriteSubset(r)) return;
    }
    f.Flush();
  }
  const CFileSpec copy = CFileSpec::FromNative(zadfuzz::ScratchDir() + "/pyc_order_copy.SMP");
  const CFileSpec second = CFileSpec::FromNative(zadfuzz::ScratchDir() + "/pyc_order_second.SMP");
  plat::RemoveFile(copy.NativePath());
  plat::RemoveFile(second.NativePath());
  {
    CLogQuietScope quiet;
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(spec, HRX_EDIT));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    if (!s || !s->IsValid() || s->IsReadFailed()) return;
    (void)s->CountOutputReports();
    if (!s->SaveAs(copy)) return;
  }
  CLogQuietScope quiet;
  std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(copy, HRX_EDIT));
  auto* again = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
  ZAD_FUZZ_CHECK(again && again->IsValid() && !again->IsReadFailed());
  ZAD_FUZZ_CHECK(again->SaveAs(second));
  for (uint16_t id : kRecordOrder)
    if (id != 705) ZAD_FUZZ_CHECK(Record(copy, id) == Record(second, id));
}

}  // namespace

ZAD_FUZZ_TARGET(pycnometry_reports) {
  if (size < 1) return 0;
  InstallOnce();
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const uint8_t kind = data[0] % kKinds;
  if (kind == 10) {
    SampleInRecordOrder(bytes);
    ResetLogFrontEndForTests();
    return 0;
  }
  auto record = MakeRecord(kind, nullptr);
  std::istringstream is(bytes);
  if (!record->Load(is)) return 0;
  std::ostringstream os;
  ZAD_FUZZ_CHECK(record->Save(os));
  auto again = MakeRecord(kind, nullptr);
  std::istringstream back(os.str());
  ZAD_FUZZ_CHECK(again->Load(back));
  std::ostringstream os2;
  ZAD_FUZZ_CHECK(again->Save(os2));
  ZAD_FUZZ_CHECK(os.str() == os2.str());
  return 0;
}
