// Saves onto existing files when the disk is full, in the real program: the
// samples folder is a small file system (2 MB of memory) filled to its last
// block, or the program may not grow a file past a size limit. Save As onto
// an existing sample, a sample saved as a method onto an existing method and
// the report exported over an existing PDF and spreadsheet each fail with
// one message,
// and every file of the folder is byte for byte what it was. And a sample
// the import command made, opened and saved again, keeps every byte.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::LinesStarting;
using zadtest::Slurp;

namespace {

// A text isotherm of a reference isotherm, in relative pressures.
std::string TextIsotherm(const std::string& csvName) {
  std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/" + csvName));
  std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g)\n";
  std::getline(csv, line);
  while (std::getline(csv, line)) {
    const size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    const size_t second = line.find(',', comma + 1);
    text += line.substr(0, second) + "\n";
  }
  return text;
}

std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> out;
  std::vector<std::string> names;
  plat::ListDir(folder, names);
  for (const std::string& n : names) out[n] = Slurp(folder + "/" + n);
  return out;
}

// The messages a person saw after each step of a run: boxes and the event
// log's popups, by step; a question the script answered (replace the file?)
// is a question, not a message.
std::vector<std::pair<std::string, std::vector<std::string>>> MessagesByStep(const std::string& run) {
  std::vector<std::pair<std::string, std::vector<std::string>>> steps;
  size_t at = 0;
  while (at < run.size()) {
    size_t end = run.find('\n', at);
    if (end == std::string::npos) end = run.size();
    const std::string line = run.substr(at, end - at);
    at = end + 1;
    if (line.rfind("step: ", 0) == 0) steps.push_back({line.substr(6), {}});
    else if (!steps.empty() && (line.rfind("box: ", 0) == 0 || line.rfind("popup: ", 0) == 0))
      steps.back().second.push_back(line);
    else if (line.rfind("reply: ", 0) == 0 && !steps.empty() && !steps.back().second.empty())
      steps.back().second.pop_back();
  }
  return steps;
}

// The samples folder on its own small file system, unmounted at the end.
class CSmallDisk {
 public:
  explicit CSmallDisk(const std::string& folder) : folder_(folder) {
    plat::MakeDirs(folder);
    if (::geteuid() != 0) {
      why_ = "mounting a small file system needs root";
      return;
    }
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=2m") != 0) {
      why_ = std::string("tmpfs cannot be mounted here: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~CSmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  // Takes every free block with one file; true when the disk is then full.
  bool Fill() {
    std::ofstream filler(folder_ + "/filler.bin", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) filler.flush();
    filler.close();
    // What is left is less than a block: a file of one byte no longer fits.
    std::ofstream probe(folder_ + "/probe", std::ios::binary);
    probe.put('x');
    probe.flush();
    const bool full = !probe.good();
    probe.close();
    plat::RemoveFile(folder_ + "/probe");
    return full;
  }

 private:
  std::string folder_, why_;
  bool mounted_ = false;
};

class SaveFullDiskEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    data = box.Data();
    src = box.File("src");
    plat::MakeDirs(src);
    plat::WriteFileAtomic(src + "/mcm41.txt", TextIsotherm("MCM-41_N2_77.355.csv"));
    plat::WriteFileAtomic(src + "/nay.txt", TextIsotherm("NaY_N2_77.355.csv"));
    // An older instrument's data file, written from its layout by the
    // fixture writer of the import tests.
    plat::WriteFileAtomic(src + "/OLD.MGD", Slurp(plat::JoinPath(plat::testing::SourceDir(),
                                                                 "tests/data/gasads_legacy/OLD.MGD")));
  }

  std::string Run(const std::string& script, const std::string& name, uint64_t fileLimit = 0) {
    const std::string out = box.File(name);
    rlimit saved{};
    if (fileLimit) {
      // The program inherits a soft limit on the size of the files it writes,
      // and writes past it fail (the signal is ignored, as by a shell's ulimit
      // with a handler that lets the write fail).
      ::getrlimit(RLIMIT_FSIZE, &saved);
      rlimit tight = saved;
      tight.rlim_cur = static_cast<rlim_t>(fileLimit);
      std::signal(SIGXFSZ, SIG_IGN);
      ::setrlimit(RLIMIT_FSIZE, &tight);
    }
    const pid_t pid = box.Start(script, out);
    if (fileLimit) {
      ::setrlimit(RLIMIT_FSIZE, &saved);
      std::signal(SIGXFSZ, SIG_DFL);
    }
    EXPECT_EQ(CProgramSandbox::Wait(pid, 120), 0) << Slurp(out) << Slurp(out + ".err");
    return Slurp(out);
  }

  // Two imported samples and the report of one as PDF and as spreadsheet.
  void MakeFiles() {
    const std::string made = Run("answer \"" + src + "/mcm41.txt\" \"" + src + "/nay.txt\"\ncommand 1017\n" +
                                     "open " + data + "/mcm41.SMP\nsaveas " + data + "/method.MTH\nclick 1428\n" +
                                     "answer " + data + "/report.PDF\nreportbutton 100\nwait " + data + "/report.PDF\n" +
                                     "answer " + data + "/report.XLS\nreportbutton 101\nwait " + data + "/report.XLS\n" +
                                     "close\n",
                                 "make.out");
    for (const char* f : {"mcm41.SMP", "nay.SMP", "method.MTH", "report.PDF", "report.XLS"})
      ASSERT_GT(Slurp(data + "/" + f).size(), 0u) << f << "\n" << made;
  }

  // Save As onto the other sample, the report over its PDF and
  // spreadsheet: each step fails with one message.
  void SaveOntoEveryFile(const std::string& name, uint64_t fileLimit) {
    const std::string sample = data + "/nay.SMP", method = data + "/method.MTH";
    const auto before = FolderBytes(data);
    const std::string run = Run("open " + data + "/mcm41.SMP\n" +                          //
                                    "reply yes\nsaveas " + sample + "\n" +                    //
                                    "reply yes\nsaveas " + method + "\n" +                    //
                                    "click 1428\n" +                                          //
                                    "reply yes\nanswer " + data + "/report.PDF\nreportbutton 100\n" +  //
                                    "reply yes\nanswer " + data + "/report.XLS\nreportbutton 101\n" +  //
                                    "close\n",
                                name, fileLimit);
    EXPECT_TRUE(LinesStarting(run, "greyed: ").empty()) << run;
    std::map<std::string, size_t> messages;
    for (const auto& [step, said] : MessagesByStep(run)) {
      messages[step] += said.size();
      // The report files are written after their buttons return; on a slow
      // machine the next step comes first and the message shows there.
      if (step.rfind("saveas ", 0) == 0) {
        EXPECT_EQ(said.size(), 1u) << step << "\n" << run;
      } else if (step == "reportbutton 100") {
        EXPECT_LE(said.size(), 1u) << step << "\n" << run;
      } else if (step.rfind("open ", 0) == 0 || step.rfind("click ", 0) == 0) {
        EXPECT_EQ(said.size(), 0u) << step << "\n" << run;
      }
    }
    EXPECT_EQ(messages.count("saveas " + sample), 1u) << run;
    EXPECT_EQ(messages.count("saveas " + method), 1u) << run;
    EXPECT_EQ(messages.count("reportbutton 101"), 1u) << run;
    EXPECT_EQ(messages["reportbutton 101"] + messages["close"], 1u) << run;
    size_t pdfMessages = 0;
    for (size_t at = run.find("box: The PDF file "); at != std::string::npos; at = run.find("box: The PDF file ", at + 1))
      ++pdfMessages;
    EXPECT_EQ(pdfMessages, 1u) << "the PDF's failure is said once\n" << run;
    const auto after = FolderBytes(data);
    EXPECT_EQ(after.size(), before.size()) << "no file came or went\n" << run;
    for (const auto& [file, bytes] : before) {
      auto it = after.find(file);
      ASSERT_NE(it, after.end()) << file;
      EXPECT_TRUE(it->second == bytes) << file << " changed\n" << run;
    }
  }

  CProgramSandbox box;
  std::string data, src;
};

TEST_F(SaveFullDiskEndToEnd, AFullDiskKeepsEveryFileAndEachSaveSaysSoOnce) {
  CSmallDisk disk(box.Data());
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  MakeFiles();
  ASSERT_TRUE(disk.Fill());
  SaveOntoEveryFile("full.out", 0);
}

TEST_F(SaveFullDiskEndToEnd, ASizeLimitKeepsEveryFileAndEachSaveSaysSoOnce) {
  plat::MakeDirs(box.Data());
  MakeFiles();
  // Smaller than each file that is written over, larger than the program's
  // own small files (settings, event log).
  size_t smallest = SIZE_MAX;
  for (const char* f : {"mcm41.SMP", "nay.SMP", "method.MTH", "report.PDF", "report.XLS"})
    smallest = std::min(smallest, Slurp(data + "/" + f).size());
  ASSERT_GT(smallest, 4096u);
  SaveOntoEveryFile("limited.out", smallest - 1);
}

// A text isotherm imported by the program's import command, opened and
// saved again onto itself: the file keeps every byte, since each record
// reads back to the state the import left it in (a record written as it is
// stored stays in place).
TEST_F(SaveFullDiskEndToEnd, AnImportedSampleSavedAgainAfterOpeningKeepsEveryByte) {
  plat::MakeDirs(data);
  for (const auto& [source, saved] : {std::pair<std::string, std::string>{"mcm41.txt", "mcm41.SMP"},
                                      {"OLD.MGD", "OLD.SMP"}}) {
    const std::string imported = Run("answer \"" + src + "/" + source + "\"\ncommand 1017\nclose\n", "import.out");
    const std::string file = data + "/" + saved;
    const std::string first = Slurp(file);
    ASSERT_GT(first.size(), 0u) << source << "\n" << imported;
    const std::string run = Run("open " + file + "\nreply yes\nsaveas " + file + "\nclose\n", "again.out");
    EXPECT_EQ(LinesStarting(run, "box: ").size(), 1u) << "only the question whether to replace it\n" << run;
    const std::string second = Slurp(file);
    EXPECT_EQ(second.size(), first.size()) << source;
    EXPECT_TRUE(second == first) << source << ": the second save wrote a record differently\n" << run;
  }
}

}  // namespace
