// The seed search's worker threads: started once, shared by one search at a time.
#pragma once

#include <cstddef>

#include "maze/maze.h"

namespace tessary {

// The cores this process may run on (its affinity mask where the system has one), at most
// kMaxSearchThreads; 1 in a build without threads.
int SearchThreadsAvailable();

// One part of a job: thread 0 is the calling thread, 1 ... threads - 1 are workers.
using SearchWork = void (*)(void* context, int thread);

// Runs work(context, 0) on the calling thread and work(context, 1) ... work(context, helpers)
// on worker threads at the same time, and returns when every part has returned; helpers is at
// most threads - 1. Workers are started the first time so many are needed and kept, waiting,
// until the program ends, when they are joined; nothing else runs on them. Calls from several
// threads take turns. Where a worker cannot be started (no memory for its stack, no thread to
// be had) the job gets the workers there are, down to none. A part run on a worker must
// neither throw nor allocate: a worker has a small stack (kSearchWorkerStack), takes no
// signals, and is meant never to make a malloc arena of its own. An exception of the calling
// thread's part is passed on once the workers are done. Returns helpers.
int RunOnSearchThreads(int threads, SearchWork work, void* context);

// The stack of a worker thread. A worker of the square or the hexagonal search, small grids and
// large, reaches about 6 KiB below the top of its stack, its thread's own data included; this
// is ten times that, and more for the sanitizers' larger frames.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESSARY_SANITIZED_STACKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TESSARY_SANITIZED_STACKS 1
#endif
#endif
#if TESSARY_SANITIZED_STACKS
constexpr std::size_t kSearchWorkerStack = std::size_t{1} << 20;
#else
constexpr std::size_t kSearchWorkerStack = std::size_t{64} << 10;
#endif

// For tests: joins every worker, so that the next job starts them afresh, and from then on lets
// only `starts` more threads start (a negative number: as many as the system gives).
void ResetSearchThreads(int starts = -1);

// How many consecutive candidates a worker claims at a time on a grid of this many cells: about
// a quarter of a millisecond of carving, at least one.
long long SearchChunk(int cellCount);

}  // namespace tessary
