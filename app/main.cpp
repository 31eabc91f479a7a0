// zadoravo's entry. For now it brings up the foundation: the user's locale,
// the resource module beside the program and the log front end, and records
// its start. The application shell grows here.
#include <cstdio>
#include <memory>

#include "core/Log.h"
#include "core/Str.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/Resources.h"

namespace {

// Until the event log exists, entries are written to standard error.
class CConsoleLog : public CLogUIInterface {
 public:
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry& e) override {
    static const char* kinds[] = {"info", "warning", "error", "message", "question", "question", "question", "log", "log", "log"};
    auto t = plat::ToLocalTime(e.time);
    std::fprintf(stderr, "%04d-%02d-%02d %02d:%02d:%02d %s: %s\n", t.year, t.month, t.day, t.hour, t.minute,
                 t.second, e.kind >= 0 && e.kind <= 9 ? kinds[e.kind] : "?", e.text.ToUtf8().c_str());
  }
  int32_t ShowMessage(const SLogEntry& e, plat::Window*) override {
    AddEntry(e);
    return e.kind == 4 ? 1 : (e.kind == 3 ? 0 : 2);
  }
};

enum : unsigned { IDS_APP_STARTED = 10362 };

}  // namespace

int main() {
  plat::SetUserLocale();
  const auto& res = plat::Resources();
  if (res.Strings().empty()) {
    std::fprintf(stderr, "zadoravo: the resource module was not found in %s\n", res.Folder().c_str());
    return 1;
  }
  for (const auto& e : res.Errors()) std::fprintf(stderr, "zadoravo: resource module: %s\n", e.c_str());
  InstallLogUI(std::make_unique<CConsoleLog>());
  LogInfo(CStr(IDS_APP_STARTED), 3);
  CloseLogUI();
  return 0;
}
