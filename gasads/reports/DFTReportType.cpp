#include "gasads/reports/DFTReportType.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "documents/SampleInformation.h"
#include "gasads/reports/DFTResultGraph.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSample.h"
#include "models/DFTModel.h"
#include "reports/framework/ReportOptionsBase.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

enum : uint16_t { kIsothermListId = 102, kDualListId = 125 };

CNumVector<double> ToNum(const std::vector<double>& v) {
  CNumVector<double> out;
  out.SetSize(static_cast<uint32_t>(v.size()));
  for (size_t i = 0; i < v.size(); ++i) out[static_cast<uint32_t>(i)] = v[i];
  return out;
}

// What a data set reads of a sample opened for its isotherm only.
class CSecondSource : public CGadSampleSource {
 public:
  explicit CSecondSource(std::unique_ptr<CGasAdsSample> sample) : sample_(std::move(sample)) {}
  CFileSpec GetFileSpec() const override { return sample_->GetFileSpec(); }
  CStr GetDescription() const override {
    const CSampleInformationBase* info = sample_->GetSampleInfo();
    return info ? info->GetDescription() : CStr();
  }
  CReportOptionsBase* GetReportOptions() const override {
    return dynamic_cast<CReportOptionsBase*>(sample_->GetReportOptions());
  }
  const CReportListBase* GetReportList() const override {
    CReportOptionsBase* options = GetReportOptions();
    return options ? options->GetReportList() : nullptr;
  }
  CGasCollPressTable* GetCollectedPressTable() override {
    auto* data = dynamic_cast<CGasAdsCollectedData*>(sample_->GetCollectedData());
    return data ? &data->GetPressTable() : nullptr;
  }
  CSampleBase* GetSampleDocument() const override { return sample_.get(); }
  CGasAdsSample& Sample() { return *sample_; }

 private:
  std::unique_ptr<CGasAdsSample> sample_;
};

SDFTSecondSample OpenWithFamilyCreator(const CFileSpec& file) {
  SDFTSecondSample out;
  if (file.IsEmpty() || !file.FileExists()) return out;
  std::unique_ptr<CCoordSubset> created(CreateGasAdsSample(file, HRX_READER));
  auto* sample = dynamic_cast<CGasAdsSample*>(created.get());
  if (!sample || !sample->IsValid()) return out;
  created.release();
  auto source = std::make_shared<CSecondSource>(std::unique_ptr<CGasAdsSample>(sample));
  auto gad = std::make_shared<GAD>(*source);
  auto* collected = dynamic_cast<CGasAdsCollectedData*>(source->Sample().GetCollectedData());
  if (!collected) return out;
  collected->FillGAD(*gad);
  out.description = source->GetDescription();
  out.data = gad;
  out.keep = source;
  return out;
}

CDFTReportType::SecondSampleOpener& Opener() {
  static CDFTReportType::SecondSampleOpener opener = OpenWithFamilyCreator;
  return opener;
}

}  // namespace

// ---- reflection ----------------------------------------------------------------

namespace {

// A member reached through a function of the object rather than its offset.
template <class T>
NMeta::SMemberDesc AccessedMember(const NMeta::SMemberLabel& label, const T& (*get)(const CDFTReportType&)) {
  NMeta::SMemberDesc d;
  d.label = label.func;
  d.accessor = [get](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) {
      NMeta::detail::AddAbsent(ref, target);
      return target;
    }
    target.AddMember(NMeta::Walk(get(*static_cast<const CDFTReportType*>(ref.address)), NMeta::SMemberLabel(ref.label)));
    return target;
  };
  return d;
}

// The base entry of a concrete type: the family's members, unlabelled.
template <class D>
void RegisterConcrete() {
  NMeta::SMemberDesc base;
  base.accessor = [](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) return target;
    const CDFTReportType* family = static_cast<const D*>(ref.address);
    NMeta::FindMetaData(typeid(CDFTReportType)).accessor(NMeta::SMemberRef{family, ref.label, nullptr}, target);
    return target;
  };
  NMeta::Register<D>({base});
}

}  // namespace

void CDFTReportType::RegisterMeta() {
  using C = CDFTReportType;
  using L = NMeta::SMemberLabel;
  using NMeta::CommaLabel;
  using NMeta::ParenLabel;
  NMeta::Register<C>({
      NMeta::MakeMemberMeta<C, CDFTRegularization>(ParenLabel(L(uint16_t{3569}), L(uint16_t{3626})), &C::regularization),
      NMeta::MakeMemberMeta<C, CDFTModelSpec>(ParenLabel(L(uint16_t{3628}), L(uint16_t{3614})), &C::modelSpec),
      AccessedMember<CPressureRange>(ParenLabel(L(uint16_t{3566}), L(uint16_t{3514})),
                                     [](const C& r) -> const CPressureRange& { return const_cast<C&>(r).GetPressureRange(); }),
      NMeta::MakeMemberMeta<C, CBaseReportList>(L(uint16_t{3564}), &C::outputs_),
      NMeta::MakeMemberMeta<C, CStr>(ParenLabel(L(uint16_t{3563}), L(uint16_t{3629})), &C::secondSampleFile),
      NMeta::MakeMemberMeta<C, CDFTModelSpec>(ParenLabel(L(uint16_t{3628}), L(uint16_t{3629})), &C::secondModelSpec),
      NMeta::MakeMemberMeta<C, CPressureRange>(
          ParenLabel(L(uint16_t{3566}), CommaLabel(L(uint16_t{3514}), L(uint16_t{3629}))), &C::secondRange),
  });
  RegisterConcrete<CDFTPoreSizeReportType>();
  RegisterConcrete<CDFTSurfaceEnergyReportType>();
  RegisterConcrete<CDFTDualModelReportType>();
}

namespace {
[[maybe_unused]] const bool g_dftMeta = (CDFTReportType::RegisterMeta(), true);
}

// ---- construction and identity ------------------------------------------------

CDFTReportType::CDFTReportType(const CFileSpec& file, EHrxState state) : CReportType(file, state) {}

CDFTReportType::CDFTReportType(CCoordSubset* owner) : CReportType(owner) {}

CDFTReportType::~CDFTReportType() = default;

void CDFTReportType::FinishConstruction() {
  if (IsPoreSizeType()) CreatePoreOutputs();
  else CreateEnergyOutputs();
  modelSpec.category = GetModelCategory();
  TakeDefaultModel();
}

void CDFTReportType::TakeDefaultModel() {
  // A new report takes the first installed model of its kind, so that a new
  // installation reports without a model chosen by hand.
  const CDFTModelList& installed = CDFTModelList::Instance();
  for (size_t i = 0; i < installed.Size(); ++i)
    if (installed[i].category == GetModelCategory() && installed[i].valid) {
      modelSpec.CopyFrom(installed[i]);
      return;
    }
}

void CDFTReportType::CreatePoreOutputs() {
  outputs_.Resize(12);
  outputs_.SetAt(0, new CDFTPoreResultTable);
  outputs_.SetAt(1, new CDFTIsothermTable);
  const CDFTResultGraph::EType kinds[] = {CDFTResultGraph::kCumArea,   CDFTResultGraph::kIncArea,
                                          CDFTResultGraph::kAreaDW,    CDFTResultGraph::kAreaDLogW,
                                          CDFTResultGraph::kCumVolume, CDFTResultGraph::kIncVolume,
                                          CDFTResultGraph::kVolumeDW,  CDFTResultGraph::kVolumeDLogW};
  for (uint16_t i = 0; i < 8; ++i) outputs_.SetAt(static_cast<uint16_t>(2 + i), new CDFTResultGraph(0, kinds[i], i >= 4 ? this : nullptr));
  outputs_.SetAt(10, new CDFTGoodnessOfFitGraph(true));
  outputs_.SetAt(11, new CDFTGoodnessOfFitGraph(false));
}

void CDFTReportType::CreateEnergyOutputs() {
  outputs_.Resize(7);
  outputs_.SetAt(0, new CDFTSurfaceEnergyResultTable);
  outputs_.SetAt(1, new CDFTIsothermTable);
  outputs_.SetAt(2, new CDFTResultGraph(1, CDFTResultGraph::kCumArea, nullptr));
  outputs_.SetAt(3, new CDFTResultGraph(1, CDFTResultGraph::kIncArea, nullptr));
  outputs_.SetAt(4, new CDFTResultGraph(1, CDFTResultGraph::kAreaDW, nullptr));
  outputs_.SetAt(5, new CDFTGoodnessOfFitGraph(true));
  outputs_.SetAt(6, new CDFTGoodnessOfFitGraph(false));
}

CStr CDFTReportType::GetBranchText() const {
  switch (branch) {
    case kAdsorptionBranch: return CStr(static_cast<unsigned>(IDS_ADSORPTION));
    case kDesorptionBranch: return CStr(static_cast<unsigned>(IDS_DESORPTION));
    case kBothBranches:
      return FormatTextWith(CStr(u"%s + %s "), CStr(static_cast<unsigned>(IDS_ADSORPTION)).ToWide(),
                            CStr(static_cast<unsigned>(IDS_DESORPTION)).ToWide());
    default: return CStr();
  }
}

// ---- the record --------------------------------------------------------------

void CDFTReportType::Reset() {
  regularization.Reset();
  GetPressureRange().Reset();
  GetPressureRange().SetLower(0);
  outputs_.Reset();
  modelSpec.Reset();
  modelSpec.category = GetModelCategory();
  // The resets after a damaged record keep the model the record named when
  // that much could be read: the report must not quietly run with another.
  // The state holds until the next read.
  damagedModel_ = 0;
  if (readFailed_) {
    if (salvaged_) modelSpec = salvagedModel_;
    else TakeDefaultModel();
    damagedModel_ = salvaged_ ? 1 : 2;
  } else {
    TakeDefaultModel();
  }
  secondModelSpec.Reset();
  secondModelSpec.category = GetModelCategory();
  secondSampleFile = CStr();
  secondRange.Set(1e-9, 1.0, 1);
  branch = kAdsorptionBranch;
}

namespace {

// The output list as stored (version byte, u16 count, per slot a u16 empty
// flag and the output's record). The list of a type has a fixed layout: a
// record of another length is damaged and refused rather than filled with
// objects of the wrong kind.
bool ReadOutputList(std::istream& is, CBaseReportList& list) {
  uint8_t version = 0;
  uint16_t n = 0;
  if (!ReadLE(is, version) || version == 0 || version > list.GetVersion() || !ReadLE(is, n)) return false;
  if (n != list.GetCount()) return false;
  for (uint16_t i = 0; i < n; ++i) {
    uint16_t empty = 0;
    if (!ReadLE(is, empty)) return false;
    if (empty) continue;
    if (!list.GetAt(i) || !list.GetAt(i)->Load(is)) return false;
  }
  return static_cast<bool>(is);
}

}  // namespace

bool CDFTReportType::Read(std::istream& is) {
  bool modelRead = false;
  const bool ok = ReadBody(is, modelRead);
  readFailed_ = !ok;
  salvaged_ = !ok && modelRead && modelSpec.valid;
  if (salvaged_) salvagedModel_ = modelSpec;
  if (ok) damagedModel_ = 0;
  return ok;
}

bool CDFTReportType::ReadBody(std::istream& is, bool& modelRead) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (v == 0 || v > 4) return false;
  if (v <= 2 && !ReadLegacyReportTitles(is)) return false;
  if (!ReadNestedRecord(is, regularization) || !ReadNestedRecord(is, modelSpec)) return false;
  modelRead = true;
  if (!ReadNestedRecord(is, GetPressureRange())) return false;
  if (v == 1 && IsPoreSizeType()) {
    // The old layout lacked the dA/dw and dV/dw graphs (positions 4 and 8
    // now): the ten stored outputs move to the other positions, the two new
    // graphs keep their defaults but are not shown.
    CBaseReportList old(10, false);
    static const uint16_t at[10] = {0, 1, 2, 3, 5, 6, 7, 9, 10, 11};
    for (uint16_t i = 0; i < 10; ++i) old.SetAt(i, outputs_.GetAt(at[i]));
    if (!ReadOutputList(is, old)) return false;
    for (uint16_t i : {uint16_t{4}, uint16_t{8}}) {
      if (CBaseReport* r = outputs_.GetAt(i)) {
        r->Reset();
        r->SetEnabled(0);
      }
    }
  } else if (!ReadOutputList(is, outputs_)) {
    return false;
  }
  if (v >= 2) {
    SStreamRef ref(&is);
    ::Serialize(ref, secondSampleFile);
    if (!ref.IsGood() || !ReadNestedRecord(is, secondModelSpec) || !ReadNestedRecord(is, secondRange)) return false;
  } else {
    secondSampleFile = CStr();
    secondModelSpec.Reset();
    secondModelSpec.category = GetModelCategory();
    secondRange.Set(1e-9, 1.0, 1);
  }
  branch = kAdsorptionBranch;
  if (v >= 4) {
    uint16_t b = 0;
    if (!ReadLE(is, b)) return false;
    // An unknown branch reads as the adsorption branch.
    branch = b <= kBothBranches ? b : static_cast<uint16_t>(kAdsorptionBranch);
  }
  return static_cast<bool>(is);
}

bool CDFTReportType::Write(std::ostream& os) {
  WriteNestedRecord(os, regularization);
  WriteNestedRecord(os, modelSpec);
  WriteNestedRecord(os, GetPressureRange());
  WriteNestedRecord(os, outputs_);
  SStreamRef ref(&os);
  ::Serialize(ref, secondSampleFile);
  WriteNestedRecord(os, secondModelSpec);
  WriteNestedRecord(os, secondRange);
  WriteLE(os, branch);
  return os.good();
}

// ---- the run -----------------------------------------------------------------

void CDFTReportType::SetSecondSampleOpener(SecondSampleOpener opener) {
  Opener() = opener ? std::move(opener) : SecondSampleOpener(OpenWithFamilyCreator);
}

SDFTSecondSample CDFTReportType::OpenSecondSample() const {
  if (secondSampleFile.IsEmpty()) return {};
  CFileSpec file;
  file = secondSampleFile;
  return Opener()(file);
}

bool CDFTReportType::HasOutputSelected() const {
  for (uint16_t i = 0; i < outputs_.GetCount(); ++i)
    if (CDFTSubReport* o = GetOutput(i); o && o->IsIncluded() && o->PlotsAsBars()) return true;
  return false;
}

bool CDFTReportType::UsesOverlaySamples() const {
  for (uint16_t i = 0; i < outputs_.GetCount(); ++i)
    if (CDFTSubReport* o = GetOutput(i); o && o->IsIncluded() && o->UsesSampleOverlay()) return true;
  return false;
}

bool CDFTReportType::IsComplete(const GADList& data) {
  return results_.size() == GetDataSetCount(data) && scans_.size() == kScanCount;
}

std::shared_ptr<CDFTCalc> CDFTReportType::GetResult(size_t i) const {
  if (i < results_.size() && results_[i]) return results_[i];
  return EmptyDFTCalc();
}

void CDFTReportType::ApplySelectedScan() {
  const uint16_t i = regularization.GetSelection();
  if (results_.empty() || scans_.empty() || i > scans_.size() - 1) return;
  // The same parameter chosen the same way is the fit already shown.
  if (resultParams_[0] == regularization.GetSelectedParam() && (resultAuto_[0] != 0) == regularization.IsLastChoice())
    return;
  results_[0] = scans_[i];
  resultParams_[0] = scanParams_[i];
  resultAuto_[0] = scanAuto_[i];
}

void CDFTReportType::ClearResults() {
  scans_.clear();
  scanParams_.clear();
  scanAuto_.clear();
  results_.clear();
  resultParams_.clear();
  resultAuto_.clear();
}

void CDFTReportType::ClearDataSetResults() {
  results_.clear();
  resultParams_.clear();
  resultAuto_.clear();
}

void CDFTReportType::DropLastScan() {
  if (scans_.empty()) return;
  scans_.pop_back();
  scanParams_.pop_back();
  scanAuto_.pop_back();
}

double CDFTReportType::GetFirstTotalArea() const { return GetResult(0)->GetTotalSurfaceArea(); }
double CDFTReportType::GetFirstTotalVolume() const { return GetResult(0)->GetTotalPoreVolume(); }

void CDFTReportType::ExportDistribution(SReportResults& series, size_t i) const {
  if (i > CReport::kMaxDataSetIndex) return;
  // The record keeps the name it is asked under ("dft", "nldft"); the curve
  // is described. A data set without a result gives one point that is not
  // a number.
  series.description = CStr(u"incremental distribution");
  if (i >= results_.size() || !results_[i]) {
    series.x.assign(1, std::nan(""));
    series.y.assign(1, std::nan(""));
    return;
  }
  CNumVector<double> w, v;
  results_[i]->GetPoreWidths(w);
  results_[i]->GetIncrementalVolume(v);
  for (double x : w) series.x.push_back(x);
  for (double y : v) series.y.push_back(y);
}

void CDFTReportType::FillCalcInput(SDFTCalcInput& in, const GAD* data, bool* secondMissing, bool* automaticOut) {
  if (secondMissing) *secondMissing = false;
  if (automaticOut) *automaticOut = false;
  if (!data) return;
  auto* r = dynamic_cast<CDFTReportType*>(data->FindReportType(GetReportListId()));
  if (!r) return;
  // The kernel fit's smoothing weight is the regularisation parameter; a
  // switched-off regularisation fits without it. The automatic choice fits
  // with each of the other parameters and keeps the one it finds best.
  const bool regularized = r->regularization.flag != 0;
  const bool automatic = regularized && r->regularization.IsLastChoice();
  if (automaticOut) *automaticOut = automatic;
  in.smoothingWeight = regularized && !automatic ? r->regularization.GetSelectedParam() : 0.0;
  in.automaticRegularization = automatic;
  in.candidateWeights.clear();
  for (uint16_t i = 0; i < CDFTRegularization::kLastChoice; ++i)
    in.candidateWeights.push_back(r->regularization.GetParam(i));
  in.firstAdsorptive = data->mnemonic;
  in.firstTemperature = data->analysisTemperature;
  const CDFTModelList& models = CDFTModelList::Instance();
  if (const int m = models.Find(r->modelSpec); m >= 0)
    in.firstModel = models[static_cast<size_t>(m)];
  else
    in.firstModel.name = r->modelSpec.name;  // not valid: kept so the message names what was asked for
  std::vector<double> x, y;
  data->GetPointVectors(x, y, 1, GetReportListId(), r->GetPressureRange(),
                        r->branch != kAdsorptionBranch ? GAD::kDesorption : GAD::kAdsorption);
  if (r->branch != kAdsorptionBranch) {
    std::reverse(x.begin(), x.end());
    std::reverse(y.begin(), y.end());
  }
  if (r->branch == kBothBranches) {
    CPressureRange below;
    below.Assign(r->GetPressureRange());
    if (!x.empty() && below.GetUpper() > x.front()) below.SetUpper(x.front());
    std::vector<double> ax, ay;
    data->GetPointVectors(ax, ay, 1, GetReportListId(), below, GAD::kAdsorption);
    x.insert(x.begin(), ax.begin(), ax.end());
    y.insert(y.begin(), ay.begin(), ay.end());
  }
  in.firstPressures = ToNum(x);
  in.firstAmounts = ToNum(y);
  if (r->branch == kBothBranches || !IsDualModel()) return;

  SDFTSecondSample second = r->OpenSecondSample();
  bool usable = false;
  if (second.data) {
    in.secondTemperature = second.data->analysisTemperature;
    in.secondAdsorptive = second.data->mnemonic;
    std::vector<double> sx, sy;
    second.data->GetPointVectors(sx, sy, 1, GetReportListId(), secondRange, GAD::kAdsorption);
    const int m = models.Find(r->secondModelSpec);
    if (!sx.empty() && m >= 0) {
      in.secondModel = models[static_cast<size_t>(m)];
      in.secondPressures = ToNum(sx);
      in.secondAmounts = ToNum(sy);
      usable = true;
    }
  }
  // Without a usable second isotherm the fit holds the first one only; the
  // caller says so instead of showing it as a dual fit.
  if (!usable && secondMissing) *secondMissing = true;
}

void CDFTReportType::StartAfresh() {
  ClearResults();
  secondPoints_.clear();
  secondDescription_ = CStr();
  std::fill(secondExclusions_.begin(), secondExclusions_.end(), short{0});
  secondMissing_ = false;
  if (!IsDualModel()) return;
  SDFTSecondSample second = OpenSecondSample();
  if (!second.data) return;
  secondDescription_ = second.description;
  CQdPointTable points;
  CPressureRange unlimited = second.data->fullRange;
  second.data->GetPoints(points, 1, kIsothermListId, unlimited, GAD::kAdsorption, true);
  secondPoints_.assign(points.begin(), points.end());
  second.data->GetPointExclusions(true, kDualListId, secondExclusions_);
}

void CDFTReportType::AddStatusMessage(const CDFTCalc& calc, const SDFTCalcInput& in) {
  switch (calc.GetStatus()) {
    case CDFTCalc::Success: return;
    case CDFTCalc::EqualColumns:
      AddMessage(FormatTextWith(CStr(static_cast<unsigned>(IDS_EQUAL_WIDTHS)), in.firstModel.name.ToWide(),
                                in.firstModel.path.ToWide()));
      return;
    case CDFTCalc::NoModel: {
      // Say which model was meant and where it was looked for; an empty
      // list has said so already.
      const CDFTModelList& list = CDFTModelList::Instance();
      if (list.IsEmpty()) return;
      if (!in.firstModel.valid) {
        // The data set's own settings name the model, not this report's copy.
        const CStr& wanted = in.firstModel.name;
        if (wanted.IsEmpty())
          AddMessage(FormatTextWith(CStr(static_cast<unsigned>(IDS_NONE_CHOSEN)), list.GetFolderText().ToWide()));
        else
          AddMessage(FormatTextWith(CStr(static_cast<unsigned>(IDS_NOT_INSTALLED)), wanted.ToWide(),
                                    list.GetFolderText().ToWide()));
        return;
      }
      // Listed, but its file did not read: the first model's, or else the second's.
      const bool firstReads = CDFTModel::Load(in.firstModel.path)->IsValid();
      const CDFTModelSpecBase& bad = firstReads && in.secondModel.valid ? in.secondModel : in.firstModel;
      const CStr named = bad.name + CStr(u" (") + CFileSpec(bad.path).GetDisplayPath() + CStr(u")");
      AddMessage(FormatTextWith(CStr(static_cast<unsigned>(IDS_NO_MODEL)), named.ToWide()));
      return;
    }
    case CDFTCalc::DualFailed:
      AddMessage(FormatTextWith(CStr(static_cast<unsigned>(IDS_NO_MODEL)),
                                (modelSpec.name + CStr(u" + ") + secondModelSpec.name).ToWide()));
      return;
    case 3: AddMessageId(IDS_STATUS3); return;
    case CDFTCalc::PrepareFailed: AddMessageId(IDS_NOT_MATCHED); return;
    // These had no text of their own; each now says what does not match.
    case CDFTCalc::FirstAdsorptiveDiffers: AddMessageId(IDS_FIRST_ADSORPTIVE); return;
    case CDFTCalc::FirstTemperatureDiffers: AddMessageId(IDS_FIRST_TEMPERATURE); return;
    case CDFTCalc::SecondAdsorptiveDiffers: AddMessageId(IDS_SECOND_ADSORPTIVE); return;
    case CDFTCalc::SecondTemperatureDiffers: AddMessageId(IDS_SECOND_TEMPERATURE); return;
    case CDFTCalc::NoSplineOrder: AddMessageId(IDS_FIT_FAILED); return;
    case CDFTCalc::InvalidInput: AddMessageId(IDS_INVALID_INPUT); return;
    default: AddMessage(CStr()); return;
  }
}

bool CDFTReportType::DoPlotReport(const GADList& data, uint16_t count) {
  if (count == 0 || data.empty()) {
    AddNoDataError();
    return false;
  }
  const bool interactive = IsBeingEdited();
  const bool underWay = interactive && !IsComplete(data) && (!results_.empty() || !scans_.empty());
  if (!underWay) StartAfresh();
  hasMessagesPage_ = false;
  resultsValid_ = true;

  auto noteSecondMissing = [&](const GAD* gad) {
    secondMissing_ = true;
    hasMessagesPage_ = true;
    const auto* r = gad ? dynamic_cast<CDFTReportType*>(gad->FindReportType(GetReportListId())) : nullptr;
    CFileSpec file;
    file = r ? r->secondSampleFile : secondSampleFile;
    AddMessage(FormatTextWith(CStr(static_cast<unsigned>(IDS_SECOND_MISSING)), file.GetCompactPath(54).ToWide()));
  };

  if (interactive) {
    if (results_.size() < count) {
      const size_t i = results_.size();
      SDFTCalcInput in;
      bool missing = false, automatic = false;
      FillCalcInput(in, DataSetAt(data, i < data.size() ? i : 0), &missing, &automatic);
      if (missing && i == 0) noteSecondMissing(DataSetAt(data, 0));
      results_.push_back(std::make_shared<CDFTCalc>(in));
      resultParams_.push_back(results_.back()->GetRegularizationParameter());
      resultAuto_.push_back(automatic ? 1 : 0);
      return true;
    }
    if (scans_.size() < kScanCount) {
      const uint16_t i = static_cast<uint16_t>(scans_.size());
      SDFTCalcInput in;
      FillCalcInput(in, DataSetAt(data, 0));
      const bool automatic = i == CDFTRegularization::kLastChoice;
      in.smoothingWeight = automatic ? 0.0 : regularization.GetParam(i);
      in.automaticRegularization = automatic;
      scans_.push_back(std::make_shared<CDFTCalc>(in));
      scanParams_.push_back(scans_.back()->GetRegularizationParameter());
      scanAuto_.push_back(automatic ? 1 : 0);
      return true;
    }
    return true;
  }

  for (uint16_t n = 0; n < count; ++n) {
    const GAD* gad = DataSetAt(data, n < data.size() ? n : 0);
    if (n == 0) {
      const CStr notice(static_cast<unsigned>(IDS_MAIN_NOTICE));
      if (notice != mainNotice_) {
        AddMessage(notice);
        mainNotice_ = notice;
      }
      if (CDFTModelList::Instance().IsEmpty()) AddMessage(CDFTModelList::Instance().EmptyListText());
      if (damagedModel_ != 0) {
        const CStr name = modelSpec.valid ? modelSpec.name : CStr();
        AddMessage(FormatTextWith(CStr(static_cast<unsigned>(damagedModel_ == 1 ? IDS_DAMAGED_KEPT : IDS_DAMAGED_DEFAULT)),
                                  name.ToWide()));
      }
    } else {
      CStr notice(static_cast<unsigned>(IDS_OVERLAY_PREFIX));
      if (gad) notice += gad->GetSampleFileSpec().GetCompactPath(54);
      if (std::find(overlayNotices_.begin(), overlayNotices_.end(), notice) == overlayNotices_.end()) {
        AddMessageId(IDS_OVERLAY_NOTICE);
        AddMessage(notice);
        auto slot = std::find_if(overlayNotices_.begin(), overlayNotices_.end(), [](const CStr& s) { return s.IsEmpty(); });
        if (slot != overlayNotices_.end()) *slot = notice;
      }
    }
    SDFTCalcInput in;
    bool missing = false, automatic = false;
    FillCalcInput(in, gad, &missing, &automatic);
    if (missing) noteSecondMissing(gad);
    auto calc = std::make_shared<CDFTCalc>(in);
    results_.push_back(calc);
    resultParams_.push_back(calc->GetRegularizationParameter());
    resultAuto_.push_back(automatic ? 1 : 0);
    if (calc->IsSuccess()) {
      if (calc->GetStatus() == CDFTCalc::EqualColumns) {
        hasMessagesPage_ = true;
        AddStatusMessage(*calc, in);
      }
      continue;
    }
    hasMessagesPage_ = true;
    AddStatusMessage(*calc, in);
    if (n == 0) {
      resultsValid_ = false;
      return true;
    }
  }
  return true;
}
