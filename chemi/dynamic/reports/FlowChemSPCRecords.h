// The SPC records of one flow-chemisorption sample file: a record for the
// sample, one per experiment and one per peak, each linked to the record
// above it so that a peak reads its experiment's and its sample's values
// through the links. Only the report types that a chosen variable needs are
// computed, and a record that holds nothing of its own is not kept.
//
// Variable ids 100 to 160 fall into source groups: 0 the sample (100), 1 the
// experiment (101, 102), 2 the loop calibration (103-109, 124, 125), 3 the
// peaks (110-125), 4 the pulse chemisorption (116, 117, 126-143, 160), 5 the
// BET report (144-152), 6 the heat of adsorption (153-159). Id 110 holds no
// value: its first parameter limits the number of peak records.
//
// A value that would need a division by zero is left unset rather than
// stored as a number no calculation produced.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/FileSpec.h"
#include "reports/spc/SPCData.h"
#include "reports/spc/SPCVarList.h"

class CActiveSurfacePeakCalc;
class CDynamicHeatCalc;
class CLoopCalCalc;
class CMultiExpBETCalc;

namespace NFlowChemSPC {

enum EGroup : int {
  kGroupSample = 0,
  kGroupExperiment = 1,
  kGroupLoop = 2,
  kGroupPeak = 3,
  kGroupPulse = 4,
  kGroupBET = 5,
  kGroupHeat = 6,
};

constexpr uint16_t kFirstId = 100;
constexpr uint16_t kLastId = 160;
constexpr uint16_t kPeakLimitId = 110;

// The groups an id belongs to (none outside 100 to 160).
std::set<int> GroupsOf(uint16_t id);

// The report-list ids of the sources in a sample's report list.
enum : uint16_t { kBETListId = 2001, kPulseListId = 2004, kHeatListId = 2005, kLoopListId = 2006 };

// The values of the loop-calibration result of an experiment (ids 103 to
// 109) and of its peak k (124, 125), and of the heat-of-adsorption fit
// (153 to 159); an id whose value needs a division by zero is absent.
std::map<uint16_t, double> LoopExperimentValues(const CLoopCalCalc& calc);
// The BET values of the sample record (148 to 152) from the regression over
// all experiments; none when it holds no point.
std::map<uint16_t, double> SampleBETValues(const CMultiExpBETCalc& calc);
std::map<uint16_t, double> LoopPeakValues(const CLoopCalCalc& calc, size_t k);
std::map<uint16_t, double> HeatValues(const CDynamicHeatCalc& calc);

// The values of the pulse-chemisorption result of an experiment (ids 126 to
// 143 and 160; the metal row 127 to 131 only for a result of one metal found
// in its table, 132 to 134 only with a metal record) and of its peak k
// (116, 117: only when the result has a point for every one of the
// experiment's `peaks` peaks).
std::map<uint16_t, double> PulseExperimentValues(const CActiveSurfacePeakCalc& calc, uint16_t peaks);
std::map<uint16_t, double> PulsePeakValues(const CActiveSurfacePeakCalc& calc, size_t k, uint16_t peaks);

// The records of one sample file; none when the file is missing, the sample
// cannot be read or holds no analysis (status 8).
std::vector<std::shared_ptr<CSPCData>> MakeSampleRecords(const CFileSpec& file,
                                                         const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars);

// What the last MakeSampleRecords ran: the sources computed, by group.
const std::set<int>& LastSourcesRun();

}  // namespace NFlowChemSPC
