// Saves of a sample of each family cut short. A child process saves the
// family's sample in a loop (in place, or under another name onto an
// existing file) and is killed with SIGKILL after a random delay; or a
// file-size limit strikes at every point of a save. Every file must open,
// and hold the sample of some whole save, never a mix of two: save n stores
// the description "save n" and, last in its log, the entry "entry n". Under
// a limit a save either fails and leaves the file byte for byte as it was,
// or it succeeds. The kills are bounded in number and in time.
#include <cstdlib>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chemi/dynamic/reports/FlowChemReportTypes.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/static/ChemStatSample.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleLog.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsSample.h"
#include "particle/VedezeSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "porosimetry/JaxtilSample.h"
#include "pycnometry/PycSample.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ParticleSampleFile.h"

namespace {

constexpr int kKills = 40;
constexpr auto kTimeBudget = std::chrono::seconds(4);

using SampleOpener = std::function<CSampleBase*(const CFileSpec&, EHrxState)>;

// What a family needs registered for its samples to open and save, kept
// for the whole test.
struct SFamilySetup {
  virtual ~SFamilySetup() = default;
  virtual CSampleBase* Open(const CFileSpec& spec, EHrxState mode) = 0;
  // The family's first sample at path; false when it could not be written.
  virtual bool WriteFirst(const std::string& path) {
    std::unique_ptr<CSampleBase> s(Open(CFileSpec::FromNative(path), HRX_EDIT));
    return s && s->IsValid() && s->SaveAs(CFileSpec()) != 0;
  }
};

struct SPlainSetup : SFamilySetup {
  SPlainSetup(const std::vector<uint16_t>& ids, const char* app, SampleOpener open) : open_(std::move(open)) {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    for (uint16_t id : ids) CFileManager::Get()->RegisterAppName(id, CStr::FromUtf8(app));
  }
  ~SPlainSetup() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CSampleBase* Open(const CFileSpec& spec, EHrxState mode) override { return open_(spec, mode); }
  SampleOpener open_;
};

struct SGasAdsSetup : SFamilySetup {
  explicit SGasAdsSetup(const std::string& folder) : scope(folder) {}
  CSampleBase* Open(const CFileSpec& spec, EHrxState mode) override {
    return static_cast<CGasAdsSample*>(CreateGasAdsSample(spec, mode));
  }
  zadtest::CGasAdsRecordScope scope;
};

struct SFlowChemSetup : SFamilySetup {
  explicit SFlowChemSetup(const std::string& folder) {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_FLOWCHEM_SAMPLE, CStr(u"Zadoravo"));
    RegisterFlowChemReportTypes(*files, CFileSpec::FromNative(folder + "/default.SMP"));
    auto o = std::make_shared<CSubsetOptions>();
    RegisterSubsetOptions(CStr(u"Zadoravo"), o);
    SelectSubsetOptions(CStr(u"Zadoravo"));
  }
  ~SFlowChemSetup() override {
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  CSampleBase* Open(const CFileSpec& spec, EHrxState mode) override { return CreateFlowChemSample(spec, mode, true); }
  std::unique_ptr<CFileSubsystem> files;
};

struct SParticleSetup : SPlainSetup {
  SParticleSetup()
      : SPlainSetup({SUBSET_PSIZE_SAMPLE, SUBSET_PSIZE_METHOD}, "Zadoravo Particle Sizing",
                    [](const CFileSpec& spec, EHrxState mode) {
                      return static_cast<CSampleBase*>(
                          static_cast<NPartlib::CVedezeSample*>(NPartlib::CreateVedezeSample(spec, mode)));
                    }) {}
  // Three reduced tests: collected data of some size behind the nested
  // report descriptions.
  bool WriteFirst(const std::string& path) override {
    CFileManager::Destroy();
    const bool ok = zadtest::WriteParticleSample(path, "first");
    CFileManager::Create(CStr(u"Zadoravo"));
    for (EFMDataID id : {SUBSET_PSIZE_SAMPLE, SUBSET_PSIZE_METHOD})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Particle Sizing"));
    return ok;
  }
};

enum class EFamily { kGasAds, kFlowChem, kStatChem, kPorosimetry, kParticle, kPycnometry };

std::unique_ptr<SFamilySetup> MakeSetup(EFamily f, const std::string& folder) {
  switch (f) {
    case EFamily::kGasAds: return std::make_unique<SGasAdsSetup>(folder);
    case EFamily::kFlowChem: return std::make_unique<SFlowChemSetup>(folder);
    case EFamily::kStatChem:
      return std::make_unique<SPlainSetup>(
          std::vector<uint16_t>{CChemStatSample::kTypeId, CChemStatMethod::kTypeId}, "Zadoravo",
          [](const CFileSpec& spec, EHrxState mode) {
            return static_cast<CSampleBase*>(static_cast<CChemStatSample*>(CreateChemStatSample(spec, mode)));
          });
    case EFamily::kPorosimetry: {
      auto s = std::make_unique<SPlainSetup>(std::vector<uint16_t>{625, 626, 627, 628, 629, 630, 634, 635},
                                             "Zadoravo Hg Porosimetry", [](const CFileSpec& spec, EHrxState mode) {
                                               return static_cast<CSampleBase*>(CJaxtilSample::CreateAndLoad(spec, mode));
                                             });
      RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
      RegisterHgPoroFamily();
      return s;
    }
    case EFamily::kParticle: return std::make_unique<SParticleSetup>();
    case EFamily::kPycnometry:
      return std::make_unique<SPlainSetup>(
          std::vector<uint16_t>{SUBSET_PYC_SAMPLE, SUBSET_PYC_METHOD, SUBSET_PYC_REPORT_OPTIONS}, "Zadoravo",
          [](const CFileSpec& spec, EHrxState mode) {
            return static_cast<CSampleBase*>(static_cast<NPyc::CSampleZiri*>(NPyc::CreatePycSample(spec, mode)));
          });
  }
  return nullptr;
}

const char* NameOf(EFamily f) {
  switch (f) {
    case EFamily::kGasAds: return "GasAdsorption";
    case EFamily::kFlowChem: return "FlowChemisorption";
    case EFamily::kStatChem: return "StaticChemisorption";
    case EFamily::kPorosimetry: return "Porosimetry";
    case EFamily::kParticle: return "ParticleSizing";
    case EFamily::kPycnometry: return "Pycnometry";
  }
  return "";
}

class FamilySaveKillTest : public ::testing::TestWithParam<EFamily> {
 protected:
  void SetUp() override {
    setup = MakeSetup(GetParam(), dir.Path());
    ASSERT_TRUE(setup);
  }
  void TearDown() override { setup.reset(); }

  std::string Path(const std::string& name) const { return dir.File(name); }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }

  // Gives the sample the content of save n.
  static void MakeSave(CSampleBase& s, int n) {
    s.SetDescription(CStr::FromUtf8("save " + std::to_string(n)));
    CTimeDate t;
    t.FromTime(1600000000 + n);
    s.AddLogEntry(t, CStr::FromUtf8("entry " + std::to_string(n) + std::string(200, '.')));
  }
  static int LastEntryNumber(const CSampleBase& s) {
    const std::shared_ptr<CSampleLog> log = s.GetSampleLog();
    if (!log || log->GetItems().empty()) return 0;
    const std::string text = log->GetItems().back().GetText().ToUtf8();
    return text.rfind("entry ", 0) == 0 ? std::atoi(text.c_str() + 6) : 0;
  }

  // The save the file holds, or -1 with a message when it holds no whole one.
  int SaveNumberOf(const std::string& name, std::string& why) {
    std::unique_ptr<CSampleBase> s(setup->Open(Spec(name), HRX_READER));
    if (!s || !s->IsValid() || !s->GetSubsetFile()) {
      why = name + " does not open";
      return -1;
    }
    if (!s->GetSubsetFile()->GetUnreadableRecords().empty()) {
      why = name + " has records that do not read";
      return -1;
    }
    const int n = LastEntryNumber(*s);
    const std::string desc = s->GetDescription().ToUtf8();
    if (desc != "save " + std::to_string(n)) {
      why = name + ": log up to entry " + std::to_string(n) + " with the description \"" + desc + "\"";
      return -1;
    }
    return n;
  }

  // Kills children that run body after a random delay, checking the files
  // after each kill; returns the number of kills.
  int KillRepeatedly(const std::function<void()>& body, const std::function<void()>& check) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayUs(1000, 30000);
    const auto start = std::chrono::steady_clock::now();
    int kills = 0;
    while (kills < kKills && std::chrono::steady_clock::now() - start < kTimeBudget) {
      const pid_t pid = fork();
      if (pid < 0) break;
      if (pid == 0) {
        body();
        _exit(0);
      }
      usleep(static_cast<useconds_t>(delayUs(rng)));
      kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
      ++kills;
      check();
      if (::testing::Test::HasFailure()) break;
    }
    return kills;
  }

  // A save under a file-size limit, in this process: the signal is ignored
  // so that the write past the limit fails.
  static int Limited(uint64_t limit, const std::function<int()>& save) {
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(limit);
    std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &tight);
    const int r = save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    return r;
  }

  static std::string Bytes(const std::string& path) {
    std::string out;
    plat::ReadFile(path, out);
    return out;
  }

  void WriteFirst(const std::string& name) {
    ASSERT_TRUE(setup->WriteFirst(Path(name)));
    std::unique_ptr<CSampleBase> s(setup->Open(Spec(name), HRX_EDIT));
    ASSERT_TRUE(s && s->IsValid());
    MakeSave(*s, 1);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }

  std::unique_ptr<SFamilySetup> setup;
  plat::testing::TempDir dir;
};

}  // namespace

TEST_P(FamilySaveKillTest, SaveInPlaceKilledAtRandomLeavesTheOldOrTheNewSample) {
  WriteFirst("grow.smp");
  int last = 1;
  int advanced = 0;
  const int kills = KillRepeatedly(
      [&] {
        std::unique_ptr<CSampleBase> s(setup->Open(Spec("grow.smp"), HRX_EDIT));
        if (!s || !s->IsValid()) _exit(2);
        int n = LastEntryNumber(*s);
        for (;;) {
          MakeSave(*s, ++n);
          if (!s->SaveAs(CFileSpec())) _exit(3);
        }
      },
      [&] {
        std::string why;
        const int n = SaveNumberOf("grow.smp", why);
        ASSERT_GE(n, 0) << why;
        EXPECT_GE(n, last);  // a committed save is never lost
        if (n > last) ++advanced;
        last = n;
      });
  EXPECT_GE(kills, 10);
  // Under a sanitizer a save can take longer than the kills' window; what a
  // kill leaves is checked all the same.
  if (!std::getenv("ZAD_SANITIZER")) {
    EXPECT_GT(advanced, 0) << "no save completed before a kill";
  }
}

TEST_P(FamilySaveKillTest, SaveAsOntoAnExistingFileKilledAtRandomLeavesAWholeTarget) {
  WriteFirst("target.smp");
  WriteFirst("src.smp");
  const int kills = KillRepeatedly(
      [&] {
        std::unique_ptr<CSampleBase> s(setup->Open(Spec("src.smp"), HRX_EDIT));
        if (!s || !s->IsValid()) _exit(2);
        for (int n = LastEntryNumber(*s) + 1;; ++n) {
          MakeSave(*s, n);
          if (!s->SaveAs(Spec("target.smp"))) _exit(3);
          if (!s->SaveAs(Spec("src.smp"))) _exit(3);
        }
      },
      [&] {
        std::string why;
        ASSERT_GE(SaveNumberOf("target.smp", why), 0) << why;
        ASSERT_GE(SaveNumberOf("src.smp", why), 0) << why;
      });
  EXPECT_GE(kills, 10);
}

// Every limit from below the file's directory to past the whole save.
TEST_P(FamilySaveKillTest, ASaveUnderAFileSizeLimitFailsAndKeepsTheFileOrSucceeds) {
  WriteFirst("target.smp");
  WriteFirst("src.smp");
  const std::string before = Bytes(Path("target.smp"));
  int failed = 0;
  bool done = false;
  for (uint64_t limit = 1024; !done && limit < before.size() + 65536; limit += 512) {
    std::unique_ptr<CSampleBase> s(setup->Open(Spec("src.smp"), HRX_EDIT));
    ASSERT_TRUE(s && s->IsValid());
    MakeSave(*s, 2);
    done = Limited(limit, [&] { return s->SaveAs(Spec("target.smp")); }) != 0;
    if (done) break;
    ++failed;
    ASSERT_TRUE(Bytes(Path("target.smp")) == before) << "Save As under a limit of " << limit;
  }
  EXPECT_TRUE(done);
  EXPECT_GT(failed, 0);
  std::string why;
  EXPECT_EQ(SaveNumberOf("target.smp", why), 2) << why;

  // In place: the update grows the file past its end.
  const std::string old = Bytes(Path("src.smp"));
  failed = 0;
  done = false;
  for (uint64_t more = 0; !done && more < 65536; more += 128) {
    std::unique_ptr<CSampleBase> s(setup->Open(Spec("src.smp"), HRX_EDIT));
    ASSERT_TRUE(s && s->IsValid());
    MakeSave(*s, 3);
    done = Limited(old.size() + more, [&] { return s->SaveAs(CFileSpec()); }) != 0;
    if (done) break;
    ++failed;
    ASSERT_TRUE(Bytes(Path("src.smp")) == old) << "save in place under a limit of " << more << " bytes more";
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(SaveNumberOf("src.smp", why), done ? 3 : 1) << why;
}

// On a full disk (a small file system of 2 MB filled to its last block):
// Save As onto an existing sample and a save in place fail, and both files
// keep every byte.
TEST_P(FamilySaveKillTest, ASaveOnAFullDiskFailsAndKeepsBothFiles) {
  const std::string folder = dir.File("small");
  plat::MakeDirs(folder);
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=2m") != 0)
    GTEST_SKIP() << "tmpfs cannot be mounted here: " << std::strerror(errno);
  struct SUnmount {
    std::string at;
    ~SUnmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{folder};
  WriteFirst("small/target.smp");
  WriteFirst("small/src.smp");
  const std::string target = Bytes(Path("small/target.smp")), source = Bytes(Path("small/src.smp"));
  {
    std::ofstream filler(folder + "/filler.bin", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) filler.flush();
  }
  for (int round = 0; round < 2; ++round) {
    std::unique_ptr<CSampleBase> s(setup->Open(Spec("small/src.smp"), HRX_EDIT));
    ASSERT_TRUE(s && s->IsValid());
    MakeSave(*s, 5);
    CLogQuietScope quiet;
    EXPECT_FALSE(s->SaveAs(round == 0 ? Spec("small/target.smp") : CFileSpec())) << round;
    EXPECT_TRUE(Bytes(Path("small/target.smp")) == target) << round;
    EXPECT_TRUE(Bytes(Path("small/src.smp")) == source) << round;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, FamilySaveKillTest,
                         ::testing::Values(EFamily::kGasAds, EFamily::kFlowChem, EFamily::kStatChem,
                                           EFamily::kPorosimetry, EFamily::kParticle, EFamily::kPycnometry),
                         [](const ::testing::TestParamInfo<EFamily>& info) { return std::string(NameOf(info.param)); });
