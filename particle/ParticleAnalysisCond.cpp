#include "particle/ParticleAnalysisCond.h"

#include <istream>
#include <ostream>

#include "core/DataContainer.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/FAttrGroup.h"
#include "documents/SubsetFile.h"
#include "particle/ParticleAppData.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleDataReducer.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPartlib {

namespace {

// The old fixed fields: "None" (any case) was how no instrument was stored.
CStr WithoutNoneName(const CStr& name) {
  return name.CollateNoCase(u"None") == 0 ? CStr() : name;
}

bool ShowsDiameters() {
  auto sel = GetParticleCircleAreaUnitType();
  return !sel || sel->GetCurrent() == 2;
}

}  // namespace

CVedezeAnalysisCond::CVedezeAnalysisCond(const CFileSpec& path, EHrxState mode) : CCoordSubset(path, mode, false) {
  Construct();
}

CVedezeAnalysisCond::CVedezeAnalysisCond(CCoordSubset* parent) : CCoordSubset(parent) { Construct(); }

CVedezeAnalysisCond::~CVedezeAnalysisCond() {
  liquid_.reset();
  options_.reset();
}

void CVedezeAnalysisCond::Construct() {
  options_ = std::make_unique<CVedezeAnalysisOptions>(this);
  if (options_->IsValid()) liquid_ = std::make_unique<CLiquidProperties>(this);
  Reset();
  if (!options_->IsValid() || !liquid_ || !liquid_->IsValid()) {
    SetValid(false);
    return;
  }
  if (GetParent()) RegisterKey();
  else Register();
}

void CVedezeAnalysisCond::Reset() {
  Description = CStr(static_cast<unsigned>(IDS_DEFAULT_DESCRIPTION));
  InstrumentName = CStr();
  StartingSize = DVedezeStartSize();
  EndingSize = DVedezeEndingSize();
  AnalysisType = 0;
  if (options_) options_->Reset();
  if (liquid_) liquid_->Reset();
  sample_.Reset();
  sample_.Name = CStr(static_cast<unsigned>(IDS_DEFAULT_MATERIAL_NAME));
  sample_.Density = DVedezeSampleDensity(3.88);
}

bool CVedezeAnalysisCond::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  SStreamRef ref(&is);
  CStr description, instrument;
  uint16_t type = 0;
  double start = 0, end = 0;
  if (v == 1) SerializeAnsi(ref, description, 41);
  else ::Serialize(ref, description);
  ref.Value(type);
  if (v == 1) {
    SerializeAnsi(ref, instrument, 16);
    instrument = WithoutNoneName(instrument);
  } else {
    ::Serialize(ref, instrument);
  }
  ref.Value(start);
  ref.Value(end);
  if (!ref.IsGood()) return false;
  CSampleProperties material;
  if (!material.Load(is)) return false;
  // The second material record of version 2 belongs to nothing any more.
  if (v == 2) {
    CSampleProperties dropped;
    if (!dropped.Load(is)) return false;
  }
  Description = description;
  AnalysisType = type;
  InstrumentName = instrument;
  StartingSize = DVedezeStartSize(start);
  EndingSize = DVedezeEndingSize(end);
  sample_ = material;
  return true;
}

bool CVedezeAnalysisCond::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, Description);
  ref.Value(AnalysisType);
  ::Serialize(ref, InstrumentName);
  double start = StartingSize.GetValue(), end = EndingSize.GetValue();
  ref.Value(start);
  ref.Value(end);
  return ref.IsGood() && sample_.Save(os);
}

uint16_t CVedezeAnalysisCond::ReadFromFile(CSubsetFile* file) {
  if (!options_ || !liquid_) return 0;
  return CCoordSubset::ReadFromFile(file) && options_->ReadFromFile(file) && liquid_->ReadFromFile(file) ? 1 : 0;
}

int CVedezeAnalysisCond::WriteToFile(CSubsetFile* file) {
  int ok = CCoordSubset::WriteToFile(file);
  ok = ok && options_ && options_->WriteToFile(file);
  ok = ok && liquid_ && liquid_->WriteToFile(file);
  if (!GetParent() && file) {
    file->SetAttribute(FATTR_APP_NAME, CStr(u"Vizi"));
    file->SetAttribute(FATTR_VERSION, CStr(u"V01.00"));
    file->SetAttribute(FATTR_KIND, CStr(u"AnlCond"));
    file->SetAttribute(FATTR_SAMPLE_ID, Description);
    file->Flush();
  }
  return ok ? 1 : 0;
}

CReportDataItemBase* CVedezeAnalysisCond::AddHeaderTables(CReportPageData& page, CReportDataItemBase* after,
                                                          bool labels) {
  auto first = CReportOptionsTable::CreateWithLabels(labels, &page,
                                                     CFormattedText(CStr(static_cast<unsigned>(IDS_SECTION_DESCRIPTION))), 75, 775);
  CReportDataItemBase* last = first->GetItem(after);
  first->AddIdRow(IDS_DESCRIPTION, Description);

  auto materials = CReportOptionsTable::CreateWithLabels(
      labels, &page, CFormattedText(CStr(static_cast<unsigned>(IDS_SECTION_MATERIALS))), 75, 775);
  last = materials->GetItem(last);
  materials->AddIdRow(IDS_MATERIAL_NAME_LABEL, sample_.Name);
  AddReportValueRowById(*materials, IDS_MATERIAL_DENSITY_LABEL, sample_.Density, nullptr);
  if (CReportItem* liquid = liquid_->AddReportTable(nullptr, last)) last = dynamic_cast<CReportDataItemBase*>(liquid);

  auto analysis = CReportOptionsTable::CreateWithLabels(
      labels, &page, CFormattedText(CStr(static_cast<unsigned>(IDS_SECTION_ANALYSIS))), 75, 775);
  last = analysis->GetItem(last);
  const bool diameters = ShowsDiameters();
  AddReportValueRowById(*analysis, diameters ? IDS_START_DIAMETER : IDS_START_RADIUS, StartingSize, nullptr);
  AddReportValueRowById(*analysis, diameters ? IDS_END_DIAMETER : IDS_END_RADIUS, EndingSize, nullptr);
  analysis->AddIdIdRow(IDS_ANALYSIS_TYPE, IDS_ANALYSIS_TYPE0 + 2u * AnalysisType);
  return options_->AddReportSection(page, last, labels);
}

CReportItem* CVedezeAnalysisCond::AddReportTable(CReportModel* model, CReportItem* anchor) {
  auto* after = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = after ? dynamic_cast<CReportPageData*>(after->GetPage()) : nullptr;
  if (!page) page = dynamic_cast<CReportPageData*>(anchor);
  if (!page && model) page = model->AddPage(Description).get();
  if (!page) return anchor;
  return AddHeaderTables(*page, after, true);
}

bool CVedezeAnalysisCond::ReduceAllTests(CVedezeCollectedData& data) const {
  const CParticleAppData* app = CParticleAppData::Get();
  data.SetMeanBaseFullScale(app && app->IsMeanBLFSMethod());
  const CBaseline* baseline = data.UsesMeanBaseFullScale() ? nullptr : &data.GetActiveBaseline();
  const double* period = data.GetActiveBaselinePeriod();
  CVedezeTestDataList& tests = data.GetVedezeTests();
  for (unsigned k = 0; k < tests.GetCount(); ++k) {
    auto test = tests.GetVedezeTest(k);
    if (!test) continue;
    test->SetReduced(false);
    CParticleDataReducer reducer(*test, period, sample_, *liquid_, baseline);
    if (reducer.HasError()) return false;
  }
  return true;
}

CCoordSubset* CreateVedezeAnalysisCond(const CFileSpec& path, EHrxState mode) {
  return new (std::nothrow) CVedezeAnalysisCond(path, mode);
}

}  // namespace NPartlib
