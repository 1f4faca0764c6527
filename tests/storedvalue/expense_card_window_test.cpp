// The consumption-card windows under the offscreen platform: the recharge
// window booking a recharge with an other pay type and printing it, the
// transfer window refusing the out-card as in-card, the manager's row
// tones; the recharge list's pivot and change of pay type; screenshots. The
// saves and the lists on SQLite and on PostgreSQL.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>
#include <QTableView>
#include <QScopeGuard>

#include "cards/card_dataset_fields.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "serverlink/base_dssm.h"
#include "cards/master_slave.h"
#include "foundation/module_registry.h"
#include "storedvalue/expense_card_windows.h"
#include "storedvalue/expensecards/forms/expense_card_manage_form.h"
#include "storedvalue/expensecards/forms/expense_card_money_change_form.h"
#include "storedvalue/expensecards/forms/expense_supplement_form.h"
#include "tests/storedvalue/storedvalue_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/refused_writes.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

namespace {

// Drives the consumption-card windows through their own widgets and handlers, then checks the
// widgets, the datasets behind them and the server's tables. Most scenarios are member functions,
// so that two one-line tests can run the same steps on the base suite and on the alias whose
// server is PostgreSQL; two tests written out directly run on the base suite alone. SetUp clears
// the card tables, puts the report files in place and publishes FBase through the global BaseDSSM,
// so a window is built only after it. A message box is answered through boxes before the action
// that raises it, and its text is read back afterwards.
class ExpenseCardWindow : public StoredValueTest {
 protected:
  // The base SetUp goes first: it saves the global settings that its TearDown puts back and clears
  // the recharge and member tables.
  void SetUp() override {
    StoredValueTest::SetUp();
    // The server lives as long as the suite, so rows of an earlier test would still be here.
    // Several checks read T_ExpenseCard or T_EXPENSESUPPLEMENT without a WHERE and rely on finding
    // just this test's rows.
    Sql(Q("DELETE FROM T_ExpenseCard; DELETE FROM T_EXPENSESUPPLEMENT; DELETE FROM T_EXPENSESUPPLEMENTPAYMENT;"
          "DELETE FROM T_EXPENSECARDMONEYCHANGE; DELETE FROM T_EXPENSECARDLOG; DELETE FROM T_MASTERSLAVERELATION;"
          "DELETE FROM T_HANDBRAND WHERE F_ISHIDE = 1;"));
    // QFile::copy creates no folders, so the target folder has to exist before the loop.
    QDir(WexoAppPath()).mkpath(Q("Report"));
    for (const char* t : {"ExpenseSupplement.frf", "ExpenseCardMoneyChange.frf", "ExpenseRefund.frf", "ExpenseCardConsume.frf"}) {
      const QString target = WexoAppPath() + Q("Report/") + Q(t);
      // A report that is already there stays as it is; a changed source reaches the folder only
      // once the old copy is removed.
      if (!QFile::exists(target)) QFile::copy(TestReportDir() + u'/' + Q(t), target);
    }
    // Points at a member of this test object, which is why TearDown clears it again.
    BaseDSSM = &FBase;
    TClientDataSet* types = FBase.cdsT_CHECKOUTTYPE;
    // Append needs an open dataset, so the structure is created first unless FBase has already
    // opened it.
    if (!types->Active()) types->CreateDataSet();
    for (const char* name : {"现金", "银行卡", "美团"}) {
      types->Append();
      types->FieldByName(Q("F_ID"))->SetAsString(Q(name));
      types->FieldByName(Q("F_NAME"))->SetAsString(Q(name));
      types->FieldByName(Q("F_IsStop"))->SetAsInteger(0);
      types->FieldByName(Q("F_IsCheckout"))->SetAsInteger(1);
      types->Post();
    }
  }
  // BaseDSSM is cleared while FBase still exists, so the global never points at a destroyed
  // member.
  void TearDown() override {
    BaseDSSM = nullptr;
    StoredValueTest::TearDown();
  }
  // Everything is derived from the card number: "W1" gives the key EW1, the inner number IW1 and
  // the name 客W1. aMoney becomes both the balance and the total recharged so far, and an empty
  // aUnique is stored as NULL, not as an empty string.
  static void AddCard(const char* aCard, const char* aState, const char* aMoney, const char* aUnique) {
    Sql(Q("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_INTERNALCARDID, F_TYPE, F_STATE, F_IsAvaliable, F_CANCOSTMONEY,"
          " F_CURRENTUSEDMONEY, F_SUPPLEMENTTOTALMONEY, F_MoneyIn, F_MoneyOut, F_Version, F_SHOPID, F_UniqueCode, F_NAME)"
          " VALUES ('E%1', '%1', 'I%1', '散客', '%2', 1, %3, 0, %3, 0, 0, 0, '001', %4, '客%1')")
            .arg(Q(aCard), Q(aState), Q(aMoney), *aUnique ? Q("'%1'").arg(Q(aUnique)) : Q("NULL")));
  }
  // Each test gets its own, since the test object is made anew, so the pay types appended in SetUp
  // never pile up.
  TBaseDSSM FBase;
  // An answer has to be queued before the call that opens the box, because that call returns only
  // after the box is closed.
  TDialogAnswerer boxes;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void RechargeWithAnOtherPayTypeIsBookedAndPrinted();
  void RefusedSaveKeepsTheEntryAndTheListSumsThePayTypes();
  void RefundTabSplitsTheBalanceAndResetsTheCard();
  void NewCardSavedAndOpenedForItsRecharge();
  void TransferWindowRefusesTheOutCardAsInCard();
  void TransferListShowsAndExportsThePeriod();
  void CardLogRangeAndEmptyBounds();
  void ManagerTonesRowsByTheirRemainingTime();
  void MemberTabShowsTheGridOfItsMode();
  void HubSearchFindsACardByNumberOrNameInAnyCase();
};
using ExpenseCardWindowOnPostgres = StoredValueOnPostgres<ExpenseCardWindow>;

// Starts from a blank, disabled card and follows one recharge of 100 in cash and 30 by 美团 through
// the tables, the receipt, the list and a later change of pay type.
void ExpenseCardWindow::RechargeWithAnOtherPayTypeIsBookedAndPrinted() {
  AddCard("W1", "禁用", "0", "");
  TExpenseSupplementForm form(nullptr, Q("Supplement"));
  form.show();
  // The inner number is typed here, and leaving the box replaces it with the card number: IW1
  // becomes W1.
  form.edtCardID->setText(Q("IW1"));
  form.CardExit();
  EXPECT_EQ(form.edtCardID->text(), Q("W1"));
  form.edtName->setText(Q("李四"));
  // The first index of edtPay is the tab, 0 for recharge and 1 for refund; the second is the box,
  // 0 for cash, 1 for bank card and 2 for the freely chosen pay type.
  form.edtPay[0][0]->setText(Q("100"));
  form.cbPayType[0][0]->setCurrentIndex(form.cbPayType[0][0]->findText(Q("美团")));
  // The third amount box can be filled once a pay type is chosen for it, so the choice comes
  // before the amount.
  EXPECT_TRUE(form.edtPay[0][2]->isEnabled());
  form.edtPay[0][2]->setText(Q("30"));
  form.chkAutoPrint->setChecked(true);
  SetNoPrinterPdfFolder(TestOutputFolder() + Q("/expense_receipts"));
  // The folder is a global setting. The guard resets it even when an ASSERT leaves the function
  // early.
  const auto noPrinter = qScopeGuard([] { SetNoPrinterPdfFolder(QString()); });
  SaveScreenshot(&form, Q("expense_supplement"));
  ASSERT_TRUE(form.SaveClick());
  // The record itself keeps one summary text, [type]:amount for each way of paying, while the
  // separate amounts go to the payment table.
  EXPECT_EQ(One(Q("SELECT F_PayType FROM T_EXPENSESUPPLEMENT")), Q("[现金]:100[美团]:30"));
  // The save also takes over the typed name and turns 禁用 into 可用; the balance is 0 + 100 + 30 =
  // 130. The inner cast to INTEGER drops the decimals so that both databases give the same text.
  EXPECT_EQ(One(Q("SELECT F_NAME || F_STATE || CAST(CAST(F_CANCOSTMONEY AS INTEGER) AS VARCHAR(9)) FROM T_ExpenseCard")),
            Q("李四可用130"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_EXPENSESUPPLEMENTPAYMENT WHERE F_TYPE = '美团' AND F_MONEY = 30")), Q("1"));
  EXPECT_TRUE(LastNoPrinterPdf().contains(Q("消费卡充值")));
  // Ready for the next card at once.
  EXPECT_TRUE(form.edtCardID->text().isEmpty());
  // No answer was queued, so a box of any kind during the recharge would show up here.
  EXPECT_TRUE(boxes.Calls().empty());

  // The list: one row per record, the pay types in their columns; a
  // record paid two ways keeps its pay type.
  TExpenseSupplementList list;
  // Only 美团 is named, yet the rows also have columns for 现金 and 银行卡, as the reads below show.
  list.SetPayTypes({Q("美团")});
  // Empty bounds leave the period open. The shops are passed as an already quoted SQL list, hence
  // the quotes inside the text.
  list.Load(QString(), QString(), Q("充值"), Q("'001'"));
  TClientDataSet* rows = list.Rows();
  ASSERT_EQ(rows->RecordCount(), 1);
  EXPECT_EQ(rows->FieldByName(Q("F_MONEY"))->AsFloat(), 130.0);
  EXPECT_EQ(rows->FieldByName(Q("现金"))->AsFloat(), 100.0);
  EXPECT_EQ(rows->FieldByName(Q("美团"))->AsFloat(), 30.0);
  boxes.Answer(ID::OK);
  // One record paid in two ways cannot be given a single new type, so the call returns false after
  // the message and the record keeps both payments.
  EXPECT_FALSE(list.ChangePayType(Q("银行卡")));
  EXPECT_EQ(boxes.Last().text, Q("不允许修改多种付款方式的记录！"));
  // Turns the record into one paid in a single way. The payment row, the summary and the total
  // change together, so that all three agree on 100 in cash.
  Sql(Q("DELETE FROM T_EXPENSESUPPLEMENTPAYMENT WHERE F_TYPE = '美团';"
        "UPDATE T_EXPENSESUPPLEMENT SET F_PayType = '[现金]:100', F_Money = 100"));
  // The list still holds the rows read before the direct SQL and has to be loaded again.
  list.Load(QString(), QString(), Q("充值"), Q("'001'"));
  ASSERT_TRUE(list.ChangePayType(Q("银行卡")));
  EXPECT_EQ(One(Q("SELECT F_PayType FROM T_EXPENSESUPPLEMENT")), Q("[银行卡]:100"));
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_EXPENSESUPPLEMENTPAYMENT")), Q("银行卡"));
  // The rows pointer dates from before the second Load, so this relies on the list refilling the
  // same dataset, and on ChangePayType bringing it up to date with no further Load here.
  EXPECT_EQ(rows->FieldByName(Q("银行卡"))->AsFloat(), 100.0);
  // The LIKE picks the log row of the changed pay type by the 编号: prefix of its code; the text
  // names the summary before and after.
  EXPECT_TRUE(One(Q("SELECT F_Content FROM T_EXPENSECARDLOG WHERE F_UniqueCode LIKE '编号:%'")).endsWith(Q("修改付款方式 [现金]:100->[银行卡]:100")));
}
TEST_F(ExpenseCardWindow, RechargeWithAnOtherPayTypeIsBookedAndPrinted) { RechargeWithAnOtherPayTypeIsBookedAndPrinted(); }
TEST_F(ExpenseCardWindowOnPostgres, RechargeWithAnOtherPayTypeIsBookedAndPrinted) { RechargeWithAnOtherPayTypeIsBookedAndPrinted(); }

// A refused save keeps what was entered; the list opens maximised with the
// pay types 70 wide and summed in the footer.
void ExpenseCardWindow::RefusedSaveKeepsTheEntryAndTheListSumsThePayTypes() {
  // The card is already usable and holds 20, so this recharge tops up a card in use, unlike the
  // blank card of the test before.
  AddCard("W2", "可用", "20", "UW2");
  {
    TExpenseSupplementForm form(nullptr, Q("Supplement"));
    form.show();
    form.edtCardID->setText(Q("IW2"));
    form.CardExit();
    form.edtName->setText(Q("王五"));
    form.edtPay[0][0]->setText(Q("100"));
    form.chkAutoPrint->setChecked(false);
    boxes.Answer(ID::OK);
    // Declared outside the inner block so it can be checked once writes work again, and true at
    // first so that only SaveClick's own result can make it false.
    bool saved = true;
    {
      // Inserts into the recharge table fail just for the life of this object; the second
      // SaveClick below then goes through.
      const TRefusedWrites refused(FFixture->Server().Database(), Q("T_EXPENSESUPPLEMENT"), Q("INSERT"), Q("disk full"));
      saved = form.SaveClick();
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(boxes.Last().text.startsWith(Q("有错误产生，请检查！"))) << boxes.Last().text.toStdString();
    EXPECT_EQ(form.edtCardID->text(), Q("W2"));
    EXPECT_EQ(form.edtName->text(), Q("王五"));
    EXPECT_EQ(form.edtPay[0][0]->text(), Q("100"));
    // Saved on the second try, once.
    ASSERT_TRUE(form.SaveClick());
    // A single cash payment makes a single row. A second one would mean that the refused attempt
    // had left its payment behind.
    EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_EXPENSESUPPLEMENTPAYMENT")), Q("1"));
  }
  // The recharge form is gone by now; the list window reads the saved record from the server by
  // itself.
  TExpenseSupplementBrowseForm list;
  EXPECT_TRUE(list.windowState() & Qt::WindowMaximized);
  const QAbstractItemModel* m = list.grdList->model();
  // The column is found by its header text, not by a fixed position. It stays -1 when there is
  // none, and the ASSERT then stops before the width is asked for.
  int cash = -1;
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString() == Q("现金")) cash = c;
  ASSERT_GE(cash, 0);
  EXPECT_EQ(list.grdList->columnWidth(cash), 70);
  // The spaces on both sides are part of the match, so a sum such as 1000 would not pass for 100.
  EXPECT_TRUE(list.lblFooter->text().contains(Q("  现金:100  "))) << list.lblFooter->text().toStdString();
}
TEST_F(ExpenseCardWindow, RefusedSaveKeepsTheEntryAndTheListSumsThePayTypes) { RefusedSaveKeepsTheEntryAndTheListSumsThePayTypes(); }
TEST_F(ExpenseCardWindowOnPostgres, RefusedSaveKeepsTheEntryAndTheListSumsThePayTypes) { RefusedSaveKeepsTheEntryAndTheListSumsThePayTypes(); }

// The refund tab: the cash box preset to the balance, the bank box the rest
// of a smaller cash amount; the card back to blank and the receipt printed.
void ExpenseCardWindow::RefundTabSplitsTheBalanceAndResetsTheCard() {
  AddCard("R1", "可用", "80", "UR1");
  SetNoPrinterPdfFolder(TestOutputFolder() + Q("/expense_receipts"));
  const auto noPrinter = qScopeGuard([] { SetNoPrinterPdfFolder(QString()); });
  // The second argument chooses the tab the window opens on.
  TExpenseSupplementForm form(nullptr, Q("Refund"));
  form.show();
  EXPECT_EQ(form.tabs->currentIndex(), 1);
  EXPECT_TRUE(form.grdConsume->isVisible());
  form.edtCardID->setText(Q("IR1"));
  form.CardExit();
  EXPECT_EQ(form.edtPay[1][0]->text(), Q("80"));
  EXPECT_EQ(form.edtPay[1][1]->text(), Q("0"));
  // Typed as real key events because QLineEdit emits textEdited for keys but not for setText. Of
  // the balance of 80, typing 50 in cash leaves 80 - 50 = 30 for the bank box.
  form.edtPay[1][0]->clear();
  QTest::keyClicks(form.edtPay[1][0], Q("50"));
  EXPECT_EQ(form.edtPay[1][0]->text(), Q("50"));
  EXPECT_EQ(form.edtPay[1][1]->text(), Q("30"));
  form.chkAutoPrint->setChecked(true);
  ASSERT_TRUE(form.SaveClick());
  EXPECT_EQ(One(Q("SELECT F_PayType FROM T_EXPENSESUPPLEMENT WHERE F_TYPE = '退款'")), Q("[现金]:50[银行卡]:30"));
  // A refunded card has its name set to NULL, and joining NULL with || gives NULL for the whole
  // text. COALESCE puts '-' in its place, so the expected text reads disabled, no name, balance 0.
  EXPECT_EQ(One(Q("SELECT F_STATE || COALESCE(F_NAME, '-') || CAST(CAST(F_CANCOSTMONEY AS INTEGER) AS VARCHAR(9)) FROM T_ExpenseCard")),
            Q("禁用-0"));
  EXPECT_TRUE(LastNoPrinterPdf().endsWith(Q(".pdf")));
  EXPECT_TRUE(boxes.Calls().empty());
}
TEST_F(ExpenseCardWindow, RefundTabSplitsTheBalanceAndResetsTheCard) { RefundTabSplitsTheBalanceAndResetsTheCard(); }
TEST_F(ExpenseCardWindowOnPostgres, RefundTabSplitsTheBalanceAndResetsTheCard) { RefundTabSplitsTheBalanceAndResetsTheCard(); }

// "保存充值": the card just made opens in the recharge window by its number.
void ExpenseCardWindow::NewCardSavedAndOpenedForItsRecharge() {
  TExpenseCardForm form;
  form.show();
  form.edtCardID->setText(Q("N1"));
  form.edtInternalID->setText(Q("INNER1"));
  ASSERT_TRUE(form.SaveClick());
  // The emptied box shows that the form is ready for another card, so the new number has to be
  // passed on explicitly below.
  EXPECT_TRUE(form.edtCardID->text().isEmpty());
  // Given a card number, the window loads the card by itself; CardExit is not called here.
  TExpenseSupplementForm recharge(nullptr, Q("Supplement"), Q("N1"));
  recharge.show();
  EXPECT_EQ(recharge.edtCardID->text(), Q("N1"));
  EXPECT_TRUE(recharge.Editor().CardReady());
  // The card form was never given a type, so 散客 is what a new card gets by default.
  EXPECT_EQ(recharge.lblType->text(), Q("散客"));
  EXPECT_TRUE(boxes.Calls().empty());
}
TEST_F(ExpenseCardWindow, NewCardSavedAndOpenedForItsRecharge) { NewCardSavedAndOpenedForItsRecharge(); }
TEST_F(ExpenseCardWindowOnPostgres, NewCardSavedAndOpenedForItsRecharge) { NewCardSavedAndOpenedForItsRecharge(); }

// Loads T1 as the card to take money from, then offers the same card as the receiver. The window
// must refuse it, empty the box and keep the cursor there for another number.
void ExpenseCardWindow::TransferWindowRefusesTheOutCardAsInCard() {
  AddCard("T1", "可用", "100", "U1");
  TExpenseCardMoneyChangeForm form;
  form.show();
  form.edtOutCardID->setText(Q("T1"));
  form.OutCardExit();
  // This label shows the out-card's balance, which proves the card was loaded before the same
  // number is tried as the in-card.
  EXPECT_EQ(form.lblOut[3]->text(), Q("100"));
  form.edtInCardID->setText(Q("T1"));
  boxes.Answer(ID::OK);
  form.InCardExit();
  EXPECT_EQ(boxes.Last().text, Q("不允许给转出卡[T1]转钱!"));
  EXPECT_TRUE(form.edtInCardID->text().isEmpty());
  // hasFocus is true only in an active window, which an offscreen run may not have. focusWidget
  // names the child that holds the focus inside the form either way.
  EXPECT_TRUE(form.edtInCardID->hasFocus() || form.focusWidget() == form.edtInCardID);
}
TEST_F(ExpenseCardWindow, TransferWindowRefusesTheOutCardAsInCard) { TransferWindowRefusesTheOutCardAsInCard(); }
TEST_F(ExpenseCardWindowOnPostgres, TransferWindowRefusesTheOutCardAsInCard) { TransferWindowRefusesTheOutCardAsInCard(); }

// The transfer list: the period's transfers of the ticked shops, exported
// as a workbook under the name asked.
void ExpenseCardWindow::TransferListShowsAndExportsThePeriod() {
  // X1 is stamped with the present moment and falls inside the window's first period; X2, from
  // 2001, falls outside it. Only X1 may be counted and summed, so the footer reads 1 and 30, not 2
  // and 35.
  const QString today = TDateTime::Now().FormatDateTime(Q("yyyy-mm-dd hh:nn:ss"));
  Sql(Q("INSERT INTO T_EXPENSECARDMONEYCHANGE (F_ID, F_OutCardID, F_InCardID, F_Money, F_OutCanCostMoney, F_InCanCostMoney,"
        " F_DateTime, F_UserID, F_SHOPID) VALUES ('X1', 'A', 'B', 30, 100, 20, '%1', '管理员', '001'),"
        " ('X2', 'A', 'B', 5, 70, 50, '2001-01-01 10:00:00', '管理员', '001')")
          .arg(today));
  TExpenseCardMoneyChangeBrowseForm list;
  list.show();
  // Each period box shows its whole date and time.
  for (QLineEdit* e : {list.edtStart, list.edtEnd})
    EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->text()) + 8) << e->text().toStdString();
  EXPECT_LE(list.minimumSizeHint().width(), 1024);
  EXPECT_EQ(list.Rows()->RecordCount(), 1);
  EXPECT_EQ(list.lblFooter->text(), Q("合计:1  转卡金额:30"));
  const QString file = TestOutputFolder() + Q("/expense_transfers.xlsx");
  // A file left by an earlier run would make the check below pass without any export.
  QFile::remove(file);
  boxes.AnswerSaveFile(file);
  list.ExportExcel();
  EXPECT_TRUE(QFile::exists(file));
  // The box offered a name ending in .xls, while the export went to the .xlsx path given as the
  // answer.
  EXPECT_EQ(boxes.Last().value, Q("转换卡.xls"));
}
TEST_F(ExpenseCardWindow, TransferListShowsAndExportsThePeriod) { TransferListShowsAndExportsThePeriod(); }
TEST_F(ExpenseCardWindowOnPostgres, TransferListShowsAndExportsThePeriod) { TransferListShowsAndExportsThePeriod(); }

// The card log: three days back to tomorrow's end at first; emptied boxes
// ask for all time.
void ExpenseCardWindow::CardLogRangeAndEmptyBounds() {
  // L1 is from now and L2 from 2001, so the first range shows one row and an open range shows two.
  Sql(Q("INSERT INTO T_EXPENSECARDLOG (F_ID, F_UserID, F_UniqueCode, F_ExpenseCardID, F_Content, F_SHOPID, F_DATETIME) VALUES"
        " ('L1', '管理员', 'U', 'C1', '新', '001', '%1'), ('L2', '管理员', 'U', 'C1', '旧', '001', '2001-01-01 10:00:00')")
          .arg(TDateTime::Now().FormatDateTime(Q("yyyy-mm-dd hh:nn:ss"))));
  TExpenseCardLogForm log;
  EXPECT_EQ(log.edtStart->text(), TDateTime::Now().IncDay(-3).FormatDateTime(Q("yyyy-mm-dd")) + Q(" 00:00:00"));
  EXPECT_EQ(log.edtEnd->text(), TDateTime::Now().IncDay(1).FormatDateTime(Q("yyyy-mm-dd")) + Q(" 23:59:59"));
  // No LoadData has been called yet: the constructor fills the log for the range it has just set.
  EXPECT_EQ(log.Log()->RecordCount(), 1);
  log.edtStart->clear();
  log.edtEnd->clear();
  // Changing the boxes alone does not reload the log. With both empty no bound applies, so L2
  // appears as well.
  log.LoadData();
  EXPECT_EQ(log.Log()->RecordCount(), 2);
  EXPECT_EQ(log.lblFooter->text(), Q("合计:2"));
}
TEST_F(ExpenseCardWindow, CardLogRangeAndEmptyBounds) { CardLogRangeAndEmptyBounds(); }
TEST_F(ExpenseCardWindowOnPostgres, CardLogRangeAndEmptyBounds) { CardLogRangeAndEmptyBounds(); }

// The manager's commands: the other windows through their slots, an empty
// slot saying so, a member command refused without its right.
TEST_F(ExpenseCardWindow, ManagerOpensTheOtherWindowsThroughTheirSlots) {
  QStringList opened;
  // The owner is checked by its object name, so the slot must be handed the manager window itself;
  // anything else is recorded as "groups?".
  ModuleRegistry().Refill<TMasterSlaveWindows>().ShowList = [&](QWidget* aOwner) {
    opened << (aOwner && aOwner->objectName() == Q("ExpenseCardManageForm") ? Q("groups") : Q("groups?"));
  };
  ModuleRegistry().Refill<TBandHandBrandWindow>().Show = [&](QWidget*) { opened << Q("bind"); };
  // Emptied on purpose: the button must then give a message in place of opening a window.
  ModuleRegistry().Empty<TFastConsumeWindow>();
  // The registry outlives the test, and the slots capture the local list by reference. Declared
  // after opened, this guard runs before the list is destroyed, so no slot is left with a dangling
  // reference.
  const auto restore = qScopeGuard([] {
    ModuleRegistry().Empty<TMasterSlaveWindows>();
    ModuleRegistry().Empty<TBandHandBrandWindow>();
  });
  TExpenseCardManageForm form;
  form.show();
  form.btnGroups->click();
  form.btnBindHand->click();
  EXPECT_EQ(opened, (QStringList{Q("groups"), Q("bind")}));
  boxes.Answer(ID::OK);
  form.btnFastConsume->click();
  EXPECT_EQ(boxes.Last().text, NotAvailableText);
  // The rights are counted from 1 and the string from 0, so right 6 sits at index 5; '0' takes it
  // away. The base TearDown restores the whole string.
  UserPopedom[6 - 1] = u'0';
  boxes.Answer(ID::OK);
  form.btnFindMember->click();
  EXPECT_EQ(boxes.Last().text, Q("对不起，您没有该权限！"));
  // One box for the empty slot and one for the missing right; the two windows that did open raised
  // none.
  EXPECT_EQ(boxes.Calls().size(), 2u);
}

// The hub's search on the usable cards: a card by its number, its inner
// number, or its holder's name in either case of its letters.
void ExpenseCardWindow::HubSearchFindsACardByNumberOrNameInAnyCase() {
  AddCard("K1", "可用", "10", "UK1");
  AddCard("K2", "可用", "10", "UK2");
  // The new name no longer contains K1, so the search for K1 can hit only through the number, and
  // "ann" and "LEE" only through the name, each in the other case.
  Sql(Q("UPDATE T_ExpenseCard SET F_NAME = 'Ann Lee' WHERE F_CARDID = 'K1'"));
  TExpenseCardManageForm form;
  form.tabs->setCurrentIndex(0);
  form.show();
  const QAbstractItemModel* m = form.grdUsable->model();
  for (const char* text : {"K1", "IK1", "ann", "LEE"}) {
    form.edtSearch->setText(Q(text));
    form.Search();
    QStringList cards;
    // Collects the card number of every row left in the grid. K2 is usable too, so a search that
    // did not filter would list both cards.
    for (int r = 0; r < m->rowCount(); ++r)
      for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == Q("消费卡卡号")) cards << m->index(r, c).data().toString();
    EXPECT_EQ(cards, QStringList{Q("K1")}) << text;
  }
}
TEST_F(ExpenseCardWindow, HubSearchFindsACardByNumberOrNameInAnyCase) { HubSearchFindsACardByNumberOrNameInAnyCase(); }
TEST_F(ExpenseCardWindowOnPostgres, HubSearchFindsACardByNumberOrNameInAnyCase) { HubSearchFindsACardByNumberOrNameInAnyCase(); }

// One main card M with three slave cards, one for each state of the time limit: S1 still has 30
// minutes, S2 ran out 5 minutes ago and S3 has no limit. The background of the card number tells
// them apart.
void ExpenseCardWindow::ManagerTonesRowsByTheirRemainingTime() {
  AddCard("M", "可用", "300", "UM");
  AddCard("S1", "可用", "0", "UM");
  AddCard("S2", "可用", "0", "UM");
  AddCard("S3", "可用", "0", "UM");
  // Read once and used for the inserted limits and for the expected cell, so both come from the
  // same minute.
  const TDateTime now = TDateTime::Now();
  const auto at = [](TDateTime d) { return d.FormatDateTime(Q("yyyy-mm-dd hh:nn:ss")); };
  // The amount 999999 on S2 is shown as 无限额 further down, while the NULL time on S3 leaves its
  // remaining time empty.
  Sql(Q("INSERT INTO T_MASTERSLAVERELATION (F_ID, F_MasterCARDID, F_SlaveCARDID, F_LimitMoney, F_LimitDateTime, F_SHOPID) VALUES"
        " ('R1', 'M', 'S1', 50, '%1', '001'), ('R2', 'M', 'S2', 999999, '%2', '001'), ('R3', 'M', 'S3', 80, NULL, '001')")
          .arg(at(now.IncMinute(30)), at(now.IncMinute(-5))));
  TExpenseCardManageForm form;
  form.tabs->setCurrentIndex(0);
  form.show();
  form.Refresh();
  QAbstractItemModel* m = form.grdUsable->model();
  ASSERT_EQ(m->rowCount(), 4);
  QMap<QString, int> rowOf;
  int cardColumn = -1, limitColumn = -1, remainColumn = -1, dateColumn = -1;
  for (int c = 0; c < m->columnCount(); ++c) {
    const QString h = m->headerData(c, Qt::Horizontal).toString();
    if (h == Q("消费卡卡号")) cardColumn = c;
    if (h == Q("限制金额")) limitColumn = c;
    if (h == Q("剩余时间")) remainColumn = c;
    if (h == Q("到期时间")) dateColumn = c;
  }
  // Rows are looked up by card number because the order of the grid is not part of this test.
  for (int r = 0; r < m->rowCount(); ++r) rowOf[m->index(r, cardColumn).data().toString()] = r;
  // A cell without a tone returns no colour, which value<QColor>() turns into an invalid QColor;
  // that is what the check on S3 looks for.
  const auto tone = [&](const char* card) { return m->index(rowOf[Q(card)], cardColumn).data(Qt::BackgroundRole).value<QColor>(); };
  EXPECT_EQ(tone("S1"), QColor(254, 208, 124));
  EXPECT_EQ(tone("S2"), QColor(232, 171, 171));
  EXPECT_FALSE(tone("S3").isValid());
  // Only part of the row is toned: the first column, which shows the main card M, stays white even
  // on S1's row.
  EXPECT_EQ(m->index(rowOf[Q("S1")], 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
  EXPECT_EQ(m->index(rowOf[Q("S2")], limitColumn).data().toString(), Q("无限额"));
  EXPECT_TRUE(m->index(rowOf[Q("S3")], remainColumn).data().toString().isEmpty());
  EXPECT_EQ(m->index(rowOf[Q("S1")], 0).data().toString(), Q("M"));
  EXPECT_EQ(m->index(rowOf[Q("S1")], dateColumn).data().toString(), now.IncMinute(30).FormatDateTime(Q("yy-mm-dd hh:nn")));
  SaveScreenshot(&form, Q("expense_card_manage"));

  // The card's consumption tab: the lines of the searched card with their sums.
  Sql(Q("DELETE FROM T_CONSUME WHERE F_ID LIKE 'EC-%';"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_OLDSUM, F_RECEIVABLESUM, F_ExpenseCardID)"
        " VALUES ('EC-1', 'ER-1', 'G1', 88, 80, 'S1'), ('EC-2', 'ER-2', 'G1', 5, 5, 'S2')"));
  form.tabs->setCurrentIndex(3);
  form.edtSearch->setText(Q("S1"));
  // The same search box now filters the consumption lines. Only EC-1 belongs to S1, so the sums
  // are 88 and 80; with EC-2 they would be 93 and 85.
  form.Search();
  EXPECT_EQ(form.grdConsume->model()->rowCount(), 1);
  EXPECT_EQ(form.lblConsumeFooter->text(), Q("合计:88  应收:80"));
  Sql(Q("DELETE FROM T_CONSUME WHERE F_ID LIKE 'EC-%';"));
}
TEST_F(ExpenseCardWindow, ManagerTonesRowsByTheirRemainingTime) { ManagerTonesRowsByTheirRemainingTime(); }
TEST_F(ExpenseCardWindowOnPostgres, ManagerTonesRowsByTheirRemainingTime) { ManagerTonesRowsByTheirRemainingTime(); }

}  // namespace

namespace {

// Gives the header texts in column order, so that a test can compare the whole layout at once and
// Cell can find a column by name.
QStringList Headers(const QAbstractItemModel* aModel) {
  QStringList h;
  for (int c = 0; c < aModel->columnCount(); ++c) h << aModel->headerData(c, Qt::Horizontal).toString();
  return h;
}

// Finds the column by its header, so a test keeps working when columns move. A header that is not
// in the model gives -1, which is no valid column.
QString Cell(const QAbstractItemModel* aModel, int aRow, const char* aHeader) {
  return aModel->index(aRow, int(Headers(aModel).indexOf(Q(aHeader)))).data().toString();
}

}  // namespace

// The member tab: the plain grid with visits, plate and join date, the
// largest balance first, its count and balance sum; with members on
// consumption cards the grid of their real money, held money and slave mark.
void ExpenseCardWindow::MemberTabShowsTheGridOfItsMode() {
  // SV1 holds 500 at the default discount of 100, SV2 holds 800 at 80. The differing balances fix
  // the order of the rows, and the discount matters for the real money further down.
  AddMember(Q("SV1"), Q("500"));
  AddMember(Q("SV2"), Q("800"), Q("80"));
  Sql(Q("UPDATE T_CLIENT SET F_CARID = '粤A12345', F_FIRSTDATE = '2026-01-02 10:00:00' WHERE F_ID = 'SV2'"));
  TExpenseCardManageForm form;
  form.show();
  form.tabs->setCurrentIndex(4);
  // AddMember names its members 会员 plus the id, so this prefix finds both and no others with a
  // different name.
  form.SearchMembers(Q("会员SV"));
  const QAbstractItemModel* m = form.grdMember->model();
  ASSERT_EQ(m->rowCount(), 2);
  EXPECT_EQ(Headers(m), (QStringList{Q("卡号"), Q("姓名"), Q("性别"), Q("店号"), Q("手机"), Q("开始日期"), Q("结束日期"),
                                     Q("首次消费"), Q("最后消费"), Q("卡类型"), Q("车牌"), Q("余额"), Q("加入日期")}));
  EXPECT_EQ(Cell(m, 0, "卡号"), Q("SV2"));
  EXPECT_EQ(Cell(m, 0, "车牌"), Q("粤A12345"));
  EXPECT_FALSE(Cell(m, 0, "首次消费").isEmpty());
  EXPECT_TRUE(form.lblMemberFooter->isVisible());
  // 500 + 800 = 1300.
  EXPECT_EQ(form.lblMemberFooter->text(), Q("数量:2  余额:1300"));
  SaveScreenshot(&form, Q("expense_card_members"));

  // The new mode takes effect with the next search, which rebuilds the columns of the same model.
  // The base TearDown restores the setting.
  ShopParameter.IsUseRURMode = true;
  form.SearchMembers(Q("会员SV"));
  ASSERT_EQ(m->rowCount(), 2);
  // Compares from the eleventh column on, where the two layouts part; the first ten are not
  // checked again.
  EXPECT_EQ(Headers(m).mid(10), (QStringList{Q("车牌"), Q("剩余实际金额"), Q("余额"), Q("预付"), Q("从卡")}));
  EXPECT_EQ(Cell(m, 1, "卡号"), Q("SV2"));
  // The real money is the balance at the member's discount: 800 × 80% = 640. SV2 now stands in the
  // second row, so this grid does not put the largest balance first.
  EXPECT_EQ(Cell(m, 1, "剩余实际金额").toDouble(), 640);
  EXPECT_FALSE(form.lblMemberFooter->isVisible());
}
TEST_F(ExpenseCardWindow, MemberTabShowsTheGridOfItsMode) { MemberTabShowsTheGridOfItsMode(); }
TEST_F(ExpenseCardWindowOnPostgres, MemberTabShowsTheGridOfItsMode) { MemberTabShowsTheGridOfItsMode(); }

// Coming to the refunded-card tab starts again from the business day.
TEST_F(ExpenseCardWindow, RefundedCardTabResetsItsRange) {
  TExpenseCardManageForm form;
  form.show();
  // The range the window opens with serves as the expected value, so the test needs no knowledge
  // of how the business day is worked out.
  const QString start = form.edtRefundStart->text(), end = form.edtRefundEnd->text();
  form.tabs->setCurrentIndex(5);
  form.edtRefundStart->setText(Q("2020-01-01 00:00:00"));
  form.edtRefundEnd->setText(Q("2020-01-02 00:00:00"));
  // The reset happens on coming to the tab, so the test has to leave it and return; editing the
  // boxes on the open tab changes nothing else.
  form.tabs->setCurrentIndex(0);
  form.tabs->setCurrentIndex(5);
  EXPECT_EQ(form.edtRefundStart->text(), start);
  EXPECT_EQ(form.edtRefundEnd->text(), end);
}
