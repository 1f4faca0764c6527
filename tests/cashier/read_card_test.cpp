// The member card payment dialog against the in-process server with the
// demo shop: the spendable money and the split, the business day of the
// swipe count, the other shop's cards, the confirmation checks in order,
// the search text kept out of the statement, and stored-value checkouts
// through the real checkout pipeline with a simulated chip card: a cash
// top-up, a refused and a cancelled payment, a packet refused once, and
// two workstations paying from one member.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "appserver/database.h"
#include "cards/card_content.h"
#include "cards/money_log.h"
#include "cards/forms/card_change_edit_form.h"
#include "cards/icard_logic.h"
#include "cards/icard_reader.h"
#include "cards/simulated_cards.h"
#include "cards/verification_word.h"
#include "cashier/cash_check_out_commands.h"
#include "checkout/cash_check_out_pipeline.h"
#include "cashier/cashier_module.h"
#include "checkout/bill_session.h"
#include "devices/device_services.h"
#include "cashier/read_card_form.h"
#include "checkout/read_card_rules.h"
#include "checkout/cash_base_behavior.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/cash_print_behavior.h"
#include "checkout/checkout_rows.h"
#include "checkout/input_check_out_rules.h"
#include "admin/member_checks.h"
#include "devices/dp_finger_print_reader.h"
#include "devices/finger_hasher.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/wexo_system.h"
#include "online/quorna_auth.h"
#include "online/quorna_base.h"
#include "online/quorna_pay_order.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "reception/receive_merge.h"
#include "reportengine/report.h"
#include "tests/cashier/check_out_pipeline_host.h"
#include "pay/orders/wexo_pay_library.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/camera_keys.h"
#include "tests/support/refused_writes.h"
#include "tests/support/cloud_login.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

namespace {

QString Cipher(const QString& plain) { return TWexoSystem::ZarnEncry(plain, SettingsKey()); }

// The cashier window whose member entry runs the real commands, so the
// dialog answers through the TReadCardWindow slot.
class TCardHost : public TPipelineHost {
 public:
  TBillSession* FSession = nullptr;
  bool InputClient(bool aIsCheckOut, bool aIsVIPCard, int aShowType, bool aIsCheckOutRequestPassWord) override {
    calls << QStringLiteral("InputClient");
    TCashCheckOutCommands commands(*this, *FSession);
    return commands.InputClient(aIsCheckOut, aIsVIPCard, aShowType, aIsCheckOutRequestPassWord);
  }
  void CheckOutBegins(const QString& aPayType) override { calls << QStringLiteral("CheckOutBegins(%1)").arg(aPayType); }
  void CheckOutEnded(bool aStored, const QString& aCheckOutID) override {
    calls << QStringLiteral("CheckOutEnded(%1,%2)").arg(aStored).arg(aCheckOutID);
  }
  void MemberEntered() override { calls << QStringLiteral("MemberEntered"); }
};

class ReadCard : public TReceptionTest {
 protected:
  void SetUp() override {
    TReceptionTest::SetUp();
    host.Install(FContext);
    host.FSession = &Session();
    SystemParameter.CanCheckBeforeEndConsume = true;
    SystemParameter.ReadCardWaitMillisecond = 100;
    SetShopParameter(Q("IsAllowSetHandBrandNull"), Q("1"));
    QDir(FFixture->Folder()).mkpath(Q("Report"));
    QFile::copy(TestReportDir() + Q("/CheckOut.frf"), FFixture->Folder() + Q("/Report/CheckOut.frf"));
    TCashPrintBehavior::SetPrintOutput([](TReport&, int, bool) {});
    SimulatedCardReader().Reset();
    TIniFile ini(FFixture->Folder() + Q("/System.ini"));
    ini.WriteString(Q("ICard"), Q("Simulated"), Q("1"));
    ini.WriteString(Q("ICard"), Q("Key"), Q("1"));
    ComputerShopID = Q("001");
  }
  void TearDown() override {
    SimulatedCardReader().Reset();
    TCashPrintBehavior::SetPrintOutput({});
    ModuleRegistry().Empty<TReadCardWindow>();
    ModuleRegistry().Empty<TMemberFingerCheck>();
    Sql(Q("DELETE FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID IN (SELECT F_ID FROM T_CHECKOUT WHERE F_RECEIVEID LIKE 'K-%');"
          "DELETE FROM T_MONEYLOG WHERE F_MEMBERID LIKE 'K-%'; DELETE FROM T_CHECKOUT WHERE F_RECEIVEID LIKE 'K-%' OR F_CLIENTID LIKE 'K-%';"
          "DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID LIKE 'K-%'; DELETE FROM T_CONSUME WHERE F_RECEIVEID LIKE 'K-%';"
          "DELETE FROM T_DEPURATE WHERE F_ROOMID IN ('001-R108', '001-R109');"
          "DELETE FROM T_DATAUPLOADLOG; DELETE FROM T_RECEIVE WHERE F_ID LIKE 'K-%'; DELETE FROM T_CLIENT WHERE F_ID LIKE 'K-%';"));
    TRoomRuleClient().UpdateStateByID(Q("'001-R108','001-R109'"), false);
    if (TBillSession* bill = CurrentBillSession()) bill->Context().Reset();
    ComputerShopID.clear();
    TReceptionTest::TearDown();
  }

  static void Member(const QString& id, const QString& extra = QString(), const QString& values = QString()) {
    Sql(Q("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_STATE, F_PASSWORD, F_CANCOSTMONEY, F_REBATE, F_GOODSREBATE, "
          "F_SERVEREBATE%1) VALUES ('%2', '李四', '001', '正常', '%3', 100, 100, 100, 100%4)")
            .arg(extra, id, Cipher(Q("123")), values));
  }
  void OpenBill(const QString& bill, const QString& room, const QString& member) {
    ASSERT_EQ(OpenTestBill(bill, room, QString(),
                           {{bill + Q("-L1"), Q("D001"), Q("001-DA06")}, {bill + Q("-L2"), Q("D008"), QString()}})
                  .first,
              0);
    Sql(Q("UPDATE T_RECEIVE SET F_CLIENTID = '%1' WHERE F_ID = '%2';").arg(member, bill));
    TReceiveMerge merge(FBill);
    ASSERT_TRUE(merge.AddToCheckOut(bill, TReceivePriorType::Bill));
  }
  // A card of the member on the simulated reader, with its balance.
  static void PutCard(const QString& id, const QString& balance) {
    SimulatedCardReader().PutCard(TSimulatedCard::BlankMifare(0x5A5A0001));
    QStringList lines = TICardContent::NumberOnly(id);
    lines = {id, Q("李四"), Q("123"), Q("100"), Q("100"), Q("100"), balance, QString(), QString(), Q("0"), Q("001"),
             Q("100"), Q("100"), Q("100"), Q("100"), QString(), QString(), Q("0"), Q("0")};
    TICardReader reader;
    ASSERT_TRUE(reader.WriteEncryptAsciiData(TICardContent::Join(lines), QString()));
  }
  static QStringList CardLines() {
    TICardReader reader;
    QString content;
    EXPECT_TRUE(reader.ReadEncryptAsciiData(content, QString()));
    return TICardContent::Split(content);
  }
  // The dialog as the checkout opens it: the slot runs aDrive on it.
  void DialogDoes(std::function<bool(TReadCardForm&)> aDrive) {
    ModuleRegistry().Refill<TReadCardWindow>().Show = [aDrive](TBillSession& aBill, const TReadCardRequest& r,
                                                               TReadCardAnswer& a) {
      TReadCardForm form(aBill);
      form.Rules().IsShowing = false;
      form.Setup(r);
      const bool ok = aDrive(form);
      if (ok) form.Answer(a);
      if (!ok) CurrentBillSession()->cdsClient->Close();
      return ok;
    };
  }
  // The dialog shown and active, as the cashier types into it.
  static void ShowForTyping(TReadCardForm& f) {
    f.show();
    f.Rules().IsShowing = true;
    QApplication::setActiveWindow(&f);
  }
  static Currency Balance(const QString& id) {
    return Currency::fromDouble(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = '%1'").arg(id)).toDouble());
  }
  static int Count(const QString& sql) { return One(sql).toInt(); }

  TCashFormContext FContext;
  TCardHost host;
  TCashCheckOutPipeline pipeline{Session(), host, host};
  TDialogAnswerer boxes;
  // Walked on SQLite and on PostgreSQL.
  void SpendableMoney();
  void SwipesPerBusinessDay();
  void OtherShopCards();
  void ConfirmationChecksInOrder();
  void SearchTextStaysOutOfTheStatement();
  void StoredValueCheckoutWithCashTopUp();
  void RefusedOrCancelledPaymentChangesNothing();
  void CardButtonPaysThroughTheCommands();
  void PacketRefusedOnceThenStoredOnce();
  void CardBalanceUnlikeTheServersAsksWhichIsRight();
  void TwoWorkstationsPayFromOneMember();
  void RoomFreeMemberPaysTheBillWithoutTheRoomFee();
  void HandWrittenNumberAndRemarkReachTheStoredCheckout();
  void TicketsRecalculateTheCardsShare();
  void PayOrderConfirmedOnThePhone();
  void NumberOnlyCardConfirmedOrReplaced();
  void FingerInPlaceOfThePassword();
  void MemberLabelsFollowTheBillsMember();
  void PickListTakesTheMemberOnEnter();
};
using ReadCardOnPostgres = BoardOnPostgres<ReadCard>;

// The rules loaded with a member (no bill).
TReadCardRules& Loaded(TReadCardRules& r, const QString& id) {
  r.FormCreate();
  r.IsShowing = false;
  r.IsCheckOut = r.IsVIPCard = true;
  r.SetShowType(3);
  r.edtID = id;
  EXPECT_TRUE(r.LoadMember());
  return r;
}

}  // namespace

// The spendable money: stored, gift and credit line, recharge arrears and
// the first-recharge limit, with credit lines on and off.
void ReadCard::SpendableMoney() {
  const QString now = QDateTime::currentDateTime().toString(Q("yyyy-MM-dd HH:mm:ss"));
  const QString twoHours = QDateTime::currentDateTime().addSecs(-7200).toString(Q("yyyy-MM-dd HH:mm:ss"));
  const QString dayAgo = QDateTime::currentDateTime().addSecs(-25 * 3600).toString(Q("yyyy-MM-dd HH:mm:ss"));
  struct Case {
    const char* name;
    bool gift, credit;
    int limitType;
    QString extra, values;
    double spendable, limit;
  } cases[] = {
      {"gift money on", true, false, 2, Q(", F_PRESENTMONEY"), Q(", 20"), 120, 0},
      {"gift money off", false, false, 2, Q(", F_PRESENTMONEY"), Q(", 20"), 100, 0},
      {"credit line off", false, false, 2, Q(", F_CANDEBTMONEY"), Q(", 50"), 50, 0},
      {"debt with credit on", false, true, 2, Q(", F_CANDEBTMONEY"), Q(", -50"), 50, 0},
      {"arrears", false, false, 2, Q(", F_ARREARAGEMONEY"), Q(", 30"), 70, 0},
      {"first recharge two hours ago", false, true, 1, Q(", F_LIMITMONEY, F_LASTSUPPLEMENTDATETIME"),
       Q(", 300, '%1'").arg(twoHours), -200, 300},
      {"first recharge a day ago", false, true, 1, Q(", F_LIMITMONEY, F_LASTSUPPLEMENTDATETIME"),
       Q(", 300, '%1'").arg(dayAgo), 100, 0},
      {"limit on the first day only", false, true, 0, Q(", F_LIMITMONEY, F_LASTSUPPLEMENTDATETIME, F_FIRSTDATE"),
       Q(", 300, '%1', '%2'").arg(twoHours, now), -200, 300},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString id = Q("K-S%1").arg(++n);
    Member(id, c.extra, c.values);
    SystemParameter.EnableClientPresentMoney = c.gift;
    SystemParameter.IsUseCredit = c.credit;
    SystemParameter.LimitSupplementMoneyType = c.limitType;
    TReadCardRules r(FBill);
    Loaded(r, id);
    Currency stored;
    EXPECT_EQ(r.CalcRealCanCostMoney(&stored), Currency::fromDouble(c.spendable));
    EXPECT_EQ(stored, Currency::fromDouble(c.spendable));
    EXPECT_EQ(checkout::Money(CurrentBillSession()->cdsClient, Q("F_REALLIMITMONEY")), Currency::fromDouble(c.limit));
  }
}
TEST_F(ReadCard, SpendableMoney) { SpendableMoney(); }
TEST_F(ReadCardOnPostgres, SpendableMoney) { SpendableMoney(); }

// The business day around midnight: after midnight, before its end, it
// began yesterday.
TEST(ReadCardRules, BusinessDayAroundMidnight) {
  struct Case {
    const char *now, *start, *end, *from, *to;
  } cases[] = {
      {"2026-03-02 01:00:00", "10:00:00", "02:00:00", "2026-03-01 10:00:00", "2026-03-02 02:00:00"},
      {"2026-03-02 12:00:00", "10:00:00", "02:00:00", "2026-03-02 10:00:00", "2026-03-03 02:00:00"},
      {"2026-03-02 03:00:00", "10:00:00", "02:00:00", "2026-03-02 10:00:00", "2026-03-03 02:00:00"},
      {"2026-03-02 12:00:00", "09:00:00", "21:00:00", "2026-03-02 09:00:00", "2026-03-02 21:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    const auto [from, to] = TReadCardRules::BusinessDay(
        QDateTime::fromString(QString::fromLatin1(c.now), QStringLiteral("yyyy-MM-dd HH:mm:ss")),
        QString::fromLatin1(c.start), QString::fromLatin1(c.end));
    EXPECT_EQ(from, QString::fromLatin1(c.from));
    EXPECT_EQ(to, QString::fromLatin1(c.to));
  }
}

// The server counts the card's checkouts in the period; at the limit the
// next entry is refused without right 260, and 0 never counts.
void ReadCard::SwipesPerBusinessDay() {
  Member(Q("K-U1"));
  Sql(Q("INSERT INTO T_CHECKOUT (F_ID, F_CLIENTID, F_DATETIME, F_RECEIVEID) VALUES "
        "('K-C1', 'K-U1', '2026-03-01 23:30:00', 'K-X1'), ('K-C2', 'K-U1', '2026-03-02 01:00:00', 'K-X2'), "
        "('K-C3', 'K-U1', '2026-03-02 10:30:00', 'K-X3')"));
  TClientRuleClient rule;
  EXPECT_EQ(rule.GetClientUseCountByCurDay(Q("K-U1"), Q("2026-03-01 10:00:00"), Q("2026-03-02 02:00:00")), 2);
  EXPECT_EQ(rule.GetClientUseCountByCurDay(Q("K-U1"), Q("2026-03-02 10:00:00"), Q("2026-03-03 02:00:00")), 1);

  TReadCardRules r(FBill);
  Loaded(r, Q("K-U1"));
  ShopParameter.ClientOneDayUseCount = 0;
  EXPECT_TRUE(r.CheckClientUseCount(Q("K-U1")));
  ShopParameter.ClientOneDayUseCount = 1;
  const QString day = QDate::currentDate().toString(Q("yyyy-MM-dd"));
  SystemParameter.BusinessStartTime = Q("00:00:00");
  SystemParameter.BusinessEndTime = Q("23:59:59");
  Sql(Q("INSERT INTO T_CHECKOUT (F_ID, F_CLIENTID, F_DATETIME, F_RECEIVEID) VALUES ('K-C4', 'K-U1', '%1 00:00:01', 'K-X4')").arg(day));
  UserPopedom[259] = u'0';
  boxes.Answer(ID::OK);
  EXPECT_FALSE(r.CheckClientUseCount(Q("K-U1")));
  EXPECT_EQ(boxes.Texts().value(0), Q("会员卡当天刷卡次数已超过设定,请授权或换卡."));
  EXPECT_FALSE(CurrentBillSession()->cdsClient->Active());
  EXPECT_TRUE(r.edtID.isEmpty());
  UserPopedom[259] = u'6';
  Loaded(r, Q("K-U1"));
  EXPECT_TRUE(r.CheckClientUseCount(Q("K-U1")));
}
TEST_F(ReadCard, SwipesPerBusinessDay) { SwipesPerBusinessDay(); }
TEST_F(ReadCardOnPostgres, SwipesPerBusinessDay) { SwipesPerBusinessDay(); }

// Another shop's card: the card type, closed groups and the shop flags by
// pay type, in chain mode for both shops.
void ReadCard::OtherShopCards() {
  TClientDataSet* shops = CdsDSSM->cdsShop();
  TClientDataSet* types = CdsDSSM->cdsVCardType();
  TClientDataSet* groups = CdsDSSM->cdsShopGroup();
  TClientDataSet* detail = CdsDSSM->cdsShopGroupDetail();
  auto table = [](TClientDataSet* ds, std::vector<std::pair<const char*, TFieldType>> fields,
                  std::vector<std::vector<Variant>> rows) {
    ds->Close();
    ds->FieldDefs().Clear();
    for (const auto& [n, t] : fields) ds->FieldDefs().Add(QString::fromLatin1(n), t, t == ftWideString ? 20 : 0);
    ds->CreateDataSet();
    for (const auto& row : rows) {
      ds->Append();
      for (size_t i = 0; i < row.size(); ++i) ds->FieldByName(QString::fromLatin1(fields[i].first))->SetAsVariant(row[i]);
      ds->Post();
    }
  };
  struct Case {
    const char* name;
    bool general, closedGroup, sameGroup, vipFlagW, vipFlagS, chain;
    QString payType;
    QString refusal;  // empty: allowed
  } cases[] = {
      {"general card, flags set", true, false, false, false, true, false, Q("储值卡"), QString()},
      {"card type not general", false, false, false, true, true, false, Q("储值卡"), Q("002店的[T9-本店卡]卡不能在本店使用！")},
      {"other closed group", true, true, false, true, true, false, Q("储值卡"), Q("002店的卡不能在本店使用！")},
      {"same closed group", true, true, true, true, true, false, Q("储值卡"), QString()},
      {"shop flag off", true, false, false, true, false, false, Q("储值卡"), Q("002店的储值卡不能在本店使用！")},
      {"discount card by rebate flag", true, false, false, true, false, false, Q("现金"), Q("002店的折扣卡不能在本店使用！")},
      {"chain needs both shops", true, false, false, false, true, true, Q("储值卡"), Q("002店的储值卡不能在本店使用！")},
  };
  Member(Q("K-O1"), Q(", F_CARDTYPEID"), Q(", 'T9'"));
  Sql(Q("UPDATE T_CLIENT SET F_SHOPID = '002' WHERE F_ID = 'K-O1'"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    table(types, {{"F_ID", ftWideString}, {"F_NAME", ftWideString}, {"F_ISGENERAL", ftInteger}},
          {{Variant(Q("T9")), Variant(Q("本店卡")), Variant(c.general ? 1 : 0)}});
    table(groups, {{"F_AUTOID", ftWideString}, {"F_UNIVERSALLYTYPE", ftInteger}}, {{Variant(Q("1")), Variant(c.closedGroup ? 1 : 0)}});
    std::vector<std::vector<Variant>> members(c.sameGroup ? 2 : 1);
    members[0] = {Variant(Q("001")), Variant(Q("1"))};
    if (c.sameGroup) members[1] = {Variant(Q("002")), Variant(Q("1"))};
    table(detail, {{"F_SHOPID", ftWideString}, {"F_SHOPGROUPAUTOID", ftWideString}}, members);
    const int rebate = c.payType == u"现金" ? 0 : 1;
    table(shops, {{"F_ID", ftWideString}, {"F_CANVIP", ftInteger}, {"F_CANREBATE", ftInteger}},
          {{Variant(Q("001")), Variant(c.vipFlagW ? 1 : 0), Variant(1)},
           {Variant(Q("002")), Variant(c.vipFlagS ? 1 : 0), Variant(rebate * (c.vipFlagS ? 1 : 0))}});
    SystemParameter.IsChain = c.chain;
    TReadCardRules r(FBill);
    Loaded(r, Q("K-O1"));
    TClientDataSet* co = FBill.cdsCheckOut;
    table(co, {{"F_TYPE", ftWideString}}, {{Variant(c.payType)}});
    if (!c.refusal.isEmpty()) boxes.Answer(ID::OK);
    EXPECT_EQ(r.CheckOtherShopCard(Q("002")), c.refusal.isEmpty());
    if (!c.refusal.isEmpty()) { EXPECT_EQ(boxes.Texts().constLast(), c.refusal); }
    EXPECT_TRUE(r.CheckOtherShopCard(Q("001")));  // this shop's member always passes
    co->Close();
  }
}
TEST_F(ReadCard, OtherShopCards) { OtherShopCards(); }
TEST_F(ReadCardOnPostgres, OtherShopCards) { OtherShopCards(); }

// The confirmation checks in their order, each with its text.
void ReadCard::ConfirmationChecksInOrder() {
  const QString tomorrow = QDate::currentDate().addDays(1).toString(Q("yyyy-MM-dd"));
  const QString yesterday = QDate::currentDate().addDays(-1).toString(Q("yyyy-MM-dd"));
  struct Case {
    const char* name;
    QString extra, values, password, message;
  } cases[] = {
      {"wrong password", QString(), QString(), Q("999"), Q("密码错误！")},
      {"stopped card", Q(", F_STATE"), Q(", '停用'"), Q("123"), Q("该会员已停用,请检查！")},
      {"not started", Q(", F_STARTDATE"), Q(", '%1'").arg(tomorrow), Q("123"), Q("该会员在开始使用日期还未到,请检查！")},
      {"expired", Q(", F_ENDDATE"), Q(", '%1'").arg(yesterday), Q("123"), Q("该会员在结束使用日期已到期,请检查！")},
      {"password before state", Q(", F_STATE"), Q(", '停用'"), Q("9"), Q("密码错误！")},
      {"passes", QString(), QString(), Q("123"), QString()},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString id = Q("K-P%1").arg(++n);
    if (c.extra == u", F_STATE") {
      Member(id);
      Sql(Q("UPDATE T_CLIENT SET F_STATE = '停用' WHERE F_ID = '%1'").arg(id));
    } else {
      Member(id, c.extra, c.values);
    }
    TReadCardRules r(FBill);
    Loaded(r, id);
    r.IsVIPCard = false;
    r.IsCheckOutRequestPassWord = true;
    r.edtPassword = c.password;
    QString message;
    EXPECT_EQ(r.CheckClient(Cipher(c.password), message), c.message.isEmpty());
    EXPECT_EQ(message, c.message);
  }
  // A typed number with an empty password needs the shop's consent.
  Member(Q("K-PE"));
  Sql(Q("UPDATE T_CLIENT SET F_PASSWORD = '%1' WHERE F_ID = 'K-PE'").arg(Cipher(QString())));
  TReadCardRules r(FBill);
  Loaded(r, Q("K-PE"));
  r.IsVIPCard = false;
  r.IsCheckOutRequestPassWord = true;
  QString message;
  ShopParameter.IsEmptyPasswordByHandWork = false;
  EXPECT_FALSE(r.CheckClient(Cipher(QString()), message));
  EXPECT_EQ(message, Q("手工输入卡号且卡内密码为空，不能进行买单操作！"));
  r.edtID = Q("K-PE");
  r.FIsStrokeCard = true;
  EXPECT_TRUE(r.CheckClient(Cipher(QString()), message));
}
TEST_F(ReadCard, ConfirmationChecksInOrder) { ConfirmationChecksInOrder(); }
TEST_F(ReadCardOnPostgres, ConfirmationChecksInOrder) { ConfirmationChecksInOrder(); }

// The search text is bound: quotes and wildcards match only themselves.
void ReadCard::SearchTextStaysOutOfTheStatement() {
  Member(Q("K-Q1"));
  Sql(Q("UPDATE T_CLIENT SET F_NAME = '王%''五', F_MOVETEL = '13900001111' WHERE F_ID = 'K-Q1'"));
  Member(Q("K-Q2"));
  TClientRuleClient rule;
  auto ids = [&](const QString& text) { return PacketIds(rule.GetByNameByPhoneByMoveTelByNameABCOrderByShopId(text, Q("001"))); };
  EXPECT_EQ(ids(Q("王%'五")), QStringList{Q("K-Q1")});
  EXPECT_TRUE(ids(Q("%")).contains(Q("K-Q1")));
  EXPECT_FALSE(ids(Q("%")).contains(Q("K-Q2")));
  EXPECT_TRUE(ids(Q("' OR '1'='1")).isEmpty());
  EXPECT_EQ(ids(Q("00001111")), QStringList{Q("K-Q1")});
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENT WHERE F_ID LIKE 'K-Q%'")), Q("2"));
}
TEST_F(ReadCard, SearchTextStaysOutOfTheStatement) { SearchTextStaysOutOfTheStatement(); }
TEST_F(ReadCardOnPostgres, SearchTextStaysOutOfTheStatement) { SearchTextStaysOutOfTheStatement(); }

// A number pasted into the card field counts as typed: without right 68
// the member is refused.
TEST_F(ReadCard, PastedNumberCountsAsTyped) {
  Member(Q("K-T1"));
  qint64 clock = 1000;
  TReadCardRules r(FBill);
  r.Tick = [&clock] { return clock; };
  r.FormCreate();
  r.IsCheckOut = true;
  r.SetShowType(3);
  UserPopedom[67] = u'0';
  r.edtIDKeyDown(false, true);
  r.edtID = Q("K-T1");
  clock += 20;
  r.edtIDExit(true);
  EXPECT_TRUE(r.FIsStrokeCard);
  EXPECT_TRUE(checkout::HasRow(CurrentBillSession()->cdsClient));

  r.edtID.clear();
  r.edtIDChange();
  r.edtIDPaste();
  r.edtID = Q("K-T1");
  boxes.Answer(ID::OK);
  r.edtIDExit(true);
  EXPECT_EQ(boxes.Texts().value(0), Q("对不起！你没有手工输入卡号的权限，请刷卡！"));
  EXPECT_FALSE(CurrentBillSession()->cdsClient->Active());
  EXPECT_TRUE(r.edtID.isEmpty());
}

// The caller-ID window's number into the open dialog: it counts as read,
// not typed (no right to type a number needed), and loads the member.
TEST_F(ReadCard, CallersNumberEnteredIntoTheOpenDialog) {
  Member(Q("K-C1"));
  TModuleRegistry registry;
  FillCallerCardPayment(registry);
  const TCardPaymentNumberBox* box = registry.Find<TCardPaymentNumberBox>();
  ASSERT_TRUE(box && box->IsOpen && box->EnterMemberID);
  EXPECT_FALSE(box->IsOpen());
  UserPopedom[67] = u'0';
  {
    TReadCardForm form(FBill);
    form.Rules().IsShowing = false;
    TReadCardRequest request;
    request.IsCheckOut = request.IsVIPCard = true;
    request.ShowType = 3;
    form.Setup(request);
    ASSERT_TRUE(box->IsOpen());
    box->EnterMemberID(Q("K-C1"));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
    EXPECT_TRUE(form.Rules().IsLDTAutoSearch);
    EXPECT_EQ(checkout::Str(CurrentBillSession()->cdsClient, Q("F_ID")), Q("K-C1"));
  }
  EXPECT_FALSE(box->IsOpen());
}

// The dialog's name and balance follow the bill's member row, whoever reads
// it onto the bill or takes it off.
void ReadCard::MemberLabelsFollowTheBillsMember() {
  Member(Q("K-C9"));
  TReadCardForm form(FBill);
  form.Rules().IsShowing = false;
  EXPECT_TRUE(form.lblName->text().isEmpty());
  TClientDataSet* client = FBill.cdsClient;
  client->SetData(TClientRuleClient().GetByID(Q("K-C9")));
  EXPECT_EQ(form.lblName->text(), Q("李四"));
  EXPECT_EQ(form.lblCanCostMoney->text(), Currency(100).toString());
  client->Close();
  EXPECT_TRUE(form.lblName->text().isEmpty());
  EXPECT_TRUE(form.lblCanCostMoney->text().isEmpty());
}
TEST_F(ReadCard, MemberLabelsFollowTheBillsMember) { MemberLabelsFollowTheBillsMember(); }
TEST_F(ReadCardOnPostgres, MemberLabelsFollowTheBillsMember) { MemberLabelsFollowTheBillsMember(); }

// A stored-value checkout through the real pipeline and dialog, the chip
// card read in the dialog: the card pays its balance, cash tops up the
// rest; the payment rows, the server's balance, the card and the balance
// log agree. The camera takes a snapshot as the dialog shows and one at
// its OK.
void ReadCard::StoredValueCheckoutWithCashTopUp() {
  CameraKeys camera;
  SystemParameter.IsMoneySaveCard = 3;
  Member(Q("K-M1"));
  Sql(Q("UPDATE T_CLIENT SET F_CANCOSTMONEY = 10 WHERE F_ID = 'K-M1'"));
  OpenBill(Q("K-R1"), Q("001-R108"), Q("K-M1"));
  PutCard(Q("K-M1"), Q("10"));
  QString topUp;
  DialogDoes([&](TReadCardForm& f) {
    TReadCardRules& r = f.Rules();
    f.bbtnReadICardClick();
    EXPECT_EQ(r.edtID, Q("K-M1"));
    EXPECT_TRUE(r.IsReadICCard);
    EXPECT_EQ(r.edtVIP, Q("10"));
    EXPECT_TRUE(r.lblBuXianVisible);
    topUp = r.lblBuXian.mid(3);
    f.edtPassword->setText(Q("123"));
    f.edtCash->setText(topUp);
    f.AmountChanged(TReadCardRules::TAmount::Cash);
    EXPECT_FALSE(r.lblBuXianVisible);
    f.bbtnOKClick();
    return f.result() == QDialog::Accepted;
  });
  boxes.Answer(ID::YES).Answer(ID::OK);
  ASSERT_TRUE(pipeline.SaveCheckOut(Q("储值卡"))) << boxes.Texts().join(u'|').toStdString();
  EXPECT_EQ(camera.Keys, (QStringList{Q("snap"), Q("snap")}));
  const QString id = pipeline.LastCheckOutID();
  QStringList payments =
      JoinedRows(Db(), Q("SELECT F_TYPE, F_GATHERING FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1'").arg(id), u':', u'|')
          .split(u'|');
  payments.sort();  // by code point: the databases' collations differ
  EXPECT_EQ(payments.join(u'|'), Q("储值卡:10|现金:") + topUp);
  EXPECT_EQ(Balance(Q("K-M1")), Currency());
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_MEMBERID = 'K-M1'")), 1);
  EXPECT_EQ(One(Q("SELECT F_REMARK FROM T_MONEYLOG WHERE F_MEMBERID = 'K-M1'")), Q("通过[刷卡消费]余额从[10]变化到[0]"));
  const QStringList card = CardLines();
  ASSERT_EQ(card.size(), 19);
  EXPECT_EQ(card[6], Q("0"));
  EXPECT_EQ(card[8], Q("001"));
  EXPECT_EQ(card[2], Q("123"));
  EXPECT_FALSE(host.state.IsReadICCard);
}
TEST_F(ReadCard, StoredValueCheckoutWithCashTopUp) { StoredValueCheckoutWithCashTopUp(); }
TEST_F(ReadCardOnPostgres, StoredValueCheckoutWithCashTopUp) { StoredValueCheckoutWithCashTopUp(); }

// The pay-order poll ticks every few seconds. While a box of a running step
// is open (the short balance after a card read), a tick must not take the
// dialog's boxes, which do not show the read card's number yet.
TEST_F(ReadCard, PollWaitsWhileABoxIsOpenOverTheDialog) {
  TReadCardForm form(FBill);
  ShowForTyping(form);
  TReadCardRules& r = form.Rules();
  r.edtID = Q("K-M1");
  QDialog box(&form);
  box.setModal(true);
  box.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &box);
  form.tmrPayOrderTimer();
  EXPECT_EQ(r.edtID, Q("K-M1"));
  EXPECT_TRUE(form.tmrPayOrder->isActive());
  box.hide();
  form.Sync();
  form.tmrPayOrderTimer();
  EXPECT_EQ(r.edtID, Q("K-M1"));
  EXPECT_EQ(form.edtID->text(), Q("K-M1"));
}

// A wrong password keeps the dialog open; cancelling it ends the checkout:
// server, card and log as before.
void ReadCard::RefusedOrCancelledPaymentChangesNothing() {
  SystemParameter.IsMoneySaveCard = 3;
  Member(Q("K-M2"));
  OpenBill(Q("K-R2"), Q("001-R109"), Q("K-M2"));
  PutCard(Q("K-M2"), Q("100"));
  const QStringList before = CardLines();
  DialogDoes([&](TReadCardForm& f) {
    f.bbtnReadICardClick();
    f.edtPassword->setText(Q("999"));
    boxes.Answer(ID::OK);
    f.bbtnOKClick();
    EXPECT_EQ(boxes.Texts().constLast(), Q("密码错误！"));
    EXPECT_NE(f.result(), QDialog::Accepted);
    return false;  // 取消
  });
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("储值卡")));
  EXPECT_EQ(pipeline.LastResult(), TCashCheckOutPipeline::TResult::Cancelled);
  EXPECT_EQ(Balance(Q("K-M2")), Currency(100));
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_MEMBERID = 'K-M2'")), 0);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_RECEIVEID = 'K-R2'")), 0);
  EXPECT_EQ(CardLines(), before);
}
TEST_F(ReadCard, RefusedOrCancelledPaymentChangesNothing) { RefusedOrCancelledPaymentChangesNothing(); }
TEST_F(ReadCardOnPostgres, RefusedOrCancelledPaymentChangesNothing) { RefusedOrCancelledPaymentChangesNothing(); }

// 储值卡F5 runs the checkout on the commands' own session and asks the
// commands for the card: the window only hears the checkout begin and end.
// A cancelled password leaves the balance, the card and the server as they
// were and no checkout record; the same bill is then paid once.
void ReadCard::CardButtonPaysThroughTheCommands() {
  SystemParameter.IsMoneySaveCard = 3;
  Member(Q("K-M4"));
  OpenBill(Q("K-R4"), Q("001-R108"), Q("K-M4"));
  PutCard(Q("K-M4"), Q("100"));
  TCashCheckOutCommands commands(host, Session());
  bool pay = false;
  DialogDoes([&](TReadCardForm& f) {
    f.bbtnReadICardClick();
    f.edtPassword->setText(Q("123"));
    if (!pay) return false;  // 取消
    f.bbtnOKClick();
    return f.result() == QDialog::Accepted;
  });
  const auto dialogCalls = [&] {
    QStringList seen;
    for (const QString& c : host.calls)
      if (c.startsWith(u"CheckOut") || c == u"MemberEntered" || c == u"InputClient") seen << c;
    return seen;
  };

  commands.bbtnCheckOutByVIPCardClick();
  EXPECT_EQ(commands.Pipeline().LastResult(), TCashCheckOutPipeline::TResult::Cancelled);
  EXPECT_EQ(dialogCalls(), (QStringList{Q("CheckOutBegins(储值卡)"), Q("MemberEntered"), Q("CheckOutEnded(0,)")}));
  EXPECT_FALSE(Session().cdsCheckOut->Active());
  EXPECT_EQ(Balance(Q("K-M4")), Currency(100));
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_MEMBERID = 'K-M4'")), 0);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_RECEIVEID = 'K-R4'")), 0);
  EXPECT_EQ(CardLines().value(6), Q("100"));

  host.calls.clear();
  pay = true;
  boxes.Answer(ID::YES).Answer(ID::OK);
  commands.bbtnCheckOutByVIPCardClick();
  ASSERT_EQ(commands.Pipeline().LastResult(), TCashCheckOutPipeline::TResult::Stored) << boxes.Texts().join(u'|').toStdString();
  const QString id = commands.Pipeline().LastCheckOutID();
  EXPECT_EQ(dialogCalls(), (QStringList{Q("CheckOutBegins(储值卡)"), Q("MemberEntered"), Q("CheckOutEnded(1,%1)").arg(id)}));
  const Currency total = Currency::fromDouble(One(Q("SELECT SUM(F_GATHERINGSUM) FROM T_CONSUME WHERE F_RECEIVEID = 'K-R4'")).toDouble());
  EXPECT_EQ(Balance(Q("K-M4")), Currency(100) - total);
  EXPECT_EQ(One(Q("SELECT F_TYPE || '|' || F_CLIENTID FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)), Q("储值卡|K-M4"));
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_MEMBERID = 'K-M4'")), 1);
}
TEST_F(ReadCard, CardButtonPaysThroughTheCommands) { CardButtonPaysThroughTheCommands(); }
TEST_F(ReadCardOnPostgres, CardButtonPaysThroughTheCommands) { CardButtonPaysThroughTheCommands(); }

// The server refuses the packet once: the retry changes the balance once,
// writes one log row and rewrites the card once.
void ReadCard::PacketRefusedOnceThenStoredOnce() {
  SystemParameter.IsMoneySaveCard = 3;
  Member(Q("K-M3"));
  OpenBill(Q("K-R3"), Q("001-R108"), Q("K-M3"));
  PutCard(Q("K-M3"), Q("100"));
  auto pay = [&](TReadCardForm& f) {
    f.bbtnReadICardClick();
    f.edtPassword->setText(Q("123"));
    f.bbtnOKClick();
    return f.result() == QDialog::Accepted;
  };
  DialogDoes(pay);
  {
    TRefusedWrites refused(Db(), Q("T_CHECKOUTPAYMENT"), Q("INSERT"));
    boxes.Answer(ID::YES).Answer(ID::OK);
    EXPECT_FALSE(pipeline.SaveCheckOut(Q("储值卡")));
    EXPECT_EQ(Balance(Q("K-M3")), Currency(100));
    EXPECT_EQ(CardLines().value(6), Q("100"));
  }
  SimulatedCardReader().Trace.clear();
  boxes.Answer(ID::YES).Answer(ID::OK);
  ASSERT_TRUE(pipeline.SaveCheckOut(Q("储值卡")));
  const Currency total = Currency::fromDouble(One(Q("SELECT SUM(F_GATHERINGSUM) FROM T_CONSUME WHERE F_RECEIVEID = 'K-R3'")).toDouble());
  EXPECT_EQ(Balance(Q("K-M3")), Currency(100) - total);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_MEMBERID = 'K-M3'")), 1);
  EXPECT_EQ(CardLines().value(6), (Currency(100) - total).toString());
}
TEST_F(ReadCard, PacketRefusedOnceThenStoredOnce) { PacketRefusedOnceThenStoredOnce(); }
TEST_F(ReadCardOnPostgres, PacketRefusedOnceThenStoredOnce) { PacketRefusedOnceThenStoredOnce(); }

// A card holding a balance the server does not hold raises the question
// of which side is right (card kind 1); "返回" closes the dialog.
void ReadCard::CardBalanceUnlikeTheServersAsksWhichIsRight() {
  SystemParameter.IsMoneySaveCard = 1;
  Member(Q("K-M4"));
  PutCard(Q("K-M4"), Q("80"));
  TReadCardForm form(FBill);
  form.Rules().IsShowing = false;
  boxes.Answer(ID::CANCEL);
  form.bbtnReadICardClick();
  ASSERT_GE(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Calls()[0].caption.startsWith(Q("岚舟软件提示: 电脑系统中和卡上的余额不符")));
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(Balance(Q("K-M4")), Currency(100));
}
TEST_F(ReadCard, CardBalanceUnlikeTheServersAsksWhichIsRight) { CardBalanceUnlikeTheServersAsksWhichIsRight(); }
TEST_F(ReadCardOnPostgres, CardBalanceUnlikeTheServersAsksWhichIsRight) { CardBalanceUnlikeTheServersAsksWhichIsRight(); }

// Two workstations pay from one member at once: the second save is
// refused and the first one's money stays.
void ReadCard::TwoWorkstationsPayFromOneMember() {
  Member(Q("K-M5"));
  TReadCardRules first(FBill), second(FBill);
  Loaded(first, Q("K-M5"));
  TClientDataSet copy;
  copy.SetData(CurrentBillSession()->cdsClient->Data());
  // Each pays a bill of its own from the member row it read: the checkout's
  // packet with its stored-value payment and balance row.
  auto pay = [&](TClientDataSet& ds, int amount, const QString& bill) {
    TCheckOutRuleClient checkouts;
    TClientDataSet checkout, payment;
    checkout.SetData(checkouts.GetByID(Q("-1")));
    checkout.AppendRecord({});
    checkout.Edit();
    checkout.FieldByName(Q("F_ID"))->SetAsString(bill);
    checkout.FieldByName(Q("F_CLIENTID"))->SetAsString(Q("K-M5"));
    checkout.FieldByName(Q("F_CONSUME"))->SetAsCurrency(Currency(amount));
    checkout.FieldByName(Q("F_GATHERINGSUM"))->SetAsCurrency(Currency(amount));
    checkout.Post();
    for (const auto& [name, type] : {std::pair{"F_ID", ftString}, {"F_CHECKOUTID", ftString}, {"F_TYPE", ftString}})
      payment.AddField(Q(name), type, 20);
    payment.AddField(Q("F_GATHERING"), ftCurrency);
    payment.CreateDataSet();
    payment.AppendRecord({Variant(bill + u'P'), Variant(bill), Variant(Q("储值卡")), Variant(Currency(amount))});
    const Currency before = checkout::Money(&ds, Q("F_CANCOSTMONEY"));
    ds.Edit();
    checkout::SetMoney(&ds, Q("F_CANCOSTMONEY"), before - Currency(amount));
    ds.Post();
    TMoneyLog log;
    log.StartAppend();
    log.SetAutoID(bill);
    log.SetAction(Q("刷卡消费"));
    log.SetMemberID(Q("K-M5"));
    log.SetOldMoney(before);
    log.SetCurMoney(before - Currency(amount));
    log.SetKeyID(bill);
    log.StopAppend();
    int errors = 0;
    QString message;
    checkouts.SaveByAllDelta(BuildSaveAllPacketOfDeltas({{Q("T_CHECKOUT"), checkout.Delta()},
                                                         {Q("T_CHECKOUTPAYMENT"), payment.Delta()},
                                                         {Q("T_CLIENT"), ds.Delta()},
                                                         {Q("T_MONEYLOG"), log.Delta()}}),
                             errors, message);
    return errors;
  };
  EXPECT_EQ(pay(*CurrentBillSession()->cdsClient, 30, Q("K-B51")), 0);
  EXPECT_NE(pay(copy, 50, Q("K-B52")), 0);
  EXPECT_EQ(Balance(Q("K-M5")), Currency(70));
}
TEST_F(ReadCard, TwoWorkstationsPayFromOneMember) { TwoWorkstationsPayFromOneMember(); }
TEST_F(ReadCardOnPostgres, TwoWorkstationsPayFromOneMember) { TwoWorkstationsPayFromOneMember(); }

// The dialog with a member who tops up with cash, at a size that fits the
// smallest screen.
TEST_F(ReadCard, DialogScreenshotWithTopUp) {
  Member(Q("K-M6"));
  Sql(Q("UPDATE T_CLIENT SET F_CANCOSTMONEY = 10 WHERE F_ID = 'K-M6'"));
  OpenBill(Q("K-R6"), Q("001-R109"), Q("K-M6"));
  DialogDoes([&](TReadCardForm& f) {
    f.Rules().edtID = Q("K-M6");
    f.Rules().KeydownDatetime = 1;
    f.Rules().Tick = [] { return qint64(2); };
    f.Rules().edtIDExit(true);
    f.Sync();
    EXPECT_TRUE(f.lblBuXian->isVisibleTo(&f));
    EXPECT_EQ(f.cxdbDataDateEHCheckoutDate->dateTime().date(), QDate::currentDate());
    EXPECT_EQ(FitProblems(&f, false), QStringList());
    EXPECT_FALSE(SaveScreenshot(&f, Q("read_card_top_up")).isEmpty());
    return false;
  });
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("储值卡")));
}

// After a member lookup the photo box shows the member's photo from the
// photo folder; a member without one, or whose stored name leaves the
// folder, leaves the box hidden (and the member code it held is gone).
TEST_F(ReadCard, TheMemberPhotoShowsAfterTheLookup) {
  const QString oldFolder = SystemParameter.LocalPhotoPath;
  QTemporaryDir photos;
  SystemParameter.LocalPhotoPath = photos.path();
  QImage face(8, 8, QImage::Format_RGB32);
  face.fill(Qt::red);
  ASSERT_TRUE(face.save(photos.filePath(Q("K-M9.jpg")), "JPG"));
  ASSERT_TRUE(face.save(QDir(photos.path()).filePath(Q("../K-OUT.jpg")), "JPG"));
  Member(Q("K-M9"), Q(", F_PHOTOPATH"), Q(", 'K-M9.jpg'"));
  Member(Q("K-M10"));
  Member(Q("K-M11"), Q(", F_PHOTOPATH"), Q(", '../K-OUT.jpg'"));
  OpenBill(Q("K-R9"), Q("001-R109"), QString());
  DialogDoes([&](TReadCardForm& f) {
    f.Rules().Tick = [] { return qint64(2); };
    const auto lookUp = [&](const QString& aMember) {
      f.Rules().edtID = aMember;
      f.Rules().KeydownDatetime = 1;
      f.Rules().edtIDExit(true);
      f.Sync();
    };
    lookUp(Q("K-M9"));
    EXPECT_TRUE(f.imgMember->isVisibleTo(&f));
    EXPECT_FALSE(f.imgMember->pixmap().isNull());
    lookUp(Q("K-M10"));
    EXPECT_FALSE(f.imgMember->isVisibleTo(&f));
    lookUp(Q("K-M11"));
    EXPECT_FALSE(f.imgMember->isVisibleTo(&f));
    return false;
  });
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("储值卡")));
  QFile::remove(QDir(photos.path()).filePath(Q("../K-OUT.jpg")));
  SystemParameter.LocalPhotoPath = oldFolder;
}

// Enter moves on: an empty box or an unknown number is told once and keeps
// the focus; the member's number goes on to the password, whose Enter (show
// type 3) goes on to 确定; a money box's Enter moves on too.
TEST_F(ReadCard, EnterMovesOnFromTheNumberToThePassword) {
  Member(Q("K-M7"));
  OpenBill(Q("K-R7"), Q("001-R109"), QString());
  DialogDoes([&](TReadCardForm& f) {
    f.Rules().Tick = [] { return qint64(2); };
    ShowForTyping(f);
    // Enter in the empty box starts no entry (a swipe after it still
    // counts as a swipe), and leaving it empty asks for the card.
    f.edtID->setFocus();
    boxes.Answer(ID::OK);
    QTest::keyClick(f.edtID, Qt::Key_Return);
    EXPECT_EQ(f.Rules().KeydownDatetime, 0);
    EXPECT_EQ(boxes.Texts(), QStringList{TReadCardRules::NoCardText});
    EXPECT_TRUE(f.edtID->hasFocus());
    boxes.Clear();
    boxes.Answer(ID::OK);
    QTest::keyClicks(f.edtID, Q("K-NONE"));
    QTest::keyClick(f.edtID, Qt::Key_Return);
    EXPECT_EQ(boxes.Texts(), QStringList{TReadCardRules::NoMemberText});
    EXPECT_TRUE(f.edtID->hasFocus());
    f.edtID->selectAll();
    QTest::keyClicks(f.edtID, Q("K-M7"));
    QTest::keyClick(f.edtID, Qt::Key_Return);
    EXPECT_EQ(f.lblName->text(), Q("李四"));
    EXPECT_TRUE(f.edtPassword->hasFocus());
    QTest::keyClicks(f.edtPassword, Q("123"));
    QTest::keyClick(f.edtPassword, Qt::Key_Return);
    EXPECT_TRUE(f.bbtnOK->hasFocus());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(EnterMovesOnFrom(f.edtCash));
    EXPECT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join(u'|').toStdString();
    return false;
  });
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("储值卡")));
}

// A member whose card type uses rooms free: the room fee leaves the bill
// as the member is entered, and the card pays what is left.
void ReadCard::RoomFreeMemberPaysTheBillWithoutTheRoomFee() {
  SystemParameter.IsRoomCost = true;
  TClientDataSet* types = CdsDSSM->cdsVCardType();
  ASSERT_TRUE(types->Locate(Q("F_ID"), Variant(Q("D2"))));
  types->Edit();
  types->FieldByName(Q("F_ISROOMCOSTFREE"))->SetAsInteger(1);
  types->Post();
  Member(Q("K-M9"), Q(", F_CARDTYPEID"), Q(", 'D2'"));
  Sql(Q("UPDATE T_CLIENT SET F_CANCOSTMONEY = 500 WHERE F_ID = 'K-M9'"));
  OpenBill(Q("K-R9"), Q("001-R207"), QString());
  QString due, paid;
  DialogDoes([&](TReadCardForm& f) {
    due = Session().cdsCheckOut->FieldByName(Q("F_GATHERING"))->AsString();
    ShowForTyping(f);
    f.edtID->setFocus();
    QTest::keyClicks(f.edtID, Q("K-M9"));
    QTest::keyClick(f.edtID, Qt::Key_Return);
    paid = f.Rules().edtVIP;
    EXPECT_EQ(Session().cdsCheckOut->FieldByName(Q("F_GATHERING"))->AsString(), Q("100"));
    return false;
  });
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("储值卡")));
  types->Edit();
  types->FieldByName(Q("F_ISROOMCOSTFREE"))->SetAsInteger(0);
  types->Post();
  SystemParameter.IsRoomCost = false;
  EXPECT_EQ(due, Q("150"));  // two lines of 50 and the VIP room's fee 50
  EXPECT_EQ(paid, Q("100"));
}
TEST_F(ReadCard, RoomFreeMemberPaysTheBillWithoutTheRoomFee) { RoomFreeMemberPaysTheBillWithoutTheRoomFee(); }
TEST_F(ReadCardOnPostgres, RoomFreeMemberPaysTheBillWithoutTheRoomFee) { RoomFreeMemberPaysTheBillWithoutTheRoomFee(); }

// 刷卡 on an open bill keeps the password closed: Enter after the typed
// number still takes the member (it went on to 扫码, which takes nothing).
TEST_F(ReadCard, EnterTakesTheTypedNumberWhileThePasswordIsClosed) {
  Member(Q("K-M8"));
  OpenBill(Q("K-R8"), Q("001-R110"), QString());
  bool shown = false;
  DialogDoes([&](TReadCardForm& f) {
    shown = true;
    ShowForTyping(f);
    EXPECT_FALSE(f.edtPassword->isEnabled());
    // A member entry has no checkout time to show (it showed 2000-01-01).
    EXPECT_FALSE(f.cxdbDataDateEHCheckoutDate->isEnabled());
    EXPECT_EQ(f.cxdbDataDateEHCheckoutDate->text().trimmed(), QString());
    f.edtID->setFocus();
    QTest::keyClicks(f.edtID, Q("K-M8"));
    QTest::keyClick(f.edtID, Qt::Key_Return);
    EXPECT_EQ(f.lblName->text(), Q("李四"));
    EXPECT_FALSE(f.btnSlashCode->hasFocus());
    EXPECT_FALSE(f.bbtnReadICard->hasFocus());
    return false;
  });
  host.InputClient(false, false, 1, true);
  EXPECT_TRUE(shown);
}

// A search finding several members drops the pick list; Enter on a row
// takes that member, as a double click does.
void ReadCard::PickListTakesTheMemberOnEnter() {
  Member(Q("K-P1"), Q(", F_MOVETEL"), Q(", '19977701'"));
  Member(Q("K-P2"), Q(", F_MOVETEL"), Q(", '19977702'"));
  OpenBill(Q("K-R8"), Q("001-R109"), QString());
  DialogDoes([&](TReadCardForm& f) {
    f.Rules().Tick = [] { return qint64(2); };
    ShowForTyping(f);
    f.edtID->setFocus();
    QTest::keyClicks(f.edtID, Q("199777"));
    QTest::keyClick(f.edtID, Qt::Key_Return);
    EXPECT_TRUE(f.dblcehClientName->isVisible());
    EXPECT_TRUE(f.dblcehClientName->hasFocus());
    QAbstractItemModel* rows = f.dblcehClientName->model();
    if (!rows || rows->rowCount() < 2) {
      ADD_FAILURE() << "the search gave no pick list of two";
      return false;
    }
    // Its columns named, both rows in view, over the fields below it.
    EXPECT_TRUE(UnreadableColumnsAndDates(&f).isEmpty()) << UnreadableColumnsAndDates(&f).join(u' ').toStdString();
    EXPECT_EQ(rows->headerData(0, Qt::Horizontal).toString(), Q("编号"));
    EXPECT_GE(f.dblcehClientName->viewport()->height(), 2 * f.dblcehClientName->rowHeight(0));
    EXPECT_GE(f.dblcehClientName->geometry().top(), f.edtID->geometry().bottom());
    // A second search fills the same list again.
    f.edtID->setFocus();
    f.edtID->selectAll();
    QTest::keyClicks(f.edtID, Q("1997770"));
    QTest::keyClick(f.edtID, Qt::Key_Return);
    EXPECT_TRUE(f.dblcehClientName->hasFocus());
    EXPECT_EQ(f.dblcehClientName->model(), rows);
    EXPECT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(f.dblcehClientName->currentIndex().row(), 0);
    QTest::keyClick(f.dblcehClientName, Qt::Key_Down);
    const int row = f.dblcehClientName->currentIndex().row();
    EXPECT_EQ(row, 1);
    const QString chosen = rows->index(row, 0).data().toString();
    EXPECT_TRUE(chosen.startsWith(Q("K-P"))) << chosen.toStdString();
    QTest::keyClick(f.dblcehClientName, Qt::Key_Return);
    EXPECT_FALSE(f.dblcehClientName->isVisible());
    EXPECT_EQ(f.edtID->text(), chosen);
    EXPECT_EQ(f.lblName->text(), Q("李四"));
    EXPECT_TRUE(f.edtPassword->hasFocus());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
    return false;
  });
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("储值卡")));
}
TEST_F(ReadCard, PickListTakesTheMemberOnEnter) { PickListTakesTheMemberOnEnter(); }
TEST_F(ReadCardOnPostgres, PickListTakesTheMemberOnEnter) { PickListTakesTheMemberOnEnter(); }

// The hand-written number and the remark typed in the dialog are stored
// with the member's checkout, which the dialog rated "满意".
void ReadCard::HandWrittenNumberAndRemarkReachTheStoredCheckout() {
  SystemParameter.IsMoneySaveCard = 3;
  Member(Q("K-M8"));
  OpenBill(Q("K-R8"), Q("001-R108"), Q("K-M8"));
  PutCard(Q("K-M8"), Q("100"));
  DialogDoes([&](TReadCardForm& f) {
    f.show();
    QApplication::setActiveWindow(&f);
    f.bbtnReadICardClick();
    QTest::keyClicks(f.dbeHandWorkId, Q("HW-0815"));
    QInputMethodEvent typed;
    typed.setCommitString(Q("包间客人"));
    QApplication::sendEvent(f.dbeRemark, &typed);
    f.edtPassword->setText(Q("123"));
    f.bbtnOKClick();
    return f.result() == QDialog::Accepted;
  });
  boxes.Answer(ID::YES).Answer(ID::OK);
  ASSERT_TRUE(pipeline.SaveCheckOut(Q("储值卡"))) << boxes.Texts().join(u'|').toStdString();
  EXPECT_EQ(One(Q("SELECT F_HANDWORKID || '|' || F_REMARK || '|' || F_EFFECT || '|' || F_TYPE FROM T_CHECKOUT "
                  "WHERE F_ID = '%1'").arg(pipeline.LastCheckOutID())),
            Q("HW-0815|包间客人|满意|储值卡"));
}
TEST_F(ReadCard, HandWrittenNumberAndRemarkReachTheStoredCheckout) { HandWrittenNumberAndRemarkReachTheStoredCheckout(); }
TEST_F(ReadCardOnPostgres, HandWrittenNumberAndRemarkReachTheStoredCheckout) { HandWrittenNumberAndRemarkReachTheStoredCheckout(); }

// The bill's fields are stops of the Enter walk only while their boxes are
// checked. Leaving the number for a box or the buttons' cancel looks no
// member up, and entering the buttons from behind lands on 确定.
TEST_F(ReadCard, BillFieldsAreEnterStopsWhileTheirBoxesAreChecked) {
  OpenBill(Q("K-R9"), Q("001-R109"), QString());
  DialogDoes([&](TReadCardForm& f) {
    ShowForTyping(f);
    const struct {
      QCheckBox* box;
      QLineEdit* field;
    } rows[] = {{f.cbTicket, f.dbeTicket}, {f.cbHandWorkID, f.dbeHandWorkId}, {f.cbRemark, f.dbeRemark}};
    for (const auto& r : rows) {
      const std::string name = r.box->objectName().toStdString();
      EXPECT_TRUE(EnterMovesOnFrom(r.box)) << name;
      EXPECT_NE(QApplication::focusWidget(), r.field) << name;
      r.box->setChecked(true);
      EXPECT_TRUE(EnterMovesOnFrom(r.box)) << name;
      EXPECT_EQ(QApplication::focusWidget(), r.field) << name;
      r.box->setChecked(false);
      EXPECT_FALSE(r.field->focusPolicy() & Qt::TabFocus) << name;
    }
    f.edtID->setFocus();
    QTest::keyClicks(f.edtID, Q("K-NONE"));
    f.cbRemark->setFocus();
    EXPECT_TRUE(f.cbRemark->hasFocus());
    f.edtID->setFocus();
    QTest::keyClicks(f.edtID, Q("2"));
    QTest::keyClick(f.edtID, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(f.bbtnOK->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    EXPECT_EQ(boxes.Texts(), QStringList());
    return false;
  });
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("储值卡")));
}

// A ticket amount typed and left lowers the card's share by it. 券 needs
// right 294; the ticket window's money ticket lowers the share by its
// amount, and a second discount ticket is refused, the ticket total and
// the share as they were.
void ReadCard::TicketsRecalculateTheCardsShare() {
  SystemParameter.IsMoneySaveCard = 3;
  Member(Q("K-M10"));
  Sql(Q("UPDATE T_CLIENT SET F_CANCOSTMONEY = 1000 WHERE F_ID = 'K-M10'"));
  OpenBill(Q("K-R10"), Q("001-R108"), Q("K-M10"));
  PutCard(Q("K-M10"), Q("1000"));
  struct TTicket {
    const char* id;
    int factor;
    int money;
  };
  std::vector<TTicket> given;
  ModuleRegistry().Refill<TTicketWindow>().Show = [&given](TBillSession& aBill) {
    TClientDataSet* t = aBill.cdsTicketEdit;
    for (const TTicket& g : given) {
      t->Append();
      t->FieldByName(Q("F_ID"))->SetAsString(QString::fromLatin1(g.id));
      t->FieldByName(Q("F_TYPE"))->SetAsString(Q("抵金券"));
      t->FieldByName(Q("F_FACTORTYPE"))->SetAsInteger(g.factor);
      t->FieldByName(Q("F_MONEY"))->SetAsCurrency(Currency(g.money));
      t->Post();
    }
    given.clear();
    t->First();
  };
  const auto vip = [](TReadCardForm& f) { return Currency::fromDouble(f.edtVIP->text().toDouble()); };
  // Tickets typed as an amount: no button; the amount left recalculates.
  SystemParameter.IsWithTicketBrowse = false;
  Currency share, ticket;
  DialogDoes([&](TReadCardForm& f) {
    f.show();
    QApplication::setActiveWindow(&f);
    EXPECT_FALSE(f.bbtnTicket->isVisibleTo(&f));
    f.bbtnReadICardClick();
    share = vip(f);
    f.dbeTicket->setFocus();
    f.dbeTicket->selectAll();
    QTest::keyClicks(f.dbeTicket, Q("15"));
    f.edtCash->setFocus();
    EXPECT_EQ(vip(f), share - Currency(15));
    f.dbeTicket->setFocus();
    f.dbeTicket->selectAll();
    QTest::keyClicks(f.dbeTicket, Q("0"));
    f.edtCash->setFocus();
    EXPECT_EQ(vip(f), share);
    return false;
  });
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("储值卡")));

  SystemParameter.IsWithTicketBrowse = true;
  const QString rights = UserPopedom;
  UserPopedom[293] = u'0';
  DialogDoes([&](TReadCardForm& f) {
    EXPECT_TRUE(f.bbtnTicket->isVisibleTo(&f));
    EXPECT_FALSE(f.bbtnTicket->isEnabled());
    return false;
  });
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("储值卡")));
  UserPopedom = rights;

  DialogDoes([&](TReadCardForm& f) {
    f.show();
    QApplication::setActiveWindow(&f);
    EXPECT_TRUE(f.bbtnTicket->isEnabled());
    f.bbtnReadICardClick();
    EXPECT_EQ(vip(f), share);
    given = {{"K-T1", 0, 20}};
    f.bbtnTicket->click();
    EXPECT_EQ(f.dbeTicket->text(), Q("20"));
    EXPECT_EQ(vip(f), share - Currency(20));
    EXPECT_TRUE(f.dbeTicket->hasFocus());
    boxes.Answer(ID::OK);
    given = {{"K-T2", 1, 90}, {"K-T3", 1, 80}};
    f.bbtnTicket->click();
    EXPECT_EQ(boxes.Texts(), QStringList{Q("不能使用多个折扣券！")});
    ticket = checkout::Money(Session().cdsCheckOut, Q("F_TICKET"));
    EXPECT_EQ(f.dbeTicket->text(), Q("20"));
    EXPECT_EQ(vip(f), share - Currency(20));
    EXPECT_EQ(f.edtRebate->text(), Q("100"));
    return false;
  });
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("储值卡")));
  ModuleRegistry().Empty<TTicketWindow>();
  EXPECT_GT(share, Currency(20));
  EXPECT_EQ(ticket, Currency(20));
}
TEST_F(ReadCard, TicketsRecalculateTheCardsShare) { TicketsRecalculateTheCardsShare(); }
TEST_F(ReadCardOnPostgres, TicketsRecalculateTheCardsShare) { TicketsRecalculateTheCardsShare(); }

namespace {

// A pay library whose exports record their calls and answer as told.
struct TFakePay {
  QStringList urls, checks, finished;
  QString payOrder, clientIDs;
  bool raise = false;
  QThread* drawnOn = nullptr;
  TWexoPayLibrarySource Source() {
    return [this] {
      auto lib = std::make_unique<TWexoPayLibrary>(BuiltInWexoPayLibrary());
      lib->WexoPayCheckHaveOrder = [this](QString& o, const QString& aReceive, int, TDBXConnection*) {
        checks << aReceive;
        if (raise) throw std::runtime_error("down");
        o = payOrder;
      };
      lib->WexoPayGetClientIDByPayOrderID = [this](QString& o, const QString&, TDBXConnection*) { o = clientIDs; };
      lib->WexoPayCreateBitmap = [this](void*, const QString& aURL, void*, QImage&) {
        urls << aURL;
        drawnOn = QThread::currentThread();
      };
      lib->WexoPayFinishOrder = [this](const QString& aOrder, const QString&, const QString&, TDBXConnection*) {
        finished << aOrder;
        return true;
      };
      return lib;
    };
  }
};

}  // namespace

// The member checkout code and the poll: the code carries the bill's order
// id and total; a pay order confirmed on the phone enters its member with
// the password, and the checkout finishes the pay order.
void ReadCard::PayOrderConfirmedOnThePhone() {
  const TShopWorkerQueueParameter shop = ShopParameter;
  ShopParameter.IsUseWeChatCheckout = true;
  ShopParameter.WeChatClientPayScanQRCodeURI = Q("[BASEURI]/pay?s=[ShopID]&o=[OrderID]&m=[money]&c=[CrmID]");
  ShopParameter.WeChatBaseURI = Q("http://wx");
  ShopParameter.WeChatCRMID = Q("crm7");
  TFakePay pay;
  const TWexoPayLibrarySource old = SetWexoPayLibrarySource(pay.Source());
  Member(Q("K-P1"), Q(", F_MOVETEL"), Q(", '19977701'"));
  Member(Q("K-P2"), Q(", F_MOVETEL"), Q(", '19977702'"));
  OpenBill(Q("K-R5"), Q("001-R108"), QString());
  DialogDoes([&](TReadCardForm& f) {
    TReadCardRules& r = f.Rules();
    EXPECT_TRUE(r.rbCheckCheckoutCode);
    EXPECT_TRUE(r.tmrPayOrderEnabled);
    EXPECT_EQ(f.tmrPayOrder->interval(), 4000);
    f.CreateQRCode();
    EXPECT_FALSE(f.imgMember->isHidden());
    EXPECT_TRUE(pay.urls.value(0).startsWith(Q("http://wx/pay?s=001&o=K-R5&m="))) << pay.urls.value(0).toStdString();
    EXPECT_TRUE(pay.urls.value(0).endsWith(Q("&c=crm7")));
    // Nothing confirmed yet; a failing library call is only logged.
    r.IsShowing = true;
    r.tmrPayOrderTimer();
    EXPECT_TRUE(r.edtID.isEmpty());
    pay.raise = true;
    r.tmrPayOrderTimer();
    EXPECT_TRUE(r.tmrPayOrderEnabled);
    pay.raise = false;
    // Two members confirmed: the chooser decides.
    pay.payOrder = Q("PO-9");
    pay.clientIDs = Q("K-P1,K-P2");
    QStringList offered;
    r.ChooseCardID = [&](const QStringList& aIDs) {
      offered = aIDs;
      return Q("K-P2");
    };
    r.tmrPayOrderTimer();
    EXPECT_EQ(offered, QStringList({Q("K-P1"), Q("K-P2")}));
    EXPECT_EQ(r.edtID, Q("K-P2"));
    EXPECT_EQ(r.edtPassword, Q("123"));
    EXPECT_EQ(r.Focus, TReadCardRules::TFocus::OK);
    EXPECT_EQ(checkout::Int(FBill.cdsReceive, Q("F_CashType")), 1);
    EXPECT_EQ(pay.checks.value(0), Q("K-R5"));
    r.IsShowing = false;
    f.Sync();
    f.bbtnOKClick();
    return f.result() == QDialog::Accepted;
  });
  boxes.Answer(ID::YES).Answer(ID::OK);
  const bool saved = pipeline.SaveCheckOut(Q("储值卡"));
  EXPECT_TRUE(saved) << boxes.Texts().join(u'|').toStdString();
  EXPECT_EQ(One(Q("SELECT F_CLIENTID FROM T_CHECKOUT WHERE F_ID = '%1'").arg(pipeline.LastCheckOutID())), Q("K-P2"));
  EXPECT_EQ(pay.finished, QStringList{Q("PO-9")});
  SetWexoPayLibrarySource(old);
  ShopParameter = shop;
}
TEST_F(ReadCard, PayOrderConfirmedOnThePhone) { PayOrderConfirmedOnThePhone(); }
TEST_F(ReadCardOnPostgres, PayOrderConfirmedOnThePhone) { PayOrderConfirmedOnThePhone(); }

// The member code of a dialog that opens is drawn off the user-interface
// thread and shown when it is done.
TEST_F(ReadCard, MemberCodeDrawnInTheBackground) {
  const TShopWorkerQueueParameter shop = ShopParameter;
  ShopParameter.IsUseWeChatCheckout = true;
  ShopParameter.WeChatClientPayScanQRCodeURI = Q("[BASEURI]/pay?o=[OrderID]");
  TFakePay pay;
  const TWexoPayLibrarySource old = SetWexoPayLibrarySource(pay.Source());
  OpenBill(Q("K-R8"), Q("001-R109"), QString());
  {
    TReadCardForm form(FBill);
    form.Rules().IsShowing = false;
    TReadCardRequest request;
    request.IsCheckOut = request.IsVIPCard = true;
    request.ShowType = 3;
    form.Setup(request);
    for (int i = 0; i < 400 && form.imgMember->isHidden(); ++i) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    EXPECT_FALSE(form.imgMember->isHidden());
  }
  EXPECT_EQ(pay.urls.value(0).section(u'=', 1), Q("K-R8"));
  ASSERT_NE(pay.drawnOn, nullptr);
  EXPECT_NE(pay.drawnOn, QThread::currentThread());
  SetWexoPayLibrarySource(old);
  ShopParameter = shop;
}

// Polling does nothing while the shop does not check out by WeChat; a
// missing template or library is told and the timer keeps running.
TEST_F(ReadCard, PollingOffTemplateOrLibraryMissing) {
  const TShopWorkerQueueParameter shop = ShopParameter;
  TFakePay pay;
  const TWexoPayLibrarySource old = SetWexoPayLibrarySource(pay.Source());
  TReadCardRules r(FBill);
  r.FormCreate();
  r.IsShowing = true;
  r.rbCheckCheckoutCode = r.rbCheckCheckoutCodeVisible = true;
  ShopParameter.IsUseWeChatCheckout = false;
  r.tmrPayOrderTimer();
  EXPECT_TRUE(pay.checks.isEmpty());
  EXPECT_TRUE(r.tmrPayOrderEnabled);
  // The template missing: told so, no code.
  ShopParameter.IsUseWeChatCheckout = true;
  ShopParameter.WeChatClientPayScanQRCodeURI.clear();
  QImage bitmap;
  boxes.Answer(ID::OK);
  EXPECT_FALSE(CreateMemberQRCode(r, bitmap));
  EXPECT_EQ(boxes.Texts().value(0), Q("参数 WeChatClientPayScanQRCodeURI未设置,请检查"));
  // No library: told so at the build and at each tick.
  SetWexoPayLibrarySource([] { return std::unique_ptr<TWexoPayLibrary>(); });
  ShopParameter.WeChatClientPayScanQRCodeURI = Q("x");
  boxes.Answer(ID::OK).Answer(ID::OK);
  EXPECT_FALSE(CreateMemberQRCode(r, bitmap));
  r.tmrPayOrderTimer();
  EXPECT_EQ(boxes.Texts().value(2), WexoPayMissingText);
  EXPECT_TRUE(r.tmrPayOrderEnabled);
  SetWexoPayLibrarySource(old);
  ShopParameter = shop;
}

// A card that holds only its number: "yes" to the system's balance writes
// the card its whole content and enters the member; "no" opens the
// replacement window for him (money entry open, card write disabled) and
// enters nobody.
void ReadCard::NumberOnlyCardConfirmedOrReplaced() {
  SystemParameter.IsMoneySaveCard = 1;
  SystemParameter.IsSaveDataToICCard = 2;
  Member(Q("K-N1"));
  SimulatedCardReader().PutCard(TSimulatedCard::BlankMifare(0x5A5A0002));
  {
    TICardReader reader;
    ASSERT_TRUE(reader.WriteEncryptAsciiData(Q("K-N1"), QString()));
    ASSERT_TRUE(reader.WriteAsciiData(Q("K-N1")));
  }
  const QString question = Q("此卡号[K-N1]在电脑中保存的余额为[100]元,请在原系统核对卡上保存的余额是否相符?\r"
                             "相符请按[是]继续,不相符则按[否]换卡后再操作");
  FillCardChangeWindow(ModuleRegistry());
  QString caption, outgoing;
  bool cardWriteEnabled = true, moneyEnabled = false;
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<TCardChangeEdiTForm*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    caption = w->windowTitle();
    outgoing = w->dbeClientId->text();
    cardWriteEnabled = w->IsSaveDataInCard->isEnabled();
    moneyEnabled = w->dbeMoney->isEnabled();
    w->reject();
  });
  {
    TReadCardForm form(FBill);
    form.Rules().IsShowing = false;
    boxes.Answer(ID::NO);
    form.bbtnReadICardClick();
    EXPECT_EQ(boxes.Texts(), QStringList{question});
    EXPECT_EQ(caption, Q("换卡"));
    EXPECT_EQ(outgoing, Q("K-N1"));
    EXPECT_FALSE(cardWriteEnabled);
    EXPECT_TRUE(moneyEnabled);
    EXPECT_FALSE(form.Rules().ICardContentItems.has_value());
    EXPECT_FALSE(checkout::HasRow(CurrentBillSession()->cdsClient));
  }
  ModuleRegistry().Empty<TCardChangeWindow>();
  boxes.Clear();
  TReadCardForm form(FBill);
  form.Rules().IsShowing = false;
  boxes.Answer(ID::YES);
  form.bbtnReadICardClick();
  EXPECT_EQ(boxes.Texts(), QStringList{question});
  EXPECT_EQ(form.Rules().edtID, Q("K-N1"));
  EXPECT_TRUE(checkout::HasRow(CurrentBillSession()->cdsClient));
  const QStringList lines = CardLines();
  ASSERT_EQ(lines.size(), 19);
  EXPECT_EQ(lines[0], Q("K-N1"));
  EXPECT_EQ(lines[2], Q("123"));
  EXPECT_EQ(lines[6], Q("100"));
  EXPECT_EQ(Balance(Q("K-N1")), Currency(100));
}
TEST_F(ReadCard, NumberOnlyCardConfirmedOrReplaced) { NumberOnlyCardConfirmedOrReplaced(); }
TEST_F(ReadCardOnPostgres, NumberOnlyCardConfirmedOrReplaced) { NumberOnlyCardConfirmedOrReplaced(); }

// The cloud member service (EnableOnlineMemberService): the member typed,
// found by a search with the pick list, refused by an empty check value,
// counted by the cloud's swipes, and confirmed by a pay order the cloud
// reports; the recharge arrears come from the cloud too.
TEST_F(ReadCard, CloudMemberService) {
  const TShopWorkerQueueParameter shop = ShopParameter;
  TCloudPeer cloud;
  const TCloudShopOnServer cloudShop = UseCloudMemberService(cloud);
  for (const char* id : {"K-C1", "K-C2"})
    cloud.Put(Q("members"), QJsonObject{{"id", id}, {"name", QString(Q("云") + id)}, {"state", "正常"},
                                         {"cancostmoney", 160}, {"shopid", "001"}, {"password", Cipher(Q("123"))},
                                         {"rebate", 100}, {"serverebate", 100}, {"goodsrebate", 100}});
  {
    TReadCardRules r(FBill);
    Loaded(r, Q("K-C1"));
    EXPECT_EQ(checkout::Str(CurrentBillSession()->cdsClient, Q("F_NAME")), Q("云K-C1"));
    EXPECT_EQ(checkout::Money(CurrentBillSession()->cdsClient, Q("F_CANCOSTMONEY")), Currency(160));
    EXPECT_EQ(r.CalcRealCanCostMoney(), Currency(160) - Currency::fromDouble(88.5));
    // A search naming both members drops the pick list.
    r.edtID = Q("云");
    EXPECT_FALSE(r.LoadMember());
    EXPECT_TRUE(r.PickListVisible);
    ASSERT_TRUE(r.cdsPick);
    EXPECT_EQ(r.cdsPick->RecordCount(), 2);
    // An empty check value is named as such.
    ShopParameter.IsCompelVerificationClinetCanMoney = true;
    r.edtID = Q("K-C2");
    boxes.Answer(ID::OK);
    EXPECT_FALSE(r.LoadMember());
    EXPECT_EQ(boxes.Texts().constLast(), Q("会员余额校验出错,余额校验码为空!"));
    ShopParameter.IsCompelVerificationClinetCanMoney = false;
    // The cloud counts four swipes today.
    Loaded(r, Q("K-C1"));
    ShopParameter.ClientOneDayUseCount = 4;
    UserPopedom[259] = u'0';
    boxes.Answer(ID::OK);
    EXPECT_FALSE(r.CheckClientUseCount(Q("K-C1")));
    UserPopedom[259] = u'6';
    ShopParameter.ClientOneDayUseCount = 0;
  }
  bool askedByID = false, searched = false, counted = false;
  for (const TWebPeer::Request& q : cloud.Peer().Requests()) {
    askedByID = askedByID || q.path.find("client/id/K-C1") != std::string::npos;
    searched = searched || q.path.find("client/search/") != std::string::npos;
    counted = counted || q.path.find("client/clientUseCount/clientId/K-C1") != std::string::npos;
  }
  EXPECT_TRUE(askedByID && searched && counted);
  // The pay order of the bill, confirmed on the phone, enters its member.
  ShopParameter.IsUseWeChatCheckout = true;
  OpenBill(Q("K-R7"), Q("001-R108"), QString());
  TReadCardRules r(FBill);
  r.FormCreate();
  r.IsCheckOut = r.IsVIPCard = true;
  r.SetShowType(3);
  r.InitCodeChoice();
  r.IsShowing = true;
  EXPECT_EQ(TQuornaPayOrder().GetClientCheckout(Q("K-R7"), 0), Q("null"));
  r.tmrPayOrderTimer();
  EXPECT_TRUE(r.edtID.isEmpty());
  cloud.Put(Q("payOrders"), QJsonObject{{"orderId", "K-R7"}, {"clientId", "K-C2"}});
  r.tmrPayOrderTimer();
  EXPECT_EQ(r.edtID, Q("K-C2"));
  EXPECT_EQ(r.edtPassword, Q("123"));
  EXPECT_EQ(checkout::Int(FBill.cdsReceive, Q("F_CashType")), 1);
  // A tick the cloud cannot answer is only logged; the timer goes on.
  ResetQuornaToken();
  EXPECT_NO_THROW(r.tmrPayOrderTimer());
  EXPECT_TRUE(r.tmrPayOrderEnabled);
  ShopParameter = shop;
}

// A member's finger in place of his password: the matched finger gives the
// password and keeps the edit disabled; giving the finger up needs right
// 291; a member without enrolled fingers types. The background search's
// find enters its member with his password.
void ReadCard::FingerInPlaceOfThePassword() {
  const TShopWorkerQueueParameter shop = ShopParameter;
  ShopParameter.IsUseClientFingerPrints = true;
  Member(Q("K-F1"));
  Member(Q("K-F2"));
  Sql(Q("INSERT INTO T_CLIENTFINGERPLATE (F_ID, F_CLIENTID, F_FINGER, F_FINGERPRINT) VALUES ('K-1', 'K-F1', '右手食指', '%1')")
          .arg(FingerHasher().Encrypt(Q("FP-K1"))));
  SimulatedFingerReader()->Attach();
  FillReadCardWindow(ModuleRegistry());
  auto enter = [](TReadCardRules& r, const QString& id) {
    r.FormCreate();
    r.IsShowing = false;
    r.IsCheckOut = r.IsVIPCard = r.IsCheckOutRequestPassWord = true;
    r.SetShowType(3);
    r.KeydownDatetime = 1;
    r.Tick = [] { return qint64(2); };
    r.edtID = id;
    r.edtIDExit(true);
  };
  {
    TReadCardRules r(FBill);
    QTimer::singleShot(0, [] { SimulatedFingerReader()->Capture(Q("FP-K1")); });
    enter(r, Q("K-F1"));
    EXPECT_EQ(r.edtPassword, Q("123"));
    EXPECT_FALSE(r.edtPasswordEnabled);
  }
  auto giveUp = [] {
    QTimer::singleShot(0, [] {
      auto* w = qobject_cast<TClientFingerVerifyForm*>(QApplication::activeModalWidget());
      ASSERT_NE(w, nullptr);
      w->lbAbort->click();
    });
  };
  {
    UserPopedom[290] = u'0';
    TReadCardRules r(FBill);
    giveUp();
    boxes.Answer(ID::OK);
    enter(r, Q("K-F1"));
    EXPECT_EQ(boxes.Texts().constLast(), Q("您没有在启用会员指纹验证时手工输入密码的权限."));
    EXPECT_FALSE(r.edtPasswordEnabled);
    UserPopedom[290] = u'6';
    giveUp();
    enter(r, Q("K-F1"));
    EXPECT_TRUE(r.edtPasswordEnabled);
    EXPECT_TRUE(r.edtPassword.isEmpty());
  }
  {
    TReadCardRules r(FBill);
    enter(r, Q("K-F2"));
    EXPECT_TRUE(r.edtPasswordEnabled);
    EXPECT_TRUE(r.edtPassword.isEmpty());
    r.FingerFound(Q("K-F1"));
    EXPECT_EQ(r.edtID, Q("K-F1"));
    EXPECT_EQ(r.edtPassword, Q("123"));
    EXPECT_EQ(r.Focus, TReadCardRules::TFocus::OK);
  }
  SimulatedFingerReader()->Detach();
  Sql(Q("DELETE FROM T_CLIENTFINGERPLATE WHERE F_CLIENTID LIKE 'K-%'"));
  ShopParameter = shop;
}
TEST_F(ReadCard, FingerInPlaceOfThePassword) { FingerInPlaceOfThePassword(); }
TEST_F(ReadCardOnPostgres, FingerInPlaceOfThePassword) { FingerInPlaceOfThePassword(); }
