// Writes the seed corpus of the flow-chemisorption records target: the
// experiment record in older and current layouts and in the program's fresh
// form, the older list body, a recorded-data block, collected data of the
// first, middle and current versions, and the peak, fitted-peak, integration
// and selection records. Not part of the normal run: scripts/fuzz.sh --seeds
// runs it.
#include <gtest/gtest.h>

#include <cstring>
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

// The seeds of the recordings target: linked mass-spectrometer records of
// the current and two older tails, and raw streams of the older generation
// in each record size.
TEST(FuzzSeedsFlowChem, DISABLED_WriteSeries) {
  const std::string folder = plat::JoinPath(plat::testing::SourceDir(), "fuzz/corpus/flowchem_series");
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  auto seed = [&](const std::string& name, const std::string& bytes) {
    ASSERT_EQ(plat::WriteFileAtomic(plat::JoinPath(folder, name), bytes), 0);
  };
  for (uint8_t v : {1, 5, 6}) {
    fc::SMassSpecTail t;
    t.version = v;
    seed("mass-spec-tail-v" + std::to_string(v), std::string(1, '\0') + fc::MassSpecRecord(t));
  }
  for (uint8_t flags : {0, 1, 3, 0x13, 0x0F}) {
    std::string stream;
    const int aux = (flags & 1) + ((flags >> 1) & 1);
    const size_t bytes = 16 + 4 * aux - ((flags & 0x10) ? 4 : 0);
    for (uint32_t k = 0; k < 6; ++k) {
      std::string record(bytes, '\0');
      const uint32_t word = (100 * (k + 1)) | ((k % 3 == 0) ? 0x80000000u : 0u);
      std::memcpy(record.data(), &word, 4);
      const float values[5] = {25.0f + k, 0.5f * k, 0, 5.0f, 7.0f};
      std::memcpy(record.data() + 4, values, bytes - 4);
      stream += record;
    }
    seed("raw-stream-" + std::to_string(flags), std::string(1, '\1') + std::string(1, static_cast<char>(flags)) + stream);
  }
}
