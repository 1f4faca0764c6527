/*
 * Counts a day's bookings that are overdue or about to start and sends reminders for them through
 * the caller's sender. Refresh fetches the bookings and hands over to Recount, which does both
 * jobs in one walk. Ids already handled are kept in a second dataset, saved to one XML file per
 * day and read back by the constructor, so a restart does not repeat them. Bookings with and
 * without a member card number have separate switches, lead times and texts.
 */
#include "members/destine_warn.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/destine_rule_client.h"

namespace {

const QString DefaultDestineMsg =
    QStringLiteral(u"尊敬的[姓名]您好，您[预约时间]的预约将为您保留到[保留时间]，本店欢迎您的光临!");


// A missing or null field gives an invalid QDateTime, so callers test isValid before comparing.
QDateTime WarnTime(TClientDataSet& d, const char* aField) {
  const TField* f = d.FindField(QLatin1String(aField));
  return f && !f->IsNull() ? f->AsDateTime().toQDateTime() : QDateTime();
}

}  // namespace

TDestineWarnSettings TDestineWarnSettings::Read() {
  const TIniFile ini(TAppInfo().FilePath(TSettingFile::SMSSetup));
  const QString s = QStringLiteral("SMS");
  TDestineWarnSettings r;
  r.IsClientNotComeDestine = ini.ReadInteger(s, QStringLiteral("IsClientNotComeDestine"), 0) == 1;
  // Text that is not a number becomes 0, which means no lead time: the reminder then waits for the
  // start itself.
  r.ClientMinute = ini.ReadString(s, QStringLiteral("ClientMinute"), QStringLiteral("0")).trimmed().toInt();
  r.ClientNotComeDestineMsg = ini.ReadString(s, QStringLiteral("ClientNotComeDestineMsg"), DefaultDestineMsg);
  r.IsUnClientNotComeDestine = ini.ReadInteger(s, QStringLiteral("IsUnClientNotComeDestine"), 0) == 1;
  r.UnClientMinute = ini.ReadString(s, QStringLiteral("UnClientMinute"), QStringLiteral("0")).trimmed().toInt();
  r.UnClientNotComeDestineMsg = ini.ReadString(s, QStringLiteral("UnClientNotComeDestineMsg"), DefaultDestineMsg);
  return r;
}

TDestineWarn::TDestineWarn(TDestineWarnSettings aSettings, const QDate& aToday, TSender aSender)
    : FSettings(std::move(aSettings)),
      FSender(std::move(aSender)),
      cdsDestine(std::make_unique<TClientDataSet>(QStringLiteral("cdsDestine"))),
      cdsLastSendDateTime(std::make_unique<TClientDataSet>(QStringLiteral("cdsLastSendDateTime"))) {
  const QString file = SentListFile(aToday);
  bool loaded = false;
  if (QFileInfo::exists(file)) {
    try {
      cdsLastSendDateTime->LoadFromFile(file);
      // A file that loads but lacks F_ID is rejected too, because Recount looks bookings up by
      // that field.
      loaded = cdsLastSendDateTime->FindField(QStringLiteral("F_ID")) != nullptr;
    } catch (const std::exception&) {
      loaded = false;
    }
  }
  if (!loaded) NewSentList();
}

TDestineWarn::~TDestineWarn() = default;

QString TDestineWarn::SentListFile(const QDate& aDay) {
  // The date in the name gives each day a list of its own.
  return WexoAppFile(QStringLiteral("LocalData/DestineWarnLastSendDataTime") + aDay.toString(QStringLiteral("yyyy-MM-dd")) +
                     QStringLiteral(".xml"));
}

void TDestineWarn::NewSentList() {
  TClientDataSet& s = *cdsLastSendDateTime;
  // Closing and clearing the definitions first drops whatever a rejected file left behind.
  s.Close();
  s.FieldDefs().Clear();
  s.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 10);
  s.FieldDefs().Add(QStringLiteral("F_LASTDATETIME"), ftDateTime);
  s.CreateDataSet();
}

bool TDestineWarn::Refresh(const QDateTime& aNow) {
  QString start, end, date;
  GetWorkerQueueDayRange(start, end, date);
  cdsDestine->SetData(TDestineRuleClient().GetOneDayAllDestineData(start, end, CurrentShopID));
  if (cdsDestine->IsEmpty()) return false;
  Recount(aNow);
  return true;
}

// The template is taken by value, so the text in the settings keeps its placeholders for the next
// booking.
QString TDestineWarn::MessageText(QString aTemplate, TClientDataSet& aDestine) {
  const auto put = [&](const char16_t* aKey, const QString& aValue) {
    aTemplate.replace(QString::fromUtf16(aKey), aValue, Qt::CaseInsensitive);
  };
  put(u"[卡号]", FieldText(aDestine, "F_CLIENTID"));
  put(u"[姓名]", FieldText(aDestine, "F_NAME"));
  put(u"[预约时间]", FieldText(aDestine, "F_STARTDATETIME"));
  put(u"[保留时间]", FieldText(aDestine, "F_ENDDATETIME"));
  put(u"[房间]", FieldText(aDestine, "F_ROOMID"));
  return aTemplate;
}

void TDestineWarn::MarkSent(const QString& aID, const QDateTime& aNow) {
  cdsLastSendDateTime->AppendRecord({Variant(aID), Variant(TDateTime::fromQDateTime(aNow))});
  const QString file = SentListFile(QDate::currentDate());
  // The folder must exist before saving. The whole list is written after each added id, so the
  // file keeps up with the walk.
  QDir().mkpath(QFileInfo(file).absolutePath());
  cdsLastSendDateTime->SaveToFile(file);
}

void TDestineWarn::Recount(const QDateTime& aNow) {
  FTimedOut = FBeCome = 0;
  TClientDataSet& d = *cdsDestine;
  FTotal = d.Active() ? d.RecordCount() : 0;
  // Dropping the milliseconds turns 10:00:00.750 into 10:00:00, so a booking that ends at 10:00:00
  // is not yet overdue in that second.
  const QDateTime now = aNow.addMSecs(-aNow.time().msec());
  for (d.First(); d.Active() && !d.Eof(); d.Next()) {
    if (FieldText(d, "F_STATE") != u"正常") continue;
    const QDateTime start = WarnTime(d, "F_STARTDATETIME"), end = WarnTime(d, "F_ENDDATETIME");
    // The division cuts to whole minutes: with a preset of 30, a start 30 minutes 59 seconds away
    // still counts as near.
    if (end.isValid() && now > end) ++FTimedOut;
    else if (start.isValid() && now < start && now.secsTo(start) / 60 <= ShopParameter.DestinePresetMinutes) ++FBeCome;
    const QString id = FieldText(d, "F_ID"), number = FieldText(d, "F_SURETEL").trimmed();
    // The row has been counted by now; from here on a continue skips only its reminder.
    if (number.isEmpty() || cdsLastSendDateTime->Locate(QStringLiteral("F_ID"), Variant(id))) continue;
    const bool member = !FieldText(d, "F_CLIENTID").trimmed().isEmpty();
    if (member ? !FSettings.IsClientNotComeDestine : !FSettings.IsUnClientNotComeDestine) continue;
    const int minutes = member ? FSettings.ClientMinute : FSettings.UnClientMinute;
    // With 30 minutes at 10:00, a start at 10:30 qualifies and one at 10:31 does not. A start
    // already past still qualifies until the end time, if there is one, has gone by.
    if (!start.isValid() || start > now.addSecs(qint64(minutes) * 60) || (end.isValid() && now > end)) continue;
    const QString text = member ? FSettings.ClientNotComeDestineMsg : FSettings.UnClientNotComeDestineMsg;
    if (!text.isEmpty() && FSender) FSender(number, MessageText(text, d));
    MarkSent(id, now);
  }
  d.First();
}
