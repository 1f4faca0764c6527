// The write lock of one SQLite database among this process's connections.
// Writers wait for it here, woken in turn when it is freed, instead of
// sleeping in SQLite's busy handler. Saves (save_skeleton.h) queue
// themselves; the thread that finds the lock free takes the queued saves,
// its own among them, and commits them in one transaction, each in a
// savepoint of its own, then answers them all.
#pragma once
#include <condition_variable>
#include <cstdint>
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
  uint64_t writes = 0;           // TDatabase::ThreadWrites of its statements on the thread that ran them
  std::condition_variable wake;  // answered, or the lock is free and it leads the queue
};

struct TWriteQueue {
  std::mutex mutex;
  bool held = false;
  std::deque<TQueuedSave*> saves;
  // Writers that wait for the lock outside a save (TWriteTransaction).
  std::condition_variable freed;
  int lockers = 0;
  // Raised when a save is queued (for a watcher of the queue).
  std::condition_variable queued;

  // Takes the lock, waiting up to timeoutMs; raises EStorageError when the
  // time runs out.
  void Lock(int timeoutMs);
  void Unlock();
  // With the mutex held: frees the lock and wakes the first queued save
  // and one waiting writer, one of which takes it.
  void FreeLocked();
};

// The text of a writer that waited longer than the busy time-out (SQLite's own).
inline constexpr const char* DatabaseLockedText = "database is locked";
