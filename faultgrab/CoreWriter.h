// faultgrab's dump writer: an ELF core file of another process that gdb
// opens. The process's threads are stopped with ptrace while the dump is
// written and let go afterwards; memory is read with process_vm_readv.
//
// What the dump holds follows the dump-type bits of the crash record:
//   0x2 (full memory)                      every readable mapping;
//   0x1 or 0x200 (data segments, private
//   read-write memory)                     the writable mappings as well;
//   otherwise (normal)                     threads, registers, the used part of every
//                                          thread's stack, the vdso and the first page of
//                                          every mapped file (its ELF header and build id).
// The crashing thread comes first, with the registers at the failure when
// the crash pointers give them.
#pragma once
#include <cstdint>
#include <string>

namespace NFaultgrab {

struct DumpRequest {
  int pid = 0;
  int crashThread = 0;
  uint32_t dumpType = 2;
  uint64_t pointersAddress = 0;  // plat::CrashPointers in the crashed process, 0 when none
};

enum DumpScope { kDumpNormal, kDumpDataSegments, kDumpFullMemory };
DumpScope ScopeOfDumpType(uint32_t dumpType);

// Writes the core into fd. false with a reason when the process could not be
// stopped or read; a partly unreadable memory range is written as zeros.
bool WriteCoreDump(const DumpRequest& request, int fd, std::string& error);

}  // namespace NFaultgrab
