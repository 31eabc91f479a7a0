// The gas-adsorption family's instrument model table: forty feature switches
// (ids 1024..1058 and 3072..3076), each on or off for ten groups of instrument
// models. The start-up turns the table into ten option sets, registers each
// under the names of its group's models and selects the set of the product.
// The records of a gas-adsorption sample then ask CSubsetOptions::IsOn.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Str.h"
#include "documents/SubsetOptions.h"

inline constexpr int kGasAdsModelGroups = 10;

struct SGasAdsOptionEntry {
  int32_t id;
  std::array<uint8_t, kGasAdsModelGroups> flags;  // 1 on, 0 off, per model group
};

struct SGasAdsModelName {
  const char16_t* name;
  int group;
};

// The forty entries in table order.
const std::vector<SGasAdsOptionEntry>& GasAdsOptionEntries();
// The sixteen model names in the order they are registered.
const std::vector<SGasAdsModelName>& GasAdsModelNames();

// One option set per group: set i holds every id of the entries with flag i
// (ids whose flag is 0 are present and off).
std::vector<std::shared_ptr<CSubsetOptions>> BuildModelSubsetOptions(const std::vector<SGasAdsOptionEntry>& entries);

// Registers the ten sets under the model names (merging into entries another
// table registered before) and selects the set of currentName; a name nothing
// registered leaves the current set as it was.
void BuildInstrumentModelTable(const CStr& currentName);
