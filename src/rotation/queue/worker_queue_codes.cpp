/*
 * Turns the queue's numeric codes into the words shown on screen and back, and works out the
 * queue's business window. The lookups share one fixed label list or hold their own, and a code
 * out of range gives empty text, not an error. TQueueWindow is filled by FromParameters with time
 * texts, which its other methods parse again or append to a date on each call.
 */
#include "rotation/queue/worker_queue_codes.h"

#include "foundation/system_parameter.h"

namespace RotationCodes {

const QStringList& WorkerStateLabels() {
  static const QStringList labels = {QStringLiteral("待钟"), QStringLiteral("上钟"), QStringLiteral("挂牌"),
                                     QStringLiteral("停牌"), QStringLiteral("加班"), QStringLiteral("预约"),
                                     QStringLiteral("待加")};
  return labels;
}

QString WorkerStateText(int state) { return state >= 1 && state <= 5 ? WorkerStateLabels()[state - 1] : QString(); }

QString WorkerStateLegendText(int state) {
  return state >= 1 && state <= 7 ? WorkerStateLabels()[state - 1] : QString();
}

int WorkerStateOfText(const QString& text) {
  const int i = WorkerStateLabels().indexOf(text);
  return i < 0 ? 1 : i + 1;
}

QString QueueStateText(int state) {
  switch (state) {
    case qsPrior: return QStringLiteral("优钟");
    case qsTurn: return QStringLiteral("排钟");
    case qsNamed: return QStringLiteral("点钟");
    default: return QString();
  }
}

QString QueueStateShort(int state) { return QueueStateText(state).left(1); }

QString ClockTypeText(const QString& code) {
  static const QStringList names = {QStringLiteral("优钟"), QStringLiteral("排钟"), QStringLiteral("点钟"),
                                    QStringLiteral("奖钟"), QStringLiteral("罚钟"), QStringLiteral("加钟"),
                                    QStringLiteral("选钟")};
  bool ok = false;
  const int n = code.toInt(&ok);
  return ok && n >= 1 && n <= 7 ? names[n - 1] : QString();
}

QString TurnMark(int turns) {
  if (turns <= 0) return QString();
  // Both ranges are runs of consecutive Unicode characters: 3 gives 0x2462 (③), 11 gives 0x247E
  // (⑾) and 20 gives 0x2487 (⒇).
  if (turns <= 10) return QString(QChar(char16_t(0x2460 + turns - 1)));  // ① … ⑩
  if (turns <= 20) return QString(QChar(char16_t(0x247E + turns - 11)));  // ⑾ … ⒇
  return QString::number(turns);
}

bool IsUnfilledSlot(const QString& worker) {
  return worker == QStringLiteral("男") || worker == QStringLiteral("女") || worker == QStringLiteral("随意");
}

QString StateGroup(int workerState, int isOverTime, const QString& scheduleID, bool headShipChangeModel,
                   bool attendanceJoin, int scheduleChangeModel) {
  if (workerState == wsStop) return QStringLiteral("停牌");
  if (attendanceJoin && scheduleChangeModel > 0 && headShipChangeModel && isOverTime != 0) return scheduleID;
  return QStringLiteral("正常");
}

bool InCommaList(const QString& list, const QString& item) {
  // Splitting an empty text yields one empty item, so without this test an empty item would be
  // found in an empty list.
  if (list.isEmpty()) return false;
  return list.split(u',').contains(item);
}

}  // namespace RotationCodes

TQueueWindow TQueueWindow::FromParameters(const TSystemParameter& system, const TShopWorkerQueueParameter& shop) {
  TQueueWindow w;
  if (shop.IsUserWorkerQueueTime) {
    w.StartTime = shop.WorkerQueueStartTime;
    w.EndTime = shop.WorkerQueueEndTime;
  } else {
    w.StartTime = system.BusinessStartTime;
    w.EndTime = system.BusinessEndTime;
  }
  return w;
}

namespace {
TDateTime TimeOf(const QString& text) {
  TDateTime t;
  // Text that is not a time counts as zero, which is midnight.
  return TDateTime::TryStrToTime(text, &t) ? t.TimePart() : TDateTime();
}
}  // namespace

// The comparison is strict, so equal times, such as the two defaults, count as a window that
// passes midnight.
bool TQueueWindow::WithinOneDay() const { return TimeOf(StartTime).value() < TimeOf(EndTime).value(); }

TDateTime TQueueWindow::BusinessDate(TDateTime now) const {
  const TDateTime today = now.DatePart();
  if (WithinOneDay()) return today;
  // With a window from 09:00:00 to 02:00:00, 01:30:00 and exactly 02:00:00 still belong to
  // yesterday, and 02:00:01 to today.
  return now.TimePart().value() > TimeOf(EndTime).value() ? today : today.IncDay(-1);
}

QString TQueueWindow::StartOf(TDateTime date) const { return date.toDateString() + QLatin1Char(' ') + StartTime; }

QString TQueueWindow::EndOf(TDateTime date) const {
  return date.IncDay(1).toDateString() + QLatin1Char(' ') + EndTime;
}
