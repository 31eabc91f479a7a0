#include "gasads/SampleTube.h"

#include <istream>
#include <new>
#include <ostream>

#include "core/Meta.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

// A number shown in its format that exports still write as a number.
CFormattedText NumberCell(const CFmtNum& fmt, double internal) {
  CFormattedText t(CStr(u"{%0-v%}"));
  t.AddValue(&fmt, internal);
  return t;
}

enum : unsigned {
  IDS_DESCRIPTION = 7591,
  IDS_WARM_FS = 6995,
  IDS_COLD_FS = 6996,
  IDS_NONIDEALITY = 6999,
  IDS_OPTION1 = 7602,
  IDS_OPTION2 = 7603,
  IDS_SEAL = 7000,
  IDS_SEAL_0 = 7001,
  IDS_SEAL_FRIT = 7606,
  IDS_STEM = 7590,
  IDS_TUBE_VOLUME = 7601,
  IDS_CM3 = 10291,
  IDS_NOT_AVAILABLE = 10400,
};

CSampleTube::EditorOpener& Opener() {
  static CSampleTube::EditorOpener opener;
  return opener;
}

CFormattedText VolumeText(const TFormattedNumeric<double>& q) {
  CFormattedText t(CStr(u"{%0-v%} ") + CStr(IDS_CM3));
  t.AddValue(q);
  return t;
}

}  // namespace

CSampleTube::CSampleTube(CCoordSubset* parent) : CCoordSubset(parent), Data(this) {
  RegisterKey();
  ReadFromFile(GetSubsetFile());
}

CSampleTube::CSampleTube(const CFileSpec& path, EHrxState mode) : CCoordSubset(path, mode, true), Data(this) {
  Register();
}

CSampleTube::CSampleTube() : Data(this) { SetValid(true); }

CSampleTube::~CSampleTube() = default;

bool CSampleTube::Read(std::istream& is) { return Data.Load(is); }

bool CSampleTube::Write(std::ostream& os) { return Data.Save(os); }

uint16_t CSampleTube::ReadFromFile(CSubsetFile* file) {
  if (!IsValid() || !file) return 0;
  // A sample without a tube block (a new one, or one of an instrument that
  // keeps none) has the default tube.
  if (GetParent() && !FileHasSubset(file, GetTypeId())) {
    Reset();
    return 1;
  }
  return CCoordSubset::ReadFromFile(file);
}

int CSampleTube::WriteToFile(CSubsetFile* file) {
  if (!CCoordSubset::WriteToFile(file)) return 0;
  if (file && !GetParent()) WriteRootAttributes(*file, CStr(u"SampTube"));
  return 1;
}

void CSampleTube::CopyValueFrom(const CSampleTube& other) {
  Data = other.Data;
  Data.SetLink(this);
}

int CSampleTube::GetEditorTemplateId() const {
  switch (Data.TubeType) {
    case CSampleTubeData::kTubeKind0: return IDD_TUBE_KIND0;
    case CSampleTubeData::kTubeKind2: return IDD_TUBE_KIND2;
    default: return GetSubsetOptions().IsOn(8208) ? IDD_TUBE_KIND1_8208 : IDD_TUBE_KIND1;
  }
}

void CSampleTube::SetEditorOpener(EditorOpener opener) { Opener() = std::move(opener); }

bool CSampleTube::Edit(plat::Window* parent) {
  const int id = GetEditorTemplateId();
  // The opener (the window layer) also checks that the template can be made.
  return Opener() ? Opener()(*this, id, parent) : false;
}

CReportItem* CSampleTube::AddReportTable(CReportModel* model, CReportItem* anchor) {
  CReportPageData* page = dynamic_cast<CReportPageData*>(anchor);
  if (auto* item = dynamic_cast<CReportDataItemBase*>(anchor); item && item->GetPage()) page = item->GetPage();
  if (!page && model) page = model->AddPage(CStr(CSampleTubeData::IDS_SAMPLE_TUBE)).get();
  return AddReportTable(page, anchor, true);
}

CReportItem* CSampleTube::AddReportTable(CReportPageData* page, CReportItem* anchor, bool showLabels) {
  const CSubsetOptions& opts = GetSubsetOptions();
  const CSampleTubeData& d = Data;
  auto t = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr()), 75, 775);
  t->AddTextRow(CStr(IDS_DESCRIPTION), d.Description);
  if (d.TubeType != CSampleTubeData::kTubeKind0) {
    t->AddRow(CFormattedText(CStr(IDS_WARM_FS)), VolumeText(d.WarmFreeSpace));
    t->AddRow(CFormattedText(CStr(IDS_COLD_FS)), VolumeText(d.ColdFreeSpace));
    if (opts.IsOn(8209))
      t->AddRow(CFormattedText(CStr(IDS_NONIDEALITY)), NumberCell(d.NonIdeality.GetFmt(), d.NonIdeality.GetValue()));
    t->AddBoolRow(IDS_OPTION1, d.TubeOption1 != 0);
    t->AddBoolRow(IDS_OPTION2, d.TubeOption2 != 0);
    unsigned seal = d.SealType <= 2 ? IDS_SEAL_0 + d.SealType : IDS_NOT_AVAILABLE;
    if (opts.IsOn(1038) && d.SealType == CSampleTubeData::kSealFrit) seal = IDS_SEAL_FRIT;
    t->AddTextRow(CStr(IDS_SEAL), CStr(seal));
  } else {
    t->AddTextRow(CStr(IDS_STEM), SampleTubeStemSizeLabel(d.StemSize));
    t->AddTextRow(CStr(IDS_TUBE_VOLUME), d.TubeVolume.FormatWithUnit());
    t->AddBoolRow(IDS_OPTION1, d.TubeOption1 != 0);
    t->AddBoolRow(IDS_OPTION2, d.TubeOption2 != 0);
  }
  return t->GetItem(dynamic_cast<CReportDataItemBase*>(anchor));
}

void CSampleTube::RegisterMeta() {
  NMeta::Register<CSampleTube>({NMeta::MakeMemberMeta<CSampleTube, CSampleTubeData>(NMeta::SMemberLabel(), &CSampleTube::Data)});
}

namespace {
[[maybe_unused]] const bool g_sampleTubeMeta = (CSampleTube::RegisterMeta(), true);
}  // namespace

CCoordSubset* CreateSampleTube(const CFileSpec& path, EHrxState mode) {
  return new (std::nothrow) CSampleTube(path, mode);
}

void UseSampleTubeRecord() {
  SGasAdsRecordFactories& f = GasAdsRecordFactories();
  f.tube = [](CCoordSubset* sample) -> std::unique_ptr<CCoordSubset> { return std::make_unique<CSampleTube>(sample); };
  f.tubeCreator = [](const CFileSpec& path, EHrxState mode) { return CreateSampleTube(path, mode); };
}
