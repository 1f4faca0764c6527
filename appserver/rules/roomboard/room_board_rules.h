// The room board's data on the server: the states of rooms and hand tags
// computed from the open receptions and their consumption lines, and the
// room snapshot the workstations read.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/date_time.h"

class TDatabase;
struct TRuleContext;

// A line and technician of the shop's open receptions (one row per line
// without technicians).
struct TOpenLine {
  QString id, receive, room, hand, goods, worker, workerShow, headship;
  double startTimes = 0, amount = 1;
  int delay = 0;
  bool named = false;
  std::optional<TDateTime> start, end, enter, workerEnter;
};
std::vector<TOpenLine> LoadOpenLines(TDatabase& db, const QString& aShopID);
// A date-time column's value as stored; none when empty.
std::optional<TDateTime> DateOf(TDatabase& db, const QVariant& v);
// The tables the open lines are read from (the key of the reads' caches).
QStringList OpenLineTables();
// A version of the shown numbers of every room and hand tag: it moves only
// when a number, a room or a tag changes, so reads that join those numbers
// key their cache on it and keep it across a room's state written.
QString ShownNumbersVersion(TDatabase& db);

// The shop's room rows as the boards read them, one JSON array of objects
// of texts; oTotalCheckIn the guests of the open receptions. An empty shop
// means every shop.
QByteArray BuildRoomSnapshotJson(TDatabase& db, const QString& aShopID, TDateTime aNow, int* oTotalCheckIn = nullptr,
                                 QByteArray* oStateDigest = nullptr);
// Stores the room's state from its open bills alone: 使用中 with one, else
// 空闲 (the checkout time and a 已结账 state left as they are).
void StoreRoomStateOfOpenBills(TDatabase& db, const QString& aRoomID);
// Rebuilds the shop's stored snapshot; true when its states changed (the
// workstations are then to be called back with "1").
bool RegenerateRoomSnapshot(TDatabase& db, const QString& aShopID);
// After a write that changes what the rooms show: once the call is answered
// (at once outside a call), the shops' stored snapshots made anew and every
// workstation called back with "1" (also when aShops is empty), or with
// aOnlyWhenChanged only when a snapshot's states changed. A call of the
// server's leaves a shop's store for after the burst of calls it is part of
// (TRuleContext::afterBursts): once, a little after the last.
void RoomsChangedAfterAnswer(TRuleContext& aContext, const QStringList& aShops, bool aOnlyWhenChanged = false);
// How many times this process built a room snapshot, and how many room rows
// those builds made anew rather than kept (tests and benchmarks).
uint64_t RoomSnapshotBuilds();
uint64_t RoomSnapshotRowsMade();
