/*
 * Gathers one member's history from the server rules in a background task and works out the values
 * needed to present it. LoadMemberHistory takes date bounds as text, in the form Range produces,
 * and hands each result to the receiver as a numbered message between a start and a finish
 * message. The same message numbers select a field layout in CloudFields and an array name in
 * CloudArrayName, so the three must stay in step. For the balance log, AddMoneyLogFields hangs
 * calculated columns on the dataset through BalanceMove, while DetailJump and CameraOf choose
 * their results by the row's action text. No state is kept between calls: everything arrives as
 * arguments and leaves through return values, messages, a file or the datasets passed in.
 */
#include "members/member_amply.h"

#include "foundation/system_parameter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <functional>

#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/credit_rule_client.h"
#include "proxies/members/arrearage_rule_client.h"
#include "proxies/members/card_change_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/integral_change_rule_client.h"
#include "proxies/members/member_image_rule_client.h"
#include "proxies/members/money_log_rule_client.h"
#include "proxies/members/sms_rule_client.h"
#include "proxies/members/supplement_rule_client.h"

namespace {

// An empty or null result becomes an invalid QVariant, so the receiver can tell "no packet" from a
// packet of bytes.
QVariant AmplyPacket(const Variant& aPacket) {
  return aPacket.isEmptyOrNull() ? QVariant() : QVariant(aPacket.toBytes());
}

// Needed for the balance log, the one read below that takes its bounds as date-times instead of
// text.
TDateTime AmplyTime(const QString& aText) {
  TDateTime t;
  TDateTime::TryStrToDateTime(aText, &t);
  return t;
}

}  // namespace

// Both bounds cover whole days. With neither box checked and today 2024-03-05, the range runs from
// "2000-01-01 00:00:00" to "2024-03-05 23:59:59"; an unchecked end means today, not an open end.
MemberAmply::TRange MemberAmply::Range(bool aStartChecked, const QDate& aStart, bool aEndChecked, const QDate& aEnd,
                                       const QDate& aToday) {
  const QString day = QStringLiteral("yyyy-MM-dd");
  return {aStartChecked ? aStart.toString(day) + QStringLiteral(" 00:00:00") : QStringLiteral("2000-01-01 00:00:00"),
          (aEndChecked ? aEnd : aToday).toString(day) + QStringLiteral(" 23:59:59")};
}

// Runs inside a background task and reports only through Comm. The reads run one after another,
// and each rule client lives in its own block, so it is destroyed before the next one is created.
void MemberAmply::LoadMemberHistory(TTaskContext& aTask, const QString& aStart, const QString& aEnd,
                                    const QString& aClientID, const QString& aShopID) {
  aTask.Comm(MsgStart, QStringLiteral("START"));
  // Each read on its own: a failure is reported and the next one goes on.
  const auto read = [&](int aMsg, const char* aRule, const char* aMethod, const std::function<Variant()>& aCall) {
    // Termination is checked before each read, not during one: a call already running completes,
    // the remaining ones are skipped, and the finish message is still sent.
    if (aTask.Terminated()) return;
    // The call and the delivery of its packet share this try, so a failure in either is reported
    // under the rule and method given, for example "TMemberAmplyForm.ClientRule.GetUnionCourse - "
    // followed by the exception text.
    try {
      aTask.Comm(aMsg, AmplyPacket(aCall()));
    } catch (const std::exception& e) {
      aTask.Comm(MsgFailed, QStringLiteral("TMemberAmplyForm.") + QString::fromLatin1(aRule) + u'.' +
                                QString::fromLatin1(aMethod) + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
    }
  };
  // Catches what happens outside read, such as a rule client whose construction throws. Unlike a
  // failed read, that abandons all the reads still to come.
  try {
    {
      TClientRuleClient rule;
      read(MsgConsume, "ClientRule", "GetUnionCourse", [&] { return rule.GetUnionCourse(aStart, aEnd, aClientID); });
      // Takes no date bounds, so the result does not depend on the chosen period; the case history
      // read further down is likewise independent of it.
      read(MsgMemberByTime, "ClientRule", "GetVMemberByTimeByID", [&] { return rule.GetVMemberByTimeByID(aClientID); });
      read(MsgStateLog, "ClientRule", "GetcClientStateChangeLog",
           [&] { return rule.GetcClientStateChangeLog(aStart, aEnd, QString(), aClientID); });
    }
    {
      TSupplementRuleClient rule;
      read(MsgSupplement, "SupplementRule", "GetVByDateID", [&] { return rule.GetVByDateID(aStart, aEnd, aClientID); });
      read(MsgSupplementByTime, "SupplementRule", "GetVSupplementByTimeByID",
           [&] { return rule.GetVSupplementByTimeByID(aStart, aEnd, aClientID); });
    }
    {
      TCheckOutRuleClient rule;
      read(MsgCheckOut, "CheckOutRule", "GetByDateID", [&] { return rule.GetByDateID(aStart, aEnd, aClientID); });
    }
    {
      TArrearageRuleClient rule;
      read(MsgArrearage, "ArrearageRule", "GetArrearageByClientID",
           [&] { return rule.GetArrearageByClientID(aStart, aEnd, aClientID); });
    }
    {
      TCardChangeRuleClient rule;
      read(MsgCardChange, "CardChangeRule", "GetCardChangeByClient",
           [&] { return rule.GetCardChangeByClient(aStart, aEnd, aClientID); });
    }
    {
      TSMSRuleClient rule;
      read(MsgSMSFee, "SMSRule", "GetVMonthFeeByClientID", [&] { return rule.GetVMonthFeeByClientID(aStart, aEnd, aClientID); });
    }
    {
      TConsumeRuleClient rule;
      read(MsgCaseHistory, "ConsumeRule", "GetVConsumeCaseHistory",
           [&] { return rule.GetVConsumeCaseHistory(QStringLiteral("F_CLIENTID"), aClientID, aShopID, QStringLiteral("1000")); });
    }
    {
      TIntegralChangeRuleClient rule;
      read(MsgIntegral, "IntegralChangeRule", "GetVByDateWithClientID",
           [&] { return rule.GetVByDateWithClientID(aStart, aEnd, aShopID, aClientID); });
    }
    {
      TMoneyLogRuleClient rule;
      read(MsgMoneyLog, "MoneyLogRule", "GetLogByDateTimeWithMemberID",
           [&] { return rule.GetLogByDateTimeWithMemberID(AmplyTime(aStart), AmplyTime(aEnd), aClientID); });
    }
    {
      TCreditRuleClient rule;
      read(MsgCredit, "CreditRule", "GetVByDate", [&] { return rule.GetVByDate(aStart, aEnd, aShopID, aClientID, false); });
    }
  } catch (const std::exception& e) {
    aTask.Comm(MsgFailed, QStringLiteral("TMemberAmplyForm.LoadMemberHistory - ") + QString::fromUtf8(e.what()));
  }
  // Stands after the outer catch so that the receiver gets its end signal after reported failures
  // and after termination too.
  aTask.Comm(MsgFinish, QStringLiteral("FINISH"));
}

// Splits a balance change into an in or an out amount. From 100 to 150 gives In 50; from 150 to
// 100 gives Out 50, but In -50 when the action is "反充值", so a reversed top-up reduces the in
// column instead of counting as spending. An unchanged balance sets neither flag, yet the remark
// is still filled.
MemberAmply::TBalanceMove MemberAmply::BalanceMove(Currency aOld, Currency aCur, const QString& aAction,
                                                   const QString& aOldText, const QString& aCurText) {
  TBalanceMove m;
  if (aOld <= aCur && aOld != aCur) {
    m.HasIn = true;
    m.In = aCur - aOld;
  } else if (aOld > aCur) {
    if (aAction.trimmed() == u"反充值") {
      m.HasIn = true;
      m.In = aCur - aOld;
    } else {
      m.HasOut = true;
      m.Out = aOld - aCur;
    }
  }
  // The three-argument arg substitutes in a single pass, so a "%1" occurring inside the action
  // text is left as it is and not replaced again.
  m.Remark = QStringLiteral("[%1]  ->  [%2]  ->  [%3]").arg(aOldText, aAction, aCurText);
  return m;
}

// The handler captures nothing, so it stays valid after this function returns; it works only on
// the dataset it is called with.
void MemberAmply::AddMoneyLogFields(TClientDataSet& aLog) {
  aLog.AddField(QStringLiteral("F_IN"), ftCurrency, 0, fkCalculated);
  aLog.AddField(QStringLiteral("F_OUT"), ftCurrency, 0, fkCalculated);
  aLog.AddField(QStringLiteral("F_REMARK"), ftString, 100, fkCalculated);
  aLog.OnCalcFields = [](TClientDataSet* d) {
    const TField* oldField = d->FindField(QStringLiteral("F_OLDMONEY"));
    const TField* curField = d->FindField(QStringLiteral("F_CURMONEY"));
    const TField* action = d->FindField(QStringLiteral("F_ACTION"));
    // Without both balances nothing is calculated, not even the remark. A missing action column is
    // tolerated: the action counts as empty, so a drop in the balance goes to the out column.
    if (!oldField || !curField) return;
    const TBalanceMove m = BalanceMove(oldField->AsCurrency(), curField->AsCurrency(), action ? action->AsString() : QString(),
                                       oldField->AsString(), curField->AsString());
    // Only the side that moved is assigned; the other is not written as 0.
    if (m.HasIn) d->FieldByName(QStringLiteral("F_IN"))->SetAsCurrency(m.In);
    if (m.HasOut) d->FieldByName(QStringLiteral("F_OUT"))->SetAsCurrency(m.Out);
    d->FieldByName(QStringLiteral("F_REMARK"))->SetAsString(m.Remark);
  };
}

// Turns the log's current row into a target, a filter on the target's key and a time window. An
// action not listed returns the default TJump. Missing or null fields read as empty text or an
// invalid date-time, and addSecs on an invalid date-time stays invalid.
MemberAmply::TJump MemberAmply::DetailJump(const TClientDataSet& aLog) {
  TJump j;
  const auto text = [&](const char* f) {
    const TField* field = aLog.FindField(QString::fromLatin1(f));
    return field && !field->IsNull() ? field->AsString().trimmed() : QString();
  };
  const auto time = [&](const char* f) {
    const TField* field = aLog.FindField(QString::fromLatin1(f));
    return field && !field->IsNull() ? field->AsDateTime().toQDateTime() : QDateTime();
  };
  const QString action = text("F_ACTION"), id = text("F_KEYID");
  const QDateTime at = time("F_DATETIME");
  // Doubles quotes inside the value so it cannot end the filter's literal early: the key A'1 gives
  // F_ID = 'A''1'.
  const auto eq = [](const char* f, const QString& v) {
    return QString::fromLatin1(f) + QStringLiteral(" = '") + QString(v).replace(u'\'', QStringLiteral("''")) + u'\'';
  };
  // The window reaches back 600 seconds from the log time: an entry at 10:00:00 is looked up from
  // 09:50:00 to 10:00:00.
  if (action == u"转卡转入" || action == u"转卡转出" || action == u"换卡转出" || action == u"换卡转入") {
    j = {TJump::CardChange, 117, 118, eq("F_AUTOID", id), at.addSecs(-600), at};
  } else if (action == u"会员充值") {
    j = {TJump::Supplement, 8, 0, eq("F_ID", id), at.addSecs(-60), at};
  } else if (action == u"退卡返现") {
    // The key comes from F_UNSUPPLEMENTID here, where the plain top-up above uses F_KEYID.
    j = {TJump::Supplement, 8, 0, eq("F_ID", text("F_UNSUPPLEMENTID")), at.addSecs(-60), at};
  } else if (action == u"反充值") {
    // The filter matches two rows, the one under F_KEYID and the one under F_UNSUPPLEMENTID. The
    // window therefore starts 60 seconds before F_OLDDATETIME and ends 60 seconds after this
    // entry, so that it spans both times.
    j = {TJump::Supplement, 8, 0, eq("F_ID", id) + QStringLiteral(" or ") + eq("F_ID", text("F_UNSUPPLEMENTID")),
         time("F_OLDDATETIME").addSecs(-60), at.addSecs(60)};
  } else if (action == u"批量新增充值") {
    j = {TJump::Supplement, 8, 0, eq("F_ID", id), at.addSecs(-60), at.addSecs(60)};
  } else if (action == u"兑换充值") {
    j = {TJump::IntegralChange, 30, 0, eq("F_AUTOID", id), at.addSecs(-600), at};
  } else if (action == u"删除积分充值") {
    // Both dates stay invalid, so this target carries no time window and is selected by the key
    // alone; the same holds for "储值卡还账" below.
    j = {TJump::UploadLog, 90, 0, eq("F_KEYID", id), {}, {}};
  } else if (action == u"刷卡消费" || action == u"改单/删单") {
    j = {TJump::Takings, 60, 0, eq("F_ID", id), at.addSecs(-600), at};
  } else if (action == u"储值卡还账") {
    j = {TJump::Credit, 157, 0, eq("F_ID", id), {}, {}};
  }
  return j;
}

// Groups related actions under one title, with the numbers and the action list belonging to the
// group. The action is trimmed first, as in DetailJump, and must then match exactly.
MemberAmply::TCamera MemberAmply::CameraOf(const QString& aAction) {
  const QString a = aAction.trimmed();
  const QString base = QStringLiteral(u"栖鹭守望");
  const auto list = [](std::initializer_list<const char16_t*> l) {
    QStringList r;
    for (const char16_t* s : l) r << QString::fromUtf16(s);
    return r;
  };
  if (a == u"转卡转入" || a == u"转卡转出" || a == u"换卡转出" || a == u"换卡转入")
    return {base + QStringLiteral(u" - 转卡换卡"), 117, 118, 2, list({u"转卡转入", u"转卡转出", u"换卡转出", u"换卡转入"})};
  if (a == u"会员充值" || a == u"退卡返现" || a == u"反充值" || a == u"批量新增充值")
    return {base + QStringLiteral(u" - 充值反充值"), 273, 0, 3, list({u"会员充值", u"退卡返现", u"反充值"})};
  if (a == u"兑换充值") return {base + QStringLiteral(u" - 积分兑换"), 273, 0, 5, list({u"兑换充值"})};
  // Returns a wholly default value, without even the base title, unlike an unknown action, which
  // falls through to the base title with zeros and an empty list.
  if (a == u"删除积分充值") return {};
  if (a == u"刷卡消费") return {base + QStringLiteral(u" - 消费结账"), 60, 0, 1, list({u"刷卡消费"})};
  if (a == u"改单/删单") return {base + QStringLiteral(u" - 改单删单"), 60, 0, 6, list({u"改单/删单"})};
  if (a == u"储值卡还账") return {base + QStringLiteral(u" - 挂账还账"), 157, 0, 4, list({u"储值卡还账"})};
  return {base, 0, 0, 0, {}};
}

QString MemberAmply::PhotoFile(const QString& aPhotoFolder, const QString& aPhotoPath) {
  return PhotoFileIn(aPhotoFolder, aPhotoPath);
}

// False for an empty file name, before any server call, and also when there is no image row, the
// image is null, or the file cannot be opened or written.
bool MemberAmply::FetchPhoto(const QString& aMemberID, const QString& aFile) {
  if (aFile.isEmpty()) return false;
  TClientDataSet image;
  image.SetData(TMemberImageRuleClient().GetByMemberID(aMemberID));
  const TField* bytes = image.Active() && !image.IsEmpty() ? image.FindField(QStringLiteral("F_IMAGE")) : nullptr;
  if (!bytes || bytes->IsNull()) return false;
  // Reached only once image bytes are known to exist, since opening with WriteOnly truncates a
  // file already there. The folder is created first because QFile does not create missing
  // directories.
  QDir().mkpath(QFileInfo(aFile).absolutePath());
  QFile out(aFile);
  return out.open(QIODevice::WriteOnly) && out.write(bytes->AsBytes()) >= 0;
}

namespace {

// Field lists by dataset: ":m" money, ":d" date-time, ":i" integer, else text.
const char* CloudFields(int aMsg) {
  using namespace MemberAmply;
  switch (aMsg) {
    // The member's own record, selected by a bare 0. It has a layout here but no array name in
    // CloudArrayName.
    case 0:
      return "F_ID F_NAME F_SEX F_TELEPHONE F_MOVETEL F_ADDRESS F_STATE F_INTEGRAL:m F_CANCOSTMONEY:m F_REBATE:m "
             "F_GOODSREBATE:m F_GOODSREBATE1:m F_SERVEREBATE:m F_SERVEREBATE1:m F_SERVEREBATE2:m F_SERVEREBATE3:m "
             "F_CARDTYPENAME F_CARDTYPEID F_WORKERNAME F_WORKERID F_INTRODUCERID F_INTRODUCERNAME F_BORNDATE:d F_DATE:d "
             "F_FIRSTDATE:d F_LASTDATE:d F_STARTDATE:d F_ENDDATE:d F_REMARK F_SHOPID F_HAIRMASS F_ANAPHYLAXIS F_PHOTOPATH "
             "F_PASSWORD F_SUPPLEMENTTOTALMONEY:m F_SUPPLEMENTTOTALTIME:i F_CONSUMETOTALMONEY:m F_CONSUMETOTALTIME:i "
             "F_CREDITMONEY:m F_CANDEBTMONEY:m F_LASTSUPPLEMENTDATETIME:d";
    case MsgConsume:
      return "F_CheckoutID F_GOODSNAME F_PRICE:m F_SUM:m F_WORKERDEDUCT F_USERID F_HANDBRANDID F_ROOMID F_DATETIME:d "
             "F_RECEIVEID F_OLDPRICE:m F_AMOUNT:m F_ISPRESENT:i F_TIMEMEMBERID F_ISTIME:i F_SHOPID F_GOODSID F_REMARK";
    case MsgMemberByTime: return "F_MEMBERID F_GOODSID F_GOODSNAME F_PRICE:m F_AMOUNT:m F_GOODSTYPENAME F_REMARK";
    case MsgStateLog: return "F_DATETIME:d F_USERID F_CONTENT F_SHOPID";
    case MsgSupplement:
      return "F_ID F_CLIENTID F_NAME F_CARDTYPENAME F_DATETIME:d F_MONEY:m F_CANCOSTMONEY:m F_CLIENTCANCOSTMONEY:m "
             "F_WORKERDEDUCT F_REMARK F_SHOPID F_USERID";
    case MsgSupplementByTime: return "F_SUPPLEMENTID F_GOODSID F_GOODSNAME F_PRICE:m F_AMOUNT:m F_REMARK";
    case MsgCheckOut:
      return "F_ID F_DATETIME:d F_CONSUME:m F_EARNEST:m F_REBATE:m F_REBATEMONEY:m F_ODDMENT:m F_TICKET:m "
             "F_GATHERINGSUM:m F_GATHERING:m F_CLIENTID F_CLIENTCANCOSTMONEY:m F_TYPE F_INTEGRAL:m F_INTRODUCERID "
             "F_INTRODUCERINTEGRAL:m F_EFFECT F_HANDWORKID F_REMARK F_SHOPID F_USERID";
    case MsgArrearage: return "F_CLIENTID F_TYPE F_DATE:d F_MONEY:m F_SHOPID F_USERNAME F_REMARK";
    case MsgCardChange: return "F_AUTOID:i F_DATETIME:d F_TYPE F_CLIENTID F_NEWCLIENTID F_MONEY:m F_USERID F_REMARK";
    case MsgIntegral:
      return "F_AUTOID:i F_CLIENTID F_CHANGEMODE F_DATE:d F_INTEGRAL:m F_CHANGEMONEY:m F_REMARK F_USERNAME F_SHOPID";
    case MsgMoneyLog:
      return "F_ID F_DATETIME:d F_ACTION F_OLDMONEY:m F_CURMONEY:m F_KEYID F_UNSUPPLEMENTID F_SHOPID F_MEMBERID "
             "F_MEMBERNAME F_OLDDATETIME:d F_USERID";
    case MsgCredit:
      return "F_ID F_CHECKOUTID F_CREDITMONEY:m F_CREDITDATE:d F_CLIENTID F_CLIENTNAME F_CLEARCREDITDATE:d F_USERID "
             "F_SHOPID F_TYPE";
    case MsgPickList:
      return "F_ID F_NAME F_SEX F_MOVETEL F_TELEPHONE F_ADDRESS F_STATE F_SHOPID F_NAMEABC F_CARDTYPEID F_CardTypeName "
             "F_CANCOSTMONEY:m";
    default: return "";
  }
}

}  // namespace

QByteArray MemberAmply::CloudStructure(int aMsg) { return RecordStructure(CloudFields(aMsg)); }

// Builds an empty dataset from a field list and returns its packet, so a receiver gets typed
// columns even without rows. "F_MONEY:m" splits into the name F_MONEY and kind m, a currency
// field; "F_NAME" has no colon, so its kind is empty and it becomes wide text of length 200. An
// unrecognised suffix also ends up as text.
QByteArray MemberAmply::RecordStructure(const char* aFields) {
  TClientDataSet d;
  for (const QString& item : QString::fromLatin1(aFields).split(u' ', Qt::SkipEmptyParts)) {
    const QString name = item.section(u':', 0, 0), kind = item.section(u':', 1);
    if (kind == u"m") d.FieldDefs().Add(name, ftCurrency);
    else if (kind == u"d") d.FieldDefs().Add(name, ftDateTime);
    else if (kind == u"i") d.FieldDefs().Add(name, ftInteger);
    else d.FieldDefs().Add(name, ftWideString, 200);
  }
  d.CreateDataSet();
  return d.DataPacket();
}

// Empty for 0 and for MsgPickList, which have a field layout but no array, and for any unknown
// number.
QString MemberAmply::CloudArrayName(int aMsg) {
  switch (aMsg) {
    case MsgConsume: return QStringLiteral("consumes");
    case MsgMemberByTime: return QStringLiteral("memberByTimes");
    case MsgStateLog: return QStringLiteral("clientStateChangeLogs");
    case MsgSupplement: return QStringLiteral("supplements");
    case MsgSupplementByTime: return QStringLiteral("supplementByTimes");
    case MsgCheckOut: return QStringLiteral("checkOuts");
    case MsgArrearage: return QStringLiteral("arrearages");
    case MsgCardChange: return QStringLiteral("cardChangeLogs");
    case MsgIntegral: return QStringLiteral("integralChanges");
    case MsgMoneyLog: return QStringLiteral("moneyLogs");
    case MsgCredit: return QStringLiteral("credits");
    default: return QString();
  }
}

// Rebuilds oList from the matches, whatever it held before. When aMatches is not open, oList is
// still left with its columns and no rows. The cursor of aMatches is moved and finishes on its
// first row.
void MemberAmply::PickList(TClientDataSet& aMatches, TClientDataSet* aCardTypes, TClientDataSet& oList) {
  oList.Close();
  oList.SetDataPacket(CloudStructure(MsgPickList));
  TClientDataSet types;
  // Locate below runs on a clone, which has its own position, so the caller's card type dataset
  // does not move.
  if (aCardTypes && aCardTypes->Active()) types.CloneCursor(aCardTypes, true);
  if (!aMatches.Active()) return;
  for (aMatches.First(); !aMatches.Eof(); aMatches.Next()) {
    oList.Append();
    for (int i = 0; i < oList.FieldCount(); ++i) {
      TField* f = oList.Fields(i);
      // Copies by field name, so the matches may have other columns or another order; a column
      // that is absent or null there is left unset in the list.
      const TField* from = aMatches.FindField(f->FieldName());
      if (from && !from->IsNull()) f->SetAsVariant(from->AsVariant());
    }
    const TField* type = aMatches.FindField(QStringLiteral("F_CARDTYPEID"));
    // The type's name from the card type table replaces any name copied from the match. When the
    // table is not open or lacks the type, the copied value stays.
    if (type && types.Active() && types.Locate(QStringLiteral("F_ID"), Variant(type->AsString())))
      oList.FieldByName(QStringLiteral("F_CardTypeName"))->SetAsString(types.FieldByName(QStringLiteral("F_NAME"))->AsString());
    oList.Post();
  }
  aMatches.First();
  oList.First();
}
