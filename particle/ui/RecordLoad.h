// Reading a record of an editor from a file the user chose (conditions,
// liquid, report options): the record and the parts that come with it are
// kept aside while the file is read and put back when it does not read, so
// that a damaged file changes nothing; the user hears of it once, with the
// file's error and path.
#pragma once
#include <initializer_list>

class CCoordSubset;
class CDataContainer;
class CFileSpec;

namespace NPartlib {

// True when the file read; false with the message shown and everything in
// `keep` (the record itself is always kept) as it was.
bool LoadRecordOrKeep(CCoordSubset& record, const CFileSpec& file, std::initializer_list<CDataContainer*> keep = {});

}  // namespace NPartlib
