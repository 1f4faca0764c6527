#include "appserver/helper_threads.h"

#include <pthread.h>
#include <algorithm>
#include <atomic>

// A call's parts, taken one at a time by whichever thread is free. The
// helpers hold it until they have looked at it, the caller until all its
// parts have run: a helper that comes late finds no part left and leaves
// the caller's function alone.
struct THelperThreads::TBatch {
  const std::function<void(size_t)>* part = nullptr;
  size_t count = 0;
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  size_t done = 0;  // under mutex

  void Drain() {
    size_t ran = 0;
    for (size_t i; (i = next.fetch_add(1)) < count; ++ran) (*part)(i);
    if (ran == 0) return;
    std::lock_guard lock(mutex);
    done += ran;
    if (done == count) finished.notify_all();
  }
};

THelperThreads::THelperThreads(int threads) {
  for (int i = 0; i < threads; ++i)
    FThreads.emplace_back([this] {
      pthread_setname_np(pthread_self(), "wexo-helper");
      Work();
    });
}

THelperThreads::~THelperThreads() {
  {
    std::lock_guard lock(FMutex);
    FStop = true;
  }
  FWake.notify_all();
  for (std::thread& t : FThreads) t.join();
}

THelperThreads& THelperThreads::Shared() {
  static THelperThreads shared(std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, 3));
  return shared;
}

void THelperThreads::Run(size_t count, const std::function<void(size_t)>& part) {
  if (count <= 1 || FThreads.empty()) {
    for (size_t i = 0; i < count; ++i) part(i);
    return;
  }
  auto batch = std::make_shared<TBatch>();
  batch->part = &part;
  batch->count = count;
  const size_t helpers = std::min(count - 1, FThreads.size());
  {
    std::lock_guard lock(FMutex);
    for (size_t i = 0; i < helpers; ++i) FQueue.push_back(batch);
  }
  for (size_t i = 0; i < helpers; ++i) FWake.notify_one();
  batch->Drain();
  std::unique_lock lock(batch->mutex);
  batch->finished.wait(lock, [&] { return batch->done == batch->count; });
}

void THelperThreads::Work() {
  for (;;) {
    std::shared_ptr<TBatch> batch;
    {
      std::unique_lock lock(FMutex);
      FWake.wait(lock, [&] { return FStop || !FQueue.empty(); });
      if (FQueue.empty()) return;
      batch = std::move(FQueue.front());
      FQueue.pop_front();
    }
    batch->Drain();
  }
}
