#include "chemi/dynamic/TabularRpt.h"

#include <string>

#include "chemi/dynamic/FlowChemReportList.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "core/StreamUtil.h"
#include "documents/FileSubsystem.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportTypeBase.h"
#include "reports/framework/ReportOptionsBase.h"

namespace NFlowChem::NDeprecated {

bool CTabularRpt::Read(std::istream& is) {
  uint16_t word = 0;
  if (!zad::ReadLE(is, word)) return false;
  CSelectedExperiments dropped;
  if (!dropped.Load(is)) return false;
  double value = 0;
  zad::ReadLE(is, word);
  zad::ReadLE(is, value);
  return !is.fail();
}

}  // namespace NFlowChem::NDeprecated

namespace NFlowChem {

namespace {

// Slots 0 to 19 of the two older layouts of kind 1.
constexpr uint16_t kShort[20] = {0, 1000, 1, 4, 5, 6, 19, 7, 8, 9, 10, 11, 2000, 2000, 2000, 2000, 2000, 2000,
                                 2000, 2000};
constexpr uint16_t kLong[20] = {0, 1000, 1, 2, 3, 4, 5, 6, 19, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};

bool Skip(std::istream& is, std::streamsize n) {
  std::string buffer(static_cast<size_t>(n), '\0');
  is.read(buffer.data(), n);
  return is.gcount() == n;
}

// A report type of the family, which reads its own body; a holder of a type
// whose class is still to come cannot.
CReportTypeBase* ReportOf(CReportListBase* list, uint16_t listId) {
  CReportTypeBase* type = list ? list->FindById(listId) : nullptr;
  return dynamic_cast<IFlowChemReportType*>(type) ? type : nullptr;
}

}  // namespace

uint16_t MapLegacyReportIndex(uint16_t index, uint16_t count, uint8_t kind) {
  if (kind == 2) return index;
  if (kind != 1 || index >= 20) return kNoLegacyReport;
  const bool longLayout = count == 14 || count == 19 || count == 20;
  return longLayout ? kLong[index] : kShort[index];
}

bool ReadLegacyReportOptions(CReportOptionsBase& options, std::istream& is, uint8_t v) {
  CStr title;
  if (v == 5) title.Read(is);
  else title.ReadAnsi(is, 40);
  if (!is) return false;
  CStr dropped;
  if (v == 5) dropped.Read(is);
  else if (!Skip(is, v < 3 ? 40 : 60)) return false;
  if (v > 3) {
    uint16_t word = 0;
    zad::ReadLE(is, word);
    if (v == 4) {
      if (!Skip(is, 41)) return false;
    } else {
      dropped.Read(is);
    }
    zad::ReadLE(is, word);
    if (!Skip(is, 16)) return false;
  }
  if (!is) return false;
  // The title is taken once the layout is known to be readable.
  if (v < 2) {
    options.SetDescription(title);
    return true;
  }
  uint8_t kind = 0;
  uint16_t n = 0;
  zad::ReadLE(is, kind);
  zad::ReadLE(is, n);
  if (!is || kind > 2 || n > 20) return false;
  options.SetDescription(title);
  CRegisteredReportList* registered =
      g_pFileSubsystem ? g_pFileSubsystem->GetReportList(CNexilReportOptions::kReportList) : nullptr;
  auto* prototypes = dynamic_cast<CReportListBase*>(registered);
  for (uint16_t i = 0; i < n; ++i) {
    const uint16_t c = MapLegacyReportIndex(i, n, kind);
    if (c == kNoLegacyReport) return false;
    uint16_t absent = 0;
    if (!zad::ReadLE(is, absent)) return false;
    if (absent != 0) continue;
    if (c == kLegacyTabular) {
      NDeprecated::CTabularRpt tabular;
      if (!tabular.Load(is)) return false;
      continue;
    }
    if (c > 19) return false;
    const uint16_t listId = static_cast<uint16_t>(2000 + c);
    if (CReportTypeBase* own = ReportOf(options.GetReportList(), listId)) {
      if (!own->Load(is)) return false;
    } else if (CReportTypeBase* proto = ReportOf(prototypes, listId)) {
      // Read past with the prototype, which forgets what it read.
      const bool ok = proto->Load(is);
      proto->Reset();
      if (!ok) return false;
    } else {
      // No class reads this slot's body: its length is unknown, so nothing
      // after it can be found.
      return false;
    }
  }
  return true;
}

}  // namespace NFlowChem
