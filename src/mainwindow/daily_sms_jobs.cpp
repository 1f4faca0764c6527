#include "mainwindow/daily_sms_jobs.h"

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/shared_routines.h"

namespace {

QString DateText(const TDateTime& aDate) { return aDate.FormatDateTime(QStringLiteral("yyyy-mm-dd")); }

void SendToAll(const QStringList& aNumbers, const QString& aText) {
  QStringList numbers;
  for (const QString& n : aNumbers)
    if (!n.trimmed().isEmpty()) numbers << n.trimmed();
  if (!numbers.isEmpty()) SendSMSByFile(numbers.join(QLatin1Char(';')), aText, 1);
}

bool ClientBirthday(const TDateTime& aToday) {
  const TMemberSmsSources* source = FindService<TMemberSmsSources>();
  if (!source || !source->BirthdayNumbers) return false;
  const TAppInfo info;
  const int days = info.BirthDayDays();
  const QStringList numbers = source->BirthdayNumbers(aToday.IncDay(days < 1 ? 0 : days), aToday);
  info.SetBirthDaySendDate(DateText(aToday));
  SendToAll(numbers, info.BirthdayMsg());
  return true;
}

bool WorkerBirthday(const TDateTime& aToday) {
  const TStaffSmsSources* source = FindService<TStaffSmsSources>();
  if (!source || !source->BirthdayNumbers) return false;
  const TAppInfo info;
  const QStringList numbers = source->BirthdayNumbers(aToday);
  info.SetWorkerBirthDaySendDate(DateText(aToday));
  SendToAll(numbers, info.WorkerBirthdayMsg());
  return true;
}

bool NotCome(const TDateTime& aToday) {
  const TMemberSmsSources* source = FindService<TMemberSmsSources>();
  if (!source || !source->NotComeNumbers) return false;
  const TAppInfo info;
  const QString daysText = info.NotComeDays();
  bool whole = false;
  const int days = daysText.trimmed().toInt(&whole);
  if (!whole) {
    AppInfo(QStringLiteral(u"会员未到提醒天数设置错误无法发送短信！请重新设置"));
    return true;
  }
  const QStringList numbers = source->NotComeNumbers(aToday.IncDay(-days));
  info.SetNotComeDaysDate(DateText(aToday));
  QString text = info.NotComeDaysMsg();
  SendToAll(numbers, text.replace(QStringLiteral(u"[天数]"), daysText, Qt::CaseInsensitive));
  return true;
}

bool ClientMature(const TDateTime& aToday) {
  const TMemberSmsSources* source = FindService<TMemberSmsSources>();
  if (!source || !source->ExpiringMembers) return false;
  const TAppInfo info;
  const int days = info.ClientMatureDays();
  const std::vector<TExpiringMember> members = source->ExpiringMembers(aToday.IncDay(days < 1 ? 0 : days));
  const QString pattern = info.ClientMatureMsg();
  // One hand-off per member, with the member's own card and date.
  for (const TExpiringMember& m : members) {
    if (m.MoveTel.trimmed().isEmpty()) continue;
    QString text = pattern;
    text.replace(QStringLiteral(u"[卡号]"), m.CardID, Qt::CaseInsensitive);
    text.replace(QStringLiteral(u"[时间]"), m.EndDate, Qt::CaseInsensitive);
    SendSMSByFile(m.MoveTel.trimmed(), text, 1);
  }
  info.SetLastClientMatureSendDate(DateText(aToday));
  return true;
}

}  // namespace

bool RunDailySmsJob(TMainFormPoint aPoint, const TDateTime& aToday, QWidget*) {
  switch (aPoint) {
    case TMainFormPoint::ClientBirthdayJob: return ClientBirthday(aToday.DatePart());
    case TMainFormPoint::WorkerBirthdayJob: return WorkerBirthday(aToday.DatePart());
    case TMainFormPoint::NotComeDaysJob: return NotCome(aToday.DatePart());
    case TMainFormPoint::ClientMatureJob: return ClientMature(aToday.DatePart());
    default: return false;
  }
}
