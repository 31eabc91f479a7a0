// One start of the event log as the program makes it, for the kill tests:
// the log is installed on the database given (which writes the journal of
// waiting entries first), a run's entries are made, and the log is closed.
//   start DB N        installs, makes N entries "run entry i", closes
//   locked DB N       as start, but a second connection holds the write
//                     lock while the entries are made; it lets go before
//                     the close, whose entry then writes them all
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Log.h"
#include "services/LogUI.h"

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string mode = argv[1], db = argv[2];
  const int n = std::atoi(argv[3]);
  auto log = std::make_unique<CLogUI>(CFileSpec::FromNative(db), [] { return 20000; });
  log->SetBusyRetry(2, 1);
  if (SetLogUI(std::move(log)) != 3) return 3;
  sqlite3* peer = nullptr;
  if (mode == "locked") {
    if (sqlite3_open(db.c_str(), &peer) != SQLITE_OK) return 4;
    sqlite3_exec(peer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
  for (int i = 0; i < n; ++i) LogInfo(CStr::FromUtf8("run entry " + std::to_string(i)));
  if (peer) {
    sqlite3_exec(peer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(peer);
  }
  CloseLogUI();
  return 0;
}
