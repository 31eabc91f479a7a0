#include "particle/ParticleSampleInfo.h"

#include <cstdio>
#include <istream>
#include <ostream>

#include "documents/SampleLog.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

CParticleSampleInfo::CParticleSampleInfo(CCoordSubset* sample) : CSampleInformationBase(sample) {
  CParticleSampleInfo::InitNew();
  RegisterKey();
}

CParticleSampleInfo::CParticleSampleInfo() { CParticleSampleInfo::InitNew(); }

CParticleSampleInfo::~CParticleSampleInfo() = default;

void CParticleSampleInfo::InitNew() {
  CSampleInformationBase::InitNew();
  parameters_.Reset();
}

bool CParticleSampleInfo::Read(std::istream& is) {
  if (!CSampleInformationBase::Read(is)) return false;
  return parameters_.Load(is);
}

bool CParticleSampleInfo::Write(std::ostream& os) {
  return CSampleInformationBase::Write(os) && parameters_.Save(os);
}

unsigned CParticleSampleInfo::GetEntryModeTextId() const {
  if (dataKind_ == 0) return IDS_DATA_KIND_0;
  if (dataKind_ == 1) return IDS_DATA_KIND_1;
  return 0;
}

CReportDataItemBase* CParticleSampleInfo::AddHeaderTable(CReportPageData& page, CReportDataItemBase* after,
                                                         bool labels) const {
  auto table = CReportOptionsTable::CreateWithLabels(labels, &page,
                                                     CFormattedText(CStr(static_cast<unsigned>(IDS_TABLE_TITLE))), 75, 775);
  CReportDataItemBase* last = table->GetItem(after);
  for (int n = 1; n <= 4; ++n)
    if (GetUserTextOption(n) == 0) table->AddTextRow(GetUserTextLabel(n), GetUserText(n));
  for (size_t i = 0; i < parameters_.GetCount(); ++i) {
    const CUserParameter& p = parameters_[i];
    if (p.DisplayFlag != 0) continue;
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", p.Value);
    table->AddTextRow(p.Name, CStr::FromUtf8(text));
  }
  const unsigned mode = GetEntryModeTextId();
  table->AddIdRow(IDS_ROW_DATA_KIND, mode ? CStr(mode) : CStr());
  return last;
}

CReportItem* CParticleSampleInfo::AddReportTable(CReportModel* model, CReportItem* anchor) {
  auto* after = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = after ? dynamic_cast<CReportPageData*>(after->GetPage()) : nullptr;
  if (!page) page = dynamic_cast<CReportPageData*>(anchor);
  if (!page && model) page = model->AddPage(GetDescription()).get();
  if (!page) return anchor;
  return AddHeaderTable(*page, after, true);
}
