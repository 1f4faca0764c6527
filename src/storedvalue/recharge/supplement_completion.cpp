/*
 * Turns a saved recharge into what follows it for the member: the lines rewritten to the card, the
 * SMS texts and the WeChat record. The functions send and save nothing; they read the current rows
 * of the datasets passed in and return text, with an empty string or false meaning no message. SMS
 * texts start from a template whose bracketed placeholders are replaced one after another. SmsText
 * works from settings the caller loaded beforehand, while CreditReturnSmsText reads them itself at
 * each call.
 */
#include "storedvalue/recharge/supplement_completion.h"

#include <QDateTime>

#include "cards/card_content.h"
#include "cards/card_dataset_fields.h"
#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"

using namespace cardfields;

namespace SupplementCompletion {

namespace {

QString MoneyLine(TClientDataSet* ds, const char* f) { return Money(ds, f).toString(); }

// Case-insensitive replacement of every occurrence.
void ReplaceAll(QString& aText, const QString& aKey, const QString& aValue) {
  aText.replace(aKey, aValue, Qt::CaseInsensitive);
}

}  // namespace

QStringList CardLines(TClientDataSet* aClient, TClientDataSet* aSupplement, const QStringList& aReadLines,
                      const QString& aComputerShopID) {
  // A short or empty read is padded with blank lines, so the indexes 2 and 7 to 10 used below
  // exist even when nothing could be read from the card.
  QStringList read = aReadLines;
  while (read.size() < TICardContent::LineCount) read << QString();
  QStringList lines;
  lines << Text(aClient, "F_ID") << Text(aClient, "F_NAME") << read[2] << MoneyLine(aClient, "F_GOODSREBATE")
        << MoneyLine(aClient, "F_SERVEREBATE") << MoneyLine(aClient, "F_REBATE") << MoneyLine(aClient, "F_CANCOSTMONEY")
        << read[7] << read[8] << read[9] << read[10] << MoneyLine(aClient, "F_GOODSREBATE1")
        << MoneyLine(aClient, "F_SERVEREBATE1") << MoneyLine(aClient, "F_SERVEREBATE2")
        << MoneyLine(aClient, "F_SERVEREBATE3") << Text(aSupplement, "F_DATETIME") << aComputerShopID
        << MoneyLine(aSupplement, "F_CANCOSTMONEY") << MoneyLine(aClient, "F_INTEGRAL");
  return lines;
}

TSmsSettings TSmsSettings::Load() {
  const TAppInfo info;
  TSmsSettings s;
  s.CallMan = info.CallMan();
  s.CallWoman = info.CallWoman();
  s.FormatClientCardByMsg = info.FormatClientCardByMsg();
  s.FormatDateTimeByMsg = info.FormatDateTimeByMsg();
  s.IsCanSupplementSend = info.IsCanSupplementSend();
  s.TimeCardIsCanSupplementSend = info.TimeCardIsCanSupplementSend();
  s.SupplementMsg = info.SupplementMsg();
  s.TimeCardSupplementMsg = info.TimeCardSupplementMsg();
  s.TimeCardAndSupplementMsg = info.TimeCardAndSupplementMsg();
  return s;
}

QString CreditReturnSmsText(TClientDataSet* aClient, Currency aAmount) {
  const TAppInfo info;
  if (!info.IsCreditReturnAutoSend() || !Row(aClient)) return QString();
  if (Text(aClient, "F_ISSMSAWOKE") != u"1" || Text(aClient, "F_MOVETEL").trimmed().isEmpty()) return QString();
  QString text = info.CreditReturnMsg();
  if (text.isEmpty()) return QString();
  ReplaceAll(text, QStringLiteral(u"[卡号]"), CardText(Text(aClient, "F_ID"), info.FormatClientCardByMsg()));
  ReplaceAll(text, QStringLiteral(u"[姓名]"), Text(aClient, "F_NAME"));
  ReplaceAll(text, QStringLiteral(u"[时间]"), TDateTime::Now().FormatDateTime(info.FormatDateTimeByMsg()));
  ReplaceAll(text, QStringLiteral(u"[金额]"), aAmount.toString());
  // The balance is whatever aClient's row holds at the call, so the row must already contain the
  // repayment if the text is to show what is left after it.
  ReplaceAll(text, QStringLiteral(u"[余额]"), Money(aClient, "F_CANCOSTMONEY").toString());
  return text;
}

QString CardText(const QString& aCardID, int aCount) {
  // With a count of 4, "12345678" becomes "尾号5678", while "1234" is not longer than the count and
  // stays whole. A count of 0 or less also gives the whole number.
  return aCardID.size() > aCount && aCount > 0 ? QStringLiteral(u"尾号") + aCardID.right(aCount) : aCardID;
}

QString SmsText(TClientDataSet* aClient, TClientDataSet* aSupplement, TClientDataSet* aTimedItems,
                TClientDataSet* aHeld, const TSmsSettings& s) {
  if (Text(aSupplement, "F_SUPPLEMENTTYPE") == u"补充" || !Row(aClient)) return QString();
  if (Text(aClient, "F_ISSMSAWOKE") != u"1" || Text(aClient, "F_MOVETEL").trimmed().isEmpty()) return QString();
  QString details;
  // The details are collected only when timed-card messages are switched on, so non-empty details
  // further down also imply that switch.
  if (s.TimeCardIsCanSupplementSend && Row(aTimedItems)) {
    aTimedItems->First();
    while (!aTimedItems->Eof()) {
      const QString goods = Text(aTimedItems, "F_GOODSID");
      const Currency bought = Money(aTimedItems, "F_AMOUNT");
      Currency left = bought;
      // Without a balance row for the goods the amount just bought stands for what is left. With
      // 10 bought and 13 held the part reads "充值10次剩余13次".
      if (Row(aHeld) && aHeld->Locate(QStringLiteral("F_GOODSID"), Variant(goods))) left = Money(aHeld, "F_AMOUNT");
      const QString name = Text(aTimedItems, "F_GOODSNAME").isEmpty() ? goods : Text(aTimedItems, "F_GOODSNAME");
      details += u'[' + name + QStringLiteral(u"]充值") + bought.toString() + QStringLiteral(u"次剩余") +
                 left.toString() + QStringLiteral(u"次");
      aTimedItems->Next();
    }
  }
  const bool stored = Money(aSupplement, "F_CANCOSTMONEY") > Currency();
  QString text;
  // The combined template needs both a stored value and timed details. A stored value of 500 with
  // IsCanSupplementSend off and timed details present falls through to the timed template; with no
  // details either, the text stays empty and no message results.
  if (s.IsCanSupplementSend && stored && !details.isEmpty())
    text = s.TimeCardAndSupplementMsg;
  else if (s.IsCanSupplementSend && stored)
    text = s.SupplementMsg;
  else if (!details.isEmpty())
    text = s.TimeCardSupplementMsg;
  if (text.isEmpty()) return QString();
  const QString time = TDateTime::Now().FormatDateTime(s.FormatDateTimeByMsg);
  ReplaceAll(text, QStringLiteral(u"[卡号]"), CardText(Text(aClient, "F_ID"), s.FormatClientCardByMsg));
  ReplaceAll(text, QStringLiteral(u"[姓名]"), Text(aClient, "F_NAME"));
  ReplaceAll(text, QStringLiteral(u"[时间]"), time);
  ReplaceAll(text, QStringLiteral(u"[金额]"), Money(aSupplement, "F_MONEY").toString());
  // The keys include their opening bracket, so replacing "[金额]" just before did not touch the tail
  // of this longer placeholder.
  ReplaceAll(text, QStringLiteral(u"[可消费金额]"), Money(aSupplement, "F_CANCOSTMONEY").toString());
  ReplaceAll(text, QStringLiteral(u"[余额]"), Money(aClient, "F_CANCOSTMONEY").toString());
  ReplaceAll(text, QStringLiteral(u"[充值明细]"), details);
  ReplaceAll(text, QStringLiteral(u"[称呼]"), Text(aClient, "F_SEX") == u"男" ? s.CallMan : s.CallWoman);
  return text;
}

bool WeChatNotice(TClientDataSet* aClient, TClientDataSet* aSupplement, const QString& aCardTypeName,
                  const QString& aShopName, const QString& aShopPhone, TSupplementMsgNew& m) {
  const QString openID = Text(aClient, "F_OPENID").trimmed();
  if (openID.isEmpty() || openID.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0) return false;
  m.UserOpenId = openID;
  // The doubled backslash puts the two characters backslash and n into the text, not a line break.
  m.Title = QStringLiteral(u"您好，您已成功进行会员卡充值。\\n充值时间:") + Text(aSupplement, "F_DATETIME") +
            QStringLiteral(u"\\n充值单号:") + Text(aSupplement, "F_ID") + QStringLiteral(u"\\n卡类型:") + aCardTypeName;
  m.AccountType = QStringLiteral(u"会员卡号");
  m.Account = Text(aSupplement, "F_CLIENTID");
  m.Amount = Text(aSupplement, "F_SUPPLEMENTTYPE") + QStringLiteral("  ") + Money(aSupplement, "F_CANCOSTMONEY").toString() +
             QStringLiteral(u"元");
  m.Result = QStringLiteral(u"充值成功");
  // This balance comes from the recharge row, where TSupplementLogic::UpdateMember recorded it, so
  // it stays the balance right after this recharge whatever happens to the member's row later.
  m.Remark = QStringLiteral(u"账户余额:") + Money(aSupplement, "F_CLIENTCANCOSTMONEY").toString() + QStringLiteral(u"元") +
             QStringLiteral(u"\\n\\n------[") + aShopName + QStringLiteral(u"]------") + QStringLiteral(u"\\n------[电话:") +
             aShopPhone + QStringLiteral(u"]------") + QStringLiteral(u"\\n------[技术支持:岚舟软件]------");
  return true;
}

}  // namespace SupplementCompletion
