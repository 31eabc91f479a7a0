#include "gasads/reports/GasAdsSPCOpt.h"

#include <cmath>
#include <set>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "documents/ReadOnceScope.h"
#include "documents/SampleInformation.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/StableFilesScope.h"
#include "gasads/reports/AlphaSReportType.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/GAD.h"
#include "gasads/reports/DFTReportType.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/reports/LangmuirReportType.h"
#include "gasads/reports/MPMethodReportType.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleSource.h"
#include "gasads/GasAdsSampleInfo.h"
#include "gasads/reports/SummaryReport.h"
#include "gasads/reports/TPlotReportType.h"
#include "gasads/ReportOptionsSubset.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/spc/SPCData.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCLegacyImport.h"
#include "reports/spc/SPCTabularReport.h"

namespace {

enum : unsigned {
  IDS_SPC_BET_C_NEGATIVE = 13662,
  IDS_SPC_BET_AREA_NEGATIVE = 13663,
};

CGasLibSPCOpt::OptionsEditorOpener& Opener() {
  static CGasLibSPCOpt::OptionsEditorOpener opener;
  return opener;
}

// The report types a variable's value comes from.
enum ENeed : unsigned {
  kNeedBET = 1u << 0,
  kNeedSummary = 1u << 1,
  kNeedLangmuir = 1u << 2,
  kNeedTPlot = 1u << 3,
  kNeedBJHAd = 1u << 4,
  kNeedBJHDes = 1u << 5,
  kNeedDubinin = 1u << 6,
  kNeedMP = 1u << 7,
  kNeedAlphaS = 1u << 8,
  kNeedDFTPore = 1u << 9,
  kNeedDFTEnergy = 1u << 10,
  kNeedHK = 1u << 11,
  kNeedDHAd = 1u << 12,
  kNeedDHDes = 1u << 13,
  kNeedDFTDual = 1u << 14,
};

unsigned NeedsOf(uint16_t id) {
  switch (id) {
    case 107: case 108: case 119: case 120: case 121: case 146: return kNeedBET | kNeedSummary;
    case 114: case 115: case 153: case 154: return kNeedSummary;
    case 109: case 122: case 123: case 124: return kNeedLangmuir;
    case 110: case 111: case 116: return kNeedTPlot;
    case 112: case 117: case 125: return kNeedBJHAd;
    case 113: case 118: case 126: return kNeedBJHDes;
    case 127: case 128: case 129: case 130: return kNeedDubinin;
    case 131: case 132: case 133: return kNeedMP;
    case 136: case 137: return kNeedAlphaS;
    case 138: case 139: return kNeedDFTPore;
    case 140: return kNeedDFTEnergy;
    case 141: case 142: return kNeedHK;
    case 147: case 149: case 151: return kNeedDHAd;
    case 148: case 150: case 152: return kNeedDHDes;
    case 155: case 156: return kNeedDFTDual;
    default: return 0;
  }
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

CGasLibSPCOpt::CGasLibSPCOpt(const CFileSpec& path, const CReportListBase* prototypes, EHrxState mode)
    : CSPCReportOpt(path, prototypes, mode, std::make_unique<CGasLibSPCVarList>(), kTypeId) {}

CGasLibSPCOpt::~CGasLibSPCOpt() = default;

void CGasLibSPCOpt::SetOptionsEditorOpener(OptionsEditorOpener opener) { Opener() = std::move(opener); }

bool CGasLibSPCOpt::EditOptions(plat::Window* parent) { return Opener() ? Opener()(*this, parent) : false; }

bool CGasLibSPCOpt::ImportLegacyPart(int part) {
  if (part != 0 && part != 1) {
    SetDefaults();
    return false;
  }
  return ImportLegacySPCPart(*this, part);
}

std::shared_ptr<CSPCData> CGasLibSPCOpt::ComputeSPCData(const CFileSpec& file,
                                                       const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) {
  counts_ = SComputeCounts();
  auto record = std::make_shared<CSPCData>(file);
  const CFileSpec spec = record->GetFileSpec();
  if (!CStableFilesScope::FolderExists(spec) || !spec.FileExists()) return record;

  // The sample's records read its file's bytes once, however often each is
  // read while it is opened and computed.
  CReadOnceScope readOnce;
  // Only the report types the variables need read their stored settings.
  std::unique_ptr<CCoordSubset> holder;
  {
    CReportOptionsSubset::CReadTypesOnDemand onDemand;
    holder.reset(CreateGasAdsSample(spec, HRX_READER));
  }
  auto* sample = dynamic_cast<CGasAdsSample*>(holder.get());
  // The degas-unit link adds its own bits (32, 64) beside the analysis state.
  if (!sample || !sample->IsValid() || (sample->GetStatusBits() & ~SampleStatus(32 | 64)) == SAMPLE_STATUS_NEW)
    return record;
  CSampleInformationBase* info = sample->GetSampleInfo();
  const auto* gasInfo = dynamic_cast<const CGasAdsSmpInfo*>(info);
  auto* data = dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData());
  auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(sample->GetAnalysisConditions());
  auto* options = dynamic_cast<CReportOptionsBase*>(sample->GetReportOptions());
  if (!info || !data) return record;
  const CReportListBase* list = options ? options->GetReportList() : nullptr;

  // The report types the chosen variables need.
  unsigned needs = 0;
  for (const auto& v : vars)
    if (v) needs |= NeedsOf(v->GetId());

  // Only those types are found (and so read, with their point exclusions),
  // before the data set copies the points; the summary's pore volumes and
  // widths take the BET and BJH adsorption types beside it.
  auto find = [&](unsigned need, ReportID id) {
    return list && (needs & need) ? list->FindById(id) : nullptr;
  };
  auto* bet = dynamic_cast<CBETReportType*>(find(kNeedBET | kNeedSummary, CBETReportType::kListId));
  auto* tplot = dynamic_cast<CTPlotReportType*>(find(kNeedTPlot, CTPlotReportType::kListId));
  auto* bjhAd = dynamic_cast<CBJHBaseReportType*>(find(kNeedBJHAd | kNeedSummary, 106));
  auto* bjhDes = dynamic_cast<CBJHBaseReportType*>(find(kNeedBJHDes, 107));
  auto* dhAd = dynamic_cast<CBJHBaseReportType*>(find(kNeedDHAd, 120));
  auto* dhDes = dynamic_cast<CBJHBaseReportType*>(find(kNeedDHDes, 121));
  auto* summary = dynamic_cast<CSummaryReportType*>(find(kNeedSummary, CSummaryReportType::kListId));
  auto* alphaS = dynamic_cast<CAlphaSReportType*>(find(kNeedAlphaS, CAlphaSReportType::kListId));
  auto* mp = dynamic_cast<CMPMethodReportType*>(find(kNeedMP, CMPMethodReportType::kListId));
  auto* langmuir = dynamic_cast<CLangmuirReportType*>(find(kNeedLangmuir, CLangmuirReportType::kListId));
  auto* dubinin = dynamic_cast<CDubininReportType*>(find(kNeedDubinin, CDubininReportType::kListId));
  auto* hk = dynamic_cast<CHKReportType*>(find(kNeedHK, CHKReportType::kListId));
  auto* dftPore = dynamic_cast<CDFTReportType*>(find(kNeedDFTPore, 118));
  auto* dftEnergy = dynamic_cast<CDFTReportType*>(find(kNeedDFTEnergy, 119));
  auto* dftDual = dynamic_cast<CDFTReportType*>(find(kNeedDFTDual, 125));
  auto* subset = dynamic_cast<const CReportOptionsSubset*>(options);
  // A needed type whose stored record is unreadable: the sample gives no
  // values, as when its options cannot be read at all.
  if (subset && subset->HasUnreadableType()) return std::make_shared<CSPCData>(file);

  CGasAdsSampleSource source(*sample);
  auto gad = std::make_shared<GAD>(source);
  data->FillGAD(*gad);
  const ::GADList sets{gad};

  // Each needed type present is computed once, in the order the results
  // depend on one another (the summary reads the others' results).
  unsigned computed = 0;
  auto run = [&](unsigned need, CReportType* type) {
    if (!(needs & need) || !type) return;
    ++counts_.reportsComputed;
    if (type->DoPlotReport(sets, type->GetDataSetCount(sets))) computed |= need;
  };
  run(kNeedMP, mp);
  run(kNeedBET, bet);
  run(kNeedLangmuir, langmuir);
  run(kNeedDubinin, dubinin);
  run(kNeedTPlot, tplot);
  run(kNeedBJHAd, bjhAd);
  run(kNeedBJHDes, bjhDes);
  run(kNeedDHAd, dhAd);
  run(kNeedDHDes, dhDes);
  if ((needs & kNeedSummary) && summary) {
    ++counts_.reportsComputed;
    summary->DoPlotReport(sets, summary->GetDataSetCount(sets));
    computed |= kNeedSummary;  // its own result does not matter here
  }
  run(kNeedAlphaS, alphaS);
  run(kNeedHK, hk);
  // A DFT type counts only with its own valid-result flag.
  auto runDFT = [&](unsigned need, CDFTReportType* type) {
    run(need, type);
    if (type && !type->AreResultsValid()) computed &= ~need;
  };
  runDFT(kNeedDFTPore, dftPore);
  runDFT(kNeedDFTEnergy, dftEnergy);
  runDFT(kNeedDFTDual, dftDual);

  record->AssignText(info->GetDescription());
  // A sample without an end time stays undated (not 1 January 1970).
  const int64_t end = data->GetEndTime().ToTime();
  if (end > 0) record->ResetWithTime(end);

  // Second pass: the values.
  double warm = 0, cold = 0;
  data->GetFreeSpaceVolumes(warm, cold, false);
  bool volumesTried = false, volumesOk = false, widthsTried = false, widthsOk = false;
  auto has = [&](unsigned need) { return (computed & need) == need; };
  // A BET line with a negative C (or area) is no result: it is left out of
  // the chart rather than drawn among the good ones.
  const bool betOk = has(kNeedBET) && bet && !bet->IsDataSetFailed(0) && !bet->GetWithheldReasonId(0) &&
                     bet->GetCalculation(0).GetC() >= 0 && bet->GetCalculation(0).GetSurfaceArea() >= 0;
  const double betArea = betOk ? bet->GetCalculation(0).GetSurfaceArea() : NAN;
  // A computed line that is no result is named as left out, so that chart
  // and table say which sample is missing and why.
  CStr betRefused;
  if (!betOk && has(kNeedBET) && bet && !bet->IsDataSetFailed(0))
    betRefused = bet->GetWithheldReasonId(0) == CBETReportType::IDS_WITHHELD_NO_CROSS_SECTION
                     ? bet->GetWithheldReason(0)
                     : CStr(bet->GetCalculation(0).GetC() < 0 ? IDS_SPC_BET_C_NEGATIVE : IDS_SPC_BET_AREA_NEGATIVE);

  for (const auto& v : vars) {
    if (!v) continue;
    const uint16_t id = v->GetId();
    if (id < CGasLibSPCVariable::kFirstId || id > CGasLibSPCVariable::kLastId) continue;
    auto store = [&](double value) {
      if (Finite(value)) record->SetVariableValue(*v, value);
    };
    switch (id) {
      case 108: case 119: case 120: case 121: case 146:
        if (!betOk) record->WithholdValue(id, betRefused);
        break;
      default: break;
    }
    switch (id) {
      case 100: store(info->GetSampleMass().GetValue()); break;
      case 101: case 134: store(cold); break;
      case 135: store(warm); break;
      case 102:
        if (cond) {
          uint16_t shortest = 0, longest = 0;
          cond->GetEquilibrationIntervalRange(shortest, longest);
          store(longest);
        }
        break;
      case 103: if (cond) store(cond->Preparation.EvacuationRate); break;
      case 104: if (cond) store(cond->Preparation.EvacuationRatePerMinute); break;
      case 105: store(data->GetAnalysisTemperature()); break;
      case 106: store(data->GetSaturationPressure()); break;
      case 157: store(data->GetPortVolume().GetValue()); break;
      case 107:
        if (has(kNeedBET | kNeedSummary) && summary && summary->ComputeSinglePointArea(*gad))
          store(summary->GetSinglePointArea());
        break;
      case 108: if (betOk) store(betArea); break;
      case 119: if (betOk) store(bet->GetCalculation(0).GetC()); break;
      case 120: if (betOk) store(bet->GetCalculation(0).GetVm()); break;
      case 121: if (betOk) store(bet->GetCalculation(0).GetCorrelationCoefficient()); break;
      case 146:
        if (betOk && has(kNeedSummary)) {
          const double product = betArea * CSummaryReportType::SampleDensity(*gad);
          store(product == 0 ? 0.0 : 6.0 / product * 10000.0);
        }
        break;
      case 114: case 115:
        if (has(kNeedSummary) && summary) {
          if (!volumesTried) {
            volumesTried = true;
            ++counts_.poreVolumes;
            volumesOk = summary->ComputeTotalPoreVolumes(sets, bjhAd);
          }
          const int branch = id == 115 ? 1 : 0;
          if (volumesOk && summary->HasPoreVolume(branch)) store(summary->GetPoreVolume(branch));
        }
        break;
      case 153: case 154:
        if (has(kNeedSummary) && summary) {
          if (!widthsTried) {
            widthsTried = true;
            ++counts_.averageWidths;
            widthsOk = summary->ComputeAveragePoreWidths(sets, bet, bjhAd);
          }
          const int branch = id == 154 ? 1 : 0;
          if (widthsOk && summary->HasAverageWidth(branch)) store(summary->GetAverageWidth(branch));
        }
        break;
      case 110: case 111: case 116:
        if (has(kNeedTPlot) && tplot && tplot->GetCalcCount() > 0) {
          const CTPlotCalc& calc = tplot->GetCalc(0);
          if (calc.GetStatus() == CTPlotCalc::kDone || calc.GetStatus() == CTPlotCalc::kNoReferenceArea) {
            if (id == 110) store(calc.GetMicroporeArea());
            else if (id == 111) store(calc.GetExternalArea());
            else store(calc.GetMicroporeVolume());
          }
        }
        break;
      case 112: case 117: case 125: case 113: case 118: case 126:
      case 147: case 149: case 151: case 148: case 150: case 152: {
        CBJHBaseReportType* type = nullptr;
        unsigned need = 0;
        int what = 0;  // 0 area, 1 volume, 2 width
        switch (id) {
          case 112: type = bjhAd; need = kNeedBJHAd; what = 0; break;
          case 117: type = bjhAd; need = kNeedBJHAd; what = 1; break;
          case 125: type = bjhAd; need = kNeedBJHAd; what = 2; break;
          case 113: type = bjhDes; need = kNeedBJHDes; what = 0; break;
          case 118: type = bjhDes; need = kNeedBJHDes; what = 1; break;
          case 126: type = bjhDes; need = kNeedBJHDes; what = 2; break;
          case 147: type = dhAd; need = kNeedDHAd; what = 0; break;
          case 149: type = dhAd; need = kNeedDHAd; what = 1; break;
          case 151: type = dhAd; need = kNeedDHAd; what = 2; break;
          case 148: type = dhDes; need = kNeedDHDes; what = 0; break;
          case 150: type = dhDes; need = kNeedDHDes; what = 1; break;
          default: type = dhDes; need = kNeedDHDes; what = 2; break;
        }
        if (has(need) && type && type->GetResultCount() > 0 && !type->IsDataSetFailed(0))
          store(what == 0 ? type->GetCumulativeSurfaceArea()
                          : what == 1 ? type->GetCumulativePoreVolume() : type->GetAveragePoreWidth());
        break;
      }
      case 136:
        if (has(kNeedAlphaS) && alphaS && !alphaS->IsDataSetFailed(0)) {
          DSurfaceArea0 area;
          if (alphaS->ComputeSurfaceArea(area)) store(area.GetValue());
        }
        break;
      case 109: case 122: case 123: case 124:
        if (has(kNeedLangmuir) && langmuir && langmuir->IsResultsValid() && !langmuir->IsDataSetFailed(0)) {
          if (id == 109) store(langmuir->GetSurfaceArea());
          else if (id == 122) store(langmuir->GetConstant());
          else if (id == 123) store(langmuir->GetMonolayerCapacity());
          else store(langmuir->GetFit().GetCorrelation());
        }
        break;
      case 127: case 128: case 129: case 130:
        // Each pair only when its method is selected (the first is the
        // Astakhov fit, the second the Radushkevich one); not a number
        // without a result.
        if (has(kNeedDubinin) && dubinin) {
          const bool first = id <= 128;
          if (dubinin->MethodFlags[first ? kDUBAstakhov : kDUBRadushkevich] == 0) break;
          if (id == 127) store(dubinin->GetSurfaceArea().GetValue());
          else if (id == 128) store(dubinin->GetPoreVolume().GetValue());
          else if (id == 129) store(dubinin->GetSurfaceAreaAlt().GetValue());
          else store(dubinin->GetPoreVolumeAlt().GetValue());
        }
        break;
      case 131: case 132: case 133:
        // Not a number while the method has no result: then nothing is stored.
        if (has(kNeedMP) && mp)
          store(id == 131 ? mp->GetSurfaceArea() : id == 132 ? mp->GetPoreVolume() : mp->GetPoreLength());
        break;
      case 141: case 142:
        if (has(kNeedHK) && hk && hk->GetRunCount() > 0 && hk->GetCalc(0).IsSuccess())
          store(id == 141 ? hk->GetPoreVolume() : hk->GetPoreWidth());
        break;
      case 138: case 139: case 140: case 155: case 156: {
        CDFTReportType* type = id <= 139 ? dftPore : id == 140 ? dftEnergy : dftDual;
        const unsigned need = id <= 139 ? kNeedDFTPore : id == 140 ? kNeedDFTEnergy : kNeedDFTDual;
        if (has(need) && type && type->GetResultCount() > 0 && type->GetResult(0)) {
          const bool area = id == 138 || id == 140 || id == 155;
          store(area ? type->GetFirstTotalArea() : type->GetFirstTotalVolume());
        }
        break;
      }
      case 143: case 144: case 145:
        if (gasInfo) {
          const CUserParameter& row = gasInfo->GetUserParameterList().GetAt(static_cast<size_t>(id - 143));
          if (row.DisplayFlag == 0) store(row.Value);
        }
        break;
      default:
        // The alpha-s third result: its report type does not keep it, so
        // nothing is stored rather than a number that was not computed.
        break;
    }
  }
  if (subset && subset->HasUnreadableType()) return std::make_shared<CSPCData>(file);
  return record;
}

// ---- registration ----

CCoordSubset* CreateGasAdsSPCOptions(const CFileSpec& path, EHrxState mode) {
  const CReportListBase* prototypes =
      g_pFileSubsystem ? dynamic_cast<const CReportListBase*>(g_pFileSubsystem->GetReportList(CGasLibSPCOpt::kReportListId))
                       : nullptr;
  auto* options = new CGasLibSPCOpt(path, prototypes, mode);
  options->Register();
  options->NumberDuplicateGraphSets();
  options->GetOverlayList()->SetChooserMode(2, 5);
  return options;
}

void RegisterGasAdsSPCOptions() {
  RegisterSampleType(CGasLibSPCOpt::kTypeId, &CreateGasAdsSPCOptions, 0, 0);
}

bool RegisterGasAdsSPCReports(CFileSubsystem* files) {
  return RegisterSPCPrototypeList(files, CGasLibSPCOpt::kReportListId, CGasLibSPCOpt::kFamily);
}
