// The prototype lists of the step families, chosen by the model code of the
// record's document. A family whose steps are still to come has no
// prototypes: its programs cannot be read (the read names the first step
// code it meets) and are never replaced by an empty one.
#include <memory>

#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/NexilExperimentStep.h"
#include "chemi/dynamic/program/TvorAnalysisSteps.h"
#include "chemi/dynamic/program/TvorCalibrationSteps.h"
#include "chemi/dynamic/program/TvorExperimentStep.h"
#include "chemi/dynamic/program/TvorInstrumentSettingsStep.h"
#include "chemi/dynamic/program/TvorMarkerSteps.h"
#include "chemi/dynamic/program/TvorTrapRegenerationStep.h"
#include "chemi/dynamic/program/VostrikSteps.h"
#include "documents/SampleBase.h"

namespace {

enum : unsigned { IDS_MODEL_NOVK = 22856, IDS_MODEL_RUVK = 22857, IDS_MODEL_TVOR = 22858 };

std::shared_ptr<MetalTable> DefaultMetalTable(std::shared_ptr<MetalTable> given) {
  if (given) return given;
  auto* def = dynamic_cast<NFlowChem::CSampleInfo*>(
      GetDefaultSample(901) ? GetDefaultSample(901)->GetSampleInfo() : nullptr);
  return def ? def->GetMetalTable() : nullptr;
}

void AddTvorPrototypes(CChemLibTaskList& p, CCoordSubset* record, const std::shared_ptr<MetalTable>& metals) {
  using namespace NFlowTvor;
  p.Append(std::make_shared<CInstrumentSettingsStep>(record, true));
  p.Append(std::make_shared<CExperimentStep>(record, metals));
  p.Append(std::make_shared<CGasCalStep>(record));
  p.Append(std::make_shared<CLoopCalStep>(record));
  p.Append(std::make_shared<CTrapRegenerationStep>(record));
  p.Append(std::make_shared<CVaporCalStep>(record, 0));
  p.Append(std::make_shared<CVaporCalStep>(record, 1));
  p.Append(std::make_shared<CDoseStep>(record));
  p.Append(std::make_shared<CInstrumentSettingsStep>(record, false));
  p.Append(std::make_shared<CStartRecordStep>(record));
  p.Append(std::make_shared<CStartRepeatStep>(record));
  p.Append(std::make_shared<CStopRecord>(record));
  p.Append(std::make_shared<CStopRepeat>(record));
  p.Append(std::make_shared<CTempRampStep>(record));
  p.Append(std::make_shared<CWaitStep>(record));
  p.Append(std::make_shared<CZeroMFCStep>(record));
  p.AddModelEntry(kNovk, CStr(IDS_MODEL_NOVK));
  p.AddModelEntry(kRuvk, CStr(IDS_MODEL_RUVK));
  p.AddModelEntry(kTvor, CStr(IDS_MODEL_TVOR));
}

}  // namespace

std::shared_ptr<CChemLibTaskList> MakeEmptyTaskList(CCoordSubset* record) {
  return std::make_shared<CChemLibTaskList>(record, nullptr);
}

std::shared_ptr<CChemLibTaskList> CreatePrototypeListForCode(int code, CCoordSubset* record,
                                                             std::shared_ptr<MetalTable> metals) {
  auto p = MakeEmptyTaskList(record);
  switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
      NFlowNexil::AddNexilPrototypes(*p, record, DefaultMetalTable(std::move(metals)), code >= 2);
      break;
    case 4:
      NFlowVostrik::AddVostrikPrototypes(*p, record, DefaultMetalTable(std::move(metals)));
      break;
    case 5:
      AddTvorPrototypes(*p, record, DefaultMetalTable(std::move(metals)));
      break;
    default:
      p->Append(std::make_shared<CBaseTermination>(record));
      break;
  }
  return p;
}

std::shared_ptr<CChemLibTaskList> CreatePrototypeList(CCoordSubset* record, std::shared_ptr<MetalTable> metals) {
  return CreatePrototypeListForCode(record ? GetModelCode(*record) : -1, record, std::move(metals));
}
