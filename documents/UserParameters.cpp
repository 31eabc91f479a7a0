#include "documents/UserParameters.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

// The name's narrow block in the oldest rows.
constexpr int kNarrowNameBytes = 16;

// A row's default name, its base name and number filled into "%s %d". Every
// sample's information resets its rows (twice when it is opened), so the
// names filled last are kept per thread: the same base name and number fill
// to the same text.
CStr NumberedName(const CStr& base, int number) {
  struct SFilled {
    std::u16string base;
    int number;
    CStr filled;
  };
  thread_local std::vector<SFilled> kept;
  for (const SFilled& k : kept)
    if (k.number == number && k.base == base.Std()) return k.filled;
  CStr filled = FormatTextWith(CStr(u"%s %d"), base, number);
  if (kept.size() >= 64) kept.erase(kept.begin());
  kept.push_back({base.Std(), number, filled});
  return filled;
}

}  // namespace

void CUserParameter::Reset() {
  Name = CStr(IDS_PARAMETER);
  Value = 0.0;
  DisplayFlag = 1;
}

bool CUserParameter::Read(std::istream& is) {
  if (GetStoredVersion() >= 2)
    Name.Read(is);
  else
    Name.ReadAnsi(is, kNarrowNameBytes);
  if (!is) return false;
  return ReadLE(is, Value) && ReadLE(is, DisplayFlag);
}

bool CUserParameter::Load(std::istream& is) {
  if (is.peek() != 0) return CDataContainer::Load(is);
  is.get();
  SetStoredVersion(0);
  if (Read(is)) return true;
  Reset();
  is.setstate(std::ios::failbit);
  return false;
}

bool CUserParameter::Write(std::ostream& os) {
  Name.Write(os);
  WriteLE(os, Value);
  WriteLE(os, DisplayFlag);
  return os.good();
}

void CUserParameterList::Reset() {
  int i = 0;
  for (CUserParameter& p : Rows()) {
    p.Reset();
    p.Name = NumberedName(p.Name, ++i);
  }
}

void CUserParameter::RegisterMeta() {
  using C = CUserParameter;
  auto label = [](unsigned id) { return NMeta::SMemberLabel(static_cast<uint16_t>(id)); };
  NMeta::Register<C>({
      NMeta::MakeMemberMeta<C, CStr>(label(IDS_META_NAME), &C::Name),
      NMeta::MakeMemberMeta<C, double>(label(IDS_META_VALUE), &C::Value),
      NMeta::MakeMemberMeta<C, int16_t>(label(IDS_META_HIDE), &C::DisplayFlag),
  });
}
