// The board's own checks before a technician command: which state changes
// the technician's rows in the board's copy of the queue allow, the out
// window of a shift, the latest punctual return and the typed commands of
// the command box. Pure functions of their arguments.
#pragma once
#include <QChar>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <vector>

#include "staff/attendance/out_back_rule.h"

class TClientDataSet;

// A queue row of a technician: his state in one job title and his shift.
struct TBoardQueueRow {
  QString HeadShipID;
  int State = 0;
  QString ScheduleID;
};
// The rows of a technician (by internal id) in the queue copy.
std::vector<TBoardQueueRow> BoardQueueRows(TClientDataSet* aQueue, const QString& aWorkerID);

// The state's label: 1 "待钟" ... 7 "待加"; empty for another number.
QString BoardWorkerStateName(int aState);

// The six state commands, and the check each makes before it runs.
enum class TWorkerStateCommand { Suspend, CancelSuspend, Stop, CancelStop, OverTime, CancelOverTime };
enum class TStateCheckSource { Menu, CommandBox };
// The refusal text, empty when the command may go on. The worker menu's
// rules: 挂牌/停牌 refused unless every row is 待钟, 加班 or the other one
// of the two; 加班 and its cancel refused from 挂牌 and 停牌 unless
// aSuspendOffDuty; the cancels need a row in the state. The command box:
// 挂牌/停牌 only from 待钟 and 加班, 加班 and its cancel never with
// IsSuspendOffDutyWorker's exception.
QString StateChangeRefusal(TWorkerStateCommand aCommand, const std::vector<TBoardQueueRow>& aRows,
                           const QString& aShowWorkerID, TStateCheckSource aSource, bool aSuspendOffDuty);
// The queue state, the cancel flag and the operation's name of a command.
QString StateOfCommand(TWorkerStateCommand aCommand);
bool IsCancelCommand(TWorkerStateCommand aCommand);
QString OperationOfCommand(TWorkerStateCommand aCommand);  // "挂牌", "取消加班", ...

// The out window of a shift [aOut, aOff); a window whose end is not after
// its start runs over midnight (the staff engine's out-and-back rule, with
// OutWindowOnTime and ScheduleTimeOfDay).
enum class TOutWindowVerdict { Allowed, Refused, AskLate };
struct TOutWindowCheck {
  TOutWindowVerdict Verdict = TOutWindowVerdict::Allowed;
  QString Text;  // the refusal or the question
};
// aOut/aOff invalid: the shift allows no going out.
TOutWindowCheck CheckOutWindow(const QString& aScheduleName, QTime aOut, QTime aOff, QTime aNow, bool aIsOut);

// A typed command: the technician's number and the command key (upper
// case; null when the text has no command character).
struct TBoardCommand {
  QString ShowWorkerID;
  QChar Key;
};
// The seventeen command keys.
bool IsBoardCommandKey(QChar aKey);
TBoardCommand ParseBoardCommand(const QString& aText);
// The help text of the command box.
QString BoardCommandHelp();
