#include "reports/framework/OverlayList.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "reports/framework/ReportMeta.h"

namespace {
OverlayList::Chooser& ChooserRef() {
  static OverlayList::Chooser c;
  return c;
}
}  // namespace

void OverlayList::RegisterMeta() {
  using NReportMeta::ArrayMeta;
  NMeta::Register<OverlayList>({
      ArrayMeta<CStr, kMaxFiles>(NMeta::SMemberLabel(uint16_t{3563}), NMeta::MemberOffset(&OverlayList::files_),
                                 NReportMeta::PositionLabel),
      ArrayMeta<CStr, kMaxFiles>(NMeta::SMemberLabel(uint16_t{3531}), NMeta::MemberOffset(&OverlayList::labels_),
                                 NReportMeta::PositionLabel),
  }, NMeta::SMemberLabel(uint16_t{3559}));
}

namespace {
[[maybe_unused]] const bool g_overlayListMeta = (OverlayList::RegisterMeta(), true);
}

void OverlayList::SetChooser(Chooser chooser) { ChooserRef() = std::move(chooser); }
bool OverlayList::HasChooser() { return static_cast<bool>(ChooserRef()); }

OverlayList::OverlayList() : title_(CStr(IDS_DEFAULT_TITLE)) {}

void OverlayList::Reset() {
  for (auto& f : files_) f.Empty();
  for (auto& l : labels_) l.Empty();
}

bool OverlayList::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  const int n = v == 1 ? 3 : (v >= 2 && v <= 4) ? 8 : kMaxFiles;
  for (int i = 0; i < n && is; ++i) {
    CStr& f = files_[static_cast<size_t>(i)];
    CStr& l = labels_[static_cast<size_t>(i)];
    if (v > 3) f.Read(is);
    else f.ReadAnsi(is, 80);
    if (v == 3) l.ReadAnsi(is, 80);
    else if (v > 3) l.Read(is);
    else l.Empty();
  }
  return static_cast<bool>(is);
}

bool OverlayList::Write(std::ostream& os) {
  for (int i = 0; i < kMaxFiles && os; ++i) {
    files_[static_cast<size_t>(i)].Write(os);
    labels_[static_cast<size_t>(i)].Write(os);
  }
  return static_cast<bool>(os);
}

uint16_t OverlayList::GetCount() const {
  uint16_t n = 0;
  while (n < kMaxFiles && !files_[n].IsEmpty()) ++n;
  return n;
}

bool OverlayList::IsEmpty() const {
  return std::all_of(files_.begin(), files_.end(), [](const CStr& f) { return f.IsEmpty(); });
}

void OverlayList::AddPattern(const CStr& pattern) {
  for (const CStr& p : patterns_)
    if (p.Std() == pattern.Std()) return;
  patterns_.push_back(pattern);
}

void OverlayList::TakeChosen(const std::vector<CStr>& chosen) {
  Reset();
  for (size_t i = 0; i < chosen.size() && i < kMaxFiles; ++i) files_[i] = chosen[i];
}

void OverlayList::AddAcceptedModel(const CStr& model) {
  if (model.IsEmpty()) return;
  for (const CStr& m : acceptedModels_)
    if (m == model) return;
  acceptedModels_.push_back(model);
}

bool OverlayList::ChooseFiles() {
  if (!ChooserRef()) return false;
  SChooserRequest req;
  req.title = title_;
  for (const CStr& f : files_)
    if (!f.IsEmpty()) req.initial.push_back(f);
  req.patterns = patterns_;
  req.mode = mode_;
  req.flags = flags_;
  req.acceptedModels = acceptedModels_;
  std::vector<CStr> chosen;
  if (!ChooserRef()(req, chosen)) return false;
  TakeChosen(chosen);
  return true;
}
