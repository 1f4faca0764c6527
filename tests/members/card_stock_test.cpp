// The card stock and batch issuing over the in-process server and the
// simulated card reader: number runs, hand and countdown runs with refused
// saves, held serials and cards already numbered, and the stock window; the
// saves and checks on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "cards/icard_reader.h"
#include "cards/simulated_cards.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "members/card_stock.h"
#include "members/forms/card_stock_forms.h"
#include "members/forms/members_module.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/card_manger_rule_client.h"
#include "tests/members/members_fixture.h"
#include "tests/members/qstring_print.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

// Takes card numbers from a generated run through the issuing windows to the saved stock row and,
// for written kinds, to the text on a simulated card. A run is checked against the stock when it
// is made and again at each step, since other windows and workstations can take a number in
// between. The batch and stock windows work on one shared stock data set, so a change made by one
// shows in the other. Timer ticks and the Enter key are called directly, which lets a countdown
// run without waiting. The simulated reader is also shared and is reset around each test.
class CardStockTest : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    FOldPath = WexoAppPath();
    SetWexoAppPath(FDir.path());
    // The reader settings are written under the new path before any reader is made; they choose
    // the simulated reader and its kind.
    TIniFile ini(FDir.filePath(Q("System.ini")));
    ini.WriteString(Q("ICard"), Q("Simulated"), Q("1"));
    ini.WriteString(Q("ICard"), Q("Key"), QString::number(ickMifareOne3060));
    SimulatedCardReader().Reset();
    FOldRights = UserPopedom;
    UserPopedom = QString(400, u'6');
  }
  void TearDown() override {
    // A card left on the reader would otherwise still lie there for the next test.
    SimulatedCardReader().Reset();
    SetWexoAppPath(FOldPath);
    UserPopedom = FOldRights;
    MembersTest::TearDown();
  }
  // The values are texts, as typed into the window. The skipped digit and the refused ending are
  // optional: skipping 4 leaves out 004, and refusing the ending 8 leaves out 08.
  static TCardNumberBatch Run(const char* aAmount, const char* aPrefix, const char* aLength,
                              const char* aStart, const char* aSkip = "", const char* aEnding = "") {
    TCardNumberBatch b;
    b.Amount = Q(aAmount);
    b.Prefix = Q(aPrefix);
    b.Digit = Q(aLength);
    b.Start = Q(aStart);
    b.Number1 = Q(aSkip);
    b.Mantissa1 = Q(aEnding);
    return b;
  }
  static QStringList Numbers(TBatchCardIssue& aIssue) {
    QStringList n;
    // Numbers in a run are counted from 1, not from 0.
    for (int i = 1; i <= aIssue.Count(); ++i) n << aIssue.NumberAt(i);
    return n;
  }
  // The number written on the card lying on the reader.
  static QString OnCard() {
    TICardReader reader;
    QString text;
    // A failed read and a blank card both come back as an empty text, so an empty result alone
    // doesn't prove that a card is there.
    return reader.ReadAsciiData(text) && !IsBlankCardText(text) ? text.trimmed() : QString();
  }
  static void PutBlankCard(quint32 aSerial) {
    SimulatedCardReader().PutCard(TSimulatedCard::BlankMifare(aSerial));
  }
  // The batch window shown over the shared stock of shop 001, with a run made.
  static void Generate(TBatchCardMangerForm& aForm, const char* aAmount, const char* aPrefix,
                       const char* aLength, const QString& aKind) {
    aForm.show();
    // Kind and values must be set before btnCreate is clicked, as the click makes the run from
    // them.
    aForm.cbbKind->setCurrentText(aKind);
    aForm.edtAmount->setText(Q(aAmount));
    aForm.edtPrefix->setText(Q(aPrefix));
    // The length counts the prefix: MT9 with length 7 leaves four digits, so the first number is
    // MT90001.
    aForm.edtLength->setText(Q(aLength));
    aForm.edtStart->setText(Q("1"));
    aForm.btnCreate->click();
  }
  static void Enter(TBatchCardMangerForm& aForm, const char* aSerial) {
    aForm.edtWrite->setText(Q(aSerial));
    // Calls what the Enter key sets off. For ID cards the text is the serial; for written cards
    // the tests leave it empty.
    aForm.WriteFieldEnter();
  }
  QTemporaryDir FDir;
  QString FOldPath, FOldRights;
  TDialogAnswerer FUnexpected;  // a box no step scripted fails the test
 protected:
  // Walked on SQLite and on PostgreSQL.
  void HandRunOfIDCardsDropsARefusedRowAndRetriesOnlyTheUnissued();
  void CountdownRunWritesM1CardsAndPassesOverACardAlreadyNumbered();
  void AWrittenCardIsCheckedAgainstTheStockBeforeItIsWritten();
  void StockWindowSavesDeletesRefusesAndWritesAnM1Card();
  void StockWindowOpensTheBatchOnItsKindAndChecksATypedSerial();
  void StockCheckFindsNumbersAndSerialsAndTheOpenersAreRegistered();
  void GeneratedRunsSkipDigitsEndingsAndStockNumbers();
};
using CardStockTestOnPostgres = MemberServerOnPostgres<CardStockTest>;

void CardStockTest::GeneratedRunsSkipDigitsEndingsAndStockNumbers() {
  TClientDataSet stock;
  CardStock::Load(stock, Q("001"));
  // The row is appended in memory and not saved, so the run must be checked against the data set
  // it was given and not just against the server.
  CardStock::AppendRow(stock, Q("800002"), CardStock::KindID, Q("001"), Q("SN-HELD"));
  // Numbers and message are separate because a run can give both: the one that reaches 999 keeps
  // its two numbers and still reports the shortage.
  struct Case {
    TCardNumberBatch batch;
    QStringList numbers;
    const char* message;
  };
  // A number in stock uses up its place, so three places from 800001 give two numbers, while a
  // skipped digit or ending doesn't: five numbers without 004 run on to 006. Three digits end at
  // 999, so 998 yields two of five. Prefix 888 with length 3 leaves no digit to count with, prefix
  // 84 contains the skipped 4, and an empty amount is refused outright.
  const Case cases[] = {
      {Run("3", "8", "6", "1"), {Q("800001"), Q("800003")}, ""},  // 800002 is in stock: its place is used up
      {Run("3", "8", "6", "4"), {Q("800004"), Q("800005"), Q("800006")}, ""},
      {Run("5", "", "3", "1", "4"), {Q("001"), Q("002"), Q("003"), Q("005"), Q("006")}, ""},
      {Run("3", "", "2", "7", "", "8"), {Q("07"), Q("09"), Q("10")}, ""},
      {Run("5", "", "3", "998"), {Q("998"), Q("999")}, "此卡号长度内的可用卡号数量不足！请检查！"},
      {Run("3", "888", "3", "1"), {}, "卡号长度必须比前缀位数大！"},
      {Run("3", "84", "6", "1", "4"), {}, "前缀中不能有跳过的数！"},
      {Run("", "8", "6", "1"), {}, "起始编号、卡号长度和数量不能为空!"},
  };
  // One object serves every case, so each Generate must drop the numbers of the run before it; the
  // refused cases expect an empty list.
  TBatchCardIssue issue(stock);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(issue.Generate(c.batch, Q("001"), CardStock::KindIC), Q(c.message));
    EXPECT_EQ(Numbers(issue), c.numbers);
  }
  issue.Generate(Run("1", "8", "6", "1"), Q("001"), CardStock::KindIC);
  TClientDataSet& row = issue.List();
  EXPECT_EQ(row.FieldByName(Q("F_STATE"))->AsString(), Q("正常"));
  EXPECT_EQ(row.FieldByName(Q("F_TYPE"))->AsString(), Q("IC卡"));
  EXPECT_EQ(row.FieldByName(Q("F_SHOPID"))->AsString(), Q("001"));
  EXPECT_EQ(row.FieldByName(Q("F_USERID"))->AsString(), Q("管理员"));
  // A fresh row counts as not issued. A later start takes up the rows still at 0.
  EXPECT_EQ(row.FieldByName(Q("F_ISSucceed"))->AsInteger(), 0);
}
TEST_F(CardStockTest, GeneratedRunsSkipDigitsEndingsAndStockNumbers) { GeneratedRunsSkipDigitsEndingsAndStockNumbers(); }
TEST_F(CardStockTestOnPostgres, GeneratedRunsSkipDigitsEndingsAndStockNumbers) { GeneratedRunsSkipDigitsEndingsAndStockNumbers(); }

void CardStockTest::HandRunOfIDCardsDropsARefusedRowAndRetriesOnlyTheUnissued() {
  TBatchCardMangerForm form;
  // Makes MT90001 to MT90003.
  Generate(form, "3", "MT9", "7", CardStock::KindID);
  EXPECT_EQ(form.lblPosition->text(), Q("0/3"));
  EXPECT_EQ(form.lblWrite->text(), Q("序列号"));
  // Another workstation issued the second number meanwhile.
  Sql(
      Q("INSERT INTO T_CARDMANGER (F_ID, F_INTERNALCARDID, F_TYPE, F_STATE, F_USERID) VALUES "
        "('MT90002', 'SN-OTHER', 'ID卡', '正常', '收银')"));
  // The window's stock was loaded before that insert, so it doesn't know that MT90002 is taken;
  // the save is what finds out.
  form.btnStart->click();
  EXPECT_EQ(form.lblPosition->text(), Q("1/3"));
  EXPECT_EQ(form.edtCurrent->text(), Q("MT90001"));
  {
    TDialogAnswerer answers;
    // The answers are used up in order: OK for the empty serial, Yes to go on after the refused
    // save, No to skipping a number because of a held serial.
    answers.Answer(ID::OK).Answer(ID::YES).Answer(ID::NO);
    Enter(form, "");  // no serial: the same row again
    EXPECT_EQ(form.lblPosition->text(), Q("1/3"));
    // SN1 is saved with MT90001 and the run moves on by itself.
    Enter(form, "SN1");
    EXPECT_EQ(form.lblPosition->text(), Q("2/3"));
    Enter(form, "SN2");  // refused by the server; Yes goes on
    EXPECT_EQ(form.lblPosition->text(), Q("3/3"));
    Enter(form, "SN1");  // a serial the stock holds; No stays
    // No keeps the run on MT90003, so the operator can enter another serial for the same number.
    EXPECT_EQ(form.edtCurrent->text(), Q("MT90003"));
    const QStringList texts = answers.Texts();
    // Stops the test here if a box is missing, before the texts are read by index.
    ASSERT_EQ(texts.size(), 3) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts[0], Q("ID卡序列号不能为空！"));
    EXPECT_TRUE(texts[1].startsWith(Q("有错误产生，请检查！"))) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].endsWith(Q("是否继续发卡？")));
    EXPECT_EQ(texts[2], Q("该卡号序列号已存在，是否跳过该卡号继续发卡？"));
  }
  // The refused row is not sent again with the next card.
  Enter(form, "SN3");
  EXPECT_EQ(One(Q("SELECT F_INTERNALCARDID FROM T_CARDMANGER WHERE F_ID = 'MT90003'")), Q("SN3"));
  EXPECT_EQ(One(Q("SELECT F_INTERNALCARDID FROM T_CARDMANGER WHERE F_ID = 'MT90001'")), Q("SN1"));
  // The other workstation's row is untouched: its user is still 收银.
  EXPECT_EQ(One(Q("SELECT F_USERID FROM T_CARDMANGER WHERE F_ID = 'MT90002'")), Q("收银"));
  // No change is left pending in the shared stock, so the refused MT90002 was taken out of it and
  // not merely passed over.
  EXPECT_EQ(CdsDSSM->cdsCardManger()->ChangeCount(), 0);
  EXPECT_TRUE(form.Issue().IssuedAt(1));
  // Passing over a row with Yes doesn't mark it issued, which is why the next start can find it.
  EXPECT_FALSE(form.Issue().IssuedAt(2));
  // A second run holds only the number not issued.
  form.btnStart->click();
  // Two of the three numbers are issued, so the new run has one row and counts from 1/1.
  EXPECT_EQ(form.lblPosition->text(), Q("1/1"));
  EXPECT_EQ(form.edtCurrent->text(), Q("MT90002"));
  {
    // A countdown that ends on an empty serial ends the run.
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    form.chkTimer->setChecked(true);
    form.btnStart->click();
    // The countdown starts at 10 and each call takes one second off; the tenth call attempts the
    // step with the field still empty.
    for (int i = 0; i < 10; ++i) form.TimerTick();
    EXPECT_EQ(answers.Texts(), QStringList{Q("ID卡序列号不能为空！")});
    // By hand an empty serial keeps the row waiting, but here the timer must stop, or the same box
    // would return after each countdown.
    EXPECT_FALSE(form.tmrWrite->isActive());
    EXPECT_FALSE(form.btnPause->isEnabled());
  }
  {
    // Visual cards: the run is hand-driven.
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    const bool visual = ShopParameter.IsUseViewCard;
    // The setting is on just for the click and is put back before the expectations.
    ShopParameter.IsUseViewCard = true;
    form.btnStart->click();
    ShopParameter.IsUseViewCard = visual;
    EXPECT_EQ(answers.Texts(),
              QStringList{Q("当前店内设置使用可视卡，需要【手工发卡】切换到下一张卡的写卡!")});
    // The window unticks the countdown itself, and the timer never starts.
    EXPECT_FALSE(form.chkTimer->isChecked());
    EXPECT_FALSE(form.tmrWrite->isActive());
  }
  form.resize(620, 560);
  EXPECT_FALSE(SaveScreenshot(&form, Q("member_batch_card_issue")).isEmpty());
}
TEST_F(CardStockTest, HandRunOfIDCardsDropsARefusedRowAndRetriesOnlyTheUnissued) { HandRunOfIDCardsDropsARefusedRowAndRetriesOnlyTheUnissued(); }
TEST_F(CardStockTestOnPostgres, HandRunOfIDCardsDropsARefusedRowAndRetriesOnlyTheUnissued) { HandRunOfIDCardsDropsARefusedRowAndRetriesOnlyTheUnissued(); }

void CardStockTest::CountdownRunWritesM1CardsAndPassesOverACardAlreadyNumbered() {
  TBatchCardMangerForm form;
  // Makes MT8001 and MT8002.
  Generate(form, "2", "MT8", "6", CardStock::KindM1);
  form.chkTimer->setChecked(true);
  form.btnStart->click();
  ASSERT_TRUE(form.tmrWrite->isActive());
  EXPECT_TRUE(form.btnPause->isEnabled());
  form.btnPause->click();
  // The caption names what the next click will do, so a paused run offers to start again.
  EXPECT_EQ(form.btnPause->text(), Q("始"));
  EXPECT_FALSE(form.tmrWrite->isActive());
  form.btnPause->click();
  EXPECT_EQ(form.btnPause->text(), Q("停"));
  // The blank card has to lie on the reader before the countdown ends, because the last tick
  // writes it.
  PutBlankCard(0x5A5A0071);
  // The serial is read back as the reader words it, since the stock must store that same text.
  const QString serial = TICardReader().ShowCardSNR();
  ASSERT_FALSE(serial.isEmpty());
  for (int i = 0; i < 9; ++i) form.TimerTick();
  // Nine ticks bring 10 down to 1, and the card is still blank at that point.
  EXPECT_EQ(form.lblTime->text(), Q("1"));
  EXPECT_EQ(OnCard(), QString());
  form.TimerTick();  // the countdown ends: the first card is written
  EXPECT_EQ(OnCard(), Q("MT8001"));
  // For an M1 card the stock takes the serial from the card itself; nobody typed one.
  EXPECT_EQ(One(Q("SELECT F_INTERNALCARDID || '|' || F_TYPE FROM T_CARDMANGER WHERE F_ID = 'MT8001'")),
            serial + Q("|M1卡"));
  EXPECT_EQ(form.lblPosition->text(), Q("2/2"));
  // After a written card the countdown goes back to its full length and keeps running for the
  // second number.
  EXPECT_EQ(form.lblTime->text(), Q("10"));
  EXPECT_TRUE(form.tmrWrite->isActive());
  {
    // The same card again: it carries a recorded number and is not written.
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    for (int i = 0; i < 10; ++i) form.TimerTick();
    EXPECT_EQ(answers.Texts(), QStringList{Q("M1卡内已存在卡号[MT8001],请检查!")});
  }
  // The check comes before the write, so the card keeps its first number.
  EXPECT_EQ(OnCard(), Q("MT8001"));
  EXPECT_FALSE(form.tmrWrite->isActive());
  EXPECT_FALSE(form.btnPause->isEnabled());
  // MT8002 stays unissued and no row is saved for it, so the number isn't lost.
  EXPECT_FALSE(form.Issue().IssuedAt(2));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CARDMANGER WHERE F_ID = 'MT8002'")), Q("0"));
}
TEST_F(CardStockTest, CountdownRunWritesM1CardsAndPassesOverACardAlreadyNumbered) { CountdownRunWritesM1CardsAndPassesOverACardAlreadyNumbered(); }
TEST_F(CardStockTestOnPostgres, CountdownRunWritesM1CardsAndPassesOverACardAlreadyNumbered) { CountdownRunWritesM1CardsAndPassesOverACardAlreadyNumbered(); }

void CardStockTest::AWrittenCardIsCheckedAgainstTheStockBeforeItIsWritten() {
  TBatchCardMangerForm form;
  // Makes MT7001 and MT7002 while both are still free.
  Generate(form, "2", "MT7", "6", CardStock::KindIC);
  // The stock window issues the first number meanwhile (the shared stock).
  TClientDataSet& stock = *CdsDSSM->cdsCardManger();
  CardStock::AppendRow(stock, Q("MT7001"), CardStock::KindIC, Q("001"), QString());
  QString message;
  ASSERT_TRUE(CardStock::Save(stock, message)) << message.toStdString();
  form.btnStart->click();
  PutBlankCard(0x5A5A0072);
  {
    TDialogAnswerer answers;
    // Yes leaves the taken number and moves on without writing it.
    answers.Answer(ID::YES);
    Enter(form, "");
    EXPECT_EQ(answers.Texts(), QStringList{Q("该卡号已存在，是否跳过该卡号继续发卡？")});
  }
  EXPECT_EQ(OnCard(), QString());  // skipped: the card stays blank
  EXPECT_EQ(form.lblPosition->text(), Q("2/2"));
  Enter(form, "");
  // The card was left blank by the skipped step, so the same one can take the second number.
  EXPECT_EQ(OnCard(), Q("MT7002"));
  // An IC card is saved without a serial, as NULL, unlike the M1 card of the countdown run.
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_CARDMANGER WHERE F_ID = 'MT7002' AND F_INTERNALCARDID IS NULL")),
            Q("IC卡"));
  // No card on the reader: the step stops on the same row.
  SimulatedCardReader().PutCard(nullptr);
  // The row was issued a moment ago. Setting its flag back to 0 makes it open again, so that the
  // step goes as far as the reader.
  form.Issue().List().Edit();
  form.Issue().List().FieldByName(Q("F_ISSucceed"))->SetAsInteger(0);
  form.Issue().List().Post();
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  QString field;
  // A false result tells the caller not to move on.
  EXPECT_FALSE(form.Issue().Step(2, CardStock::KindIC, field));
  EXPECT_EQ(answers.Texts(), QStringList{Q("未检测到IC卡或IC卡设置中配置不正确！")});
}
TEST_F(CardStockTest, AWrittenCardIsCheckedAgainstTheStockBeforeItIsWritten) { AWrittenCardIsCheckedAgainstTheStockBeforeItIsWritten(); }
TEST_F(CardStockTestOnPostgres, AWrittenCardIsCheckedAgainstTheStockBeforeItIsWritten) { AWrittenCardIsCheckedAgainstTheStockBeforeItIsWritten(); }

void CardStockTest::StockWindowSavesDeletesRefusesAndWritesAnM1Card() {
  Sql(
      Q("INSERT INTO T_CARDMANGER (F_ID, F_INTERNALCARDID, F_TYPE, F_STATE, F_SHOPID, F_USERID) VALUES "
        "('MT6001', 'SN-U', 'ID卡', '使用', '001', 'admin'), ('MT6002', 'SN-N', 'ID卡', '正常', '001', "
        "'admin'),"
        "('MT6009', NULL, 'IC卡', '正常', '002', 'admin')"));
  TCardMangerForm form;
  form.show();
  // MT6001 and MT6002 count; MT6009 belongs to shop 002 and isn't loaded.
  EXPECT_EQ(form.lblCount->text(), Q("合计:2"));
  TClientDataSet& stock = form.Stock();
  // One answerer serves the whole walk. Its answers are added just before each box, and the six
  // texts are compared in order at the end.
  TDialogAnswerer answers;
  // A card in use stays; a normal one is deleted and the deletion saved.
  ASSERT_TRUE(stock.Locate(Q("F_ID"), Variant(Q("MT6001"))));
  answers.Answer(ID::OK);
  form.DeleteRow();
  ASSERT_TRUE(stock.Locate(Q("F_ID"), Variant(Q("MT6002"))));
  // No answer is scripted because deleting a normal card brings up no box.
  form.DeleteRow();
  EXPECT_TRUE(form.isDelete);
  // While a deletion waits to be saved a new row is refused, and the following save sends the
  // deletion alone.
  answers.Answer(ID::OK);
  form.AddRow();
  form.SaveCardStock();
  EXPECT_FALSE(form.isDelete);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CARDMANGER WHERE F_ID = 'MT6002'")), Q("0"));
  // An ID card: number and serial required, then saved.
  form.AddRow();
  // The number is checked before the serial: this save complains about the empty number and the
  // next one about the empty serial.
  answers.Answer(ID::OK);
  form.SaveCardStock();
  form.edtID->setText(Q("MT6003"));
  answers.Answer(ID::OK);
  form.SaveCardStock();
  form.edtSerial->setText(Q("SN-3"));
  form.SaveCardStock();
  // State and shop were never entered; the new row brings 正常 and 001 with it.
  EXPECT_EQ(One(Q("SELECT F_INTERNALCARDID || F_STATE || F_SHOPID FROM T_CARDMANGER WHERE F_ID = 'MT6003'")),
            Q("SN-3正常001"));
  EXPECT_EQ(form.pnlHint->text(), Q("恭喜,保存成功"));
  // A number another shop's card holds: refused, the row stays pending.
  form.AddRow();
  form.edtID->setText(Q("MT6009"));
  form.edtSerial->setText(Q("SN-9"));
  // MT6009 isn't in this window's stock, so the refusal comes with the save and is reported in a
  // box.
  answers.Answer(ID::OK);
  form.SaveCardStock();
  // The refused row is kept so that it can be corrected. Cancel is what drops it and brings the
  // pending changes back to zero.
  EXPECT_GT(stock.ChangeCount(), 0);
  form.btnCancel->click();
  EXPECT_EQ(stock.ChangeCount(), 0);
  // An M1 card: written, its serial recorded.
  form.cbbKind->setCurrentText(CardStock::KindM1);
  EXPECT_EQ(form.btnSave->text(), Q("写卡保存"));
  // The serial field goes away for M1 cards, as the serial comes from the card when it is written.
  EXPECT_FALSE(form.edtSerial->isVisibleTo(&form));
  form.AddRow();
  // While an M1 row waits for its card no second one can be added; writing the card frees the
  // button again.
  EXPECT_FALSE(form.btnAdd->isEnabled());
  form.edtID->setText(Q("MT6004"));
  PutBlankCard(0x5A5A0073);
  const QString serial = TICardReader().ShowCardSNR();
  form.SaveCardStock();
  EXPECT_EQ(OnCard(), Q("MT6004"));
  EXPECT_EQ(One(Q("SELECT F_INTERNALCARDID || F_TYPE FROM T_CARDMANGER WHERE F_ID = 'MT6004'")),
            serial + Q("M1卡"));
  EXPECT_TRUE(form.btnAdd->isEnabled());
  // The same card again: refused before it is written, a new row started.
  form.edtID->setText(Q("MT6005"));
  answers.Answer(ID::OK);
  form.SaveCardStock();
  // The card already carries a recorded number, so neither the card nor the stock may change.
  EXPECT_EQ(OnCard(), Q("MT6004"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CARDMANGER WHERE F_ID = 'MT6005'")), Q("0"));
  form.btnCancel->click();
  form.chkNormal->setChecked(true);
  // The box leaves out MT6001, which is in use, and keeps the two normal cards saved above.
  EXPECT_EQ(form.lblCount->text(), Q("合计:2"));  // MT6003, MT6004
  const QStringList texts = answers.Texts();
  ASSERT_EQ(texts.size(), 6) << texts.join(u'|').toStdString();
  EXPECT_EQ(texts[0], Q("该卡已使用不允许删除！"));
  EXPECT_EQ(texts[1], Q("有删除数据请先保存或取消！"));
  EXPECT_EQ(texts[2], Q("卡号不能为空！"));
  EXPECT_EQ(texts[3], Q("序列号不能为空！"));
  EXPECT_TRUE(texts[4].startsWith(Q("有错误产生，请检查！")));
  EXPECT_EQ(texts[5], Q("M1卡内已存在卡号[MT6004],请检查!"));
}
TEST_F(CardStockTest, StockWindowSavesDeletesRefusesAndWritesAnM1Card) { StockWindowSavesDeletesRefusesAndWritesAnM1Card(); }
TEST_F(CardStockTestOnPostgres, StockWindowSavesDeletesRefusesAndWritesAnM1Card) { StockWindowSavesDeletesRefusesAndWritesAnM1Card(); }

void CardStockTest::StockWindowOpensTheBatchOnItsKindAndChecksATypedSerial() {
  Sql(Q("INSERT INTO T_CARDMANGER (F_ID, F_INTERNALCARDID, F_TYPE, F_STATE, F_SHOPID, F_USERID) VALUES "
        "('MT4001', 'SN-4', 'ID卡', '正常', '001', 'admin')"));
  TCardMangerForm form;
  form.show();
  form.cbbKind->setCurrentText(CardStock::KindIC);
  // The hook receives the batch window, so it must be set before btnBatch is clicked. Its
  // expectations run inside that click.
  form.OnBatch = [](TBatchCardMangerForm& aBatch) {
    EXPECT_EQ(aBatch.cbbKind->currentText(), CardStock::KindIC);
    EXPECT_EQ(aBatch.lblWrite->text(), Q("写入卡号"));
    // The countdown length typed while no countdown runs.
    TDialogAnswerer answers;
    // The input is scripted before the call, because CountdownClick waits for it.
    answers.AnswerInput(Q("3"));
    aBatch.CountdownClick();
    EXPECT_EQ(answers.Last().caption, Q("请输入倒计时限 单位(秒)"));
    // The box offers the current length of 10; the answer 3 must reach both the label and CTime.
    EXPECT_EQ(answers.Last().value, Q("10"));
    EXPECT_EQ(answers.Last().okText + u'/' + answers.Last().cancelText, Q("确认/取消"));
    EXPECT_EQ(aBatch.lblTime->text(), Q("3"));
    EXPECT_EQ(aBatch.CTime, 3);
  };
  form.btnBatch->click();
  TDialogAnswerer answers;
  // Two boxes are expected, one for each SerialExit: first a serial that MT4001 holds, then an
  // empty one.
  answers.Answer(ID::OK).Answer(ID::OK);
  form.cbbKind->setCurrentText(CardStock::KindID);
  form.edtSerial->setText(Q("SN-4"));
  form.SerialExit();
  form.edtSerial->clear();
  form.SerialExit();
  EXPECT_EQ(answers.Texts(), (QStringList{Q("序列号已存在！请检查"), Q("序列号不能为空！")}));
  // A serial typed and saved is the saved card's own: leaving the field
  // after the save does not call it taken.
  TDialogAnswerer saved;
  form.AddRow();
  form.edtID->setText(Q("MT4002"));
  form.edtSerial->setText(Q("SN-5"));
  // setText() clears the modified mark of a QLineEdit, so it is set by hand to make the serial
  // count as typed.
  form.edtSerial->setModified(true);
  form.SaveCardStock();
  EXPECT_EQ(One(Q("SELECT F_INTERNALCARDID FROM T_CARDMANGER WHERE F_ID = 'MT4002'")), Q("SN-5"));
  // Sends the signal that leaving the field would send. The stock now holds SN-5, but on this
  // card's own row, so no box may appear.
  emit form.edtSerial->editingFinished();
  EXPECT_TRUE(saved.Texts().isEmpty()) << saved.Texts().join(u'|').toStdString();
}
TEST_F(CardStockTest, StockWindowOpensTheBatchOnItsKindAndChecksATypedSerial) { StockWindowOpensTheBatchOnItsKindAndChecksATypedSerial(); }
TEST_F(CardStockTestOnPostgres, StockWindowOpensTheBatchOnItsKindAndChecksATypedSerial) { StockWindowOpensTheBatchOnItsKindAndChecksATypedSerial(); }

void CardStockTest::StockCheckFindsNumbersAndSerialsAndTheOpenersAreRegistered() {
  Sql(
      Q("INSERT INTO T_CARDMANGER (F_ID, F_INTERNALCARDID, F_TYPE, F_STATE, F_USERID) VALUES "
        "('MT5001', 'SN-5', 'ID卡', '正常', 'admin')"));
  TCardMangerRuleClient rule;
  // One check covers card numbers and serials alike, despite its name. The seeded row has no shop,
  // so the check isn't tied to one.
  EXPECT_TRUE(rule.CheckInternalCardID(Q("MT5001")));
  EXPECT_TRUE(rule.CheckInternalCardID(Q("SN-5")));
  EXPECT_FALSE(rule.CheckInternalCardID(Q("MT5002")));
  // An empty text must find nothing; otherwise a card without a serial would be reported as taken.
  EXPECT_FALSE(rule.CheckInternalCardID(QString()));
  // A registry of its own, so that the commands found can only come from the call below.
  TModuleRegistry registry;
  RegisterMembersModule(registry);
  EXPECT_TRUE(registry.HasCommand(Q("pmmiCardManger")));
  EXPECT_TRUE(registry.HasCommand(Q("mmiCardPassWord")));
}
TEST_F(CardStockTest, StockCheckFindsNumbersAndSerialsAndTheOpenersAreRegistered) { StockCheckFindsNumbersAndSerialsAndTheOpenersAreRegistered(); }
TEST_F(CardStockTestOnPostgres, StockCheckFindsNumbersAndSerialsAndTheOpenersAreRegistered) { StockCheckFindsNumbersAndSerialsAndTheOpenersAreRegistered(); }

}  // namespace
