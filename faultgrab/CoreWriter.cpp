#include "faultgrab/CoreWriter.h"

#include <elf.h>
#include <signal.h>
#include <sys/procfs.h>
#include <sys/ptrace.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "faultgrab/ProcessMaps.h"
#include "platform/CrashRecord.h"
#include "platform/FileSystem.h"

namespace NFaultgrab {
namespace {

#if defined(__x86_64__)
constexpr uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kMachine = EM_AARCH64;
#else
#error "faultgrab writes cores for x86-64 and AArch64"
#endif

const uint64_t kPage = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));

struct Thread {
  int tid = 0;
  int pendingSignal = 0;  // a signal stopped on its way in, handed back at detach
  elf_gregset_t regs{};
  elf_fpregset_t fpregs{};
  bool fpValid = false;
};

std::string ReadProcFile(int pid, const char* name) {
  std::string data;
  plat::ReadFile("/proc/" + std::to_string(pid) + "/" + name, data, 64 * 1024 * 1024);
  return data;
}

std::vector<int> ListThreads(int pid) {
  std::vector<std::string> names;
  std::vector<int> tids;
  if (plat::ListDir("/proc/" + std::to_string(pid) + "/task", names) != 0) return tids;
  for (const auto& n : names) {
    char* end = nullptr;
    long v = std::strtol(n.c_str(), &end, 10);
    if (end && *end == 0 && v > 0) tids.push_back(static_cast<int>(v));
  }
  return tids;
}

// Stops every thread of the process; threads started meanwhile are caught in
// the next round.
bool StopThreads(int pid, std::vector<Thread>& threads, std::string& error) {
  std::set<int> seen;
  for (int round = 0; round < 20; ++round) {
    bool added = false;
    for (int tid : ListThreads(pid)) {
      if (seen.count(tid)) continue;
      seen.insert(tid);
      if (ptrace(PTRACE_SEIZE, tid, nullptr, nullptr) != 0) {
        if (errno == ESRCH) continue;  // ended in between
        error = "cannot trace thread " + std::to_string(tid) + ": " + std::strerror(errno);
        return false;
      }
      ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr);
      int status = 0;
      if (waitpid(tid, &status, __WALL) != tid || !WIFSTOPPED(status)) continue;
      Thread t;
      t.tid = tid;
      int sig = WSTOPSIG(status);
      if (!(sig == SIGTRAP && (status >> 16) == PTRACE_EVENT_STOP) && sig != SIGSTOP) t.pendingSignal = sig;
      threads.push_back(std::move(t));
      added = true;
    }
    if (!added) break;
  }
  if (threads.empty() && error.empty()) error = "the process has no thread that can be stopped";
  return !threads.empty();
}

void ReadRegisters(Thread& t) {
  iovec io{&t.regs, sizeof t.regs};
  ptrace(PTRACE_GETREGSET, t.tid, reinterpret_cast<void*>(NT_PRSTATUS), &io);
  iovec fio{&t.fpregs, sizeof t.fpregs};
  t.fpValid = ptrace(PTRACE_GETREGSET, t.tid, reinterpret_cast<void*>(NT_PRFPREG), &fio) == 0;
}

void ResumeThreads(const std::vector<Thread>& threads) {
  for (const auto& t : threads)
    ptrace(PTRACE_DETACH, t.tid, nullptr, reinterpret_cast<void*>(static_cast<long>(t.pendingSignal)));
}

bool ReadRemote(int pid, uint64_t addr, void* buf, size_t len) {
  iovec local{buf, len};
  iovec remote{reinterpret_cast<void*>(addr), len};
  return process_vm_readv(pid, &local, 1, &remote, 1, 0) == static_cast<ssize_t>(len);
}

// Reads a range, page by page where a whole read fails; unreadable pages become zeros.
void ReadRange(int pid, uint64_t addr, uint8_t* buf, size_t len) {
  if (ReadRemote(pid, addr, buf, len)) return;
  for (size_t off = 0; off < len; off += kPage) {
    size_t n = std::min<size_t>(kPage, len - off);
    if (!ReadRemote(pid, addr + off, buf + off, n)) std::memset(buf + off, 0, n);
  }
}

// The registers at the failure, from the context the crash handler was given.
struct CrashContext {
  bool valid = false;
  int signal = 0;
  bool haveSiginfo = false;
  siginfo_t siginfo{};
  elf_gregset_t regs{};
  bool haveFp = false;
  elf_fpregset_t fpregs{};
  uint64_t stackPointer = 0;
};

CrashContext ReadCrashContext(int pid, uint64_t pointersAddress, const Thread* crashed) {
  CrashContext c;
  plat::CrashPointers p;
  if (!pointersAddress || !ReadRemote(pid, pointersAddress, &p, sizeof p) || p.magic != plat::CrashPointers::kMagic)
    return c;
  c.signal = p.signal;
  if (p.siginfoAddress && ReadRemote(pid, p.siginfoAddress, &c.siginfo, sizeof c.siginfo)) c.haveSiginfo = true;
  ucontext_t uc;
  if (!p.contextAddress || !ReadRemote(pid, p.contextAddress, &uc, sizeof uc)) return c;
  if (crashed) std::memcpy(&c.regs, &crashed->regs, sizeof c.regs);
#if defined(__x86_64__)
  user_regs_struct r;
  std::memcpy(&r, &c.regs, sizeof r);
  const greg_t* g = uc.uc_mcontext.gregs;
  r.r8 = g[REG_R8];
  r.r9 = g[REG_R9];
  r.r10 = g[REG_R10];
  r.r11 = g[REG_R11];
  r.r12 = g[REG_R12];
  r.r13 = g[REG_R13];
  r.r14 = g[REG_R14];
  r.r15 = g[REG_R15];
  r.rdi = g[REG_RDI];
  r.rsi = g[REG_RSI];
  r.rbp = g[REG_RBP];
  r.rbx = g[REG_RBX];
  r.rdx = g[REG_RDX];
  r.rax = g[REG_RAX];
  r.rcx = g[REG_RCX];
  r.rsp = g[REG_RSP];
  r.rip = g[REG_RIP];
  r.eflags = g[REG_EFL];
  r.orig_rax = static_cast<unsigned long long>(-1);
  std::memcpy(&c.regs, &r, sizeof r);
  c.stackPointer = r.rsp;
  if (uc.uc_mcontext.fpregs &&
      ReadRemote(pid, reinterpret_cast<uint64_t>(uc.uc_mcontext.fpregs), &c.fpregs, sizeof c.fpregs))
    c.haveFp = true;
#elif defined(__aarch64__)
  user_regs_struct r;
  std::memcpy(&r, &c.regs, sizeof r);
  for (int i = 0; i < 31; ++i) r.regs[i] = uc.uc_mcontext.regs[i];
  r.sp = uc.uc_mcontext.sp;
  r.pc = uc.uc_mcontext.pc;
  r.pstate = uc.uc_mcontext.pstate;
  std::memcpy(&c.regs, &r, sizeof r);
  c.stackPointer = r.sp;
#endif
  c.valid = true;
  return c;
}

uint64_t StackPointerOf(const elf_gregset_t& regs) {
#if defined(__x86_64__)
  user_regs_struct r;
  std::memcpy(&r, &regs, sizeof r);
  return r.rsp;
#else
  user_regs_struct r;
  std::memcpy(&r, &regs, sizeof r);
  return r.sp;
#endif
}

void AddNote(std::vector<uint8_t>& out, const char* name, uint32_t type, const void* desc, size_t size) {
  Elf64_Nhdr h{};
  h.n_namesz = static_cast<Elf64_Word>(std::strlen(name) + 1);
  h.n_descsz = static_cast<Elf64_Word>(size);
  h.n_type = type;
  auto put = [&](const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
    while (out.size() % 4) out.push_back(0);
  };
  put(&h, sizeof h);
  put(name, h.n_namesz);
  put(desc, size);
}

struct ProcInfo {
  int ppid = 0, pgrp = 0, sid = 0;
  unsigned uid = 0, gid = 0;
  std::string comm, args;
};

ProcInfo ReadProcInfo(int pid) {
  ProcInfo info;
  std::string stat = ReadProcFile(pid, "stat");
  size_t close = stat.rfind(')');
  if (close != std::string::npos) {
    char state;
    std::sscanf(stat.c_str() + close + 1, " %c %d %d %d", &state, &info.ppid, &info.pgrp, &info.sid);
  }
  std::string status = ReadProcFile(pid, "status");
  size_t u = status.find("\nUid:");
  if (u != std::string::npos) std::sscanf(status.c_str() + u + 5, "%u", &info.uid);
  size_t g = status.find("\nGid:");
  if (g != std::string::npos) std::sscanf(status.c_str() + g + 5, "%u", &info.gid);
  info.comm = ReadProcFile(pid, "comm");
  while (!info.comm.empty() && info.comm.back() == '\n') info.comm.pop_back();
  info.args = ReadProcFile(pid, "cmdline");
  for (char& ch : info.args)
    if (ch == 0) ch = ' ';
  while (!info.args.empty() && info.args.back() == ' ') info.args.pop_back();
  return info;
}

elf_prstatus MakePrstatus(const Thread& t, const ProcInfo& info, int pid, int signal) {
  elf_prstatus s;
  std::memset(&s, 0, sizeof s);
  s.pr_info.si_signo = signal;
  s.pr_cursig = static_cast<short>(signal);
  s.pr_pid = t.tid;
  s.pr_ppid = info.ppid;
  s.pr_pgrp = info.pgrp;
  s.pr_sid = info.sid;
  std::memcpy(&s.pr_reg, &t.regs, sizeof s.pr_reg);
  s.pr_fpvalid = t.fpValid ? 1 : 0;
  (void)pid;
  return s;
}

// One program header of the dump: a piece of a mapping, with or without its bytes.
struct Segment {
  uint64_t start, end;
  uint32_t flags;
  bool withData;
  uint64_t fileOffset = 0;
};

using Ranges = std::vector<std::pair<uint64_t, uint64_t>>;

void AddRange(std::map<size_t, Ranges>& wanted, size_t mapIndex, uint64_t a, uint64_t b) {
  if (a < b) wanted[mapIndex].push_back({a, b});
}

std::vector<Segment> PlanSegments(const std::vector<MapEntry>& maps, DumpScope scope,
                                  const std::vector<uint64_t>& stackPointers) {
  std::map<size_t, Ranges> wanted;
  for (size_t i = 0; i < maps.size(); ++i) {
    const MapEntry& m = maps[i];
    if (!m.read || m.path == "[vvar]" || m.path == "[vvar_vclock]") continue;
    bool whole = scope == kDumpFullMemory || (scope == kDumpDataSegments && m.write) || m.path == "[vdso]";
    if (whole) {
      AddRange(wanted, i, m.start, m.end);
      continue;
    }
    if (m.IsFile() && m.offset == 0) AddRange(wanted, i, m.start, std::min(m.end, m.start + kPage));
    for (uint64_t sp : stackPointers) {
      if (sp < m.start || sp >= m.end) continue;
      // The live part of a stack lies above its pointer (and in the red zone below it).
      uint64_t low = sp >= m.start + 128 ? sp - 128 : m.start;
      low -= low % kPage;
      AddRange(wanted, i, std::max(low, m.start), m.end);
    }
  }
  std::vector<Segment> segs;
  for (size_t i = 0; i < maps.size(); ++i) {
    const MapEntry& m = maps[i];
    if (m.path == "[vsyscall]") continue;
    uint32_t flags = (m.read ? PF_R : 0) | (m.write ? PF_W : 0) | (m.exec ? PF_X : 0);
    Ranges r = wanted.count(i) ? wanted[i] : Ranges{};
    std::sort(r.begin(), r.end());
    Ranges merged;
    for (auto& x : r) {
      if (!merged.empty() && x.first <= merged.back().second)
        merged.back().second = std::max(merged.back().second, x.second);
      else
        merged.push_back(x);
    }
    uint64_t at = m.start;
    for (auto& x : merged) {
      if (x.first > at) segs.push_back({at, x.first, flags, false});
      segs.push_back({x.first, x.second, flags, true});
      at = x.second;
    }
    if (at < m.end) segs.push_back({at, m.end, flags, false});
  }
  return segs;
}

std::vector<uint8_t> FileNote(const std::vector<MapEntry>& maps) {
  std::vector<uint64_t> head;
  std::string names;
  uint64_t count = 0;
  for (const auto& m : maps) {
    // Shared memory and deleted files cannot be opened again by a debugger.
    if (!m.IsFile() || m.path.rfind("/dev/shm/", 0) == 0 || m.path.find(" (deleted)") != std::string::npos) continue;
    ++count;
    head.push_back(m.start);
    head.push_back(m.end);
    head.push_back(m.offset / kPage);
    names += m.path;
    names.push_back(0);
  }
  std::vector<uint8_t> out(16 + head.size() * 8);
  uint64_t pageSize = kPage;
  std::memcpy(out.data(), &count, 8);
  std::memcpy(out.data() + 8, &pageSize, 8);
  if (!head.empty()) std::memcpy(out.data() + 16, head.data(), head.size() * 8);
  out.insert(out.end(), names.begin(), names.end());
  return out;
}

bool WriteAll(int fd, const void* data, size_t len) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (len) {
    ssize_t n = ::write(fd, p, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    len -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

DumpScope ScopeOfDumpType(uint32_t dumpType) {
  if (dumpType & 0x2) return kDumpFullMemory;
  if (dumpType & (0x1 | 0x200)) return kDumpDataSegments;
  return kDumpNormal;
}

bool WriteCoreDump(const DumpRequest& request, int fd, std::string& error) {
  const int pid = request.pid;
  if (pid <= 0) {
    error = "no process id";
    return false;
  }
  std::vector<Thread> threads;
  if (!StopThreads(pid, threads, error)) {
    ResumeThreads(threads);
    return false;
  }
  for (auto& t : threads) ReadRegisters(t);
  // The crashing thread first: gdb makes the first thread of a core its current one.
  auto crashed = std::find_if(threads.begin(), threads.end(), [&](const Thread& t) { return t.tid == request.crashThread; });
  if (crashed != threads.end()) std::rotate(threads.begin(), crashed, crashed + 1);
  const Thread* crashThread = !threads.empty() && threads[0].tid == request.crashThread ? &threads[0] : nullptr;

  CrashContext ctx = ReadCrashContext(pid, request.pointersAddress, crashThread);
  std::vector<uint64_t> stackPointers;
  for (const auto& t : threads) stackPointers.push_back(StackPointerOf(t.regs));
  if (ctx.valid && crashThread) {
    stackPointers.push_back(ctx.stackPointer);  // the stack of the failure, below a handler's own stack
    std::memcpy(&threads[0].regs, &ctx.regs, sizeof ctx.regs);
    if (ctx.haveFp) {
      std::memcpy(&threads[0].fpregs, &ctx.fpregs, sizeof ctx.fpregs);
      threads[0].fpValid = true;
    }
  }
  int signal = ctx.signal ? ctx.signal : (ctx.haveSiginfo ? ctx.siginfo.si_signo : SIGABRT);

  std::vector<MapEntry> maps = ParseMaps(ReadProcFile(pid, "maps"));
  ProcInfo info = ReadProcInfo(pid);
  std::string auxv = ReadProcFile(pid, "auxv");

  std::vector<uint8_t> notes;
  for (size_t i = 0; i < threads.size(); ++i) {
    const Thread& t = threads[i];
    elf_prstatus st = MakePrstatus(t, info, pid, signal);
    AddNote(notes, "CORE", NT_PRSTATUS, &st, sizeof st);
    if (i == 0) {
      elf_prpsinfo ps;
      std::memset(&ps, 0, sizeof ps);
      ps.pr_sname = 'R';
      ps.pr_uid = info.uid;
      ps.pr_gid = info.gid;
      ps.pr_pid = pid;
      ps.pr_ppid = info.ppid;
      ps.pr_pgrp = info.pgrp;
      ps.pr_sid = info.sid;
      std::strncpy(ps.pr_fname, info.comm.c_str(), sizeof ps.pr_fname - 1);
      std::strncpy(ps.pr_psargs, info.args.c_str(), sizeof ps.pr_psargs - 1);
      AddNote(notes, "CORE", NT_PRPSINFO, &ps, sizeof ps);
      siginfo_t si;
      if (ctx.haveSiginfo) {
        si = ctx.siginfo;
      } else {
        std::memset(&si, 0, sizeof si);
        si.si_signo = signal;
      }
      AddNote(notes, "CORE", NT_SIGINFO, &si, sizeof si);
      if (!auxv.empty()) AddNote(notes, "CORE", NT_AUXV, auxv.data(), auxv.size());
      std::vector<uint8_t> files = FileNote(maps);
      AddNote(notes, "CORE", NT_FILE, files.data(), files.size());
    }
    if (t.fpValid) AddNote(notes, "CORE", NT_FPREGSET, &t.fpregs, sizeof t.fpregs);
  }

  std::vector<Segment> segs = PlanSegments(maps, ScopeOfDumpType(request.dumpType), stackPointers);
  const size_t phnum = segs.size() + 1;
  uint64_t offset = sizeof(Elf64_Ehdr) + phnum * sizeof(Elf64_Phdr);
  const uint64_t notesOffset = offset;
  offset += notes.size();
  offset = (offset + kPage - 1) / kPage * kPage;
  for (auto& s : segs) {
    s.fileOffset = offset;
    if (s.withData) offset += s.end - s.start;
  }

  Elf64_Ehdr eh{};
  std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
  eh.e_ident[EI_CLASS] = ELFCLASS64;
  eh.e_ident[EI_DATA] = ELFDATA2LSB;
  eh.e_ident[EI_VERSION] = EV_CURRENT;
  eh.e_ident[EI_OSABI] = ELFOSABI_NONE;
  eh.e_type = ET_CORE;
  eh.e_machine = kMachine;
  eh.e_version = EV_CURRENT;
  eh.e_phoff = sizeof(Elf64_Ehdr);
  eh.e_ehsize = sizeof(Elf64_Ehdr);
  eh.e_phentsize = sizeof(Elf64_Phdr);
  eh.e_phnum = static_cast<Elf64_Half>(std::min<size_t>(phnum, PN_XNUM));
  std::vector<uint8_t> head(sizeof eh);
  std::memcpy(head.data(), &eh, sizeof eh);
  auto addPhdr = [&](const Elf64_Phdr& ph) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&ph);
    head.insert(head.end(), b, b + sizeof ph);
  };
  Elf64_Phdr note{};
  note.p_type = PT_NOTE;
  note.p_offset = notesOffset;
  note.p_filesz = notes.size();
  addPhdr(note);
  for (const auto& s : segs) {
    Elf64_Phdr ph{};
    ph.p_type = PT_LOAD;
    ph.p_flags = s.flags;
    ph.p_offset = s.fileOffset;
    ph.p_vaddr = s.start;
    ph.p_memsz = s.end - s.start;
    ph.p_filesz = s.withData ? s.end - s.start : 0;
    ph.p_align = kPage;
    addPhdr(ph);
  }
  head.insert(head.end(), notes.begin(), notes.end());
  head.resize(static_cast<size_t>((head.size() + kPage - 1) / kPage * kPage), 0);

  bool ok = phnum < PN_XNUM && WriteAll(fd, head.data(), head.size());
  if (!ok && error.empty()) error = phnum >= PN_XNUM ? "too many mappings" : std::strerror(errno);
  std::vector<uint8_t> buf(1 << 20);
  for (const auto& s : segs) {
    if (!ok || !s.withData) continue;
    for (uint64_t a = s.start; a < s.end && ok; a += buf.size()) {
      size_t n = static_cast<size_t>(std::min<uint64_t>(buf.size(), s.end - a));
      ReadRange(pid, a, buf.data(), n);
      ok = WriteAll(fd, buf.data(), n);
      if (!ok) error = std::strerror(errno);
    }
  }
  ResumeThreads(threads);
  return ok;
}

}  // namespace NFaultgrab
