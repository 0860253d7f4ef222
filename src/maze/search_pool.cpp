// The seed search's worker threads.
#include "maze/search_pool.h"

#include <algorithm>

// A browser build without thread support carves every candidate on the calling thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__) && !defined(TESSARY_NO_THREADS)
#define TESSARY_NO_THREADS 1
#endif

#if !TESSARY_NO_THREADS
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#if defined(_WIN32)
#include <memory>
#else
#include <pthread.h>
#include <signal.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif
#endif

namespace tessary {

#if TESSARY_NO_THREADS

int SearchThreadsAvailable() { return 1; }

int RunOnSearchThreads(int, SearchWork work, void* context) {
  work(context, 0);
  return 0;
}

void ResetSearchThreads(int) {}

#else

namespace {

// One worker thread. On POSIX systems it is made with pthreads, for its stack size and its
// signal mask; its start allocates nothing on the heap.
class WorkerThread {
 public:
  // Starts entry(arg) on a new thread; false when no thread could be had.
  bool Start(void* (*entry)(void*), void* arg) {
#if defined(_WIN32)
    try {
      thread_ = std::make_unique<std::thread>(entry, arg);
    } catch (const std::system_error&) {
      return false;
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
#else
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    bool started = pthread_attr_setstacksize(&attr, kSearchWorkerStack) == 0;
    // Signals meant for the process go to its other threads: a handler never runs on this
    // small stack. The new thread takes the mask in force when it is made.
    sigset_t all, old;
    sigfillset(&all);
    for (const int synchronous : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT}) {
      sigdelset(&all, synchronous);
    }
    started = started && pthread_sigmask(SIG_BLOCK, &all, &old) == 0;
    if (started) {
      started = pthread_create(&thread_, &attr, entry, arg) == 0;
      pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }
    pthread_attr_destroy(&attr);
    return started;
#endif
  }

  void Join() {
#if defined(_WIN32)
    thread_->join();
    thread_.reset();
#else
    pthread_join(thread_, nullptr);
#endif
  }

 private:
#if defined(_WIN32)
  std::unique_ptr<std::thread> thread_;
#else
  pthread_t thread_{};
#endif
};

class Pool {
 public:
  Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  ~Pool() { JoinAll(); }

  int Run(int threads, SearchWork work, void* context) {
    std::lock_guard<std::mutex> turn(turn_);
    std::unique_lock<std::mutex> lock(mutex_);
    while (started_ < threads - 1 && startsLeft_ != 0) {
      Worker& worker = workers_[static_cast<std::size_t>(started_)];
      worker.pool = this;
      worker.index = started_ + 1;
      if (!worker.thread.Start(&Pool::Entry, &worker)) break;  // the job runs on those there are
      ++started_;
      if (startsLeft_ > 0) --startsLeft_;
    }
    const int helpers = std::min(threads - 1, started_);
    if (helpers > 0) {
      work_ = work;
      context_ = context;
      helpers_ = helpers;
      busy_ = helpers;
      ++round_;
      lock.unlock();
      wake_.notify_all();
    } else {
      lock.unlock();
    }
    std::exception_ptr failure;
    try {
      work(context, 0);
    } catch (...) {
      failure = std::current_exception();
    }
    if (helpers > 0) {
      lock.lock();
      done_.wait(lock, [this] { return busy_ == 0; });
    }
    if (failure) std::rethrow_exception(failure);
    return helpers;
  }

  void Reset(int starts) {
    std::lock_guard<std::mutex> turn(turn_);
    JoinAll();
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = false;
    startsLeft_ = starts < 0 ? -1 : starts;
  }

 private:
  struct Worker {
    Pool* pool = nullptr;
    int index = 0;
    WorkerThread thread;
  };

  static void* Entry(void* arg) {
    Worker& worker = *static_cast<Worker*>(arg);
    worker.pool->Serve(worker.index);
    return nullptr;
  }

  void JoinAll() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (int k = 0; k < started_; ++k) workers_[static_cast<std::size_t>(k)].thread.Join();
    started_ = 0;
  }

  void Serve(int index) {
    // A worker starts inside the job that needs it, so it takes part in the job in progress.
    unsigned long long seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return quit_ || round_ != seen; });
      if (quit_) return;
      seen = round_;
      if (index > helpers_) continue;  // a job that needs fewer workers
      const SearchWork work = work_;
      void* const context = context_;
      lock.unlock();
      work(context, index);
      lock.lock();
      if (--busy_ == 0) done_.notify_one();
    }
  }

  std::mutex turn_;  // held by the Run (or Reset) in progress
  std::mutex mutex_;
  std::condition_variable wake_;  // a new job, or the end
  std::condition_variable done_;  // the last worker of a job is done
  // Made in place, so that starting a worker allocates nothing here.
  std::array<Worker, kMaxSearchThreads - 1> workers_;
  int started_ = 0;      // workers_[0 ... started_ - 1] run
  int startsLeft_ = -1;  // for tests: how many more may start; negative, no limit
  SearchWork work_ = nullptr;
  void* context_ = nullptr;
  int helpers_ = 0;               // workers 1 ... helpers_ take part in the job
  int busy_ = 0;                  // of those, the ones not yet done
  unsigned long long round_ = 0;  // counts the jobs
  bool quit_ = false;
};

// Made when the first job needs a worker; destroyed, and its workers joined, when the program
// ends.
Pool& SharedPool() {
  static Pool pool;
  return pool;
}

}  // namespace

int SearchThreadsAvailable() {
  long long count = 0;
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) count = CPU_COUNT(&set);
#endif
  if (count <= 0) count = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp<long long>(count, 1, kMaxSearchThreads));
}

int RunOnSearchThreads(int threads, SearchWork work, void* context) {
  if (threads <= 1) {
    work(context, 0);
    return 0;
  }
  return SharedPool().Run(std::min(threads, kMaxSearchThreads), work, context);
}

void ResetSearchThreads(int starts) { SharedPool().Reset(starts); }

#endif

}  // namespace tessary
