// Filling an adsorptive combo from 1,000 adsorptive files whose attributes
// are cached: the catalogue is rebuilt from the cache and no file is opened.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "platform/FileSystem.h"
#include <cstdlib>
#include <filesystem>

namespace {

struct SCatalogFolder {
  std::string root;
  std::unique_ptr<CFileSubsystem> files;
  std::string File(const std::string& name) const { return plat::JoinPath(root, name); }
  SCatalogFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zad_bench_ads_XXXXXX").string();
    root = ::mkdtemp(pattern.data()) ? pattern : std::string();
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    plat::MakeDirs(File("ads"));
    files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(File("ads") + "/").GetFolder());
    for (int i = 0; i < 1000; ++i) {
      const std::string m = "G" + std::to_string(i);
      CAdsorptiveDataSubset f(CFileSpec::FromNative(File("ads/" + m + ".ADP")), HRX_EDIT);
      f.SetName(CStr::FromUtf8("Gas " + m));
      f.SetMnemonic(CStr::FromUtf8(m));
      f.SaveAs(CFileSpec());
    }
    AdsorptiveFileCatalog::Instance().Clear();
    AdsorptiveFileCatalog::Get();  // the attribute cache is filled once here
  }
  ~SCatalogFolder() {
    AdsorptiveFileCatalog::Instance().Clear();
    files.reset();
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
};

void BM_AdsorptiveComboFromCache(benchmark::State& state) {
  static SCatalogFolder folder;
  for (auto _ : state) {
    AdsorptiveFileCatalog::Instance().Refresh(true);
    CMnemonicSet set = CollectAdsorptiveMnemonics({MakeBlendFilter(false)});
    benchmark::DoNotOptimize(set);
  }
  if (CFileManager::Get()->GetOpenFileCount() != 0) state.SkipWithError("a file was opened");
  state.counters["files"] = static_cast<double>(AdsorptiveFileCatalog::Instance().Entries().size());
}
BENCHMARK(BM_AdsorptiveComboFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
