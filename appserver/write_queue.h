// The write lock of one SQLite database among this process's connections.
// Writers wait for it here, woken in turn when it is freed, instead of
// sleeping in SQLite's busy handler. Saves (save_skeleton.h) queue
// themselves; the thread that finds the lock free takes the queued saves,
// its own among them, and commits them in one transaction, each in a
// savepoint of its own, then answers them all.
#pragma once
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

#include "appserver/packet_service.h"

struct TSaveSteps;

// One save waiting in the queue, on its caller's stack.
struct TQueuedSave {
  const TSaveSteps* steps = nullptr;
  TApplyResult result;
  bool saved = false;            // committed
  std::exception_ptr failure;    // an exception that is not std::exception, raised anew by its caller
  bool done = false;             // answered (under the queue's mutex)
};

struct TWriteQueue {
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  std::deque<TQueuedSave*> saves;

  // Takes the lock, waiting up to timeoutMs; raises EStorageError when the
  // time runs out.
  void Lock(int timeoutMs);
  void Unlock();
};

// The text of a writer that waited longer than the busy time-out (SQLite's own).
inline constexpr const char* DatabaseLockedText = "database is locked";
