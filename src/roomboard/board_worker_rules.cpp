/*
 * Decides from queue rows, shift times or typed text whether a technician command may go on, and
 * words the refusal. BoardQueueRows collects the rows that StateChangeRefusal judges, and an empty
 * text from it means permission. StateOfCommand, IsCancelCommand and OperationOfCommand turn a
 * command into its state, cancel flag and name. CheckOutWindow judges going out and coming back,
 * and ParseBoardCommand splits typed input.
 */
#include "roomboard/board_worker_rules.h"

#include "platform/client_data_set.h"
#include "foundation/board_fields.h"

std::vector<TBoardQueueRow> BoardQueueRows(TClientDataSet* aQueue, const QString& aWorkerID) {
  std::vector<TBoardQueueRow> rows;
  if (aWorkerID.isEmpty()) return rows;
  BoardFields::EachRow(aQueue, [&] {
    if (BoardFields::Text(aQueue, QStringLiteral("F_WORKERID")) != aWorkerID) return;
    rows.push_back({BoardFields::Text(aQueue, QStringLiteral("F_HEADSHIPID")),
                    BoardFields::Int(aQueue, QStringLiteral("F_WORKERSTATE")),
                    BoardFields::Text(aQueue, QStringLiteral("F_SCHEDULEID"))});
  });
  return rows;
}

QString BoardWorkerStateName(int aState) {
  static const char16_t* const names[] = {u"待钟", u"上钟", u"挂牌", u"停牌", u"加班", u"预约", u"待加"};
  return aState >= 1 && aState <= 7 ? QString::fromUtf16(names[aState - 1]) : QString();
}

namespace {

QString InStateRefusal(const QString& show, int state) {
  return QStringLiteral("技师") + show + QStringLiteral("处于") + BoardWorkerStateName(state) +
         QStringLiteral("状态，您不能进行此操作!");
}

QString NotInStateRefusal(const QString& show, const QString& label) {
  return QStringLiteral("技师") + show + QStringLiteral("不处于") + label + QStringLiteral("状态，您不能进行此操作!");
}

// The first row whose state the predicate refuses.
template <class Fn>
const TBoardQueueRow* FirstRefused(const std::vector<TBoardQueueRow>& rows, Fn refused) {
  // The answer points into the caller's vector, so it holds only while that vector lives
  // unchanged.
  for (const TBoardQueueRow& r : rows)
    if (refused(r.State)) return &r;
  return nullptr;
}

}  // namespace

QString StateChangeRefusal(TWorkerStateCommand aCommand, const std::vector<TBoardQueueRow>& aRows,
                           const QString& aShowWorkerID, TStateCheckSource aSource, bool aSuspendOffDuty) {
  using C = TWorkerStateCommand;
  const bool menu = aSource == TStateCheckSource::Menu;
  switch (aCommand) {
    case C::Suspend:
    case C::Stop: {
      // The other one of the two may change into this one from the menu.
      const int other = aCommand == C::Suspend ? 4 : 3;
      // With rows in 待钟 and 停牌 (1 and 4), 挂牌 passes from the menu, but the command box is refused
      // with 停牌 named. A row already in the asked state is refused from both; no rows at all means
      // no refusal.
      const TBoardQueueRow* r = FirstRefused(aRows, [&](int s) { return s != 1 && s != 5 && !(menu && s == other); });
      return r ? InStateRefusal(aShowWorkerID, r->State) : QString();
    }
    case C::OverTime:
    case C::CancelOverTime: {
      // The flag counts for the menu alone. 取消加班 does not ask for a row in 加班, so from 待钟 it
      // passes too.
      if (menu && aSuspendOffDuty) return QString();
      const TBoardQueueRow* r = FirstRefused(aRows, [](int s) { return s == 3 || s == 4; });
      return r ? InStateRefusal(aShowWorkerID, r->State) : QString();
    }
    case C::CancelSuspend:
    case C::CancelStop: {
      const int own = aCommand == C::CancelSuspend ? 3 : 4;
      // One row in the state is enough; a technician without rows is refused.
      for (const TBoardQueueRow& r : aRows)
        if (r.State == own) return QString();
      return NotInStateRefusal(aShowWorkerID, BoardWorkerStateName(own));
    }
  }
  return QString();
}

QString StateOfCommand(TWorkerStateCommand aCommand) {
  using C = TWorkerStateCommand;
  switch (aCommand) {
    case C::Suspend:
    case C::CancelSuspend: return QStringLiteral("3");
    case C::Stop:
    case C::CancelStop: return QStringLiteral("4");
    default: return QStringLiteral("5");
  }
}

bool IsCancelCommand(TWorkerStateCommand aCommand) {
  using C = TWorkerStateCommand;
  return aCommand == C::CancelSuspend || aCommand == C::CancelStop || aCommand == C::CancelOverTime;
}

QString OperationOfCommand(TWorkerStateCommand aCommand) {
  return (IsCancelCommand(aCommand) ? QStringLiteral("取消") : QString()) +
         BoardWorkerStateName(StateOfCommand(aCommand).toInt());
}

TOutWindowCheck CheckOutWindow(const QString& aScheduleName, QTime aOut, QTime aOff, QTime aNow, bool aIsOut) {
  const QString shift = QStringLiteral("【班次:") + aScheduleName;
  if (!aOut.isValid() || !aOff.isValid())
    return {TOutWindowVerdict::Refused, shift + QStringLiteral("】不允许外出！")};
  const int length = OutWindowSeconds(aOut, aOff);
  // A window from 22:00 to 02:00 is 14400 seconds long. At 01:00, 10800 have passed, so going out
  // is allowed; at 03:00, 18000 have passed, so it is refused and a return asks first.
  const int since = SecondsForwardOfDay(aOut, aNow);  // time since the window's last start
  if (aIsOut) {
    if (since < length) return {};
    return {TOutWindowVerdict::Refused, shift + QStringLiteral("】没到外出时间！")};
  }
  // A window within one day needs the clock test: for 12:00 to 14:00, 11:00 lies 23 hours after
  // the last start and would pass for a late return. Over midnight a time before aOut may belong
  // to the window, so the test does not apply. At the exact end a return needs no question.
  if (since == 0 || (aOff > aOut && aNow < aOut))
    return {TOutWindowVerdict::Refused, shift + QStringLiteral("】当前时间不能外出回来！")};
  if (since > length)
    return {TOutWindowVerdict::AskLate,
            QStringLiteral("超过【班次:") + aScheduleName + QStringLiteral("】外出回来时间!\r是否继续操作？")};
  return {};
}

bool IsBoardCommandKey(QChar aKey) {
  static const QString keys = QStringLiteral("+-/*ASZXDFCVQWERT");
  return !aKey.isNull() && keys.contains(aKey.toUpper());
}

TBoardCommand ParseBoardCommand(const QString& aText) {
  const QString t = aText.trimmed();
  if (t.isEmpty()) return {};
  const QChar last = t.back().toUpper();
  // "12a" gives 12 and A, "12 +" gives 12 and +, and "+" alone gives an empty number with its key.
  if (IsBoardCommandKey(last)) return {t.left(t.size() - 1).trimmed(), last};
  return {t, QChar()};
}

QString BoardCommandHelp() {
  return QStringLiteral(
      "员工操作命令符：可快速提高您的操作\r+:加一轮\r-:减一轮\r/:挂牌\r*:取消挂牌\rA:停牌\rS:取消停牌\rZ:加班\r"
      "X:取消加班\rD:外出\rF:取消外出\rC:优钟\rV:取消优钟\rQ:起钟\rW:下钟\rE:报钟\rR:请假\rT:销假\r"
      "输入格式:(工号)加上(命令符)");
}
