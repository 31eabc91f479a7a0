#include "particle/ParticleAnalysisOptions.h"

#include <istream>
#include <ostream>

#include "core/DataContainer.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPartlib {

namespace {

// A 16-bit quantity's row, shown through the quantity's own format.
void AddShortRow(CReportOptionsTable& table, unsigned labelId, const TFormattedNumeric<unsigned short>& q) {
  AddReportValueRowById(table, labelId, TFormattedNumeric<double>(&q.GetFmt(), q.GetValue()), nullptr);
}

}  // namespace

CVedezeAnalysisOptions::CVedezeAnalysisOptions(CCoordSubset* parent) : CCoordSubset(parent) {
  Reset();
  RegisterKey();
}

CVedezeAnalysisOptions::CVedezeAnalysisOptions() { Reset(); }

void CVedezeAnalysisOptions::Reset() {
  RinseSwitch = RinseType = StirSpeed = StopAtMassPercent = 0;
  NumberOfTests = UNumTests();
  LeavePumpOn = WaitForTemperature = BubbleDetection = 0;
  StirTime = UVedezeStirTime();
  ProbeTime = UVedezeProbeTime();
  EndingPercent = DVedezeEndingPercent();
  RinseCycles = UVedezeRinseCycles();
  PumpSpeed = UVedezePumpSpeed();
  RinsePumpSpeed = UVedezePumpSpeed();
  MixStirSpeed = 1;
}

bool CVedezeAnalysisOptions::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  SStreamRef ref(&is);
  uint16_t words[8] = {};
  for (uint16_t& w : words) ref.Value(w);
  uint16_t stir = 0, probe = 0, pump = 0, rinsePump = 0, cycles = RinseCycles.GetValue(), mix = 5;
  double ending = 0;
  ref.Value(stir);
  ref.Value(probe);
  ref.Value(ending);
  ref.Value(pump);
  ref.Value(rinsePump);
  if (v >= 2) ref.Value(cycles);
  if (v >= 3) ref.Value(mix);
  if (!ref.IsGood()) return false;
  RinseSwitch = words[0];
  RinseType = words[1];
  StirSpeed = words[2];
  StopAtMassPercent = words[3];
  NumberOfTests = UNumTests(words[4]);
  LeavePumpOn = words[5];
  WaitForTemperature = words[6];
  BubbleDetection = words[7];
  StirTime = UVedezeStirTime(stir);
  ProbeTime = UVedezeProbeTime(probe);
  EndingPercent = DVedezeEndingPercent(ending);
  PumpSpeed = UVedezePumpSpeed(pump);
  RinsePumpSpeed = UVedezePumpSpeed(rinsePump);
  RinseCycles = UVedezeRinseCycles(cycles);
  MixStirSpeed = mix;
  return true;
}

bool CVedezeAnalysisOptions::Write(std::ostream& os) {
  SStreamRef ref(&os);
  uint16_t words[8] = {RinseSwitch,    RinseType,          StirSpeed,      StopAtMassPercent, NumberOfTests.GetValue(),
                       LeavePumpOn,    WaitForTemperature, BubbleDetection};
  for (uint16_t& w : words) ref.Value(w);
  uint16_t stir = StirTime.GetValue(), probe = ProbeTime.GetValue(), pump = PumpSpeed.GetValue(),
           rinsePump = RinsePumpSpeed.GetValue(), cycles = RinseCycles.GetValue();
  double ending = EndingPercent.GetValue();
  ref.Value(stir);
  ref.Value(probe);
  ref.Value(ending);
  ref.Value(pump);
  ref.Value(rinsePump);
  ref.Value(cycles);
  ref.Value(MixStirSpeed);
  return ref.IsGood();
}

CReportDataItemBase* CVedezeAnalysisOptions::AddReportSection(CReportPageData& page, CReportDataItemBase* after,
                                                              bool labels) {
  auto table =
      CReportOptionsTable::CreateWithLabels(labels, &page, CFormattedText(CStr(static_cast<unsigned>(IDS_SECTION))), 75, 775);
  CReportDataItemBase* last = table->GetItem(after);
  AddShortRow(*table, 18348, StirTime);
  table->AddIdIdRow(18349, IDS_STIR_NAME0 + 2u * StirSpeed);
  AddShortRow(*table, 18350, ProbeTime);
  table->AddBoolRow(18351, StopAtMassPercent != 0);
  AddReportValueRowById(*table, 18352, EndingPercent, nullptr);
  AddShortRow(*table, 18353, NumberOfTests);
  table->AddBoolRow(18354, LeavePumpOn != 0);
  table->AddBoolRow(18355, WaitForTemperature != 0);
  table->AddIntRow(18356, MixStirSpeed, nullptr);
  AddShortRow(*table, 18357, PumpSpeed);
  table->AddIdIdRow(18358, IDS_BUBBLE_NAME0 + 2u * BubbleDetection);
  table->AddBoolRow(18359, RinseSwitch != 0);
  table->AddIdIdRow(18360, IDS_RINSE_NAME0 + 2u * RinseType);
  AddShortRow(*table, 18361, RinseCycles);
  AddShortRow(*table, 18362, RinsePumpSpeed);
  return last;
}

}  // namespace NPartlib
