#include "chemi/dynamic/program/ExperimentStepSource.h"

#include "chemi/dynamic/FlowChemReportList.h"
#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/FlowChemSampleGases.h"
#include "chemi/dynamic/program/NexilExperimentStep.h"
#include "chemi/dynamic/program/NexilSteps.h"
#include "chemi/dynamic/program/VostrikTask.h"

std::vector<SExperimentStepView> ReadProgramStepViews(const CCoordSubset& analysisConditions) {
  std::vector<SExperimentStepView> views;
  const auto* conditions = dynamic_cast<const CChemLibAnalysisConditions*>(&analysisConditions);
  const CChemLibTaskList* list = conditions ? conditions->GetTaskList() : nullptr;
  if (!list) return views;
  for (const CChemLibTaskList::StepPtr& step : *list) {
    SExperimentStepView v;
    v.typeCode = step->GetTypeCode();
    v.startsExperiment = step->StartsExperiment();
    // The first generation keeps its flow settings in the new-experiment
    // steps (and the calibrations made from them) and in the flow step: the
    // gas-not-vapour word is 0 for a vapour, the inject word puts the loop
    // stream into the carrier stream.
    if (const auto* opener = dynamic_cast<const NFlowNexil::CNewExperiment*>(step.get())) {
      v.kind = SExperimentStepView::kNewExperiment;
      v.gasNotVapor = opener->GetFlow().vapor != NFlowNexil::kVaporPath;
      v.loopFlow = opener->GetFlow().inject != 0;
    } else if (const auto* flow = dynamic_cast<const NFlowNexil::CFlow*>(step.get())) {
      v.kind = SExperimentStepView::kFlow;
      v.gasNotVapor = flow->vapor != NFlowNexil::kVaporPath;
      v.loopFlow = flow->inject != 0;
    }
    // The second generation answers through its configurator.
    if (const auto* config = dynamic_cast<const NFlowVostrik::CTaskConfig*>(step.get()))
      if (auto c = config->CreateConfigurator()) v.configuratorLoopFlow = c->IsLoopSelected();
    views.push_back(v);
  }
  return views;
}

std::vector<std::string> ReadSampleAdsorptiveJson(CFlowChemSample& sample) {
  CGasDescriptionSet set;
  sample.CollectGasDescriptions(set);
  std::vector<std::string> texts;
  set.GetAdsorptiveJson(texts);
  return texts;
}

void InstallProgramExperimentStepSource() {
  SetExperimentStepSource(&ReadProgramStepViews);
  NFlowChem::SetAdsorptiveJsonSource(&ReadSampleAdsorptiveJson);
}
