#include "particle/StdSieveTable.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "core/ClassicNumber.h"

namespace {

const CStr& NoSieveName() {
  static const CStr text(u"***");
  return text;
}

// The leading number of a text, C locale; 0 when there is none.
double LeadingValue(const CStr& text) {
  std::string ascii;
  for (char16_t c : std::u16string(text.GetString())) ascii.push_back(c < 128 ? static_cast<char>(c) : ' ');
  return ClassicStrtod(ascii.c_str(), nullptr);
}

std::unique_ptr<CStdSieveTable>& SharedTable() {
  static std::unique_ptr<CStdSieveTable> table;
  return table;
}

int& LiveSelections() {
  static int count = 0;
  return count;
}

constexpr unsigned kFirstSizeId = 15066;
constexpr unsigned kFirstNameId = 15129;
// The sizes' and the names' ids must not run into each other.
constexpr unsigned kMaxSieves = kFirstNameId - kFirstSizeId;

}  // namespace

CStdSieveTable::CStdSieveTable() {
  std::vector<CStr> sizes, names;
  for (unsigned i = 0; i < kMaxSieves; ++i) {
    CStr text(kFirstSizeId + i);
    if (text.IsEmpty() || text == NoSieveName()) break;
    sizes.push_back(text);
    names.push_back(CStr(kFirstNameId + i));
  }
  Load(sizes, names);
}

CStdSieveTable::CStdSieveTable(const std::vector<CStr>& sizeTexts, const std::vector<CStr>& names) {
  Load(sizeTexts, names);
}

void CStdSieveTable::Load(const std::vector<CStr>& sizeTexts, const std::vector<CStr>& names) {
  values_.clear();
  names_.clear();
  for (const CStr& text : sizeTexts) {
    if (text.IsEmpty() || text == NoSieveName()) break;
    const double v = LeadingValue(text);
    if (!values_.empty() && !(v > values_.back())) return;  // no designations then
    values_.push_back(v);
  }
  for (size_t i = 0; i < values_.size(); ++i) names_.push_back(i < names.size() ? names[i] : NoSieveName());
}

const CStr& CStdSieveTable::GetName(double size) const {
  if (names_.empty()) return NoSieveName();
  const int at = IndexOf(size);
  return at < 0 ? NoSieveName() : names_[static_cast<size_t>(at)];
}

CSelectedSieves::CSelectedSieves() {
  if (!SharedTable()) SharedTable() = std::make_unique<CStdSieveTable>();
  ++LiveSelections();
}

CSelectedSieves::CSelectedSieves(const CSelectedSieves& other) : CParticleSizeList(other) {
  if (!SharedTable()) SharedTable() = std::make_unique<CStdSieveTable>();
  ++LiveSelections();
}

CSelectedSieves::~CSelectedSieves() {
  if (--LiveSelections() == 0) SharedTable().reset();
}

CStdSieveTable* CSelectedSieves::GetStdSieveTable() { return SharedTable().get(); }

namespace {
CSelectedSieves::DialogRunner& SieveDialog() {
  static CSelectedSieves::DialogRunner runner;
  return runner;
}
}  // namespace

void CSelectedSieves::SetDialogRunner(DialogRunner runner) { SieveDialog() = std::move(runner); }

bool CSelectedSieves::EditInDialog(plat::Window* parent) { return SieveDialog() && SieveDialog()(*this, parent); }

void CSelectedSieves::Reset() {
  values_.clear();
  const CStdSieveTable* table = GetStdSieveTable();
  for (unsigned i = 0; table && i < table->GetCount(); i += 5) InsertSorted(table->GetSize(i));
}

int CSelectedSieves::AddStdSieve(unsigned standardIndex) {
  const CStdSieveTable* table = GetStdSieveTable();
  if (!table || standardIndex >= table->GetCount()) return -1;
  return InsertSorted(table->GetSize(standardIndex));
}

const CStr& CSelectedSieves::GetName(unsigned index) const {
  const CStdSieveTable* table = GetStdSieveTable();
  if (!table || index >= GetCount()) return NoSieveName();
  return table->GetName(GetValue(index));
}
