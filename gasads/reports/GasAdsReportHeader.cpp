#include "gasads/reports/GasAdsReportHeader.h"

#include <algorithm>
#include <cctype>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveQuantities.h"
#include "core/FormatText.h"
#include "core/PressureQuantities.h"
#include "documents/CollectedDataBase.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/SampleNaming.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SampleInformation.h"
#include "documents/SampleMass.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/DegasCond.h"
#include "gasads/DegasStep.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "documents/SubsetFile.h"
#include "gasads/GasAdsSample.h"
#include "gasads/SampleTube.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportHeaderData.h"

bool CGasAdsReportHeader::IsOn(int option) const { return sample_.GetSubsetOptions().IsOn(option); }

CStr CGasAdsReportHeader::ModelText(char letter) {
  switch (letter) {
    case 'L': return CStr(u"Purv");
    case 'M': return CStr(u"Nesk");
    case 'N': return CStr(u"Gulk");
    case 'S': return CStr(u"Lozv");
    case 'T': return CStr(u"HozmC");
    case 'U': return CStr(u"Hozm");
    case 'V': return CStr(u"Fexo");
    case 'a':
    case 'p':
    case 't': return FormatTextWith(CStr(u"Rozb %c"), letter);
    default: return CStr(u"INTERNAL: Not Pavrune");
  }
}

bool CGasAdsReportHeader::IsMethod() const {
  const auto& types = GetSampleTypes();
  const auto it = types.find(sample_.GetTypeId());
  return it != types.end() && it->second.kind == SAMPLE_KIND_METHOD;
}

CStr CGasAdsReportHeader::EvacuationText(uint16_t first, uint16_t last) {
  const CStr seconds(static_cast<unsigned>(IDS_SECONDS));
  if (first == last) return FormatTextWith(CStr(u"%d %s"), int(first), seconds);
  return FormatTextWith(CStr(u"%d to %d %s"), int(first), int(last), seconds);
}

void CGasAdsReportHeader::FillTopLines(CReportHeaderData& header, int pageNumber) const {
  if (CFileManager* fm = CFileManager::Get())
    header.SetProgramTitle(RemoveSuffixText(fm->GetAppName(sample_.GetTypeId())));
  const CollectedDataBase* c = sample_.GetCollectedData();
  CStr name = c ? c->GetComment() : CStr();
  if (name.IsEmpty() && sample_.GetSubsetFile()) {
    name = sample_.GetSubsetFile()->GetAttribute(8);
    if (name.IsEmpty()) name = sample_.GetSubsetFile()->GetAttribute(0);
  }
  if (c) {
    // A method was collected on no unit.
    const int unit = IsMethod() ? 0 : c->GetMode();
    const int port = IsOn(kOptionPortNumber) ? c->GetFlagWord() : 0;
    header.SetInstrumentLine(name, c->GetOrigin(), unit, port, c->GetModelText());
  }
  header.SetPageNumber(pageNumber);
  if (const CSampleInformationBase* info = sample_.GetSampleInfo()) {
    header.AddRow(info->GetUserTextLabel(1), info->GetUserText(1));
    for (int n = 2; n <= 4; ++n)
      if (info->GetUserTextOption(n) == 0) header.AddRow(info->GetUserTextLabel(n), info->GetUserText(n));
  }
  header.AddFileRow(sample_.GetFileSpec().GetCompactPath(100), CStr(static_cast<unsigned>(IDS_FILE)));
}

void CGasAdsReportHeader::AddInstrumentModelRow(CReportHeaderData& header, const CollectedDataBase& c) const {
  if (!IsOn(kOptionModelRow)) return;
  const char letter = c.GetDataCodeLetter();
  if (!std::isalpha(static_cast<unsigned char>(letter)) || letter == 'Z') return;
  if (IsOn(kOptionModelText)) header.AddRow(CStr(static_cast<unsigned>(IDS_MODEL)), ModelText(letter));
  else header.AddRow(CStr(static_cast<unsigned>(IDS_MODEL_LETTER)), FormatTextWith(CStr(u"%c"), letter));
}

CStr CGasAdsReportHeader::WarmPairText(const CStr& warmWithUnit, const CStr& kind) {
  return FormatTextWith(CStr(u"%s %s"), warmWithUnit.ToWide(), kind.ToWide());
}

CStr CGasAdsReportHeader::ColdOnlyPairText(double cold, const CStr& kind) {
  const DFreespaceVolume v(cold);
  return FormatTextWith(CStr(u"%s %s %s"), v.Format().ToWide(), v.GetUnits().GetLabel().ToWide(), kind.ToWide());
}

void CGasAdsReportHeader::AddFreeSpaceRows(CReportHeaderData& header, const CGasAdsCollectedData& c, bool high) const {
  double warm = 0, cold = 0;
  c.GetFreeSpaceVolumes(warm, cold, false);
  const CStr kind = c.GetFreespace().GetMethodText();
  if (high) {
    header.AddIdTextPair(IDS_COLD_HIGH, DFreespaceVolume(cold).FormatWithUnit());
    header.AddRow(CStr(static_cast<unsigned>(IDS_FREE_SPACE_KIND)), kind);
    return;
  }
  // The special instrument line names its free spaces differently.
  const bool special = c.CheckInstrumentKind();
  const unsigned warmLabel = special ? IDS_WARM_SPECIAL : IDS_WARM;
  const unsigned coldLabel = special ? IDS_COLD_SPECIAL : IDS_COLD;
  if (warm != 0) {
    header.AddIdTextPair(warmLabel, WarmPairText(DFreespaceVolume(warm).FormatWithUnit(), kind));
    header.AddIdTextPair(coldLabel, DFreespaceVolume(cold).FormatWithUnit());
    if (IsOn(kOptionPortVolume))
      header.AddRow(CStr(static_cast<unsigned>(IDS_PORT_VOLUME)), c.GetPortVolume().FormatWithUnit());
  } else if (cold != 0) {
    header.AddIdTextPair(coldLabel, ColdOnlyPairText(cold, kind));
  } else {
    header.AddIdPair(IDS_WARM, IDS_FREE_SPACE_0);
    header.AddIdPair(IDS_COLD, IDS_FREE_SPACE_0);
  }
}

void CGasAdsReportHeader::SetSecondTitle(CReportHeaderData& header, const CollectedDataBase& c) const {
  // Only the first setting counts.
  if (header.IsBannerSet()) return;
  const auto* gas = dynamic_cast<const CGasAdsCollectedData*>(&c);
  if (IsMethod() && !(gas && gas->IsSpecialInstrument())) {
    header.SetBanner(CStr(static_cast<unsigned>(IDS_SECOND_TITLE)) + CStr(static_cast<unsigned>(IDS_ENTERED_DATA)));
    return;
  }
  if (c.GetCount() != 0)
    header.SetBanner(CStr(static_cast<unsigned>(IDS_SECOND_TITLE)) + CStr(static_cast<unsigned>(IDS_RESTARTED)));
}

void CGasAdsReportHeader::AddPreparationTable(CReportHeaderData& header) const {
  const CSampleInformationBase* info = sample_.GetSampleInfo();
  const auto* tube = dynamic_cast<const CSampleTube*>(sample_.GetSampleTube());
  const auto* degas = dynamic_cast<const CDegasCond*>(sample_.GetDegasConditions());
  if (!info || !tube || !degas || !degas->Steps || info->GetExtraWord() == 0) return;
  const uint16_t kind = tube->Data.TubeType;
  if (kind != 0 && kind != 2) return;
  const std::wstring unit = DTemperature().GetUnits().GetLabel().ToWide();
  header.SetPrepColumns(4);
  header.AddPrepCell(0, CStr(static_cast<unsigned>(IDS_PREP_STEP)));
  header.AddPrepCell(1, FormatTextWith(CStr(static_cast<unsigned>(IDS_PREP_TEMPERATURE)), unit));
  header.AddPrepCell(2, FormatTextWith(CStr(static_cast<unsigned>(IDS_PREP_RATE)), unit));
  header.AddPrepCell(3, CStr(static_cast<unsigned>(IDS_PREP_TIME)));
  const CDegasTable& steps = *degas->Steps;
  const uint16_t n = std::min<uint16_t>(steps.GetCount(), CDegasTable::kMaxSteps);
  for (uint16_t i = 0; i < n; ++i) {
    const CDegasTableEntry& e = steps.EntryAt(i);
    header.AddPrepCell(0, FormatTextWith(CStr(u"%d"), int(i) + 1));
    header.AddPrepCell(1, e.SoakTemp.Format());
    header.AddPrepCell(2, degas->GetStepSetting(i).Format());
    header.AddPrepCell(3, e.SoakTime.Format());
  }
}

void CGasAdsReportHeader::FillHeader(CReportHeaderData& header, bool longComment, int pageNumber) const {
  FillTopLines(header, pageNumber);
  const CollectedDataBase* base = sample_.GetCollectedData();
  const auto* c = dynamic_cast<const CGasAdsCollectedData*>(base);
  const CSampleInformationBase* info = sample_.GetSampleInfo();
  CAdsorptiveDataSubset* ads = sample_.GetAdsorptive();
  const bool high = IsOn(kOptionHighPressure);
  const bool tracked = GetDocumentShell().GetAppFlag(kAppFlagTracked);

  // Times a sample of entered data never had are left out, not printed blank.
  header.AddValueRow(CStr(static_cast<unsigned>(IDS_START)), sample_.GetStartTimeText());
  header.AddValueRow(CStr(static_cast<unsigned>(IDS_ADSORPTIVE)), ads ? ads->GetMnemonic() : CStr());
  header.AddValueRow(CStr(static_cast<unsigned>(IDS_END)), sample_.GetEndTimeText());
  const auto* cond = dynamic_cast<const CGasAdsAnalysisCond*>(sample_.GetAnalysisConditions());
  if (!high && c) {
    // A bath of 0 K is one the data never gave (an older file's empty field),
    // not a temperature: it is not printed as −273.15 °C.
    const double bath = c->GetAnalysisTemperature();
    header.AddIdTextPair(IDS_TEMPERATURE, bath > 0 ? DBathTemp(bath).FormatWithUnit()
                                                   : CStr(static_cast<unsigned>(IDS_BATH_NOT_STATED)));
  }
  if (high && cond) {
    // The high-pressure line reports how long each point was given rather
    // than the bath temperature.
    const CGasAdsAnalysisEquil& e = cond->Equilibration;
    if (e.AnalysisMethod == 0)
      header.AddRow(CStr(static_cast<unsigned>(IDS_DELAY)),
                    FormatTextWith(CStr(u"%d %s"), int(e.HighPressureDelay),
                                   CStr(static_cast<unsigned>(IDS_SECONDS))));
    else if (e.AnalysisMethod == 1)
      header.AddRow(CStr(static_cast<unsigned>(IDS_EQUIL_TIME)),
                    FormatTextWith(CStr(u"%d %s"), int(e.MethodValue),
                                   CStr(static_cast<unsigned>(IDS_MINUTES))));
  }
  if (tracked && base) header.AddRow(CStr(static_cast<unsigned>(IDS_OPERATOR)), base->GetExtraText());
  header.AddRow(CStr(static_cast<unsigned>(IDS_REPORT_TIME)), CReportDateTime::Now().Format());
  if (tracked) header.AddRow(CStr(static_cast<unsigned>(IDS_USER)), GetDocumentShell().GetUserDisplayName());
  if (!high) {
    const auto* opt = dynamic_cast<const CGasAdsReportOpt*>(sample_.GetReportOptions());
    header.AddRow(CStr(static_cast<unsigned>(IDS_PO_MEASURED)),
                  CStr(static_cast<unsigned>(opt && opt->GetPressureOption() != 0 ? IDS_YES : IDS_NO)));
  }
  if (high && c) header.AddIdTextPair(IDS_PO, DPoPress(c->GetSaturationPressure()).FormatWithUnit());
  if (info) header.AddIdTextPair(IDS_MASS, info->GetMass().GetSampleMass().FormatWithUnit());
  if (c) AddFreeSpaceRows(header, *c, high);

  if (high) {
    if (info) header.AddRow(CStr(static_cast<unsigned>(IDS_DENSITY)), info->GetMass().GetDensity().FormatWithUnit());
    if (cond)
      header.AddRow(CStr(static_cast<unsigned>(IDS_EVAC_RATE)),
                    DEvacRateMin(cond->Preparation.EvacuationRatePerMinute).FormatWithUnit());
  } else {
    if (cond) {
      uint16_t first = 0, last = 0;
      cond->GetEquilibrationIntervalRange(first, last);
      header.AddRow(CStr(static_cast<unsigned>(IDS_EVACUATION)), EvacuationText(first, last));
      const double dose = cond->GetLowPressureDose();
      header.AddRow(CStr(static_cast<unsigned>(IDS_LOW_DOSE)),
                    dose != 0 ? DLowPressDose(dose).FormatWithUnit() : CStr(static_cast<unsigned>(IDS_NO_DOSE)));
    }
    if (info) {
      header.AddRow(CStr(static_cast<unsigned>(IDS_DENSITY)), info->GetMass().GetDensity().FormatWithUnit());
      // The word stored after the mass data says the density was entered.
      header.AddRow(CStr(static_cast<unsigned>(IDS_ENTERED_DENSITY)),
                    CStr(static_cast<unsigned>(info->GetExtraWord() != 0 ? IDS_YES : IDS_NO)));
    }
  }
  if (base) AddInstrumentModelRow(header, *base);
  if (!longComment && info) header.SetComments(info->GetComment());
  if (base) SetSecondTitle(header, *base);
  AddPreparationTable(header);
}
