// The write lock of one SQLite database among this process's connections.
// Writers wait for it here, woken in turn when it is freed, instead of
// sleeping in SQLite's busy handler. A save (save_skeleton.h) that finds
// the lock free and the queue empty takes the lock and commits on its own
// thread; others queue themselves, and the queue's writer thread, whenever
// the lock is free, takes the queued saves and commits them in one
// transaction on its own connection, each in a savepoint of its own, then
// wakes the first caller, which wakes the next. It never waits for more
// saves to come: the saves that queue during a commit share the next one.
// On PostgreSQL, which has no such lock, only saves that only apply deltas
// queue: one that finds no such save in flight commits alone on its thread;
// the others are committed by the writer thread, all their writes in one
// pipeline on its connection, one transaction. A group that fails is
// rolled back whole and each of its saves is run again alone by its caller,
// as is a save that waited longer than the busy time-out to be taken.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "appserver/packet_service.h"

struct TSaveSteps;

// The wake-up of a thread whose save waits in the queue, a mutex of its own
// so that the thread woken does not wait for the queue's; kept by the thread
// for its saves, and by the writer while it wakes it. The writer wakes the
// first thread of a commit, each thread woken the next.
struct TSaveWake {
  std::mutex mutex;
  std::condition_variable answered;
  bool set = false;
  std::shared_ptr<TSaveWake> next;  // set by the writer before it wakes the first
};

// One save waiting in the queue, on its caller's stack.
struct TQueuedSave {
  const TSaveSteps* steps = nullptr;
  TApplyResult result;
  bool saved = false;               // committed
  std::exception_ptr failure;       // an exception that is not std::exception, raised anew by its caller
  uint64_t writes = 0;              // TDatabase::ThreadWrites of its statements on the thread that ran them
  bool alone = false;               // PostgreSQL: not committed by the writer, its caller runs it alone
  std::shared_ptr<TSaveWake> wake;  // set once it is answered
};

struct TWriteQueue {
  std::mutex mutex;
  bool held = false;
  std::deque<TQueuedSave*> saves;
  // Writers that wait for the lock outside a save (TWriteTransaction).
  std::condition_variable freed;
  int lockers = 0;
  // Writers that take the lock before any other once it is freed (the
  // log's checkpoint, which writers back to back would never let in).
  std::condition_variable freedFirst;
  int first = 0;
  // Raised when a save is queued (for a watcher of the queue).
  std::condition_variable queued;
  // PostgreSQL: the saves committing alone on their callers' threads, and
  // whether the writer commits a group (held is not used).
  int alone = 0;
  bool grouping = false;
  // The thread that commits the queued saves (started by the first one),
  // woken when saves wait and the lock is free (PostgreSQL: it is idle), or
  // to stop.
  std::thread writer;
  std::condition_variable work;
  bool stop = false;

  // Takes the lock, waiting up to timeoutMs (aFirst: before every other
  // waiting writer and save); raises EStorageError when the time runs out.
  void Lock(int timeoutMs, bool aFirst = false);
  void Unlock();
  // Free for a writer that does not go first.
  bool FreeForOthers() const { return !held && first == 0; }
  // With the mutex held: frees the lock and wakes a writer waiting to go
  // first, or else the writer thread when saves wait and one waiting
  // writer; one of them takes it.
  void FreeLocked();
  // Commits what is queued, then ends the writer thread.
  void Stop();
};

// The text of a writer that waited longer than the busy time-out (SQLite's own).
inline constexpr const char* DatabaseLockedText = "database is locked";
