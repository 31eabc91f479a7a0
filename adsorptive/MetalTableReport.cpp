// The report tables of the metal library: the loaded metals of a sample's
// information page (with each metal's stoichiometry block) and the rows of
// the active-metal result pages.
#include "adsorptive/MetalTable.h"

#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

enum : unsigned {
  IDS_METAL_AREA = 3172,
  IDS_METAL_TABLE_TITLE = 3188,
  IDS_METAL_NAME = 3189,
  IDS_METAL_ATOMIC_WEIGHT = 3190,
  IDS_METAL_OXIDE_WEIGHT = 3191,
  IDS_METAL_PERCENT = 3192,
  IDS_METAL_STOICHIOMETRY = 3193,
  IDS_METAL_AREA_RESULT = 3194,
  IDS_METAL_DENSITY = 3195,
  IDS_METAL_REDUCED = 3197,
  IDS_METAL_ATOMS = 3198,
  IDS_METAL_OXYGEN_ATOMS = 3199,
  IDS_STO_GAS = 3200,
  IDS_STO_FACTOR = 3201,
};

const CStr& Blank() {
  static const CStr blank(u" ");
  return blank;
}

CFormattedText Text(unsigned id) { return CFormattedText(CStr(id)); }

}  // namespace

void StoParameters::AddReportRows(CReportStdTable& table) const {
  table.AddBlankRow();
  const CStr heading[8] = {Blank(), CStr(IDS_STO_GAS), CStr(IDS_STO_FACTOR), Blank(), Blank(), Blank(), Blank(), Blank()};
  for (uint16_t c = 0; c < 8; ++c) table.AddColumnText(c, heading[c]);
  for (const StoichiometryItem& item : items_) {
    if (!item.IsSet()) continue;
    table.AddColumnText(0, Blank());
    table.AddColumnText(1, item.gas.GetName());
    table.AddColumnText(2, StoichiometryFactorFmt().Format(item.factor));
    for (uint16_t c = 3; c < 8; ++c) table.AddColumnText(c, Blank());
  }
  table.AddBlankRow();
}

void Metal::AddReportRow(CReportStdTable& table) const {
  if (!IsLoaded()) return;
  table.AddColumnText(0, name);
  table.AddColumnText(1, atomicWeight.GetFmt().Format(atomicWeight.GetValue()));
  table.AddColumnText(2, crossSectArea.GetFmt().Format(crossSectArea.GetValue()));
  table.AddColumnText(3, density.GetFmt().Format(density.GetValue()));
  table.AddColumnText(4, percentOfSample.GetFmt().Format(percentOfSample.GetValue()));
  table.AddColumnText(5, percentReduced.GetFmt().Format(percentReduced.GetValue()));
  table.AddColumnText(6, metalAtoms.GetFmt().Format(metalAtoms.GetValue()));
  table.AddColumnText(7, oxygenAtoms.GetFmt().Format(oxygenAtoms.GetValue()));
  if (sto.HasItems()) sto.AddReportRows(table);
}

void Metal::AddResultRow(CReportStdTable& table, const CStr& gasName) const {
  if (!IsLoaded()) return;
  const auto [found, factor] = LookupStoichiometry(gasName);
  table.AddColumnText(0, name);
  table.AddColumnNumber(1, percentOfSample.GetValue());
  table.AddColumnNumber(2, percentReduced.GetValue());
  table.AddColumnNumber(3, metalAtoms.GetValue());
  table.AddColumnNumber(4, oxygenAtoms.GetValue());
  table.AddColumnNumber(5, OxideMolecularWeight());
  table.AddColumnNumber(6, found ? factor : defaultFactor);
  table.AddColumnNumber(7, crossSectArea.GetValue());
  // An unknown density shows as nothing, not as 0.
  if (density.GetValue() > 0) table.AddColumnText(8, density.GetFmt().Format(density.GetValue()));
  else table.AddColumnText(8, CStr());
}

CReportItem* MetalTable::AddMetalReportItems(CReportPageData* page, CReportItem* anchor, bool showTitles) const {
  if (!HasMetalLoading()) return anchor;
  auto* after = dynamic_cast<CReportDataItemBase*>(anchor);
  if (!page && after) page = after->GetPage();
  if (!page) return anchor;
  auto table = CReportStdTable::CreateTitled(showTitles, page, CFormattedText(showTitles ? CStr(IDS_METAL_TABLE_TITLE) : Blank()),
                                             8, 75, 775);
  CReportTableData* item = table->GetItem(after);
  static const unsigned titles[8] = {IDS_METAL_NAME,   IDS_METAL_ATOMIC_WEIGHT, IDS_METAL_AREA,  IDS_METAL_DENSITY,
                                     IDS_METAL_PERCENT, IDS_METAL_REDUCED,      IDS_METAL_ATOMS, IDS_METAL_OXYGEN_ATOMS};
  for (uint16_t c = 0; c < 8; ++c) {
    table->SetColumnTitle(c, showTitles ? Text(titles[c]) : CFormattedText(Blank()));
    if (c == 0) table->LeftAlignColumn(c);
    else table->RightAlignColumn(c);
  }
  // A number's unit is part of it: each column's format puts the unit into
  // its title (the density's title names its own).
  table->SetColumnFormat(1, AtomicWeightFmt());
  table->SetColumnFormat(2, MetalCrossSectAreaFmt());
  table->SetColumnFormat(4, PercentOfSampleFmt());
  table->SetColumnFormat(5, PercentReducedFmt());
  for (const Metal& m : metals_) m.AddReportRow(*table);
  return item;
}

void MetalTable::FillMetalReportTable(CReportStdTable& table, const CStr& gasName) const {
  if (!HasMetalLoading() || table.GetColumnCount() < 9) return;
  struct SColumn {
    unsigned title;
    int width;
    const CFmtNum* fmt;
  };
  const SColumn columns[9] = {{IDS_METAL_NAME, 100, nullptr},
                              {IDS_METAL_PERCENT, 80, &PercentOfSampleFmt()},
                              {IDS_METAL_REDUCED, 60, &PercentReducedFmt()},
                              {IDS_METAL_ATOMS, 50, &MetalAtomsFmt()},
                              {IDS_METAL_OXYGEN_ATOMS, 50, &OxygenAtomsFmt()},
                              // Wide enough that "molecular" is not cut in two.
                              {IDS_METAL_OXIDE_WEIGHT, 75, &AtomicWeightFmt()},
                              {IDS_METAL_STOICHIOMETRY, 90, &StoichiometryFactorFmt()},
                              {IDS_METAL_AREA_RESULT, 100, &MetalCrossSectAreaFmt()},
                              {IDS_METAL_DENSITY, 60, &MetalDensityFmt()}};
  for (uint16_t c = 0; c < 9; ++c) {
    table.SetColumnTitle(c, Text(columns[c].title));
    table.SetColumnWidth(c, columns[c].width);
    if (!columns[c].fmt) continue;
    // The density column holds texts: an unknown density is an empty cell.
    if (c != 8) table.SetColumnFormat(c, *columns[c].fmt);
    table.RightAlignColumn(c);
  }
  for (const Metal& m : metals_) m.AddResultRow(table, gasName);
}
