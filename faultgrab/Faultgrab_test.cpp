#include "faultgrab/Faultgrab.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "faultgrab/CoreWriter.h"
#include "faultgrab/DumpFile.h"
#include "faultgrab/ProcessMaps.h"
#include "faultgrab/testing/RunProgram.h"
#include "platform/CrashRecord.h"
#include "platform/Event.h"
#include "platform/FileSystem.h"
#include "platform/SharedMemory.h"
#include "platform/testing/TestSupport.h"

using NFaultgrabTest::RunProgram;

namespace {

std::string Faultgrab() { return plat::JoinPath(plat::ProgramDir(), "faultgrab"); }

std::vector<std::string> Dumps(const std::string& folder) {
  std::vector<std::string> names, dumps;
  plat::ListDir(folder, names);
  for (const auto& n : names)
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".dmp") == 0) dumps.push_back(n);
  return dumps;
}

// The zadoravo side of the protocol, set up by hand.
struct Section {
  plat::SharedMemory shm;
  plat::ManualEvent crash, dump;
  std::string name;
  Section() {
    name = "vqx-faultgrab-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    EXPECT_EQ(shm.Create(name, plat::kCrashSectionSize), 0);
    EXPECT_EQ(crash.Create(), 0);
    EXPECT_EQ(dump.Create(), 0);
  }
  ~Section() { shm.Unlink(); }
  std::vector<std::string> Args(const std::string& folder) const {
    return {Faultgrab(), folder + "/vqx-faultgrab", name, std::to_string(crash.Fd()), std::to_string(dump.Fd())};
  }
  static inline int counter = 0;
};

}  // namespace

TEST(FaultgrabDumpFile, FolderAndNameRules) {
  struct Case {
    const char* arg;
    const char* folder;
  } cases[] = {
      {"C:\\Users\\lab\\Documents\\vqx-faultgrab", "C:/Users/lab/Documents/Log/"},
      {"/home/lab/docs/vqx-faultgrab", "/home/lab/docs/Log/"},
      {"/home/lab/docs/", "/home/lab/docs//Log/"},
      {"vqx-faultgrab", "vqx-faultgrab/Log/"},
  };
  for (const auto& c : cases) EXPECT_EQ(NFaultgrab::DumpFolderOf(c.arg), c.folder) << c.arg;

  std::tm t{};
  t.tm_year = 2025 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 7;
  EXPECT_EQ(NFaultgrab::DumpBaseName(t), "log_14.07_March-05-2025");
}

TEST(FaultgrabDumpFile, ALaterDumpNeverReplacesAnEarlierOne) {
  plat::testing::TempDir dir;
  std::string folder = dir.Path() + "/";
  std::vector<std::string> paths;
  for (int i = 0; i < 3; ++i) {
    std::string p;
    int fd = NFaultgrab::CreateDumpFile(folder, "log_14.07_March-05-2025", p);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "x", 1), 1);
    close(fd);
    paths.push_back(p);
  }
  EXPECT_EQ(paths[0], folder + "log_14.07_March-05-2025.dmp");
  EXPECT_EQ(paths[1], folder + "log_14.07_March-05-2025-2.dmp");
  EXPECT_EQ(paths[2], folder + "log_14.07_March-05-2025-3.dmp");
  struct stat st {};
  ASSERT_EQ(stat(paths[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 1);
}

TEST(FaultgrabProcessMaps, ParsesTheKernelsLines) {
  auto maps = NFaultgrab::ParseMaps(
      "55d0c0a00000-55d0c0a21000 r--p 00000000 08:01 1234                       /usr/bin/prog\n"
      "55d0c0a21000-55d0c0a40000 r-xp 00021000 08:01 1234                       /usr/bin/prog\n"
      "7ffd1000-7ffd3000 rw-p 00000000 00:00 0                          [stack]\n"
      "7f0000000000-7f0000001000 rw-s 00000000 00:05 99                   /dev/shm/x (deleted)\n"
      "7f0000002000-7f0000003000 ---p 00000000 00:00 0 \n"
      "garbage\n");
  ASSERT_EQ(maps.size(), 5u);
  EXPECT_EQ(maps[0].path, "/usr/bin/prog");
  EXPECT_TRUE(maps[0].read && !maps[0].write && !maps[0].exec);
  EXPECT_EQ(maps[1].offset, 0x21000u);
  EXPECT_TRUE(maps[1].exec);
  EXPECT_EQ(maps[2].path, "[stack]");
  EXPECT_FALSE(maps[2].IsFile());
  EXPECT_TRUE(maps[3].shared);
  EXPECT_EQ(maps[3].path, "/dev/shm/x (deleted)");
  EXPECT_EQ(maps[4].path, "");
  EXPECT_FALSE(maps[4].read);
  EXPECT_EQ(maps[4].Size(), 0x1000u);
}

TEST(FaultgrabDumpType, BitsSelectTheScope) {
  EXPECT_EQ(NFaultgrab::ScopeOfDumpType(0x0), NFaultgrab::kDumpNormal);
  EXPECT_EQ(NFaultgrab::ScopeOfDumpType(0x1), NFaultgrab::kDumpDataSegments);
  EXPECT_EQ(NFaultgrab::ScopeOfDumpType(0x200), NFaultgrab::kDumpDataSegments);
  EXPECT_EQ(NFaultgrab::ScopeOfDumpType(0x2), NFaultgrab::kDumpFullMemory);
  EXPECT_EQ(NFaultgrab::ScopeOfDumpType(0x1FFFFFF), NFaultgrab::kDumpFullMemory);
  EXPECT_EQ(NFaultgrab::ScopeOfDumpType(0x1000), NFaultgrab::kDumpNormal);
}

TEST(FaultgrabCrashRecord, LittleEndianLayout) {
  plat::CrashRecord r;
  r.dumpType = 2;
  r.threadId = 0x11223344;
  r.processId = 77;
  r.SetPointersAddress(0x00007f1234567890ULL);
  unsigned char bytes[28];
  plat::EncodeCrashRecord(r, bytes);
  EXPECT_EQ(bytes[0], 0xEF);
  EXPECT_EQ(bytes[3], 0xFE);
  EXPECT_EQ(bytes[8], 0x44);
  EXPECT_EQ(bytes[16], 0x90);
  EXPECT_EQ(bytes[20], 0x10);
  EXPECT_EQ(bytes[23], 0x01);
  EXPECT_EQ(bytes[24], 0x12);
  plat::CrashRecord back = plat::DecodeCrashRecord(bytes);
  EXPECT_EQ(back.PointersAddress(), 0x00007f1234567890ULL);
  EXPECT_EQ(back.processId, 77u);
  EXPECT_EQ(back.endMarker, plat::kCrashEndMarker);
}

TEST(FaultgrabProgram, ArgumentAndDescriptorErrors) {
  plat::testing::TempDir dir;
  auto r = RunProgram({Faultgrab(), "a", "b", "c"});
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("Invalid argument count, expected=5 actual=4"), std::string::npos) << r.output;

  r = RunProgram({Faultgrab(), dir.Path() + "/vqx-faultgrab", "vqx-faultgrab-none", "abc", "5"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("Invalid handle"), std::string::npos) << r.output;
  // A number that is no descriptor of faultgrab's is just as invalid.
  r = RunProgram({Faultgrab(), dir.Path() + "/vqx-faultgrab", "vqx-faultgrab-none", "900", "901"});
  EXPECT_EQ(r.code, 1);

  Section s;
  auto args = s.Args(dir.Path());
  args[2] = "vqx-faultgrab-missing-" + std::to_string(getpid());
  r = RunProgram(args, {}, {s.crash.Fd(), s.dump.Fd()});
  EXPECT_EQ(r.code, 255);  // -1
  EXPECT_NE(r.output.find("Could not create file mapping object"), std::string::npos) << r.output;
}

TEST(FaultgrabProgram, AZeroedSectionEndsItWithoutADump) {
  plat::testing::TempDir dir;
  Section s;
  ASSERT_EQ(s.crash.Set(), 0);  // the normal end of zadoravo
  auto r = RunProgram(s.Args(dir.Path()), {}, {s.crash.Fd(), s.dump.Fd()});
  EXPECT_EQ(r.code, 255);
  // The normal end is quiet: faultgrab shares the program's standard output.
  EXPECT_EQ(r.output, "") << r.output;
  EXPECT_FALSE(s.dump.IsSet());
  EXPECT_TRUE(Dumps(dir.Path() + "/Log").empty());
}

TEST(FaultgrabProgram, AFailedDumpStillSetsTheDumpEvent) {
  plat::testing::TempDir dir;
  Section s;
  // A record naming a process that no longer exists.
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  plat::CrashRecord rec;
  rec.processId = static_cast<uint32_t>(gone);
  rec.threadId = static_cast<uint32_t>(gone);
  plat::EncodeCrashRecord(rec, static_cast<unsigned char*>(s.shm.Data()));
  ASSERT_EQ(s.crash.Set(), 0);
  auto r = RunProgram(s.Args(dir.Path()), {}, {s.crash.Fd(), s.dump.Fd()});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.output.find("Error: faultgrab couldn't write the dump"), std::string::npos) << r.output;
  EXPECT_TRUE(s.dump.IsSet());
  EXPECT_TRUE(Dumps(dir.Path() + "/Log").empty());  // no empty file left behind

  // A damaged end marker is refused like a zeroed section.
  Section bad;
  rec.endMarker = 0x12345678;
  plat::EncodeCrashRecord(rec, static_cast<unsigned char*>(bad.shm.Data()));
  ASSERT_EQ(bad.crash.Set(), 0);
  r = RunProgram(bad.Args(dir.Path()), {}, {bad.crash.Fd(), bad.dump.Fd()});
  EXPECT_EQ(r.code, 255);
  EXPECT_NE(r.output.find("end marker (0x12345678)"), std::string::npos) << r.output;
  EXPECT_FALSE(bad.dump.IsSet());
}
