// Card transfer and replacement over the in-process server: the rows each
// kind writes in one save, the blended rebate and the merged counted-use
// items of a transfer, the replacement's new card written with the plain
// password, an existing card id refused whatever its check value, a
// refused save that leaves everything as it was, and the period windows
// of card types.
#include <gtest/gtest.h>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSqlQuery>

#include "appserver/database.h"
#include "cards/card_change.h"
#include "cards/forms/card_change_edit_form.h"
#include "cards/forms/cards_module.h"
#include "foundation/module_registry.h"
#include "online/quorna_auth.h"
#include "online/quorna_base.h"
#include "tests/support/cloud_login.h"
#include "reportengine/report.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include "cards/card_content.h"
#include "cards/icard_reader.h"
#include "cards/simulated_cards.h"
#include "cards/verification_word.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_exception.h"
#include "foundation/wexo_system.h"
#include "proxies/frontdesk/credit_rule_client.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "serverlink/cds_dssm.h"
#include "tests/cards/cards_fixture.h"
#include "tests/support/answer_dropper.h"
#include "tests/support/camera_keys.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/member_finger_engine.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/window_keys.h"

namespace {

QString Cipher(const QString& plain) { return TWexoSystem::ZarnEncry(plain, SettingsKey()); }

class CardChange : public TCardsServerTest<class CardChange> {
 protected:
  void SetUp() override {
    CdsDSSM = &FModule;
    CurrentShopID = Q("001");
    LoginUserName = Q("管理员");
    UserPopedom = QString(400, u'6');
    FSystem = SystemParameter;
    FShop = ShopParameter;
    SetWexoAppPath(FDir.path());
    TIniFile ini(FDir.filePath(Q("System.ini")));
    ini.WriteString(Q("ICard"), Q("Simulated"), Q("1"));
    ini.WriteString(Q("ICard"), Q("Key"), Q("1"));
    SimulatedCardReader().Reset();
    SimulatedCardReader().PutCard(TSimulatedCard::BlankMifare(0x5A5A0002));
  }
  void TearDown() override {
    SimulatedCardReader().Reset();
    SetWexoAppPath(QString());
    SystemParameter = FSystem;
    ShopParameter = FShop;
    CdsDSSM = nullptr;
    Sql(Q("DELETE FROM T_CLIENT WHERE F_ID LIKE 'CC-%'; DELETE FROM T_MEMBERBYTIME WHERE F_MEMBERID LIKE 'CC-%';"
          "DELETE FROM T_MONEYLOG WHERE F_MEMBERID LIKE 'CC-%'; DELETE FROM T_CARDCHANGELOG WHERE F_CLIENTID LIKE 'CC-%';"
          "DELETE FROM T_CLIENTSTATECHANGELOG WHERE F_CLIENTID LIKE 'CC-%';"
          "DELETE FROM T_MEMBERAMOUNT WHERE F_MEMBERID LIKE 'CC-%';"));
  }
  static void Member(const QString& id, int balance, int rebate, int points) {
    Sql(Q("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_STATE, F_PASSWORD, F_CANCOSTMONEY, F_REBATE, F_INTEGRAL, "
          "F_ARREARAGEMONEY, F_GOODSREBATE, F_SERVEREBATE) VALUES ('%1', '赵六', '001', '正常', '%2', %3, %4, %5, 0, 95, 90)")
            .arg(id, Cipher(Q("123")))
            .arg(balance)
            .arg(rebate)
            .arg(points));
  }
  static void Item(const QString& id, const QString& member, const QString& goods, int amount) {
    Sql(Q("INSERT INTO T_MEMBERBYTIME (F_ID, F_MEMBERID, F_GOODSID, F_AMOUNT, F_PRICE) VALUES ('%1', '%2', '%3', %4, 10)")
            .arg(id, member, goods)
            .arg(amount));
  }
  // The editor after both lookups.
  void Open(TCardChangeEditor& e, const char* caption, const QString& from, const QString& to) {
    e.Caption = Q(caption);
    e.FormCreate();
    e.dbeClientId = from;
    e.dbeClientIdExit();
    e.dbeNewClientId = to;
    e.dbeNewClientIdExit();
  }

  TCdsDSSM FModule;
  TSystemParameter FSystem;
  TShopWorkerQueueParameter FShop;
  QTemporaryDir FDir;
  TDialogAnswerer boxes;

 protected:
  // Walked on SQLite and on PostgreSQL.
  void TransferMovesMoneyPointsAndItemsInOneSave();
  void CreditAndArrearsOfTheOutgoingMemberOfferTheirRepayments();
  void TransferWithoutItemsWritesNoCard();
  void TransferWritesOnlyTheIncomingCard();
  void ReplacementMakesTheNewCardAndRow();
  void ReplacementTakesTheOpenCreditAndArrearsAlong();
  void ReplacementOntoAnExistingIdIsRefused();
  void RefusedSaveLeavesEverythingAndIsNotRepeated();
  void ALostAnswerGoesOnAsStored();
  void OutgoingCardByTheMembersFinger();
  void HandTagMemberMode();
  void TransferThroughTheCloud();
  void TransferWindowAndItsReceipt();
};
using CardChangeOnPostgres = CardsServerOnPostgres<CardChange>;

}  // namespace

// A transfer of 100 at rebate 80 into a balance of 300 at rebate 90: one
// save moves the balance and points, blends the rebate to 87.5, merges the
// counted-use items (same goods summed, other goods a new row, the old rows
// gone) and writes the change record, two balance rows and the state row;
// the camera's snapshots are filed under the change record.
void CardChange::TransferMovesMoneyPointsAndItemsInOneSave() {
  CameraKeys camera;
  Member(Q("CC-A"), 100, 80, 50);
  Member(Q("CC-B"), 300, 90, 5);
  Item(Q("CC-IA1"), Q("CC-A"), Q("D001"), 3);
  Item(Q("CC-IA2"), Q("CC-A"), Q("D008"), 2);
  Item(Q("CC-IB1"), Q("CC-B"), Q("D001"), 1);
  TCardChangeEditor e;
  Open(e, "转卡", Q("CC-A"), Q("CC-B"));
  EXPECT_TRUE(e.grpInVisible);
  EXPECT_EQ(e.dbeMoney, Q("100"));
  boxes.AnswerInput(Q("123")).Answer(ID::YES);
  ASSERT_TRUE(e.btnSaveClick()) << boxes.Texts().join(u'|').toStdString();
  EXPECT_TRUE(e.Closed);
  // The member's password was asked with the buttons 确认 and 取消.
  const TDialogAnswerer::Call asked = boxes.Calls().front();
  EXPECT_EQ(asked.caption + u'|' + asked.okText + u'|' + asked.cancelText, Q("密码验证|确认|取消"));
  EXPECT_EQ(Rows(Q("SELECT F_CANCOSTMONEY, F_INTEGRAL FROM T_CLIENT WHERE F_ID = 'CC-A'")), Q("0|0"));
  EXPECT_EQ(One(Q("SELECT F_STATE FROM T_CLIENT WHERE F_ID = 'CC-A'")), Q("停用"));
  EXPECT_EQ(Rows(Q("SELECT F_CANCOSTMONEY, F_INTEGRAL, F_REBATE FROM T_CLIENT WHERE F_ID = 'CC-B'")), Q("400|55|87.5"));
  EXPECT_EQ(Joined(Q("SELECT F_GOODSID || ':' || CAST(F_AMOUNT AS INTEGER) FROM T_MEMBERBYTIME WHERE F_MEMBERID LIKE 'CC-%' "
                     "ORDER BY F_MEMBERID, F_GOODSID")),
            Q("D001:4,D008:2"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MEMBERBYTIME WHERE F_MEMBERID = 'CC-A'")), Q("0"));
  EXPECT_EQ(One(Q("SELECT F_TYPE || '|' || F_NEWCLIENTID || '|' || CAST(F_CLIENTCANCOSTMONEY AS INTEGER) || '|' || "
                  "CAST(F_NewAfterIntegral AS INTEGER) FROM T_CARDCHANGELOG WHERE F_CLIENTID = 'CC-A'")),
            Q("转卡|CC-B|400|55"));
  EXPECT_EQ(Joined(Q("SELECT F_ACTION || ':' || F_MEMBERID FROM T_MONEYLOG WHERE F_MEMBERID LIKE 'CC-%' ORDER BY F_MEMBERID")),
            Q("转卡转出:CC-A,转卡转入:CC-B"));
  EXPECT_EQ(One(Q("SELECT F_CONTENT FROM T_CLIENTSTATECHANGELOG WHERE F_CLIENTID = 'CC-A'")), Q("由于[转卡]停卡"));
  EXPECT_EQ(One(Q("SELECT F_KEYID FROM T_MONEYLOG WHERE F_MEMBERID = 'CC-B'")),
            One(Q("SELECT F_AUTOID FROM T_CARDCHANGELOG WHERE F_CLIENTID = 'CC-A'")));
  EXPECT_EQ(camera.Keys, (QStringList{Q("snap"), One(Q("SELECT F_AUTOID FROM T_CARDCHANGELOG WHERE F_CLIENTID = 'CC-A'")) +
                                                     Q(":转换卡"),
                                      Q("end:saved")}));
}
TEST_F(CardChange, TransferMovesMoneyPointsAndItemsInOneSave) { TransferMovesMoneyPointsAndItemsInOneSave(); }
TEST_F(CardChangeOnPostgres, TransferMovesMoneyPointsAndItemsInOneSave) { TransferMovesMoneyPointsAndItemsInOneSave(); }

// An outgoing member with credit and arrears: each question answered Yes
// opens its repayment window for the member; No opens none.
void CardChange::CreditAndArrearsOfTheOutgoingMemberOfferTheirRepayments() {
  Member(Q("CC-R"), 100, 100, 0);
  Sql(Q("UPDATE T_CLIENT SET F_CREDITMONEY = 30, F_ARREARAGEMONEY = 20 WHERE F_ID = 'CC-R'"));
  QStringList opened;
  TCardChangeRepayment& windows = ModuleRegistry().Refill<TCardChangeRepayment>();
  windows.SettleCredit = [&](const QString& aClientID) { opened << Q("credit:") + aClientID; };
  windows.RepayArrears = [&](const QString& aClientID) { opened << Q("arrears:") + aClientID; };
  TCardChangeEditor e;
  e.Caption = Q("转卡");
  e.FormCreate();
  e.dbeClientId = Q("CC-R");
  boxes.Answer(ID::YES).Answer(ID::YES);
  e.dbeClientIdExit();
  EXPECT_EQ(opened, (QStringList{Q("credit:CC-R"), Q("arrears:CC-R")}));
  EXPECT_EQ(boxes.Texts().mid(0, 2), (QStringList{Q("该会员还有挂账【30】，是否进行还账处理？"),
                                                  Q("该会员还有欠款【20】，是否进行还款处理？")}));
  opened.clear();
  boxes.Clear();
  boxes.Answer(ID::NO).Answer(ID::NO);
  e.dbeClientIdExit();
  EXPECT_TRUE(opened.isEmpty());
  ModuleRegistry().Empty<TCardChangeRepayment>();
}
TEST_F(CardChange, CreditAndArrearsOfTheOutgoingMemberOfferTheirRepayments) { CreditAndArrearsOfTheOutgoingMemberOfferTheirRepayments(); }
TEST_F(CardChangeOnPostgres, CreditAndArrearsOfTheOutgoingMemberOfferTheirRepayments) { CreditAndArrearsOfTheOutgoingMemberOfferTheirRepayments(); }

// Without "卡内次数转出" the items stay; a transfer with card kind 1 writes
// no card.
void CardChange::TransferWithoutItemsWritesNoCard() {
  SystemParameter.IsMoneySaveCard = 1;
  Member(Q("CC-C"), 50, 100, 0);
  Member(Q("CC-D"), 0, 100, 0);
  Item(Q("CC-IC1"), Q("CC-C"), Q("D001"), 3);
  TCardChangeEditor e;
  Open(e, "转卡", Q("CC-C"), Q("CC-D"));
  e.chkMemberTime = false;
  e.cbIsOldStop = false;
  SimulatedCardReader().Trace.clear();
  boxes.AnswerInput(Q("123")).Answer(ID::YES);
  ASSERT_TRUE(e.btnSaveClick());
  EXPECT_EQ(One(Q("SELECT F_MEMBERID FROM T_MEMBERBYTIME WHERE F_ID = 'CC-IC1'")), Q("CC-C"));
  EXPECT_EQ(One(Q("SELECT F_STATE FROM T_CLIENT WHERE F_ID = 'CC-C'")), Q("正常"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENTSTATECHANGELOG WHERE F_CLIENTID = 'CC-C'")), Q("0"));
  EXPECT_TRUE(SimulatedCardReader().Trace.isEmpty()) << SimulatedCardReader().Trace.join(u' ').toStdString();
}
TEST_F(CardChange, TransferWithoutItemsWritesNoCard) { TransferWithoutItemsWritesNoCard(); }
TEST_F(CardChangeOnPostgres, TransferWithoutItemsWritesNoCard) { TransferWithoutItemsWritesNoCard(); }

// A save that writes the card looks at it before anything is saved: a
// transfer writes only the incoming member's card (another card keeps its
// content and nothing is saved), a replacement overwrites a third member's
// card only when the operator says so.
void CardChange::TransferWritesOnlyTheIncomingCard() {
  SystemParameter.IsMoneySaveCard = 3;
  Member(Q("CC-G"), 100, 100, 0);
  Member(Q("CC-H"), 20, 100, 0);
  auto put = [](const QString& id, const QString& balance) {
    QStringList lines;
    for (int i = 0; i < TICardContent::LineCount; ++i) lines << QString();
    lines[0] = id;
    lines[6] = balance;
    lines[18] = Q("0");
    TICardReader reader;
    return reader.WriteEncryptAsciiData(TICardContent::Join(lines), QString());
  };
  auto balanceOnCard = [] {
    TICardReader reader;
    QString content;
    return reader.ReadEncryptAsciiData(content, QString()) ? TICardContent::Split(content).value(6) : Q("?");
  };
  ASSERT_TRUE(put(Q("CC-X"), Q("7")));
  TCardChangeEditor e;
  Open(e, "转卡", Q("CC-G"), Q("CC-H"));
  e.IsSaveDataInCard = true;
  boxes.AnswerInput(Q("123")).Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(e.btnSaveClick());
  EXPECT_EQ(boxes.Texts().last(), Q("不能将其他卡的信息保存到本卡上,请检查!"));
  EXPECT_FALSE(e.Closed);
  EXPECT_EQ(balanceOnCard(), Q("7"));
  EXPECT_EQ(One(Q("SELECT CAST(F_CANCOSTMONEY AS INTEGER) FROM T_CLIENT WHERE F_ID = 'CC-H'")), Q("20"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CARDCHANGELOG WHERE F_CLIENTID = 'CC-G'")), Q("0"));
  // The incoming card on the reader: the same window saves and the card
  // takes the balance.
  ASSERT_TRUE(put(Q("CC-H"), Q("20")));
  boxes.AnswerInput(Q("123")).Answer(ID::YES);
  ASSERT_TRUE(e.btnSaveClick()) << boxes.Texts().join(u'|').toStdString();
  EXPECT_EQ(balanceOnCard(), Q("120"));
  EXPECT_EQ(One(Q("SELECT CAST(F_CANCOSTMONEY AS INTEGER) FROM T_CLIENT WHERE F_ID = 'CC-H'")), Q("120"));
  // A replacement onto a card that holds another member: No saves nothing.
  ASSERT_TRUE(put(Q("CC-X"), Q("7")));
  TCardChangeEditor replace;
  Open(replace, "换卡", Q("CC-H"), Q("CC-K"));
  replace.IsSaveDataInCard = true;
  boxes.Clear();
  boxes.AnswerInput(Q("123")).Answer(ID::YES).Answer(ID::NO);
  EXPECT_FALSE(replace.btnSaveClick());
  EXPECT_EQ(boxes.Texts().last(), Q("该卡内已有会员数据，要覆盖吗？"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENT WHERE F_ID = 'CC-K'")), Q("0"));
  EXPECT_EQ(balanceOnCard(), Q("7"));
  boxes.AnswerInput(Q("123")).Answer(ID::YES).Answer(ID::YES);
  ASSERT_TRUE(replace.btnSaveClick()) << boxes.Texts().join(u'|').toStdString();
  EXPECT_EQ(balanceOnCard(), Q("120"));
}
TEST_F(CardChange, TransferWritesOnlyTheIncomingCard) { TransferWritesOnlyTheIncomingCard(); }
TEST_F(CardChangeOnPostgres, TransferWritesOnlyTheIncomingCard) { TransferWritesOnlyTheIncomingCard(); }

// A replacement: the old row keeps the rest of its balance, loses its
// points, gift money and arrears and is stopped; the new row has the
// amount, all points, the gift money, the arrears, the items and the
// timed-card counts; the new card holds the plain password.
void CardChange::ReplacementMakesTheNewCardAndRow() {
  SystemParameter.IsMoneySaveCard = 1;
  ShopParameter.IsCompelVerificationClinetCanMoney = true;
  Member(Q("CC-E"), 100, 80, 30);
  Sql(Q("UPDATE T_CLIENT SET F_ARREARAGEMONEY = 12, F_PRESENTMONEY = 7, F_VerificationWord = '%1' WHERE F_ID = 'CC-E'")
          .arg(MakeVerificationWord(Q("CC-E"), Q("100"), VerificationKey())));
  Item(Q("CC-IE1"), Q("CC-E"), Q("D001"), 3);
  Sql(Q("INSERT INTO T_MEMBERAMOUNT (F_AUTOID, F_MEMBERID, F_GOODSID, F_AMOUNT) VALUES (9701, 'CC-E', 'D001', 4)"));
  TCardChangeEditor e;
  boxes.Answer(ID::NO);  // the arrears
  Open(e, "换卡", Q("CC-E"), Q("CC-F"));
  e.dbeMoney = Q("60");
  boxes.AnswerInput(Q("123")).Answer(ID::YES);
  ASSERT_TRUE(e.btnSaveClick()) << boxes.Texts().join(u'|').toStdString();
  EXPECT_EQ(One(Q("SELECT CAST(F_CANCOSTMONEY AS INTEGER) || '|' || CAST(F_INTEGRAL AS INTEGER) || '|' || "
                  "CAST(F_ARREARAGEMONEY AS INTEGER) || '|' || F_STATE FROM T_CLIENT WHERE F_ID = 'CC-E'")),
            Q("40|0|0|停用"));
  EXPECT_EQ(One(Q("SELECT CAST(F_CANCOSTMONEY AS INTEGER) || '|' || CAST(F_INTEGRAL AS INTEGER) || '|' || "
                  "CAST(F_ARREARAGEMONEY AS INTEGER) || '|' || F_STATE || '|' || F_NAME FROM T_CLIENT WHERE F_ID = 'CC-F'")),
            Q("60|30|12|正常|赵六"));
  // The gift money and the timed-card counts go whole to the new card.
  EXPECT_EQ(Joined(Q("SELECT F_ID || ':' || CAST(F_PRESENTMONEY AS INTEGER) FROM T_CLIENT WHERE F_ID IN ('CC-E', 'CC-F') "
                     "ORDER BY F_ID")),
            Q("CC-E:0,CC-F:7"));
  EXPECT_EQ(One(Q("SELECT F_MEMBERID || ':' || CAST(F_AMOUNT AS INTEGER) FROM T_MEMBERAMOUNT WHERE F_AUTOID = 9701")),
            Q("CC-F:4"));
  EXPECT_EQ(One(Q("SELECT F_VerificationWord FROM T_CLIENT WHERE F_ID = 'CC-F'")),
            MakeVerificationWord(Q("CC-F"), Q("60"), VerificationKey()));
  EXPECT_EQ(One(Q("SELECT F_MEMBERID FROM T_MEMBERBYTIME WHERE F_ID = 'CC-IE1'")), Q("CC-F"));
  EXPECT_EQ(Joined(Q("SELECT F_ACTION || ':' || CAST(F_CURMONEY AS INTEGER) FROM T_MONEYLOG WHERE F_MEMBERID LIKE 'CC-%' "
                     "ORDER BY F_MEMBERID")),
            Q("换卡转出:40,换卡转入:60"));
  TICardReader reader;
  QString content;
  ASSERT_TRUE(reader.ReadEncryptAsciiData(content, QString()));
  const QStringList lines = TICardContent::Split(content);
  ASSERT_EQ(lines.size(), 19);
  EXPECT_EQ(lines[0], Q("CC-F"));
  EXPECT_EQ(lines[2], Q("123"));
  EXPECT_EQ(lines[6], Q("60"));
}
TEST_F(CardChange, ReplacementMakesTheNewCardAndRow) { ReplacementMakesTheNewCardAndRow(); }
TEST_F(CardChangeOnPostgres, ReplacementMakesTheNewCardAndRow) { ReplacementMakesTheNewCardAndRow(); }

// A replacement takes the old card's open credit and arrears along, rows
// and totals, so that the new card settles them; what is settled stays
// with the old card.
void CardChange::ReplacementTakesTheOpenCreditAndArrearsAlong() {
  Member(Q("CC-G"), 100, 100, 0);
  Sql(Q("UPDATE T_CLIENT SET F_CREDITMONEY = 30, F_ARREARAGEMONEY = 12 WHERE F_ID = 'CC-G';"
        "INSERT INTO T_CREDIT (F_ID, F_CLIENTID, F_CREDITDATE, F_CLEARCREDITDATE, F_TYPE, F_CREDITMONEY) VALUES "
        "('CC-C1', 'CC-G', '2024-05-01 10:00:00', NULL, '储值卡', 30), "
        "('CC-C2', 'CC-G', '2024-04-01 10:00:00', '2024-04-02 10:00:00', '现金', 25);"
        "INSERT INTO T_ARREARAGE (F_ID, F_TYPE, F_CLIENTID, F_MONEY, F_State, F_BACKID) VALUES "
        "('CC-A1', '欠款', 'CC-G', 20, '未还清', NULL), ('CC-A2', '还款', 'CC-G', 8, '已还清', 'CC-A1'), "
        "('CC-A3', '欠款', 'CC-G', 5, '已还清', NULL), ('CC-A4', '还款', 'CC-G', 5, '已还清', 'CC-A3');"));
  TCardChangeEditor e;
  boxes.Answer(ID::NO).Answer(ID::NO);  // settle the credit and the arrears now
  Open(e, "换卡", Q("CC-G"), Q("CC-H"));
  boxes.AnswerInput(Q("123")).Answer(ID::YES);
  ASSERT_TRUE(e.btnSaveClick()) << boxes.Texts().join(u'|').toStdString();
  EXPECT_EQ(Joined(Q("SELECT F_ID || ':' || CAST(F_CREDITMONEY AS INTEGER) || '/' || CAST(F_ARREARAGEMONEY AS INTEGER) "
                     "FROM T_CLIENT WHERE F_ID IN ('CC-G', 'CC-H') ORDER BY F_ID")),
            Q("CC-G:0/0,CC-H:30/12"));
  EXPECT_EQ(Joined(Q("SELECT F_ID || ':' || F_CLIENTID FROM (SELECT F_ID, F_CLIENTID FROM T_CREDIT WHERE F_ID LIKE 'CC-%' "
                     "UNION ALL SELECT F_ID, F_CLIENTID FROM T_ARREARAGE WHERE F_ID LIKE 'CC-%') AS held ORDER BY F_ID")),
            Q("CC-A1:CC-H,CC-A2:CC-H,CC-A3:CC-G,CC-A4:CC-G,CC-C1:CC-H,CC-C2:CC-G"));
  // The new card settles the credit it holds.
  EXPECT_TRUE(TCreditRuleClient().UpdateClearCreditDate(Q("CC-C1"), Q("现金"), Q("CC-H"), Currency(30)));
  EXPECT_EQ(One(Q("SELECT CAST(F_CREDITMONEY AS INTEGER) FROM T_CLIENT WHERE F_ID = 'CC-H'")), Q("0"));
  Sql(Q("DELETE FROM T_CREDIT WHERE F_ID LIKE 'CC-%'; DELETE FROM T_ARREARAGE WHERE F_ID LIKE 'CC-%';"));
}
TEST_F(CardChange, ReplacementTakesTheOpenCreditAndArrearsAlong) { ReplacementTakesTheOpenCreditAndArrearsAlong(); }
TEST_F(CardChangeOnPostgres, ReplacementTakesTheOpenCreditAndArrearsAlong) { ReplacementTakesTheOpenCreditAndArrearsAlong(); }

// A new id that a member holds is refused at the lookup and at the save,
// also when that member's check value does not check.
void CardChange::ReplacementOntoAnExistingIdIsRefused() {
  ShopParameter.IsCompelVerificationClinetCanMoney = true;
  Member(Q("CC-G"), 100, 100, 0);
  Sql(Q("UPDATE T_CLIENT SET F_VerificationWord = '%1' WHERE F_ID = 'CC-G'")
          .arg(MakeVerificationWord(Q("CC-G"), Q("100"), VerificationKey())));
  Member(Q("CC-H"), 7, 100, 0);  // no valid check value
  TCardChangeEditor e;
  e.Caption = Q("换卡");
  e.FormCreate();
  e.dbeClientId = Q("CC-G");
  e.dbeClientIdExit();
  e.dbeNewClientId = Q("CC-H");
  boxes.Answer(ID::OK);
  e.dbeNewClientIdExit();
  EXPECT_EQ(boxes.Texts().value(0), Q("会员卡号已存在,请检查!"));
  boxes.Answer(ID::OK);
  EXPECT_FALSE(e.btnSaveClick());
  EXPECT_EQ(boxes.Texts().value(1), Q("会员卡号已存在,请检查!"));
  EXPECT_EQ(One(Q("SELECT CAST(F_CANCOSTMONEY AS INTEGER) FROM T_CLIENT WHERE F_ID = 'CC-H'")), Q("7"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CARDCHANGELOG WHERE F_CLIENTID = 'CC-G'")), Q("0"));
}
TEST_F(CardChange, ReplacementOntoAnExistingIdIsRefused) { ReplacementOntoAnExistingIdIsRefused(); }
TEST_F(CardChangeOnPostgres, ReplacementOntoAnExistingIdIsRefused) { ReplacementOntoAnExistingIdIsRefused(); }

// A member changed by another workstation meanwhile: the server refuses,
// nothing is stored, the camera record ends as failed, and pressing Save
// again writes nothing.
void CardChange::RefusedSaveLeavesEverythingAndIsNotRepeated() {
  CameraKeys camera;
  Member(Q("CC-J"), 100, 100, 0);
  Member(Q("CC-K"), 10, 100, 0);
  TCardChangeEditor e;
  Open(e, "转卡", Q("CC-J"), Q("CC-K"));
  Sql(Q("UPDATE T_CLIENT SET F_CANCOSTMONEY = 20 WHERE F_ID = 'CC-K'"));
  boxes.AnswerInput(Q("123")).Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(e.btnSaveClick());
  EXPECT_EQ(boxes.Texts().value(1), Q("有错误产生，请检查！") + TWexoException::RecordChangedText);
  EXPECT_FALSE(e.Closed);
  EXPECT_EQ(One(Q("SELECT CAST(F_CANCOSTMONEY AS INTEGER) FROM T_CLIENT WHERE F_ID = 'CC-J'")), Q("100"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_MEMBERID LIKE 'CC-%'")), Q("0"));
  ASSERT_EQ(camera.Keys.size(), 3);
  EXPECT_EQ(camera.Keys.first(), Q("snap"));
  EXPECT_TRUE(camera.Keys[1].endsWith(Q(":转换卡"))) << camera.Keys[1].toStdString();
  EXPECT_EQ(camera.Keys.last(), Q("end:failed"));
  boxes.AnswerInput(Q("123")).Answer(ID::YES);
  EXPECT_FALSE(e.btnSaveClick());
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CARDCHANGELOG WHERE F_CLIENTID = 'CC-J'")), Q("0"));
}
TEST_F(CardChange, RefusedSaveLeavesEverythingAndIsNotRepeated) { RefusedSaveLeavesEverythingAndIsNotRepeated(); }
TEST_F(CardChangeOnPostgres, RefusedSaveLeavesEverythingAndIsNotRepeated) { RefusedSaveLeavesEverythingAndIsNotRepeated(); }

// The replacement's answer lost after the server stored it: the server is
// asked by the change record's number and the replacement goes on as
// stored (the new card written, the window closed), stored once.
void CardChange::ALostAnswerGoesOnAsStored() {
  CameraKeys camera;
  SystemParameter.IsMoneySaveCard = 1;
  Member(Q("CC-L"), 100, 100, 0);
  TCardChangeEditor e;
  Open(e, "换卡", Q("CC-L"), Q("CC-M"));
  e.dbeMoney = Q("70");
  TAnswerDropper relay(FFixture->Server().Port(), "SaveAndModifyClient");
  TWorkstationThrough through(relay, FDir.path(), FFixture->Server());
  relay.Arm();
  boxes.AnswerInput(Q("123")).Answer(ID::YES);
  bool saved = false;
  EXPECT_NO_THROW(saved = e.btnSaveClick());
  EXPECT_TRUE(saved) << boxes.Texts().join(u'|').toStdString();
  EXPECT_TRUE(e.Closed);
  EXPECT_EQ(camera.Keys.value(camera.Keys.size() - 1), Q("end:saved"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CARDCHANGELOG WHERE F_CLIENTID = 'CC-L'")), Q("1"));
  EXPECT_EQ(One(Q("SELECT CAST(F_CANCOSTMONEY AS INTEGER) FROM T_CLIENT WHERE F_ID = 'CC-M'")), Q("70"));
  TICardReader reader;
  QString content;
  ASSERT_TRUE(reader.ReadEncryptAsciiData(content, QString()));
  EXPECT_EQ(TICardContent::Split(content).value(0), Q("CC-M"));
}
TEST_F(CardChange, ALostAnswerGoesOnAsStored) { ALostAnswerGoesOnAsStored(); }
TEST_F(CardChangeOnPostgres, ALostAnswerGoesOnAsStored) { ALostAnswerGoesOnAsStored(); }

// Rebates, failures and card-type windows.
TEST(CardChangeRules, RebateFailureAndPeriods) {
  EXPECT_EQ(TCardChangeEditor::BlendedRebate(Currency(100), Currency(80), Currency(300), Currency(90)),
            Currency::fromDouble(87.5));
  EXPECT_EQ(TCardChangeEditor::BlendedRebate(Currency(), Currency(80), Currency(), Currency(90)), Currency(100));
  EXPECT_TRUE(TCardChangeEditor::IsSaveFailure(-1));
  EXPECT_TRUE(TCardChangeEditor::IsSaveFailure(2));
  EXPECT_FALSE(TCardChangeEditor::IsSaveFailure(0));
  struct Case {
    const char *a1, *a2, *b1, *b2;
    bool same;
  } cases[] = {{"08:00:00", "12:00:00", "09:00:00", "11:00:00", true},
               {"22:00:00", "02:00:00", "23:00:00", "23:30:00", true},
               {"08:00:00", "12:00:00", "22:00:00", "02:00:00", false},
               {"09:00:00", "11:00:00", "08:00:00", "12:00:00", false},
               {"22:00:00", "03:00:00", "23:00:00", "02:00:00", true}};
  for (const Case& c : cases)
    EXPECT_EQ(TCardChangeEditor::IsSamePeriodCardType(Q(c.a1), Q(c.a2), Q(c.b1), Q(c.b2)), c.same) << c.a1 << c.b1;
}

// The window over the editor: a transfer typed in and saved, the receipt's
// four memos by the kind, the window fitting the smallest screen.
void CardChange::TransferWindowAndItsReceipt() {
  QDir(FDir.path()).mkpath(Q("Report"));
  for (const char* t : {"CardChange.frf", "ViewCardChange.frf"})
    ASSERT_TRUE(QFile::copy(TestReportDir() + u'/' + Q(t), FDir.filePath(Q("Report/") + Q(t))));
  Member(Q("CC-L"), 80, 100, 10);
  Member(Q("CC-M"), 20, 100, 0);
  TCardChangeEdiTForm form(Q("转卡"));
  form.SetClientID(Q("CC-L"));
  EXPECT_EQ(form.dbeMoney->text(), Q("80"));
  form.dbeNewClientId->setText(Q("CC-M"));
  form.dbeNewClientIdExit();
  EXPECT_TRUE(form.grpIn->isVisibleTo(&form));
  form.dbeMoney->setText(Q("30"));
  EXPECT_EQ(FitProblems(&form, false), QStringList());
  EXPECT_FALSE(SaveScreenshot(&form, Q("card_transfer")).isEmpty());
  boxes.AnswerInput(Q("123")).Answer(ID::YES);
  form.btnSaveClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(One(Q("SELECT CAST(F_CANCOSTMONEY AS INTEGER) FROM T_CLIENT WHERE F_ID = 'CC-M'")), Q("50"));
  TReport report;
  form.PrepareReceipt(report, Q("CardChange.frf"));
  const QStringList texts = report.Prepare().PageTexts(0);
  for (const char* t : {"转卡票据", "转出卡号:", "转入卡号:", "转号金额:"}) EXPECT_TRUE(texts.contains(Q(t))) << t;
  // A replacement's window takes a snapshot when it shows; closing ends the
  // camera record.
  CameraKeys camera;
  TCardChangeEdiTForm replacement(Q("换卡"));
  replacement.show();
  EXPECT_TRUE(EnterMovesOnFrom(replacement.dbeClientId));
  EXPECT_TRUE(EscapeGoesBackTo(replacement.dbeClientId));
  replacement.reject();
  EXPECT_EQ(camera.Keys, (QStringList{Q("snap"), Q("end:failed")}));
  TReport other;
  replacement.PrepareReceipt(other, Q("ViewCardChange.frf"));
  EXPECT_EQ(other.MemoLines(Q("TitleName")).value(0), Q("换卡票据"));
  EXPECT_EQ(other.MemoLines(Q("money")).value(0), Q("原金额:"));
}
TEST_F(CardChange, TransferWindowAndItsReceipt) { TransferWindowAndItsReceipt(); }
TEST_F(CardChangeOnPostgres, TransferWindowAndItsReceipt) { TransferWindowAndItsReceipt(); }

// Opened without a card, the window arms the member fingerprint search: the
// outgoing member's finger fills the outgoing card and looks it up; closing
// ends the search. Opened on a card, it arms none.
void CardChange::OutgoingCardByTheMembersFinger() {
  Member(Q("CC-N"), 60, 100, 0);
  Sql(Q("DELETE FROM T_CLIENTFINGERPLATE; INSERT INTO T_CLIENTFINGERPLATE (F_ID, F_CLIENTID, F_FINGER, F_FINGERPRINT) "
        "VALUES ('CCF1', 'CC-N', '右手食指', 'P-CC-N')"));
  MemberFingerEngine fingers;
  ASSERT_TRUE(fingers.Ready());
  TClientFingerVerifyZKForm* zk = fingers.Engine;
  {
    TCardChangeEdiTForm form(Q("转卡"));
    form.show();
    EXPECT_TRUE(zk->NotClose());
    SimulatedFingerReader()->Capture(Q("P-CC-N"));
    EXPECT_EQ(form.dbeClientId->text(), Q("CC-N"));
    EXPECT_EQ(form.lblOutName->text(), Q("赵六"));
    EXPECT_EQ(form.dbeMoney->text(), Q("60"));
  }
  EXPECT_FALSE(zk->NotClose());
  {
    TCardChangeEdiTForm form(Q("换卡"));
    form.SetOldCardID(Q("CC-N"));
    form.show();
    EXPECT_FALSE(zk->NotClose());
  }
  Sql(Q("DELETE FROM T_CLIENTFINGERPLATE"));
}
TEST_F(CardChange, OutgoingCardByTheMembersFinger) { OutgoingCardByTheMembersFinger(); }
TEST_F(CardChangeOnPostgres, OutgoingCardByTheMembersFinger) { OutgoingCardByTheMembersFinger(); }

// The hand-tag member mode: the lookup moves nothing and keeps the card
// usable, telling what the consumption card holds back; such a card is
// not replaced, a transfer takes at most what the consumption card holds,
// and a replacement disables the old consumption card and writes a new one
// with its hand tag in the same save.
void CardChange::HandTagMemberMode() {
  ShopParameter.IsUseRURMode = true;
  Member(Q("CC-H1"), 100, 100, 0);
  Member(Q("CC-H2"), 10, 100, 0);
  // The member's card holds back 30.00 of CC-H1's 100.00 for open bills.
  Sql(Q("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_NAME, F_STATE, F_TYPE, F_CANCOSTMONEY, F_CURRENTUSEDMONEY, F_SHOPID) "
        "VALUES ('CC-E1', 'CC-H1', '赵六', '可用', '会员', 0, 30, '001'), ('CC-E2', 'CC-H2', '赵六', '可用', '会员', 0, 0, '001')"));
  {
    TCardChangeEditor e;
    Open(e, "换卡", Q("CC-H1"), Q("CC-H9"));
    EXPECT_EQ(e.dbeMoney, Q("0"));
    EXPECT_FALSE(e.cbIsOldStop);
    EXPECT_TRUE(e.lblInfoVisible);
    EXPECT_EQ(e.lblInfo, Q("CC-H1预扣款[30]元\r剩余[70]元"));
    boxes.Answer(ID::OK);
    EXPECT_FALSE(e.btnSaveClick());
    EXPECT_EQ(boxes.Texts().constLast(), Q("会员卡有预扣款,不允许换卡!"));
  }
  {
    TCardChangeEditor e;
    Open(e, "转卡", Q("CC-H1"), Q("CC-H2"));
    e.dbeMoney = Q("80");
    boxes.Answer(ID::OK);
    EXPECT_FALSE(e.btnSaveClick());
    EXPECT_EQ(boxes.Texts().constLast(), Q("金额不能大于70，请重新输入！"));
    EXPECT_EQ(e.Focus, TCardChangeEditor::TFocus::Money);
  }
  TCardChangeEditor e;
  Open(e, "换卡", Q("CC-H2"), Q("CC-H8"));
  EXPECT_FALSE(e.lblInfoVisible);
  e.dbeMoney = Q("10");
  boxes.AnswerInput(Q("123")).Answer(ID::YES);
  ASSERT_TRUE(e.btnSaveClick()) << boxes.Texts().join(u'|').toStdString();
  EXPECT_EQ(One(Q("SELECT F_STATE FROM T_CLIENT WHERE F_ID = 'CC-H2'")), Q("正常"));
  EXPECT_EQ(One(Q("SELECT F_STATE FROM T_ExpenseCard WHERE F_ID = 'CC-E2'")), Q("禁用"));
  EXPECT_EQ(One(Q("SELECT F_STATE || '|' || F_TYPE || '|' || F_IsAvaliable FROM T_ExpenseCard WHERE F_CARDID = 'CC-H8'")),
            Q("可用|会员|1"));
  EXPECT_EQ(One(Q("SELECT F_STATE || '|' || F_TYPE || '|' || F_ISHIDE FROM T_HANDBRAND WHERE F_SHOWID = 'CC-H8'")),
            Q("空闲|随意|1"));
  Sql(Q("DELETE FROM T_ExpenseCard WHERE F_CARDID LIKE 'CC-%'; DELETE FROM T_HANDBRAND WHERE F_SHOWID LIKE 'CC-%';"));
}
TEST_F(CardChange, HandTagMemberMode) { HandTagMemberMode(); }
TEST_F(CardChangeOnPostgres, HandTagMemberMode) { HandTagMemberMode(); }

// With the cloud member service the members and their counted uses come
// from the cloud, and one call stores the transfer there: both member rows,
// the used-up outgoing row kept at 0 beside the incoming card's new row,
// the change record and the balance log; the shop server's rows stay.
void CardChange::TransferThroughTheCloud() {
  TCloudPeer cloud;
  const TCloudShopOnServer cloudShop = UseCloudMemberService(cloud);
  ModuleRegistry().Empty<TCardChangeCloud>();
  FillCardChangeCloud(ModuleRegistry());
  cloud.Put(Q("members"), QJsonObject{{"id", "CC-K1"}, {"name", "云甲"}, {"state", "正常"}, {"cancostmoney", 100},
                                       {"rebate", 80}, {"integral", 50}, {"shopid", "001"}, {"password", Cipher(Q("123"))}});
  cloud.Put(Q("members"), QJsonObject{{"id", "CC-K2"}, {"name", "云乙"}, {"state", "正常"}, {"cancostmoney", 300},
                                       {"rebate", 90}, {"integral", 5}, {"shopid", "001"}});
  cloud.Put(Q("memberByTime"), QJsonObject{{"clientId", "CC-K1"}, {"id", "CC-T1"}, {"memberid", "CC-K1"},
                                            {"goodsid", "D001"}, {"amount", 3}, {"price", 10}});
  TCardChangeEditor e;
  Open(e, "转卡", Q("CC-K1"), Q("CC-K2"));
  ASSERT_TRUE(e.grpInVisible);
  boxes.AnswerInput(Q("123")).Answer(ID::YES);
  ASSERT_TRUE(e.btnSaveClick()) << boxes.Texts().join(u'|').toStdString();
  const QJsonArray saves = cloud.Table(Q("cardChanges"));
  ASSERT_EQ(saves.size(), 1);
  const QJsonObject body = saves[0].toObject();
  auto number = [](const QJsonValue& v) { return v.isString() ? v.toString().toDouble() : v.toDouble(); };
  QMap<QString, double> balances;
  for (const auto& row : body.value(Q("client")).toArray())
    balances[row.toObject().value(Q("id")).toString()] = number(row.toObject().value(Q("cancostmoney")));
  EXPECT_EQ(balances.value(Q("CC-K1")), 0.0);
  EXPECT_EQ(balances.value(Q("CC-K2")), 400.0);
  QStringList items;
  for (const auto& row : body.value(Q("memberByTime")).toArray())
    items << row.toObject().value(Q("memberid")).toString() + u':' +
                 QString::number(number(row.toObject().value(Q("amount"))));
  items.sort();
  EXPECT_EQ(items, QStringList({Q("CC-K1:0"), Q("CC-K2:3")}));
  EXPECT_EQ(body.value(Q("cardChangeLog")).toObject().value(Q("type")).toString(), Q("转卡"));
  EXPECT_FALSE(body.value(Q("moneyLog")).toObject().isEmpty());
  EXPECT_FALSE(body.contains(Q("clientId")));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CARDCHANGELOG WHERE F_CLIENTID = 'CC-K1'")), Q("0"));
  ModuleRegistry().Empty<TCardChangeCloud>();
  ResetQuornaToken();
}
TEST_F(CardChange, TransferThroughTheCloud) { TransferThroughTheCloud(); }
TEST_F(CardChangeOnPostgres, TransferThroughTheCloud) { TransferThroughTheCloud(); }
