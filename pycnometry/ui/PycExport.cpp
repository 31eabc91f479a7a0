#include "pycnometry/ui/PycExport.h"

#include <algorithm>
#include <cstdio>

#include "core/ClassicNumber.h"
#include "documents/DocText.h"
#include "documents/SampleLog.h"
#include "documents/SubsetOptions.h"
#include "pycnometry/CupProperties.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPyc {

namespace {

constexpr int kLeft = 75, kRight = 775;
constexpr int kOptionCup = 7169;
constexpr uint16_t kDataBits = 7;

CStr Txt(unsigned id) { return CStr(id); }

// A title string that holds one placeholder, filled with a text.
CStr WithText(unsigned id, const CStr& fill) {
  const CStr format = Txt(id);
  if (format.Find(CStr(u"%s")) < 0) return fill.IsEmpty() ? format : format + CStr(u" ") + fill;
  return FormatStringId(id, {fill});
}

// The export's fixed numbers are read by other programs: a point whatever
// the user's locale.
CStr Fixed6(double v) { return CStr::FromUtf8(ClassicPrintf("%f", v)); }

CReportDataItemBase* Place(CReportTableData* item, CReportDataItemBase* after) {
  if (!after && item) item->ClearAnchor();
  return item;
}

// Sample volume of cycle i of the sample's series, or none past its end.
double At(const std::vector<double>& v, size_t i) { return i < v.size() ? v[i] : 0.0; }
double At(const CNumVector<float>& v, size_t i) { return i < v.size() ? static_cast<double>(v[i]) : 0.0; }

// The lists of one cycle series of the collected data.
struct SSeriesLists {
  const CNumVector<float>& p1;
  const CNumVector<float>& p2;
  const CNumVector<float>& p0;
  const CNumVector<float>& analysisBlockTemps;
  const CNumVector<float>& valveBlockTemps;
  const CNumVector<unsigned int>& times;
};

SSeriesLists ExpansionLists(const CCollectedDataZiri& d) {
  return {d.GetP1Pressures(),        d.GetP2Pressures(),      d.GetP0Pressures(),
          d.GetAnalysisBlockTemps(), d.GetValveBlockTemps(), d.GetCycleTimes()};
}

SSeriesLists RepeatLists(const CCollectedDataZiri& d) {
  return {d.GetRepeatP1Pressures(),        d.GetRepeatP2Pressures(),      d.GetRepeatP0Pressures(),
          d.GetRepeatAnalysisBlockTemps(), d.GetRepeatValveBlockTemps(), d.GetRepeatCycleTimes()};
}

// Rows of a cycle table: every list of the series read at the same index,
// so only as many rows as the shortest list (and the volumes) hold.
size_t RowCount(const SSeriesLists& s, const std::vector<double>& volumes, bool withP0AndValve) {
  size_t n = std::min<size_t>({s.times.size(), s.p1.size(), s.p2.size(), s.analysisBlockTemps.size(), volumes.size()});
  if (withP0AndValve) n = std::min<size_t>({n, s.p0.size(), s.valveBlockTemps.size()});
  return n;
}

CReportDataItemBase* AddSevenColumnTable(CReportPageData& page, bool headings, unsigned titleId,
                                         const SSeriesLists& s, const std::vector<double>& volumes,
                                         CReportDataItemBase* after) {
  CReportStdTable::Ptr t = CReportStdTable::CreateTitled(headings, &page, Txt(titleId), 7, kLeft, kRight);
  const CFmtNum* formats[7] = {nullptr, &AbsPressureFmt(), &AbsPressureFmt(), &AbsPressureFmt(), &VolumeFmt(),
                               &TemperatureFmt(), &TemperatureFmt()};
  const unsigned titles[7] = {IDS_COL_TIME, IDS_COL_P1, IDS_COL_P2, IDS_COL_P0, IDS_COL_VOLUME, IDS_COL_TEMPERATURE,
                              IDS_COL_VALVE_TEMPERATURE};
  for (uint16_t c = 0; c < 7; ++c) {
    t->SetColumnTitle(c, c == 0 ? Txt(titles[c]) : UnitColumnTitle(Txt(titles[c])));
    if (formats[c]) t->SetColumnFormat(c, *formats[c]);
    t->CenterColumn(c);
  }
  const size_t n = RowCount(s, volumes, true);
  for (size_t i = 0; i < n; ++i) {
    t->AddColumnText(0, MinutesSecondsText(s.times[i]));
    t->AddColumnNumber(1, At(s.p1, i));
    t->AddColumnNumber(2, At(s.p2, i));
    t->AddColumnNumber(3, At(s.p0, i));
    t->AddColumnNumber(4, At(volumes, i));
    t->AddColumnNumber(5, At(s.analysisBlockTemps, i));
    t->AddColumnNumber(6, At(s.valveBlockTemps, i));
  }
  return Place(t->GetItem(after), after);
}

CReportDataItemBase* AddFiveColumnTable(CReportPageData& page, bool headings, unsigned titleId,
                                        const SSeriesLists& s, const CNumVector<float>& p1,
                                        const CNumVector<float>& p2, const std::vector<double>& volumes,
                                        CReportDataItemBase* after) {
  CReportStdTable::Ptr t = CReportStdTable::CreateTitled(headings, &page, Txt(titleId), 5, kLeft, kRight);
  const CFmtNum& pressure = FillPressureFmt();
  t->SetColumnTitle(0, Txt(IDS_COL_TIME));
  t->SetColumnTitle(1, WithText(IDS_COL_P1, pressure.units.GetLabel()));
  t->SetColumnTitle(2, WithText(IDS_COL_P2, pressure.units.GetLabel()));
  t->SetColumnTitle(3, WithText(IDS_COL_VOLUME, VolumeFmt().units.GetLabel()));
  t->SetColumnTitle(4, WithText(IDS_COL_TEMPERATURE, TemperatureFmt().units.GetLabel()));
  for (uint16_t c = 0; c < 5; ++c) t->RightAlignColumn(c);
  size_t n = std::min<size_t>({s.times.size(), p1.size(), p2.size(), s.analysisBlockTemps.size(), volumes.size()});
  for (size_t i = 0; i < n; ++i) {
    t->AddColumnText(0, MinutesSecondsText(s.times[i]));
    t->AddColumnText(1, Fixed6(pressure.units.ToDisplay(p1[i])));
    t->AddColumnText(2, Fixed6(pressure.units.ToDisplay(p2[i])));
    t->AddColumnText(3, Fixed6(VolumeFmt().units.ToDisplay(volumes[i])));
    t->AddColumnText(4, Fixed6(TemperatureFmt().units.ToDisplay(s.analysisBlockTemps[i])));
  }
  return Place(t->GetItem(after), after);
}

CReportDataItemBase* AddPartTable(CReportPageData& page, bool headings, const SPycPartVolume& part,
                                  CReportDataItemBase* after) {
  CReportOptionsTable::Ptr t = CReportOptionsTable::CreateWithLabels(headings, &page, part.name, kLeft, kRight);
  AddReportValueRowById(*t, IDS_PART_VOLUME, DPycVolume(part.volume), nullptr);
  AddReportValueRowById(*t, IDS_PART_TEMPERATURE, DPycTemperature(part.temperature), nullptr);
  AddReportValueRowById(*t, IDS_PART_EXPANSION, DPycThermalExpansionInsert(part.thermalExpansion * 1e6), nullptr);
  return Place(t->GetItem(after), after);
}

CReportDataItemBase* AddEquilibrationTables(const CCollectedDataZiri& data, CReportPageData& page, bool headings,
                                            uint16_t kind, CReportDataItemBase* after) {
  if (!data.HasEquilibrationStream()) return after;
  // Records without a kind hold P2 sets only.
  if (kind == 1 && !data.HasEquilibrationKinds()) return after;
  std::shared_ptr<CReadSegment> stream = data.OpenEquilibrationStream();
  if (!stream) return after;
  const uint16_t asked = data.HasEquilibrationKinds() ? kind : 0;
  const CStr title = WithText(IDS_EQUIL_TITLE, Txt(kind == 1 ? IDS_EQUIL_P1 : IDS_EQUIL_P2));
  const CFmtNum& fmt = data.IsNetworkResult() ? AbsPressureFmt() : GaugePressureFmt();
  CReportDataItemBase* current = after;
  for (SEquilibrationSet set = CCollectedDataZiri::ReadNextEquilibrationSet(stream, asked); set.valid;
       set = CCollectedDataZiri::ReadNextEquilibrationSet(stream, asked)) {
    const unsigned count = static_cast<unsigned>(set.pressures.size());
    const unsigned cycle = static_cast<unsigned>(set.cycle) + 1;
    if (headings) {
      CReportOptionsTable::Ptr t = CReportOptionsTable::CreateWithLabels(true, &page, title, kLeft, kRight);
      t->AddIntRow(IDS_ROW_PRESSURE_COUNT, static_cast<int>(count), nullptr);
      t->AddIntRow(IDS_ROW_CYCLE, static_cast<int>(cycle), nullptr);
      t->AddIdRow(IDS_ROW_SET_TIME, MinutesSecondsText(set.time));
      current = Place(t->GetItem(current), current);
    } else {
      CReportStdTable::Ptr t = CReportStdTable::CreateTitled(false, &page, title, 2, kLeft, kRight);
      t->AddColumnText(0, CStr::FromUtf8(std::to_string(count)));
      t->AddColumnText(1, CStr());
      t->AddColumnText(0, CStr::FromUtf8(std::to_string(cycle)));
      t->AddColumnText(1, MinutesSecondsText(set.time));
      current = Place(t->GetItem(current), current);
    }
    CReportStdTable::Ptr values = CReportStdTable::CreateTitled(headings, &page, CStr(), 1, kLeft, kRight);
    values->SetColumnTitle(0, UnitColumnTitle(Txt(kind == 1 ? IDS_COL_P1 : IDS_COL_P2)));
    values->SetColumnFormat(0, fmt);
    values->CenterColumn(0);
    for (float p : set.pressures) values->AddColumnNumber(0, p);
    current = Place(values->GetItem(current), current);
  }
  return current;
}

}  // namespace

CStr MinutesSecondsText(uint32_t seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%u:%02u", seconds / 60, seconds % 60);
  return CStr::FromUtf8(buffer);
}

CExportOptionsZiri::CExportOptionsZiri() {
  flags_ = {true, false, true, false, false, true};
  value_ = 0;
}

void CExportOptionsZiri::UnpackDataFlags() {
  for (size_t k = 0; k < 3; ++k) data_[k] = (value_ >> k) & 1u;
}

void CExportOptionsZiri::PackDataFlags() {
  uint16_t bits = 0;
  for (size_t k = 0; k < 3; ++k)
    if (data_[k]) bits = static_cast<uint16_t>(bits | (1u << k));
  value_ = static_cast<uint16_t>((value_ & ~kDataBits) | bits);
}

void CExportOptionsZiri::CopyWhole(const CExportOptionsZiri& other) {
  CopyFrom(other);
  data_ = other.data_;
}

void CExportOptionsZiri::ApplyContentCode(uint16_t c) {
  for (int k : {0, 1, 2, 5}) SetFlag(k, c == 0);
  SetFlag(3, true);
  SetFlag(4, true);
  data_[0] = c == 0 || c == 2;
  data_[1] = c == 0 || c == 1;
  data_[2] = c == 0 || c == 1;
}

CReportDataItemBase* AddCollectedDataTables(const CSampleZiri& sample, CReportPageData& page,
                                            const CExportOptionsZiri& options, CReportDataItemBase* after) {
  const CCollectedDataZiri* data = sample.GetPycCollectedData();
  if (!data || sample.GetStatus() == 8 || data->GetCycleCount() == 0) return after;
  const bool headings = options.GetFlag(0);
  const bool twoSeries = data->GetTechnique() == 2 || sample.GetAnalysisCond()->Data().technique == 2;
  const unsigned firstTitle = twoSeries ? IDS_WHOLE_SPECIMEN : IDS_CYCLE_TABLE;
  CReportDataItemBase* current = after;
  if (options.IsDataSectionOn(0)) {
    const std::vector<double> volumes = sample.GetCycleVolumes();
    if (data->IsNetworkResult()) {
      const DPycCellVolume cell = data->GetCellVolume();
      const DPycExpansionVolume expansion = data->GetExpansionVolume();
      if (headings) {
        CReportOptionsTable::Ptr t = CReportOptionsTable::CreateWithLabels(true, &page, CStr(), kLeft, kRight);
        AddReportValueRowById(*t, IDS_ROW_CELL_VOLUME, cell, nullptr);
        AddReportValueRowById(*t, IDS_ROW_EXPANSION_VOLUME, expansion, nullptr);
        current = Place(t->GetItem(current), current);
      } else {
        CReportStdTable::Ptr t = CReportStdTable::CreateTitled(false, &page, CStr(), 2, kLeft, kRight);
        t->SetColumnFormat(0, cell.GetFmt());
        t->SetColumnFormat(1, expansion.GetFmt());
        t->AddColumnNumber(0, cell.GetValue());
        t->AddColumnNumber(1, expansion.GetValue());
        current = Place(t->GetItem(current), current);
      }
      if (data->GetInsertPart().volume > 0) current = AddPartTable(page, headings, data->GetInsertPart(), current);
      if (data->GetCup().volume > 0) current = AddPartTable(page, headings, data->GetCup(), current);
      current = AddSevenColumnTable(page, headings, firstTitle, ExpansionLists(*data), volumes, current);
      if (twoSeries)
        current = AddSevenColumnTable(page, headings, IDS_SECTIONED_SPECIMEN, RepeatLists(*data), sample.GetRepeatVolumes(),
                                      current);
    } else {
      const SPycInsert insert = data->GetInsert(data->GetInsertIndex());
      const CFmtNum& cellFmt = CellVolumeFmt();
      const CStr unit = cellFmt.units.GetLabel();
      if (headings) {
        CReportOptionsTable::Ptr t = CReportOptionsTable::CreateWithLabels(true, &page, CStr(), kLeft, kRight);
        t->AddIdRow(IDS_ROW_INSERT, insert.name);
        t->AddIdRow(IDS_ROW_CELL_VOLUME, Fixed6(cellFmt.units.ToDisplay(insert.cellVolume)) + CStr(u" ") + unit);
        t->AddIdRow(IDS_ROW_EXPANSION_VOLUME,
                    Fixed6(cellFmt.units.ToDisplay(insert.expansionVolume)) + CStr(u" ") + unit);
        current = Place(t->GetItem(current), current);
      } else {
        CReportStdTable::Ptr t = CReportStdTable::CreateTitled(false, &page, CStr(), 2, kLeft, kRight);
        t->AddColumnText(0, Fixed6(cellFmt.units.ToDisplay(insert.cellVolume)));
        t->AddColumnText(1, Fixed6(cellFmt.units.ToDisplay(insert.expansionVolume)));
        current = Place(t->GetItem(current), current);
      }
      current = AddFiveColumnTable(page, headings, firstTitle, ExpansionLists(*data), data->GetP1List(), data->GetP2List(),
                                   volumes, current);
      if (twoSeries)
        current = AddFiveColumnTable(page, headings, IDS_SECTIONED_SPECIMEN, RepeatLists(*data), data->GetRepeatP1List(),
                                     data->GetRepeatP2List(), sample.GetRepeatVolumes(), current);
    }
  }
  if (options.IsDataSectionOn(1)) current = AddEquilibrationTables(*data, page, headings, 1, current);
  if (options.IsDataSectionOn(2)) current = AddEquilibrationTables(*data, page, headings, 2, current);
  return current;
}

CReportItem* AddSampleExportSections(CSampleZiri& sample, CReportItem* pageItem, const CExportOptions& base,
                                     CReportItem* anchor) {
  const auto* o = dynamic_cast<const CExportOptionsZiri*>(&base);
  auto* page = dynamic_cast<CReportPageData*>(pageItem);
  if (!o || !page) return anchor;
  CReportItem* last = anchor;
  auto heading = [&](unsigned id) {
    if (o->GetFlag(0)) last = sample.AddReportHeader(id, page, last);
  };
  auto asItem = [](CReportItem* i) { return dynamic_cast<CReportDataItemBase*>(i); };
  CSampleInfoZiri* info = sample.GetPycSampleInfo();
  heading(IDS_EXPORT_INFO);
  if (info) last = info->AddReportTable(page, o->GetFlag(0), last ? last : page);
  heading(IDS_EXPORT_CUP);
  if (info && sample.GetSubsetOptions().IsOn(kOptionCup))
    if (CReportDataItemBase* item = info->GetCupProperties().AddCupTable(*page, asItem(last), o->GetFlag(0)))
      last = item;
  if (o->GetFlag(2)) {
    heading(IDS_EXPORT_CONDITIONS);
    if (CAnalysisCondZiri* c = sample.GetAnalysisCond())
      if (CReportDataItemBase* item = c->AddConditionsTable(*page, asItem(last), o->GetFlag(0))) last = item;
    heading(IDS_EXPORT_REPORT_OPTIONS);
    if (CReportOptionsZiri* r = sample.GetReportOptions())
      if (CReportDataItemBase* item = r->AddOptionsTable(*page, o->GetFlag(0), asItem(last))) last = item;
  }
  const bool anyData = o->IsDataSectionOn(0) || o->IsDataSectionOn(1) || o->IsDataSectionOn(2);
  if ((sample.GetStatus() & 7) != 0 && anyData) {
    heading(info && info->GetDataKind() == 0 ? IDS_EXPORT_COLLECTED : IDS_EXPORT_ENTERED);
    if (CReportDataItemBase* item = AddCollectedDataTables(sample, *page, *o, asItem(last))) last = item;
  }
  if (o->GetFlag(1)) {
    heading(GetSampleLogTitleId());
    if (std::shared_ptr<CSampleLog> log = sample.GetSampleLog()) last = log->AddReportTable(last);
  }
  return last;
}

void InstallPycExport() {
  CSampleZiri::SetExportSections([](CSampleZiri& sample, CReportItem* page, uint16_t contentCode) {
    // The saved choices, then what the code decides.
    CExportOptionsZiri options;
    options.LoadFlags();
    options.ApplyContentCode(contentCode);
    return AddSampleExportSections(sample, page, options, nullptr);
  });
}

}  // namespace NPyc
