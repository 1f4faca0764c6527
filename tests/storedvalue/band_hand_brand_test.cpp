// Consumption cards spent through hand tags and in one swipe, against the
// in-process server: the deductions of the binding's and the quick sale's
// line, a card bound to a tag, billed, checked out and unbound, a sub card
// within its master's limits, tags exchanged, quick sales saved or refused
// and two workstations charging one card at once.
#include <QGroupBox>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <thread>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "storedvalue/expensecards/band_hand_brand.h"
#include "storedvalue/expensecards/forms/band_hand_brand_form.h"
#include "storedvalue/expensecards/forms/expense_card_manage_form.h"
#include "storedvalue/expensecards/forms/fast_consume_form.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QLineEdit>
#include <QCheckBox>
#include <QLabel>
#include "tests/storedvalue/storedvalue_fixture.h"
#include "tests/support/app_server_fixture.h"

namespace {

Currency M(const char* s) { return Currency::parse(QString::fromLatin1(s)); }

TEST(CardBillDeduction, BindingTakesTheFirstTicketOrTheTypeUpToTheBill) {
  const TTicketTypeChoice none, type{Q("T1"), Q("十元券"), Currency(10)}, big{Q("T2"), Q("百元券"), Currency(100)};
  struct {
    const char* gathering;
    std::vector<Currency> tickets;
    const TTicketTypeChoice* type;
    const char* deduction;
  } cases[] = {
      {"50", {}, &none, "0"},
      {"50", {}, &type, "10"},
      {"50", {}, &big, "50"},                                 // never below 0
      {"50", {Currency(30), Currency(30)}, &type, "30"},      // only the first ticket, the type dropped
      {"50", {Currency(80)}, &none, "50"},                    // a ticket worth more than the bill
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deduction);
    EXPECT_EQ(BindTicketDeduction(M(c.gathering), c.tickets, *c.type), M(c.deduction));
  }
}

TEST(CardBillDeduction, QuickSaleTakesOneTicketPerUnitAndAReturnNeverPaysBackMore) {
  const TTicketTypeChoice none, type{Q("T1"), Q("十元券"), Currency(10)};
  const std::vector<Currency> three{Currency(30), Currency(120), Currency(30)};
  struct {
    int amount;
    const char* price;
    std::vector<Currency> tickets;
    const TTicketTypeChoice* type;
    const char* lineSum;
  } cases[] = {
      {2, "100", three, &none, "70"},    // two rows: 30 + 100 (up to the price)
      {5, "100", three, &none, "340"},   // all three rows
      {1, "100", {}, &type, "90"},
      {-1, "100", {}, &type, "0"},       // the deduction equals the negative bill
      {-2, "100", three, &none, "0"},    // one row, bounded by the line's sum
      {-2, "100", {}, &none, "-200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    TCardBillLine line{Q("G"), c.amount, M(c.price)};
    line.deduction = FastConsumeTicketDeduction(c.amount, line.price, c.tickets, *c.type);
    EXPECT_EQ(line.Sum(), M(c.lineSum));
    const Currency low = std::min(line.Gathering(), Currency()), high = std::max(line.Gathering(), Currency());
    EXPECT_TRUE(line.Sum() >= low && line.Sum() <= high);
  }
}

TEST(CardBillDeduction, ReturnsNeedTheirRightsAndStayWithinTheLimit) {
  const TQuantityRights none, one{true, false}, both{true, true};
  struct {
    int amount;
    const char* price;
    bool package;
    const TQuantityRights* rights;
    const char* refusal;
  } cases[] = {
      {3, "100", false, &none, ""},
      {-1, "100", false, &none, "您没有权限进行退消费操作!"},
      {-1, "100", false, &one, ""},
      {-2, "100", false, &one, "您没有权限进行改负数量退消费操作!"},
      {-2, "100", true, &both, "您不能对套票项目进行改负数量退消费操作!"},
      {-50, "100", false, &both, ""},
      {-51, "100", false, &both, "您退消费的累计金额已大于5000,禁止操作,请检查!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(CheckFastConsumeQuantity(c.amount, M(c.price), c.package, *c.rights), Q(c.refusal));
  }
}

TEST(CardBillDeduction, ThePickerFindsGoodsByNumberOrSpellCode) {
  TClientDataSet goods;
  for (const char* f : {"F_ID", "F_ShowID", "F_NAME", "F_NAMEABC"}) goods.FieldDefs().Add(Q(f), ftString, 100);
  goods.CreateDataSet();
  goods.AppendRecord({Variant(Q("G1")), Variant(Q("901")), Variant(Q("足浴")), Variant(Q("ZY"))});
  goods.AppendRecord({Variant(Q("G2")), Variant(Q("902")), Variant(Q("绿茶")), Variant(Q("LC"))});
  goods.AppendRecord({Variant(Q("G3")), Variant(Q("9'3")), Variant(Q("可乐")), Variant(Q("KL"))});
  struct {
    const char* text;
    const char* ids;
  } cases[] = {{"", "G1,G2,G3"}, {"90", "G1,G2"}, {"zy", "G1"}, {"Lc", "G2"}, {"'", "G3"}, {"x", ""}};
  for (const auto& c : cases) {
    QStringList ids;
    for (const auto& [id, label] : PickGoods(&goods, Q(c.text))) ids << id;
    EXPECT_EQ(ids.join(u','), Q(c.ids)) << c.text;
  }
  EXPECT_FALSE(goods.Filtered());
}

// The shop's cards and tags: C1 (300.00) with its hidden tag, a sub card S1
// of C1 limited to 50.00, a disabled card D1, guest tags H1..H3 and an item.
class HandTagServer : public StoredValueTest {
 protected:
  void SetUp() override {
    StoredValueTest::SetUp();
    Sql(Q("DELETE FROM T_ExpenseCard; DELETE FROM T_MASTERSLAVERELATION; DELETE FROM T_HANDBRAND;"
          "DELETE FROM T_RECEIVE; DELETE FROM T_CONSUME; DELETE FROM T_EXPENSECARDCHECKOUT; DELETE FROM T_TICKET;"
          "DELETE FROM T_PACKAGETICKETISSUING; DELETE FROM T_TICKETTYPEGOODS; DELETE FROM T_GOODS WHERE F_ID = 'HG1';"
          "INSERT INTO T_GOODS (F_ID, F_SHOWID, F_NAME, F_PRICE) VALUES ('HG1', '901', '足浴', 50);"
          "INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_INTERNALCARDID, F_TYPE, F_STATE, F_CANCOSTMONEY, F_CURRENTUSEDMONEY,"
          " F_SUPPLEMENTTOTALMONEY, F_IsAvaliable, F_Version, F_UniqueCode, F_SHOPID) VALUES"
          " ('E1', 'C1', 'IC1', '散客', '可用', 300, 0, 300, 1, 0, 'U1', '001'),"
          " ('E2', 'S1', 'IS1', '散客', '可用', 0, 0, 0, 1, 0, 'U1', '001'),"
          " ('E3', 'D1', 'ID1', '散客', '禁用', 500, 0, 0, 1, 0, '', '001');"
          "INSERT INTO T_MASTERSLAVERELATION (F_ID, F_MasterCARDID, F_SlaveCARDID, F_LimitMoney) VALUES"
          " ('M1', 'C1', 'C1', 999999), ('M2', 'C1', 'S1', 50);"
          "INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_STATE, F_TYPE, F_ISHIDE) VALUES"
          " ('K1', 'C1', '001', '空闲', '随意', 1), ('K2', 'S1', '001', '空闲', '随意', 1),"
          " ('K3', 'D1', '001', '空闲', '随意', 1), ('T1', 'H1', '001', '空闲', '随意', 0),"
          " ('T2', 'H2', '001', '空闲', '随意', 0), ('T3', 'H3', '001', '空闲', '随意', 0);"));
    Billing().Clear();
  }
  static TBillingRows& Billing() {
    static TBillingRows rows;
    return rows;
  }
  // The billing datasets of one line of HG1 at 50.00 on the tag (or card).
  static void Rows(int amount, const char* sum, const QString& tag, const QString& ticketType = QString()) {
    Billing().Clear();
    TCardBillLine line{Q("HG1"), amount, Currency(50)};
    line.deduction = line.Gathering() - M(sum);
    Billing().Append(line, tag, ticketType);
  }
  static Currency Money(const char* sql) { return Currency::parse(One(Q(sql))); }
  struct TAnswer {
    int errors = -1;
    QString message;
  };
  static TAnswer Bind(const char* card, const char* tagID, int amount = 2, const char* sum = "100",
                      const Variant& tickets = Variant(), const QString& ticketType = QString()) {
    Rows(amount, sum, Q(tagID), ticketType);
    TAnswer a;
    TExpenseCardRuleClient().BillingByHandBrandId(Q(card), Q(tagID), Billing().Consumption()->Data(),
                                                  Billing().UserInfo()->Data(), tickets, a.errors, a.message);
    return a;
  }
  static TAnswer Unbind(const char* tagID) {
    Rows(1, "50", Q(tagID));
    TAnswer a;
    TExpenseCardRuleClient().CheckOutByHandBrandId(Q(tagID), Billing().UserInfo()->Delta(), a.errors, a.message);
    return a;
  }
  static TAnswer Direct(const char* card, const char* tag, int amount, const char* sum, const Variant& tickets = Variant(),
                        const QString& ticketType = QString()) {
    Rows(amount, sum, Q(tag), ticketType);
    TAnswer a;
    TExpenseCardRuleClient().SaveDirectOrderByExpenseCard(Q(card), Billing().Consumption()->Data(),
                                                          Billing().UserInfo()->Data(), tickets, a.errors, a.message);
    return a;
  }
  static QString Card(const char* card) {
    return One(Q("SELECT CAST(F_CANCOSTMONEY AS TEXT) || '|' || CAST(F_CURRENTUSEDMONEY AS TEXT) FROM T_ExpenseCard "
                 "WHERE F_CARDID = '%1'").arg(Q(card)));
  }
};

TEST_F(HandTagServer, ATagIsBoundBilledCheckedOutFromItsCardAndReleased) {
  TAnswer bound = Bind("C1", "T1");
  ASSERT_EQ(bound.errors, 0) << bound.message.toStdString();
  const QString bill = bound.message;
  EXPECT_EQ(One(Q("SELECT F_HANDBRANDID || '|' || F_ExpenseCardID || '|' || F_ExpenseCardCode FROM T_RECEIVE WHERE F_ID = '%1'")
                    .arg(bill)),
            Q("T1|C1|U1"));
  EXPECT_EQ(One(Q("SELECT F_BindExpenseCardID || '|' || F_STATE FROM T_HANDBRAND WHERE F_ID = 'T1'")), Q("C1|占用"));
  EXPECT_EQ(Money("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_CARDID = 'C1'"), Currency(300));  // billed, not paid

  // The manager's and the window's lists see the binding.
  TClientDataSet bands;
  bands.SetData(THandBrandRuleClient().GetAllByBanding(Q("001")));
  EXPECT_EQ(bands.RecordCount(), 1);
  EXPECT_EQ(Bind("C1", "T1").message, Q("手牌已经和消费卡[C1]绑定,\r不能重复绑定"));
  ASSERT_EQ(Bind("C1", "T2", 1, "50").errors, 0);
  bands.SetData(THandBrandRuleClient().GetBandByHandBrand(Q("H2")));
  EXPECT_EQ(bands.RecordCount(), 2);
  EXPECT_EQ(Bind("C1", "K1").message, Q("手牌[C1]不是浴场手牌!"));
  EXPECT_EQ(Bind("D1", "T3").message, Q("消费卡[D1]已禁用,不能消费!"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_RECEIVE")), Q("2"));

  TAnswer out = Unbind("T1");
  ASSERT_EQ(out.errors, 0) << out.message.toStdString();
  EXPECT_EQ(Card("C1"), Q("200|100"));
  EXPECT_EQ(One(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = '%1'").arg(bill)), out.message);
  EXPECT_EQ(One(Q("SELECT F_ExpenseCardID || '|' || CAST(F_GATHERINGSUM AS TEXT) FROM T_EXPENSECARDCHECKOUT WHERE F_ID = '%1'")
                    .arg(out.message)),
            Q("C1|100"));
  EXPECT_EQ(One(Q("SELECT COALESCE(F_BindExpenseCardID, '') || '|' || F_STATE FROM T_HANDBRAND WHERE F_ID = 'T1'")), Q("|空闲"));
  EXPECT_EQ(Unbind("T1").message, Q("手牌未和任何消费卡绑定,不需要解绑"));
  EXPECT_EQ(Card("C1"), Q("200|100"));
  // The manager's list of the card's lines.
  TClientDataSet lines;
  lines.SetData(TConsumeRuleClient().GetInExpenseCardID(Q("C1")));
  EXPECT_EQ(lines.RecordCount(), 2);
}

TEST_F(HandTagServer, ASubCardPaysFromItsMasterWithinItsLimit) {
  ASSERT_EQ(Bind("S1", "T1", 2, "100").errors, 0);
  const TAnswer refused = Unbind("T1");
  EXPECT_EQ(refused.message, Q("消费卡[S1]超出限制金额50.00!"));
  // Nothing moved: the tag stays bound with its open bill.
  EXPECT_EQ(Card("C1"), Q("300|0"));
  EXPECT_EQ(One(Q("SELECT F_BindExpenseCardID FROM T_HANDBRAND WHERE F_ID = 'T1'")), Q("S1"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_RECEIVE WHERE F_CHECKOUTID IS NULL")), Q("1"));

  ASSERT_EQ(Bind("S1", "T2", 1, "50").errors, 0);
  ASSERT_EQ(Unbind("T2").errors, 0);
  EXPECT_EQ(Card("C1"), Q("250|50"));
  EXPECT_EQ(Card("S1"), Q("0|0"));
}

// A member's card (M1) holds no money: it and its sub cards (S4 without
// limit, S5 within 30.00) spend the member's stored value, less what the
// card holds back, and each checkout writes the member's balance row.
class MemberCards : public HandTagServer {
 protected:
  void SetUp() override {
    HandTagServer::SetUp();
    AddMember(Q("SVM1"), Q("1000"));
    Sql(Q("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_INTERNALCARDID, F_NAME, F_TYPE, F_STATE, F_CANCOSTMONEY,"
          " F_CURRENTUSEDMONEY, F_SUPPLEMENTTOTALMONEY, F_IsAvaliable, F_Version, F_UniqueCode, F_SHOPID) VALUES"
          " ('E4', 'SVM1', 'ISVM1', '会员SVM1', '会员', '可用', 0, 0, 0, 1, 0, 'U4', '001'),"
          " ('E5', 'S4', 'IS4', '小周', '散客', '可用', 0, 0, 0, 1, 0, 'U4', '001'),"
          " ('E6', 'S5', 'IS5', NULL, '散客', '可用', 0, 0, 0, 1, 0, 'U4', '001');"
          "INSERT INTO T_MASTERSLAVERELATION (F_ID, F_MasterCARDID, F_SlaveCARDID, F_LimitMoney) VALUES"
          " ('M3', 'SVM1', 'S4', 999999), ('M4', 'SVM1', 'S5', 30);"
          "INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_STATE, F_TYPE, F_ISHIDE) VALUES"
          " ('K4', 'SVM1', '001', '空闲', '随意', 1), ('K5', 'S4', '001', '空闲', '随意', 1);"));
  }
  void Spending();
};

void MemberCards::Spending() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  auto sql = [](const char* s) { Sql(Q(s)); };
  auto money = [](const char* s) { return Currency::parse(One(Q(s))); };
  const auto balance = [&] { return money("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SVM1'"); };

  const TAnswer sale = Direct("S4", "S4", 1, "50");
  ASSERT_EQ(sale.errors, 0) << sale.message.toStdString();
  EXPECT_EQ(balance(), Currency(950));
  EXPECT_EQ(One(Q("SELECT F_ACTION || '|' || F_KEYID || '|' || F_MEMBERID || '|' || F_USERID FROM T_MONEYLOG")),
            Q("刷卡消费|") + sale.message + Q("|SVM1|管理员"));
  EXPECT_EQ(money("SELECT F_OLDMONEY FROM T_MONEYLOG"), Currency(1000));
  EXPECT_EQ(money("SELECT F_CURMONEY FROM T_MONEYLOG"), Currency(950));
  EXPECT_TRUE(CheckVerificationWord(Q("SVM1"), Q("950"),
                                    One(Q("SELECT F_VerificationWord FROM T_CLIENT WHERE F_ID = 'SVM1'")),
                                    VerificationKey()));
  // The takings journal cannot delete or edit the card's checkout: it would
  // drop the bill and keep the money taken.
  for (const bool change : {false, true}) {
    int errors = -1;
    QString message;
    TCheckOutRuleClient().DeleteByID(change, sale.message, Q("管理员"), Q("001"), errors, message);
    EXPECT_NE(errors, 0);
    EXPECT_EQ(message, Q("结账单[%1]是消费卡结账,不允许改单或删单!").arg(sale.message));
  }
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_RECEIVE WHERE F_CHECKOUTID = '%1'").arg(sale.message)), Q("1"));
  EXPECT_EQ(balance(), Currency(950));
  // The cards themselves keep no money.
  EXPECT_EQ(money("SELECT SUM(F_CANCOSTMONEY) + SUM(F_CURRENTUSEDMONEY) FROM T_ExpenseCard WHERE F_UniqueCode = 'U4'"),
            Currency());

  // The member's own card, a tag bound to a sub card checked out, a return.
  ASSERT_EQ(Direct("SVM1", "SVM1", 2, "100").errors, 0);
  ASSERT_EQ(Bind("S4", "T1", 1, "50").errors, 0);
  EXPECT_EQ(balance(), Currency(850));  // billed, not paid
  ASSERT_EQ(Unbind("T1").errors, 0);
  ASSERT_EQ(Direct("S4", "S4", -1, "-50").errors, 0);
  EXPECT_EQ(balance(), Currency(850));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_MEMBERID = 'SVM1'")), Q("4"));

  // Nobody spends more than the member holds, less what the card holds back.
  sql("UPDATE T_ExpenseCard SET F_CURRENTUSEDMONEY = 800 WHERE F_CARDID = 'SVM1'");
  struct {
    const char *card;
    int amount;
    const char *sum, *refusal;
  } refused[] = {
      {"S4", 2, "100", "消费卡[SVM1]余额不足! 可用余额50.00, 本次消费100.00"},
      {"SVM1", 2, "100", "消费卡[SVM1]余额不足! 可用余额50.00, 本次消费100.00"},
      {"S5", 1, "50", "消费卡[S5]超出限制金额30.00!"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.refusal);
    const TAnswer a = Direct(r.card, r.card, r.amount, r.sum);
    EXPECT_NE(a.errors, 0);
    EXPECT_EQ(a.message, Q(r.refusal));
  }
  ASSERT_EQ(Direct("S4", "S4", 1, "50").errors, 0);
  EXPECT_EQ(balance(), Currency(800));
  sql("UPDATE T_ExpenseCard SET F_CURRENTUSEDMONEY = 0 WHERE F_CARDID = 'SVM1';"
      "UPDATE T_CLIENT SET F_STATE = '停用' WHERE F_ID = 'SVM1'");
  EXPECT_EQ(Direct("S4", "S4", 1, "50").message, Q("会员[SVM1]已停用,不能使用卡内金额、积分或次数!"));
  EXPECT_EQ(balance(), Currency(800));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_MEMBERID = 'SVM1'")), Q("5"));

  // Two workstations spending 600.00 of the 800.00 at once, one on the
  // member's card, one on its sub card: one of them is refused.
  sql("UPDATE T_CLIENT SET F_STATE = '正常' WHERE F_ID = 'SVM1'");
  Rows(12, "600", Q("S4"));
  const Variant lines = Billing().Consumption()->Data(), user = Billing().UserInfo()->Data();
  TAnswer a, b;
  auto sell = [&](const char* card, TAnswer* out) {
    TExpenseCardRuleClient().SaveDirectOrderByExpenseCard(Q(card), lines, user, Variant(), out->errors, out->message);
  };
  std::thread one(sell, "S4", &a), two(sell, "SVM1", &b);
  one.join();
  two.join();
  EXPECT_EQ((a.errors == 0) + (b.errors == 0), 1) << a.message.toStdString() << " / " << b.message.toStdString();
  EXPECT_EQ(balance(), Currency(200));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_MEMBERID = 'SVM1'")), Q("6"));
}

TEST_F(MemberCards, AMembersCardAndItsSubCardsSpendTheMembersStoredValue) { Spending(); }

// What a card can spend, as the member overview, the card change and the
// card checkout receipt read it; the card's own row stays as stored.
TEST_F(MemberCards, ACardsInfoShowsWhatItCanSpend) {
  Sql(Q("UPDATE T_ExpenseCard SET F_CURRENTUSEDMONEY = 200 WHERE F_CARDID = 'SVM1'"));
  struct {
    const char *card, *balance, *name;
  } cases[] = {
      {"SVM1", "800", "会员SVM1"},  // the member's 1000.00 less 200.00 held back
      {"S4", "800", "SVM1子卡(小周)"},
      {"S5", "800", "SVM1子卡"},
      {"C1", "300", ""},  // a guest's card as stored
      {"S1", "300", "C1子卡"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    TClientDataSet info;
    info.SetData(TExpenseCardRuleClient().GetExpenseCardInfoByCardID(Q(c.card)));
    ASSERT_EQ(info.RecordCount(), 1);
    EXPECT_EQ(info.FieldByName(Q("F_CANCOSTMONEY"))->AsCurrency(), M(c.balance));
    EXPECT_EQ(info.FieldByName(Q("F_NAME"))->AsString(), Q(c.name));
  }
  // The manager's usable list and its search show the same for a member's
  // card; the other cards show their own balances.
  for (const bool search : {false, true}) {
    SCOPED_TRACE(search ? "search" : "list");
    TClientDataSet list;
    list.SetData(search ? TExpenseCardRuleClient().GetVByCardIDAndState(Q("SVM1"), Q("可用"))
                        : TExpenseCardRuleClient().GetVAllByState(Q("001"), Q("可用")));
    EXPECT_EQ(list.FieldDefs().IndexOf(Q("F_MemberMoney")), -1);
    QStringList shown;
    for (list.First(); !list.Eof(); list.Next())
      shown << list.FieldByName(Q("F_CARDID"))->AsString() + u':' + list.FieldByName(Q("F_CANCOSTMONEY"))->AsCurrency().toString();
    EXPECT_EQ(shown.join(u','), search ? Q("SVM1:800") : Q("C1:300,S1:0,S4:0,S5:0,SVM1:800"));
  }
  TClientDataSet stored;
  stored.SetData(TExpenseCardRuleClient().GetByCardID(Q("SVM1")));
  EXPECT_EQ(stored.FieldByName(Q("F_CANCOSTMONEY"))->AsCurrency(), Currency());
  TClientDataSet none;
  none.SetData(TExpenseCardRuleClient().GetExpenseCardInfoByCardID(Q("X9")));
  EXPECT_EQ(none.RecordCount(), 0);
}

// A checkout paid from the member's stored value is the member's: the
// member overview's history lists its lines beside the balance-log row
// that names it, and the checkout holds what it came to and the balance
// left. A guest's card checkout holds no member.
TEST_F(MemberCards, AMembersCardCheckoutIsInTheMembersHistory) {
  const TAnswer sale = Direct("S4", "S4", 2, "100");
  ASSERT_EQ(sale.errors, 0) << sale.message.toStdString();
  TClientDataSet history;
  history.SetData(TClientRuleClient().GetUnionCourse(Q("2000-01-01 00:00:00"), Q("3000-01-01 00:00:00"), Q("SVM1")));
  ASSERT_EQ(history.RecordCount(), 1);
  EXPECT_EQ(history.FieldByName(Q("F_CheckoutID"))->AsString(), sale.message);
  EXPECT_EQ(history.FieldByName(Q("F_SUM"))->AsCurrency(), Currency(100));
  EXPECT_EQ(One(Q("SELECT F_KEYID FROM T_MONEYLOG WHERE F_MEMBERID = 'SVM1'")), sale.message);
  EXPECT_EQ(One(Q("SELECT F_CLIENTID || '|' || CAST(F_CONSUME AS TEXT) || '|' || CAST(F_GATHERINGSUM AS TEXT) || '|' || "
                  "CAST(F_CLIENTCANCOSTMONEY AS TEXT) || '|' || F_ExpenseCardID FROM T_CHECKOUT WHERE F_ID = '%1'")
                    .arg(sale.message)),
            Q("SVM1|100|100|900|S4"));
  const TAnswer guest = Direct("C1", "C1", 1, "50");
  ASSERT_EQ(guest.errors, 0) << guest.message.toStdString();
  EXPECT_EQ(One(Q("SELECT COALESCE(F_CLIENTID, '') FROM T_CHECKOUT WHERE F_ID = '%1'").arg(guest.message)), QString());
}

// The same on PostgreSQL.
class MemberCardsPostgres : public MemberCards {
 public:
  static void SetUpTestSuite() { FFixture = new TProxyFixture(nullptr, 4, {}, TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(MemberCardsPostgres, AMembersCardAndItsSubCardsSpendTheMembersStoredValue) { Spending(); }

TEST_F(HandTagServer, ABindingMovesOnlyToAFreeGuestTag) {
  ASSERT_EQ(Bind("C1", "T1").errors, 0);
  ASSERT_EQ(Bind("C1", "T2", 1, "50").errors, 0);
  struct {
    const char *from, *to, *refusal;
  } cases[] = {
      {"K1", "T3", "原手牌是非法浴场手牌, 不能换手牌操作"},
      {"T3", "T1", "原手牌未绑定, 不能换手牌操作"},
      {"T1", "K2", "新手牌非法浴场手牌, 不能换手牌操作"},
      {"T1", "T2", "新手牌未解绑, 不能换手牌操作"},
  };
  for (const auto& c : cases) {
    int errors = -1;
    QString message;
    TExpenseCardRuleClient().ChangeHandBrand(Q(c.from), Q(c.to), errors, message);
    EXPECT_GT(errors, 0);
    EXPECT_EQ(message, Q(c.refusal));
  }
  // The binding time: stamped by the binding, moved with it, cleared on release.
  EXPECT_NE(One(Q("SELECT COALESCE(CAST(F_BindDateTime AS TEXT), '') FROM T_HANDBRAND WHERE F_ID = 'T2'")), Q(""));
  Sql(Q("UPDATE T_HANDBRAND SET F_BindDateTime = '2026-03-04 05:06:07' WHERE F_ID = 'T1'"));
  int errors = -1;
  QString message;
  TClientDataSet tag;
  tag.SetData(TExpenseCardRuleClient().ChangeHandBrand(Q("T1"), Q("T3"), errors, message));
  ASSERT_EQ(errors, 0) << message.toStdString();
  EXPECT_EQ(tag.FieldByName(Q("F_BindExpenseCardID"))->AsString(), Q("C1"));
  EXPECT_EQ(One(Q("SELECT COALESCE(F_BindExpenseCardID, '') || '|' || COALESCE(CAST(F_BindDateTime AS TEXT), '') "
                  "FROM T_HANDBRAND WHERE F_ID = 'T1'")),
            Q("|"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_RECEIVE WHERE F_HANDBRANDID = 'T3'")), Q("1"));
  {
    // The manager's "在用手牌" tab shows it.
    TDialogAnswerer boxes;
    TExpenseCardManageForm form;
    form.tabs->setCurrentIndex(2);
    form.Refresh();
    QAbstractItemModel* m = form.grdHandBrand->model();
    int tagColumn = -1, timeColumn = -1;
    for (int c = 0; c < m->columnCount(); ++c) {
      const QString h = m->headerData(c, Qt::Horizontal).toString();
      if (h == Q("手牌")) tagColumn = c;
      if (h == Q("绑定时间")) timeColumn = c;
    }
    ASSERT_GE(timeColumn, 0);
    QString shown;
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, tagColumn).data().toString() == Q("H3")) shown = m->index(r, timeColumn).data().toString();
    EXPECT_TRUE(shown.contains(Q("05:06"))) << shown.toStdString();
  }
  ASSERT_EQ(Unbind("T3").errors, 0);
  EXPECT_EQ(Card("C1"), Q("200|100"));
  EXPECT_EQ(One(Q("SELECT COALESCE(CAST(F_BindDateTime AS TEXT), '') FROM T_HANDBRAND WHERE F_ID = 'T3'")), Q(""));
}

TEST_F(HandTagServer, AQuickSaleIsBilledAndPaidInOneSaveOrRefusedWhole) {
  // Swiped: the card's own number as the tag.
  TAnswer sale = Direct("C1", "C1", 2, "100");
  ASSERT_EQ(sale.errors, 0) << sale.message.toStdString();
  EXPECT_EQ(Card("C1"), Q("200|100"));
  EXPECT_EQ(One(Q("SELECT r.F_CHECKOUTID || '|' || COALESCE(r.F_HANDBRANDID, '') || '|' || CAST(c.F_GATHERINGSUM AS TEXT) "
                  "FROM T_RECEIVE r JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID")),
            sale.message + Q("||100"));
  // A return gives the money back; a guest tag bound to the card pays too.
  ASSERT_EQ(Bind("C1", "T1", 1, "50").errors, 0);
  ASSERT_EQ(Direct("C1", "T1", -1, "-50").errors, 0);
  EXPECT_EQ(Card("C1"), Q("250|50"));

  struct {
    const char *card, *tag;
    int amount;
    const char *sum, *refusal;
  } refused[] = {
      {"D1", "D1", 1, "50", "消费卡[D1]已禁用,不能消费!"},
      {"C1", "C1", 6, "300", "消费卡[C1]余额不足! 可用余额250.00, 本次消费300.00"},
      {"C1", "T2", 1, "50", "手牌未绑定消费卡,不能进行消费操作"},
      {"C1", "C1", -1, "-60", "消费金额不正确!"},  // more back than the return
      {"C1", "C1", 1, "40", "消费金额不正确!"},    // a deduction without a voucher
      {"X9", "X9", 1, "50", "消费卡[X9]不存在"},
  };
  const QString before = One(Q("SELECT COUNT(*) FROM T_RECEIVE"));
  for (const auto& r : refused) {
    SCOPED_TRACE(r.refusal);
    const TAnswer a = Direct(r.card, r.tag, r.amount, r.sum);
    EXPECT_NE(a.errors, 0);
    EXPECT_EQ(a.message, Q(r.refusal));
  }
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_RECEIVE")), before);
  EXPECT_EQ(Card("C1"), Q("250|50"));
}

TEST_F(HandTagServer, PackageTicketsOfTheCardPayTheirLineOnce) {
  Sql(Q("INSERT INTO T_TICKETTYPEGOODS (F_ID, F_TicketTypeID, F_GOODSID) VALUES ('G1', 'TT', 'HG1');"
        "INSERT INTO T_PACKAGETICKETISSUING (F_ID, F_ExpenseCardID, F_STATE) VALUES ('P1', 'C1', '正常');"
        "INSERT INTO T_TICKET (F_ID, F_TYPE, F_MONEY, F_OLDMONEY, F_PackageTicketIssuingID, F_STATE) VALUES"
        " ('V1', 'TT', 60, 60, 'P1', 0), ('V2', 'TT', 30, 30, 'P1', 0), ('V3', 'OTHER', 30, 30, 'P1', 0);"));
  TClientDataSet tickets;
  tickets.SetData(TExpenseCardRuleClient().GetPackageTicketByCardId(Q("001"), Q("K1"), Q("HG1")));
  ASSERT_EQ(tickets.RecordCount(), 2);  // V3's type covers nothing here
  // Two units: a ticket each, each paying up to the price, 80 off.
  const Currency d = FastConsumeTicketDeduction(2, Currency(50), TicketValues(&tickets), {});
  EXPECT_EQ(d, Currency(80));
  const TAnswer sale = Direct("C1", "C1", 2, "20", tickets.Data());
  ASSERT_EQ(sale.errors, 0) << sale.message.toStdString();
  EXPECT_EQ(Card("C1"), Q("280|20"));
  EXPECT_EQ(One(Q("SELECT GROUP_CONCAT(F_ID || ':' || F_STATE || ':' || CAST(F_MONEY AS TEXT), ',') FROM "
                  "(SELECT * FROM T_TICKET ORDER BY F_ID)")),
            Q("V1:1:50,V2:1:30,V3:0:30"));
  // The same tickets sent again are refused and nothing is charged.
  EXPECT_EQ(Direct("C1", "C1", 2, "20", tickets.Data()).message, Q("套票[V1]已被使用!"));
  EXPECT_EQ(Card("C1"), Q("280|20"));
  // Another card's ticket, and a sum that leaves less than the ticket pays.
  Sql(Q("INSERT INTO T_PACKAGETICKETISSUING (F_ID, F_ExpenseCardID, F_STATE) VALUES ('P9', 'S1', '正常');"
        "INSERT INTO T_TICKET (F_ID, F_TYPE, F_MONEY, F_OLDMONEY, F_PackageTicketIssuingID, F_STATE) VALUES"
        " ('V9', 'TT', 30, 30, 'P9', 0), ('V4', 'TT', 30, 30, 'P1', 0);"));
  TClientDataSet other;
  other.SetData(TExpenseCardRuleClient().GetPackageTicketByCardId(Q("001"), Q("K2"), Q("HG1")));
  ASSERT_EQ(other.RecordCount(), 1);
  EXPECT_EQ(Direct("C1", "C1", 1, "20", other.Data()).message, Q("套票[V9]不能用于此消费!"));
  tickets.SetData(TExpenseCardRuleClient().GetPackageTicketByCardId(Q("001"), Q("K1"), Q("HG1")));
  EXPECT_EQ(Direct("C1", "C1", 1, "40", tickets.Data()).message, Q("消费金额不正确!"));
  EXPECT_EQ(Card("C1"), Q("280|20"));
  EXPECT_EQ(One(Q("SELECT F_STATE FROM T_TICKET WHERE F_ID = 'V4'")), Q("0"));
  // A package held by the card's own tag pays a swiped sale.
  Sql(Q("UPDATE T_TICKET SET F_STATE = 2 WHERE F_ID = 'V4';"
        "INSERT INTO T_PACKAGETICKETISSUING (F_ID, F_HANDBRANDID, F_STATE) VALUES ('P2', 'K1', '正常');"
        "INSERT INTO T_TICKET (F_ID, F_TYPE, F_MONEY, F_OLDMONEY, F_PackageTicketIssuingID, F_STATE) VALUES"
        " ('V5', 'TT', 30, 30, 'P2', 0);"));
  tickets.SetData(TExpenseCardRuleClient().GetPackageTicketByCardId(Q("001"), Q("K1"), Q("HG1")));
  ASSERT_EQ(tickets.RecordCount(), 1);
  const TAnswer held = Direct("C1", "C1", 1, "20", tickets.Data());
  ASSERT_EQ(held.errors, 0) << held.message.toStdString();
  EXPECT_EQ(Card("C1"), Q("260|40"));
}

// A bound tag's bill keeps its voucher's part apart from what the card
// pays, so its checkout charges the card the rest alone, whether the tag
// is unbound or the bill is turned into a checkout at the cashier.
TEST_F(HandTagServer, ABoundTagsVoucherIsNotChargedToTheCard) {
  Sql(Q("INSERT INTO T_TICKETTYPEGOODS (F_ID, F_TicketTypeID, F_GOODSID) VALUES ('G1', 'TT', 'HG1');"
        "INSERT INTO T_PACKAGETICKETISSUING (F_ID, F_ExpenseCardID, F_STATE) VALUES ('P1', 'C1', '正常');"
        "INSERT INTO T_TICKET (F_ID, F_TYPE, F_MONEY, F_OLDMONEY, F_PackageTicketIssuingID, F_STATE) VALUES"
        " ('V1', 'TT', 60, 60, 'P1', 0), ('V2', 'TT', 30, 30, 'P1', 0);"));
  TClientDataSet tickets;
  tickets.SetData(TExpenseCardRuleClient().GetPackageTicketByCardId(Q("001"), Q("T1"), Q("HG1")));
  ASSERT_EQ(tickets.RecordCount(), 0);  // no card behind the tag yet
  tickets.SetData(TExpenseCardRuleClient().GetPackageTicketByCardId(Q("001"), Q("K1"), Q("HG1")));
  ASSERT_EQ(tickets.RecordCount(), 2);
  // 100.00 for two, 60.00 of it by V1: the card pays 40.00.
  ASSERT_EQ(Bind("C1", "T1", 2, "40", tickets.Data()).errors, 0);
  ASSERT_EQ(Unbind("T1").errors, 0);
  EXPECT_EQ(Card("C1"), Q("260|40"));
  // 50.00 for one, 30.00 of it by V2, checked out as the cashier does.
  tickets.SetData(TExpenseCardRuleClient().GetPackageTicketByCardId(Q("001"), Q("K1"), Q("HG1")));
  ASSERT_EQ(tickets.RecordCount(), 1);
  const TAnswer bound = Bind("C1", "T2", 1, "20", tickets.Data());
  ASSERT_EQ(bound.errors, 0) << bound.message.toStdString();
  TAnswer out;
  Rows(1, "50", QString());
  TExpenseCardRuleClient().ApplyCheckout(Q("'%1'").arg(bound.message), Billing().UserInfo()->Data(), out.errors,
                                         out.message);
  ASSERT_EQ(out.errors, 0) << out.message.toStdString();
  EXPECT_EQ(Card("C1"), Q("240|60"));
  EXPECT_EQ(One(Q("SELECT GROUP_CONCAT(F_ID || ':' || F_STATE || ':' || CAST(F_MONEY AS TEXT), ',') FROM "
                  "(SELECT * FROM T_TICKET ORDER BY F_ID)")),
            Q("V1:1:60,V2:1:30"));
}

// The vouchers a binding takes: the chosen type is a voucher of the line,
// worth the type's amount up to the bill, written used on the line so a
// checkout reads it as it reads any voucher; the server refuses a type the
// shop cannot use, a discount type and a sum that leaves another deduction.
TEST_F(HandTagServer, AChosenVoucherTypeBecomesTheLinesVoucherWorthItsAmount) {
  Sql(Q("DELETE FROM T_TICKETTYPE WHERE F_ID LIKE 'HT%';"
        "INSERT INTO T_TICKETTYPE (F_ID, F_NAME, F_MONEY, F_FACTORTYPE, F_IsStop, F_ShopID) VALUES"
        " ('HT10', '十元券', 10, 0, 0, '001'), ('HT100', '百元券', 100, 0, 0, NULL), ('HTD', '九折券', 90, 2, 0, NULL),"
        " ('HTS', '停用券', 10, 0, 1, NULL), ('HTO', '他店券', 10, 0, 0, '002');"));
  const TAnswer bound = Bind("C1", "T1", 2, "90", Variant(), Q("HT10"));
  ASSERT_EQ(bound.errors, 0) << bound.message.toStdString();
  EXPECT_EQ(One(Q("SELECT t.F_TYPE || '|' || CAST(t.F_OLDMONEY AS INTEGER) || '|' || CAST(t.F_MONEY AS INTEGER) || '|' || "
                  "t.F_STATE || '|' || t.F_RECEIVEID || '|' || CAST(c.F_TICKETMONEY AS INTEGER) FROM T_TICKET t "
                  "JOIN T_CONSUME c ON c.F_ID = t.F_CONSUMEID")),
            Q("HT10|10|10|1|%1|10").arg(bound.message));
  // Turned into a checkout at the cashier, the bill is not refused for it.
  TAnswer out;
  Rows(1, "50", QString());
  TExpenseCardRuleClient().ApplyCheckout(Q("'%1'").arg(bound.message), Billing().UserInfo()->Data(), out.errors,
                                         out.message);
  ASSERT_EQ(out.errors, 0) << out.message.toStdString();
  EXPECT_EQ(Card("C1"), Q("210|90"));
  // A type worth more than the bill takes the whole bill.
  ASSERT_EQ(Bind("C1", "T2", 1, "0", Variant(), Q("HT100")).errors, 0);
  ASSERT_EQ(Unbind("T2").errors, 0);
  EXPECT_EQ(Card("C1"), Q("210|90"));

  struct {
    const char *sum, *type, *refusal;
  } refused[] = {
      {"100", "HT10", "消费金额不正确!"},  // the voucher taken off nothing
      {"80", "HT10", "消费金额不正确!"},   // more than the voucher
      {"90", "HTD", "消费券类型[九折券]是折扣券,不能抵扣消费金额!"},
      {"90", "HTS", "消费券类型[停用券]已停用!"},
      {"90", "HTO", "消费券类型[他店券]不能在本店使用!"},
      {"90", "HTX", "消费券类型[HTX]不存在!"},
  };
  const QString bills = One(Q("SELECT COUNT(*) FROM T_RECEIVE")), tickets = One(Q("SELECT COUNT(*) FROM T_TICKET"));
  for (const auto& r : refused) {
    SCOPED_TRACE(r.refusal);
    const TAnswer a = Bind("C1", "T3", 2, r.sum, Variant(), Q(r.type));
    EXPECT_NE(a.errors, 0);
    EXPECT_EQ(a.message, Q(r.refusal));
  }
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_RECEIVE")), bills);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_TICKET")), tickets);
  EXPECT_EQ(One(Q("SELECT COALESCE(F_BindExpenseCardID, '') FROM T_HANDBRAND WHERE F_ID = 'T3'")), Q(""));

  // A quick sale takes the type off the same way and is paid at once.
  const TAnswer sale = Direct("C1", "C1", 2, "90", Variant(), Q("HT10"));
  ASSERT_EQ(sale.errors, 0) << sale.message.toStdString();
  EXPECT_EQ(Card("C1"), Q("120|180"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_TICKET WHERE F_CHECKOUTID = '%1' AND F_TYPE = 'HT10'").arg(sale.message)), Q("1"));
  // A return leaves a type still chosen alone.
  const TAnswer back = Direct("C1", "C1", -1, "-50", Variant(), Q("HTD"));
  ASSERT_EQ(back.errors, 0) << back.message.toStdString();
  EXPECT_EQ(Card("C1"), Q("170|130"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_TICKET WHERE F_TYPE = 'HTD'")), Q("0"));
}

// No workstation recalculates a bill that the server checks out from the
// card (a tag's unbinding, the card's open orders): the lines' voucher
// parts are the server's, whatever a save left on them.
TEST_F(HandTagServer, ACheckoutFromTheCardChargesWhatTheVouchersLeave) {
  Sql(Q("DELETE FROM T_TICKETTYPE WHERE F_ID = 'HTC';"
        "INSERT INTO T_TICKETTYPE (F_ID, F_NAME, F_MONEY, F_FACTORTYPE) VALUES ('HTC', '抵金券', 30, 0);"));
  // A line saved on the tag's bill with a voucher of 30 and 40 off it, and
  // the binding's line saved with 100 off it and no voucher.
  auto forge = [](const QString& bill, const char* line) {
    Sql(Q("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_AMOUNT, F_REBATE, F_GATHERINGSUM, "
          "F_RECEIVABLESUM, F_TICKETMONEY, F_ExpenseCardID) VALUES ('%1', '%2', 'HG1', 50, 1, 100, 50, 50, 40, 'C1');"
          "INSERT INTO T_TICKET (F_ID, F_TYPE, F_MONEY, F_OLDMONEY, F_STATE, F_CONSUMEID, F_RECEIVEID) VALUES"
          " ('V%1', 'HTC', 30, 30, 0, '%1', '%2');"
          "UPDATE T_CONSUME SET F_TICKETMONEY = 100 WHERE F_RECEIVEID = '%2' AND F_ID <> '%1';")
            .arg(Q(line), bill));
  };
  const TAnswer first = Bind("C1", "T1");
  ASSERT_EQ(first.errors, 0) << first.message.toStdString();
  forge(first.message, "L1");
  ASSERT_EQ(Unbind("T1").errors, 0);
  // 100 and 50 less the voucher's 30.
  EXPECT_EQ(Card("C1"), Q("180|120"));
  EXPECT_EQ(One(Q("SELECT GROUP_CONCAT(CAST(F_TICKETMONEY AS INTEGER), ',') FROM (SELECT * FROM T_CONSUME WHERE "
                  "F_RECEIVEID = '%1' ORDER BY F_ID)")
                    .arg(first.message)),
            Q("0,30"));

  const TAnswer second = Bind("C1", "T2");
  ASSERT_EQ(second.errors, 0) << second.message.toStdString();
  forge(second.message, "L2");
  Rows(1, "50", Q("C1"));
  TAnswer orders;
  TExpenseCardRuleClient().CheckOutByExpenseCard(Q("C1"), Billing().UserInfo()->Delta(), orders.errors, orders.message);
  ASSERT_EQ(orders.errors, 0) << orders.message.toStdString();
  EXPECT_EQ(Card("C1"), Q("60|240"));
  EXPECT_EQ(One(Q("SELECT F_STATE FROM T_TICKET WHERE F_ID = 'VL2'")), Q("1"));
}

// The server's own vouchers of a card order on PostgreSQL: the chosen
// type's voucher written and worked out again at the unbinding, a package
// voucher checked and spent by a quick sale.
class HandTagServerPostgres : public HandTagServer {
 public:
  static void SetUpTestSuite() { FFixture = new TProxyFixture(nullptr, 4, {}, TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(HandTagServerPostgres, TheOrdersVouchersAreWorkedOutOnTheServer) {
  Sql(Q("DELETE FROM T_TICKETTYPE WHERE F_ID = 'HT10';"
        "INSERT INTO T_TICKETTYPE (F_ID, F_NAME, F_MONEY, F_FACTORTYPE, F_IsStop) VALUES ('HT10', '十元券', 10, 0, 0);"
        "INSERT INTO T_TICKETTYPEGOODS (F_ID, F_TicketTypeID, F_GOODSID) VALUES ('G1', 'TT', 'HG1');"
        "INSERT INTO T_PACKAGETICKETISSUING (F_ID, F_ExpenseCardID, F_STATE) VALUES ('P1', 'C1', '正常');"
        "INSERT INTO T_TICKET (F_ID, F_TYPE, F_MONEY, F_OLDMONEY, F_PackageTicketIssuingID, F_STATE) VALUES"
        " ('V1', 'TT', 60, 60, 'P1', 0);"));
  const TAnswer bound = Bind("C1", "T1", 2, "90", Variant(), Q("HT10"));
  ASSERT_EQ(bound.errors, 0) << bound.message.toStdString();
  Sql(Q("UPDATE T_CONSUME SET F_TICKETMONEY = 100 WHERE F_RECEIVEID = '%1'").arg(bound.message));
  ASSERT_EQ(Unbind("T1").errors, 0);
  EXPECT_EQ(Money("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_CARDID = 'C1'"), Currency(210));
  TClientDataSet tickets;
  tickets.SetData(TExpenseCardRuleClient().GetPackageTicketByCardId(Q("001"), Q("K1"), Q("HG1")));
  ASSERT_EQ(tickets.RecordCount(), 1);
  const TAnswer sale = Direct("C1", "C1", 2, "50", tickets.Data());
  ASSERT_EQ(sale.errors, 0) << sale.message.toStdString();
  EXPECT_EQ(Money("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_CARDID = 'C1'"), Currency(160));
  EXPECT_EQ(Money("SELECT F_MONEY FROM T_TICKET WHERE F_ID = 'V1'"), Currency(50));
}

TEST_F(HandTagServer, TwoWorkstationsChargingOneCardAtOnceNeverOverdrawIt) {
  // 300.00 on the card, two sales of 200.00 at the same time.
  Rows(4, "200", Q("C1"));
  const Variant lines = Billing().Consumption()->Data(), user = Billing().UserInfo()->Data();
  TAnswer a, b;
  auto sell = [&](TAnswer* out) {
    TExpenseCardRuleClient().SaveDirectOrderByExpenseCard(Q("C1"), lines, user, Variant(), out->errors, out->message);
  };
  std::thread one(sell, &a), two(sell, &b);
  one.join();
  two.join();
  EXPECT_EQ((a.errors == 0) + (b.errors == 0), 1) << a.message.toStdString() << " / " << b.message.toStdString();
  EXPECT_EQ((a.errors == 0 ? b : a).message, Q("消费卡[C1]余额不足! 可用余额100.00, 本次消费200.00"));
  EXPECT_EQ(Card("C1"), Q("100|200"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_EXPENSECARDCHECKOUT")), Q("1"));
}

}  // namespace

// ---- The windows --------------------------------------------------------------

namespace {

class HandTagWindows : public HandTagServer {
 protected:
  void SetUp() override {
    HandTagServer::SetUp();
    QFile::remove(WexoAppPath() + Q("GridIni/BandHandBrandForm.ini"));
    QFile::remove(WexoAppPath() + Q("GridIni/FastConsume.ini"));
    FGoodsOnSale.FieldDefs().Clear();
    for (const char* f : {"F_ID", "F_ShowID", "F_NAME", "F_NAMEABC"}) FGoodsOnSale.FieldDefs().Add(Q(f), ftString, 100);
    FGoodsOnSale.FieldDefs().Add(Q("F_PRICE"), ftCurrency);
    FGoodsOnSale.FieldDefs().Add(Q("F_ISPACKAGE"), ftInteger);
    FGoodsOnSale.CreateDataSet();
    FGoodsOnSale.AppendRecord({Variant(Q("HG1")), Variant(Q("901")), Variant(Q("足浴")), Variant(Q("ZY")), Variant(Currency(50)),
                               Variant(0)});
    FTags.SetData(THandBrandRuleClient().GetByShopIDForSearch(Q("001")));
  }
  void TearDown() override {
    SetNoPrinterPdfFolder(FOldPdf);
    HandTagServer::TearDown();
  }
  // Receipts go to PDFs in a folder of the test.
  void PrintToPdf(const char* aTemplate) {
    FOldPdf = NoPrinterPdfFolder();
    SetNoPrinterPdfFolder(FPdf.path());
    QDir(WexoAppPath()).mkpath(Q("Report"));
    const QString target = WexoAppPath() + Q("Report/") + Q(aTemplate);
    if (!QFile::exists(target)) QFile::copy(TestReportDir() + u'/' + Q(aTemplate), target);
  }
  int Pdfs() const { return int(QDir(FPdf.path()).entryList({Q("*.pdf")}).size()); }
  QTemporaryDir FPdf;
  QString FOldPdf;
  TClientDataSet& FGoodsOnSale = *FModule.cdsVGoodsIsSale();
  TClientDataSet& FTags = *FModule.cdsHandBrand();
};

// The item picker's keys and focus in both windows: Escape hides the list and
// keeps its row without taking it, leaving the box for another control takes
// the row, moving into the list does not; Enter moves on to the next control.
TEST_F(HandTagWindows, PickerEscapeAndLeavingTheBoxAndEnterMovingOn) {
  FGoodsOnSale.AppendRecord({Variant(Q("HG2")), Variant(Q("902")), Variant(Q("按摩")), Variant(Q("AM")), Variant(Currency(80)),
                             Variant(0)});
  // The window shown and active with HG1 chosen, its picker opened and the text typed.
  const auto open = [](auto& form, QPushButton* aPicker, const char* aText) {
    form.show();
    form.activateWindow();
    const bool active = QTest::qWaitForWindowActive(&form);
    form.SetGoods(Q("HG1"), 1);
    aPicker->click();
    QTest::keyClicks(form.edtGoodsSearch, Q(aText));
    return active;
  };
  {
    TBandHandBrandForm form;
    ASSERT_TRUE(open(form, form.btnSet, "90"));
    ASSERT_EQ(form.lstGoods->count(), 2);
    QTest::keyClick(form.edtGoodsSearch, Qt::Key_Down);
    QTest::keyClick(form.edtGoodsSearch, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());  // the window stays open
    EXPECT_FALSE(form.lstGoods->isVisible());
    EXPECT_EQ(form.lblGoods->text(), Q("足浴"));
    EXPECT_EQ(form.GatheringSum(), Currency(50));
    // Escape kept HG2 as the item the window stores.
  }
  EXPECT_EQ(ReadCardSaleSettings(Q("BandHandBrandForm.ini")).goodsID, Q("HG2"));
  {
    TBandHandBrandForm form;
    ASSERT_TRUE(open(form, form.btnSet, "902"));
    form.lstGoods->setFocus();
    EXPECT_EQ(form.lblGoods->text(), Q("足浴"));
    form.edtGoodsSearch->setFocus();
    form.edtCopies->setFocus();
    EXPECT_EQ(form.lblGoods->text(), Q("按摩"));
    EXPECT_EQ(form.GatheringSum(), Currency(80));
    QTest::keyClick(form.edtCopies, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), form.edtCopies);
    EXPECT_TRUE(form.isVisible());
  }
  TFastConsumeForm form;
  ASSERT_TRUE(open(form, form.btnModify, "902"));
  form.seAmount->setFocus();
  EXPECT_EQ(form.lblGoodsName->text(), Q("按摩"));
  for (QWidget* w : std::initializer_list<QWidget*>{form.seAmount, form.edtCopies}) {
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), w) << w->objectName().toStdString();
  }
  EXPECT_TRUE(form.isVisible());
  // Esc in the card box closes the window, as in the program's other dialogs.
  form.edtCardId->setFocus();
  QTest::keyClick(form.edtCardId, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(HandTagWindows, BindingTwoTagsLogsBothThenUnbindingChecksTheBillOut) {
  Sql(Q("DELETE FROM T_EXPENSECARDLOG;"));
  TDialogAnswerer unexpected;  // any box not scripted fails the test
  PrintToPdf("BandHandBrand.frf");
  TBandHandBrandForm form;
  form.SetGoods(Q("HG1"), 2);
  form.show();
  // The card swiped: its inner number becomes its number.
  form.edtCardID->setText(Q("IC1"));
  form.CardExit();
  EXPECT_EQ(form.edtCardID->text(), Q("C1"));
  ASSERT_EQ(form.ExpenseCard()->RecordCount(), 1);
  for (const char* tag : {"H1", "H2"}) {
    form.edtHandBrand->setText(Q(tag));
    form.HandBrandExit();
    form.BindHandBrand();
    form.chkAutoPrint->setChecked(false);  // the first binding's receipt only
  }
  EXPECT_EQ(Pdfs(), 1);
  EXPECT_EQ(form.grdBind->rowCount(), 2);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_HANDBRAND WHERE F_BindExpenseCardID = 'C1'")), Q("2"));
  EXPECT_EQ(One(Q("SELECT GROUP_CONCAT(F_Content, '#') FROM (SELECT F_Content FROM T_EXPENSECARDLOG ORDER BY F_ID)")),
            Q("【手牌绑定】操作员[管理员] 手牌列表:#【手牌绑定】操作员[管理员] 手牌列表:[H1]"));
  {
    // A tag already bound is refused at once.
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    form.edtHandBrand->setText(Q("H1"));
    form.HandBrandExit();
    EXPECT_EQ(answers.Texts(), QStringList{Q("手牌已经和消费卡[C1]绑定,\r不能重复绑定")});
    EXPECT_TRUE(form.edtHandBrand->text().isEmpty());
  }
  SaveScreenshot(&form, Q("band_hand_brand"));

  form.pcMain->setCurrentIndex(1);
  form.edtUnbindHandBrand->setText(Q("H1"));
  form.UnbindTagExit();
  EXPECT_EQ(form.grdUnbind->rowCount(), 2);  // the tags sharing the card
  const auto* group = qobject_cast<const QGroupBox*>(form.grdUnbind->parentWidget());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->title(), Q("消费卡未解绑的手牌"));
  form.UnbindHandBrand();
  EXPECT_EQ(Card("C1"), Q("200|100"));
  EXPECT_EQ(form.grdUnbind->rowCount(), 1);
  EXPECT_EQ(One(Q("SELECT F_Content FROM T_EXPENSECARDLOG ORDER BY F_ID DESC")), Q("【手牌解绑】操作员[管理员] 手牌[H1]"));
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  form.edtUnbindHandBrand->setText(Q("H1"));
  form.UnbindTagExit();
  EXPECT_EQ(answers.Texts(), QStringList{Q("手牌未和任何消费卡绑定,不需要解绑")});
}

// A binding the server refused (no item chosen) leaves the card to be
// bound again in the same window: the receipt prints and the log names the
// card's issue.
TEST_F(HandTagWindows, ABindingAfterARefusedOnePrintsAndLogs) {
  Sql(Q("DELETE FROM T_EXPENSECARDLOG;"));
  PrintToPdf("BandHandBrand.frf");
  TBandHandBrandForm form;
  form.SetGoods(QString(), 1);
  form.show();
  form.edtCardID->setText(Q("IC1"));
  form.CardExit();
  ASSERT_EQ(form.ExpenseCard()->RecordCount(), 1);
  form.edtHandBrand->setText(Q("H1"));
  form.HandBrandExit();
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    form.BindHandBrand();
    EXPECT_TRUE(answers.Last().text.startsWith(Q("手牌绑定消费卡失败!"))) << answers.Last().text.toStdString();
  }
  TDialogAnswerer unexpected;  // any box not scripted fails the test
  form.SetGoods(Q("HG1"), 1);
  form.edtHandBrand->setText(Q("H1"));
  form.HandBrandExit();
  form.BindHandBrand();
  EXPECT_EQ(One(Q("SELECT F_BindExpenseCardID FROM T_HANDBRAND WHERE F_SHOWID = 'H1'")), Q("C1"));
  EXPECT_EQ(Pdfs(), 1);
  EXPECT_EQ(form.grdBind->rowCount(), 1);
  EXPECT_EQ(One(Q("SELECT F_ExpenseCardID || '|' || COALESCE(F_UniqueCode, '') FROM T_EXPENSECARDLOG")),
            Q("C1|") + One(Q("SELECT F_UniqueCode FROM T_ExpenseCard WHERE F_CARDID = 'C1'")));
}

TEST_F(HandTagWindows, AQuickSaleBySwipeOrTagThenReturnsUnderRights) {
  TDialogAnswerer unexpected;  // any box not scripted fails the test
  PrintToPdf("FastConsume.frf");
  // The item's package flag never set, as most goods of a shop have it.
  FGoodsOnSale.First();
  FGoodsOnSale.Edit();
  FGoodsOnSale.FieldByName(Q("F_ISPACKAGE"))->Clear();
  FGoodsOnSale.Post();
  TFastConsumeForm form;
  form.SetGoods(Q("HG1"), 1);
  form.show();
  // The card swiped (the reader ends it with Enter, which no button takes):
  // one unit sold and its receipt printed, the quantity stays 1.
  // The item confirmed by mouse, as a cashier does, then the swipe.
  QApplication::setActiveWindow(&form);
  QTest::mouseClick(form.btnModify, Qt::LeftButton);
  QTest::mouseClick(form.btnConfirm, Qt::LeftButton);
  form.edtCardId->setText(Q("C1"));
  QTest::keyPress(form.edtCardId, Qt::Key_Return);
  QWidget* focused = QApplication::focusWidget();
  QTest::keyRelease(focused ? focused : form.edtCardId, Qt::Key_Return);
  EXPECT_EQ(Pdfs(), 1);
  form.chkAutoPrint->setChecked(false);
  EXPECT_EQ(Card("C1"), Q("250|50"));
  EXPECT_TRUE(form.edtCardId->text().isEmpty());
  EXPECT_EQ(form.GoodsAmount(), 1);
  SaveScreenshot(&form, Q("fast_consume"));
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK).Answer(ID::OK);
    form.edtCardId->setText(Q("H1"));  // a tag bound to no card
    form.Sell();
    form.edtCardId->setText(Q("ZZ"));
    form.Sell();
    EXPECT_EQ(answers.Texts(), (QStringList{Q("手牌未绑定消费卡,不能进行消费操作"), Q("非法消费卡,不能进行消费操作")}));
  }
  // A return without right 166 goes back to 1; with both rights 2 units come back.
  UserPopedom = QString(400, u'0');
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    form.seAmount->setEnabled(true);
    form.seAmount->setValue(-2);
    EXPECT_EQ(answers.Texts(), QStringList{Q("您没有权限进行退消费操作!")});
    EXPECT_EQ(form.GoodsAmount(), 1);
  }
  UserPopedom = QString(400, u'6');
  form.seAmount->setValue(-2);
  EXPECT_EQ(form.GoodsAmount(), -2);
  form.edtCardId->setText(Q("C1"));
  form.Sell();
  EXPECT_EQ(Card("C1"), Q("350|-50"));
  EXPECT_EQ(form.GoodsAmount(), 1);
  // A sub card's swipe shows its master's balance less the master's use.
  form.edtCardId->setText(Q("S1"));
  form.Sell();
  EXPECT_EQ(form.lblName->text(), Q("C1子卡"));
  EXPECT_EQ(Card("C1"), Q("300|0"));
  EXPECT_EQ(form.lblBefore->text(), Q("400.00"));  // 350.00 less a use of −50.00
  // A refusal of the server is shown and the card read again.
  Sql(Q("UPDATE T_ExpenseCard SET F_CANCOSTMONEY = 10 WHERE F_CARDID = 'C1'"));
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  form.edtCardId->setText(Q("C1"));
  form.Sell();
  EXPECT_EQ(answers.Texts(), QStringList{Q("失败:消费卡[C1]余额不足! 可用余额10.00, 本次消费50.00")});
  EXPECT_EQ(form.lblBefore->text(), Q("10.00"));
  EXPECT_EQ(form.lblAfter->text(), Q("10.00"));
  // A sub card refused still shows its master's balance (it showed its own
  // 0.00, and -50.00 after).
  answers.Answer(ID::OK);
  form.edtCardId->setText(Q("S1"));
  form.Sell();
  EXPECT_EQ(answers.Texts().size(), 2);
  EXPECT_EQ(form.lblName->text(), Q("C1子卡"));
  EXPECT_EQ(form.lblBefore->text(), Q("10.00"));
  EXPECT_EQ(form.lblAfter->text(), Q("10.00"));
}

}  // namespace
