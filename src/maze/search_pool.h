// The seed search's worker threads: started once, shared by one search at a time.
#pragma once

#include "maze/maze.h"

namespace tessary {

// The cores this process may run on (its affinity mask where the system has one), at most
// kMaxSearchThreads; 1 in a build without threads.
int SearchThreadsAvailable();

// One part of a job: thread 0 is the calling thread, 1 ... threads - 1 are workers.
using SearchWork = void (*)(void* context, int thread);

// Runs work(context, 0) on the calling thread and work(context, 1) ... work(context, threads - 1)
// on worker threads at the same time, and returns when every part has returned. Workers are
// started the first time so many are needed and kept, waiting, until the program ends, when
// they are joined; nothing else runs on them. Calls from several threads take turns. A part run
// on a worker must not throw; an exception of the calling thread's part is passed on once the
// workers are done. Where a worker cannot be started the job gets the workers there are.
void RunOnSearchThreads(int threads, SearchWork work, void* context);

// How many consecutive candidates a worker claims at a time on a grid of this many cells: about
// a quarter of a millisecond of carving, at least one.
long long SearchChunk(int cellCount);

}  // namespace tessary
