#include "gasads/ui/SurfaceAreaSelector.h"

#include <cmath>
#include <memory>

#include "documents/SampleInformation.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/reports/GasAdsCurveExport.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleSource.h"
#include "gasads/reports/LangmuirReportType.h"
#include "platform/ui/Application.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportOptionsBase.h"

namespace {

double Positive(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

}  // namespace

double SurfaceAreaSelector::ComputeBETArea(CGasAdsSample& sample) {
  return Positive(NGasAdsCurveExport::ComputeBETArea(sample));
}

double SurfaceAreaSelector::ComputeLangmuirArea(CGasAdsSample& sample) {
  auto* data = dynamic_cast<CGasAdsCollectedData*>(sample.GetCollectedData());
  if (!data || data->GetAdsorptionPointCount() == 0) return 0;
  CGasAdsSampleSource source(sample);
  const CReportListBase* list = source.GetReportList();
  auto* own = dynamic_cast<CLangmuirReportType*>(list ? list->FindById(CLangmuirReportType::kListId) : nullptr);
  if (!own) return 0;
  // A copy with the document's settings computes the area: the document's
  // own report keeps its results (and messages) as its last run left them.
  std::unique_ptr<CReportTypeBase> copy(own->Clone(nullptr));
  auto* langmuir = dynamic_cast<CLangmuirReportType*>(copy.get());
  if (!langmuir) return 0;
  auto gad = std::make_shared<GAD>(source);
  data->FillGAD(*gad);
  const ::GADList sets{gad};
  if (!langmuir->DoPlotReport(sets, langmuir->GetDataSetCount(sets))) return 0;
  if (!langmuir->IsResultsValid() || langmuir->IsDataSetFailed(0)) return 0;
  return Positive(langmuir->GetSurfaceArea());
}

SurfaceAreaSelector::SurfaceAreaSelector(plat::Window* parent, CGasAdsSample& sample, const CFileSpec& target)
    : CMessageFormDlg(parent, IDD_SURFACE_AREA, false, true), sample_(sample), target_(target) {
  betArea_ = ComputeBETArea(sample_);
  langmuirArea_ = ComputeLangmuirArea(sample_);
  betAvailable_ = betArea_ > 0 ? 1 : 0;
  langmuirAvailable_ = langmuirArea_ > 0 ? 1 : 0;
  choice_ = betAvailable_ ? kBET : langmuirAvailable_ ? kLangmuir : kEntered;

  choiceField_ = AddRadioField(choice_, IDC_BET, IDC_ENTERED);
  AddNumericEditField(IDC_ENTERED_AREA, entered_, 0, 0);
  betText_ = AddStaticField(IDC_BET_AREA, CStr(u"--"));
  langmuirText_ = AddStaticField(IDC_LANGMUIR_AREA, CStr(u"--"));
  if (choiceField_) choiceField_->setNotifyClicked([this] { Refresh(); });
}

SurfaceAreaSelector::~SurfaceAreaSelector() = default;

bool SurfaceAreaSelector::InitFields() {
  const bool ok = CMessageFormDlg::InitFields();
  if (betText_) betText_->SetText(betAvailable_ ? SurfaceAreaFmt().Format(betArea_) : CStr(u"--"));
  if (langmuirText_) langmuirText_->SetText(langmuirAvailable_ ? SurfaceAreaFmt().Format(langmuirArea_) : CStr(u"--"));
  if (choice_ < kBET || choice_ > kEntered) choice_ = kBET;
  if ((choice_ == kBET && !betAvailable_) || (choice_ == kLangmuir && !langmuirAvailable_))
    choice_ = betAvailable_ ? kBET : langmuirAvailable_ ? kLangmuir : kEntered;
  if (choiceField_) choiceField_->Load();
  Refresh();
  return ok;
}

void SurfaceAreaSelector::Refresh() {
  for (int id : {int{IDC_BET_AREA}, int{IDC_BET_UNIT}, int{IDC_LANGMUIR_AREA}, int{IDC_LANGMUIR_UNIT},
                 int{IDC_ENTERED_AREA}, int{IDC_ENTERED_UNIT}})
    EnableField(id, false);
  if (choiceField_) {
    choiceField_->EnableChoice(IDC_BET, betAvailable_ != 0);
    choiceField_->EnableChoice(IDC_LANGMUIR, langmuirAvailable_ != 0);
  }
  if (choice_ == kBET && betAvailable_) {
    EnableField(IDC_BET_AREA, true);
    EnableField(IDC_BET_UNIT, true);
  } else if (choice_ == kLangmuir && langmuirAvailable_) {
    EnableField(IDC_LANGMUIR_AREA, true);
    EnableField(IDC_LANGMUIR_UNIT, true);
  } else if (choice_ == kEntered) {
    EnableField(IDC_ENTERED_AREA, true);
    EnableField(IDC_ENTERED_UNIT, true);
  }
}

double SurfaceAreaSelector::GetChosenArea() const {
  switch (choice_) {
    case kBET: return betArea_;
    case kLangmuir: return langmuirArea_;
    default: return entered_.GetValue();
  }
}

bool SurfaceAreaSelector::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  // The export tells the user why it could not write (not analysed, no
  // points, no area, a folder that refuses the file); the dialog stays open.
  return NGasAdsCurveExport::WriteThicknessFile(sample_, target_, GetChosenArea());
}

void InstallSurfaceAreaSelector() {
  NGasAdsCurveExport::SetThicknessWriter([](CGasAdsSample& sample, const CFileSpec& path) {
    SurfaceAreaSelector dlg(plat::GetMainWindow(), sample, path);
    return dlg.RunModal();
  });
}
