#include "members/card_change_log.h"

#include "members/member_amply.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/card_change_rule_client.h"

CardChangeLog::TPeriod CardChangeLog::DefaultPeriod(const QString& aStartTime, const QString& aEndTime, const QDateTime& aNow) {
  const QTime start = QTime::fromString(aStartTime.trimmed(), QStringLiteral("HH:mm:ss"));
  const QTime end = QTime::fromString(aEndTime.trimmed(), QStringLiteral("HH:mm:ss"));
  const bool sameDay = start < end;
  QDate business = aNow.date();
  if (!sameDay && !(aNow.time() > end)) business = business.addDays(-1);
  const QString day = QStringLiteral("yyyy-MM-dd");
  return {business.addMonths(-1).toString(day) + u' ' + aStartTime.trimmed(),
          (sameDay ? business : business.addDays(1)).toString(day) + u' ' + aEndTime.trimmed()};
}

void CardChangeLog::AddCalcFields(TClientDataSet& aList) {
  aList.AddField(QStringLiteral("F_NOLDCANCOSTMONEY"), ftCurrency, 0, fkCalculated);
  aList.AddField(QStringLiteral("F_PNEWCANCOSTMONEY"), ftCurrency, 0, fkCalculated);
  aList.AddField(QStringLiteral("F_ISSTOPFLAG"), ftString, 10, fkCalculated);
  aList.OnCalcFields = [](TClientDataSet* d) {
    const auto money = [d](const char* f) {
      const TField* field = d->FindField(QLatin1String(f));
      return field ? field->AsCurrency() : Currency();
    };
    d->FieldByName(QStringLiteral("F_NOLDCANCOSTMONEY"))->SetAsCurrency(money("F_OLDCANCOSTMONEY") - money("F_MONEY"));
    d->FieldByName(QStringLiteral("F_PNEWCANCOSTMONEY"))->SetAsCurrency(money("F_CLIENTCANCOSTMONEY") - money("F_MONEY"));
    const TField* stop = d->FindField(QStringLiteral("F_ISOLDSTOP"));
    d->FieldByName(QStringLiteral("F_ISSTOPFLAG"))->SetAsString(stop && stop->AsString() == u"1" ? QStringLiteral(u"√") : QString());
  };
}

void CardChangeLog::Load(const QString& aStart, const QString& aEnd, const QString& aShops, TClientDataSet& oList) {
  oList.SetData(TCardChangeRuleClient().GetBetweenDate(aStart, aEnd, aShops));
}

QByteArray CardChangeLog::Structure() {
  return MemberAmply::RecordStructure(
      "F_AUTOID:i F_CURSHOPID F_CLIENTID F_OLDNAME F_NEWCLIENTID F_NEWNAME F_DATETIME:d F_TYPE F_MONEY:m F_Integral:m "
      "F_OLDCANCOSTMONEY:m F_CLIENTCANCOSTMONEY:m F_OldBeforeIntegral:m F_OldAfterIntegral:m F_NewBeforeIntegral:m "
      "F_NewAfterIntegral:m F_ISOLDSTOP:i F_USERID F_NotComeDays:i F_EXPENSE:m F_REMARK");
}
