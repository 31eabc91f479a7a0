// The audit trail of a 100,000-entry event log: the query of categories 2
// and 3, the split of the messages into lines and the screen pages of 800
// lines, built into a report model. The log is written once, in one
// transaction, into the temporary folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "reports/crosssample/AuditTrailReport.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportModel.h"
#include "services/LogUI.h"

namespace {

constexpr int kEntries = 100000;

struct SBenchLog {
  std::filesystem::path folder;
  std::unique_ptr<CLogUI> log;
  SBenchLog() {
    folder = std::filesystem::temp_directory_path() / ("zad-audit-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "zadoravo.DB3").string();
    std::filesystem::remove(path);
    log = std::make_unique<CLogUI>(CFileSpec::FromNative(path), [] { return 200000; });
    log->Open();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO VqxAppLog (TimeStamp, UserName, AccountType, Severity, Message) "
                       "VALUES (?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (int i = 0; i < kEntries; ++i) {
      // Mostly single lines; every tenth a three-line message; a quarter of
      // the entries of category 1, which the audit trail leaves out.
      const std::string text = i % 10 == 0 ? "Sample " + std::to_string(i) + " saved\r\nby the analysis\r\nstep 3"
                                           : "Sample " + std::to_string(i) + " opened";
      sqlite3_bind_int64(st, 1, now - kEntries + i);
      sqlite3_bind_text(st, 2, "lab1", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 3, "Analyst", -1, SQLITE_STATIC);
      sqlite3_bind_int(st, 4, i % 4 == 0 ? 1 : 2 + i % 2);
      sqlite3_bind_text(st, 5, text.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  ~SBenchLog() {
    log.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

SBenchLog& BenchLog() {
  static SBenchLog log;
  return log;
}

void BM_AuditTrailQuery(benchmark::State& state) {
  SBenchLog& b = BenchLog();
  const CStr path = b.log->GetDatabaseFile().GetFullPath();
  for (auto _ : state) {
    auto entries = QueryAuditTrail(path, 0, static_cast<int64_t>(std::time(nullptr)));
    benchmark::DoNotOptimize(entries.data());
  }
}
BENCHMARK(BM_AuditTrailQuery)->Unit(benchmark::kMillisecond);

void BM_AuditTrailIntoReportModel(benchmark::State& state) {
  SBenchLog& b = BenchLog();
  const CStr path = b.log->GetDatabaseFile().GetFullPath();
  size_t pages = 0;
  for (auto _ : state) {
    auto model = MakeReportModel(CStr(u"Audit Trail"));
    FillAuditTrail(CReportDateTime(), path, true, model);
    pages = model->GetPageCount();
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_AuditTrailIntoReportModel)->Unit(benchmark::kMillisecond);

}  // namespace
