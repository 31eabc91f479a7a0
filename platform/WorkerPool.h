// Two pools of threads that last as long as the process: one runs a batch of
// jobs with the caller taking part and returns when all are done, the other
// takes jobs to run while the caller goes on. Threads kept from one batch to
// the next keep what they cache per thread (fonts, shaped texts).
#pragma once
#include <cstddef>
#include <functional>

namespace plat {

// Runs job(0) .. job(count - 1), each once, in the threads of a pool that
// lasts as long as the process (so that each keeps its fonts from one
// document to the next): as many as the processors the process may run on,
// at most 8, the calling thread one of them. Returns when all are done.
void RunParallel(size_t count, const std::function<void(size_t)>& job);

// Hands the job to a thread of a second pool, also lasting as long as the
// process, that works while the caller goes on: as many threads as the
// processors the process may run on less the caller's, at most 7, the jobs
// taken in the order they came. False, the job not taken, when the process
// has one processor.
bool RunInBackground(std::function<void()> job);

}  // namespace plat
