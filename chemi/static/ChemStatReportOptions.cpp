#include "chemi/static/ChemStatReportOptions.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/DocumentShell.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetTypeIds.h"
#include "reports/framework/ReportTables.h"

CChemStatReportOptions::CChemStatReportOptions(CCoordSubset* owner, const CReportListBase* prototypes)
    : CReportOptionsBase(owner) {
  Initialize(prototypes);
  SetValid(true);
}

CChemStatReportOptions::CChemStatReportOptions(const CFileSpec& file, EHrxState state,
                                               const CReportListBase* prototypes)
    : CReportOptionsBase(file, state, true) {
  Initialize(prototypes);
}

CChemStatReportOptions::~CChemStatReportOptions() = default;

void CChemStatReportOptions::Initialize(const CReportListBase* prototypes) {
  if (prototypes) CreateReports(*prototypes, this);
  CChemStatReportOptions::Reset();
  // The overlay chooser offers the family's samples of the statuses the
  // main window gives them (all three without one); another family's
  // statuses are not theirs.
  const uint16_t kinds = GetDocumentShell().GetFileTypeFlagsOf(SUBSET_CHEMSTAT_SAMPLE);
  GetOverlayList()->SetChooserMode(1, kinds ? kinds : 7);
}

void CChemStatReportOptions::Reset() {
  fillerRod = 1;
  fillerRodDiameter = DInsideDiameterOfFillerRod();
  CReportOptionsBase::Reset();
  // A report-options file being edited carries its kind from the start, so
  // the file lists know it before its first save.
  if (GetParent() || GetHubState() != HRX_EDIT) return;
  CSubsetFile* file = GetSubsetFile();
  if (!file) return;
  if (file->GetAttribute(FATTR_APP_NAME).IsEmpty()) {
    CFileManager* fm = CFileManager::Get();
    if (fm) file->SetAttribute(FATTR_APP_NAME, fm->GetAppName(GetTypeId()));
  }
  file->SetAttribute(FATTR_VERSION, CStr(u"V01.00"));
  file->SetAttribute(FATTR_KIND, CStr(u"ROpts"));
  file->SetAttribute(FATTR_SAMPLE_ID, GetDescription());
}

void CChemStatReportOptions::ConvertOldIds() {
  // Only the oldest records numbered their reports from zero.
  if (GetStoredVersion() >= 1 && GetStoredVersion() <= 3) AddToSelectedIds(kOldReportIdOffset);
}

bool CChemStatReportOptions::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!CReportOptionsBase::Read(is)) return false;
  if (v <= 6) {
    auto metals = std::make_unique<MetalTable>();
    if (!ReadNestedRecord(is, *metals)) return false;
    legacyMetals_ = std::move(metals);
  }
  fillerRod = 0;
  if (v >= 5 && !zad::ReadLE(is, fillerRod)) return false;
  fillerRodDiameter = DInsideDiameterOfFillerRod();
  if (v >= 6) {
    double d = 0;
    if (!zad::ReadLE(is, d)) return false;
    fillerRodDiameter = DInsideDiameterOfFillerRod(d);
  }
  return is.good();
}

bool CChemStatReportOptions::Write(std::ostream& os) {
  if (!CReportOptionsBase::Write(os)) return false;
  zad::WriteLE(os, fillerRod);
  zad::WriteLE(os, fillerRodDiameter.GetValue());
  return os.good();
}

int CChemStatReportOptions::WriteToFile(CSubsetFile* file) {
  const int ok = CReportOptionsBase::WriteToFile(file);
  if (ok && file && !GetParent()) WriteRootAttributes(*file, CStr(u"ROpts"));
  return ok;
}

void CChemStatReportOptions::AddOptionRows(CReportOptionsTable& table) {
  table.AddBoolRow(IDS_FILLER_ROD, fillerRod != 0);
  if (fillerRod)
    AddReportValueRowById(table, IDS_FILLER_ROD_DIAMETER, fillerRodDiameter, nullptr);
}

const CReportListBase* ChemStatReportPrototypes() {
  return g_pFileSubsystem ? dynamic_cast<const CReportListBase*>(
                                g_pFileSubsystem->GetReportList(CChemStatReportOptions::kReportList))
                          : nullptr;
}

std::unique_ptr<CChemStatReportOptions> CreateChemStatReportOptions(const CFileSpec& file, EHrxState state) {
  auto o = std::make_unique<CChemStatReportOptions>(file, state, ChemStatReportPrototypes());
  o->Register();
  return o;
}
