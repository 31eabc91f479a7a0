#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"

#include "adsorptive/MetalTable.h"
#include "core/FormatText.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

CChemLibAnalysisConditions::CChemLibAnalysisConditions(const CFileSpec& path, EHrxState mode)
    : CCoordSubset(path, mode, false), description_(std::make_shared<CStr>(CStr(IDS_NEW_DESCRIPTION))) {}

CChemLibAnalysisConditions::CChemLibAnalysisConditions(CCoordSubset* parent)
    : CCoordSubset(parent), description_(std::make_shared<CStr>(CStr(IDS_NEW_DESCRIPTION))) {}

CChemLibAnalysisConditions::~CChemLibAnalysisConditions() = default;

void CChemLibAnalysisConditions::Reset() {
  *description_ = CStr(IDS_NEW_DESCRIPTION);
  if (list_) list_->Reset();
  sampleTube_ = 0;
  SelectValidModel(CChemLibTaskBase::kModelNone);
  ApplyModelToSteps();
}

bool CChemLibAnalysisConditions::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  stepError_ = CStr();
  description_->Read(is);
  if (!is.good()) return false;
  // A program that cannot be read whole fails the record: tube and model
  // would otherwise be taken from the middle of the steps.
  if (!list_ || !list_->Load(is)) {
    stepError_ = list_ ? list_->GetReadError() : CStr();
    is.setstate(std::ios::failbit);
    return false;
  }
  sampleTube_ = 0;
  if (v > 1) is.read(reinterpret_cast<char*>(&sampleTube_), 2);
  model_ = CChemLibTaskBase::kModelNone;
  if (v > 2) is.read(reinterpret_cast<char*>(&model_), 2);
  if (!is.good()) return false;
  ApplyModelToSteps();
  return true;
}

bool CChemLibAnalysisConditions::Write(std::ostream& os) {
  description_->Write(os);
  if (!list_) return false;
  if (!list_->Save(os)) return false;
  os.write(reinterpret_cast<const char*>(&sampleTube_), 2);
  os.write(reinterpret_cast<const char*>(&model_), 2);
  return os.good();
}

void CChemLibAnalysisConditions::ApplyModelToSteps() {
  if (!list_) return;
  for (const auto& s : *list_) s->SetModel(model_);
}

void CChemLibAnalysisConditions::InstallPrototypes(std::shared_ptr<CChemLibTaskList> prototypes) {
  list_ = std::make_shared<CChemLibTaskList>(this, std::move(prototypes));
  SelectValidModel(model_);
}

void CChemLibAnalysisConditions::SelectValidModel(uint16_t defaultModel) {
  const CChemLibTaskList* protos = GetPrototypeList();
  if (!protos || protos->GetModelEntries().empty()) {
    model_ = defaultModel;
    return;
  }
  for (const auto& e : protos->GetModelEntries())
    if (e.id == model_) return;
  model_ = protos->GetModelEntries().back().id;
}

void CChemLibAnalysisConditions::CopyProgramTo(CChemLibAnalysisConditions& other) const {
  *other.description_ = *description_;
  if (!other.list_) return;
  other.list_->Clear();
  if (list_)
    for (const auto& s : *list_) {
      std::unique_ptr<CChemLibTaskBase> copy = s->CreateNew(&other);
      // A new step starts from the shared metal table; the program copied
      // keeps the stoichiometry each of its experiments was saved with.
      if (MetalTable* own = copy ? s->GetMetalTable() : nullptr) copy->SetMetalTable(*own);
      other.list_->Append(std::move(copy));
    }
  other.sampleTube_ = GetSampleTube();
  other.model_ = model_;
  other.ApplyModelToSteps();
}

std::unique_ptr<CChemLibAnalysisConditions> CChemLibAnalysisConditions::OpenConditionsFile(const CFileSpec& path,
                                                                                         EHrxState mode) {
  auto record = std::make_unique<CChemLibAnalysisConditions>(path, mode);
  if (list_) record->InstallPrototypes(list_->GetPrototypes());
  record->Register();
  return record;
}

CReportDataItemBase* CChemLibAnalysisConditions::AddStepTable(CReportPageData* page, bool titles,
                                                              CReportDataItemBase* last) const {
  if (!page || !list_) return last;
  auto table = CReportStdTable::CreateTitled(titles, page, CFormattedText(CStr(IDS_STEP_TABLE_TITLE)), 3, 30, 775);
  table->SetColumnTitle(0, CFormattedText(CStr(u" ")));
  table->SetColumnTitle(1, CFormattedText(CStr(IDS_STEP_COLUMN)));
  table->SetColumnTitle(2, CFormattedText(CStr(IDS_PARAMETER_COLUMN)));
  table->SetColumnWidth(0, 40);
  table->SetColumnWidth(1, 200);
  table->SetColumnWidth(2, 500);
  table->RightAlignColumn(0);
  for (int i = 0; i < list_->GetCount(); ++i) {
    const CChemLibTaskBase* s = list_->GetItem(i);
    const CStr label = list_->GetStepTableLabel(i);
    CStr params = s->DescribeParameters(*list_, i);
    params.ReplaceAll(u'\t', u' ');
    table->AddColumnText(0, label);
    table->AddColumnText(1, s->GetNameId());
    table->AddColumnText(2, params);
  }
  CReportDataItemBase* item = table->GetItem(last);
  for (int i = 0; i < list_->GetCount(); ++i)
    item = list_->GetItem(i)->AddReportItems(page, titles, list_->CountExperimentsUpTo(i), item);
  return item;
}

CReportItem* CChemLibAnalysisConditions::AddReportTable(CReportModel* model, CReportItem* anchor) {
  return AddReportTable(model, anchor, true);
}

CReportItem* CChemLibAnalysisConditions::AddReportTable(CReportModel* model, CReportItem* anchor, bool titles) {
  auto* item = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = item ? dynamic_cast<CReportPageData*>(item->GetPage()) : nullptr;
  if (!page) page = dynamic_cast<CReportPageData*>(anchor);
  if (!page && model) page = model->AddPage(GetDescription()).get();
  CReportDataItemBase* last = AddStepTable(page, titles, item);
  return last ? static_cast<CReportItem*>(last) : anchor;
}

void CChemLibAnalysisConditions::OnCDWriteAllNotify(const CHrxKey& key, EHrxState) {
  if (key != GetOwnKey()) return;
  const EHrxState own = GetHubState();
  if (own != HRX_EDIT && own != HRX_DEGAS_CREATE) return;
  if (CSubsetFile* f = GetSubsetFile()) f->ReadSubset(*this, false);
}

void MergeMetalTableIntoSteps(const MetalTable& sample, CChemLibTaskList& list) {
  for (const auto& step : list) {
    MetalTable* own = step->StartsExperiment() && step->GetExperimentType() <= 5 ? step->GetMetalTable() : nullptr;
    if (!own) continue;
    MetalTable merged(sample);
    merged.ApplyStoichiometryMap(own->RebuildStoichiometryMap());
    step->SetMetalTable(merged);
  }
}

// ---------------------------------------------------------------- model code

int GetModelCodeForName(const CStr& name) {
  static const std::pair<const char16_t*, int> kNames[] = {
      {u"Tvor", 5}, {u"Dobz Dynamic Chemi", 4}, {u"Zorp", 0},         {u"Zorp Zadoravo", 1},
      {u"Jevk", 2}, {u"Jevk Zadoravo", 3},      {u"Zadoravo Dynamic Chemi", 6}, {u"Breakthrough", 6}};
  // Names are compared as the file lists sort them, so a name stored with
  // other accents or widths still finds its family.
  for (const auto& [n, code] : kNames)
    if (name.Collate(n) == 0) return code;
  return -1;
}

uint16_t ModelNameAttribute() {
  CFileManager* fm = CFileManager::Get();
  return fm && fm->IsProductFileType(0) ? FATTR_SECOND_NAME : FATTR_APP_NAME;
}

CStr GetModelName(const CCoordSubset& record) {
  CFileManager* fm = CFileManager::Get();
  CStr name;
  if (CSubsetFile* f = record.GetSubsetFile()) name = f->GetAttribute(ModelNameAttribute());
  if (name.IsEmpty() && fm) name = fm->GetAppName(record.GetTypeId());
  return name;
}

int GetModelCode(const CCoordSubset& record) { return GetModelCodeForName(GetModelName(record)); }
