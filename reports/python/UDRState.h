// What every family's user-defined report does with its five slots, written
// once: TUDRState holds the slots as the family's own configuration records
// beside the outputs and the script list, and empties, stores and reads
// them; TUDRScriptMaker hands a slot's configuration and script text to the
// family's script object; the free functions give a slot's numbered name,
// the title its outputs run under, its rows of the options table and an
// output's page items. A family keeps only its record's own fields and its
// script object.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <utility>

#include "core/DataContainer.h"
#include "reports/python/UserDefReportType.h"

class CReport;
class CReportDataItemBase;
class CReportOptionsTable;
class CReportPageData;

// Scripts a family's list holds at most.
constexpr int32_t kUDRMaxScripts = 10;

// Config: the family's slot record, an SUDRConfigBase and a CDataContainer.
template <class Config>
struct TUDRState : public SUDRStateBase {
  TUDRState() : SUDRStateBase(kUDRMaxScripts) {
    for (auto& c : configs) c = std::make_shared<Config>();
  }

  std::array<std::shared_ptr<SUDRConfigBase>, 5> GetConfigs() const override {
    std::array<std::shared_ptr<SUDRConfigBase>, 5> out;
    for (size_t i = 0; i < 5; ++i) out[i] = configs[i];
    return out;
  }

  // No outputs, every slot as new, an empty script list.
  void Clear() {
    for (auto& sub : subReports)
      if (sub) sub->Clear();
    for (auto& c : configs) c->Reset();
    if (scripts) scripts->Reset();
  }

  // The five slot records, then the script list, each as a nested record.
  bool ReadNested(std::istream& is) {
    SStreamRef ref(&is);
    for (auto& c : configs) ::Serialize(ref, static_cast<CDataContainer&>(*c));
    if (!ref.IsGood()) return false;
    ::Serialize(ref, static_cast<CDataContainer&>(*scripts));
    return ref.IsGood();
  }
  bool WriteNested(std::ostream& os) {
    SStreamRef ref(&os);
    for (auto& c : configs) ::Serialize(ref, static_cast<CDataContainer&>(*c));
    ::Serialize(ref, static_cast<CDataContainer&>(*scripts));
    return ref.IsGood() && os.good();
  }

  // The same parts as records of their own (version byte and body); a
  // read stops at the first record refused.
  bool Load(std::istream& is) {
    for (auto& c : configs)
      if (!c->Load(is)) return false;
    return scripts->Load(is);
  }
  bool Save(std::ostream& os) {
    for (auto& c : configs)
      if (!c->Save(os)) return false;
    return scripts->Save(os);
  }

  std::array<std::shared_ptr<Config>, 5> configs;
};

// The script factory of a run: for an enabled slot the family's maker gets
// the slot's outputs, its configuration and its script's text.
template <class Config>
class TUDRScriptMaker : public CUserDefReportType::SCreateScript {
 public:
  using Make = std::function<std::shared_ptr<CUDRScriptBase>(const CUDRSubReport::Ptr& outputs, const Config& config,
                                                             const CStr& text, int slot)>;

  TUDRScriptMaker(std::shared_ptr<TUDRState<Config>> state, Make make, std::function<void()> prepare = {})
      : state_(std::move(state)), make_(std::move(make)), prepare_(std::move(prepare)) {}

  void Prepare() override {
    if (prepare_) prepare_();
  }
  std::shared_ptr<CUDRScriptBase> Create(const CUDRSubReport::Ptr& outputs, const std::shared_ptr<CUDRScripts>& scripts,
                                         int slot) override {
    if (!state_ || slot < 0 || slot > 4) return nullptr;
    const Config& config = *state_->configs[static_cast<size_t>(slot)];
    const CStr text = scripts ? scripts->GetScriptText(config.scriptId) : CStr();
    return make_(outputs, config, text, slot);
  }

 private:
  std::shared_ptr<TUDRState<Config>> state_;
  Make make_;
  std::function<void()> prepare_;
};

// Fills the five outputs a new report type holds.
void MakeUDRSubReports(SUDRStateBase& state);

// The name of a slot by its number from 1 ("Script 2"), from a text that
// holds %1% for the number.
CStr UDRNumberedSlot(int slot, unsigned textId = IDS_UDR_NUMBERED_SCRIPT);

// The title a slot's outputs run under. A slot that keeps the default title
// is named by its number; a title of the user's own is followed by the
// separator, which a numbered name takes too where the family's pages
// always had it.
struct SUDRRunTitle {
  unsigned numberedId = IDS_UDR_NUMBERED_SCRIPT;
  const char16_t* separator = u" : ";
  bool numberedTakesSeparator = false;
};
CStr GetUDRRunTitle(const SUDRStateBase& state, int slot, const SUDRRunTitle& form = {});

// A slot's rows in the report's options table: its name ticked while it
// holds a script; for such a slot its title and, where the family shows
// them (a string id, 0 for none), the script's name and the overlays
// choice; a blank row after each slot where the family's table has one.
struct SUDRSlotRows {
  std::function<CStr(int slot)> slotName = [](int slot) { return UDRNumberedSlot(slot); };
  unsigned titleRow = 0;
  bool titleById = false;  // the title's label kept while labels are off
  unsigned scriptRow = 0;
  unsigned overlaysRow = 0;
  bool blankAfterSlot = true;
};
void AddUDRSlotRows(CReportOptionsTable& table, const SUDRStateBase& state, const SUDRSlotRows& rows);

// The page items of one output of the report's scripts below `after`.
CReportDataItemBase* MakeUDROutputPage(CReport* report, const SUDRStateBase& state, unsigned output,
                                       CReportPageData& page, CReportDataItemBase* after);
