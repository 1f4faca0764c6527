// The reservation window's room and technician boards without a window:
// the rows the task "RunRefreshData" reads (messages 998, 71, 72, 73, 997),
// and per cell what is drawn: text, derived state, colour, times.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/date_time.h"

class TTaskContext;

struct TDestineRoomCell {
  QString ID, Text, State, CellState;
  unsigned Colour = 0xFFFFFF;
  QStringList Times;      // the open reservations' starts "HH:NN"
  QString CheckIn;        // "checked in/standard"
  QString HoldWorker, HoldTime;
  QString TopTime;        // the occupied room's time, or "未起钟"
  bool Stop = false;      // the red "停"
};

struct TDestineWorkerCell {
  QString WorkerID, Text, State, CellState;
  unsigned Colour = 0xFFFFFF;
  QString TopTime;
  QStringList Times;
  QString HeadShip, Shift, FirstRoom;
};

class TDestineBoards {
 public:
  TClientDataSet cdsVDestineMsg{QStringLiteral("cdsVDestineMsg")};
  TClientDataSet cdsRoom{QStringLiteral("cdsRoom")};
  TClientDataSet cdsWorker{QStringLiteral("cdsWorker")};
  // The shop's switches (read at creation; tests set them).
  bool IsUseWorkerQueue = false, CombineQueue = false;
  int ConsumeAwokeTime = 0;
  QString TeaTypes, QueueGoods;  // quoted lists

  void LoadParameters();
  // The task's messages: 71, 72, 73 load their rows.
  void Take(int aMsgID, const QVariant& aData);
  std::vector<TDestineRoomCell> RoomCells(TDateTime aNow);
  std::vector<TDestineWorkerCell> WorkerCells(TDateTime aNow);

  // The task's work: reservations of the window, then (with the queue) the
  // queue rows and the rooms; each step guarded on its own.
  static void RunRefreshData(TTaskContext& aTask, const QString& aStart, const QString& aEnd, bool aUseQueue,
                             const QString& aTeaTypes, const QString& aQueueGoods);
};

// "a,b" as "'a','b'", empty items skipped.
QString QuotedCommaList(const QString& aList);
// The cells of aCount items in a grid aWidth wide of aCellWidth cells:
// columns (at least 1) and rows.
void BoardGridSize(int aCount, int aWidth, int aCellWidth, int& oCols, int& oRows);
