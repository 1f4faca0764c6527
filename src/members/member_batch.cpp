/*
 * Creates a run of members with consecutive card numbers and sends all their records to the server
 * in one packet. ChooseCardType copies a card type's terms into Input, and Save turns Input into
 * numbers, lets AddMember append rows for each number, asks the user, then adds balance log and
 * payment rows and sends the changes of six tables. The datasets hold only what is new, because
 * LoadEmpty replaces or empties them before each attempt and after a successful one. Input
 * survives the attempts, and its text boxes must pass CheckNumbers before AddMember reads them.
 */
#include "members/member_batch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cards/money_log.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "members/record_edits.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/batch_member_supplement_rule_client.h"
#include "proxies/members/card_type_rule_client.h"
#include "proxies/members/save_all_packet.h"

namespace {

// A field the dataset lacks is passed over without an error, so a misspelt name shows up only as a
// value that never gets stored.
void Put(TClientDataSet& d, const char* aField, const Variant& aValue) {
  if (TField* f = d.FindField(QLatin1String(aField))) f->SetAsVariant(aValue);
}

// A box's money checked before the attempt; empty is 0.
Currency RecordMoney(const QString& aText) {
  Currency c;
  // Text that is no number also becomes 0 here, which is why Save runs CheckNumbers before any row
  // is built.
  return Currency::tryParse(aText.trimmed(), &c) ? c : Currency(0);
}

QString NotANumber(const QString& aName, const QString& aText) {
  return QStringLiteral(u"%1[%2]不是合法的数字!").arg(aName, aText);
}

// Blank text and text that doesn't read as a date both give null, so the date field is then stored
// without a value.
Variant DateOf(const QString& aText) {
  TDateTime d;
  return !aText.trimmed().isEmpty() && TDateTime::TryStrToDate(aText, &d) ? Variant(d) : Variant::Null();
}

// A dataset that is closed or has no changes gives null, so the packet carries rows only for the
// tables this batch touched.
Variant DeltaOf(const TClientDataSet& d) { return d.Active() && d.ChangeCount() > 0 ? d.Delta() : Variant::Null(); }

}  // namespace

// On success oNumbers holds exactly aAmount numbers: prefix, then the counter padded with zeros to
// aLength. With prefix "A", length 4, start 8, amount 3 and skip digit "9", the counter makes
// A008, drops A009, and goes on to A010 and A011. On failure oNumbers is empty and oError says
// why.
bool BatchCardNumbers(const QString& aPrefix, int aLength, int aStart, int aAmount, const QStringList& aSkipDigits,
                      const QStringList& aSkipEndings, QStringList& oNumbers, QString& oError) {
  oNumbers.clear();
  const QString prefix = aPrefix.trimmed();
  // Leaves at least one digit for the counter; a length of 0 is refused here too, even with no
  // prefix.
  if (prefix.size() >= aLength) {
    oError = QStringLiteral(u"卡号长度必须比前缀位数大！");
    return false;
  }
  // Blank entries must go: each string contains and ends with the empty string, so a single unused
  // box would skip all numbers.
  QStringList digits, endings;
  for (const QString& s : aSkipDigits)
    if (!s.trimmed().isEmpty()) digits << s.trimmed();
  for (const QString& s : aSkipEndings)
    if (!s.trimmed().isEmpty()) endings << s.trimmed();
  // The prefix is part of each number, so a skipped digit in it would rule out all of them and the
  // loop below would run to the limit for nothing.
  for (const QString& d : digits)
    if (prefix.contains(d)) {
      oError = QStringLiteral(u"前缀中不能有跳过的数！");
      return false;
    }
  const int n = aLength - int(prefix.size());
  // First counter value that no longer fits n digits, 1000 for n = 3. The 0.5 keeps a floating
  // result just under the whole number from being cut down by the cast. From 18 digits on the
  // largest qint64 stands in, which a counter starting from an int doesn't come near.
  const qint64 limit = n >= 18 ? std::numeric_limits<qint64>::max() : qint64(std::pow(10.0, n) + 0.5);
  qint64 end = qint64(aStart) + aAmount;
  for (qint64 i = aStart; i < end; ++i) {
    if (i >= limit) {
      // Numbers gathered so far are thrown away, so a caller gets the whole batch or none of it.
      oError = QStringLiteral(u"此卡号长度内的可用会员数量不足！请检查！");
      oNumbers.clear();
      return false;
    }
    const QString number = prefix + QStringLiteral("%1").arg(i, n, 10, QLatin1Char('0'));
    bool skip = false;
    // The test runs on the complete number, prefix and padding zeros included: skipping "0" also
    // drops 005.
    for (const QString& d : digits) skip = skip || number.contains(d);
    for (const QString& e : endings) skip = skip || number.endsWith(e);
    // Each skipped number moves the end one further, which keeps the count at aAmount.
    if (skip)
      ++end;
    else
      oNumbers << number;
  }
  oError.clear();
  return true;
}

// Blank text succeeds with 0; only text that is present and unreadable is an error.
bool BatchNumberOf(const QString& aName, const QString& aText, Currency& oValue, QString& oError) {
  const QString t = aText.trimmed();
  oValue = Currency(0);
  if (t.isEmpty() || Currency::tryParse(t, &oValue)) return true;
  oError = NotANumber(aName, aText);
  return false;
}

// Stricter than BatchNumberOf: blank text fails, and so do signs, decimal points and digits
// outside 0 to 9. A value too large for an int, such as 2147483648, passes the digit test but is
// then refused by toInt.
bool BatchWholeNumberOf(const QString& aName, const QString& aText, int& oValue, QString& oError) {
  const QString t = aText.trimmed();
  bool ok = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  oValue = ok ? t.toInt(&ok) : 0;
  if (!ok) oError = NotANumber(aName, aText);
  return ok;
}

// The percentage paid for each unit that can be spent: 100 paid for 120 gives 83.3333. Nothing to
// spend gives 100, which also avoids dividing by zero.
Currency BatchMemberRebate(Currency aPaid, Currency aSpendable) {
  if (aSpendable == Currency(0)) return Currency(100);
  return (aPaid * 100 / aSpendable).roundTo(4);
}

TBatchMemberSupplement::TBatchMemberSupplement()
    : cdsCardType(std::make_unique<TClientDataSet>(QStringLiteral("cdsCardType"))),
      cdsVCardTypeByTime(std::make_unique<TClientDataSet>(QStringLiteral("cdsVCardTypeByTime"))),
      cdsClient(std::make_unique<TClientDataSet>(QStringLiteral("cdsClient"))),
      cdsSupplement(std::make_unique<TClientDataSet>(QStringLiteral("cdsSupplement"))),
      cdsSupplementByTime(std::make_unique<TClientDataSet>(QStringLiteral("cdsSupplementByTime"))),
      cdsMemberByTime(std::make_unique<TClientDataSet>(QStringLiteral("cdsMemberByTime"))),
      cdsPayment(std::make_unique<TClientDataSet>(QStringLiteral("cdsSupplementPayment"))) {
  // Five blank slots each, so the entries can be set by index; slots left blank are ignored by
  // BatchCardNumbers.
  Input.SkipDigits = Input.SkipEndings = QStringList(5, QString());
  {
    TCardTypeRuleClient types;
    cdsCardType->SetData(types.GetVAll(false));
    cdsVCardTypeByTime->SetData(types.GetVCardTypeByTimeAll(false));
  }
  // The payment dataset gets its structure here, while the other record sets receive theirs from
  // the server. It has to exist before LoadEmpty, which empties it.
  for (const char* f : {"F_ID", "F_SUPPLEMENTID", "F_TYPE"}) cdsPayment->FieldDefs().Add(QLatin1String(f), ftString, 50);
  cdsPayment->FieldDefs().Add(QStringLiteral("F_MONEY"), ftCurrency);
  cdsPayment->CreateDataSet();
  LoadEmpty();
}

TBatchMemberSupplement::~TBatchMemberSupplement() = default;

// The order is relied on by index: CheckNumbers pairs it with its own array of texts, and
// AddMember picks names from it for the remark.
QStringList TBatchMemberSupplement::RebateNames() {
  return {SystemParameter.GTGoods,  SystemParameter.GTServe,  SystemParameter.GTGoods1,
          SystemParameter.GTServe1, SystemParameter.GTServe2, SystemParameter.GTServe3};
}

// Brings the record sets back to their starting state and drops the balance log, so rows of a
// declined or failed attempt can't get into the next packet.
void TBatchMemberSupplement::LoadEmpty() {
  TBatchMemberSupplementRuleClient rule;
  cdsClient->Close();
  cdsClient->SetData(rule.GetClient());
  cdsMemberByTime->Close();
  cdsMemberByTime->SetData(rule.GetMemberByTime());
  cdsSupplement->Close();
  cdsSupplement->SetData(rule.GetSupplement());
  cdsSupplementByTime->Close();
  cdsSupplementByTime->SetData(rule.GetSupplementByTime());
  cdsPayment->EmptyDataSet();
  // Clears the change log as well, since DeltaOf decides by the change count whether there is
  // anything to send.
  cdsPayment->MergeChangeLog();
  FLog.reset();
}

// Overwrites the money, rebates, credit and timed items in Input with those of the card type. An
// unknown ID returns false before Input is touched.
bool TBatchMemberSupplement::ChooseCardType(const QString& aID) {
  TClientDataSet& t = *cdsCardType;
  if (!t.Locate(QStringLiteral("F_ID"), Variant(aID))) return false;
  TBatchMemberInput& in = Input;
  in.CardTypeID = aID;
  const Currency price = RecordMoney(t, "F_PRICE"), spendable = RecordMoney(t, "F_CANCOSTMONEY");
  in.Money = in.CardMoney = price;
  in.CardCanCostMoney = spendable;
  in.CanCostMoney = spendable;
  in.CreditMoney = RecordMoney(t, "F_CREDITMONEY");
  // Decides where the bonus goes. For a price of 100 and 120 to spend, the parameter splits it
  // into 100 spendable and 20 present; without it all 120 are spendable and the present is 0. A
  // card with less to spend than its price gives a negative present, which CheckNumbers refuses.
  if (SystemParameter.EnableClientPresentMoney) {
    in.CanCostMoney = price;
    in.PresentMoney = spendable - price;
  } else {
    in.PresentMoney = Currency(0);
  }
  in.Integral = RecordMoney(t, "F_INTEGRAL");
  // A missing or null rebate means 100 percent, while a stored 0 stays 0. The result is text
  // because Input keeps the rebates as box contents.
  const auto rebate = [&t](const char* f) {
    const TField* field = t.FindField(QLatin1String(f));
    return field && !field->IsNull() ? field->AsCurrency().toString() : QStringLiteral("100");
  };
  in.GoodsRebate = rebate("F_GOODSREBATE");
  in.ServeRebate = rebate("F_SERVEREBATE");
  in.GoodsRebate1 = rebate("F_GOODSREBATE1");
  in.ServeRebate1 = rebate("F_SERVEREBATE1");
  in.ServeRebate2 = rebate("F_SERVEREBATE2");
  in.ServeRebate3 = rebate("F_SERVEREBATE3");
  // AddMember reads the credit from this text and not from CreditMoney, so a later edit of the box
  // is what counts.
  in.CreditLimit = in.CreditMoney.toString();
  FCanChangeMoney = t.FindField(QStringLiteral("F_CANCHANGEMONEY")) &&
                    t.FieldByName(QStringLiteral("F_CANCHANGEMONEY"))->AsInteger() == 1;
  // Without this the items of a card type chosen earlier would be given to the members too.
  in.TimedItems.clear();
  TClientDataSet& items = *cdsVCardTypeByTime;
  for (items.First(); !items.Eof(); items.Next())
    if (RecordText(items, "F_CARDTYPEID") == aID)
      in.TimedItems.push_back({RecordText(items, "F_GOODSID"), RecordText(items, "F_GOODSNAME"), RecordText(items, "F_REMARK"),
                               RecordMoney(items, "F_PRICE"), RecordMoney(items, "F_AMOUNT")});
  return true;
}

// Appends one member row and, when a card type is chosen, one supplement row plus two rows for
// each timed item. Nothing is sent here; the rows wait in the datasets for Packet.
void TBatchMemberSupplement::AddMember(const QString& aNumber, TAutoIDRuleClient& aIDs) {
  const TBatchMemberInput& in = Input;
  const TDateTime now = TDateTime::Now();
  const bool present = SystemParameter.EnableClientPresentMoney;
  TClientDataSet& c = *cdsClient;
  c.Append();
  // Starting values come first because several of these fields are written again further down and
  // the last Put wins.
  Put(c, "F_CANCOSTMONEY", Variant(Currency(0)));
  for (const char* f : {"F_REBATE", "F_GOODSREBATE", "F_GOODSREBATE1", "F_SERVEREBATE", "F_SERVEREBATE1",
                        "F_SERVEREBATE2", "F_SERVEREBATE3"})
    Put(c, f, Variant(Currency(100)));
  Put(c, "F_CANDEBTMONEY", Variant(RecordMoney(in.CreditLimit)));
  Put(c, "F_SUPPLEMENTTOTALMONEY", Variant(Currency(0)));
  Put(c, "F_SUPPLEMENTTOTALTIME", Variant(1));
  Put(c, "F_CONSUMETOTALMONEY", Variant(Currency(0)));
  Put(c, "F_CONSUMETOTALTIME", Variant(0));
  Put(c, "F_INTEGRAL", Variant(Currency(0)));
  Put(c, "F_STATE", Variant(QStringLiteral(u"正常")));
  Put(c, "F_DATE", Variant(now));
  Put(c, "F_PASSWORD", Variant(TWexoSystem::ZarnEncry(SystemParameter.DefaultPassWord, SettingsKey())));
  if (!CurrentShopID.isEmpty()) Put(c, "F_SHOPID", Variant(CurrentShopID));
  Put(c, "F_ISSMSAWOKE", Variant(1));
  Put(c, "F_ISSMSMONTHFEE", Variant(0));
  Put(c, "F_LIMITMONEY", Variant(Currency(0)));
  Put(c, "F_AUTOID", Variant(aIDs.GetNewAutoID(33, 1)));
  Put(c, "F_ID", Variant(aNumber));
  Put(c, "F_NAME", Variant(in.Name.trimmed().isEmpty() ? aNumber : in.Name.trimmed()));
  Put(c, "F_CANCOSTMONEY", Variant(in.CanCostMoney));
  Put(c, "F_STARTDATE", DateOf(in.StartDate));
  Put(c, "F_ENDDATE", DateOf(in.EndDate));
  // Follows the split made in ChooseCardType: 100 paid with 120 spendable gives 83.3333, but with
  // 20 of it kept as present money it is 100 against 100, so 100.
  Put(c, "F_REBATE", Variant(BatchMemberRebate(in.Money, in.CanCostMoney)));
  const std::pair<const char*, const QString*> rebates[] = {
      {"F_GOODSREBATE", &in.GoodsRebate},   {"F_SERVEREBATE", &in.ServeRebate},   {"F_GOODSREBATE1", &in.GoodsRebate1},
      {"F_SERVEREBATE1", &in.ServeRebate1}, {"F_SERVEREBATE2", &in.ServeRebate2}, {"F_SERVEREBATE3", &in.ServeRebate3}};
  // A blank box leaves the 100 set above in place.
  for (const auto& [field, text] : rebates)
    if (!text->trimmed().isEmpty()) Put(c, field, Variant(RecordMoney(*text)));
  const bool typed = !in.CardTypeID.isEmpty();
  if (typed) {
    Put(c, "F_CARDTYPEID", Variant(in.CardTypeID));
    // The limit stays 0 when there is no card type or the list doesn't hold it.
    if (cdsCardType->Locate(QStringLiteral("F_ID"), Variant(in.CardTypeID)))
      Put(c, "F_LIMITMONEY", Variant(RecordMoney(*cdsCardType, "F_FIRSTLIMITMONEY")));
  }
  Put(c, "F_REMARK", Variant(in.Remark.trimmed()));
  Put(c, "F_SUPPLEMENTTOTALMONEY", Variant(in.CanCostMoney));
  Put(c, "F_LASTSUPPLEMENTDATETIME", Variant(now));
  Put(c, "F_PRESENTMONEY", Variant(present ? in.PresentMoney : Currency(0)));
  c.Post();
  // A member without a card type gets no supplement, so Save's loop over the supplements adds no
  // log or payment row either.
  if (!typed) return;

  TClientDataSet& s = *cdsSupplement;
  s.Append();
  Put(s, "F_USERID", Variant(LoginUserName));
  if (!CurrentShopID.isEmpty()) Put(s, "F_SHOPID", Variant(CurrentShopID));
  Put(s, "F_DATETIME", Variant(now));
  Put(s, "F_DEDUCT", Variant(Currency(0)));
  Put(s, "F_SUPPLEMENTTYPE", Variant(QStringLiteral(u"续充")));
  Put(s, "F_NOTCANCOSTMONEY", Variant(Currency(0)));
  // Kept in a variable because the timed rows below, and later the payment and log rows, refer to
  // the supplement by this ID.
  const QString supplementID = aIDs.GetNewStringIDByShop(1, CurrentShopID);
  Put(s, "F_ID", Variant(supplementID));
  Put(s, "F_CLIENTID", Variant(aNumber));
  Put(s, "F_MONEY", Variant(in.Money));
  Put(s, "F_FACTMONEY", Variant(in.Money));
  Put(s, "F_CANCOSTMONEY", Variant(in.CanCostMoney));
  Put(s, "F_CLIENTCANCOSTMONEY", Variant(in.CanCostMoney));
  Put(s, "F_WORKERID", in.WorkerID.isEmpty() ? Variant::Null() : Variant(in.WorkerID));
  Put(s, "F_TYPE", Variant(in.PayType));
  Put(s, "F_CARDTYPEID", Variant(in.CardTypeID));
  Put(s, "F_CARDMONEY", Variant(in.CardMoney));
  Put(s, "F_CARDCANCOSTMONEY", Variant(in.CardCanCostMoney));
  Put(s, "F_PRESENTMONEY", Variant(present ? in.PresentMoney : Currency(0)));
  const QStringList names = RebateNames();
  const auto day = [](const QString& aText) {
    const Variant d = DateOf(aText);
    return d.isNull() ? QString() : d.toDateTime().toDateString();
  };
  QString remark = QStringLiteral(u"开始:") + day(in.StartDate) + QStringLiteral(u"结束") + day(in.EndDate);
  // The numbers are positions in RebateNames, so 1 takes the name belonging to ServeRebate and 0
  // that of GoodsRebate. Position 2 is added after the loop, without the trailing blank.
  const std::pair<int, const QString*> order[] = {{1, &in.ServeRebate}, {3, &in.ServeRebate1}, {4, &in.ServeRebate2},
                                                  {5, &in.ServeRebate3}, {0, &in.GoodsRebate}};
  for (const auto& [name, text] : order) remark += names[name] + QStringLiteral(u"：") + *text + QStringLiteral("% ");
  remark += names[2] + QStringLiteral(u"：") + in.GoodsRebate1 + QStringLiteral("%");
  Put(s, "F_REMARK", Variant(remark));
  Put(s, "F_CREDITMONEY", Variant(RecordMoney(in.CreditLimit)));
  Put(s, "F_INTEGRAL", Variant(in.Integral));
  s.Post();

  // Each item is written twice under separate IDs: once tied to the supplement and once to the
  // member.
  for (const TBatchTimedItem& item : in.TimedItems) {
    TClientDataSet& st = *cdsSupplementByTime;
    st.Append();
    Put(st, "F_ID", Variant(aIDs.GetNewStringIDByShop(19, CurrentShopID)));
    Put(st, "F_SUPPLEMENTID", Variant(supplementID));
    Put(st, "F_GOODSID", Variant(item.GoodsID));
    Put(st, "F_PRICE", Variant(item.Price));
    Put(st, "F_AMOUNT", Variant(item.Amount));
    st.Post();
    TClientDataSet& mt = *cdsMemberByTime;
    mt.Append();
    Put(mt, "F_ID", Variant(aIDs.GetNewStringIDByShop(20, CurrentShopID)));
    Put(mt, "F_MEMBERID", Variant(aNumber));
    Put(mt, "F_GOODSID", Variant(item.GoodsID));
    Put(mt, "F_PRICE", Variant(item.Price));
    Put(mt, "F_AMOUNT", Variant(item.Amount));
    mt.Post();
  }
}

// FLog exists only after the user has agreed in Save, so a packet built earlier has null for the
// balance log.
Variant TBatchMemberSupplement::Packet() const {
  const Variant log = FLog && !Input.CardTypeID.isEmpty() && FLog->ChangeCount() > 0 ? FLog->Delta() : Variant::Null();
  return BuildSaveAllPacketOfDeltas({{QStringLiteral("T_MONEYLOG"), log},
                                     {QStringLiteral("T_SUPPLEMENT"), DeltaOf(*cdsSupplement)},
                                     {QStringLiteral("T_CLIENT"), DeltaOf(*cdsClient)},
                                     {QStringLiteral("T_SUPPLEMENTBYTIME"), DeltaOf(*cdsSupplementByTime)},
                                     {QStringLiteral("T_MEMBERBYTIME"), DeltaOf(*cdsMemberByTime)},
                                     {QStringLiteral("T_SUPPLEMENTPAYMENT"), DeltaOf(*cdsPayment)}});
}

// Checks the texts that AddMember later reads without reporting errors. The parsed money is
// discarded; only the verdict and the message matter.
bool TBatchMemberSupplement::CheckNumbers(QString& oError) const {
  const TBatchMemberInput& in = Input;
  int length = 0, start = 0, amount = 0;
  if (!BatchWholeNumberOf(QStringLiteral(u"卡号长度"), in.Length, length, oError) ||
      !BatchWholeNumberOf(QStringLiteral(u"起始编号"), in.Start, start, oError) ||
      !BatchWholeNumberOf(QStringLiteral(u"数量"), in.Amount, amount, oError))
    return false;
  // Zero passes the whole number test, so it needs its own refusal; a starting number of 0 is
  // allowed.
  if (amount == 0) {
    oError = QStringLiteral(u"数量必须大于0!");
    return false;
  }
  Currency money;
  if (!BatchNumberOf(QStringLiteral(u"信用额度"), in.CreditLimit, money, oError)) return false;
  const QStringList names = RebateNames();
  const QString* rebates[] = {&in.GoodsRebate,   &in.ServeRebate,   &in.GoodsRebate1,
                              &in.ServeRebate1, &in.ServeRebate2, &in.ServeRebate3};
  for (int i = 0; i < 6; ++i)
    if (!BatchNumberOf(names[i] + QStringLiteral(u"折扣"), *rebates[i], money, oError)) return false;
  if (in.PresentMoney < Currency(0)) {
    oError = QStringLiteral(u"赠送金额不能为负数");
    return false;
  }
  return true;
}

// Returns true only after the server has taken the batch. Every other exit leaves Input as it was,
// so the user can correct it and try again.
bool TBatchMemberSupplement::Save() {
  LoadEmpty();
  const TBatchMemberInput& in = Input;
  if (in.Length.trimmed().isEmpty() || in.Amount.trimmed().isEmpty() || in.Start.trimmed().isEmpty()) {
    AppInfo(QStringLiteral(u"起始编号、卡号长度和数量不能为空!"));
    return false;
  }
  QString error;
  if (!CheckNumbers(error)) {
    AppInfo(error);
    return false;
  }
  // These conversions can't fail any more, since CheckNumbers has accepted the same trimmed texts
  // as digits within int range.
  const int length = in.Length.trimmed().toInt(), start = in.Start.trimmed().toInt(),
            amount = in.Amount.trimmed().toInt();
  QStringList numbers;
  if (!BatchCardNumbers(in.Prefix, length, start, amount, in.SkipDigits, in.SkipEndings, numbers, error)) {
    AppInfo(error);
    return false;
  }
  // Guards numbers.last() in the question below, which needs at least one entry.
  if (numbers.isEmpty()) return false;
  TAutoIDRuleClient ids;
  // The rows are built before the question is asked; after a "no" they stay in the datasets until
  // LoadEmpty at the start of the next attempt.
  for (const QString& number : numbers) AddMember(number, ids);
  const QString prefix = in.Prefix.trimmed();
  const int n = length - int(prefix.size());
  if (!AppAsk(QStringLiteral(u"共增加了") + in.Amount + QStringLiteral(u"个会员, 编号为") + prefix +
                  QStringLiteral("%1").arg(start, n, 10, QLatin1Char('0')) + QStringLiteral(u"到") + numbers.last() +
                  QStringLiteral(u", 真的要保存数据吗？"),
              true))
    return false;

  FLog = std::make_unique<TMoneyLog>();
  TMoneyLog& log = *FLog;
  TClientDataSet& s = *cdsSupplement;
  cdsPayment->EmptyDataSet();
  cdsPayment->MergeChangeLog();
  // Log and payment rows are derived from the finished supplement rows, one of each per
  // supplement, and both carry its ID.
  for (s.First(); !s.Eof(); s.Next()) {
    const QString id = RecordText(s, "F_ID"), member = RecordText(s, "F_CLIENTID");
    log.StartAppend();
    log.SetDateTime();
    log.SetAction(QStringLiteral(u"批量新增充值"));
    log.SetMemberName(member);
    log.SetMemberID(member);
    log.SetUserID(LoginUserName);
    log.SetShopID(CurrentShopID);
    // The members are new, so the balance moves from 0 to the spendable amount of the supplement.
    log.SetOldMoney(Currency(0));
    log.SetAutoID(ids.GetNewStringIDByShop(130, CurrentShopID));
    log.SetCurMoney(RecordMoney(s, "F_CANCOSTMONEY"));
    log.SetRemark();
    log.SetKeyID(id);
    log.StopAppend();
    TClientDataSet& p = *cdsPayment;
    p.Append();
    Put(p, "F_ID", Variant(ids.GetNewStringIDByShop(119, CurrentShopID)));
    Put(p, "F_SUPPLEMENTID", Variant(id));
    Put(p, "F_TYPE", Variant(RecordText(s, "F_TYPE")));
    // The whole sum paid goes into a single payment row under the supplement's payment type.
    Put(p, "F_MONEY", Variant(RecordMoney(s, "F_MONEY")));
    p.Post();
  }
  const Variant packet = Packet();
  int errors = 0;
  QString message;
  TBatchMemberSupplementRuleClient().SaveByAllDelta(packet, errors, message);
  // A count above 0 and the value -1 both mean failure; the message returned by the server is
  // shown with it.
  if (errors > 0 || errors == -1) {
    AppInfo(QStringLiteral(u"有错误产生,请检查!") + message);
    return false;
  }
  // Clears the saved rows, so their changes are no longer there to be sent a second time.
  LoadEmpty();
  return true;
}
