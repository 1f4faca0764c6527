/*
 * Builds the recharge journal's list and reverses a recharge. SpreadPayments fills the list from
 * the server's payment rows, after CreateListFields has given each pay type a column.
 * ReverseOnServer reads the member, debts, payments, shares and timed items into local datasets,
 * changes them there and sends the changes in one packet; until that save a refusal only drops
 * local work. The steps depend on each other through the current row of the member dataset, which
 * may hold two members, and through the reversal's id, which ties the new rows together.
 */
#include "reports/engines/supplement_journal.h"

#include "reports/engines/pay_type_rows.h"

#include <algorithm>

#include "cards/card_dataset_fields.h"
#include "cards/money_log.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/common_routines.h"
#include "foundation/camera_record.h"
#include "foundation/system_parameter.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/arrearage_rule_client.h"
#include "proxies/members/card_type_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "proxies/members/supplement_rule_client.h"
#include "storedvalue/recharge/member_balance.h"
#include "storedvalue/recharge/supplement_logic.h"
#include "serverlink/lost_answer.h"

using namespace cardfields;

namespace supplement_journal {

namespace {

// Both words are data as well as display text: F_SUPPLEMENTTYPE is compared with the first and
// written with the second, so a change here would no longer match stored rows.
const QString kTopUp = QStringLiteral(u"补充");
const QString kReversal = QStringLiteral(u"反充值");

struct TListField {
  const char* name;
  TFieldType type;
  int size;
};

// The fixed columns of the list. SpreadPayments copies by name, so a server field is shown only if
// it is listed here or added by CreateListFields.
const TListField kListFields[] = {
    {"F_CLIENTID", ftString, 20},      {"F_NAME", ftString, 20},           {"F_ID", ftString, 20},
    {"F_DATETIME", ftDateTime, 0},     {"F_MONEY", ftCurrency, 0},         {"F_CANCOSTMONEY", ftCurrency, 0},
    {"F_SHOPID", ftString, 10},        {"F_USERID", ftString, 10},         {"F_WORKERID", ftString, 10},
    {"F_WORKERNAME", ftString, 20},    {"F_REMARK", ftString, 200},        {"F_CARDTYPEID", ftString, 10},
    {"F_CARDTYPENAME", ftString, 20},  {"F_DEDUCT", ftCurrency, 0},        {"F_TYPE", ftString, 50},
    {"F_CLIENTCANCOSTMONEY", ftCurrency, 0}, {"F_SUPPLEMENTTYPE", ftString, 10}, {"F_WORKERDEDUCT", ftString, 200},
    {"F_FACTMONEY", ftCurrency, 0},    {"F_CREDITMONEY", ftCurrency, 0},   {"F_CLIENTSHOPID", ftString, 10},
    {"F_CARDMONEY", ftCurrency, 0},    {"F_CARDCANCOSTMONEY", ftCurrency, 0}, {"F_UNSUPPLEMENTIID", ftString, 20},
    {"F_INTEGRAL", ftCurrency, 0},     {"F_TRADENO", ftString, 50},        {"F_MOVETEL", ftString, 20},
    {"F_TRANSMITGROUP", ftString, 20},
};

bool IsNullField(const TClientDataSet* ds, const char* f) {
  const TField* field = ds->FindField(QString::fromLatin1(f));
  // A field that the dataset lacks counts as null.
  return !field || field->Value().isEmptyOrNull();
}

// A new row copying every field of the current row of aFrom that aTo has.
void AppendCopy(TClientDataSet* aTo, const TClientDataSet* aFrom) {
  // The values are read before Append because aTo and aFrom may be the same dataset, whose current
  // row changes with the append. The new row is left unposted so that the caller can alter it, and
  // the caller has to post it.
  std::vector<std::pair<QString, Variant>> values;
  for (const TField* f : aFrom->FieldList()) values.emplace_back(f->FieldName(), f->Value());
  aTo->Append();
  for (const auto& [name, value] : values)
    if (TField* t = aTo->FindField(name)) t->SetValue(value);
}

// Points cut to whole ones towards zero when the scheme wants it.
Currency Points(Currency aPoints, bool aWhole) { return aWhole ? Currency::fromInt64(aPoints.trunc()) : aPoints; }

}  // namespace

void CreateListFields(TClientDataSet& aList, const QStringList& aOtherTypes, bool aPresentMoney) {
  aList.Close();
  aList.FieldDefs().Clear();
  for (const TListField& f : kListFields) aList.FieldDefs().Add(QString::fromLatin1(f.name), f.type, f.size);
  if (aPresentMoney) aList.FieldDefs().Add(QStringLiteral("F_PRESENTMONEY"), ftCurrency);
  QStringList types{QStringLiteral(u"现金"), QStringLiteral(u"银行卡")};
  // Types are compared without case, as field names are looked up; a repeated type would otherwise
  // define the same column twice.
  for (const QString& t : aOtherTypes)
    if (!t.isEmpty() && !types.contains(t, Qt::CaseInsensitive)) types << t;
  for (const QString& t : types) aList.FieldDefs().Add(t, ftCurrency);
  aList.CreateDataSet();
}

void SpreadPayments(TClientDataSet& aList, TClientDataSet& aRows, bool aShowMobile, bool aPresentMoney) {
  // A pay type without a field gets one, so its amount is not lost.
  const QStringList missing = pay_type_rows::MissingPayTypes(aList, aRows, "F_PAYMENTTYPE");
  // Rebuilding the list discards its rows, so it has to come before Spread. The pay types it
  // already had are passed along with the missing ones to keep their columns.
  if (!missing.isEmpty()) CreateListFields(aList, pay_type_rows::PayTypeFields(aList) + missing, aPresentMoney);
  // A recharge of 100 paid with 60 in cash and 40 by bank card arrives as two rows and becomes
  // one, with 100 in F_MONEY, 60 under 现金 and 40 under 银行卡.
  pay_type_rows::Spread(aList, aRows, "F_SUPPLEMENTID", "F_PAYMENTTYPE", "F_MONEY", [&] {
    for (const TField* f : aRows.FieldList()) {
      const QString name = f->FieldName();
      // In the server's rows F_MONEY is one payment's share. The list's F_MONEY is the whole
      // recharge, set from F_MONEYSUM below, and the share goes to its pay type's column in
      // Spread.
      if (name.compare(QStringLiteral("F_MONEY"), Qt::CaseInsensitive) == 0 ||
          name.compare(QStringLiteral("F_PAYMENTTYPE"), Qt::CaseInsensitive) == 0)
        continue;
      if (!aPresentMoney && name.compare(QStringLiteral("F_PRESENTMONEY"), Qt::CaseInsensitive) == 0) continue;
      if (TField* t = aList.FindField(name)) t->SetValue(f->Value());
    }
    Put(&aList, "F_ID", Variant(Text(&aRows, "F_SUPPLEMENTID")));
    PutMoney(&aList, "F_MONEY", Money(&aRows, "F_MONEYSUM"));
    if (!aShowMobile) Put(&aList, "F_MOVETEL", Variant(QStringLiteral("*********")));
  });
}

Currency RebateAfterReversal(Currency aBalance, Currency aRebate, Currency aPaid, Currency aCredited) {
  const Currency rest = aBalance - aCredited;
  // An emptied balance has no discount, and the division below needs a rest other than zero.
  if (rest.isZero()) return Currency();
  // The rebate is the paid share of the balance in percent. A balance of 1000 at 90 stands for 900
  // paid; taking back 500 credited for 500 paid leaves 400 for 500, so the new rebate is 80. The
  // clamp keeps uneven figures between 0 and 100.
  const Currency rebate = (aBalance * aRebate / Currency::fromInt64(100) - aPaid) / rest * Currency::fromInt64(100);
  return std::clamp(rebate, Currency(), Currency::fromInt64(100));
}

bool ReverseOnServer(TClientDataSet* aRow, const TDateTime& aAt, const TPointScheme& aScheme, bool aInteractive,
                     bool aRememberUser) {
  // Each early return below gives false with nothing saved.
  if (!aRow || !aRow->Active() || aRow->IsEmpty()) return false;
  const QString supID = Text(aRow, "F_ID");
  const QString memberID = Text(aRow, "F_CLIENTID");
  // What the member paid and what was credited to the card can differ; the discount needs both,
  // while the balance and the recharge total use the credited sum.
  const Currency paid = Money(aRow, "F_MONEY"), credited = Money(aRow, "F_CANCOSTMONEY");
  const Currency points = Money(aRow, "F_INTEGRAL");
  const Currency perPoint = aScheme.SupplementMoney;
  // 2.
  if (aInteractive) {
    // This refusal applies to interactive calls only. Otherwise a top-up is reversed too, and step
    // 9 leaves the member's recharge count alone for it.
    if (Text(aRow, "F_SUPPLEMENTTYPE") == kTopUp) {
      AppInfo(QStringLiteral(u"补充充值单不能反充值！请到营业流水报表中删除结账单"));
      return false;
    }
    if (!AppAsk(QStringLiteral(u"您真的要反充值吗？"), true)) return false;
  }
  // 3. The member and, for the bonus points, the introducer.
  TClientDataSet client;
  client.SetData(TClientRuleClient().GetByID(memberID));
  // The stored balance is checked before anything is computed from it.
  if (Row(&client) && !storedvalue::MemberWordChecks(&client)) {
    AppInfo(QStringLiteral(u"会员余额校验出错,请通知管理员!"));
    return false;
  }
  const QString introducer = Row(&client) ? Text(&client, "F_INTRODUCERID") : QString();
  // The introducer joins the member in the same dataset, so that both changes travel in one
  // T_CLIENT delta. The append leaves the introducer current, which is why step 4 locates the
  // member again before editing.
  if (!perPoint.isZero() && !introducer.isEmpty()) {
    TClientDataSet found;
    found.SetData(TClientRuleClient().GetByID(introducer));
    if (Row(&found)) {
      AppendCopy(&client, &found);
      client.Post();
      // Read, not new: its points go to the server as a change of that member.
      client.MergeChangeLog();
    }
  }
  TClientDataSet memberByTime;
  memberByTime.SetData(TClientRuleClient().GetMemberByTimeByID(memberID));
  // 4.
  if (!Row(&client) || !client.Locate(QStringLiteral("F_ID"), Variant(memberID))) {
    AppError(QStringLiteral(u"该会员记录不存在，请检查！"));
    return false;
  }
  // Chosen before the edit and used only in step 13, for the introducer's share of the points.
  const Currency rate = IsNullField(&client, "F_FIRSTDATE") ? aScheme.FirstBonusRate : aScheme.BonusRate;
  // This edit stays open until the Post in step 12, so each refusal in between cancels it first.
  client.Edit();
  // 5. The first-consumption limit of a card's opening recharge.
  const TDateTime last = IsNullField(&client, "F_LASTSUPPLEMENTDATETIME")
                             ? TDateTime::EncodeDate(1900, 1, 1)
                             : client.FieldByName(QStringLiteral("F_LASTSUPPLEMENTDATETIME"))->Value().toDateTime();
  const TDateTime at = aRow->FieldByName(QStringLiteral("F_DATETIME"))->Value().toDateTime();
  // Less than a day, either way, between this recharge and the member's last one. A member without
  // a last date gets the year 1900 and so does not match.
  if (std::abs(at.value() - last.value()) < 1.0) {
    TClientDataSet cardType;
    cardType.SetData(TCardTypeRuleClient().GetByID(Text(aRow, "F_CARDTYPEID")));
    // With no card type found the limit is zero, and the condition below stops before it reads the
    // empty dataset. Otherwise the credited sum must equal the card type's own, and the member's
    // limit drops by the type's first limit but not below zero: 300 less 200 leaves 100.
    const Currency first = Row(&cardType) ? Money(&cardType, "F_FIRSTLIMITMONEY") : Currency();
    if (first > Currency() && credited == Money(&cardType, "F_CANCOSTMONEY"))
      PutMoney(&client, "F_LIMITMONEY", std::max(Currency(), Money(&client, "F_LIMITMONEY") - first));
  }
  // 6. Every open debt of the recharge is settled; the member owes it no more.
  const Currency owed = TArrearageRuleClient().GetTotalMoneyBySupplementID(supID);
  TClientDataSet arrears;
  arrears.SetData(TArrearageRuleClient().GetSupplementDataBySupplementID(supID));
  {
    // The ids are collected first because the loop below adds repayment rows to this same dataset,
    // and a direct walk would meet them as further debts.
    std::vector<QString> debts;
    for (arrears.First(); !arrears.Eof(); arrears.Next()) debts.push_back(Text(&arrears, "F_ID"));
    // Temporary ids, negative and distinct within the dataset, until AssignAutoIDsByShop replaces
    // them in step 21.
    int temp = -1000;
    for (const QString& debt : debts) {
      arrears.Locate(QStringLiteral("F_ID"), Variant(debt));
      // Each debt gets a repayment row copied from it, linked back through F_BACKID.
      AppendCopy(&arrears, &arrears);
      Put(&arrears, "F_ID", Variant(QString::number(temp--)));
      Put(&arrears, "F_BACKID", Variant(debt));
      Put(&arrears, "F_TYPE", Variant(QStringLiteral(u"还款")));
      Put(&arrears, "F_DATE", Variant(aAt));
      Put(&arrears, "F_State", Variant(QStringLiteral(u"已还清")));
      arrears.Post();
      // The copy is now current, so the debt itself has to be found again before it is marked as
      // settled.
      arrears.Locate(QStringLiteral("F_ID"), Variant(debt));
      arrears.Edit();
      Put(&arrears, "F_State", Variant(QStringLiteral(u"已还清")));
      Put(&arrears, "F_REMARK", Variant(kReversal));
      Put(&arrears, "F_BACKDATE", Variant(TDateTime::Now()));
      arrears.Post();
    }
  }
  PutMoney(&client, "F_ARREARAGEMONEY", Money(&client, "F_ARREARAGEMONEY") - owed);
  // 7, 8. Discount and balance.
  const Currency before = Money(&client, "F_CANCOSTMONEY");
  // The discount is worked out from the balance before the reversal, so that balance is held in a
  // constant and not read again after the next line has changed it.
  PutMoney(&client, "F_REBATE", RebateAfterReversal(before, Money(&client, "F_REBATE"), paid, credited));
  PutMoney(&client, "F_CANCOSTMONEY", before - credited);
  // Renewed only now that the new balance is in the row; this is the word MemberWordChecks tests
  // at the start of a reversal.
  storedvalue::RenewMemberWord(&client);
  // 9.
  PutMoney(&client, "F_SUPPLEMENTTOTALMONEY", Money(&client, "F_SUPPLEMENTTOTALMONEY") - credited);
  if (Text(aRow, "F_SUPPLEMENTTYPE") != kTopUp)
    Put(&client, "F_SUPPLEMENTTOTALTIME",
        Variant(client.FieldByName(QStringLiteral("F_SUPPLEMENTTOTALTIME"))->Value().toInt() - 1));
  // 10. Points the member no longer has.
  const Currency memberPoints = Money(&client, "F_INTEGRAL");
  // The points recorded on the recharge count first. Only without them are they derived from the
  // money paid, at one point per perPoint: 1000 paid at 10 gives 100.
  const Currency toTake = points > Currency() ? points
                          : (!perPoint.isZero() && !paid.isZero()) ? Points(paid / perPoint, aScheme.IntegralMod)
                                                                    : Currency();
  bool pointsTaken = false;
  // With 30 points left and 50 to take back, setting 0 refuses, 1 leaves the member 0 and 2 leaves
  // -20. Any other setting changes nothing here and leaves the points to step 13.
  if (memberPoints < points) {
    switch (ShopParameter.DeSupplementIntegralMinus) {
      case 0:
        // Drops the changes to the debt, discount, balance and totals made since step 4.
        client.Cancel();
        AppInfo(QStringLiteral(u"反充值该记录将导致会员的积分值变为负数, 当前设置[不允许对此类充值记录进行反充值操作]"));
        return false;
      case 1:
        if (!AppAsk(QStringLiteral(u"反充值该记录将导致会员的积分值变为负数, 当前设置将[扣除会员现有所有积分],是否继续?"))) {
          client.Cancel();
          return false;
        }
        PutMoney(&client, "F_INTEGRAL", std::max(Currency(), memberPoints - toTake));
        // Keeps step 13 from taking the points a second time.
        pointsTaken = true;
        break;
      case 2:
        if (!AppAsk(QStringLiteral(u"反充值该记录将导致会员的积分值变为负数, 当前设置将使得[会员积分变为负数],是否继续?"))) {
          client.Cancel();
          return false;
        }
        PutMoney(&client, "F_INTEGRAL", memberPoints - toTake);
        pointsTaken = true;
        break;
      default: break;
    }
  }
  // 11.
  if (SystemParameter.EnableClientPresentMoney && Money(aRow, "F_PRESENTMONEY") > Currency())
    PutMoney(&client, "F_PRESENTMONEY", Money(&client, "F_PRESENTMONEY") - Money(aRow, "F_PRESENTMONEY"));
  // 12.
  client.Post();
  // Read from the posted row for the balance log of step 18, which records it beside the balance
  // before.
  const Currency after = Money(&client, "F_CANCOSTMONEY");
  TWexoLog upload;
  upload.Start();
  if (SystemParameter.IsDataUpLoad)
    upload.CreateDataUploadLog(QStringLiteral("T_CLIENT"), supID, kReversal,
                               QStringLiteral(u"卡号:") + memberID + u' ' + Text(aRow, "F_TYPE") + u'\\' +
                                   paid.toString() + u'\\' + credited.toString(),
                               QString(), QString(), {});
  // 13.
  if (!pointsTaken) {
    if (points > Currency()) {
      client.Edit();
      PutMoney(&client, "F_INTEGRAL", std::max(Currency(), Money(&client, "F_INTEGRAL") - points));
      client.Post();
    } else if (!perPoint.isZero() && !paid.isZero() && !introducer.isEmpty() &&
               client.Locate(QStringLiteral("F_ID"), Variant(introducer))) {
      client.Edit();
      PutMoney(&client, "F_INTEGRAL",
               Money(&client, "F_INTEGRAL") - Points(paid / perPoint * rate / Currency::fromInt64(100), aScheme.IntegralMod));
      client.Post();
      if (SystemParameter.IsDataUpLoad && !IsNullField(&client, "F_TRANSMITGROUP"))
        upload.CreateDataUploadLog(QStringLiteral("T_CLIENT"), introducer, kReversal, QString(), QString(), QString(), {});
      // Back to the member, because the balance log in step 18 is handed this dataset and must not
      // find the introducer current.
      client.Locate(QStringLiteral("F_ID"), Variant(memberID));
    }
  }
  // 14. The recharge read afresh.
  TSupplementRuleClient rule;
  TClientDataSet payments, sup;
  payments.SetData(rule.GetVPaymentByAutoID(supID));
  sup.SetData(rule.GetByAutoID(supID));
  if (!Row(&sup)) {
    AppInfo(QStringLiteral(u"找不到原始记录，请检查！"));
    return false;
  }
  // The list may be older than the server's data, so a reversal booked in the meantime shows only
  // here. A reversal row carries this field too, so it cannot be reversed in its turn.
  if (!Text(&sup, "F_UNSUPPLEMENTID").isEmpty()) {
    AppInfo(QStringLiteral(u"该记录已经被反充值，请刷新检查！"));
    return false;
  }
  // 15. The sellers' shares go.
  TClientDataSet shares;
  shares.SetData(rule.GetSupplementWorkerDataBySupplenmentAutoID(supID));
  // No Next is needed: each Delete brings up the following row, and the loop ends when none is
  // left. The log entry is written first because it reads the row about to go.
  for (shares.First(); !shares.IsEmpty();) {
    if (SystemParameter.IsDataUpLoad)
      upload.CreateDataUploadLog(QStringLiteral("T_SUPPLEMENTWORKER"), supID, kReversal,
                                 QStringLiteral(u"删除技师提成:工号[") +
                                     GetWorkerIDByArchivesID(Text(&shares, "F_WORKERID")) +
                                     QStringLiteral(u"]提成比例[") + Money(&shares, "F_MONEYFACTOR").toString() +
                                     QStringLiteral(u"]提成额[") + Money(&shares, "F_DEDUCT").toString() + u']',
                                 QString(), QString(), {});
    shares.Delete();
  }
  // 16. The reversal row and its negated payments.
  const QString reversalID = GetNewStringIDByShop(1);
  // From here sup holds two rows, the recharge and its reversal, and both go out in one delta.
  AppendCopy(&sup, &sup);
  Put(&sup, "F_ID", Variant(reversalID));
  for (const char* f : {"F_INTEGRAL", "F_MONEY", "F_FACTMONEY", "F_CARDMONEY", "F_CARDCANCOSTMONEY", "F_CANCOSTMONEY"})
    PutMoney(&sup, f, -Money(&sup, f));
  Put(&sup, "F_DATETIME", Variant(aAt));
  Put(&sup, "F_SUPPLEMENTTYPE", Variant(kReversal));
  // F_CANCOSTMONEY is already negated at this point, so adding it subtracts: 1500 with 1000
  // credited becomes 500. Moved above the negation, this line would raise the balance instead.
  PutMoney(&sup, "F_CLIENTCANCOSTMONEY", Money(&sup, "F_CLIENTCANCOSTMONEY") + Money(&sup, "F_CANCOSTMONEY"));
  Put(&sup, "F_UNSUPPLEMENTID", Variant(supID));
  Put(&sup, "F_REMARK", Variant(QStringLiteral(u"反充值操作员:") + LoginUserName + QStringLiteral(u" 日期：") +
                                TDateTime::Now().toString()));
  Put(&sup, "F_WORKERDEDUCT", Variant::Null());
  PutMoney(&sup, "F_DEDUCT", Currency());
  Put(&sup, "F_TRADENO", Variant::Null());
  sup.Post();
  TClientDataSet payRows;
  payRows.SetData(rule.GetSupplementPaymentDataBySupplenmentAutoID(QString()));
  int temp = -10000;
  // Each payment is mirrored with its type and the opposite sign, so the two sets add up to zero
  // per pay type.
  for (payments.First(); !payments.Eof(); payments.Next()) {
    payRows.Append();
    Put(&payRows, "F_ID", Variant(QString::number(temp++)));
    Put(&payRows, "F_SupplementID", Variant(reversalID));
    Put(&payRows, "F_TYPE", Variant(Text(&payments, "F_PAYMENTTYPE")));
    PutMoney(&payRows, "F_Money", -Money(&payments, "F_MONEY"));
    payRows.Post();
  }
  AssignAutoIDsByShop(&payRows, 119, 1, CurrentShopID);
  // The reversal is still the current row; the recharge is located to receive the number of its
  // reversal, which is what step 14 looks for on a second attempt.
  sup.Locate(QStringLiteral("F_ID"), Variant(supID));
  sup.Edit();
  Put(&sup, "F_UNSUPPLEMENTID", Variant(reversalID));
  Put(&sup, "F_WORKERDEDUCT", Variant::Null());
  // "记录操作员": the operator of the reversal on the reversed recharge.
  if (aRememberUser) Put(&sup, "F_USERID", Variant(LoginUserName));
  sup.Post();
  // 17. The timed items come back off the member.
  TClientDataSet byTime;
  byTime.SetData(rule.GetSupplementByTimeByAutoID(supID));
  std::vector<std::tuple<QString, Currency, Currency, QString, QString>> items;  // goods, price, amount, remark, card type
  // The items are copied out because both loops below need them and the second one appends to
  // byTime itself.
  for (byTime.First(); !byTime.Eof(); byTime.Next())
    items.emplace_back(Text(&byTime, "F_GOODSID"), Money(&byTime, "F_PRICE"), Money(&byTime, "F_AMOUNT"),
                       Text(&byTime, "F_REMARK"), Text(&byTime, "F_CARDTYPEID"));
  int tempItem = -10000;
  for (const auto& [goods, price, amount, remark, cardType] : items) {
    // Goods are matched by id alone. A member holding 12 of an item loses the 10 of this recharge
    // and keeps 2; one holding exactly 10 loses the row; one holding none gets a new row of -10.
    if (memberByTime.Locate(QStringLiteral("F_GOODSID"), Variant(goods))) {
      memberByTime.Edit();
      PutMoney(&memberByTime, "F_AMOUNT", Money(&memberByTime, "F_AMOUNT") - amount);
      if (Money(&memberByTime, "F_AMOUNT").isZero()) {
        // The edit is posted before the row is deleted, and continue then skips the Post at the
        // end of the loop, which belongs to rows that stay.
        memberByTime.Post();
        memberByTime.Delete();
        continue;
      }
    } else {
      memberByTime.Append();
      Put(&memberByTime, "F_ID", Variant(QString::number(tempItem++)));
      Put(&memberByTime, "F_MEMBERID", Variant(memberID));
      Put(&memberByTime, "F_GOODSID", Variant(goods));
      PutMoney(&memberByTime, "F_PRICE", price);
      PutMoney(&memberByTime, "F_AMOUNT", -amount);
    }
    memberByTime.Post();
  }
  int tempCopy = -10000;
  for (const auto& [goods, price, amount, remark, cardType] : items) {
    // The recharge's own items stay as they are; the reversal gets its own rows with negated
    // amounts.
    byTime.Append();
    Put(&byTime, "F_ID", Variant(QString::number(tempCopy++)));
    Put(&byTime, "F_SUPPLEMENTID", Variant(reversalID));
    Put(&byTime, "F_GOODSID", Variant(goods));
    PutMoney(&byTime, "F_PRICE", price);
    PutMoney(&byTime, "F_AMOUNT", -amount);
    Put(&byTime, "F_REMARK", Variant(remark));
    // The server's data may come without this field, so it is written only where it exists.
    if (byTime.FindField(QStringLiteral("F_CARDTYPEID"))) Put(&byTime, "F_CARDTYPEID", Variant(cardType));
    byTime.Post();
  }
  // 18. The balance row.
  TMoneyLog moneyLog;
  storedvalue::AppendMoneyLog(moneyLog, kReversal, &client, before, after, supID, reversalID);
  // 19, 20.
  CameraRecord::SetKeyID(reversalID, QStringLiteral(u"充值"));
  if (SystemParameter.IsDataUpLoad && !IsNullField(aRow, "F_TRANSMITGROUP"))
    upload.CreateDataUploadLog(QStringLiteral("T_SUPPLEMENT"), supID, kReversal, QString(), QString(), QString(), {});
  // 21.
  AssignAutoIDsByShop(&memberByTime, 20, 2, CurrentShopID);
  AssignAutoIDsByShop(&byTime, 19, 2, CurrentShopID);
  AssignAutoIDsByShop(&arrears, 35, 2, CurrentShopID);
  // 22. One save.
  const Variant packet = BuildSaveAllPacketOfDeltas(
      {{QStringLiteral("T_SUPPLEMENTBYTIME1"), storedvalue::DeltaOf(&byTime)},
       {QStringLiteral("T_SUPPLEMENTWORKER1"), storedvalue::DeltaOf(&shares)},
       {QStringLiteral("T_ARREARAGE1"), storedvalue::DeltaOf(&arrears)},
       {QStringLiteral("T_SUPPLEMENT"), storedvalue::DeltaOf(&sup)},
       {QStringLiteral("T_SUPPLEMENTPAYMENT"), storedvalue::DeltaOf(&payRows)},
       {QStringLiteral("T_CLIENT"), storedvalue::DeltaOf(&client)},
       {QStringLiteral("T_MEMBERBYTIME"), storedvalue::DeltaOf(&memberByTime)},
       {QStringLiteral("T_DATAUPLOADLOG"), SystemParameter.IsDataUpLoad ? upload.Delta() : Variant::Null()},
       {QStringLiteral("T_MONEYLOG"), moneyLog.Delta()}});
  // Both are filled by the save; the packet above holds the changes of every table, so the
  // reversal is sent as one call and not table by table.
  int errors = 0;
  QString message;
  // After a lost answer the reversal's number says whether the server
  // booked it.
  LostAnswer::Save([&] { rule.SaveByAllDelta(packet, errors, message); },
                   [&] { return LostAnswer::Stored([&] { return TSupplementRuleClient().GetByAutoID(reversalID); }); });
  if (errors > 0 || errors == -1) {
    // A call that is not interactive learns of a failed save only from the false result.
    if (aInteractive) AppError(QStringLiteral(u"保存信息时有错误产生，请检查！") + message);
    CameraRecord::EndNew(false);
    return false;
  }
  CameraRecord::EndNew(true);
  return true;
}

}  // namespace supplement_journal

namespace supplement_journal {

QString PayTypeChangeRefusal(const QString& aCurrent, const QString& aChosen) {
  // An empty result means the change is allowed. Any type whose name contains 储值卡 is refused,
  // while 挂账 has to match exactly. This test comes first, so such a type gets this message even
  // when the same type is chosen again.
  if (aCurrent.contains(QStringLiteral(u"储值卡")) || aCurrent == u"挂账") return QStringLiteral(u"此类型不能修改！");
  if (aChosen == aCurrent) return QStringLiteral(u"类型相同！无需修改");
  return QString();
}

}  // namespace supplement_journal
