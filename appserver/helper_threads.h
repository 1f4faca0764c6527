// Helper threads for work that a call splits into parts, such as the
// deltas of a large save-all read side by side before the write lock. The
// calling thread runs parts too, so a call never waits for a helper busy
// with another's parts: at worst it runs all of its own.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class THelperThreads {
 public:
  explicit THelperThreads(int threads);
  ~THelperThreads();
  THelperThreads(const THelperThreads&) = delete;
  THelperThreads& operator=(const THelperThreads&) = delete;

  // The process's: one fewer than the cores, at most three, started on
  // first use.
  static THelperThreads& Shared();

  // Runs part(0) … part(count - 1) on the calling thread and the helpers
  // that are free, and returns once every part has run. A part must not
  // throw.
  void Run(size_t count, const std::function<void(size_t)>& part);

 private:
  struct TBatch;
  void Work();

  std::mutex FMutex;
  std::condition_variable FWake;
  std::deque<std::shared_ptr<TBatch>> FQueue;
  bool FStop = false;
  std::vector<std::thread> FThreads;
};
