// The degas units in the real program, driven by its script: a simulated
// unit on a pseudo-terminal that the settings file names; the Degas popup
// with one submenu per unit; a run started on port 1 with a sample the
// program made, its degas program as the unit receives it, the sample
// marked as degassing while it runs; a temperature alarm reported in ten
// replies logged once into the sample and acknowledged ten times; the run's
// end marks the sample degassed. Pictures of the start dialog and of the
// status window are kept. A unit that never takes up the program it was
// sent: after the program went three times the user is told once, naming
// the unit and the port, and the sample stays as it was. A line that falls
// silent for good during a run leaves its sample unfinished, not degassing.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/FileSpec.h"
#include "documents/FAttrGroup.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "gasads/DegasCond.h"
#include "tests/DegasSimulator.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"

using zadtest::CDegasSimulator;
using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string Idle5() {
  std::string s;
  for (int i = 0; i < 5; ++i) s += "0 0CIM0:";
  return s;
}

std::string StoredStatus(const std::string& native) {
  const CFileSpec spec = CFileSpec::FromNative(native);
  CSubsetFile file(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  return file.IsValid() ? file.GetAttribute(FATTR_STATUS).ToUtf8() : std::string();
}

void Touch(const std::string& path) { plat::WriteFileAtomic(path, "x"); }

TEST(DegasEndToEnd, RunStartedOnPortOneLoggedAndFinishedInTheSample) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/degassed.SMP";
  {
    const std::string out = box.File("make.out");
    const std::string script = "family 300\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
    ASSERT_EQ(StoredStatus(sample), "8") << Slurp(out);
  }

  CDegasSimulator sim;
  ASSERT_FALSE(sim.DevicePath().empty());
  ASSERT_EQ(plat::WriteFileAtomic(box.Ini(), Slurp(box.Ini()) + "\n[Dravelt]\nPort=" + sim.DevicePath() + "\nDevices=1\n"), 0);
  sim.Run();

  const std::string identified = box.File("identified"), running = box.File("running"), finished = box.File("finished");
  const std::string dialogPicture = box.File("degas-start.png"), runningPicture = box.File("degas-running.png");
  const std::string statusPicture = box.File("degas-status.png");
  const std::string out = box.File("run.out");
  const std::string script =
      "wait " + identified + "\n"
      "command 1500\n"
      "answer " + sample + "\n"
      "command 1501\n"
      "press 305\n"
      "read 302\n"
      "grab " + dialogPicture + "\n"
      "press 1\n"
      "wait " + running + "\n"
      "grab " + runningPicture + "\n"
      "command 1035\n"
      "click 100\n"
      "click 106\n"
      "type 200 474\n"
      "press 1\n"
      "command 1502\n"
      "wait " + finished + "\n"
      "grab " + statusPicture + "\n"
      "close\n";
  const pid_t pid = box.Start(script, out);

  // The unit's side: idle until the program sends a program for port 1,
  // then ten replies with a temperature alarm, three without, then idle.
  std::string degas, statusWhenSent, statusWhileRunning;
  int phase = 0, mark = 0;
  bool runningShown = false;
  // Switches the reply from the next status query on; replies counted under
  // the simulator's lock, so that no reply falls between count and switch.
  auto replies = [&sim] {
    std::lock_guard<std::mutex> l(sim.Lock());
    return sim.Unit(0).statusReplies;
  };
  auto answerWith = [&sim, &mark](const std::string& status) {
    std::lock_guard<std::mutex> l(sim.Lock());
    sim.Unit(0).status = status;
    mark = sim.Unit(0).statusReplies;
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (phase < 6 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (phase == 0 && replies() >= 1) {
      Touch(identified);
      phase = 1;
    } else if (phase == 1 && sim.Count("DEG0") >= 1) {
      for (const auto& m : sim.Received())
        if (m.compare(0, 6, ";0DEG0") == 0) degas = m;
      statusWhenSent = StoredStatus(sample);
      answerWith("150 150OD0S20MT260 300 17:" + Idle5());
      phase = 2;
    } else if (phase == 2 && replies() >= mark + 3 && !runningShown) {
      statusWhileRunning = StoredStatus(sample);
      Touch(running);
      runningShown = true;
    } else if (phase == 2 && replies() >= mark + 10) {
      answerWith("150 150OD0S21M0:" + Idle5());
      phase = 3;
    } else if (phase == 3 && replies() >= mark + 3) {
      // The unit reports the run complete, then the port idle.
      answerWith("25 0CCM0:" + Idle5());
      phase = 4;
    } else if (phase == 4 && replies() >= mark + 3) {
      answerWith("25 0CIM0:" + Idle5());
      phase = 5;
    } else if (phase == 5 && replies() >= mark + 3) {
      Touch(finished);
      phase = 6;
    }
  }
  const int code = CProgramSandbox::Wait(pid, 60);
  sim.Stop();
  const std::string text = Slurp(out);
  ASSERT_EQ(code, 0) << text << Slurp(out + ".err");
  EXPECT_EQ(phase, 6) << text;
  EXPECT_EQ(text.find("greyed:"), std::string::npos) << text;
  EXPECT_EQ(text.find("script:"), std::string::npos) << text;
  // The start dialog showed the chosen sample for port 1.
  EXPECT_NE(text.find("read: 302 | enabled | text: "), std::string::npos) << text;
  EXPECT_NE(text.find("degassed.SMP"), std::string::npos) << text;
  EXPECT_NE(text.find("grab: saved " + dialogPicture), std::string::npos) << text;
  EXPECT_NE(text.find("grab: saved " + runningPicture), std::string::npos) << text;
  EXPECT_NE(text.find("grab: saved " + statusPicture), std::string::npos) << text;
  // The alarm is the only message the run showed.
  for (const std::string& line : zadtest::LinesStarting(text, "box: "))
    EXPECT_NE(line.find("temperature alarm"), std::string::npos) << line;

  // The handshake, then the program of the sample's conditions for port 1.
  const auto got = sim.Received();
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0], ";0GSN;");
  EXPECT_EQ(got[1], ";0QRY;");
  EXPECT_EQ(degas.compare(0, 6, ";0DEG0"), 0) << degas;
  // Sent is not started: the sample is marked degassing once the unit runs the program.
  EXPECT_EQ(statusWhenSent, "8");
  EXPECT_EQ(statusWhileRunning, "32");
  // Listed while it runs with the gas-adsorption text of its status.
  std::string listed;
  for (const std::string& row : zadtest::LinesStarting(text, "row: "))
    if (row.find("degassed.SMP") != std::string::npos) listed = row;
  EXPECT_NE(listed.find("| " + zadtest::Text(1510) + " |"), std::string::npos) << text;
  // The alarm: one message, one log entry, ten acknowledgements.
  EXPECT_EQ(sim.Count("CLR0"), 10);
  // The status window's valve and setpoint buttons reached the unit.
  EXPECT_EQ(sim.Count("VAL0C"), 1);
  // 474 K typed: 200.85 degrees, sent as the nearest whole degree.
  EXPECT_EQ(sim.Count("TMP0201"), 1) << ::testing::PrintToString(sim.Received());
  EXPECT_NE(text.find("dialog: Degas Unit on Line 1, Serial Number 4711"), std::string::npos) << text;
  int alarms = 0;
  for (size_t at = 0; (at = text.find("box: Degas unit on line 1, port 1: temperature alarm", at)) != std::string::npos; ++at)
    ++alarms;
  EXPECT_EQ(alarms, 1) << text;
  EXPECT_EQ(StoredStatus(sample), "64");
  // The sample log as the file holds it now: its record and its parts.
  std::string bytes;
  {
    const CFileSpec spec = CFileSpec::FromNative(sample);
    CSubsetFile file(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    for (EFMDataID id = 1100; id < 1116; ++id) {
      CRawSubset part(id);
      if (file.ReadSubsetFromFile(part)) bytes += part.Bytes();
    }
    CRawSubset log(705);
    if (file.ReadSubsetFromFile(log)) bytes += log.Bytes();
  }
  const std::u16string entry = u"Port 1: temperature alarm";
  const std::string wide(reinterpret_cast<const char*>(entry.data()), entry.size() * 2);
  size_t entries = 0;
  for (size_t at = 0; (at = bytes.find(wide, at)) != std::string::npos; ++at) ++entries;
  EXPECT_EQ(entries, 1u);
  // The valve closed and the setpoint sent from the status window are in the log too.
  for (const std::u16string& noted : {std::u16string(u"Valve of port 1 closed"), std::u16string(u"sent to port 1"),
                                      std::u16string(u"Degas completed on port 1.")}) {
    const std::string w(reinterpret_cast<const char*>(noted.data()), noted.size() * 2);
    EXPECT_NE(bytes.find(w), std::string::npos) << CStr(noted.c_str()).ToUtf8();
  }
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES")) {
    plat::WriteFileAtomic(std::string(keep) + "/degas-start.png", Slurp(dialogPicture));
    plat::WriteFileAtomic(std::string(keep) + "/degas-running.png", Slurp(runningPicture));
    plat::WriteFileAtomic(std::string(keep) + "/degas-status.png", Slurp(statusPicture));
    plat::WriteFileAtomic(std::string(keep) + "/degas-run.out", text);
  }
}

// The sample log as its file holds it: its record and its parts, as the
// UTF-16 bytes they are stored in.
std::string SampleLogBytes(const std::string& native) {
  std::string bytes;
  const CFileSpec spec = CFileSpec::FromNative(native);
  CSubsetFile file(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  for (EFMDataID id = 1100; id < 1116; ++id) {
    CRawSubset part(id);
    if (file.ReadSubsetFromFile(part)) bytes += part.Bytes();
  }
  CRawSubset log(705);
  if (file.ReadSubsetFromFile(log)) bytes += log.Bytes();
  return bytes;
}

bool LogHolds(const std::string& bytes, const std::u16string& text) {
  return bytes.find(std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2)) != std::string::npos;
}

// A run started on port 1 ramps through its first step; then the unit is
// cut off (a few seconds silent, as while it restarts or is swapped) and
// comes back reporting every port idle, never having reported the run
// complete. The sample is not degassed: its log says the run on port 1 was
// interrupted, not completed, and it is new again, so a run can be started
// on it once more. The port is free.
TEST(DegasEndToEnd, ARunTheUnitNeverReportedCompleteIsLoggedAndMarkedInterrupted) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/cutoff.SMP";
  {
    const std::string out = box.File("make.out");
    const std::string script = "family 300\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  }
  CDegasSimulator sim;
  ASSERT_FALSE(sim.DevicePath().empty());
  ASSERT_EQ(plat::WriteFileAtomic(box.Ini(), Slurp(box.Ini()) + "\n[Dravelt]\nPort=" + sim.DevicePath() + "\nDevices=1\n"), 0);
  sim.Run();
  const std::string identified = box.File("identified"), ended = box.File("ended"), out = box.File("run.out");
  const std::string script = "wait " + identified + "\ncommand 1500\nanswer " + sample +
                             "\ncommand 1501\npress 305\npress 1\nwait " + ended + "\nclose\n";
  const pid_t pid = box.Start(script, out);
  auto replies = [&sim] {
    std::lock_guard<std::mutex> l(sim.Lock());
    return sim.Unit(0).statusReplies;
  };
  int phase = 0, mark = 0;
  std::string degas, statusWhileRunning;
  auto silentSince = std::chrono::steady_clock::now();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (phase < 5 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (phase == 0 && replies() >= 1) {
      Touch(identified);
      phase = 1;
    } else if (phase == 1 && sim.Count("DEG0") >= 1) {
      for (const auto& m : sim.Received())
        if (m.compare(0, 6, ";0DEG0") == 0) degas = m;
      std::lock_guard<std::mutex> l(sim.Lock());
      sim.Unit(0).status = "120 150OD0RM0:" + Idle5();
      mark = sim.Unit(0).statusReplies;
      phase = 2;
    } else if (phase == 2 && replies() >= mark + 5) {
      statusWhileRunning = StoredStatus(sample);
      std::lock_guard<std::mutex> l(sim.Lock());
      sim.Unit(0).silent = true;
      silentSince = std::chrono::steady_clock::now();
      phase = 3;
    } else if (phase == 3 && std::chrono::steady_clock::now() - silentSince > std::chrono::seconds(3)) {
      std::lock_guard<std::mutex> l(sim.Lock());
      sim.Unit(0).silent = false;
      sim.Unit(0).status.clear();  // every port idle
      mark = sim.Unit(0).statusReplies;
      phase = 4;
    } else if (phase == 4 && replies() >= mark + 5) {
      Touch(ended);
      phase = 5;
    }
  }
  const int code = CProgramSandbox::Wait(pid, 60);
  sim.Stop();
  const std::string text = Slurp(out);
  ASSERT_EQ(code, 0) << text << Slurp(out + ".err");
  ASSERT_EQ(phase, 5) << text;
  EXPECT_EQ(degas.compare(0, 6, ";0DEG0"), 0) << degas;
  EXPECT_EQ(statusWhileRunning, "32");
  EXPECT_EQ(StoredStatus(sample), "8");
  const std::string bytes = SampleLogBytes(sample);
  EXPECT_TRUE(LogHolds(bytes, u"Degas started on port 1."));
  EXPECT_TRUE(LogHolds(bytes, u"Degas on port 1 interrupted: the unit reported the port idle without reporting the run complete"));
  EXPECT_FALSE(LogHolds(bytes, u"Degas completed on port 1."));
}

TEST(DegasEndToEnd, AUnitThatNeverStartsItsProgramIsSaidOnceAndTheSampleStaysAsItWas) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/kept.SMP";
  {
    const std::string out = box.File("make.out");
    const std::string script = "family 300\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
    ASSERT_EQ(StoredStatus(sample), "8") << Slurp(out);
  }
  const std::string before = Slurp(sample);

  CDegasSimulator sim;
  ASSERT_FALSE(sim.DevicePath().empty());
  ASSERT_EQ(plat::WriteFileAtomic(box.Ini(), Slurp(box.Ini()) + "\n[Dravelt]\nPort=" + sim.DevicePath() + "\nDevices=1\n"), 0);
  sim.Run();

  const std::string identified = box.File("identified"), done = box.File("done");
  const std::string out = box.File("run.out");
  const std::string script = "wait " + identified + "\ncommand 1500\nanswer " + sample +
                             "\ncommand 1501\npress 305\npress 1\nwait " + done + "\nclose\n";
  const pid_t pid = box.Start(script, out);
  // The unit answers every query with all ports idle, whatever it was sent.
  const std::string said = "did not start the program";
  bool told = false, identifiedTouched = false;
  int repliesWhenTold = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(150);
  while (std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int replies = 0;
    {
      std::lock_guard<std::mutex> l(sim.Lock());
      replies = sim.Unit(0).statusReplies;
    }
    if (replies >= 1 && !identifiedTouched) {
      Touch(identified);
      identifiedTouched = true;
    }
    if (!told && Slurp(out).find(said) != std::string::npos) {
      told = true;
      repliesWhenTold = replies;
    }
    // Well past the point where a fourth program would have gone (a program
    // goes again after 20 replies).
    if (told && replies >= repliesWhenTold + 25) break;
  }
  Touch(done);
  const int code = CProgramSandbox::Wait(pid, 60);
  sim.Stop();
  const std::string text = Slurp(out);
  ASSERT_EQ(code, 0) << text << Slurp(out + ".err");
  ASSERT_TRUE(told) << text;
  EXPECT_EQ(sim.Count("DEG0"), 3) << ::testing::PrintToString(sim.Received());
  const std::vector<std::string> boxes = zadtest::LinesStarting(text, "box: ");
  ASSERT_EQ(boxes.size(), 1u) << text;
  EXPECT_NE(boxes[0].find("Degas unit 1 on line 1 did not start the program sent 3 times for port 1"), std::string::npos)
      << boxes[0];
  EXPECT_EQ(StoredStatus(sample), "8");
  EXPECT_TRUE(Slurp(sample) == before) << "the sample was written";
}

// The line falls silent during a run: the status window says the line is
// lost with the last readings marked as such, Skip Step is refused with the
// reason (no question first, nothing sent), no reconnect says anything of
// the unit's model, and the sample's log records the loss and the return.
TEST(DegasEndToEnd, ALostLineIsShownAsLostRefusesCommandsAndIsRecordedInTheSample) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/interrupted.SMP";
  {
    const std::string out = box.File("make.out");
    const std::string script = "family 300\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  }
  CDegasSimulator sim;
  ASSERT_FALSE(sim.DevicePath().empty());
  ASSERT_EQ(plat::WriteFileAtomic(box.Ini(), Slurp(box.Ini()) + "\n[Dravelt]\nPort=" + sim.DevicePath() + "\nDevices=1\n"), 0);
  sim.Run();

  const std::string identified = box.File("identified"), lost = box.File("lost"), back = box.File("back");
  const std::string out = box.File("run.out");
  const std::string script =
      "wait " + identified + "\n"
      "command 1500\n"
      "answer " + sample + "\n"
      "command 1501\n"
      "press 305\n"
      "press 1\n"
      "wait " + lost + "\n"
      "read 131\n"
      "read 137\n"
      "read 143\n"
      "click 113\n"
      "wait " + back + "\n"
      "read 137\n"
      "close\n";
  const pid_t pid = box.Start(script, out);
  auto replies = [&sim] {
    std::lock_guard<std::mutex> l(sim.Lock());
    return sim.Unit(0).statusReplies;
  };
  int phase = 0, mark = 0;
  auto silentSince = std::chrono::steady_clock::now();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(240);
  while (phase < 5 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (phase == 0 && replies() >= 1) {
      Touch(identified);
      phase = 1;
    } else if (phase == 1 && sim.Count("DEG0") >= 1) {
      std::lock_guard<std::mutex> l(sim.Lock());
      sim.Unit(0).status = "150 150OD0RM0:" + Idle5();
      mark = sim.Unit(0).statusReplies;
      phase = 2;
    } else if (phase == 2 && replies() >= mark + 5) {
      // Running and taken up: now the line goes quiet.
      std::lock_guard<std::mutex> l(sim.Lock());
      sim.Unit(0).silent = true;
      silentSince = std::chrono::steady_clock::now();
      phase = 3;
    } else if (phase == 3 && std::chrono::steady_clock::now() - silentSince > std::chrono::seconds(50)) {
      Touch(lost);
      phase = 4;
    } else if (phase == 4 && Slurp(out).find("does not answer (the line is lost)") != std::string::npos) {
      std::lock_guard<std::mutex> l(sim.Lock());
      sim.Unit(0).silent = false;
      mark = sim.Unit(0).statusReplies;
      phase = 5;
    }
  }
  // Heard again (the next reconnect's handshake, then the polls).
  while (std::chrono::steady_clock::now() < until && replies() < mark + 5)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  Touch(back);
  const int code = CProgramSandbox::Wait(pid, 60);
  sim.Stop();
  const std::string text = Slurp(out);
  ASSERT_EQ(code, 0) << text << Slurp(out + ".err");
  ASSERT_EQ(phase, 5) << text;
  EXPECT_NE(text.find("read: 131 | enabled | text: Line lost"), std::string::npos) << text;
  const std::vector<std::string> reads = zadtest::LinesStarting(text, "read: 137");
  ASSERT_EQ(reads.size(), 2u) << text;
  EXPECT_NE(reads[0].find("(last read)"), std::string::npos) << reads[0];
  EXPECT_EQ(reads[1].find("(last read)"), std::string::npos) << reads[1];
  EXPECT_NE(text.find("read: 143 | enabled | text: Open (last read)"), std::string::npos) << text;
  // Skip Step: told why, never asked, nothing sent.
  EXPECT_EQ(text.find("Skip the current step"), std::string::npos) << text;
  EXPECT_EQ(sim.Count("SKP0"), 0);
  EXPECT_EQ(text.find("did not report its model"), std::string::npos) << text;
  EXPECT_EQ(text.find("no longer answer"), std::string::npos) << text;
  // The sample's log holds the interruption and the return.
  std::string bytes;
  {
    const CFileSpec spec = CFileSpec::FromNative(sample);
    CSubsetFile file(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    for (EFMDataID id = 1100; id < 1116; ++id) {
      CRawSubset part(id);
      if (file.ReadSubsetFromFile(part)) bytes += part.Bytes();
    }
    CRawSubset log(705);
    if (file.ReadSubsetFromFile(log)) bytes += log.Bytes();
  }
  for (const std::u16string& noted : {std::u16string(u"Degas unit not answering: the line is lost"),
                                      std::u16string(u"Degas unit answering again: the line is back")}) {
    const std::string w(reinterpret_cast<const char*>(noted.data()), noted.size() * 2);
    EXPECT_NE(bytes.find(w), std::string::npos) << CStr(noted.c_str()).ToUtf8();
  }
}

// The line falls silent during a run and stays so until the program stops
// trying: the sample no longer says it is being degassed. Its file and the
// Open dialog call it unfinished at once, without a restart, and its log
// says the end of the run was not seen.
TEST(DegasEndToEnd, AGivenUpLineLeavesTheRunningSampleUnfinished) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/abandoned.SMP";
  {
    const std::string out = box.File("make.out");
    const std::string script = "family 300\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  }
  CDegasSimulator sim;
  ASSERT_FALSE(sim.DevicePath().empty());
  ASSERT_EQ(plat::WriteFileAtomic(box.Ini(), Slurp(box.Ini()) + "\n[Dravelt]\nPort=" + sim.DevicePath() + "\nDevices=1\n"), 0);
  sim.Run();

  const std::string identified = box.File("identified"), givenUp = box.File("given-up");
  const std::string out = box.File("run.out");
  const std::string script = "wait " + identified + "\ncommand 1500\nanswer " + sample +
                             "\ncommand 1501\npress 305\npress 1\nwait " + givenUp + "\ncommand 1035\nclose\n";
  const pid_t pid = box.Start(script, out);
  auto replies = [&sim] {
    std::lock_guard<std::mutex> l(sim.Lock());
    return sim.Unit(0).statusReplies;
  };
  int phase = 0, mark = 0;
  std::string statusWhileRunning, statusWhenGivenUp;
  // Four silent periods of 40 s each before the program stops trying.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(300);
  while (phase < 4 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (phase == 0 && replies() >= 1) {
      Touch(identified);
      phase = 1;
    } else if (phase == 1 && sim.Count("DEG0") >= 1) {
      std::lock_guard<std::mutex> l(sim.Lock());
      sim.Unit(0).status = "150 150OD0RM0:" + Idle5();
      mark = sim.Unit(0).statusReplies;
      phase = 2;
    } else if (phase == 2 && replies() >= mark + 5) {
      statusWhileRunning = StoredStatus(sample);
      std::lock_guard<std::mutex> l(sim.Lock());
      sim.Unit(0).silent = true;
      phase = 3;
    } else if (phase == 3 && Slurp(out).find("no longer answer") != std::string::npos) {
      statusWhenGivenUp = StoredStatus(sample);
      Touch(givenUp);
      phase = 4;
    }
  }
  const int code = CProgramSandbox::Wait(pid, 60);
  sim.Stop();
  const std::string text = Slurp(out);
  ASSERT_EQ(code, 0) << text << Slurp(out + ".err");
  ASSERT_EQ(phase, 4) << text;
  EXPECT_EQ(statusWhileRunning, "32");
  EXPECT_EQ(statusWhenGivenUp, "2");
  EXPECT_EQ(StoredStatus(sample), "2");
  std::string listed;
  for (const std::string& row : zadtest::LinesStarting(text, "row: "))
    if (row.find("abandoned.SMP") != std::string::npos) listed = row;
  EXPECT_NE(listed.find("| " + zadtest::Text(1507) + " |"), std::string::npos) << text;
  EXPECT_EQ(listed.find(zadtest::Text(1510)), std::string::npos) << listed;
  std::string bytes;
  {
    const CFileSpec spec = CFileSpec::FromNative(sample);
    CSubsetFile file(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    CRawSubset log(705);
    if (file.ReadSubsetFromFile(log)) bytes += log.Bytes();
    for (EFMDataID id = 1100; id < 1116; ++id) {
      CRawSubset part(id);
      if (file.ReadSubsetFromFile(part)) bytes += part.Bytes();
    }
  }
  const std::u16string noted = u"the end of the run was not seen";
  EXPECT_NE(bytes.find(std::string(reinterpret_cast<const char*>(noted.data()), noted.size() * 2)), std::string::npos);
}

// A settings file that names more units than one line serves: the program
// says so once, naming the setting, and the first ten units talk (each
// identified and polled), their commands offered; no eleventh unit is made.
TEST(DegasEndToEnd, MoreDevicesThanALineServesAreSaidOnceAndTheFirstTenTalk) {
  for (const char* devices : {"11", "1000000"}) {
    SCOPED_TRACE(devices);
    CProgramSandbox box;
    CDegasSimulator sim;
    ASSERT_FALSE(sim.DevicePath().empty());
    ASSERT_EQ(plat::WriteFileAtomic(box.Ini(), Slurp(box.Ini()) + "\n[Dravelt]\nPort=" + sim.DevicePath() +
                                                   "\nDevices=" + devices + "\n"),
              0);
    sim.Run();
    const std::string identified = box.File("identified");
    const std::string out = box.File("run.out");
    // Unit 10's status window, and the eleventh unit's, which does not exist.
    const pid_t pid = box.Start("wait " + identified + "\ncommand 1545\ncommand 1550\nclose\n", out);
    auto everyUnitPolled = [&sim] {
      std::lock_guard<std::mutex> l(sim.Lock());
      for (int digit = 0; digit < 10; ++digit)
        if (sim.Unit(digit).statusReplies < 1) return false;
      return true;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!everyUnitPolled() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool polled = everyUnitPolled();
    Touch(identified);
    const int code = CProgramSandbox::Wait(pid, 60);
    sim.Stop();
    const std::string text = Slurp(out);
    ASSERT_EQ(code, 0) << text << Slurp(out + ".err");
    EXPECT_TRUE(polled) << ::testing::PrintToString(sim.Received());
    std::vector<std::string> asked;
    for (const std::string& m : sim.Received())
      if (m.size() > 5 && m.compare(2, 3, "GSN") == 0) asked.push_back(m);
    EXPECT_EQ(asked, (std::vector<std::string>{";0GSN;", ";1GSN;", ";2GSN;", ";3GSN;", ";4GSN;", ";5GSN;", ";6GSN;",
                                               ";7GSN;", ";8GSN;", ";9GSN;"}));
    const std::vector<std::string> boxes = zadtest::LinesStarting(text, "box: ");
    ASSERT_EQ(boxes.size(), 1u) << text;
    EXPECT_NE(boxes[0].find(std::string("names ") + devices + " degas units on line 1 (Dravelt, Devices)"),
              std::string::npos)
        << boxes[0];
    EXPECT_NE(boxes[0].find("units 1 to 10 are used"), std::string::npos) << boxes[0];
    int logged = 0;
    for (const std::string& m : box.LogMessages()) logged += m == boxes[0].substr(5);
    EXPECT_EQ(logged, 1);
    // Unit 10's command is offered, an eleventh unit's is not.
    const std::string unitTen = text.substr(text.find("step: command 1545"));
    EXPECT_EQ(unitTen.substr(0, unitTen.find("step: command 1550")).find("greyed:"), std::string::npos) << text;
    EXPECT_FALSE(CFileSpec::FromNative(box.Docs() + "/hardware/DraveltUnit11.DV").FileExists());
  }
}

// A unit that stops answering with commands still coming: its queue fills,
// and the commands it refuses are said once and each logged.
TEST(DegasEndToEnd, AFullQueueIsSaidOnceAndEveryRefusedCommandLogged) {
  CProgramSandbox box;
  CDegasSimulator sim;
  ASSERT_FALSE(sim.DevicePath().empty());
  ASSERT_EQ(plat::WriteFileAtomic(box.Ini(), Slurp(box.Ini()) + "\n[Dravelt]\nPort=" + sim.DevicePath() + "\nDevices=1\n"), 0);
  sim.Run();
  const std::string identified = box.File("identified");
  const std::string out = box.File("run.out");
  std::string script = "wait " + identified + "\ncommand 1500\n";
  const int clicks = 90;
  for (int i = 0; i < clicks; ++i) script += "click 100\n";
  script += "close\n";
  const pid_t pid = box.Start(script, out);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (bool polled = false; !polled && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard<std::mutex> l(sim.Lock());
    polled = sim.Unit(0).statusReplies >= 1;
    // Stuck from now on: nothing it is sent is answered.
    if (polled) sim.Unit(0).silent = true;
  }
  Touch(identified);
  const int code = CProgramSandbox::Wait(pid, 90);
  sim.Stop();
  const std::string text = Slurp(out);
  ASSERT_EQ(code, 0) << text << Slurp(out + ".err");
  const std::string full = "Degas unit 1: the command VAL0O was not sent, the unit's queue is full.";
  const std::vector<std::string> boxes = zadtest::LinesStarting(text, "box: ");
  ASSERT_EQ(boxes.size(), 1u) << text;
  EXPECT_EQ(boxes[0], "box: " + full);
  int logged = 0;
  for (const std::string& m : box.LogMessages()) logged += m == full;
  // Each refused command is in the log, the one shown among them. The ring
  // holds at most 71 messages, so no fewer than the clicks less those and
  // less the commands that reached the unit were refused.
  const int sent = sim.Count("VAL0");
  EXPECT_GE(logged, 2) << text;
  EXPECT_GE(logged, clicks - 71 - sent) << sent;
}

}  // namespace

namespace {

// One run started on port 1 with the sample, under the box's locale: the
// program the unit received comes back, with what the program said.
std::string StartOnPortOne(CProgramSandbox& box, CDegasSimulator& sim, const std::string& sample, std::string& said) {
  const std::string identified = box.File("identified"), sent = box.File("sent"), out = box.File("start.out");
  plat::RemoveFile(identified);
  plat::RemoveFile(sent);
  const int before = sim.Count("DEG0"), asked = sim.Count("QRY");
  int repliesBefore = 0;
  {
    std::lock_guard<std::mutex> l(sim.Lock());
    repliesBefore = sim.Unit(0).statusReplies;
  }
  const std::string script = "wait " + identified + "\ncommand 1500\nanswer " + sample +
                             "\ncommand 1501\npress 305\npress 1\nwait " + sent + "\nclose\n";
  const pid_t pid = box.Start(script, out);
  std::string degas;
  bool touched = false, started = false;
  int sentBefore = before;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (degas.empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int replies = 0;
    {
      std::lock_guard<std::mutex> l(sim.Lock());
      replies = sim.Unit(0).statusReplies;
    }
    // This program's own handshake, then a poll answered.
    if (!touched && sim.Count("QRY") > asked && replies > repliesBefore + 1) {
      Touch(identified);
      touched = true;
    }
    // The program sent once the dialog is accepted (not one resent for a
    // start an earlier session left untaken).
    if (!started && Slurp(out).find("dialog: ended Start Degas") != std::string::npos) {
      started = true;
      sentBefore = sim.Count("DEG0");
    }
    if (started && sim.Count("DEG0") > sentBefore)
      for (const auto& m : sim.Received())
        if (m.compare(0, 6, ";0DEG0") == 0) degas = m;
  }
  Touch(sent);
  const int code = CProgramSandbox::Wait(pid, 60);
  said = Slurp(out);
  EXPECT_EQ(code, 0) << said << Slurp(out + ".err");
  return degas;
}

// The sample's degas program, which the start dialog takes for its port,
// given one step: 30 degrees, the ramp, 10 min. The program's options
// degas in steps, so the ramp is the steps column, the one the sample's
// Degas Conditions grid shows.
bool SetSampleRamp(CProgramSandbox& box, const std::string& sample, double rampPerMinute) {
  const zadtest::CGasAdsRecordScope scope(box.Data());
  std::unique_ptr<CGasAdsSample> s = scope.IsReady() ? scope.Open(sample, false) : nullptr;
  auto* cond = s ? dynamic_cast<CDegasCond*>(s->GetDegasConditions()) : nullptr;
  if (!cond || cond->Steps->GetCount() != 1) return false;
  cond->Steps->EntryAt(0).PrepRampRate.SetValue(rampPerMinute);
  return s->SaveAs(CFileSpec()) != 0;
}

// The unit takes whole degrees per minute. Under de_DE, a run with a ramp
// the unit takes (10, the default program) goes out as it stands without a
// word; a sample whose program ramps at 7.5 degrees per minute goes out as
// the nearest whole rate, 8, and the user is told, in the locale's
// decimals, what was sent for what.
TEST(DegasEndToEnd, ARampBetweenWholeDegreesGoesOutRoundedAndIsSaid) {
  CProgramSandbox box;
  const bool german = CProgramSandbox::HasLocale("de_DE.UTF-8");
  if (german) box.SetLocale("de_DE.UTF-8");
  const std::string sample = box.Data() + "/ramp.SMP";
  {
    const std::string out = box.File("make.out");
    const std::string script = "family 300\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  }
  CDegasSimulator sim;
  ASSERT_FALSE(sim.DevicePath().empty());
  ASSERT_EQ(plat::WriteFileAtomic(box.Ini(), Slurp(box.Ini()) + "\n[Dravelt]\nPort=" + sim.DevicePath() + "\nDevices=1\n"), 0);
  sim.Run();
  std::string said;
  EXPECT_EQ(StartOnPortOne(box, sim, sample, said), ";0DEG0130 10 10 ;") << said;
  EXPECT_TRUE(zadtest::LinesStarting(said, "box: ").empty()) << said;
  EXPECT_TRUE(zadtest::LinesStarting(said, "popup: ").empty()) << said;

  ASSERT_TRUE(SetSampleRamp(box, sample, 7.5));
  EXPECT_EQ(StartOnPortOne(box, sim, sample, said), ";0DEG0130 8 10 ;") << said;
  sim.Stop();
  EXPECT_TRUE(zadtest::LinesStarting(said, "box: ").empty()) << said;
  const std::vector<std::string> told = zadtest::LinesStarting(said, "popup: ");
  ASSERT_EQ(told.size(), 1u) << said;
  EXPECT_EQ(told[0], std::string("popup: Ramp rate of step 1 for port 1: the unit takes whole degrees per minute, so 8 "
                                 "K/min is sent for ") +
                         (german ? "7,50" : "7.50") + " K/min.")
      << said;
}

// With the unit on the line, a new gas-adsorption sample's Degas
// Conditions grid takes two steps typed as a German user types them
// (decimal commas), and the sample is saved. The file holds what was typed,
// and the first run ever started on port 1 sends the program of that grid:
// 423 K and 573 K are 149.85 and 299.85 degrees, sent as 150 and 300; the
// ramp of 7,5 goes out as 8 with the message, the 15 as it stands. A port
// that never ran has no program file of its own yet: the ramps sent are the
// sample's, not the defaults of another kind of unit.
TEST(DegasEndToEnd, StepsTypedInANewSamplesGridAreSavedAndAreTheProgramTheUnitGets) {
  CProgramSandbox box;
  const bool german = CProgramSandbox::HasLocale("de_DE.UTF-8");
  if (german) box.SetLocale("de_DE.UTF-8");
  const std::string comma = german ? "," : ".";
  CDegasSimulator sim;
  ASSERT_FALSE(sim.DevicePath().empty());
  ASSERT_EQ(plat::WriteFileAtomic(box.Ini(), Slurp(box.Ini()) + "\n[Dravelt]\nPort=" + sim.DevicePath() + "\nDevices=1\n"), 0);
  sim.Run();
  const std::string sample = box.Data() + "/typed.SMP";
  {
    const std::string out = box.File("make.out");
    const std::string script = "family 300\ncommand 1293\nview 1\ntab Degas Conditions\nread 102\n"
                               "cell 102 0 0 423\ncell 102 0 1 7" + comma + "5\ncell 102 0 2 30\npress 2160\n"
                               "cell 102 1 0 573\ncell 102 1 1 15\ncell 102 1 2 120\n"
                               "saveas " + sample + "\ncommand 1003\nclose\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
    const std::string text = Slurp(out);
    EXPECT_NE(text.find("read: 102 | enabled"), std::string::npos) << text;
    EXPECT_EQ(text.find("greyed:"), std::string::npos) << text;
    EXPECT_TRUE(zadtest::LinesStarting(text, "box: ").empty()) << text;
  }
  {
    // The file, read back: both steps, in the stored units (degrees Celsius,
    // kept to single precision).
    const zadtest::CGasAdsRecordScope scope(box.Data());
    std::unique_ptr<CGasAdsSample> s = scope.IsReady() ? scope.Open(sample, true) : nullptr;
    auto* cond = s ? dynamic_cast<CDegasCond*>(s->GetDegasConditions()) : nullptr;
    ASSERT_TRUE(cond);
    ASSERT_EQ(cond->Steps->GetCount(), 2);
    const CDegasTableEntry& first = cond->Steps->EntryAt(0);
    const CDegasTableEntry& second = cond->Steps->EntryAt(1);
    EXPECT_NEAR(first.SoakTemp.GetValue(), 149.85, 1e-4);
    EXPECT_NEAR(first.PrepRampRate.GetValue(), 7.5, 1e-9);
    EXPECT_EQ(first.SoakTime.GetValue(), 30);
    EXPECT_NEAR(second.SoakTemp.GetValue(), 299.85, 1e-4);
    EXPECT_NEAR(second.PrepRampRate.GetValue(), 15.0, 1e-9);
    EXPECT_EQ(second.SoakTime.GetValue(), 120);
  }
  std::string said;
  EXPECT_EQ(StartOnPortOne(box, sim, sample, said), ";0DEG02150 8 30 300 15 120 ;") << said;
  sim.Stop();
  EXPECT_TRUE(zadtest::LinesStarting(said, "box: ").empty()) << said;
  const std::vector<std::string> told = zadtest::LinesStarting(said, "popup: ");
  ASSERT_EQ(told.size(), 1u) << said;
  EXPECT_EQ(told[0], "popup: Ramp rate of step 1 for port 1: the unit takes whole degrees per minute, so 8 K/min is sent for 7" +
                         comma + "50 K/min.")
      << said;
}
}  // namespace

namespace {

// A run started on port 1 while the unit reports the port's valve closed;
// the valve opened from the status window: the unit gets the command once,
// and the sample's log says the valve of port 1 was opened, once, with no
// closing beside it.
TEST(DegasEndToEnd, AValveOpenedFromTheStatusWindowIsInTheSampleLog) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/opened.SMP";
  {
    const std::string out = box.File("make.out");
    const std::string script = "family 300\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  }
  CDegasSimulator sim;
  ASSERT_FALSE(sim.DevicePath().empty());
  ASSERT_EQ(plat::WriteFileAtomic(box.Ini(), Slurp(box.Ini()) + "\n[Dravelt]\nPort=" + sim.DevicePath() + "\nDevices=1\n"), 0);
  sim.Run();

  const std::string identified = box.File("identified"), closed = box.File("closed"), done = box.File("done");
  const std::string out = box.File("run.out");
  const std::string script =
      "wait " + identified + "\n"
      "command 1500\n"
      "answer " + sample + "\n"
      "command 1501\n"
      "press 305\n"
      "press 1\n"
      "wait " + closed + "\n"
      "command 1502\n"
      "click 100\n"
      "wait " + done + "\n"
      "close\n";
  const pid_t pid = box.Start(script, out);
  auto replies = [&sim] {
    std::lock_guard<std::mutex> l(sim.Lock());
    return sim.Unit(0).statusReplies;
  };
  int phase = 0, mark = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (phase < 4 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (phase == 0 && replies() >= 1) {
      Touch(identified);
      phase = 1;
    } else if (phase == 1 && sim.Count("DEG0") >= 1) {
      // Running, the valve of port 1 closed.
      std::lock_guard<std::mutex> l(sim.Lock());
      sim.Unit(0).status = "150 150CD0RM0:" + Idle5();
      mark = sim.Unit(0).statusReplies;
      phase = 2;
    } else if (phase == 2 && replies() >= mark + 3 && StoredStatus(sample) == "32") {
      // The program took the run up (the sample is marked degassing): the
      // port has its sample when the valve is opened.
      Touch(closed);
      phase = 3;
    } else if (phase == 3 && sim.Count("VAL0") >= 1) {
      std::lock_guard<std::mutex> l(sim.Lock());
      sim.Unit(0).status = "150 150OD0RM0:" + Idle5();
      mark = sim.Unit(0).statusReplies;
      phase = 4;
    }
  }
  while (std::chrono::steady_clock::now() < until && replies() < mark + 3)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Touch(done);
  const int code = CProgramSandbox::Wait(pid, 60);
  sim.Stop();
  const std::string text = Slurp(out);
  ASSERT_EQ(code, 0) << text << Slurp(out + ".err");
  ASSERT_EQ(phase, 4) << text;
  EXPECT_EQ(sim.Count("VAL0O"), 1) << ::testing::PrintToString(sim.Received());
  EXPECT_EQ(sim.Count("VAL0C"), 0) << ::testing::PrintToString(sim.Received());
  const std::string bytes = SampleLogBytes(sample);
  const std::u16string opened = u"Valve of port 1 opened";
  const std::string wide(reinterpret_cast<const char*>(opened.data()), opened.size() * 2);
  size_t entries = 0;
  for (size_t at = 0; (at = bytes.find(wide, at)) != std::string::npos; ++at) ++entries;
  EXPECT_EQ(entries, 1u) << text;
  EXPECT_FALSE(LogHolds(bytes, u"Valve of port 1 closed"));
}

}  // namespace
