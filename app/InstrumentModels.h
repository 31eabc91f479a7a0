// The instrument model registry: the built-in tables that say which optional
// record and editor features (option ids 8192..8217 on/off, 8218 a number)
// each instrument model or program edition has. RegisterInstrumentModels
// registers an option set under every model name; it runs once at start-up,
// before the families register their own sets.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "documents/SubsetOptions.h"

inline constexpr uint32_t kFirstFlagOption = 8192;
inline constexpr uint32_t kLastFlagOption = 8217;
inline constexpr size_t kFlagOptionRows = kLastFlagOption - kFirstFlagOption + 1;  // 26
inline constexpr uint32_t kModelValueOption = 8218;

// One row of a model table: an option id and one entry per column (a column
// stands for a group of models).
template <typename Entry, size_t Columns>
struct SOptionRow {
  uint32_t id;
  std::array<Entry, Columns> entries;
};

// One option set per column, in column order, from the (id, entry) pairs of
// every row: flag bytes go into the on/off map (every id present, on only for
// flag 1), 32-bit entries into the value map (present even when 0).
template <typename Entry, size_t Columns>
std::vector<std::shared_ptr<CSubsetOptions>> BuildColumnSubsetOptions(const std::vector<SOptionRow<Entry, Columns>>& rows) {
  std::vector<std::shared_ptr<CSubsetOptions>> sets;
  for (size_t c = 0; c < Columns; ++c) {
    if constexpr (sizeof(Entry) == 1) {
      std::vector<std::pair<int, bool>> pairs;
      for (const auto& r : rows) pairs.emplace_back(static_cast<int>(r.id), r.entries[c] == 1);
      sets.push_back(std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags(pairs)));
    } else {
      std::vector<std::pair<int, int32_t>> pairs;
      for (const auto& r : rows) pairs.emplace_back(static_cast<int>(r.id), static_cast<int32_t>(r.entries[c]));
      sets.push_back(std::make_shared<CSubsetOptions>(CSubsetOptions::FromValues(pairs)));
    }
  }
  return sets;
}

void RegisterInstrumentModels();
void RegisterGasAdsModels();
void RegisterChemiModels();
void RegisterFlowChemiModels();
void RegisterCombinedModels();
