#include "adsorptive/InstrumentModelTable.h"

namespace {

using F = std::array<uint8_t, kGasAdsModelGroups>;

// Groups: 0..2 older static instruments, 3 the low-pressure physisorption
// line, 4..7 the newer analyzers, 8 the product editions (also samples no
// instrument wrote), 9 the combined degas unit.
const std::vector<SGasAdsOptionEntry> kEntries = {
    {1024, F{0, 0, 0, 0, 1, 1, 1, 0, 1, 0}}, {1025, F{1, 1, 1, 0, 1, 1, 1, 1, 1, 0}},
    {1026, F{0, 0, 0, 0, 0, 0, 0, 1, 0, 0}}, {1027, F{1, 1, 1, 0, 1, 1, 1, 1, 1, 0}},
    {1028, F{0, 0, 0, 0, 1, 1, 1, 0, 1, 0}}, {1029, F{0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    {1030, F{0, 0, 0, 1, 0, 0, 0, 0, 0, 0}}, {1031, F{0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    {1032, F{0, 0, 0, 1, 0, 0, 0, 0, 0, 0}}, {1033, F{1, 1, 1, 0, 1, 1, 1, 1, 1, 0}},
    {1034, F{1, 1, 1, 0, 1, 1, 0, 1, 1, 0}}, {1035, F{1, 1, 1, 0, 1, 1, 1, 1, 1, 0}},
    {1036, F{0, 0, 0, 1, 1, 1, 1, 1, 1, 0}}, {1037, F{1, 1, 1, 0, 1, 1, 1, 1, 1, 0}},
    {1038, F{0, 0, 0, 0, 0, 0, 1, 1, 0, 0}}, {1039, F{1, 1, 1, 0, 1, 1, 0, 1, 1, 0}},
    {1040, F{0, 0, 0, 1, 1, 1, 1, 1, 1, 0}}, {1041, F{0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
    {1042, F{0, 0, 0, 0, 0, 0, 0, 1, 0, 0}}, {1043, F{1, 1, 1, 0, 0, 0, 0, 1, 0, 0}},
    {1044, F{0, 0, 0, 1, 1, 1, 1, 1, 1, 0}}, {1045, F{0, 0, 0, 0, 1, 1, 1, 1, 0, 0}},
    {1046, F{0, 0, 0, 0, 0, 0, 0, 1, 0, 0}}, {1047, F{0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
    {1048, F{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}}, {1049, F{1, 1, 1, 0, 1, 1, 0, 0, 1, 0}},
    {1050, F{0, 1, 0, 0, 0, 0, 0, 0, 0, 1}}, {1051, F{1, 0, 1, 0, 1, 1, 0, 0, 1, 0}},
    {1052, F{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, {1053, F{0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    {1054, F{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}}, {1055, F{0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    {1056, F{0, 0, 0, 0, 1, 1, 0, 0, 0, 0}}, {1057, F{0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
    {1058, F{0, 0, 0, 0, 0, 0, 0, 1, 0, 0}}, {3072, F{0, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
    {3073, F{1, 1, 0, 0, 1, 0, 0, 0, 0, 0}}, {3074, F{0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
    {3075, F{0, 0, 1, 0, 0, 0, 0, 0, 0, 1}}, {3076, F{0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
};

const std::vector<SGasAdsModelName> kNames = {
    {u"Vorb", 0}, {u"Drux", 0}, {u"Felk", 1},     {u"Gorv", 2},     {u"Jolm", 4},    {u"Murv", 4},
    {u"Nolb", 5}, {u"Cosp", 6}, {u"Hilp", 6},     {u"Jorb", 6},     {u"Dobz", 7},    {u"Rizadevo", 8},
    {u"Zadoravo", 8}, {u"Pavrune", 3}, {u"Rozb", 3}, {u"Ostrelle", 9},
};

}  // namespace

const std::vector<SGasAdsOptionEntry>& GasAdsOptionEntries() { return kEntries; }
const std::vector<SGasAdsModelName>& GasAdsModelNames() { return kNames; }

std::vector<std::shared_ptr<CSubsetOptions>> BuildModelSubsetOptions(const std::vector<SGasAdsOptionEntry>& entries) {
  std::vector<std::shared_ptr<CSubsetOptions>> sets;
  sets.reserve(kGasAdsModelGroups);
  for (int g = 0; g < kGasAdsModelGroups; ++g) {
    std::vector<std::pair<int, bool>> pairs;
    pairs.reserve(entries.size());
    for (const SGasAdsOptionEntry& e : entries) pairs.emplace_back(e.id, e.flags[static_cast<size_t>(g)] == 1);
    sets.push_back(std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags(pairs)));
  }
  return sets;
}

void BuildInstrumentModelTable(const CStr& currentName) {
  const std::vector<std::shared_ptr<CSubsetOptions>> sets = BuildModelSubsetOptions(kEntries);
  // The registry copies a new name's set and merges into an existing one.
  for (const SGasAdsModelName& n : kNames) RegisterSubsetOptions(CStr(n.name), sets[static_cast<size_t>(n.group)]);
  SelectSubsetOptions(currentName);
}
