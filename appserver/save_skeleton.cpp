#include "appserver/save_skeleton.h"

#include <pthread.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "appserver/database.h"
#include "appserver/stored_value_guard.h"
#include "appserver/write_queue.h"

namespace {

// The most saves one commit holds; the rest wait for the next.
constexpr size_t MostSavesPerCommit = 64;

// The answer of a failed save, or its exception kept for its caller.
void Failed(TQueuedSave& s) {
  try {
    throw;
  } catch (const ESaveRefusal& e) {
    s.result = {e.Count(), e.Message()};
  } catch (const std::exception& e) {
    s.result = {1, QString::fromUtf8(e.what())};
  } catch (...) {
    s.failure = std::current_exception();
  }
}

// Alone in a transaction of its own, or in a savepoint of the thread's
// open write transaction (a save inside another save).
void SaveAlone(TDatabase& db, TQueuedSave& s) {
  try {
    if (s.steps->deltasOnly) {
      TWriteTransaction tx(db, TWriteTransaction::TPipelined{});
      try {
        if (s.steps->statements) s.steps->statements();
      } catch (...) {
        db.FlushSavePipeline();  // a write sent before the failure failed first
        throw;
      }
      tx.Commit();
      s.saved = true;
      return;
    }
    TWriteTransaction tx(db);
    if (s.steps->statements) s.steps->statements();
    tx.Commit();
    s.saved = true;
  } catch (...) {
    Failed(s);
  }
}

// The statements of one save in a savepoint of the open transaction: true
// when they ran; when they failed only they are rolled back. Raises when the
// savepoint itself fails (the transaction is then lost).
bool SaveInSavepoint(TDatabase& db, TQueuedSave& s) {
  db.ExecControl(QStringLiteral("SAVEPOINT wexo_save"));
  const uint64_t writes = TDatabase::ThreadWrites();
  try {
    if (s.steps->statements) s.steps->statements();
    s.writes = TDatabase::ThreadWrites() - writes;
    db.ExecControl(QStringLiteral("RELEASE wexo_save"));
    return true;
  } catch (...) {
    Failed(s);
  }
  db.ExecControl(QStringLiteral("ROLLBACK TO wexo_save"));
  db.ExecControl(QStringLiteral("RELEASE wexo_save"));
  return false;
}

// The saves in one transaction, by the holder of the write lock. Saves
// that ran before a lost transaction are answered with its failure; those
// after it go into a new transaction.
void CommitTogether(TDatabase& db, const std::vector<TQueuedSave*>& batch) {
  size_t next = 0;
  while (next < batch.size()) {
    std::vector<TQueuedSave*> ran;
    bool begun = false;
    TApplyResult lost;
    try {
      TWriteTransaction tx(db, TWriteTransaction::TLockHeld{});
      begun = true;
      for (; next < batch.size(); ++next)
        if (SaveInSavepoint(db, *batch[next])) ran.push_back(batch[next]);
      tx.Commit();
      for (TQueuedSave* s : ran) s->saved = true;
      continue;
    } catch (const std::exception& e) {
      lost = {1, QString::fromUtf8(e.what())};
    } catch (...) {
      // Never leaves the lock held: answered as a failed commit.
      lost = {1, QStringLiteral("The transaction failed")};
    }
    for (TQueuedSave* s : ran) s->result = lost;
    if (!begun) {
      for (; next < batch.size(); ++next) batch[next]->result = lost;
    } else if (next < batch.size()) {
      TQueuedSave& failing = *batch[next++];
      if (failing.result.errorCount == 0 && !failing.failure) failing.result = lost;
    }
  }
}

// PostgreSQL: the saves' writes in one pipeline, one transaction committed
// by its sync. When it fails it is rolled back whole, and each save is left
// to its caller to run alone, which answers it as if it had never been in
// the group. One save alone runs as its caller would run it.
void CommitPipelinedTogether(TDatabase& db, const std::vector<TQueuedSave*>& batch) {
  if (batch.size() == 1) {
    const uint64_t writes = TDatabase::ThreadWrites();
    SaveAlone(db, *batch.front());
    batch.front()->writes = TDatabase::ThreadWrites() - writes;
    return;
  }
  try {
    TWriteTransaction tx(db, TWriteTransaction::TPipelined{});
    for (TQueuedSave* s : batch) {
      const uint64_t writes = TDatabase::ThreadWrites();
      if (s->steps->statements) s->steps->statements();
      s->writes = TDatabase::ThreadWrites() - writes;
    }
    tx.Commit();
    for (TQueuedSave* s : batch) s->saved = true;
  } catch (...) {
    for (TQueuedSave* s : batch) s->alone = true;
  }
}

// Wakes the thread waiting on aWake.
void Answer(TSaveWake& aWake) {
  {
    std::lock_guard answered(aWake.mutex);
    aWake.set = true;
  }
  aWake.answered.notify_one();
}

// The writer thread: whenever the lock is free (on PostgreSQL: whenever it
// is idle), commits what is queued, on its own connection (its page cache
// and statements stay warm).
void CommitQueuedSaves(TDatabase& db, TWriteQueue& q) {
  const bool sqlite = db.WriteQueue() != nullptr;
  std::unique_lock lock(q.mutex);
  for (;;) {
    q.work.wait(lock,
                [&] { return ((!sqlite || q.FreeForOthers()) && !q.saves.empty()) || (q.stop && q.saves.empty()); });
    if (q.saves.empty()) break;
    (sqlite ? q.held : q.grouping) = true;
    const auto end = q.saves.begin() + qsizetype(std::min(q.saves.size(), MostSavesPerCommit));
    const std::vector<TQueuedSave*> batch(q.saves.begin(), end);
    q.saves.erase(q.saves.begin(), end);
    lock.unlock();
    if (sqlite)
      CommitTogether(db, batch);
    else
      CommitPipelinedTogether(db, batch);
    // The callers, all still waiting, chained: the writer wakes the first
    // and goes on to the next commit; each caller woken wakes the one after
    // it, each by its own mutex, the queue's free (none of them waits again
    // for the queue's mutex that the writer would still hold).
    for (size_t i = 1; i < batch.size(); ++i) batch[i - 1]->wake->next = batch[i]->wake;
    const std::shared_ptr<TSaveWake> first = batch.front()->wake;
    lock.lock();
    if (sqlite)
      q.FreeLocked();
    else
      q.grouping = false;
    lock.unlock();
    Answer(*first);
    lock.lock();
  }
  lock.unlock();
  db.ReleaseThreadConnection();
}

// Takes the write lock when no one holds it, waits for it or is queued: a
// save that finds the queue idle commits on its own thread, without two
// hand-overs to the writer thread and back.
bool TakeIdleLock(TWriteQueue& q) {
  std::lock_guard lock(q.mutex);
  if (!q.FreeForOthers() || !q.saves.empty() || q.lockers > 0) return false;
  q.held = true;
  return true;
}

// PostgreSQL: the same for a save of deltas, when no other is in flight
// (alone, queued or in the writer's group); it is then counted as alone.
bool TakeIdleTurn(TWriteQueue& q) {
  std::lock_guard lock(q.mutex);
  if (q.grouping || !q.saves.empty() || q.alone > 0) return false;
  ++q.alone;
  return true;
}

// Alone in a transaction of its own, by the holder of the write lock, who
// frees it after.
void SaveWithLock(TDatabase& db, TWriteQueue& q, TQueuedSave& s) {
  try {
    TWriteTransaction tx(db, TWriteTransaction::TLockHeld{});
    if (s.steps->statements) s.steps->statements();
    tx.Commit();
    s.saved = true;
  } catch (...) {
    Failed(s);
  }
  q.Unlock();
}

// This thread's wake-up for its queued saves.
thread_local std::shared_ptr<TSaveWake> tSaveWake;

// Queues the save for the writer thread and waits until it is answered.
void SaveQueued(TDatabase& db, TWriteQueue& q, TQueuedSave& mine) {
  if (!tSaveWake) tSaveWake = std::make_shared<TSaveWake>();
  TSaveWake& wake = *tSaveWake;
  wake.set = false;  // the writer set it for this thread's last save before answering it
  mine.wake = tSaveWake;
  bool idle = false;
  {
    std::lock_guard lock(q.mutex);
    if (!q.writer.joinable())
      q.writer = std::thread([&db, &q] {
        pthread_setname_np(pthread_self(), "wexo-writer");
        CommitQueuedSaves(db, q);
      });
    q.saves.push_back(&mine);
    q.queued.notify_all();
    idle = !(db.WriteQueue() ? q.held : q.grouping);
  }
  if (idle) q.work.notify_one();
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(db.Settings().busyTimeoutMs);
  // Answered: the next caller of the same commit is woken in turn.
  const auto answerNext = [&](std::unique_lock<std::mutex>& lock) {
    const std::shared_ptr<TSaveWake> next = std::move(wake.next);
    lock.unlock();
    if (next) Answer(*next);
  };
  {
    std::unique_lock lock(wake.mutex);
    if (wake.answered.wait_until(lock, deadline, [&] { return wake.set; })) return answerNext(lock);
  }
  {
    std::lock_guard lock(q.mutex);
    const auto it = std::find(q.saves.begin(), q.saves.end(), &mine);
    if (it != q.saves.end()) {
      q.saves.erase(it);
      // PostgreSQL has no write lock to wait for: the save waits for its
      // rows' locks alone.
      if (db.WriteQueue())
        mine.result = {1, QString::fromLatin1(DatabaseLockedText)};
      else
        mine.alone = true;
      return;
    }
  }
  // Taken into the commit under way.
  std::unique_lock lock(wake.mutex);
  wake.answered.wait(lock, [&] { return wake.set; });
  answerNext(lock);
}

}  // namespace

TApplyResult RunSave(TDatabase& db, const TSaveSteps& aSteps) {
  // The statements under the member money guard, checked before the commit.
  TSaveSteps steps;
  steps.before = aSteps.before;
  if (aSteps.statements)
    steps.statements = [&db, &aSteps] {
      StoredValueGuard::TScope guard(db);
      aSteps.statements();
      guard.Close();
    };
  steps.afterCommit = aSteps.afterCommit;
  steps.deltasOnly = aSteps.deltasOnly;
  TQueuedSave save;
  save.steps = &steps;
  try {
    if (steps.before) steps.before();
  } catch (const ESaveRefusal& e) {
    return {e.Count(), e.Message()};
  } catch (const std::exception& e) {
    return {1, QString::fromUtf8(e.what())};
  }
  TWriteQueue* q = db.WriteQueue();
  TWriteQueue* group = steps.deltasOnly && !q ? db.SaveQueue() : nullptr;
  if (q && !db.InWriteTransaction() && TakeIdleLock(*q)) {
    SaveWithLock(db, *q, save);
  } else if (group && !db.InWriteTransaction() && TakeIdleTurn(*group)) {
    SaveAlone(db, save);
    std::lock_guard lock(group->mutex);
    --group->alone;
  } else if ((q || group) && !db.InWriteTransaction()) {
    SaveQueued(db, q ? *q : *group, save);
    if (save.alone) {
      save.result = {};
      SaveAlone(db, save);
    } else {
      // Run on the writer thread: counted on this one too, as a save run
      // here would have been (its transaction's statements count).
      TDatabase::AddThreadWrites(std::max<uint64_t>(save.writes, 1));
    }
  } else {
    SaveAlone(db, save);
  }
  if (save.failure) std::rethrow_exception(save.failure);
  if (!save.saved) return save.result;
  if (steps.afterCommit) steps.afterCommit();
  return {};
}
