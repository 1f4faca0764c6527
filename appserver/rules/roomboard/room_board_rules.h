// The room board's data on the server: the states of rooms and hand tags
// computed from the open receptions and their consumption lines, and the
// room snapshot the workstations read.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/date_time.h"

class TDatabase;

// The shop's room rows as the boards read them, one JSON array of objects
// of texts; oTotalCheckIn the guests of the open receptions. An empty shop
// means every shop.
QByteArray BuildRoomSnapshotJson(TDatabase& db, const QString& aShopID, TDateTime aNow, int* oTotalCheckIn = nullptr,
                                 QByteArray* oStateDigest = nullptr);
// Rebuilds the shop's stored snapshot; true when its states changed (the
// workstations are then to be called back with "1").
bool RegenerateRoomSnapshot(TDatabase& db, const QString& aShopID);
// How many times this process built a room snapshot (tests and benchmarks).
uint64_t RoomSnapshotBuilds();
