#include "chemi/static/StatChemModels.h"

#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "documents/SubsetOptions.h"

namespace {

struct SOptionRow {
  int id;
  bool group[4];  // A, B, C, D
};

// Groups: A "VorbChemi", "DruxChemi"; B "Wruz", "Gwup"; C "Dobz Chemi";
// D "Zadoravo Chemi".
constexpr SOptionRow kRows[] = {
    {4096, {1, 0, 0, 1}}, {4097, {0, 1, 1, 1}}, {4098, {0, 1, 0, 1}}, {4099, {0, 1, 1, 1}}, {4100, {0, 1, 1, 1}},
    {4101, {0, 1, 1, 1}}, {4102, {1, 0, 0, 0}}, {4103, {0, 0, 1, 1}}, {4104, {0, 1, 0, 1}}, {4105, {0, 1, 1, 1}},
    {4106, {1, 0, 0, 0}}, {4107, {0, 1, 0, 0}}, {4108, {1, 0, 1, 1}}, {4109, {1, 0, 1, 1}}, {4110, {1, 0, 1, 1}},
    {4111, {0, 0, 1, 1}}, {4112, {0, 1, 1, 1}}, {4113, {0, 0, 1, 1}}, {4114, {1, 0, 1, 0}}, {4115, {1, 1, 0, 0}},
    {4116, {0, 0, 1, 1}}, {1039, {1, 1, 1, 1}}, {1029, {0, 0, 0, 0}}, {1046, {0, 0, 1, 1}}, {1045, {0, 1, 0, 0}},
    {1049, {1, 1, 0, 0}}, {1052, {1, 1, 0, 0}}, {3072, {0, 0, 1, 1}}, {3073, {1, 0, 0, 0}}, {3074, {0, 0, 0, 0}},
    {3075, {0, 0, 0, 0}}, {3076, {0, 0, 0, 0}},
};
static_assert(std::size(kRows) == 32);

struct SModel {
  const char16_t* name;
  int group;
};
constexpr SModel kModels[] = {{u"VorbChemi", 0}, {u"DruxChemi", 0}, {u"Wruz", 1},
                              {u"Gwup", 1},      {u"Dobz Chemi", 2}, {u"Zadoravo Chemi", 3}};

}  // namespace

void RegisterChemStatModels(const CStr& currentModel) {
  // One set per name: a set merged into an existing one must not reach the
  // other models of its group.
  for (const SModel& m : kModels) {
    std::vector<std::pair<int, bool>> flags;
    for (const SOptionRow& r : kRows) flags.emplace_back(r.id, r.group[m.group]);
    RegisterSubsetOptions(CStr(m.name), std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags(flags)));
  }
  SelectSubsetOptions(currentModel);
}
