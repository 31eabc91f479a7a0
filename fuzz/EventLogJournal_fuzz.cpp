// The event log's journal beside its database, as a start takes it: whatever
// the file holds, the start ends, the journal's name is free afterwards
// (handed over, or what could not be read moved aside), and a second start
// writes nothing of it again.
#include <memory>
#include <string>
#include <vector>

#include "core/FileSpec.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FileSystem.h"
#include "services/LogUI.h"

namespace {

std::vector<SLogEntry> Rows(CLogUI& log) {
  std::vector<SLogEntry> rows;
  log.Query(rows, nullptr, INT64_MIN, INT64_MAX, {});
  return rows;
}

}  // namespace

ZAD_FUZZ_TARGET(event_log_journal) {
  const std::string dir = zadfuzz::ScratchDir() + "/eventlog";
  plat::MakeDirs(dir);
  std::vector<std::string> names;
  plat::ListDir(dir, names);
  for (const std::string& n : names) plat::RemoveFile(dir + "/" + n);
  const std::string db = dir + "/zadoravo.DB3", journal = db + "-unwritten";
  plat::WriteFileAtomic(journal, std::string(reinterpret_cast<const char*>(data), size));

  std::vector<SLogEntry> first;
  {
    auto log = std::make_unique<CLogUI>(CFileSpec::FromNative(db), [] { return CLogUI::kMinEntries; });
    ZAD_FUZZ_CHECK(log->Open());
    first = Rows(*log);
    log->Close();
  }
  plat::FileStat st;
  ZAD_FUZZ_CHECK(plat::Stat(journal, st) == 0 && !st.exists);
  // No more entries than the journal has lines, and the notices of a start.
  size_t lines = 0;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  ZAD_FUZZ_CHECK(first.size() <= lines + 1 + 8);

  auto again = std::make_unique<CLogUI>(CFileSpec::FromNative(db), [] { return CLogUI::kMinEntries; });
  ZAD_FUZZ_CHECK(again->Open());
  const std::vector<SLogEntry> second = Rows(*again);
  again->Close();
  ZAD_FUZZ_CHECK(second.size() == first.size());
  return 0;
}
