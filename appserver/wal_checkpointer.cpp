#include "appserver/wal_checkpointer.h"

#include <QFile>
#include <sqlite3.h>

#include "appserver/database.h"
#include "appserver/write_queue.h"

namespace {
// Four times SQLite's own threshold (16 MB of log at its page size): each
// round ends with the writers held for the commits made during it, so fewer
// and larger rounds hold them less often.
constexpr int CheckpointPages = 4000;
}  // namespace

TWalCheckpointer::TWalCheckpointer(const QString& aFile, const QString& aSynchronous, TWriteQueue* aWrites,
                                   int aLockMs)
    : FFile(aFile), FSynchronous(aSynchronous), FWrites(aWrites), FLockMs(aLockMs) {}

TWalCheckpointer::~TWalCheckpointer() {
  {
    std::lock_guard lock(FMutex);
    FStop = true;
  }
  FWake.notify_one();
  if (FThread.joinable()) FThread.join();
}

void TWalCheckpointer::Watch(sqlite3* aConnection) { sqlite3_wal_hook(aConnection, &Committed, this); }

// Called inside the commit, after the write lock was given back.
int TWalCheckpointer::Committed(void* aSelf, sqlite3* aConnection, const char* aSchema, int aPages) {
  if (aPages < CheckpointPages) return SQLITE_OK;
  auto* self = static_cast<TWalCheckpointer*>(aSelf);
  if (self->FFailed.load(std::memory_order_relaxed))
    sqlite3_wal_checkpoint(aConnection, aSchema);
  else
    self->Wake();
  return SQLITE_OK;
}

void TWalCheckpointer::Wake() {
  {
    std::lock_guard lock(FMutex);
    if (FStop) return;
    FDue = true;
    if (!FThread.joinable()) FThread = std::thread([this] { Run(); });
  }
  FWake.notify_one();
}

void TWalCheckpointer::Run() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(FFile).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    FFailed = true;
    return;
  }
  {
    // The checkpoint syncs as the database's setting says.
    const QByteArray sync = "PRAGMA synchronous=" + FSynchronous.toLatin1();
    sqlite3_exec(db, sync.constData(), nullptr, nullptr, nullptr);
  }
  std::unique_lock lock(FMutex);
  for (;;) {
    FWake.wait(lock, [this] { return FDue || FStop; });
    if (FStop) break;
    FDue = false;
    lock.unlock();
    // Passive: it copies what no reader still needs and never blocks one.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // The log starts again from its beginning only when a writer begins
    // after it was copied whole; under commits back to back one always
    // comes in between, and the log grows for as long as they come. What
    // they committed meanwhile is copied with the writers held.
    bool whole = false;
    if (FWrites) {
      try {
        FWrites->Lock(FLockMs, true);
        int frames = -1, copied = -2;
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
        FWrites->Unlock();
        whole = frames == copied;
      } catch (const EStorageError&) {
        // Held by writers all the while: the next round copies it.
      }
    }
    lock.lock();
    // The commits that asked for this round are in it.
    if (whole) FDue = false;
  }
  lock.unlock();
  sqlite3_close(db);
}
