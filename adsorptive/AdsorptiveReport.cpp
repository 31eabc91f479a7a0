#include "adsorptive/AdsorptiveReport.h"

#include <boost/format.hpp>

#include "adsorptive/AdsorptiveData.h"
#include "core/FileSpec.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

enum : unsigned {
  IDS_ROW_ADSORPTIVE = 3203,
  IDS_ROW_MAX_MANIFOLD = 3206,
  IDS_ROW_NON_IDEALITY = 3207,
  IDS_ROW_DCF = 3208,
  IDS_ROW_HARD_SPHERE = 3209,
  IDS_ROW_AREA = 3210,
  IDS_ROW_DOSING = 3212,
  IDS_DOSING_PORT_TIME = 3215,
  IDS_DOSING_PORT = 3216,
  IDS_ROW_CHARGE = 3220,
  IDS_ROW_PURIFY = 3221,
  IDS_ROW_CONTROL_VAPOR = 3222,
  IDS_ROW_VAPOR_TEMP = 3223,
  IDS_ROW_PSAT_TABLE = 3225,
  IDS_ROW_MOL_WEIGHT = 3226,
  IDS_ROW_MFC = 3227,
  IDS_ROW_FROM_DATA = 3228,
  IDS_ROW_FROM_FACTORS = 3229,
  IDS_ROW_CORRECT_FS = 3230,
  IDS_ROW_SOURCE = 3231,
  IDS_ROW_CONCENTRATION = 3235,
  IDS_ROW_CONDUCTIVITY = 3331,
  IDS_ROW_BLEND = 3332,
  IDS_ROW_BALANCE = 3333,
  IDS_ROW_ACTIVE = 3334,
  IDS_ROW_ANTOINE_A = 3727,
  IDS_ROW_COMPONENT = 3787,
  IDS_COMPONENT_VALUE = 3788,
};

CStr Format1(unsigned id, const std::wstring& a) {
  try {
    return CStr(boost::wformat(CStr(id).ToWide()) % a);
  } catch (const boost::io::format_error&) {
    return CStr(id);
  }
}

CStr Format2(unsigned id, const std::wstring& a, const std::wstring& b) {
  try {
    return CStr(boost::wformat(CStr(id).ToWide()) % a % b);
  } catch (const boost::io::format_error&) {
    return CStr(id);
  }
}

void Value(CReportOptionsTable& t, unsigned id, const TFormattedNumeric<double>& q) {
  AddReportValueRow(t, CStr(id), q, nullptr);
}

}  // namespace

CReportItem* AddAdsorptiveReportTable(const SAdsorptiveData& d, CReportItem* anchor, CReportPageData* page,
                                      const CSubsetOptions& opt, bool titleOnly, bool showLabels) {
  auto* after = dynamic_cast<CReportDataItemBase*>(anchor);
  if (after && after->GetPage()) page = after->GetPage();
  if (!page) return anchor;
  const CReportOptionsTable::Ptr labelled = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(), 75, 775);
  CReportOptionsTable& table = *labelled;
  table.AddIdRow(IDS_ROW_ADSORPTIVE, CStr(boost::wformat(L"%s (%s)") % d.name.ToWide() % d.mnemonic.ToWide()));
  if (titleOnly) return table.GetItem(after);

  if (!opt.IsOn(8199) || opt.IsOn(8209)) table.AddBoolRow(IDS_ROW_PSAT_TABLE, d.psatFromTable != 0);
  Value(table, IDS_ROW_MAX_MANIFOLD, d.maxManifoldPressure);
  if (opt.IsOn(8212)) Value(table, IDS_ROW_HARD_SPHERE, DLength(d.hardSphereDiameter));
  Value(table, IDS_ROW_AREA, d.crossSectionalArea);
  Value(table, IDS_ROW_MOL_WEIGHT, d.molecularWeight);
  if (opt.IsOn(8193)) Value(table, IDS_ROW_MFC, d.mfcConstant);
  Value(table, IDS_ROW_CONDUCTIVITY, d.thermalConductivity);
  if (opt.IsOn(8195)) {
    table.AddBoolRow(IDS_ROW_BLEND, d.isBlend != 0);
    if (d.isBlend) {
      table.AddIdRow(IDS_ROW_BALANCE, d.balanceGas);
      table.AddIdRow(IDS_ROW_ACTIVE, d.activeGas);
      Value(table, IDS_ROW_CONCENTRATION, d.activeGasConcentration);
      for (size_t i = 0; i < d.extraComponentUsed.size() && i < 4; ++i) {
        if (!d.extraComponentUsed[i]) continue;
        table.AddTextRow(Format1(IDS_ROW_COMPONENT, std::to_wstring(i + 3)),
                         Format2(IDS_COMPONENT_VALUE, d.extraComponentName[i].ToWide(),
                                 d.extraComponentConcentration[i].FormatWithUnit().ToWide()));
      }
    }
  }
  if (opt.IsOn(8199) && d.compressibilityCorrection == kCorrectionFromData) {
    if (opt.IsOn(8209)) table.AddIdRow(IDS_ROW_FROM_DATA, CStr());
    if (opt.IsOn(8192)) table.AddBoolRow(IDS_ROW_CORRECT_FS, d.compressibility.CorrectFreeSpace != 0);
    table.AddIdRow(IDS_ROW_SOURCE, CFileSpec(d.referenceFluid).GetFileName());
  } else {
    if (opt.IsOn(8199)) table.AddIdRow(IDS_ROW_FROM_FACTORS, CStr());
    Value(table, IDS_ROW_NON_IDEALITY, d.nonIdeality);
    Value(table, IDS_ROW_DCF, d.densityConversionFactor);
  }
  if (opt.IsOn(8204)) {
    const int mode = d.dosingMode;
    CStr text = DosingModeLabel(d.dosingMode);
    if (mode == kDosingFromSamplePort || (mode == kDosingFromPsat && !opt.IsOn(8200)))
      text = opt.IsOn(8203) && opt.Contains(8218) ? Format1(IDS_DOSING_PORT_TIME, std::to_wstring(opt.GetValue(8218)))
                                                  : CStr(IDS_DOSING_PORT);
    table.AddIdRow(IDS_ROW_DOSING, text);
    if (opt.IsOn(8203) && (mode == kDosingFromPsat || mode == kDosingFromSamplePort)) {
      table.AddBoolRow(IDS_ROW_CHARGE, d.chargeFromInlet != 0);
      table.AddBoolRow(IDS_ROW_PURIFY, d.purify != 0);
    }
    if (mode == kDosingVapor) {
      Value(table, IDS_ROW_VAPOR_TEMP, d.vaporSourceTemp);
      table.AddBoolRow(IDS_ROW_CONTROL_VAPOR, d.controlVaporTemp != 0);
    }
  }
  if (d.vaporPressureRelation == kVaporPressureAntoine) {
    Value(table, IDS_ROW_ANTOINE_A, d.antoineA);
    Value(table, IDS_ROW_ANTOINE_A + 1, d.antoineB);
    Value(table, IDS_ROW_ANTOINE_A + 2, d.antoineC);
    Value(table, IDS_ROW_ANTOINE_A + 3, d.antoineTMin);
    Value(table, IDS_ROW_ANTOINE_A + 4, d.antoineTMax);
  }
  CReportTableData* item = table.GetItem(after);
  if (opt.IsOn(8198)) return d.psatVsT.AddReportTable(page, item, showLabels);
  return item;
}
