// Reflection of the static-chemisorption records: the members of each
// record by label, registered at start-up for the record views and exports.
#include "chemi/static/AnalysisOptions.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/EvacuationOptions.h"
#include "chemi/static/PrepTasks.h"
#include "chemi/static/PreparationOptions.h"
#include "core/Meta.h"

namespace {

using NMeta::MakeMemberMeta;
using NMeta::SMemberLabel;

void RegisterStatChemMeta() {
  NMeta::Register<CEvacuationOptions>({
      MakeMemberMeta<CEvacuationOptions, DEvacRate>(SMemberLabel(u"Rate"), &CEvacuationOptions::rate),
      MakeMemberMeta<CEvacuationOptions, DEvacPress>(SMemberLabel(u"Pressure"), &CEvacuationOptions::pressure),
      MakeMemberMeta<CEvacuationOptions, DVacuumLevel>(SMemberLabel(u"Vacuum level"),
                                                       &CEvacuationOptions::vacuumLevel),
      MakeMemberMeta<CEvacuationOptions, DVacSet>(SMemberLabel(u"Vacuum set point"),
                                                  &CEvacuationOptions::vacuumSetPoint),
      MakeMemberMeta<CEvacuationOptions, double>(SMemberLabel(u"Time"), &CEvacuationOptions::time),
      MakeMemberMeta<CEvacuationOptions, int16_t>(SMemberLabel(u"Time unit"), &CEvacuationOptions::timeUnit),
      MakeMemberMeta<CEvacuationOptions, uint16_t>(SMemberLabel(u"Flag"), &CEvacuationOptions::flag),
  });
  using NChemStat::CDosingOptions;
  using NChemStat::CFreeSpaceOptions;
  using NChemStat::CTemperatureOptions;
  using NChemStat::CTerminationOptions;
  NMeta::Register<CFreeSpaceOptions>({
      MakeMemberMeta<CFreeSpaceOptions, uint16_t>(SMemberLabel(u"Mode"), &CFreeSpaceOptions::mode),
      MakeMemberMeta<CFreeSpaceOptions, DManualFreespace>(SMemberLabel(u"Value 1"), &CFreeSpaceOptions::value1),
      MakeMemberMeta<CFreeSpaceOptions, DManualFreespace>(SMemberLabel(u"Value 2"), &CFreeSpaceOptions::value2),
      MakeMemberMeta<CFreeSpaceOptions, DManualFreespace>(SMemberLabel(u"Value 3"), &CFreeSpaceOptions::value3),
      MakeMemberMeta<CFreeSpaceOptions, DManualFreespace>(SMemberLabel(u"Value 4"), &CFreeSpaceOptions::value4),
      MakeMemberMeta<CFreeSpaceOptions, DEvacuationTime>(SMemberLabel(u"Time"), &CFreeSpaceOptions::time),
  });
  NMeta::Register<CDosingOptions>({
      MakeMemberMeta<CDosingOptions, DAbsPressTolerance>(SMemberLabel(u"Absolute tolerance"),
                                                         &CDosingOptions::absoluteTolerance),
      MakeMemberMeta<CDosingOptions, DRelPressTolerance>(SMemberLabel(u"Relative tolerance"),
                                                         &CDosingOptions::relativeTolerance),
      MakeMemberMeta<CDosingOptions, uint16_t>(SMemberLabel(u"Maximum volume increment on"),
                                               &CDosingOptions::maxVolumeIncrementFlag),
      MakeMemberMeta<CDosingOptions, DMaxVolumeInc>(SMemberLabel(u"Maximum volume increment"),
                                                    &CDosingOptions::maxVolumeIncrement),
      MakeMemberMeta<CDosingOptions, uint16_t>(SMemberLabel(u"Low-pressure dosing"),
                                               &CDosingOptions::lowPressureDosing),
      MakeMemberMeta<CDosingOptions, DDoseIncrement>(SMemberLabel(u"Dose increment"), &CDosingOptions::doseIncrement),
      MakeMemberMeta<CDosingOptions, DDoseDelay>(SMemberLabel(u"Dose delay"), &CDosingOptions::doseDelay),
      MakeMemberMeta<CDosingOptions, DEquilibrationDelay>(SMemberLabel(u"First equilibration delay"),
                                                          &CDosingOptions::firstDelay),
      MakeMemberMeta<CDosingOptions, DEquilibrationDelay>(SMemberLabel(u"Second equilibration delay"),
                                                          &CDosingOptions::secondDelay),
  });
  NMeta::Register<CTerminationOptions>({
      MakeMemberMeta<CTerminationOptions, uint16_t>(SMemberLabel(u"Backfill"), &CTerminationOptions::backfill),
      MakeMemberMeta<CTerminationOptions, uint16_t>(SMemberLabel(u"Second flag"), &CTerminationOptions::secondFlag),
  });
  NMeta::Register<CTemperatureOptions>({
      MakeMemberMeta<CTemperatureOptions, uint16_t>(SMemberLabel(u"Mode"), &CTemperatureOptions::mode),
      MakeMemberMeta<CTemperatureOptions, DTaskTemperature>(SMemberLabel(u"First temperature"),
                                                            &CTemperatureOptions::firstTemperature),
      MakeMemberMeta<CTemperatureOptions, DTaskHeatingRate>(SMemberLabel(u"Heating rate"),
                                                            &CTemperatureOptions::heatingRate),
      MakeMemberMeta<CTemperatureOptions, DTaskTemperature>(SMemberLabel(u"Second temperature"),
                                                            &CTemperatureOptions::secondTemperature),
  });
  NMeta::Register<CPreparationOptions>({
      MakeMemberMeta<CPreparationOptions, uint16_t>(SMemberLabel(u"First switch"), &CPreparationOptions::firstSwitch),
      MakeMemberMeta<CPreparationOptions, CEvacuationOptions>(SMemberLabel(u"Evacuation"),
                                                              &CPreparationOptions::evacuation),
      MakeMemberMeta<CPreparationOptions, uint16_t>(SMemberLabel(u"Task list"), &CPreparationOptions::taskListSwitch),
  });
  NMeta::Register<CChemStatReportOptions>({
      MakeMemberMeta<CChemStatReportOptions, uint16_t>(SMemberLabel(u"Filler rod"), &CChemStatReportOptions::fillerRod),
      MakeMemberMeta<CChemStatReportOptions, DInsideDiameterOfFillerRod>(SMemberLabel(u"Filler rod diameter"),
                                                                         &CChemStatReportOptions::fillerRodDiameter),
  });
  NMeta::Register<FlowTask>({
      MakeMemberMeta<FlowTask, DFlowRate>(SMemberLabel(u"Flow rate"), &FlowTask::flowRate),
      MakeMemberMeta<FlowTask, DTaskDuration>(SMemberLabel(u"Duration"), &FlowTask::duration),
      MakeMemberMeta<FlowTask, uint16_t>(SMemberLabel(u"Flow option"), &FlowTask::flowOption),
  });
  NMeta::Register<SoakTask>({
      MakeMemberMeta<SoakTask, DTaskDuration>(SMemberLabel(u"Duration"), &SoakTask::duration),
      MakeMemberMeta<SoakTask, DPressureMin>(SMemberLabel(u"Minimum pressure"), &SoakTask::minimumPressure),
  });
  NMeta::Register<LeakTask>({
      MakeMemberMeta<LeakTask, DLeakOutgasRate>(SMemberLabel(u"Outgas rate limit"), &LeakTask::outgasRate),
  });
}

[[maybe_unused]] const bool g_statChemMeta = (RegisterStatChemMeta(), true);

}  // namespace
