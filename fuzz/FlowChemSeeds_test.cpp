// Writes the seed corpus of the flow-chemisorption records target: the
// experiment record in older and current layouts and in the program's fresh
// form, the older list body, a recorded-data block, collected data of the
// first, middle and current versions, and the peak, fitted-peak, integration
// and selection records. Not part of the normal run: scripts/fuzz.sh --seeds
// runs it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "chemi/dynamic/SelectExperiment.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/FlowChemRecordBytes.h"
#include "tests/FlowChemSampleFile.h"

namespace {

namespace fc = zadtest::flowchem;

void Seed(const std::string& name, uint8_t kind, const std::string& bytes) {
  const std::string folder = plat::JoinPath(plat::testing::SourceDir(), "fuzz/corpus/flowchem_records");
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  ASSERT_EQ(plat::WriteFileAtomic(plat::JoinPath(folder, name), std::string(1, static_cast<char>(kind)) + bytes), 0);
}

}  // namespace

TEST(FuzzSeedsFlowChem, DISABLED_Write) {
  const fc::SExperiment e;
  for (uint8_t v : {1, 12, 18, 19, 27, 28}) Seed("experiment-v" + std::to_string(v), 0, fc::Experiment(e, v));
  for (uint8_t l : {2, 12}) Seed("list-body-L" + std::to_string(l), 1, fc::ExperimentListBody(e, l));
  Seed("recorded-block", 2, fc::RecordedBlock(40));
  fc::SCollected collected;
  for (uint8_t v : {1, 5, 10}) Seed("collected-v" + std::to_string(v), 3, fc::CollectedData(collected, v));
  Seed("peak-table", 4, fc::PeakTable({fc::SPeak{}, fc::SPeak{180000, 240000, 200000}}));
  Seed("fit-sets", 5, fc::FitSetTable({fc::SFitSet{}}));
  Seed("integration", 6, fc::Integration());
  CSelectExperiment select;
  std::ostringstream os(std::ios::binary);
  select.Save(os);
  Seed("select-experiment", 7, os.str());
}
