// The codes every part of the rotation queue shares: technician states with
// their labels (their colours are rotation/worker_state_colors.h), clock
// states, clock kinds, turn marks, the unfilled-slot words, the index list's
// state groups and the queue's business window.
#pragma once
#include <QString>
#include <QStringList>

#include "platform/date_time.h"

struct TShopWorkerQueueParameter;
struct TSystemParameter;

// Technician states (F_WORKERSTATE).
enum TWorkerState { wsFree = 1, wsWork = 2, wsSuspend = 3, wsStop = 4, wsOverTime = 5 };
// Clock states (F_QUEUESTATE of queue rows).
enum TQueueState { qsPrior = 1, qsTurn = 2, qsNamed = 3 };

namespace RotationCodes {

// The seven state labels "待钟" … "待加" (index 0 = state 1).
const QStringList& WorkerStateLabels();
// The label of a state as a state column shows it: 1 to 5, else empty.
QString WorkerStateText(int state);
// The label of a legend entry 1 to 7, else empty.
QString WorkerStateLegendText(int state);
// The position (1 to 7) of a state label; 1 when the text is none of them.
int WorkerStateOfText(const QString& text);

// "优钟", "排钟", "点钟" for 1 to 3, else empty; the short forms "优", "排", "点".
QString QueueStateText(int state);
QString QueueStateShort(int state);

// Clock kinds of statistics rows: "1" 优钟 … "7" 选钟; empty for others.
QString ClockTypeText(const QString& code);

// Turn marks: 1 to 20 as "①" … "⒇", more as the number, none for 0 or less.
QString TurnMark(int turns);

// "男", "女" and "随意": a slot that still waits for a technician.
bool IsUnfilledSlot(const QString& worker);

// The index list's state group of a queue row: "停牌" in state 4; the shift
// id for an overtime row of a job title grouped by shift (attendance join,
// a change model above 0 and the job title's F_ISCHANGEMODEL = 1); else
// "正常".
QString StateGroup(int workerState, int isOverTime, const QString& scheduleID, bool headShipChangeModel,
                   bool attendanceJoin, int scheduleChangeModel);

// Text items of a comma list (split at "," only, blanks kept).
bool InCommaList(const QString& list, const QString& item);

}  // namespace RotationCodes

// The business window of the queue: from the start time of a date to the
// end time of the next date.
struct TQueueWindow {
  QString StartTime = QStringLiteral("00:00:00");  // "HH:mm:ss"
  QString EndTime = QStringLiteral("00:00:00");

  // The shop's queue times when IsUserWorkerQueueTime is on, else the
  // business times of the system.
  static TQueueWindow FromParameters(const TSystemParameter& system, const TShopWorkerQueueParameter& shop);

  // Start earlier than end: the window stays within one day.
  bool WithinOneDay() const;
  // Today, or yesterday while a window that passes midnight has not ended.
  TDateTime BusinessDate(TDateTime now) const;
  // "yyyy-MM-dd HH:mm:ss" of the window of a date: its start, and the end
  // time of the next date.
  QString StartOf(TDateTime date) const;
  QString EndOf(TDateTime date) const;
};
