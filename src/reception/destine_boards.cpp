/*
 * Loads the reservation, room and technician rows in a background run and turns them into cells
 * ready to draw. RunRefreshData hands each packet over under a message number, and Take loads it
 * into the dataset that belongs to that number. RoomCells and WorkerCells then rebuild their cells
 * from those datasets, joining in the open reservations by room or technician; Destine decides
 * states and colours. LoadParameters has to run before WorkerCells, whose states depend on the
 * shop's settings.
 */
#include "reception/destine_boards.h"

#include <QHash>

#include "foundation/app_info.h"
#include "foundation/system_parameter.h"
#include "platform/background_task.h"
#include "platform/field.h"
#include "proxies/frontdesk/destine_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "reception/destine_rules.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/ds_connection.h"

namespace {

// A column the rows do not carry reads as empty text, so the same code can read packets with
// different columns. BoardInt and BoardTime follow the same rule with 0 and a default time.
QString BoardText(TClientDataSet& ds, int row, const char* field) {
  TField* f = ds.FindField(QString::fromLatin1(field));
  return f ? ds.ValueAt(row, f->Index()).toString() : QString();
}
int BoardInt(TClientDataSet& ds, int row, const char* field) {
  TField* f = ds.FindField(QString::fromLatin1(field));
  if (!f) return 0;
  const Variant v = ds.ValueAt(row, f->Index());
  // Text that is not a whole number also gives 0.
  return v.isEmptyOrNull() ? 0 : v.toString().toInt();
}
TDateTime BoardTime(TClientDataSet& ds, int row, const char* field) {
  TField* f = ds.FindField(QString::fromLatin1(field));
  if (!f) return TDateTime();
  const Variant v = ds.ValueAt(row, f->Index());
  if (v.isEmptyOrNull()) return TDateTime();
  // A real date-time value is used directly, anything else is parsed from its text. Failure gives
  // the same default time as an empty field, so callers that must tell a missing time apart ask
  // BoardHasTime first.
  if (v.type() == TVarType::DateTime) return v.toDateTime();
  TDateTime t;
  return TDateTime::TryStrToDateTime(v.toString(), &t) ? t : TDateTime();
}
// The first of the fields the rows carry: the room-state rows the room
// board reads name some values otherwise (F_RoomAwokeTime for F_Awoke,
// F_ENDDATETIME for F_FINISHDATE, the standard persons F_ROOMAMOUNT with
// the guests in F_AMOUNT).
const char* BoardField(TClientDataSet& ds, const char* first, const char* other) {
  // Only the presence of the first column counts, not its value; if neither exists, the second
  // name is returned and reads as empty.
  return ds.FindField(QString::fromLatin1(first)) ? first : other;
}
bool BoardHasTime(TClientDataSet& ds, int row, const char* field) {
  TField* f = ds.FindField(QString::fromLatin1(field));
  return f && !ds.ValueAt(row, f->Index()).isEmptyOrNull();
}
QString HourMinute(TDateTime t) { return t.FormatDateTime(QStringLiteral("hh:nn")); }

// The open reservations' starts by room (F_ROOMID) or by technician
// (F_WORKERID), in the list's order, and each key's first reserved room.
struct TOpenStarts {
  QHash<QString, QList<TDateTime>> Starts;
  QHash<QString, QString> FirstRoom;
  TOpenStarts(TClientDataSet& ds, const char* field) {
    TField *key = ds.FindField(QString::fromLatin1(field)), *state = ds.FindField(QStringLiteral("F_STATE")),
           *start = ds.FindField(QStringLiteral("F_STARTDATETIME")), *room = ds.FindField(QStringLiteral("F_ROOMSHOWID"));
    // Without the key, state or start column there is nothing to collect and both maps stay empty.
    // The room column may be missing; then only FirstRoom stays empty.
    if (!ds.Active() || !key || !state || !start) return;
    for (int r = 0; r < ds.RecordCount(); ++r) {
      // Only reservations in the normal state count, so the others neither show a time nor supply
      // the first room.
      if (ds.ValueAt(r, state->Index()).toString() != Destine::StateNormal) continue;
      const QString k = ds.ValueAt(r, key->Index()).toString();
      if (k.isEmpty()) continue;
      QList<TDateTime>& list = Starts[k];
      // The list is still empty only at the key's first accepted row, so this must come before the
      // start is appended; later reservations leave the first room alone.
      if (list.isEmpty() && room) FirstRoom.insert(k, ds.ValueAt(r, room->Index()).toString());
      const Variant v = ds.ValueAt(r, start->Index());
      list << (v.type() == TVarType::DateTime ? v.toDateTime() : TDateTime());
    }
  }
  QStringList Of(const QString& aKey) const {
    // Uses find rather than operator[], which would need a non-const map and add an entry for each
    // unknown key.
    const auto it = Starts.find(aKey);
    return it == Starts.end() ? QStringList() : Destine::CellTimes(*it);
  }
};

void BoardLoad(TClientDataSet& ds, const QVariant& data) {
  ds.Close();
  ds.SetData(Variant(data.toByteArray()));
  // Folds the loaded rows into the base data, so that they do not count as pending changes.
  ds.MergeChangeLog();
}

}  // namespace

// Turns a parameter such as "a, b,,c" into 'a','b','c': items are trimmed and blank ones dropped.
// An empty list gives empty text.
QString QuotedCommaList(const QString& aList) {
  QStringList items;
  for (const QString& s : aList.split(u',', Qt::SkipEmptyParts))
    if (!s.trimmed().isEmpty()) items << u'\'' + s.trimmed() + u'\'';
  return items.join(u',');
}

void BoardGridSize(int aCount, int aWidth, int aCellWidth, int& oCols, int& oRows) {
  // A width of 700 with cells of 84 gives 8 columns. There is always at least one, which the
  // division below and the callers' index arithmetic rely on.
  oCols = std::max(1, aCellWidth > 0 ? aWidth / aCellWidth : 1);
  // Rounds up, so a partly filled last row counts: 17 cells in 8 columns make (17 + 7) / 8 = 3
  // rows.
  oRows = aCount <= 0 ? 0 : (aCount + oCols - 1) / oCols;
}

void TDestineBoards::LoadParameters() {
  IsUseWorkerQueue = ShopParameter.IsUseWorkerQueue;
  CombineQueue = ShopParameter.IsDestineCombineWorkerQueue;
  ConsumeAwokeTime = ShopParameter.ConsumeAwokeTime;
  TeaTypes = QuotedCommaList(ShopParameter.DefaultTeaType);
  QueueGoods = QuotedCommaList(ShopParameter.DefaultQueueGoodsId);
}

// Numbers other than these three are ignored, among them the 998 and 997 that mark the start and
// finish of a run.
void TDestineBoards::Take(int aMsgID, const QVariant& aData) {
  if (aMsgID == 71) BoardLoad(cdsVDestineMsg, aData);
  if (aMsgID == 72) BoardLoad(cdsRoom, aData);
  if (aMsgID == 73) BoardLoad(cdsWorker, aData);
}

// Works from its arguments and touches none of the datasets; results leave only through Comm. Each
// request has its own try block, so one that fails sends no packet and the next is still made. As
// Take loads only what arrives, the rows of a failed request stay as they were.
void TDestineBoards::RunRefreshData(TTaskContext& aTask, const QString& aStart, const QString& aEnd, bool aUseQueue,
                                    const QString& aTeaTypes, const QString& aQueueGoods) {
  aTask.Comm(998, QStringLiteral("START"));
  const QString shop = CurrentShopID;
  try {
    aTask.Comm(71, TDestineRuleClient().GetOneDayAllDestineData(aStart, aEnd, shop).toBytes());
  } catch (const std::exception&) {
  }
  // With a reconnect counted, the technician and room requests are skipped, but the finish message
  // is still sent so the run ends properly.
  if (ReconnectCount.load() > 0) {
    aTask.Comm(997, QStringLiteral("FINISH"));
    return;
  }
  // Without the worker queue only the reservations are fetched.
  if (aUseQueue) {
    try {
      aTask.Comm(73, TWorkerQueueRuleClient().GetWorkerQueueDataForRoomStateMonitor(shop, false, false).toBytes());
    } catch (const std::exception&) {
    }
    try {
      TRoomRuleClient rooms;
      // Has to precede the read below: if it throws, the room rows are not requested and no
      // message 72 is sent.
      rooms.GenerateRoomFastForShow(shop);
      int guests = 0;
      aTask.Comm(72, rooms.GetVByShopIDForRoomState(shop, aTeaTypes, aQueueGoods, guests).toBytes());
    } catch (const std::exception&) {
    }
  }
  aTask.Comm(997, QStringLiteral("FINISH"));
}

// Returns no cells until room rows have been loaded. The time passed in is the base for the end
// times worked out from minutes left.
std::vector<TDestineRoomCell> TDestineBoards::RoomCells(TDateTime aNow) {
  std::vector<TDestineRoomCell> cells;
  if (!cdsRoom.Active()) return cells;
  cells.reserve(size_t(cdsRoom.RecordCount()));
  // Built once for the whole board, so each room looks its times up instead of scanning the
  // reservations again.
  const TOpenStarts reserved(cdsVDestineMsg, "F_ROOMID");
  for (int r = 0; r < cdsRoom.RecordCount(); ++r) {
    TDestineRoomCell c;
    c.ID = BoardText(cdsRoom, r, "F_ID");
    c.Text = BoardText(cdsRoom, r, "F_SHOWID");
    const QString state = BoardText(cdsRoom, r, "F_STATE");
    const int checkIn = BoardInt(cdsRoom, r, "F_CheckIn"), over = BoardInt(cdsRoom, r, "F_OVERAMOUNT");
    const int take = BoardInt(cdsRoom, r, "F_ISTAKE");
    // State has the finer reading, with undone items and the hold included, and sets the colour;
    // CellState comes from fewer inputs and decides below whether the room counts as occupied.
    c.State = Destine::RoomState(state, checkIn, BoardInt(cdsRoom, r, "F_NODOAMOUNT"), over, take);
    c.CellState = Destine::RoomCellState(state, checkIn, over);
    c.Colour = Destine::RoomColour(c.State);
    c.Times = reserved.Of(c.ID);
    // F_ROOMAMOUNT tells the two row layouts apart. Where it exists, F_AMOUNT means the guests and
    // not the standard persons.
    const bool roomStateRows = cdsRoom.FindField(QStringLiteral("F_ROOMAMOUNT")) != nullptr;
    // F_CHECKINAMOUNT wins whenever it is present; F_AMOUNT stands in only for room-state rows
    // without it. Three guests in a room for four read "3/4".
    const int guests = cdsRoom.FindField(QStringLiteral("F_CHECKINAMOUNT")) || !roomStateRows
                           ? BoardInt(cdsRoom, r, "F_CHECKINAMOUNT")
                           : BoardInt(cdsRoom, r, "F_AMOUNT");
    const int standard = BoardInt(cdsRoom, r, roomStateRows ? "F_ROOMAMOUNT" : "F_AMOUNT");
    c.CheckIn = QString::number(guests) + u'/' + QString::number(standard);
    if (take == 1) {
      c.HoldWorker = BoardText(cdsRoom, r, "F_WORKERID");
      // A hold without a time leaves HoldTime empty instead of showing a default time as a clock
      // reading.
      if (BoardHasTime(cdsRoom, r, "F_DESTINEDATETIME")) c.HoldTime = HourMinute(BoardTime(cdsRoom, r, "F_DESTINEDATETIME"));
    }
    if (c.CellState == QStringLiteral(u"占用")) {
      const QString awoke = BoardText(cdsRoom, r, BoardField(cdsRoom, "F_Awoke", "F_RoomAwokeTime"));
      const char* finish = BoardField(cdsRoom, "F_FINISHDATE", "F_ENDDATETIME");
      // Three cases in order: negative minutes left show the current time, a stored finish time is
      // shown as it is, and otherwise the end is now plus the minutes. At 14:50 with 25 left that
      // is 15:15. The sign is tested first, so an overrun room ignores its stored finish.
      if (awoke.toInt() < 0)
        c.TopTime = HourMinute(aNow);
      else if (BoardHasTime(cdsRoom, r, finish))
        c.TopTime = HourMinute(BoardTime(cdsRoom, r, finish));
      else  // the end as the other times, a whole date would not fit the cell
        c.TopTime = HourMinute(aNow.IncMinute(awoke.toInt()));
    } else if (c.State == QStringLiteral(u"未点单") && BoardHasTime(cdsRoom, r, "F_NODOTIME")) {
      c.TopTime = QStringLiteral(u"未起钟");
    }
    c.Stop = BoardInt(cdsRoom, r, "F_ISREMINDSTOP") == 1;
    cells.push_back(std::move(c));
  }
  return cells;
}

// Returns no cells until technician rows have been loaded.
std::vector<TDestineWorkerCell> TDestineBoards::WorkerCells(TDateTime aNow) {
  std::vector<TDestineWorkerCell> cells;
  if (!cdsWorker.Active()) return cells;
  // The schedule list may be missing altogether; the cells are then built without shift names.
  TClientDataSet* schedules = CdsDSSM ? CdsDSSM->cdsSchedule() : nullptr;
  cells.reserve(size_t(cdsWorker.RecordCount()));
  const TOpenStarts reserved(cdsVDestineMsg, "F_WORKERID");
  for (int r = 0; r < cdsWorker.RecordCount(); ++r) {
    TDestineWorkerCell c;
    c.WorkerID = BoardText(cdsWorker, r, "F_WORKERID");
    c.Text = BoardText(cdsWorker, r, "F_ShowWORKERID");
    const int state = BoardInt(cdsWorker, r, "F_WORKERSTATE"), isWorker = BoardInt(cdsWorker, r, "F_IsWorker");
    const QString awoke = BoardText(cdsWorker, r, "F_Awoke");
    c.State = Destine::WorkerState(state, isWorker, awoke, CombineQueue, ConsumeAwokeTime);
    // The same inputs with the last flag on give the cell's own state; the colour and the top text
    // follow State instead.
    c.CellState = Destine::WorkerState(state, isWorker, awoke, CombineQueue, ConsumeAwokeTime, true);
    c.Colour = Destine::WorkerColour(c.State);
    // Only these three working states get a top text; for the rest it stays empty and the grid
    // draws nothing there.
    if (c.State == QStringLiteral(u"上钟") || c.State == QStringLiteral(u"催钟") || c.State == QStringLiteral(u"未起钟")) {
      // The start is tested before the minutes, because a service that has not begun has no end to
      // work out whatever F_Awoke holds.
      if (!BoardHasTime(cdsWorker, r, "F_STARTDATETIME"))
        c.TopTime = QStringLiteral(u"未起钟");
      else if (awoke.toInt() < 0)
        c.TopTime = QStringLiteral(u"已完成");
      else  // F_Awoke is the minutes left: the planned end
        c.TopTime = HourMinute(aNow.IncMinute(awoke.toInt()));
    }
    c.Times = reserved.Of(c.WorkerID);
    // A technician without an open reservation gets empty text here, and the grid then leaves that
    // corner blank.
    c.FirstRoom = reserved.FirstRoom.value(c.WorkerID);
    c.HeadShip = BoardText(cdsWorker, r, "F_HEADSHIPNAME");
    const QString schedule = BoardText(cdsWorker, r, "F_SCHEDULEID");
    if (schedules && schedules->Active() && !schedule.isEmpty()) {
      // An id not found in the schedule list leaves Shift empty rather than showing the bare id.
      const Variant name = schedules->Lookup(QStringLiteral("F_ID"), Variant(schedule), QStringLiteral("F_NAME"));
      if (!name.isEmptyOrNull()) c.Shift = name.toString();
    }
    // The watch mark joins the shift name, so a shift "A" becomes "A:值", or stands alone as "值"
    // when there is no name. It therefore has to follow the lookup above.
    if (BoardInt(cdsWorker, r, "F_ISTHEWATCH") == 1)
      c.Shift = c.Shift.isEmpty() ? QStringLiteral(u"值") : c.Shift + QStringLiteral(u":值");
    cells.push_back(std::move(c));
  }
  return cells;
}
