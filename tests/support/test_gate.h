// TGate: holds the threads that pass it while it is closed, so a test can
// keep a background job waiting without any time passing.
#pragma once
#include <condition_variable>
#include <mutex>

class TGate {
 public:
  void Close() {
    std::lock_guard l(FMutex);
    FOpen = false;
  }
  void Open() {
    {
      std::lock_guard l(FMutex);
      FOpen = true;
    }
    FWake.notify_all();
  }
  void Pass() {
    std::unique_lock l(FMutex);
    FWake.wait(l, [&] { return FOpen; });
  }

 private:
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FOpen = true;
};
