#include "porosimetry/reports/HgReportList.h"

#include <array>
#include <istream>
#include <ostream>
#include <utility>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "documents/RawSubset.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "reports/framework/ReportTables.h"

namespace {

using NHgReportList::kCount;

// The pore graphs after the primary one: x type, second x type, y type,
// graph index.
constexpr uint16_t kGraphs[9][4] = {{1, 0, 1, 1}, {1, 0, 4, 2}, {0, 0, 0, 3}, {0, 0, 1, 4}, {1, 0, 2, 5},
                                    {1, 0, 3, 6}, {1, 0, 8, 7}, {0, 0, 11, 8}, {1, 0, 2, 9}};

std::array<CHgReportList::EntryMaker, kCount>& Makers() {
  static std::array<CHgReportList::EntryMaker, kCount> makers = [] {
    std::array<CHgReportList::EntryMaker, kCount> m;
    m[NHgReportList::kPrimaryGraph] = [](CHgReportList&) -> std::unique_ptr<CJaxtilReport> {
      return std::make_unique<CPorosimetryGraph>(1, 0, 0, 0, nullptr, true);
    };
    for (unsigned g = 0; g < 9; ++g)
      m[NHgReportList::kGraph3 + g] = [g](CHgReportList& list) -> std::unique_ptr<CJaxtilReport> {
        const uint16_t* a = kGraphs[g];
        return std::make_unique<CPorosimetryGraph>(a[0], a[1], a[2], a[3], list.GetPrimaryGraph(), false);
      };
    m[NHgReportList::kMaterialCompressibility] = [](CHgReportList&) -> std::unique_ptr<CJaxtilReport> {
      return std::make_unique<CMaterialCompressibility>();
    };
    return m;
  }();
  return makers;
}

CHgReportList::OldListFixUp& FixUp() {
  static CHgReportList::OldListFixUp fixUp;
  return fixUp;
}

// The block that ended lists of versions 3 to 5: one byte and 14 more.
constexpr size_t kOldListEnd = 15;

}  // namespace

void CHgReportList::SetEntryMaker(unsigned position, EntryMaker maker) {
  if (position < kCount) Makers()[position] = std::move(maker);
}

CHgReportList::EntryMaker CHgReportList::GetEntryMaker(unsigned position) {
  return position < kCount ? Makers()[position] : EntryMaker();
}

void CHgReportList::SetOldListFixUp(OldListFixUp fixUp) { FixUp() = std::move(fixUp); }
CHgReportList::OldListFixUp CHgReportList::GetOldListFixUp() { return FixUp(); }

CHgReportList::CHgReportList() {
  Resize(static_cast<uint16_t>(kCount));
  for (unsigned p = 0; p < kCount; ++p) {
    const EntryMaker& make = Makers()[p];
    if (!make) continue;
    std::unique_ptr<CJaxtilReport> r = make(*this);
    if (r) SetAt(static_cast<uint16_t>(p), r.release());
  }
  CHgReportList::Reset();
}

CJaxtilReport* CHgReportList::GetReport(unsigned position) const {
  const auto p = static_cast<uint16_t>(position);
  return p < GetCount() ? dynamic_cast<CJaxtilReport*>(GetAt(p)) : nullptr;
}

CPorosimetryGraph* CHgReportList::GetPrimaryGraph() const {
  return dynamic_cast<CPorosimetryGraph*>(GetReport(NHgReportList::kPrimaryGraph));
}

void CHgReportList::Reset() {
  CBaseReportList::Reset();
  readOnly_ = false;
  tail_.clear();
  tailCount_ = 0;
  tailFrom_ = 0;
}

unsigned CHgReportList::MapStoredIndex(uint8_t version, unsigned index) {
  unsigned i = index;
  for (unsigned step = version < 1 ? 1 : version; step <= 5; ++step) {
    switch (step) {
      case 2:
        if (i == 12) i = 19;
        else if (i >= 13 && i <= 15) i -= 1;
        break;
      case 3:
        if (i >= 17 && i <= 20) i -= 1;
        break;
      case 4:
        if (i >= 12 && i <= 19) i += 2;
        break;
      default:
        break;
    }
  }
  return i;
}

unsigned CHgReportList::GetWrittenCount() const {
  unsigned n = 0;
  while (n < GetCount() && GetReport(n)) ++n;
  return n;
}

bool CHgReportList::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : kVersion;
  unreadable_ = false;
  readOnly_ = false;
  read_.reset();
  tail_.clear();
  tailCount_ = 0;
  tailFrom_ = 0;
  uint16_t n = 0;
  if (!zad::ReadLE(is, n)) return false;
  // Every stored entry takes at least its version byte.
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(n) > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  for (unsigned i = 0; i < n; ++i) {
    if (v >= 3 && v <= 5 && i + 1 == n) {
      char skipped[kOldListEnd];
      if (!is.read(skipped, kOldListEnd)) return false;
      continue;
    }
    if (v <= 3) {
      uint16_t word = 0;
      if (!zad::ReadLE(is, word)) return false;
    }
    if (v == 3 && i == 16) {
      // A graph these lists held that later versions dropped.
      CPorosimetryGraph dropped(0, 0, 16, 0, nullptr, false);
      if (!dropped.Load(is)) return false;
      continue;
    }
    const unsigned p = MapStoredIndex(v, i);
    // An entry that names no position cannot be skipped (its length is
    // its type's): what follows could only be read out of step.
    if (p >= kCount) {
      is.setstate(std::ios::failbit);
      return false;
    }
    CJaxtilReport* r = GetReport(p);
    if (!r) {
      // A report type this program does not have. In a current list the
      // rest is kept as stored and written back behind the entries before
      // it; an older list would have to be rewritten, which needs them all.
      if (v == kVersion && CRawSubset::ReadAll(is, tail_) && !tail_.empty()) {
        tailCount_ = n;
        tailFrom_ = i;
        return true;
      }
      tail_.clear();
      // An older list: the entries read so far keep what they read; the
      // owner writes the stored bytes back.
      std::string rest;
      if (v < kVersion && CRawSubset::ReadAll(is, rest)) {
        readOnly_ = true;
        return true;
      }
      unreadable_ = true;
      is.setstate(std::ios::failbit);
      return false;
    }
    if (!r->Load(is)) return false;
    read_.set(p);
  }
  if (v < 5 && FixUp()) FixUp()(*this);
  return is.good();
}

bool CHgReportList::Write(std::ostream& os) {
  const bool tail = HoldsStreamTail();
  const unsigned n = tail ? tailFrom_ : GetWrittenCount();
  zad::WriteLE<uint16_t>(os, tail ? tailCount_ : static_cast<uint16_t>(n));
  for (unsigned i = 0; i < n; ++i)
    if (CJaxtilReport* r = GetReport(i); r && !r->Save(os)) return false;
  if (tail && !CRawSubset::WriteAll(os, tail_)) return false;
  return os.good();
}

CStr CHgReportList::GetItemText(unsigned position) const {
  // Only what the writer stores can be chosen: a tick past it would be lost
  // (a list read in part shows the entries it read).
  const unsigned stored = HoldsStreamTail() ? tailFrom_ : GetWrittenCount();
  if (readOnly_ && (position >= read_.size() || !read_.test(position))) return CStr();
  return position < stored ? CHgReportListBase::GetItemText(position) : CStr();
}

CReportDataItemBase* CHgReportList::AddOptionsTables(bool withLabels, CReportPageData& page,
                                                     CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(
      withLabels, &page, CFormattedText(CStr(static_cast<unsigned>(IDS_OPTIONS_TITLE))), 75, 775);
  CReportDataItemBase* last = table->GetItem(anchor);
  for (unsigned p = 0; p < GetCount(); ++p)
    if (CJaxtilReport* r = GetReport(p))
      table->AddBoolTextRow(FormatTextWith(CStr(u"%s:"), r->GetName().ToWide()) + GetInstanceSuffix(p),
                            r->IsSelected());
  for (unsigned p = 0; p < GetCount(); ++p) {
    CJaxtilReport* r = GetReport(p);
    if (!r || !r->IsSelected()) continue;
    r->SetInstanceSuffix(GetInstanceSuffix(p));
    last = r->AddOptionsTable(withLabels, page, last);
  }
  return last;
}

bool CHgReportList::EditOptions(unsigned position, CQdEditor* editor) {
  CJaxtilReport* r = GetReport(position);
  return r && r->HasOptions() && r->EditOptions(editor);
}

void InstallHgReportList() {
  CJaxtilReportOptions::SetListFactory([]() -> std::unique_ptr<CHgReportListBase> {
    return std::make_unique<CHgReportList>();
  });
}
