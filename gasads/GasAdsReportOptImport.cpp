// The report selections of older data files: which report types their
// settings asked for, and the report types' own settings where a type
// converts them.
#include <cstring>
#include <memory>

#include "core/Log.h"
#include "core/PressureRange.h"
#include "gasads/GasAdsReportList.h"
#include "gasads/GasAdsReportOpt.h"
#include "reports/framework/ReportID.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportType.h"

namespace {

bool Set(std::span<const uint8_t> block, size_t at) { return block[at] != 0; }

// The top of the user-defined report's absolute range after a high-pressure
// import, in mmHg.
constexpr double kHishUserRangeTop = 380000;

}  // namespace

template <class F>
void CGasAdsReportOpt::ForEachConverter(F&& call) {
  CReportListBase* list = GetReportList();
  for (uint16_t i = 0; i < list->GetCount(); ++i) {
    auto* type = dynamic_cast<CReportType*>(list->GetAt(i));
    if (!type) continue;
    std::unique_ptr<COldReportConverter> converter(type->CreateOldSettingsConverter());
    if (converter) call(*converter);
  }
}

CStr CGasAdsReportOpt::LeadingText(std::span<const uint8_t> block, size_t limit) {
  // The title is the block's leading narrow text, ended by a zero byte or by
  // the first setting.
  size_t n = 0;
  while (n < limit && n < block.size() && block[n] != 0) ++n;
  return CStr().Assign(reinterpret_cast<const char*>(block.data()), static_cast<int>(n));
}

bool CGasAdsReportOpt::ImportMgdReportSelection(CStr* warnings, std::span<const uint8_t> record) {
  if (record.size() < kMgdRecordSize) return false;
  ClearSelection();
  SelectReport(NReportID::kIsotherm);
  if (Set(record, 8296)) SelectReport(NReportID::kBET);
  if (Set(record, 8297)) SelectReport(NReportID::kLangmuir);
  if (Set(record, 8299)) SelectReport(NReportID::kTPlot);
  if (Set(record, 8349)) {
    if (record[8372] & 1) SelectReport(106);
    if (record[8372] & 2) SelectReport(107);
  }
  SelectReport(NReportID::kSummary);
  ForEachConverter([&](COldReportConverter& c) { c.ConvertLayout1(warnings, record); });
  return true;
}

bool CGasAdsReportOpt::ImportSmReportSelection(CStr* warnings, std::span<const uint8_t> block, const void* data) {
  if (block.size() < kSmBlockSize) return false;
  ClearSelection();
  SetDescription(LeadingText(block, 25));
  SetTranspirationCorrection(Set(block, 25) ? 1 : 0);
  float diameter = 0;
  std::memcpy(&diameter, block.data() + 26, sizeof diameter);
  SetTubeDiameter(diameter);
  if (Set(block, 36) || Set(block, 37)) SelectReport(NReportID::kIsotherm);
  if (Set(block, 38)) {
    if (Set(block, 66) || Set(block, 68)) SelectReport(NReportID::kBET);
    if (Set(block, 88) || Set(block, 90)) SelectReport(NReportID::kLangmuir);
  }
  if (Set(block, 39)) SelectReport(NReportID::kTPlot);
  if (Set(block, 40)) SelectReport(108);
  if (Set(block, 41)) SelectReport(109);
  if (Set(block, 42)) SelectReport(110);
  if (Set(block, 43)) SelectReport(NReportID::kSummary);
  ForEachConverter([&](COldReportConverter& c) { c.ConvertLayout2(warnings, block, data); });
  return true;
}

bool CGasAdsReportOpt::ImportSiReportSelection(CStr* warnings, std::span<const uint8_t> block, const void* data) {
  if (block.size() < kSiBlockSize) return false;
  ClearSelection();
  SetDescription(LeadingText(block, 25));
  SetTranspirationCorrection(0);
  if (Set(block, 25) || Set(block, 26)) SelectReport(NReportID::kIsotherm);
  if (Set(block, 27)) {
    if (Set(block, 52) || Set(block, 53)) SelectReport(NReportID::kBET);
    if (Set(block, 70) || Set(block, 71)) SelectReport(NReportID::kLangmuir);
  }
  if (Set(block, 28)) SelectReport(NReportID::kTPlot);
  if (Set(block, 29)) SelectReport(106);
  if (Set(block, 30)) SelectReport(107);
  if (Set(block, 33)) SelectReport(NReportID::kSummary);
  ForEachConverter([&](COldReportConverter& c) { c.ConvertLayout3(warnings, block, data); });
  return true;
}

namespace {

CGasAdsReportOpt::SHishImportHooks& HishHooks() {
  static CGasAdsReportOpt::SHishImportHooks hooks;
  return hooks;
}

}  // namespace

void CGasAdsReportOpt::SetHishImportHooks(SHishImportHooks hooks) { HishHooks() = std::move(hooks); }

void CGasAdsReportOpt::ImportHishReportSelection(void*, bool poComputed, double highestPressure) {
  ClearSelection();
  CReportListBase* list = GetReportList();
  SelectReport(NReportID::kIsotherm);
  if (list)
    if (auto* iso = dynamic_cast<IGasAdsHighPressurePreset*>(list->FindById(NReportID::kIsotherm)))
      iso->PresetForHighPressureImport(poComputed);
  if (poComputed) {
    SelectReport(NReportID::kBET);
  } else if (CReportType* udr = list ? dynamic_cast<CReportType*>(list->FindById(NReportID::kUserDefined)) : nullptr) {
    // Without a Po the user's own report works on absolute pressures over
    // the whole span of the line.
    CPressureRange range;
    range.Set(0, kHishUserRangeTop, 0);
    if (HishHooks().setRangeForAll)
      HishHooks().setRangeForAll(*udr, range);
    else
      LogError(CStr(u"High-pressure import: the user-defined report's range cannot be set."));
  }
  SelectReport(NReportID::kLangmuir);
  if (auto* langmuir = list ? dynamic_cast<CReportType*>(list->FindById(NReportID::kLangmuir)) : nullptr) {
    if (HishHooks().setPressureLimit)
      HishHooks().setPressureLimit(*langmuir, highestPressure);
    else
      LogError(CStr(u"High-pressure import: the Langmuir report's range cannot be set."));
  }
}
