// SQLite at NORMAL or OFF: the write-ahead log folded back into the
// database file on a thread of its own, so that a save's commit never waits
// for the file's sync. Every connection of the database reports its commits to it
// (Watch); once the log holds 4,000 pages it runs a passive checkpoint, as
// SQLite runs one inside a commit, then copies what was committed meanwhile
// with the writers held, so that the log starts again from its beginning.
#pragma once
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;
struct TWriteQueue;

class TWalCheckpointer {
 public:
  // The database file, its synchronous setting (the checkpoint's syncs),
  // and the write lock of the process's writers with its time-out.
  TWalCheckpointer(const QString& aFile, const QString& aSynchronous, TWriteQueue* aWrites, int aLockMs);
  ~TWalCheckpointer();  // the thread ended, its connection closed
  TWalCheckpointer(const TWalCheckpointer&) = delete;
  TWalCheckpointer& operator=(const TWalCheckpointer&) = delete;

  // Takes over the connection's checkpoints (instead of its automatic ones).
  void Watch(sqlite3* aConnection);

 private:
  static int Committed(void* aSelf, sqlite3* aConnection, const char* aSchema, int aPages);
  void Wake();
  void Run();

  const QString FFile;
  const QString FSynchronous;
  TWriteQueue* const FWrites;
  const int FLockMs;
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FDue = false;
  bool FStop = false;
  // Its connection did not open: the committing connection checkpoints.
  std::atomic<bool> FFailed{false};
  std::thread FThread;  // started at the first checkpoint due
};
