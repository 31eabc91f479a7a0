#include "particle/ParticleModels.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "documents/SubsetOptions.h"

namespace {

// One option row: the id, then one value per model column. Option 8216 is
// the step the document container runs after a successful save; it stays
// off for every particle-sizing model.
struct SRow {
  int id;
  std::array<bool, 3> values;
};
constexpr std::array<SRow, 1> kRows = {{{8216, {false, false, false}}}};

}  // namespace

void RegisterParticleSizingModels(const CStr& displayName) {
  const std::array<CStr, 3> names = {CStr(u"Viva"), CStr(u"Vizi"), displayName};
  std::vector<std::shared_ptr<CSubsetOptions>> sets;
  for (size_t c = 0; c < names.size(); ++c) {
    std::vector<std::pair<int, bool>> flags;
    for (const SRow& row : kRows) flags.emplace_back(row.id, row.values[c]);
    sets.push_back(std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags(flags)));
  }
  for (size_t c = 0; c < names.size(); ++c) RegisterSubsetOptions(names[c], sets[c]);
  SelectSubsetOptions(displayName);
}
