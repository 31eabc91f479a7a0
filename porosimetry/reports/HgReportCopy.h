// What a copy of a porosimetry report keeps of its base: the selected
// word, name, stored version, the three ranges and the range kind, the
// instance suffix and the overlay switch. The report interface itself (its
// messages) is not copied; the summary works on such copies.
#pragma once

class CJaxtilReport;

namespace NHgPoro {
void CopyReportBase(const CJaxtilReport& from, CJaxtilReport& to);
}
