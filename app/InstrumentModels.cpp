#include "app/InstrumentModels.h"

#include <initializer_list>
#include <vector>
#include <utility>

namespace {

// A column of a flag table as the options it has on: single ids and ranges
// (first, last), both ends included.
struct SColumn {
  std::vector<const char16_t*> names;
  std::vector<std::pair<uint32_t, uint32_t>> on;
};

constexpr std::pair<uint32_t, uint32_t> R(uint32_t first, uint32_t last) { return {first, last}; }
constexpr std::pair<uint32_t, uint32_t> O(uint32_t id) { return {id, id}; }

// The 26 rows of a flag table, built from its columns.
template <size_t Columns>
std::vector<SOptionRow<uint8_t, Columns>> FlagRows(const std::array<SColumn, Columns>& columns) {
  std::vector<SOptionRow<uint8_t, Columns>> rows;
  for (uint32_t id = kFirstFlagOption; id <= kLastFlagOption; ++id) {
    SOptionRow<uint8_t, Columns> row{id, {}};
    for (size_t c = 0; c < Columns; ++c)
      for (const auto& [first, last] : columns[c].on)
        if (id >= first && id <= last) row.entries[c] = 1;
    rows.push_back(row);
  }
  return rows;
}

template <size_t Columns>
void RegisterFlagTable(const std::array<SColumn, Columns>& columns, std::initializer_list<size_t> order) {
  auto sets = BuildColumnSubsetOptions(FlagRows(columns));
  for (size_t c : order)
    for (const char16_t* name : columns[c].names) RegisterSubsetOptions(CStr(name), sets[c]);
}

}  // namespace

void RegisterGasAdsModels() {
  static const std::array<SColumn, 10> columns = {{
      {{u"Vorb", u"Drux"},
       {O(8192), O(8194), R(8196, 8200), O(8202), O(8204), O(8206), O(8209), R(8212, 8213), R(8216, 8217)}},
      {{u"Felk"},
       {O(8192), O(8194), R(8196, 8197), R(8199, 8200), O(8202), O(8204), O(8206), O(8208), R(8212, 8213),
        R(8216, 8217)}},
      {{u"Gorv"}, {O(8192), O(8194), R(8196, 8200), O(8204), O(8206), O(8209), R(8212, 8213), R(8216, 8217)}},
      {{u"Pavrune", u"Rozb"}, {R(8196, 8197), O(8209), R(8216, 8217)}},
      {{u"Jolm", u"Murv"},
       {O(8192), O(8194), R(8196, 8199), O(8201), O(8204), O(8206), O(8209), R(8212, 8213), R(8216, 8217)}},
      {{u"Nolb"}, {O(8192), O(8194), R(8196, 8199), O(8201), O(8204), O(8206), O(8209), R(8212, 8213), O(8216)}},
      {{u"Cosp", u"Hilp", u"Jorb"}, {O(8194), R(8196, 8200), O(8204), R(8209, 8210), R(8212, 8213), O(8216)}},
      {{u"Dobz"},
       {R(8192, 8195), O(8197), R(8199, 8204), R(8206, 8207), R(8212, 8213), R(8215, 8216)}},
      {{u"Rizadevo", u"Zadoravo"},
       {O(8192), R(8194, 8200), O(8202), O(8204), O(8206), O(8209), R(8212, 8213), R(8215, 8216)}},
      {{u"Ostrelle"}, {}},
  }};
  // Columns 3 and 9 are registered last.
  RegisterFlagTable(columns, {0, 1, 2, 4, 5, 6, 7, 8, 3, 9});
}

void RegisterChemiModels() {
  static const std::array<SColumn, 4> columns = {{
      {{u"VorbChemi", u"DruxChemi"}, {O(8194), R(8196, 8197), O(8206), O(8213), O(8217)}},
      {{u"Wruz", u"Gwup"}, {R(8193, 8194), R(8196, 8197), O(8199), R(8212, 8213)}},
      {{u"Dobz Chemi"},
       {R(8193, 8195), O(8197), O(8199), O(8202), O(8204), R(8206, 8207), R(8212, 8213), O(8215)}},
      {{u"Zadoravo Chemi"}, {R(8193, 8197), O(8199), R(8202, 8204), R(8206, 8207), R(8212, 8213), O(8215)}},
  }};
  RegisterFlagTable(columns, {0, 1, 2, 3});
}

void RegisterFlowChemiModels() {
  static const std::array<SColumn, 6> columns = {{
      {{u"Tizk", u"Yelk", u"Zorp", u"Zorp Zadoravo"},
       {O(8193), R(8195, 8197), O(8199), O(8202), O(8205), O(8211), R(8213, 8214)}},
      {{u"Jevk", u"Jevk Zadoravo"}, {O(8193), R(8195, 8197), O(8199), O(8202), O(8205), O(8211), R(8213, 8214)}},
      {{u"Tvor"}, {R(8195, 8197), O(8199), O(8202), O(8205), O(8211), R(8213, 8214), O(8217)}},
      {{u"Dobz Dynamic Chemi"}, {R(8193, 8196), O(8199), R(8202, 8204), R(8206, 8207), R(8211, 8215)}},
      {{u"Breakthrough"}, {R(8195, 8196), O(8199), O(8213)}},
      {{u"Zadoravo Dynamic Chemi"},
       {O(8193), R(8195, 8197), O(8199), R(8202, 8204), R(8206, 8207), R(8211, 8215)}},
  }};
  RegisterFlagTable(columns, {0, 1, 2, 3, 4, 5});
}

void RegisterCombinedModels() {
  struct SValueColumn {
    std::vector<const char16_t*> names;
    uint32_t value;
  };
  static const std::array<SValueColumn, 18> columns = {{
      {{u"Vorb", u"Drux"}, 0},
      {{u"VorbChemi", u"DruxChemi"}, 0},
      {{u"Felk"}, 0},
      {{u"Gorv"}, 0},
      {{u"Pavrune", u"Rozb"}, 0},
      {{u"Jolm", u"Murv"}, 0},
      {{u"Nolb"}, 6},
      {{u"Wruz", u"Gwup"}, 0},
      {{u"Tizk", u"Yelk", u"Zorp", u"Jevk", u"Tvor"}, 0},
      {{u"Cosp", u"Hilp", u"Jorb"}, 0},
      {{u"Dobz"}, 3},
      {{u"Dobz Chemi"}, 3},
      {{u"Dobz Dynamic Chemi"}, 3},
      {{u"Breakthrough"}, 0},
      {{u"Rizadevo", u"Zadoravo"}, 3},
      {{u"Zadoravo Chemi"}, 3},
      {{u"Zadoravo Dynamic Chemi"}, 3},
      {{u"Ostrelle"}, 0},
  }};
  SOptionRow<uint32_t, 18> row{kModelValueOption, {}};
  for (size_t c = 0; c < columns.size(); ++c) row.entries[c] = columns[c].value;
  auto sets = BuildColumnSubsetOptions(std::vector<SOptionRow<uint32_t, 18>>{row});
  for (size_t c = 0; c < columns.size(); ++c)
    for (const char16_t* name : columns[c].names) RegisterSubsetOptions(CStr(name), sets[c]);
}

void RegisterInstrumentModels() {
  RegisterGasAdsModels();
  RegisterChemiModels();
  RegisterFlowChemiModels();
  RegisterCombinedModels();
}
