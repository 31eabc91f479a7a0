#include "pycnometry/CupProperties.h"

#include <istream>
#include <memory>
#include <new>
#include <ostream>

#include "core/DataContainer.h"
#include "core/StreamUtil.h"
#include "documents/DocumentShell.h"
#include "documents/SubsetFile.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {
enum : unsigned { IDS_CUP_TITLE = 23900, IDS_CUP_NAME = 23901, IDS_CUP_MASS = 23902, IDS_CUP_DENSITY = 23903 };

bool CupShown() { return GetDocumentShell().GetAppFlag(CCupProperties::kShowCupFlag); }
}  // namespace

CCupProperties::CCupProperties(CCoordSubset* owner) : CCoordSubset(owner) { Construct(); }

CCupProperties::CCupProperties(const CFileSpec& path, EHrxState mode) : CCoordSubset(path, mode, false) {
  Construct();
}

CCupProperties::CCupProperties() { NPyc::EnsureRegistered(); }

void CCupProperties::Construct() {
  NPyc::EnsureRegistered();
  if (GetParent()) {
    // The sample information reads the cup with its own record.
    RegisterKey();
    return;
  }
  Register();
  // A cup file whose record is there but does not read is not opened as a
  // new cup: saving it would overwrite what the file holds.
  CSubsetFile* f = GetSubsetFile();
  if (IsValid() && f && f->GetUnreadableRecords().count(GetTypeId())) SetValid(false);
}

void CCupProperties::Reset() {
  title = CStr(static_cast<unsigned>(IDS_CUP_TITLE));
  cupMass = DPycSampleMass(0);
  cupDensity = DPycDensity(kDefaultDensity);
}

bool CCupProperties::Read(std::istream& is) {
  SStreamRef ref(&is);
  // Version 1 kept the title as 41 bytes of ANSI text.
  if (GetStoredVersion() <= 1) SerializeAnsi(ref, title, 41);
  else ::Serialize(ref, title);
  double mass = 0, density = 0;
  if (!ref.IsGood() || !zad::ReadLE(is, mass) || !zad::ReadLE(is, density)) return false;
  cupMass = DPycSampleMass(mass);
  cupDensity = DPycDensity(density);
  return true;
}

bool CCupProperties::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, title);
  zad::WriteLE(os, cupMass.GetValue());
  zad::WriteLE(os, cupDensity.GetValue());
  return ref.IsGood() && static_cast<bool>(os);
}

DPycSampleMass CCupProperties::GetMass() const { return CupShown() ? cupMass : DPycSampleMass(0); }

double CCupProperties::GetVolume() const {
  const double m = CupShown() ? cupMass.GetValue() : 0.0;
  const double d = cupDensity.GetValue() > 0 ? cupDensity.GetValue() : kDefaultDensity;
  return m / d;
}

void CCupProperties::CopyValues(const CCupProperties& other) {
  title = other.title;
  cupMass = other.cupMass;
  cupDensity = other.cupDensity;
}

bool CCupProperties::LoadFromCupFile(const CFileSpec& path) {
  std::unique_ptr<CCupProperties> chosen(new (std::nothrow) CCupProperties(path, HRX_READER));
  if (!chosen || !chosen->IsValid()) return false;
  CSubsetFile* f = chosen->GetSubsetFile();
  if (!f || f->GetSubsetLength(GetTypeId()) == 0 || f->GetUnreadableRecords().count(GetTypeId())) return false;
  CopyValues(*chosen);
  return true;
}

int CCupProperties::WriteToFile(CSubsetFile* file) {
  const int r = CCoordSubset::WriteToFile(file);
  if (GetParent() || !r || !file) return r;
  WriteRootAttributes(*file, CStr(u"CupProp"));
  return r;
}

CReportDataItemBase* CCupProperties::AddCupTable(CReportPageData& page, CReportDataItemBase* anchor, bool headings) {
  auto table = CReportOptionsTable::CreateWithLabels(headings, &page, CFormattedText(CStr(IDS_CUP_TITLE)), 75, 775);
  CReportDataItemBase* item = table->GetItem(anchor);
  table->AddIdRow(IDS_CUP_NAME, title);
  table->AddRow(CFormattedText(CStr(IDS_CUP_MASS)), CFormattedText::FromNumber(cupMass));
  table->AddRow(CFormattedText(CStr(IDS_CUP_DENSITY)), CFormattedText::FromNumber(cupDensity));
  return item;
}

CReportItem* CCupProperties::AddReportTable(CReportModel* model, CReportItem* anchor) {
  auto* item = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = item ? dynamic_cast<CReportPageData*>(item->GetPage()) : nullptr;
  if (!page) page = dynamic_cast<CReportPageData*>(anchor);
  if (!page && model) page = model->AddPage(title).get();
  if (!page) return anchor;
  return AddCupTable(*page, item, true);
}

CCoordSubset* CreateCupProperties(const CFileSpec& path, EHrxState mode) {
  return new (std::nothrow) CCupProperties(path, mode);
}
