// The one skeleton of a save on the server: the rule's statements in one
// write transaction, then, only after the commit, what must be made anew
// from the saved rows (the room-state snapshot, ...). A failure rolls the
// transaction back and is answered as the Save methods answer it: an
// error count of 1 and the failure's text. TServerRule::Save adds the
// broadcast to the workstations.
#pragma once
#include <QString>
#include <functional>
#include <stdexcept>

#include "appserver/packet_service.h"

class TDatabase;

// A refusal with an answer of its own: the error count and text it carries
// (a check that counts its refusals), in place of 1 and the text.
class ESaveRefusal : public std::runtime_error {
 public:
  ESaveRefusal(int count, const QString& message) : std::runtime_error(message.toStdString()), FCount(count) {}
  int Count() const { return FCount; }
  QString Message() const { return QString::fromUtf8(what()); }

 private:
  int FCount;
};

struct TSaveSteps {
  // Before the transaction, inside the same answer (numbers reserved in
  // transactions of their own, packets parsed); may be empty.
  std::function<void()> before;
  // The rule's statements, in the write transaction.
  std::function<void()> statements;
  // After the commit only: regenerations, and a broadcast that depends on
  // what was saved; may be empty. Its failures are not the save's.
  std::function<void()> afterCommit;
  // The statements only apply deltas (TPacketService): on PostgreSQL their
  // inserts wait in the transaction's pipeline with its BEGIN and COMMIT.
  bool deltasOnly = false;
  // Sent to every workstation after the after-commit step ("1": rooms,
  // "2": base data and parameters); empty: none.
  QString broadcast;
};

// before, statements and the commit; any exception rolls back and answers
// 1 (or an ESaveRefusal's count) and its text; afterCommit runs only after
// a commit. The broadcast is left to the caller.
// On SQLite a save that finds the write lock free and no save queued
// commits alone on its own thread; otherwise it waits in the database's
// write queue (write_queue.h): saves queued together are committed in one
// transaction, each in a savepoint, on the queue's writer thread and its
// connection, so a failing one is rolled back alone; each is answered
// after the commit. On PostgreSQL a save of deltas only does the same when
// another is in flight, all the group's writes in one pipeline: a group that
// fails is rolled back and each of its saves is run again alone.
// A save inside a write transaction of the calling thread (a rule calling
// another's save) runs in a savepoint of it, its afterCommit at once.
TApplyResult RunSave(TDatabase& db, const TSaveSteps& steps);
