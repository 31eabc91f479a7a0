#include "particle/reports/CombinedDesc.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <vector>

#include "core/StreamUtil.h"
#include "particle/VedezeSample.h"
#include "particle/reports/PartUserReport.h"
#include "particle/reports/ParticleSummary.h"
#include "particle/reports/ParticleTables.h"
#include "particle/reports/RowGraphs.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPartlib {

CVedezeCombinedDesc::CVedezeCombinedDesc(CPartReportOpt& options, CCoordSubset* link)
    : CParticleReport(link),
      options_(options),
      link_(link),
      list_(std::make_shared<CVedezeCombinedReportList>(options, link)) {
  SetName(CStr(static_cast<unsigned>(IDS_NAME)));
  CVedezeCombinedDesc::SetDefaults();
}

void CVedezeCombinedDesc::SetDefaults() {
  SetEnabled(1);
  for (const auto& r : list_->Reports()) {
    if (!r) continue;
    r->SetCombinedDefaults();
    r->SetEnabled(0);
  }
  for (int id : {CVedezeReportList::kSizeTableId, CVedezeReportList::kCumulativeGraphId})
    if (auto r = list_->FindReport(id)) r->SetEnabled(1);
}

bool CVedezeCombinedDesc::Read(std::istream& is) {
  bool ok = false;
  if (GetStoredVersion() != 1) {
    ok = CParticleReport::Read(is) && list_->Load(is);
  } else {
    // The old list knew no user-defined report: it is read without it.
    std::vector<CParticleReportList::Entry>& reports = list_->Reports();
    for (size_t i = 0; i < reports.size(); ++i)
      if (reports[i] && reports[i]->GetReportId() == CVedezeReportList::kUserDefinedId) {
        reports.erase(reports.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    ok = CParticleReport::Read(is) && is.ignore(1) && is.gcount() == 1 && list_->ReadOldList(is);
  }
  // A list in the old form (here or inside a newer record) may hold fewer
  // positions.
  CompleteList();
  return ok && is.good();
}

void CVedezeCombinedDesc::CompleteList() {
  // Whatever the list does not hold returns at its place, deselected.
  std::vector<CParticleReportList::Entry>& reports = list_->Reports();
  CVedezeCombinedReportList full(options_, link_);
  std::vector<CParticleReportList::Entry>& complete = full.Reports();
  if (reports.size() == complete.size()) {
    bool same = true;
    for (size_t i = 0; i < reports.size() && same; ++i)
      same = reports[i] && reports[i]->GetReportId() == complete[i]->GetReportId();
    if (same) return;
  }
  size_t from = 0;
  for (auto& r : complete) {
    if (!r) continue;
    if (from < reports.size() && reports[from] && reports[from]->GetReportId() == r->GetReportId()) {
      r = reports[from++];
      continue;
    }
    if (r->GetReportId() == CVedezeReportList::kUserDefinedId) {
      r->SetDefaults();
    } else {
      r->SetCombinedDefaults();
      ++from;
    }
    r->SetEnabled(0);
  }
  reports = std::move(complete);
}

bool CVedezeCombinedDesc::Write(std::ostream& os) { return CParticleReport::Write(os) && list_->Save(os); }

CReportDataItemBase* CVedezeCombinedDesc::BuildPage(uint16_t, CSampleBase& sample, CPreparedData& data,
                                                    CReportPageData& page, CReportDataItemBase* after) {
  CReportDataItemBase* last = AddParticleMessage(page, after, GetDisplayName());
  std::vector<CStr> built;
  for (const auto& r : list_->Reports()) {
    if (!r || r->GetEnabled() == 0) continue;
    const CStr name = r->GetDisplayName();
    r->SetOccurrence(static_cast<uint16_t>(std::count(built.begin(), built.end(), name)));
    built.push_back(name);
    // A user-defined report's pages come from its scripts' run.
    if (r->GetReportId() == CVedezeReportList::kUserDefinedId) r->PrepareRun(sample);
    const bool compact = r->IsCompact();
    r->SetInCombined(true);
    r->SetCompact(true);
    // A report that adds nothing makes the next one start at the top.
    for (uint16_t i = 0; i < r->GetInstanceCount(); ++i) last = r->BuildPage(i, sample, data, page, last);
    r->SetInCombined(false);
    r->SetCompact(compact);
  }
  return last;
}

CReportDataItemBase* CVedezeCombinedDesc::BuildOptionsTable(CReportPageData& page, bool showLabels,
                                                            CReportDataItemBase* after) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  CReportDataItemBase* item = table->GetItem(after);
  for (const auto& r : list_->Reports())
    if (r) table->AddBoolTextRow(r->GetDisplayName(), r->GetEnabled() != 0);
  return item;
}

CRowGraphDesc* CVedezeCombinedDesc::GetCumulativeGraph() const {
  return dynamic_cast<CRowGraphDesc*>(list_->FindReport(CVedezeReportList::kCumulativeGraphId).get());
}

CRowGraphDesc* CVedezeCombinedDesc::GetFrequencyGraph() const {
  return dynamic_cast<CRowGraphDesc*>(list_->FindReport(CVedezeReportList::kFrequencyGraphId).get());
}

CVedezeSummaryDesc* CVedezeCombinedDesc::GetSummary() const {
  return dynamic_cast<CVedezeSummaryDesc*>(list_->FindReport(CVedezeReportList::kSummaryId).get());
}

}  // namespace NPartlib
