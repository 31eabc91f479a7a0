#include "platform/ui/Application.h"
#include "platform/ui/FileDialog.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <vector>

namespace {

std::atomic<int> g_earlier[65];

void Earlier(int sig, siginfo_t*, void*) { ++g_earlier[sig]; }

void InstallEarlier(int sig) {
  struct sigaction sa {};
  sa.sa_sigaction = Earlier;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

void* HandlerOf(int sig) {
  struct sigaction sa {};
  sigaction(sig, nullptr, &sa);
  return (sa.sa_flags & SA_SIGINFO) ? reinterpret_cast<void*>(sa.sa_sigaction) : reinterpret_cast<void*>(sa.sa_handler);
}

// Termination requests reach the UI thread from the message loop; the signal
// handler itself only writes into a pipe.
TEST(TerminationRequest, ReachesTheUiThreadAndASecondUnansweredSignalTakesTheEarlierAction) {
  plat::EnsureGuiApplication();
  for (auto& n : g_earlier) n = 0;
  InstallEarlier(SIGTERM);
  InstallEarlier(SIGHUP);
  std::vector<int> got;
  plat::SetTerminationRequestHandler([&got](int sig) { got.push_back(sig); });

  raise(SIGTERM);
  EXPECT_TRUE(got.empty()) << "the handler runs from the loop, not in the signal handler";
  EXPECT_EQ(g_earlier[SIGTERM], 0);
  // Nobody took the first one yet: the program does not answer, and the
  // second signal ends it the way it ended before.
  raise(SIGTERM);
  EXPECT_EQ(g_earlier[SIGTERM], 1);
  plat::ProcessPendingEvents();
  EXPECT_EQ(got, std::vector<int>{SIGTERM});

  // Once taken, the next signal is a new request.
  raise(SIGHUP);
  plat::ProcessPendingEvents();
  EXPECT_EQ(got, (std::vector<int>{SIGTERM, SIGHUP}));
  EXPECT_EQ(g_earlier[SIGHUP], 0);

  // Without a handler the earlier actions are back.
  plat::SetTerminationRequestHandler(nullptr);
  EXPECT_EQ(HandlerOf(SIGTERM), reinterpret_cast<void*>(Earlier));
  raise(SIGTERM);
  EXPECT_EQ(g_earlier[SIGTERM], 2);
  EXPECT_EQ(got.size(), 2u);
  signal(SIGTERM, SIG_DFL);
  signal(SIGHUP, SIG_DFL);
}

// A program started with nohup keeps ignoring the hang-up.
TEST(TerminationRequest, AnIgnoredSignalStaysIgnored) {
  plat::EnsureGuiApplication();
  signal(SIGHUP, SIG_IGN);
  InstallEarlier(SIGTERM);
  std::vector<int> got;
  plat::SetTerminationRequestHandler([&got](int sig) { got.push_back(sig); });
  EXPECT_EQ(HandlerOf(SIGHUP), reinterpret_cast<void*>(SIG_IGN));
  raise(SIGHUP);
  plat::ProcessPendingEvents();
  EXPECT_TRUE(got.empty());
  plat::SetTerminationRequestHandler(nullptr);
  signal(SIGTERM, SIG_DFL);
  signal(SIGHUP, SIG_DFL);
}

}  // namespace

namespace {

// The end of the program asked for from outside gives an open dialog its
// Cancel, as Escape would. (No harness here: it would end the loop itself.)
TEST(ModalLoops, TheInnermostModalIsCancelled) {
  plat::EnsureGuiApplication();
  EXPECT_FALSE(plat::IsModalLoopRunning());
  plat::FileDialog d(plat::FileDialog::Open);
  bool seenRunning = false, rescued = false;
  plat::Timer cancel, rescue;
  cancel.Start(50, false, [&] {
    seenRunning = plat::IsModalLoopRunning();
    plat::CancelInnermostModal();
  });
  rescue.Start(3000, false, [&] {
    rescued = true;
    d.EndDialog(plat::IDCANCEL);
  });
  EXPECT_FALSE(d.Show());
  EXPECT_TRUE(seenRunning);
  EXPECT_FALSE(rescued) << "the cancel did not end the dialog";
  EXPECT_FALSE(plat::IsModalLoopRunning());
}

}  // namespace
