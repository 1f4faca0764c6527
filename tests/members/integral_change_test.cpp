// Points exchange over the in-process server: the stored value, extra
// points, check value, balance log and card of an exchange to stored value
// and their return by the deletion; gifts taken out of stock and given back
// in the same saves; two workstations on one member; a scheme of 0 and the
// points check; each road on SQLite and on PostgreSQL.
#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "cards/card_content.h"
#include "cards/icard_logic.h"
#include "cards/icard_reader.h"
#include "cards/simulated_cards.h"
#include "cards/verification_word.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "members/forms/integral_change_forms.h"
#include "members/integral_change.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/integral_change_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "proxies/staff/stock_in_detail_rule_client.h"
#include "proxies/staff/storage_rule_client.h"
#include "reportengine/report.h"
#include "tests/members/members_fixture.h"
#include "tests/support/answer_dropper.h"
#include "tests/support/camera_keys.h"
#include "tests/support/dialog_answerer.h"

namespace {

// Runs points exchanges against an in-process server, then checks the member, the balance log, the
// stock and the simulated card. The roads are fixture methods, each called by one TEST_F on
// PointsExchange and one on PointsExchangeOnPostgres, so both databases walk the same body. Most
// roads set the global parameters, seed a member with Points and perhaps a gift with Gifts, save
// through a TIntegralChangeEditor and read the outcome by SQL. Two send packets straight to the
// rule client to test the server by itself. SetUp keeps copies of the global parameters, and
// TearDown puts them back.
class PointsExchange : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    // The month must equal the F_MONTH of the stock row that Gifts inserts, since the gift roads
    // expect that row to be booked.
    CurrentMonth = Q("2026-12");
    FSystem = SystemParameter;
    FShop = ShopParameter;
    SetWexoAppPath(FDir.path());
    // The ini file goes into the folder just set as the application path, and its Simulated entry
    // stands for the card reader used here. The reader is then reset before a card is put on it,
    // so nothing written by an earlier test is left.
    TIniFile ini(FDir.filePath(Q("System.ini")));
    ini.WriteString(Q("ICard"), Q("Simulated"), Q("1"));
    ini.WriteString(Q("ICard"), Q("Key"), Q("1"));
    SimulatedCardReader().Reset();
    SimulatedCardReader().PutCard(TSimulatedCard::BlankMifare(0x5A5A0007));
    // The one scheme row gives 100 points to a yuan and a divisor of 3 for the extra points. For
    // 1000 points that is 1000 / 100 = 10 yuan and 1000 / 3 / 100 = 3 whole extra points.
    Sql(Q("DELETE FROM T_INTEGRALPROJECT; INSERT INTO T_INTEGRALPROJECT (F_ID, F_INTEGRALTYPE, F_INTEGRALMONEY, "
          "F_INTEGRALMOD, F_INTEGRALTOMONEY) VALUES (1, '0', 3, 1, 100)"));
  }
  void TearDown() override {
    SimulatedCardReader().Reset();
    SetWexoAppPath(QString());
    SystemParameter = FSystem;
    ShopParameter = FShop;
    // T_INTEGRALCHANGE and T_TAKEOUTDETAIL are emptied completely, not just for the test members,
    // because several roads count or read these tables without a filter.
    Sql(Q("DELETE FROM T_INTEGRALCHANGE; DELETE FROM T_MONEYLOG WHERE F_MEMBERID LIKE 'MT%';"
          "DELETE FROM T_TAKEOUTDETAIL; DELETE FROM T_STORAGE WHERE F_GOODSID LIKE 'GIFT%';"
          "DELETE FROM T_GOODS WHERE F_ID LIKE 'GIFT%'; DELETE FROM T_GOODSTYPE1 WHERE F_ID = 'GT';"
          "DELETE FROM T_SHOPGOODS WHERE F_ID LIKE 'GIFT%'; DELETE FROM T_GOODUNIT WHERE F_GOODID LIKE 'GIFT%';"));
    MembersTest::TearDown();
  }
  // Seeds a member whose check value is computed from the same number and balance that are stored,
  // so the forced check finds a matching pair. Changing the balance later without renewing the
  // check value breaks that match. The check value and the number go into one arg call, which
  // replaces both places at once, so a percent sign in the check value can't be taken for a
  // placeholder.
  static void Points(const QString& aID, int aPoints, int aBalance) {
    AddMember(aID, Q("钱七"), Q("正常"), QString::number(aBalance));
    Sql(Q("UPDATE T_CLIENT SET F_INTEGRAL = %1, F_VerificationWord = '%2' WHERE F_ID = '%3'")
            .arg(aPoints)
            .arg(MakeVerificationWord(aID, QString::number(aBalance), VerificationKey()), aID));
  }
  // One gift at 100 points a piece, with two units: 990001 without a rate and 990002 at a rate of
  // 10. The stock row starts with 20 in and 2 out, so the roads expect F_OUT to be 2 plus the
  // pieces taken.
  static void Gifts() {
    Sql(Q("INSERT INTO T_GOODSTYPE1 (F_ID, F_NAME, F_ISSTORAGE, F_INTEGRAL) VALUES ('GT', '礼品', 1, 100);"
          "INSERT INTO T_GOODS (F_ID, F_NAME, F_GOODSTYPE1ID, F_AVAILABLE, F_PRICE) VALUES ('GIFT1', '毛巾', 'GT', 1, 15);"
          "INSERT INTO T_SHOPGOODS (F_ID, F_SHOPID, F_GOODSID) VALUES ('GIFT1', '001', 'GIFT1');"
          "INSERT INTO T_GOODUNIT (F_AUTOID, F_GOODID, F_UNITID, F_RATE) VALUES (990001, 'GIFT1', 'U1', NULL), "
          "(990002, 'GIFT1', 'U2', 10);"
          "INSERT INTO T_STORAGE (F_AUTOID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, F_IN, F_OUT) "
          "VALUES (990001, 'GIFT1', '001', '2026-12', '001', 20, 2)"));
  }
  // The card on the reader: the member with 50 yuan and 2000 points.
  static bool PutCard(const QString& aID) {
    const QStringList lines{aID, Q("钱七"), Q(""), Q("100"), Q("100"), Q("100"), Q("50"), Q(""), Q(""), Q(""),
                            Q("001"), Q("100"), Q("100"), Q("100"), Q("100"), Q(""), Q(""), Q(""), Q("2000")};
    TICardReader reader;
    return reader.WriteEncryptAsciiData(TICardContent::Join(lines), CardContentKey(SystemParameter.CardPassword));
  }
  // Returns points and balance as one text such as "997|60". The casts drop the decimals so that
  // both databases print alike; the roads compare whole amounts, because the two databases don't
  // cast fractions the same way.
  static QString Member(const QString& aID) {
    return One(Q("SELECT CAST(F_INTEGRAL AS INTEGER) || '|' || CAST(F_CANCOSTMONEY AS INTEGER) FROM T_CLIENT WHERE F_ID = '%1'")
                   .arg(aID));
  }
  // An AutoID of -1 opens a new exchange. Without aMember the editor stays without a member, and
  // the road has to take one from the card with ReadMemberCard.
  static void Open(TIntegralChangeEditor& e, const QString& aMember = QString()) {
    e.FormCreate();
    e.SetAutoID(-1);
    if (!aMember.isEmpty()) e.MemberBoxExit(aMember);
  }
  // The dataset has to be in edit state before the field is set. The change isn't posted here, so
  // Save is called with the edit still open.
  static void Exchange(TIntegralChangeEditor& e, const char16_t* aMode, int aPoints) {
    e.SetMode(QString::fromUtf16(aMode));
    e.cdsIntegralChange->Edit();
    e.cdsIntegralChange->FieldByName(Q("F_INTEGRAL"))->SetAsCurrency(Currency(aPoints));
  }
  // The list of today's exchanges, at the row of aMember.
  static void List(TClientDataSet& aList, const QString& aMember) {
    // The range is the real current date, independent of CurrentMonth, so the list also finds the
    // exchange after a road has moved the month on. Locate leaves the cursor on the row that
    // DeleteIntegralChange then takes.
    const QString today = TDateTime::Date().toQDate().toString(Q("yyyy-MM-dd"));
    aList.SetData(TIntegralChangeRuleClient().GetVByDate(today, today, Q("'001'")));
    ASSERT_TRUE(aList.Locate(Q("F_CLIENTID"), Variant(aMember)));
  }
  TSystemParameter FSystem;
  TShopWorkerQueueParameter FShop;
  QTemporaryDir FDir;
  // Answers are queued before the step that opens the dialog, and the texts shown are collected,
  // which is why the roads look at the last one.
  TDialogAnswerer boxes;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void ToStoredValueOnCardAndItsDeletion();
  void ALostAnswerGoesOnAsStored();
  void NumberOnlyCardAsksForTheSystemBalance();
  void GiftsLeaveStockWithTheExchange();
  void SecondWorkstationIsRefusedAndRetriesFromTheServer();
  void PointsCheckAndSchemeOfZero();
  void GiftStockModeStillExchangesForStoredValue();
  void GiftBoxShowsEachGiftsPoints();
  void GiftsOfAnEarlierMonthComeBackToThatMonth();
  void ServerBooksTheGiftsAndTheirPoints();
  void ServerRefusesAnExchangeOfNoPoints();
};
using PointsExchangeOnPostgres = MemberServerOnPostgres<PointsExchange>;

// Checks the plain arithmetic without server or database. Amounts have four decimals: 1000 / 3 /
// 100 gives 3.3333, or 3 when whole points are asked for, and 50 points at 3 a yuan give 16.6667.
// A divisor of 0 gives 0 extra points instead of a division by zero.
TEST(PointsExchangeSums, MoneyExtraPointsAndCardLines) {
  using namespace IntegralChange;
  struct {
    int points, perYuan, divisor;
    bool whole;
    const char *money, *extra;
  } const cases[] = {{1000, 100, 3, true, "10", "3"},   {1000, 100, 3, false, "10", "3.3333"},
                     {1000, 100, 10, false, "10", "1"}, {50, 3, 1, false, "16.6667", "16.6667"},
                     {999, 100, 0, false, "9.99", "0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ChangeMoney(Currency(c.points), Currency(c.perYuan)).toString(), Q(c.money)) << c.points;
    EXPECT_EQ(ExtraPoints(Currency(c.points), Currency(c.divisor), Currency(c.perYuan), c.whole).toString(), Q(c.extra))
        << c.points << " " << c.divisor;
  }
  // Both numbers of a scheme must be non-zero. ExtraPoints tolerates a divisor of 0, but a scheme
  // holding one is refused all the same.
  EXPECT_FALSE(SchemeRefusal(Currency(0), Currency(3)).isEmpty());
  EXPECT_FALSE(SchemeRefusal(Currency(100), Currency(0)).isEmpty());
  EXPECT_TRUE(SchemeRefusal(Currency(100), Currency(3)).isEmpty());
  // Cards of 10 or 18 lines are filled up to 19. Ten lines gain nine, the last being 0 points;
  // eighteen gain just the points line. Eleven lines match neither layout and are refused.
  QStringList ten(10, Q("x")), eighteen(18, Q("x")), eleven(11, Q("x"));
  ASSERT_TRUE(CompleteCardLines(ten));
  EXPECT_EQ(ten.mid(10), (QStringList{"", "100", "100", "100", "100", "", "", "", "0"}));
  ASSERT_TRUE(CompleteCardLines(eighteen));
  EXPECT_EQ(eighteen[18], Q("0"));
  EXPECT_FALSE(CompleteCardLines(eleven));
}

// Mode 1 with the forced check: the exchange of 1000 points at 100 a yuan
// adds 10 yuan, takes 1000 + 3 points (1000 / 3 / 100, whole), renews the
// check value, writes one log row and the card; the deletion gives it back.
void PointsExchange::ToStoredValueOnCardAndItsDeletion() {
  SystemParameter.IsMoneySaveCard = 1;
  ShopParameter.IsCompelVerificationClinetCanMoney = true;
  Points(Q("MT-P1"), 2000, 50);
  // The card is encrypted with the key made from the current CardPassword, the same key used below
  // to read it back.
  ASSERT_TRUE(PutCard(Q("MT-P1")));
  TIntegralChangeEditor e;
  Open(e);
  EXPECT_EQ(e.CaptionSuffix(), Q(" 100积分换1元!"));
  ASSERT_TRUE(e.ReadMemberCard()) << boxes.Texts().join(u'|').toStdString();
  Exchange(e, u"兑换充值", 1000);
  ASSERT_TRUE(e.Save()) << boxes.Texts().join(u'|').toStdString();
  // 2000 - 1000 - 3 = 997 points, and 50 + 10 = 60 yuan.
  EXPECT_EQ(Member(Q("MT-P1")), Q("997|60"));
  EXPECT_EQ(One(Q("SELECT F_VerificationWord FROM T_CLIENT WHERE F_ID = 'MT-P1'")),
            MakeVerificationWord(Q("MT-P1"), Q("60"), VerificationKey()));
  const QString autoID = One(Q("SELECT F_AUTOID FROM T_INTEGRALCHANGE WHERE F_CLIENTID = 'MT-P1'"));
  EXPECT_EQ(One(Q("SELECT F_CHANGEMODE || '|' || CAST(F_CHANGEMONEY AS INTEGER) FROM T_INTEGRALCHANGE")), Q("兑换充值|10"));
  // The log row's F_KEYID is the exchange's own number, which is why that number is fetched first.
  EXPECT_EQ(Rows(Q("SELECT F_ACTION, F_OLDMONEY, F_CURMONEY, F_KEYID FROM T_MONEYLOG WHERE F_MEMBERID = 'MT-P1'")),
            Q("兑换充值|50|60|") + autoID);
  {
    TICardReader reader;
    QString content;
    ASSERT_TRUE(reader.ReadEncryptAsciiData(content, CardContentKey(SystemParameter.CardPassword)));
    const QStringList lines = TICardContent::Split(content);
    ASSERT_EQ(lines.size(), 19);
    EXPECT_EQ(lines[6], Q("60"));
    EXPECT_EQ(lines[18], Q("997"));
  }
  TClientDataSet list;
  List(list, Q("MT-P1"));
  EXPECT_EQ(list.FieldByName(Q("F_CLIENTNAME"))->AsString(), Q("钱七"));
  // The deletion asks for confirmation, so the answer has to be waiting before the call.
  boxes.Answer(ID::YES);
  ASSERT_TRUE(DeleteIntegralChange(list, false)) << boxes.Texts().join(u'|').toStdString();
  // The deletion returns the 1003 points actually taken, extra points included: 997 + 1003 = 2000.
  EXPECT_EQ(Member(Q("MT-P1")), Q("2000|50"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_INTEGRALCHANGE")), Q("0"));
  // In the deletion's log row F_KEYID holds the member, and the exchange's number moves to
  // F_UNSUPPLEMENTID.
  EXPECT_EQ(One(Q("SELECT F_KEYID || ':' || F_UNSUPPLEMENTID FROM T_MONEYLOG WHERE F_ACTION = '删除积分充值'")),
            Q("MT-P1:") + autoID);
  EXPECT_EQ(One(Q("SELECT F_VerificationWord FROM T_CLIENT WHERE F_ID = 'MT-P1'")),
            MakeVerificationWord(Q("MT-P1"), Q("50"), VerificationKey()));
}
TEST_F(PointsExchange, ToStoredValueOnCardAndItsDeletion) { ToStoredValueOnCardAndItsDeletion(); }
TEST_F(PointsExchangeOnPostgres, ToStoredValueOnCardAndItsDeletion) { ToStoredValueOnCardAndItsDeletion(); }

// The exchange's answer lost after the server booked it: the server is
// asked by the exchange's number and the exchange goes on as stored (the
// card written with the booked balance and points), booked once.
void PointsExchange::ALostAnswerGoesOnAsStored() {
  SystemParameter.IsMoneySaveCard = 1;
  Points(Q("MT-P9"), 2000, 50);
  ASSERT_TRUE(PutCard(Q("MT-P9")));
  TIntegralChangeEditor e;
  Open(e);
  ASSERT_TRUE(e.ReadMemberCard()) << boxes.Texts().join(u'|').toStdString();
  Exchange(e, u"兑换充值", 1000);
  // The relay picks out the Save request by this piece of its text. It is armed after the card and
  // the member have been read, so the lost answer is the one to the save. The object built on it
  // is declared second and is therefore destroyed first.
  TAnswerDropper relay(FFixture->Server().Port(), "\"method\":\"Save\"");
  TWorkstationThrough through(relay, FDir.path(), FFixture->Server());
  relay.Arm();
  // Declared outside the macro so that an exception and a plain false are reported as two
  // different failures.
  bool saved = false;
  EXPECT_NO_THROW(saved = e.Save());
  EXPECT_TRUE(saved) << boxes.Texts().join(u'|').toStdString();
  EXPECT_EQ(Member(Q("MT-P9")), Q("997|60"));
  // A blind repeat of the save would show up here as a second row.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_INTEGRALCHANGE WHERE F_CLIENTID = 'MT-P9'")), Q("1"));
  TICardReader reader;
  QString content;
  ASSERT_TRUE(reader.ReadEncryptAsciiData(content, CardContentKey(SystemParameter.CardPassword)));
  const QStringList lines = TICardContent::Split(content);
  // value() yields an empty text for a missing line, so a card that is too short fails the
  // comparison instead of stopping the program.
  EXPECT_EQ(lines.value(6) + u'|' + lines.value(18), Q("60|997"));
}
TEST_F(PointsExchange, ALostAnswerGoesOnAsStored) { ALostAnswerGoesOnAsStored(); }
TEST_F(PointsExchangeOnPostgres, ALostAnswerGoesOnAsStored) { ALostAnswerGoesOnAsStored(); }

// A card holding only its number (IsSaveDataToICCard 2): the operator
// confirms the system's balance; "no" takes no member.
void PointsExchange::NumberOnlyCardAsksForTheSystemBalance() {
  SystemParameter.IsMoneySaveCard = 1;
  SystemParameter.IsSaveDataToICCard = 2;
  Points(Q("MT-P4"), 500, 70);
  {
    TICardReader reader;
    ASSERT_TRUE(reader.WriteEncryptAsciiData(Q("MT-P4"), QString()));
    ASSERT_TRUE(reader.WriteAsciiData(Q("MT-P4")));
  }
  const QString question = Q("此卡号[MT-P4]在电脑中保存的余额为[70]元,请在原系统核对卡上保存的余额是否相符?\r"
                             "相符请按[是]继续,不相符则按[否]换卡后再操作");
  // "No" comes first because it changes nothing, so the same member and card serve for both
  // passes. Each pass has its own answerer, which makes the first text the question of that pass.
  for (const int answer : {ID::NO, ID::YES}) {
    SCOPED_TRACE(answer);
    TDialogAnswerer answers;
    answers.Answer(answer);
    TIntegralChangeEditor e;
    Open(e);
    EXPECT_EQ(e.ReadMemberCard(), answer == ID::YES) << answers.Texts().join(u'|').toStdString();
    ASSERT_FALSE(answers.Texts().isEmpty());
    EXPECT_EQ(answers.Texts().first(), question);
    // A refusal must leave neither card lines nor a member in the editor, otherwise a later save
    // could run on a card the operator had turned down.
    EXPECT_EQ(e.ICardContentItems.isEmpty(), answer == ID::NO);
    EXPECT_EQ(e.cdsIntegralChange->FieldByName(Q("F_CLIENTID"))->AsString(), answer == ID::YES ? Q("MT-P4") : QString());
  }
}
TEST_F(PointsExchange, NumberOnlyCardAsksForTheSystemBalance) { NumberOnlyCardAsksForTheSystemBalance(); }
TEST_F(PointsExchangeOnPostgres, NumberOnlyCardAsksForTheSystemBalance) { NumberOnlyCardAsksForTheSystemBalance(); }

// Gift-stock mode: the gifts leave the default depot in the exchange's own
// save and come back in the deletion's.
void PointsExchange::GiftsLeaveStockWithTheExchange() {
  ShopParameter.IsUseRURMode = true;
  Gifts();
  Points(Q("MT-P2"), 500, 0);
  TIntegralChangeEditor e;
  Open(e, Q("MT-P2"));
  // Adding the same gift again raises the amount of its row instead of adding a second one: 2 + 1
  // = 3 pieces, and 3 x 100 = 300 points.
  e.AddGift(Q("毛巾"), 2);
  e.AddGift(Q("毛巾"), 1);
  ASSERT_EQ(e.cdsSelGift->RecordCount(), 1);
  EXPECT_EQ(e.cdsIntegralChange->FieldByName(Q("F_INTEGRAL"))->AsCurrency(), Currency(300));
  ASSERT_TRUE(e.Save()) << boxes.Texts().join(u'|').toStdString();
  // A gift exchange costs exactly the gifts' points, 500 - 300 = 200, with no extra points and no
  // change of the balance. That is also why no balance log row is expected further down.
  EXPECT_EQ(Member(Q("MT-P2")), Q("200|0"));
  // The 2 pieces already out plus these 3.
  EXPECT_EQ(One(Q("SELECT CAST(F_OUT AS INTEGER) FROM T_STORAGE WHERE F_AUTOID = 990001")), Q("5"));
  // Three pieces in the gift's main unit, not three boxes of ten.
  EXPECT_EQ(One(Q("SELECT F_ID || '|' || CAST(F_AMOUNT AS INTEGER) || '|' || F_REMARK || '|' || F_GOODUNITAUTOID "
                  "FROM T_TAKEOUTDETAIL")),
            One(Q("SELECT F_AUTOID FROM T_INTEGRALCHANGE")) + Q("|3|积分兑换礼品|990001"));
  EXPECT_EQ(One(Q("SELECT F_ISSTORAGE FROM T_INTEGRALCHANGE")), Q("1"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_MEMBERID = 'MT-P2'")), Q("0"));
  {
    // The gift ticket again: the member and the pieces taken out.
    TIntegralChangeBrowseForm form;
    ASSERT_TRUE(form.List().Locate(Q("F_CLIENTID"), Variant(Q("MT-P2"))));
    QStringList texts;
    // Takes the place of the printer: the report is laid out, and the texts of its first page are
    // kept for the checks.
    form.PrintOutput = [&](TReport& aReport) { texts = aReport.Prepare().PageTexts(0); };
    form.ReprintGiftTicket();
    EXPECT_TRUE(texts.contains(Q("毛巾"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(Q("MT-P2"))) << texts.join(u'|').toStdString();
    TClientDataSet client, gifts;
    ASSERT_TRUE(IntegralChange::LoadGiftTicketData(form.List().FieldByName(Q("F_AUTOID"))->AsString(), Q("MT-P2"), client, gifts));
    EXPECT_EQ(gifts.FieldByName(Q("F_AMOUNT"))->AsInteger(), 3);
    // The ticket's F_INTEGRAL is the price of one piece, 100, and not the 300 of the whole line.
    EXPECT_EQ(gifts.FieldByName(Q("F_INTEGRAL"))->AsCurrency(), Currency(100));
    // A gift gone from the catalogue leaves no line: nothing to print.
    Sql(Q("UPDATE T_GOODS SET F_ID = 'GIFT9' WHERE F_ID = 'GIFT1'"));
    boxes.Answer(ID::OK);
    form.ReprintGiftTicket();
    EXPECT_EQ(boxes.Texts().last(), Q("未找到会员或其他错误"));
    // The gift gets its number back before the deletion, which has to return the pieces to the
    // stock of GIFT1.
    Sql(Q("UPDATE T_GOODS SET F_ID = 'GIFT1' WHERE F_ID = 'GIFT9'"));
  }
  TClientDataSet list;
  List(list, Q("MT-P2"));
  boxes.Answer(ID::YES);
  // The second argument is true in the roads that return gifts to stock and false in the one for
  // stored value.
  ASSERT_TRUE(DeleteIntegralChange(list, true)) << boxes.Texts().join(u'|').toStdString();
  EXPECT_EQ(Member(Q("MT-P2")), Q("500|0"));
  EXPECT_EQ(One(Q("SELECT CAST(F_OUT AS INTEGER) FROM T_STORAGE WHERE F_AUTOID = 990001")), Q("2"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_TAKEOUTDETAIL")), Q("0"));
}
TEST_F(PointsExchange, GiftsLeaveStockWithTheExchange) { GiftsLeaveStockWithTheExchange(); }
TEST_F(PointsExchangeOnPostgres, GiftsLeaveStockWithTheExchange) { GiftsLeaveStockWithTheExchange(); }

// Two workstations on one member: the second is refused with the server's
// text and nothing of it is kept; its retry starts from the member as the
// server holds it. Each save's snapshots are filed under its exchange, the
// record ended as saved or failed.
void PointsExchange::SecondWorkstationIsRefusedAndRetriesFromTheServer() {
  CameraKeys camera;
  ShopParameter.IsUseRURMode = true;
  Gifts();
  Points(Q("MT-P3"), 1000, 20);
  // Both editors read the member before either saves, so b still holds 1000 points after a has
  // spent 100. This stale copy is what the server refuses.
  TIntegralChangeEditor a, b;
  Open(a, Q("MT-P3"));
  Open(b, Q("MT-P3"));
  a.AddGift(Q("毛巾"), 1);
  b.AddGift(Q("毛巾"), 2);
  ASSERT_TRUE(a.Save());
  EXPECT_EQ(camera.Keys, (QStringList{Q("snap"), One(Q("SELECT F_AUTOID FROM T_INTEGRALCHANGE")) + Q(":积分兑换"),
                                      Q("end:saved")}));
  // Cleared so that the count of three keys below belongs to b's save alone.
  camera.Keys.clear();
  boxes.Answer(ID::OK);
  EXPECT_FALSE(b.Save());
  ASSERT_EQ(camera.Keys.size(), 3);
  EXPECT_TRUE(camera.Keys[1].endsWith(Q(":积分兑换"))) << camera.Keys[1].toStdString();
  EXPECT_EQ(camera.Keys.last(), Q("end:failed"));
  ASSERT_FALSE(boxes.Texts().isEmpty());
  EXPECT_TRUE(boxes.Texts().last().startsWith(Q("保存信息时有错误产生，请检查！"))) << boxes.Texts().last().toStdString();
  // Only a's exchange counts: 1000 - 100 = 900 points, 2 + 1 = 3 pieces out and one piece in the
  // take-out lines.
  EXPECT_EQ(Member(Q("MT-P3")), Q("900|20"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_INTEGRALCHANGE")), Q("1"));
  EXPECT_EQ(One(Q("SELECT CAST(F_OUT AS INTEGER) FROM T_STORAGE WHERE F_AUTOID = 990001")), Q("3"));
  EXPECT_EQ(One(Q("SELECT CAST(SUM(F_AMOUNT) AS INTEGER) FROM T_TAKEOUTDETAIL")), Q("1"));
  // The same editor saves again without being reopened, its two gifts still chosen. The result
  // builds on what a left behind: 900 - 200 = 700 points, 3 + 2 = 5 out and 1 + 2 = 3 pieces.
  ASSERT_TRUE(b.Save()) << boxes.Texts().join(u'|').toStdString();
  EXPECT_EQ(Member(Q("MT-P3")), Q("700|20"));
  EXPECT_EQ(One(Q("SELECT CAST(F_OUT AS INTEGER) FROM T_STORAGE WHERE F_AUTOID = 990001")), Q("5"));
  EXPECT_EQ(One(Q("SELECT CAST(SUM(F_AMOUNT) AS INTEGER) FROM T_TAKEOUTDETAIL")), Q("3"));
}
TEST_F(PointsExchange, SecondWorkstationIsRefusedAndRetriesFromTheServer) { SecondWorkstationIsRefusedAndRetriesFromTheServer(); }
TEST_F(PointsExchangeOnPostgres, SecondWorkstationIsRefusedAndRetriesFromTheServer) { SecondWorkstationIsRefusedAndRetriesFromTheServer(); }

// The points check at the edge, and a scheme of 0 that refuses the
// exchange to stored value.
void PointsExchange::PointsCheckAndSchemeOfZero() {
  Points(Q("MT-P4"), 300, 0);
  {
    TIntegralChangeEditor e;
    Open(e, Q("MT-P4"));
    // One point more than the member has is refused, while exactly 300 is accepted below and
    // leaves 0.
    Exchange(e, u"兑换礼品", 301);
    boxes.Answer(ID::OK);
    EXPECT_FALSE(e.Save());
    EXPECT_EQ(boxes.Texts().last(), Q("您的积分已不够，请检查"));
    // No points, or negative ones that would buy points with the balance.
    for (int points : {0, -5}) {
      Exchange(e, u"兑换充值", points);
      boxes.Answer(ID::OK);
      EXPECT_FALSE(e.Save()) << points;
      EXPECT_EQ(boxes.Texts().last(), Q("请确认您输入的数据大于0!"));
      EXPECT_EQ(Member(Q("MT-P4")), Q("300|0"));
    }
    // The editor stays usable after its refused saves. This road doesn't turn on gift-stock mode,
    // so the exchange is saved without a chosen gift.
    Exchange(e, u"兑换礼品", 300);
    ASSERT_TRUE(e.Save()) << boxes.Texts().join(u'|').toStdString();
    EXPECT_EQ(Member(Q("MT-P4")), Q("0|0"));
  }
  // The points are refilled and the rate set to 0 before a second editor opens, so that it starts
  // from the changed member and scheme.
  Sql(Q("UPDATE T_CLIENT SET F_INTEGRAL = 300 WHERE F_ID = 'MT-P4'; UPDATE T_INTEGRALPROJECT SET F_INTEGRALTOMONEY = 0"));
  TIntegralChangeEditor e;
  Open(e, Q("MT-P4"));
  Exchange(e, u"兑换充值", 100);
  boxes.Answer(ID::OK);
  EXPECT_FALSE(e.Save());
  EXPECT_TRUE(boxes.Texts().last().contains(Q("为0"))) << boxes.Texts().last().toStdString();
  EXPECT_EQ(Member(Q("MT-P4")), Q("300|0"));
  // Filtered by mode, because the gift exchange saved above is still in the table.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_INTEGRALCHANGE WHERE F_CHANGEMODE = '兑换充值'")), Q("0"));
}
TEST_F(PointsExchange, PointsCheckAndSchemeOfZero) { PointsCheckAndSchemeOfZero(); }
TEST_F(PointsExchangeOnPostgres, PointsCheckAndSchemeOfZero) { PointsCheckAndSchemeOfZero(); }

// In gift-stock mode an exchange for stored value needs no gift and takes
// nothing out of stock; one for gifts still needs a gift.
void PointsExchange::GiftStockModeStillExchangesForStoredValue() {
  ShopParameter.IsUseRURMode = true;
  Gifts();
  Points(Q("MT-P9"), 300, 0);
  TIntegralChangeEditor e;
  Open(e, Q("MT-P9"));
  Exchange(e, u"兑换礼品", 100);
  boxes.Answer(ID::OK);
  EXPECT_FALSE(e.Save());
  EXPECT_EQ(boxes.Texts().last(), Q("您还未添加礼品!"));
  // The same editor goes on after the refusal with another mode. 100 points give 1 yuan, and the
  // extra points, 100 / 3 / 100, come to 0 whole points, so 300 - 100 = 200 remain.
  Exchange(e, u"兑换充值", 100);
  ASSERT_TRUE(e.Save()) << boxes.Texts().join(u'|').toStdString();
  EXPECT_EQ(Member(Q("MT-P9")), Q("200|1"));
  // F_ISSTORAGE is 0 although the mode is on; an exchange that takes gifts from stock stores 1.
  EXPECT_EQ(One(Q("SELECT F_CHANGEMODE || '|' || F_ISSTORAGE FROM T_INTEGRALCHANGE")), Q("兑换充值|0"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_TAKEOUTDETAIL")), Q("0"));
  EXPECT_EQ(One(Q("SELECT CAST(F_OUT AS INTEGER) FROM T_STORAGE WHERE F_AUTOID = 990001")), Q("2"));
}
TEST_F(PointsExchange, GiftStockModeStillExchangesForStoredValue) { GiftStockModeStillExchangesForStoredValue(); }
TEST_F(PointsExchangeOnPostgres, GiftStockModeStillExchangesForStoredValue) { GiftStockModeStillExchangesForStoredValue(); }

// The window's gift box lists each gift's number and points beside its
// name; the chosen gift goes into the list with its points.
void PointsExchange::GiftBoxShowsEachGiftsPoints() {
  ShopParameter.IsUseRURMode = true;
  Gifts();
  // Set before the form is built, so the gift box can show the number.
  Sql(Q("UPDATE T_GOODS SET F_ShowID = '901' WHERE F_ID = 'GIFT1'"));
  Points(Q("MT-P8"), 500, 0);
  TIntegralChangeEdiTForm form;
  form.SetAutoID(-1);
  form.dbeID->setText(Q("MT-P8"));
  // Setting the text doesn't move the focus, so leaving the member box is called by hand.
  form.MemberBoxExit();
  QAbstractItemModel* gifts = form.cxLookupComboBox1->model();
  // The gift has two units but must appear once. The columns are name, number and points.
  ASSERT_EQ(gifts->rowCount(), 1);
  EXPECT_EQ(Q("%1|%2|%3").arg(gifts->index(0, 0).data().toString(), gifts->index(0, 1).data().toString(),
                              gifts->index(0, 2).data().toString()),
            Q("毛巾|901|100"));
  form.cxLookupComboBox1->setCurrentIndex(0);
  EXPECT_EQ(form.cxLookupComboBox1->currentText(), Q("毛巾"));
  form.seAmount->setValue(2);
  form.btnAddGift->click();
  // Two pieces at 100 points each; the sum reaches the points box through the button's own
  // handler.
  EXPECT_EQ(form.dbeIntegral->text(), Q("200"));
  EXPECT_EQ(form.Editor().cdsSelGift->RecordCount(), 1);
}
TEST_F(PointsExchange, GiftBoxShowsEachGiftsPoints) { GiftBoxShowsEachGiftsPoints(); }
TEST_F(PointsExchangeOnPostgres, GiftBoxShowsEachGiftsPoints) { GiftBoxShowsEachGiftsPoints(); }

// A deleted gift exchange of an earlier month gives its gifts back to the
// stock row of that month, where they were taken out.
void PointsExchange::GiftsOfAnEarlierMonthComeBackToThatMonth() {
  ShopParameter.IsUseRURMode = true;
  Gifts();
  Points(Q("MT-P6"), 500, 0);
  TIntegralChangeEditor e;
  Open(e, Q("MT-P6"));
  e.AddGift(Q("毛巾"), 2);
  ASSERT_TRUE(e.Save()) << boxes.Texts().join(u'|').toStdString();
  // The month changes between the save and the deletion, and the new month gets its own stock row
  // for the same gift and depot.
  CurrentMonth = Q("2027-01");
  Sql(Q("INSERT INTO T_STORAGE (F_AUTOID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, F_INITIAL, F_OUT) "
        "VALUES (990002, 'GIFT1', '001', '2027-01', '001', 14, 1)"));
  TClientDataSet list;
  List(list, Q("MT-P6"));
  boxes.Answer(ID::YES);
  ASSERT_TRUE(DeleteIntegralChange(list, true)) << boxes.Texts().join(u'|').toStdString();
  EXPECT_EQ(Member(Q("MT-P6")), Q("500|0"));
  // December goes from 4 back to 2, and January keeps its 1. Returning the pieces to the current
  // month would leave 4 and -1 instead.
  EXPECT_EQ(Rows(Q("SELECT F_MONTH, F_OUT FROM T_STORAGE WHERE F_GOODSID = 'GIFT1' ORDER BY F_MONTH")),
            Q("2026-12|2;2027-01|1"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_TAKEOUTDETAIL")), Q("0"));
}
TEST_F(PointsExchange, GiftsOfAnEarlierMonthComeBackToThatMonth) { GiftsOfAnEarlierMonthComeBackToThatMonth(); }
TEST_F(PointsExchangeOnPostgres, GiftsOfAnEarlierMonthComeBackToThatMonth) { GiftsOfAnEarlierMonthComeBackToThatMonth(); }

// A workstation's own packets for a new gift exchange: aPoints spent by
// the exchange and the member, aPieces of GIFT1 taken out under aNote, and
// a stock entry raising the month's out column by aOut (none for 0).
static void SendGiftExchange(int aNumber, int aPoints, int aPieces, const QString& aNote, int aOut, int& oErrors,
                             QString& oMessage) {
  TClientDataSet x;
  // The dataset is defined by hand and holds one appended record, so its delta is a single insert.
  x.FieldDefs().Add(Q("F_AUTOID"), ftInteger);
  x.FieldDefs().Add(Q("F_CLIENTID"), ftWideString, 20);
  x.FieldDefs().Add(Q("F_CHANGEMODE"), ftWideString, 50);
  x.FieldDefs().Add(Q("F_INTEGRAL"), ftCurrency);
  x.FieldDefs().Add(Q("F_USERNAME"), ftWideString, 20);
  x.FieldDefs().Add(Q("F_ISSTORAGE"), ftInteger);
  x.CreateDataSet();
  x.AppendRecord({Variant(int32_t(aNumber)), Variant(Q("MT-P7")), Variant(Q("兑换礼品")), Variant(Currency(aPoints)),
                  Variant(Q("管理员")), Variant(int32_t(1))});
  TClientDataSet member;
  // Read from the server on each call, so the member's change starts from the stored row and a
  // refusal can't be put down to stale data.
  member.SetData(TClientRuleClient().GetByID(Q("MT-P7")));
  member.Edit();
  // Takes aPoints as given, whatever the pieces cost; this is how a caller sends a packet that
  // pays too little.
  member.FieldByName(Q("F_INTEGRAL"))->SetAsCurrency(member.FieldByName(Q("F_INTEGRAL"))->AsCurrency() - Currency(aPoints));
  member.Post();
  TClientDataSet lines;
  lines.SetData(TStockInDetailRuleClient().GetByID(Q("TAKEOUTDETAIL"), Q("-1")));
  lines.Append();
  lines.FieldByName(Q("F_AUTOID"))->SetAsInteger(aNumber);
  // The first entry names std::pair so that the type of the list can be deduced; the others are
  // converted to it. F_ID carries aNote, which ties the line to its exchange when it equals the
  // exchange's number.
  for (const auto& [field, value] : {std::pair{"F_ID", aNote}, {"F_GOODSID", Q("GIFT1")}, {"F_MONTH", Q("2026-12")},
                                     {"F_DEPOTID", Q("001")}, {"F_SHOPID", Q("001")}, {"F_REMARK", Q("积分兑换礼品")}})
    lines.FieldByName(Q(field))->SetAsString(value);
  lines.FieldByName(Q("F_AMOUNT"))->SetAsCurrency(Currency(aPieces));
  lines.Post();
  std::vector<TSaveAllDelta> stock{{Q("T_TAKEOUTDETAIL"), lines.Delta()}};
  // With 0 no stock entry is sent at all, so the server has just the take-out line to go by.
  if (aOut != 0) {
    TClientDataSet rows;
    rows.SetData(TStorageRuleClient().GetByMonthAndShopIDAndDepotID(Q("2026-12"), Q("001"), Q("001")));
    ASSERT_TRUE(rows.Locate(Q("F_GOODSID"), Variant(Q("GIFT1"))));
    rows.Edit();
    rows.FieldByName(Q("F_OUT"))->SetAsCurrency(rows.FieldByName(Q("F_OUT"))->AsCurrency() + Currency(aOut));
    rows.Post();
    stock.push_back({Q("T_STORAGE"), rows.Delta()});
  }
  TIntegralChangeRuleClient().Save(x.Delta(), member.Delta(), Variant::Null(), BuildSaveAllPacketOfDeltas(stock),
                                   oErrors, oMessage);
}

// The gifts' stock and points are the server's: a forged packet that pays
// fewer points than the gifts cost, books more stock than its lines, or
// slips in a line of another note is refused whole; a deletion that sends
// no stock still brings the gifts back.
void PointsExchange::ServerBooksTheGiftsAndTheirPoints() {
  Gifts();
  Points(Q("MT-P7"), 1000, 0);
  // Three pieces cost 300 points. The first case pays 1, the second raises the stock's out column
  // by 10 for 3 pieces, and the third files its line under a foreign note. A null note means the
  // exchange's own number.
  const struct {
    int points, pieces;
    const char* note;
    int out;
    const char16_t* refusal;
  } refused[] = {{1, 3, nullptr, 0, u"兑换礼品的积分[1]与所选礼品的积分[300]不符,不能保存!"},
                 {300, 3, nullptr, 10, u"商品GIFT1在仓库001的库存与单据明细不符,请重新读取库存后保存"},
                 {300, 3, "P900001", 0, u"积分兑换礼品的出库明细与兑换记录不符,不能保存!"}};
  int number = 990100;
  for (const auto& c : refused) {
    SCOPED_TRACE(QString::fromUtf16(c.refusal).toStdString());
    int errors = 0;
    QString message;
    // Each attempt has its own number, so a refusal can't come from a number already used.
    ++number;
    SendGiftExchange(number, c.points, c.pieces, c.note ? Q(c.note) : QString::number(number), c.out, errors, message);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(message, QString::fromUtf16(c.refusal));
    EXPECT_EQ(Member(Q("MT-P7")), Q("1000|0"));
    EXPECT_EQ(One(Q("SELECT CAST(F_OUT AS INTEGER) FROM T_STORAGE WHERE F_AUTOID = 990001")), Q("2"));
    // Two counts joined as text, so "00" means both tables are empty.
    EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_TAKEOUTDETAIL")) + One(Q("SELECT COUNT(*) FROM T_INTEGRALCHANGE")), Q("00"));
  }
  int errors = 0;
  QString message;
  // The honest packet: 3 pieces, 300 points and 3 out. It leaves 700 points and 2 + 3 = 5 out,
  // which also shows that the refusals above come from the altered values.
  SendGiftExchange(990200, 300, 3, Q("990200"), 3, errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
  EXPECT_EQ(Member(Q("MT-P7")), Q("700|0"));
  EXPECT_EQ(One(Q("SELECT CAST(F_OUT AS INTEGER) FROM T_STORAGE WHERE F_AUTOID = 990001")), Q("5"));
  // The deletion with the exchange and the member only.
  TClientDataSet x, member;
  x.SetData(TIntegralChangeRuleClient().GetByAutoID(990200));
  x.Delete();
  member.SetData(TClientRuleClient().GetByID(Q("MT-P7")));
  member.Edit();
  // The sender gives the points back itself by setting the full 1000; the stock part of the packet
  // is null.
  member.FieldByName(Q("F_INTEGRAL"))->SetAsCurrency(Currency(1000));
  member.Post();
  TIntegralChangeRuleClient().Save(x.Delta(), member.Delta(), Variant::Null(), Variant::Null(), errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
  EXPECT_EQ(Member(Q("MT-P7")), Q("1000|0"));
  // The server finds the 3 pieces by the stored take-out line, lowers F_OUT from 5 to 2 and
  // removes the line.
  EXPECT_EQ(One(Q("SELECT CAST(F_OUT AS INTEGER) FROM T_STORAGE WHERE F_AUTOID = 990001")), Q("2"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_TAKEOUTDETAIL")), Q("0"));
}
TEST_F(PointsExchange, ServerBooksTheGiftsAndTheirPoints) { ServerBooksTheGiftsAndTheirPoints(); }
TEST_F(PointsExchangeOnPostgres, ServerBooksTheGiftsAndTheirPoints) { ServerBooksTheGiftsAndTheirPoints(); }

// The server refuses a new exchange of no points or negative ones, whoever
// sends it.
void PointsExchange::ServerRefusesAnExchangeOfNoPoints() {
  Points(Q("MT-P5"), 300, 100);
  for (int points : {0, -5}) {
    TClientDataSet x;
    x.FieldDefs().Add(Q("F_AUTOID"), ftInteger);
    x.FieldDefs().Add(Q("F_CLIENTID"), ftWideString, 20);
    x.FieldDefs().Add(Q("F_CHANGEMODE"), ftWideString, 50);
    x.FieldDefs().Add(Q("F_INTEGRAL"), ftCurrency);
    x.CreateDataSet();
    // Both passes use the same number, which works because a refused exchange isn't stored.
    x.AppendRecord({Variant(int32_t(990001)), Variant(Q("MT-P5")), Variant(Q("兑换礼品")), Variant(Currency(points))});
    int errors = 0;
    QString message;
    // Just the exchange is sent, without a member change, so the refusal rests on the exchange's
    // own points.
    TIntegralChangeRuleClient().Save(x.Delta(), Variant::Null(), Variant::Null(), Variant::Null(), errors, message);
    EXPECT_EQ(errors, 1) << points;
    EXPECT_EQ(message, Q("请确认您输入的数据大于0!"));
  }
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_INTEGRALCHANGE")), Q("0"));
  EXPECT_EQ(Member(Q("MT-P5")), Q("300|100"));
}
TEST_F(PointsExchange, ServerRefusesAnExchangeOfNoPoints) { ServerRefusesAnExchangeOfNoPoints(); }
TEST_F(PointsExchangeOnPostgres, ServerRefusesAnExchangeOfNoPoints) { ServerRefusesAnExchangeOfNoPoints(); }

}  // namespace
