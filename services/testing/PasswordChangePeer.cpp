// A stand-in for the system's password-change program in the log-on tests,
// run through the switch-user stand-in, which names the account in
// ZAD_PEER_USER. Without arguments it asks "Current password: ", then
// "New password: " and "Retype new password: " on its terminal with the echo
// off, each after a line of its own as the real program says them. The
// current password is checked against the accounts file named by
// ZAD_PEER_ACCOUNTS (lines "user:password[:MODE]"); when the two new ones
// agree, the account's line becomes "user:NEW" and it ends with 0. A wrong
// current password ends it with 10. MODE:
//   change-current-refused  the current password is refused here although
//                     the switch took it (ends with 10, as a wrong one does);
//   change-rejected   the quality rules refuse every new password: it says
//                     why and asks again, three times, then ends with 10;
//   change-mismatch   it says the two did not agree and asks again;
//   change-fails      it takes everything, then ends with 1;
//   change-hangs      after the current password it waits and never ends;
//   change-odd-prompt it asks something that is not a password;
//   change-silent     it ends with 0 without asking for a new password;
//   change-kept-fails the new password is made the account's, then it ends
//                     with 1 all the same.
// With "-S" it prints the account's status line: "USER P " and the text of
// ZAD_PEER_STATUS ("1970-01-02 0 99999 7 -1" when not set).
// Each run appends "passwd:" and its arguments to the file named by ZAD_PEER_LOG.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Ask(const char* prompt) {
  struct termios saved {};
  const bool tty = ::tcgetattr(0, &saved) == 0;
  if (tty) {
    struct termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(0, TCSANOW, &quiet);
  }
  std::fputs(prompt, stdout);
  std::fflush(stdout);
  std::string typed;
  for (char c; ::read(0, &c, 1) == 1 && c != '\n';) typed += c;
  if (tty) ::tcsetattr(0, TCSANOW, &saved);
  std::fputs("\n", stdout);
  std::fflush(stdout);
  return typed;
}

}  // namespace

int main(int argc, char** argv) {
  const char* userVariable = std::getenv("ZAD_PEER_USER");
  const std::string user = userVariable ? userVariable : "";
  if (const char* log = std::getenv("ZAD_PEER_LOG")) {
    std::ofstream out(log, std::ios::app);
    out << "passwd:";
    for (int i = 1; i < argc; ++i) out << " [" << argv[i] << "]";
    out << "\n";
  }
  if (argc > 1 && std::strcmp(argv[1], "-S") == 0) {
    const char* status = std::getenv("ZAD_PEER_STATUS");
    std::printf("%s P %s\n", user.c_str(), status ? status : "1970-01-02 0 99999 7 -1");
    return 0;
  }
  const char* accountsFile = std::getenv("ZAD_PEER_ACCOUNTS");
  if (!accountsFile || user.empty()) return 2;
  std::vector<std::string> lines;
  {
    std::ifstream in(accountsFile);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  std::printf("Changing password for %s.\n", user.c_str());
  const std::string current = Ask("Current password: ");
  // The account's line whose password is the one typed, and its mode.
  int found = -1;
  std::string mode;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string prefix = user + ":" + current;
    if (lines[i] == prefix) {
      found = static_cast<int>(i);
    } else if (lines[i].compare(0, prefix.size() + 1, prefix + ":") == 0) {
      found = static_cast<int>(i);
      mode = lines[i].substr(prefix.size() + 1);
    }
  }
  if (found < 0 || mode == "change-current-refused") {
    std::puts("passwd: Authentication token manipulation error\npasswd: password unchanged");
    return 10;
  }
  if (mode == "change-hangs") {
    ::signal(SIGHUP, SIG_IGN);  // as a program stuck in a call would
    for (;;) ::pause();
  }
  if (mode == "change-silent") return 0;
  if (mode == "change-odd-prompt") {
    Ask("Mother's maiden name: ");
    return 0;
  }
  std::string fresh;
  for (int round = 0; round < 3; ++round) {
    const std::string first = Ask("New password: ");
    if (mode == "change-rejected") {
      std::puts("BAD PASSWORD: The password fails the dictionary check - it is too simplistic/systematic");
      continue;
    }
    const std::string second = Ask("Retype new password: ");
    if (first != second || mode == "change-mismatch") {
      std::puts("Sorry, passwords do not match.");
      continue;
    }
    fresh = first;
    break;
  }
  if (fresh.empty()) {
    std::puts("passwd: Have exhausted maximum number of retries for service\npasswd: password unchanged");
    return 10;
  }
  if (mode == "change-fails") {
    std::puts("passwd: Authentication token manipulation error\npasswd: password unchanged");
    return 1;
  }
  lines[static_cast<size_t>(found)] = user + ":" + fresh;
  std::ostringstream out;
  for (const std::string& line : lines) out << line << "\n";
  const std::string temporary = std::string(accountsFile) + ".new";
  {
    std::ofstream file(temporary, std::ios::trunc);
    file << out.str();
  }
  if (std::rename(temporary.c_str(), accountsFile) != 0) return 3;
  if (mode == "change-kept-fails") {
    std::puts("passwd: password updated, but the account's cache could not be updated");
    return 1;
  }
  std::puts("passwd: password updated successfully");
  return 0;
}
