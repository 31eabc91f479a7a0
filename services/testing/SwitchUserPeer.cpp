// A stand-in for the system's switch-user program in the log-on tests: it
// takes "-m -s SHELL -c COMMAND -- USER", asks "Password: " on its terminal
// with the echo off, and checks the answer against the accounts file named by
// ZAD_PEER_ACCOUNTS (lines "user:password[:MODE]", MODE one of start-fails,
// start-refused, must-change, expiry-warning, code-prompt, asks-again, nologin,
// no-password: the account is switched to without a question, as for the
// super-user or where the system trusts the caller; forced-change: as the
// system does for an expired password, the account must change it before
// anything runs: "Current password: ", "New password: ", "Retype new
// password: "; when they pass, the account's line becomes "user:NEW" and
// COMMAND runs, else it ends with 1).
// Each run appends its arguments and its environment's names to the file
// named by ZAD_PEER_LOG. A refused password ends it with 1, as the real
// program does; an accepted one runs COMMAND with "/bin/sh -c" in the
// environment it was given, with ZAD_PEER_USER naming the account.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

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

// The change forced at the switch; false when it did not pass.
bool ForcedChange(const std::string& user, const std::string& typed, const char* accounts) {
  std::printf("You are required to change your password immediately (password aged).\nChanging password for %s.\n",
              user.c_str());
  const std::string current = Ask("Current password: ");
  const std::string first = Ask("New password: ");
  const std::string second = Ask("Retype new password: ");
  if (current != typed || first.empty() || first != second) {
    std::puts("su: Authentication token manipulation error");
    return false;
  }
  std::vector<std::string> lines;
  {
    std::ifstream in(accounts);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  std::ofstream out(accounts, std::ios::trunc);
  for (const std::string& line : lines)
    out << (line == user + ":" + typed + ":forced-change" ? user + ":" + first : line) << "\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command, user;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-c" && i + 1 < argc) command = argv[++i];
    else if (a == "-s" && i + 1 < argc) ++i;
    else if (a == "--" && i + 1 < argc) user = argv[++i];
  }
  if (const char* log = std::getenv("ZAD_PEER_LOG")) {
    std::ofstream out(log, std::ios::app);
    out << "run:";
    for (int i = 1; i < argc; ++i) out << " [" << argv[i] << "]";
    out << "\nenv:";
    for (char** e = environ; *e; ++e) out << " " << *e;
    out << "\n";
  }
  // The accounts file's lines for this user: "password[:MODE]".
  std::vector<std::string> entries;
  if (const char* accounts = std::getenv("ZAD_PEER_ACCOUNTS")) {
    std::ifstream in(accounts);
    for (std::string line; std::getline(in, line);) {
      const size_t a = line.find(':');
      if (a != std::string::npos && line.substr(0, a) == user) entries.push_back(line.substr(a + 1));
    }
  }
  for (const std::string& e : entries)
    if (e.size() > 12 && e.compare(e.size() - 12, 12, ":no-password") == 0) {
      std::fflush(stdout);
      ::setenv("ZAD_PEER_USER", user.c_str(), 1);
      ::execle("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr), environ);
      return 127;
    }
  struct termios saved {};
  const bool tty = ::tcgetattr(0, &saved) == 0;
  if (tty) {
    struct termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(0, TCSANOW, &quiet);
  }
  std::fputs("Password: ", stdout);
  std::fflush(stdout);
  std::string typed;
  for (char c; ::read(0, &c, 1) == 1 && c != '\n';) typed += c;
  if (tty) ::tcsetattr(0, TCSANOW, &saved);
  std::fputs("\n", stdout);

  // A password may hold ":" itself (a renewed one is random): the entry is
  // the password alone, or the password, ":" and a mode.
  std::string mode;
  bool accepted = false;
  for (const std::string& e : entries) {
    if (e == typed) {
      accepted = true;
    } else if (e.size() > typed.size() && e.compare(0, typed.size(), typed) == 0 && e[typed.size()] == ':') {
      accepted = true;
      mode = e.substr(typed.size() + 1);
    }
  }
  if (!accepted) {
    std::fputs("su: Authentication failure\n", stdout);
    return 1;
  }
  if (mode == "must-change") {
    // As the system does for an expired password: asks for a new one.
    std::fputs("You are required to change your password immediately.\nNew password: ", stdout);
    std::fflush(stdout);
    for (char c; ::read(0, &c, 1) == 1 && c != '\n';) {
    }
    return 1;
  }
  if (mode == "forced-change" && !ForcedChange(user, typed, std::getenv("ZAD_PEER_ACCOUNTS"))) return 1;
  if (mode == "expiry-warning")
    // The account check's warning after an accepted password: not a prompt.
    std::fputs("Warning: your password will expire in 3 days.\n", stdout);
  if (mode == "asks-again") {
    // A further module of the system's log-on that did not take the
    // password either asks for it once more.
    std::fputs("Directory password for renewal: ", stdout);
    std::fflush(stdout);
    for (char c; ::read(0, &c, 1) == 1 && c != '\n';) {
    }
    return 1;
  }
  if (mode == "code-prompt") {
    // A second factor nobody at the restart can answer.
    std::fputs("Verification code: ", stdout);
    std::fflush(stdout);
    for (char c; ::read(0, &c, 1) == 1 && c != '\n';) {
    }
    return 1;
  }
  if (mode == "nologin") {
    // The account's shell refuses every log-on.
    std::fputs("This account is currently not available.\n", stdout);
    return 1;
  }
  std::fflush(stdout);
  // The account switched to, for the stand-in password-change program.
  ::setenv("ZAD_PEER_USER", user.c_str(), 1);
  if (command != "exit 0") {
    if (mode == "start-fails") return 126;
    if (mode == "start-refused") {
      std::fputs("su: Authentication failure\n", stdout);
      return 1;
    }
  }
  ::execle("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr), environ);
  return 127;
}
