#include "chemi/static/ChemStatSampleInfo.h"
#include "reports/framework/ReportModel.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/SampleMass.h"

CChemStatSampleInfo::CChemStatSampleInfo(CCoordSubset* sample)
    : CSampleInformationBase(sample), metals_(std::make_unique<MetalTable>()) {
  CChemStatSampleInfo::InitNew();
}

CChemStatSampleInfo::CChemStatSampleInfo(const CFileSpec& path, EHrxState mode)
    : CSampleInformationBase(path, mode), metals_(std::make_unique<MetalTable>()) {
  CChemStatSampleInfo::InitNew();
}

CChemStatSampleInfo::~CChemStatSampleInfo() = default;

void CChemStatSampleInfo::InitNew() {
  CSampleInformationBase::InitNew();
  if (metals_) metals_->Reset();
}

bool CChemStatSampleInfo::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  metals_->Reset();
  const bool base = CSampleInformationBase::Read(is);
  if (v <= 14) return base;
  uint8_t form = 0;
  if (!zad::ReadLE(is, form)) return false;
  if (v <= 17) {
    uint32_t mode = 0;
    if (!zad::ReadLE(is, mode)) return false;
    if (base) {
      double a = 0, b = 0, dropped = 0;
      if (!zad::ReadLE(is, a) || !zad::ReadLE(is, b) || !zad::ReadLE(is, dropped)) return false;
      GetMass() = CSampleMass(static_cast<CSampleMass::EMassType>(mode), a, b, 1.0);
    }
  }
  if (form >= kMetalForm && base && !ReadNestedRecord(is, *metals_)) return false;
  return base && is.good();
}

bool CChemStatSampleInfo::Write(std::ostream& os) {
  const bool base = CSampleInformationBase::Write(os);
  zad::WriteLE(os, kMetalForm);
  const bool metals = WriteNestedRecord(os, *metals_);
  return base && metals && os.good();
}

CReportItem* CChemStatSampleInfo::AddReportTable(CReportItem* parent, bool labels, CReportItem* anchor) {
  CReportItem* last = CSampleInformationBase::AddReportTable(parent, labels, anchor);
  CReportPageData* page = dynamic_cast<CReportPageData*>(parent);
  if (!page)
    if (auto* item = dynamic_cast<CReportDataItemBase*>(last ? last : parent))
      page = dynamic_cast<CReportPageData*>(item->GetPage());
  if (!page || !metals_) return last;
  CReportItem* metals = metals_->AddMetalReportItems(page, last, labels);
  return metals ? metals : last;
}
