// Test helpers of the file selector and container window: an event log that
// records every message and answers questions from a queue, and a document
// shell with a data folder, app flags and a profile held in memory.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"

namespace seltest {

struct SShown {
  std::string text;
  int32_t kind = 0;
  bool quiet = false;  // kept in the event log without being shown
};

class CRecordingLog : public CLogUIInterface {
 public:
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry& e) override { entries->push_back({e.text.ToUtf8(), e.kind, e.quiet}); }
  int32_t ShowMessage(const SLogEntry& e, plat::Window*) override {
    shown->push_back({e.text.ToUtf8(), e.kind});
    if (answers->empty()) return 0;
    int32_t a = answers->front();
    answers->pop_front();
    return a;
  }
  std::shared_ptr<std::vector<SShown>> shown = std::make_shared<std::vector<SShown>>();
  std::shared_ptr<std::vector<SShown>> entries = std::make_shared<std::vector<SShown>>();
  std::shared_ptr<std::deque<int32_t>> answers = std::make_shared<std::deque<int32_t>>();
};

// Installs a recording log; the returned handles stay valid after the
// front end took the log.
struct SLogHandles {
  std::shared_ptr<std::vector<SShown>> shown;
  std::shared_ptr<std::vector<SShown>> entries;
  std::shared_ptr<std::deque<int32_t>> answers;
};
inline SLogHandles InstallRecordingLog() {
  auto log = std::make_unique<CRecordingLog>();
  SLogHandles h{log->shown, log->entries, log->answers};
  InstallLogUI(std::move(log));
  return h;
}

class CShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CStr GetCustomRepositoryDir() override { return repository; }
  bool IsAnalystAccount() override { return analyst; }
  CFileSpec dataDir;
  CStr repository;
  bool analyst = false;
};

inline bool Contains(const std::vector<SShown>& v, const std::string& part) {
  for (const auto& s : v)
    if (s.text.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace seltest
