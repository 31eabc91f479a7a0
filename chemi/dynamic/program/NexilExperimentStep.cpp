#include "chemi/dynamic/program/NexilExperimentStep.h"

#include "chemi/dynamic/LegacyChemRecords.h"
#include "chemi/dynamic/program/NexilCalibrationSteps.h"
#include "chemi/dynamic/program/NexilServiceTestStep.h"
#include "core/FormatText.h"

namespace NFlowNexil {

namespace {

class CNewExperimentConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CNewExperimentConfig(const CNewExperiment* e) : flow_(e->GetFlow().CreateConfigurator()) {}
  CStr& GetFirstGas(CStr& out) const override { return flow_->GetFirstGas(out); }
  CStr& GetSecondGas(CStr& out) const override { return flow_->GetSecondGas(out); }
  CStr& GetThirdGas(CStr& out) const override { return flow_->GetThirdGas(out); }
  bool& GetVapor(bool& out) const override { return flow_->GetVapor(out); }

 private:
  std::unique_ptr<CTaskConfig::CConfigurator> flow_;
};

}  // namespace

CNewExperiment::CNewExperiment(CCoordSubset* owner, std::weak_ptr<MetalTable> source)
    : CNexilTask(owner), zones(owner), flow(owner), output(owner), source_(std::move(source)) {
  Reset();
}

void CNewExperiment::ForcePressureSelection() {
  if (!PressureVariant()) return;
  firstSelection = kPressureFirstSelection;
  firstSelectionOn = 1;
}

void CNewExperiment::Reset() {
  zones.Reset();
  flow.Reset();
  output.Reset();
  integration.Reset();
  name = CStr();
  experimentType = 5;
  const bool pressure = PressureVariant();
  firstSelection = pressure ? kPressureFirstSelection : 1;
  secondSelection = pressure ? 1 : 2;
  firstSelectionOn = 1;
  secondSelectionOn = 0;
  experimentFlag1 = 1;
  experimentFlag2 = 0;
  if (std::shared_ptr<MetalTable> s = source_.lock()) metals = *s;
  else metals = MetalTable();
}

uint16_t CNewExperiment::ConvertOldSelection(uint16_t s) {
  if (s == 5 || s == 6 || s == 16 || s == 24 || s == 25 || (s >= 47 && s <= 52)) return 0;
  if (s >= 7 && s <= 9) return s - 2;
  if (s >= 10 && s <= 12) return s - 1;
  if (s >= 26 && s <= 46) return s - 2;
  if (s >= 53) return s - 8;
  return s;
}

bool CNewExperiment::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  ReadV(is, experimentType);
  ReadV(is, firstSelection);
  ReadV(is, secondSelection);
  ReadV(is, firstSelectionOn);
  ReadV(is, secondSelectionOn);
  if (!is.good()) return false;
  if (v < 7) name.ReadAnsi(is, 51);
  else name.Read(is);
  if (!(is.good() && zones.Load(is) && flow.Load(is) && output.Load(is) && integration.Load(is))) return false;
  const bool pressure = PressureVariant();
  if (v == 5) {
    CChangePressureStep dropped(GetOwner());
    if (!dropped.Load(is)) return false;
    experimentFlag1 = 1;
    experimentFlag2 = 0;
    ReadV(is, experimentFlag1);
    ReadV(is, experimentFlag2);
  } else {
    if (v < 3) {
      if (!pressure) firstSelection = ConvertOldSelection(firstSelection);
      secondSelection = ConvertOldSelection(secondSelection);
    }
    if (!pressure && firstSelection == 0) {
      firstSelection = 1;
      firstSelectionOn = 0;
    }
    if (!pressure && secondSelection == 0) {
      secondSelection = 1;
      secondSelectionOn = 0;
    }
    experimentFlag1 = 1;
    experimentFlag2 = 0;
    if (v > 1) {
      ReadV(is, experimentFlag1);
      ReadV(is, experimentFlag2);
    }
  }
  metals = MetalTable();
  if (v > 6) {
    if (is.good() && !metals.Load(is)) return false;
  } else if (v >= 4 && is.good()) {
    CNexilxxMetalTable legacy;
    if (!legacy.Load(is)) return false;
    CopyToMetalTable(legacy, metals, {flow.firstGas, flow.secondGas, flow.thirdGas});
  }
  ForcePressureSelection();
  return is.good();
}

bool CNewExperiment::Write(std::ostream& os) {
  for (uint16_t w : {experimentType, firstSelection, secondSelection, firstSelectionOn, secondSelectionOn})
    WriteV(os, w);
  if (os.good()) name.Write(os);
  if (!(os.good() && zones.Save(os) && flow.Save(os) && output.Save(os) && integration.Save(os))) return false;
  WriteV(os, experimentFlag1);
  WriteV(os, experimentFlag2);
  if (os.good() && !metals.Save(os)) return false;
  return os.good();
}

bool CNewExperiment::IsValidAtPosition(const CChemLibTaskList& list, int index) const {
  if (list.GetCount() == 1 || index == 0) return true;
  const CChemLibTaskBase* at = list.GetItem(index);
  return at && (IsExperimentOpenerCode(at->GetTypeCode()) || at->GetTypeCode() == kCodeDone);
}

std::unique_ptr<CChemLibTaskBase> CNewExperiment::CreateNew(CCoordSubset* owner) const {
  auto s = std::make_unique<CNewExperiment>(owner, source_);
  s->AssignFrom(*this);
  return s;
}

CChemLibTaskBase& CNewExperiment::AssignFrom(const CChemLibTaskBase& o) {
  if (&o == this) return *this;
  CChemLibTaskBase::AssignFrom(o);
  const auto* e = dynamic_cast<const CNewExperiment*>(&o);
  if (!e) return *this;
  zones.AssignFrom(e->zones);
  flow.AssignFrom(e->flow);
  output.AssignFrom(e->output);
  integration.CopyFrom(e->integration);
  name = e->name;
  experimentType = e->experimentType;
  firstSelection = e->firstSelection;
  firstSelectionOn = e->firstSelectionOn;
  secondSelection = e->secondSelection;
  secondSelectionOn = e->secondSelectionOn;
  experimentFlag1 = e->experimentFlag1;
  experimentFlag2 = e->experimentFlag2;
  ForcePressureSelection();
  return *this;
}

bool CNewExperiment::CopyParametersTo(CChemLibTaskBase& other, bool sameTypeOnly) const {
  if (&other == this) return false;
  const uint16_t code = other.GetTypeCode();
  bool copied = false;
  if (code == GetTypeCode() || code == kCodeGasLevelCal || code == kCodeLoopCal || code == kCodeVaporCal) {
    if (auto* e = dynamic_cast<CNewExperiment*>(&other)) {
      e->AssignFrom(*this);
      e->metals = metals;
      copied = true;
      if (sameTypeOnly) return true;
    }
  }
  switch (code) {
    case kCodeZoneTemps: return zones.CopyParametersTo(other, sameTypeOnly);
    case kCodeOutput: return output.CopyParametersTo(other, sameTypeOnly);
    case kCodeFlow:
    case kCodeValve: return flow.CopyParametersTo(other, sameTypeOnly);
    default: return copied;
  }
}

CStr CNewExperiment::GetParameterText() const {
  const CStr type = experimentType <= 5 ? CStr(IDS_TYPE_FIRST + 2u * experimentType) : CStr();
  return FormatTextWith(CStr(IDS_TEXT), type, name, flow.GetGasText(), flow.GetValveText());
}

CReportDataItemBase* CNewExperiment::AddReportItems(CReportPageData* page, bool titles, int number,
                                                    CReportDataItemBase* last) const {
  if (experimentType != kMetalType) return last;
  return AddStoichiometryTable(metals, number, page, last, titles);
}

std::unique_ptr<CTaskConfig::CConfigurator> CNewExperiment::CreateConfigurator() const {
  return std::make_unique<CNewExperimentConfig>(this);
}

}  // namespace NFlowNexil

namespace NFlowNexil {

void AddNexilPrototypes(CChemLibTaskList& p, CCoordSubset* record, const std::shared_ptr<MetalTable>& metals,
                        bool pressureVariant) {
  p.Append(std::make_shared<CDone>(record));
  p.Append(std::make_shared<CNewExperiment>(record, metals));
  p.Append(std::make_shared<CZoneTemps>(record));
  p.Append(std::make_shared<CFlow>(record));
  p.Append(std::make_shared<COutput>(record));
  p.Append(std::make_shared<CTempRamp>(record));
  p.Append(std::make_shared<CDose>(record));
  p.Append(std::make_shared<CWait>(record));
  p.Append(std::make_shared<CStartRec>(record));
  p.Append(std::make_shared<CStopRec>(record));
  p.Append(std::make_shared<CStartRpt>(record));
  p.Append(std::make_shared<CStopRpt>(record));
  if (!pressureVariant) p.Append(std::make_shared<CGasLevelCal>(record, metals));
  p.Append(std::make_shared<CLoopCal>(record, metals));
  p.Append(std::make_shared<CServiceTest>(record));
  p.Append(std::make_shared<CDDECommand>(record));
  p.Append(std::make_shared<CValve>(record));
  if (pressureVariant) p.Append(std::make_shared<CChangePressureStep>(record));
  else p.Append(std::make_shared<CVaporCal>(record, metals));
}

}  // namespace NFlowNexil
