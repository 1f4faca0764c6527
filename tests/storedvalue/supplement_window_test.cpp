// The recharge window under the offscreen platform: a recharge from the
// window books on the server and prints its receipt as PDF; the cash-back
// window; the member windows' slot; the SMS text of a recharge. The saves,
// refusals and the reads the window shows on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <tuple>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include "cards/card_content.h"
#include "cards/icard_logic.h"
#include "cards/icard_reader.h"
#include "cards/simulated_cards.h"
#include "devices/client_finger_verify_zk_form.h"
#include "devices/dp_finger_print_reader.h"
#include "foundation/alert_window.h"
#include "foundation/app_info.h"
#include "platform/ini_file.h"
#include "rights/temp_accredit.h"
#include "serverlink/base_dssm.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "members/forms/client_edit_form.h"
#include "reportengine/report.h"
#include "storedvalue/forms/storedvalue_module.h"
#include "storedvalue/forms/supplement_edit_form.h"
#include "online/member_code.h"
#include "pay/recharge_payment.h"
#include "storedvalue/recharge/supplement_completion.h"
#include "storedvalue/recharge/supplement_logic.h"
#include "tests/storedvalue/storedvalue_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"

namespace {

// The walks are protected member functions rather than test bodies, so that both this fixture and
// its PostgreSQL twin can call the same code from a one-line TEST_F. A new walk needs its
// declaration here and one TEST_F for each database; the tests further down that are written
// straight into TEST_F(SupplementWindow, ...) have no twin.
class SupplementWindow : public StoredValueTest {
 protected:
  // The base fixture is set up first, then receipts are sent to this test's own temporary folder,
  // so a count of the PDF files in it sees just what this test printed. The report forms are
  // copied beside the application, where they are left for later tests: QFile::copy does not
  // overwrite, and the exists check skips what is already there.
  void SetUp() override {
    StoredValueTest::SetUp();
    FPdf = NoPrinterPdfFolder();
    SetNoPrinterPdfFolder(FDir.path());
    QDir(WexoAppPath()).mkpath(Q("Report"));
    for (const char* t : {"SupplementEdit.frf", "ViewCardSupplementEdit.frf", "退卡返现.frf"}) {
      const QString target = WexoAppPath() + Q("Report/") + Q(t);
      if (!QFile::exists(target)) QFile::copy(TestReportDir() + u'/' + Q(t), target);
    }
  }
  // Undoes SetUp in reverse order. The PDF folder and the registry outlive a single test, so both
  // are put back here: a service left registered would break the test that expects FindService to
  // return nullptr at its start. Clearing also covers walks that stop early at an ASSERT and don't
  // reach their own Empty call.
  void TearDown() override {
    SetNoPrinterPdfFolder(FPdf);
    ModuleRegistry().Clear();
    StoredValueTest::TearDown();
  }
  // Each test gets a new folder, and QTemporaryDir deletes it with its contents when the fixture
  // is destroyed, which is after TearDown has pointed the printing elsewhere.
  QTemporaryDir FDir;
  // The PDF folder that was set before the test, kept for TearDown.
  QString FPdf;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void RechargeFromTheWindowBooksAndPrints();
  void ARefusedRechargeKeepsTheWindowAndItsNumbers();
  void FrozenMoneyFollowsTheArrears();
  void CashBackWindowPaysTheBalanceBack();
  void SlaveCardRechargesItsMaster();
  void NameSearchChooser();
  void CardReadAndWrittenBack();
  void FingerFindsTheMember();
  void WeChatNoticeThroughItsSlot();
  void MixedAndMobilePaymentThroughThePaymentDialog();
  void SavedRechargeOpenedForCorrectionKeepsItsPayment();
  void CorrectionKeepsAPayTypeTheListLacks();
  void MoneyBoxRulesOfTheCardType();
  void GrantsAndTheSellersRate();
};
using SupplementWindowOnPostgres = StoredValueOnPostgres<SupplementWindow>;

// The plain recharge from end to end. Member SV1 holds 500 and card type S1 sells 1250 of stored
// value for 1000, so the balance must end at 500 + 1250 = 1750, with one recharge, one money log
// row and one printed receipt.
void SupplementWindow::RechargeFromTheWindowBooksAndPrints() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  TSupplementEdiTForm form;
  form.show();
  form.edtID->setText(Q("SV1"));
  form.CheckMember(true);
  EXPECT_EQ(form.lblName->text(), Q("会员SV1"));
  EXPECT_EQ(form.lblBalance->text(), Q("500.00"));
  // The card type is chosen by its id through findData, not by position, so the order of the list
  // doesn't matter. The change of index alone fills the money, the stored value and the grid of
  // timed items, as the next three checks show.
  form.dbcbCardType->setCurrentIndex(form.dbcbCardType->findData(Q("S1")));
  EXPECT_EQ(form.dbedtMoney->text(), Q("1000"));
  EXPECT_EQ(form.dbedtCanCostMoney->text(), Q("1250"));
  EXPECT_EQ(form.grdByTime->rowCount(), 1);
  // The seller is put into the grid as items, without the cursor moving, so the checks made on
  // leaving a box are not part of this walk. The table takes ownership of the items. Seller 101
  // with the full share of 100 is the one behind the commission of 50 checked below.
  form.grdWorker->setItem(0, 0, new QTableWidgetItem(Q("101")));
  form.grdWorker->setItem(0, 1, new QTableWidgetItem(Q("100")));
  form.cbAutoPrint->setChecked(true);
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, Q("supplement_edit")).isEmpty());
  // Answers are queued before the click because the boxes are modal: SaveClick doesn't return
  // until they are closed. The answerer gives the queued answers in turn and keeps each text it
  // met for the checks afterwards.
  TDialogAnswerer answers;
  answers.Answer(ID::YES);
  form.SaveClick();
  EXPECT_TRUE(form.Saved()) << answers.Texts().join(u'\n').toStdString();
  // value(0) gives an empty string when no box came up, so a missing confirmation shows as a
  // failed check and not as a crash on an empty list.
  EXPECT_TRUE(answers.Texts().value(0).contains(Q("充值确认")));
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 1750);
  EXPECT_EQ(One(Q("SELECT F_DEDUCT FROM T_SUPPLEMENT")).toDouble(), 50);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MONEYLOG")).toInt(), 1);
  EXPECT_EQ(QDir(FDir.path()).entryList({Q("*.pdf")}).size(), 1);
}
TEST_F(SupplementWindow, RechargeFromTheWindowBooksAndPrints) { RechargeFromTheWindowBooksAndPrints(); }
TEST_F(SupplementWindowOnPostgres, RechargeFromTheWindowBooksAndPrints) { RechargeFromTheWindowBooksAndPrints(); }

// A refusal must leave the window open with what was typed and book nothing, so the cashier can
// put the one wrong number right and save again. Two refusals are tried one after the other in the
// same window.
void SupplementWindow::ARefusedRechargeKeepsTheWindowAndItsNumbers() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  TSupplementEdiTForm form;
  form.show();
  form.edtID->setText(Q("SV1"));
  form.CheckMember(true);
  form.dbcbCardType->setCurrentIndex(form.dbcbCardType->findData(Q("S1")));
  // The arrears of 1200 are more than the 1000 being recharged, which the save has to refuse.
  form.edtArrearageMoney->setText(Q("1200"));
  TDialogAnswerer answers;
  // Two boxes are expected here: Yes to the confirmation, then OK to the refusal.
  answers.Answer(ID::YES).Answer(ID::OK);
  form.SaveClick();
  EXPECT_FALSE(form.Saved());
  EXPECT_TRUE(answers.Texts().contains(Q("请确认欠款金额小于充值金额")));
  EXPECT_EQ(form.edtArrearageMoney->text(), Q("1200"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")).toInt(), 0);
  // The minimum recharge of the card type.
  form.edtArrearageMoney->clear();
  // S1 asks for at least 500, so 400 is too little. The arrears were emptied first, otherwise they
  // could be the cause of the refusal. A single answer is queued this time: the minimum is refused
  // without the confirmation being shown.
  form.dbedtMoney->setText(Q("400"));
  answers.Answer(ID::OK);
  form.SaveClick();
  EXPECT_EQ(answers.Texts().last(), Q("本卡型不允许充值金额小于最低充值额500"));
}
TEST_F(SupplementWindow, ARefusedRechargeKeepsTheWindowAndItsNumbers) { ARefusedRechargeKeepsTheWindowAndItsNumbers(); }
TEST_F(SupplementWindowOnPostgres, ARefusedRechargeKeepsTheWindowAndItsNumbers) { ARefusedRechargeKeepsTheWindowAndItsNumbers(); }

// The frozen money follows the arrears as the boxes are left; the
// operator's own frozen money is the one saved.
void SupplementWindow::FrozenMoneyFollowsTheArrears() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  TSupplementEdiTForm form;
  form.show();
  form.edtID->setText(Q("SV1"));
  form.CheckMember(true);
  form.dbcbCardType->setCurrentIndex(form.dbcbCardType->findData(Q("S1")));
  // Nothing is owed yet, so there is nothing to freeze and the box is closed to typing.
  EXPECT_FALSE(form.dbedtNotCanCostMoney->isEnabled());
  TDialogAnswerer answers;
  // Both refusals concern the arrears box: the first text is no number at all, the second is a
  // number below zero. Each has its own message.
  const std::pair<const char*, const char*> refused[] = {{"abc", "您输入的数据不合法,请检查!"},
                                                         {"-5", "请确认您输入的数据大于0!"}};
  for (const auto& [text, message] : refused) {
    answers.Answer(ID::OK);
    form.edtArrearageMoney->setText(Q(text));
    // setText doesn't emit editingFinished, so the signal that a user's leaving the box would give
    // is emitted by hand. Without it the check of the arrears and the new frozen amount would not
    // run.
    Q_EMIT form.edtArrearageMoney->editingFinished();
    EXPECT_EQ(answers.Texts().last(), Q(message));
  }
  // From here the rule is that money not yet paid for stays frozen: the member owes 200 of the
  // 1000, has paid 800, and may spend just those 800 of the 1250 stored.
  form.edtArrearageMoney->setText(Q("200"));
  Q_EMIT form.edtArrearageMoney->editingFinished();
  EXPECT_TRUE(form.dbedtNotCanCostMoney->isEnabled());
  EXPECT_EQ(form.dbedtNotCanCostMoney->text(), Q("450"));  // 1250 - (1000 - 200)
  // Leaving the frozen box must not work the amount out again, or the 300 typed by the operator
  // would jump back to 450.
  form.dbedtNotCanCostMoney->setText(Q("300"));
  Q_EMIT form.dbedtNotCanCostMoney->editingFinished();
  EXPECT_EQ(form.dbedtNotCanCostMoney->text(), Q("300"));
  answers.Answer(ID::YES);
  form.SaveClick();
  ASSERT_TRUE(form.Saved()) << answers.Texts().join(u'|').toStdString();
  // What is saved as really paid is the price less the arrears, 1000 - 200 = 800, beside the
  // operator's own 300. Rows joins the columns of a row with a bar.
  EXPECT_EQ(Rows(Q("SELECT F_FACTMONEY, F_NOTCANCOSTMONEY FROM T_SUPPLEMENT")), Q("800|300"));

  // Without arrears there is no frozen money.
  Sql(Q("DELETE FROM T_SUPPLEMENT"));
  // The first recharge was deleted so that the read at the end finds a single row. A new window is
  // used since the first one has already saved. Arrears are entered and then taken out again,
  // which must close the frozen box and bring it back to 0, not leave the 450 of the step before.
  TSupplementEdiTForm again;
  again.show();
  again.edtID->setText(Q("SV1"));
  again.CheckMember(true);
  again.dbcbCardType->setCurrentIndex(again.dbcbCardType->findData(Q("S1")));
  again.edtArrearageMoney->setText(Q("200"));
  Q_EMIT again.edtArrearageMoney->editingFinished();
  again.edtArrearageMoney->clear();
  Q_EMIT again.edtArrearageMoney->editingFinished();
  EXPECT_FALSE(again.dbedtNotCanCostMoney->isEnabled());
  EXPECT_EQ(again.dbedtNotCanCostMoney->text(), Q("0"));
  answers.Answer(ID::YES);
  again.SaveClick();
  ASSERT_TRUE(again.Saved()) << answers.Texts().join(u'|').toStdString();
  // With no arrears the whole price counts as paid and nothing is frozen.
  EXPECT_EQ(Rows(Q("SELECT F_FACTMONEY, F_NOTCANCOSTMONEY FROM T_SUPPLEMENT")), Q("1000|0"));
}
TEST_F(SupplementWindow, FrozenMoneyFollowsTheArrears) { FrozenMoneyFollowsTheArrears(); }
TEST_F(SupplementWindowOnPostgres, FrozenMoneyFollowsTheArrears) { FrozenMoneyFollowsTheArrears(); }

// The same window in its second mode, where the amounts are negative: it takes the balance out and
// hands the money back. The member has 300 at a discount of 80, so he gets 300 x 80% = 240 and the
// booking of -300 brings his balance to 0.
void SupplementWindow::CashBackWindowPaysTheBalanceBack() {
  AddMember(Q("SV1"), Q("300"), Q("80"));
  TSupplementEdiTForm form;
  // The mode is set before the window is shown, because it decides the title, the layout and the
  // amounts that the member check fills in.
  form.SetSupplementType(TSupplementType::TSTDiscount);
  form.show();
  form.edtID->setText(Q("SV1"));
  form.CheckMember(true);
  EXPECT_EQ(form.windowTitle(), Q("退卡返现"));
  // One page: the return's time, the pay type where the card type was, no sellers.
  EXPECT_EQ(form.lblDateTime->text(), Q("返现时间"));
  EXPECT_EQ(form.dbcbType->geometry().top(), form.dtpDateTime->geometry().top());
  EXPECT_FALSE(form.lblSellers->isVisible());
  // The mode hides part of the boxes, so the window must also have shrunk and not left an empty
  // area where they were.
  EXPECT_LT(form.height(), 480);
  EXPECT_EQ(form.dbedtMoney->text(), Q("-240"));
  // Price and stored value differ by the discount: -240 is the cash paid out, -300 is what leaves
  // the balance.
  EXPECT_EQ(form.dbedtCanCostMoney->text(), Q("-300"));
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, Q("supplement_cash_back")).isEmpty());
  TDialogAnswerer answers;
  answers.Answer(ID::YES);
  form.SaveClick();
  EXPECT_TRUE(form.Saved()) << answers.Texts().join(u'\n').toStdString();
  // The confirmation has its own wording in this mode, so the operator can tell money going out
  // from money coming in.
  EXPECT_TRUE(answers.Texts().value(0).contains(Q("退卡返现确认")));
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 0);
}
TEST_F(SupplementWindow, CashBackWindowPaysTheBalanceBack) { CashBackWindowPaysTheBalanceBack(); }
TEST_F(SupplementWindowOnPostgres, CashBackWindowPaysTheBalanceBack) { CashBackWindowPaysTheBalanceBack(); }

// The hundred rule, the money the stored value and present money follow,
// and the discounts averaged over the balance.
void SupplementWindow::MoneyBoxRulesOfTheCardType() {
  AddMember(Q("SV1"), Q("100"), Q("90"));
  Sql(Q("UPDATE T_CARDTYPE SET F_ISHUNDRED = 1, F_ISCOPYMONEYWITHSCALE = 1, F_CANCOSTMONEY = 1200 WHERE F_ID = 'S1'"));
  SystemParameter.EnableClientPresentMoney = true;
  SystemParameter.IsAerageRebate = true;
  TSupplementEdiTForm form;
  form.show();
  form.edtID->setText(Q("SV1"));
  form.CheckMember(true);
  form.dbcbCardType->setCurrentIndex(form.dbcbCardType->findData(Q("S1")));
  EXPECT_EQ(form.dbedtMoney->text(), Q("1000"));
  EXPECT_EQ(form.dbedtCanCostMoney->text(), Q("1000"));
  // With present money on, the value of 1200 is shown in two parts: 1000 equal to the price as
  // stored value, and the 200 above it as the gift.
  EXPECT_EQ(form.dbedtPresentMoney->text(), Q("200"));
  // Under the hundred rule the digits typed count hundreds. The first key replaces the 1000 that
  // came from the card type: 5 stands for 500, and the 0 after it makes 50 hundreds, which is
  // 5000.
  QTest::keyClick(form.dbedtMoney, Qt::Key_5);
  QTest::keyClick(form.dbedtMoney, Qt::Key_0);
  EXPECT_EQ(form.dbedtMoney->text(), Q("5000"));
  // A key that is no digit sets the box back to 0, so the next digit starts a new number.
  QTest::keyClick(form.dbedtMoney, Qt::Key_A);
  EXPECT_EQ(form.dbedtMoney->text(), Q("0"));
  QTest::keyClick(form.dbedtMoney, Qt::Key_5);
  EXPECT_EQ(form.dbedtMoney->text(), Q("500"));
  EXPECT_EQ(form.dbedtCanCostMoney->text(), Q("500"));
  // The gift keeps the scale of the card type: 200 on 1000 becomes 100 on 500. The stored value
  // again equals the price.
  EXPECT_EQ(form.dbedtPresentMoney->text(), Q("100"));
  // Balance 100 at 90 and 100 more at the card type's 80.
  form.dbedtCanCostMoney->setText(Q("100"));
  // The handler is called directly after the text is set, to work the averaged discounts out from
  // the new amount.
  form.StoredValueChanged();
  // The average is taken over the goods the money buys, not over the percentages. 100 at 90% buys
  // 111.11 and 100 at 80% buys 125, so 200 pays for 236.11, which is 84.7%. The plain mean of 90
  // and 80 would be 85.
  EXPECT_EQ(form.dbedtGoodsRebate->text(), Q("84.7"));
  EXPECT_EQ(form.dbedtServeRebate3->text(), Q("84.7"));
}
TEST_F(SupplementWindow, MoneyBoxRulesOfTheCardType) { MoneyBoxRulesOfTheCardType(); }
TEST_F(SupplementWindowOnPostgres, MoneyBoxRulesOfTheCardType) { MoneyBoxRulesOfTheCardType(); }

// Money typed by keys into a card type that copies it: Enter or Tab out of
// the box fills the stored value (with present money on, the gift is 0);
// a card type that copies nothing keeps its own stored value.
TEST_F(SupplementWindow, TypedMoneyFillsTheStoredValueOfACopyingCardType) {
  AddMember(Q("SV1"), Q("100"), Q("100"));
  Sql(Q("UPDATE T_CARDTYPE SET F_ISCOPYMONEY = 1, F_CANCOSTMONEY = 1200 WHERE F_ID = 'S1'"));
  SystemParameter.EnableClientPresentMoney = true;
  TSupplementEdiTForm form;
  form.show();
  form.activateWindow();
  // Keys that move the focus need an active window. The wait is asserted, so a platform that gives
  // no activation stops the test here and not with a puzzling mismatch later.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.edtID->setText(Q("SV1"));
  form.CheckMember(true);
  form.dbcbCardType->setCurrentIndex(form.dbcbCardType->findData(Q("S1")));
  // Both keys have to do the same work, since a cashier may leave the box by either one.
  for (const auto key : {Qt::Key_Return, Qt::Key_Tab}) {
    form.dbedtMoney->setFocus();
    // The text is selected first so that the typed 800 replaces the 1000 already in the box and
    // isn't added to it.
    form.dbedtMoney->selectAll();
    QTest::keyClicks(form.dbedtMoney, Q("800"));
    QTest::keyClick(form.dbedtMoney, key);
    EXPECT_EQ(form.dbedtCanCostMoney->text(), Q("800")) << key;
    EXPECT_EQ(form.dbedtPresentMoney->text(), Q("0")) << key;
    // The stored value is set to 0 between the passes. Otherwise the 800 left by Enter would let
    // the Tab pass succeed even if Tab copied nothing.
    form.dbedtCanCostMoney->setText(Q("0"));
  }
  Sql(Q("UPDATE T_CARDTYPE SET F_ISCOPYMONEY = 0 WHERE F_ID = 'S1'"));
  // The copying is switched off in the database first and a new window is built after it, so that
  // this window works with the changed card type.
  TSupplementEdiTForm other;
  other.show();
  other.edtID->setText(Q("SV1"));
  other.CheckMember(true);
  other.dbcbCardType->setCurrentIndex(other.dbcbCardType->findData(Q("S1")));
  // The value that the card type itself gave is noted before the typing; the 800 typed as price
  // must leave it alone.
  const QString stored = other.dbedtCanCostMoney->text();
  other.dbedtMoney->setFocus();
  other.dbedtMoney->selectAll();
  QTest::keyClicks(other.dbedtMoney, Q("800"));
  QTest::keyClick(other.dbedtMoney, Qt::Key_Return);
  EXPECT_EQ(other.dbedtCanCostMoney->text(), stored);
}

// F4 asks a manager for the right the box needs; the seller's commission
// percent follows his own rate of the card type's goods category.
void SupplementWindow::GrantsAndTheSellersRate() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  // The rights string counts from 0 and the rights from 1: index 234 is right 235 for the money
  // boxes, and index 72 is right 73 for the discounts. The grant service is asked by the number of
  // the right, as the check of the asked list shows.
  UserPopedom[234] = u'0';
  UserPopedom[72] = u'0';
  ShopParameter.IsTempAccredit = true;
  std::vector<int> asked;
  // The grant service notes each right it is asked for, grants 235 and refuses the rest. It
  // returns the summary as the name of the granting user, so the check of TempLoginUserName proves
  // two things at once: that the summary names the member, and that the window keeps the name it
  // was given.
  ModuleRegistry().Refill<TTempAccreditService>().Grant = [&](int aPopedom, const QString&, const QString& aSummary,
                                                              QString& oUser) {
    asked.push_back(aPopedom);
    oUser = aSummary;
    return aPopedom == 235;
  };
  Sql(Q("UPDATE T_CARDTYPE SET F_CANGOODSTYPE = '3' WHERE F_ID = 'S1'"));
  // The workers table is closed and built anew, because it needs a column for the seller's own
  // rate. Seller 101 gets a rate of 12 there, and that number must turn up in the recharge's row
  // for him.
  FWorkers.Close();
  FWorkers.FieldDefs().Clear();
  FWorkers.FieldDefs().Add(Q("F_ID"), ftString, 10);
  FWorkers.FieldDefs().Add(Q("F_ARCHIVESID"), ftString, 10);
  FWorkers.FieldDefs().Add(Q("F_SERVER1DEDUCT"), ftCurrency);
  FWorkers.CreateDataSet();
  FWorkers.AppendRecord({Variant(Q("101")), Variant(Q("A101")), Variant(Currency::fromInt64(12))});
  SystemParameter.CardDeductType = 1;
  TSupplementEdiTForm form;
  form.show();
  form.edtID->setText(Q("SV1"));
  form.CheckMember(true);
  form.dbcbCardType->setCurrentIndex(form.dbcbCardType->findData(Q("S1")));
  EXPECT_TRUE(form.dbedtMoney->isReadOnly());
  // The discount box asks for right 73, which is refused, so it stays closed to typing.
  QTest::keyClick(form.dbedtGoodsRebate, Qt::Key_F4);
  EXPECT_TRUE(form.dbedtGoodsRebate->isReadOnly());
  // Right 235 is granted, and the single grant opens the price and the stored value together.
  QTest::keyClick(form.dbedtMoney, Qt::Key_F4);
  EXPECT_FALSE(form.dbedtMoney->isReadOnly());
  EXPECT_FALSE(form.dbedtCanCostMoney->isReadOnly());
  // One question for each press of F4, in the order of the presses.
  EXPECT_EQ(asked, (std::vector<int>{73, 235}));
  EXPECT_EQ(TempLoginUserName(), Q("会员编号:SV1"));
  form.grdWorker->setItem(0, 0, new QTableWidgetItem(Q("101")));
  form.grdWorker->setItem(0, 1, new QTableWidgetItem(Q("100")));
  TDialogAnswerer answers;
  // The answer No stops the save at the confirmation. By then the grid has already been taken over
  // into cdsSupplementWorker, so the rate can be checked there while nothing has been booked.
  answers.Answer(ID::NO);
  form.SaveClick();
  ASSERT_EQ(form.cdsSupplementWorker->RecordCount(), 1);
  EXPECT_EQ(form.cdsSupplementWorker->FieldByName(Q("F_DEDUCTFACTOR"))->AsCurrency(), Currency::fromInt64(12));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")).toInt(), 0);
  // The service holds a reference to the local list of asked rights, so the slot is emptied before
  // that list goes out of scope.
  ModuleRegistry().Empty<TTempAccreditService>();
}
TEST_F(SupplementWindow, GrantsAndTheSellersRate) { GrantsAndTheSellersRate(); }
TEST_F(SupplementWindowOnPostgres, GrantsAndTheSellersRate) { GrantsAndTheSellersRate(); }

// The sellers' grid checks each box as the cursor leaves it: an unknown
// number keeps the cursor, a known one moves it to the share; a share
// leaves the rest to a new row (60 then 40), more than is free or 0 is
// refused, and a share whose number was emptied asks for the number first.
TEST_F(SupplementWindow, SellersGridChecksEachBoxAsTheCursorLeaves) {
  TSupplementEdiTForm form;
  form.show();
  QTableWidget* grid = form.grdWorker;
  // A cell of a QTableWidget has no item until one is set, so the helper changes the text of an
  // existing item and creates one where there is none. The reader below it returns an empty string
  // for a missing item for the same reason.
  const auto set = [&](int r, int c, const char* t) {
    if (grid->item(r, c))
      grid->item(r, c)->setText(Q(t));
    else
      grid->setItem(r, c, new QTableWidgetItem(Q(t)));
  };
  const auto text = [&](int r, int c) { return grid->item(r, c) ? grid->item(r, c)->text() : QString(); };
  // A new window starts with one row that already offers the whole share.
  EXPECT_EQ(text(0, 1), Q("100"));
  TDialogAnswerer answers;
  grid->setCurrentCell(0, 0);
  set(0, 0, "999");
  answers.Answer(ID::OK);
  // Moving the current cell is what sets the check off. On a refusal the window puts the cursor
  // back, which is why the column is still 0 although column 1 was asked for.
  grid->setCurrentCell(0, 1);
  EXPECT_EQ(answers.Texts().last(), Q("您输入的工号不存在,请检查!"));
  EXPECT_EQ(grid->currentColumn(), 0);
  set(0, 0, "101");
  grid->setCurrentCell(0, 1);
  EXPECT_EQ(grid->currentColumn(), 1);
  set(0, 1, "60");
  // The cursor is sent to the first box of the same row, but leaving a share of 60 opens a second
  // row with the remaining 40 and takes the cursor there instead.
  grid->setCurrentCell(0, 0);
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(text(1, 1), Q("40"));
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(grid->currentColumn(), 0);
  set(1, 0, "102");
  grid->setCurrentCell(1, 1);
  // With 60 given to the first seller 40 are free: 70 is more than that, 0 gives nothing, and x is
  // no number. All three get the same message.
  for (const char* bad : {"70", "0", "x"}) {
    set(1, 1, bad);
    answers.Answer(ID::OK);
    // ShareGridLeft takes the widget that receives the focus. Calling it directly tests the check
    // on leaving the grid without real focus changes.
    form.ShareGridLeft(form.bbtnSave);
    EXPECT_EQ(answers.Texts().last(), Q("您输入的数据不合法,请检查!")) << bad;
  }
  set(1, 1, "40");
  form.ShareGridLeft(form.bbtnSave);
  // 60 and 40 make up 100, so nothing is left over and no third row is opened.
  EXPECT_EQ(grid->rowCount(), 2);
  // Leaving towards 返回(&R) checks nothing.
  set(1, 1, "70");
  // The share of 70 is still wrong here, but no answer is queued and no box may come: a user who
  // gives up must be able to get out of the window whatever the grid holds.
  form.ShareGridLeft(form.bbtnReturn);
  set(1, 0, "");
  set(1, 1, "40");
  grid->setCurrentCell(1, 1);
  answers.Answer(ID::OK);
  form.ShareGridLeft(form.bbtnSave);
  EXPECT_EQ(answers.Texts().last(), Q("您先输入员工编号，再输入提成比例"));
  // The share is emptied and the cursor goes back to the number, so the two boxes have to be
  // filled in their proper order.
  EXPECT_EQ(text(1, 1), QString());
  EXPECT_EQ(grid->currentColumn(), 0);
  // One unknown number, three bad shares and one share without a number make five. A sixth text
  // would mean that one of the accepted moves had asked something.
  EXPECT_EQ(answers.Texts().size(), 5);
}

// The sellers' navigator deletes the current seller; the share it held
// waits in a new row, the whole share once the last one is gone.
TEST_F(SupplementWindow, TheNavigatorDeletesTheCurrentSeller) {
  TSupplementEdiTForm form;
  form.show();
  QTableWidget* grid = form.grdWorker;
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), Q("员工编号"));
  EXPECT_EQ(form.btnDeleteSeller->toolTip(), Q("增加\\删除销售人员"));
  // The rows are written straight into the grid, because this test starts from two finished
  // sellers who share 60 and 40.
  grid->setRowCount(2);
  for (const auto& [row, job, share] : {std::tuple{0, "101", "60"}, std::tuple{1, "102", "40"}}) {
    grid->setItem(row, 0, new QTableWidgetItem(Q(job)));
    grid->setItem(row, 1, new QTableWidgetItem(Q(share)));
  }
  grid->setCurrentCell(0, 0);
  // Seller 101 is removed and 102 moves up into his row with his 40. The 60 that became free
  // appears in a new row without a number, so the shares still add up to 100.
  form.btnDeleteSeller->click();
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->item(0, 0)->text(), Q("102"));
  EXPECT_EQ(grid->item(1, 1)->text(), Q("60"));
  // The last seller is now deleted. The row that waited with 60 and the 40 just freed become one
  // row with 100, the state of a new window; the number cell then has no item at all.
  grid->setCurrentCell(0, 1);
  form.btnDeleteSeller->click();
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 0), nullptr);
  EXPECT_EQ(grid->item(0, 1)->text(), Q("100"));
}

// Typed as a cashier types: the number, Enter, the share, Enter; the grid
// keeps the cursor until the shares are given, then the save button has it.
TEST_F(SupplementWindow, EnterInTheSellersGridMovesThroughItsBoxes) {
  TSupplementEdiTForm form;
  form.show();
  QTableWidget* grid = form.grdWorker;
  const auto text = [&](int r, int c) { return grid->item(r, c) ? grid->item(r, c)->text() : QString(); };
  // While a cell is being edited the focus is on the editor, a child of the grid and not the grid
  // itself, so both cases count as being in the grid.
  const auto inGrid = [&] {
    QWidget* f = QApplication::focusWidget();
    return f && (f == grid || grid->isAncestorOf(f));
  };
  // The focus widget is looked up anew for each key, since it changes in the middle of the word;
  // the Enter also goes to whatever has the focus by then.
  const auto typeAndEnter = [&](const char* aText) {
    // Each key to the focus: the first opens the cell's editor.
    for (const QChar c : Q(aText)) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  };
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  grid->setFocus();
  grid->setCurrentCell(0, 0);
  ASSERT_TRUE(inGrid());
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  typeAndEnter("999");
  EXPECT_EQ(answers.Texts().value(0), Q("您输入的工号不存在,请检查!"));
  EXPECT_TRUE(inGrid());
  EXPECT_EQ(grid->currentColumn(), 0);
  // The refused 999 is still in the cell, so it is emptied before the right number is typed.
  grid->item(0, 0)->setText(QString());
  typeAndEnter("101");
  EXPECT_EQ(text(0, 0), Q("101"));
  EXPECT_TRUE(inGrid());
  EXPECT_EQ(grid->currentRow(), 0);
  EXPECT_EQ(grid->currentColumn(), 1);
  typeAndEnter("60");
  EXPECT_EQ(text(0, 1), Q("60"));
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(text(1, 1), Q("40"));
  EXPECT_TRUE(inGrid());
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(grid->currentColumn(), 0);
  typeAndEnter("102");
  EXPECT_EQ(grid->currentColumn(), 1);
  // The second row already offers the remaining 40, so Enter alone accepts it. The shares are then
  // complete and the focus leaves the grid for the save button.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), form.bbtnSave);
  // The one text is the unknown number from the start; none of the accepted entries asked
  // anything.
  EXPECT_EQ(answers.Texts().size(), 1);
}

// Tab moves through the sellers' boxes as Enter does: the second seller
// typed after a Tab goes into the new row, the first stays.
TEST_F(SupplementWindow, TabInTheSellersGridFillsTheNextRow) {
  TSupplementEdiTForm form;
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTableWidget* grid = form.grdWorker;
  const auto text = [&](int r, int c) { return grid->item(r, c) ? grid->item(r, c)->text() : QString(); };
  const auto typeAnd = [&](const char* aText, Qt::Key aKey) {
    for (const QChar c : Q(aText)) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    QTest::keyClick(QApplication::focusWidget(), aKey);
  };
  grid->setFocus();
  grid->setCurrentCell(0, 0);
  // No answer is queued, as no box is expected on this path. The answerer is there so that an
  // unexpected box is caught and its text printed at the end.
  TDialogAnswerer answers;
  typeAnd("101", Qt::Key_Tab);
  EXPECT_EQ(grid->currentColumn(), 1);
  // Qt's tables move on Tab by themselves, so the window's own move has to win: the cursor must be
  // on the number of the new row when 102 is typed, or it would write over an earlier box.
  typeAnd("60", Qt::Key_Tab);
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(grid->currentColumn(), 0);
  typeAnd("102", Qt::Key_Tab);
  EXPECT_EQ(text(0, 0), Q("101"));
  EXPECT_EQ(text(0, 1), Q("60"));
  EXPECT_EQ(text(1, 0), Q("102"));
  // The 40 that was offered is untouched by the typing of the second number.
  EXPECT_EQ(text(1, 1), Q("40"));
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'\n').toStdString();
}

// Enter from the card type walks the boxes as they stand down to the
// sellers; it never lands on (and so never presses) the card-read, scan or
// mixed-payment button, which would change the member or the payment.
TEST_F(SupplementWindow, EnterWalksTheBoxesAndPressesNoButton) {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  TSupplementEdiTForm form;
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.edtID->setText(Q("SV1"));
  form.CheckMember(false);
  form.dbcbCardType->setFocus();
  QList<QWidget*> visited;
  // The walk follows the focus and doesn't name the boxes in advance. The limit of 20 ends the
  // loop if the focus should go round in a circle without reaching the sellers' grid.
  for (int i = 0; i < 20; ++i) {
    QWidget* f = QApplication::focusWidget();
    if (!f || f == form.grdWorker || form.grdWorker->isAncestorOf(f)) break;
    visited << f;
    QTest::keyClick(f, Qt::Key_Return);
  }
  // Position 0 is the card type itself, so positions 1 and 2 are the first two moves. The
  // assertion makes sure they were made before they are compared.
  ASSERT_GE(visited.size(), 3);
  EXPECT_EQ(visited.value(1), form.dtpDateTime);
  EXPECT_EQ(visited.value(2), form.dbedtMoney);
  for (QWidget* button : {static_cast<QWidget*>(form.bbtnReadICard), static_cast<QWidget*>(form.btnSlashCode),
                          static_cast<QWidget*>(form.btnPayment)})
    EXPECT_FALSE(visited.contains(button));
  EXPECT_TRUE(visited.contains(form.dbcbType));
  // The remark is the last box before the grid, which shows that the walk ended there and not at
  // the limit or with the focus lost.
  EXPECT_EQ(visited.last(), form.dbedtRemark);
  EXPECT_EQ(form.edtID->text(), Q("SV1"));
}

// Before the confirmation: a discount typed over the member's own is shown
// and No puts his back; a pay type that needs a grant asks a manager. The
// copies box takes integers, and the receipt ticks are kept.
TEST_F(SupplementWindow, SaveQuestionsAndKeptTicks) {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  // BaseDSSM is a global pointer that is set to this local object. The guard puts it back to null
  // even when an ASSERT leaves the test early, and since it is declared after the object it runs
  // before the object is destroyed.
  TBaseDSSM base;
  BaseDSSM = &base;
  const auto restore = qScopeGuard([] {
    BaseDSSM = nullptr;
    ModuleRegistry().Empty<TTempAccreditService>();
  });
  // A pay type that carries the mark for needing a manager's consent. The window is to find that
  // mark by the name of the pay type chosen.
  TClientDataSet* types = base.cdsT_CHECKOUTTYPE;
  if (!types->Active()) types->CreateDataSet();
  types->Append();
  types->FieldByName(Q("F_ID"))->SetAsString(Q("9"));
  types->FieldByName(Q("F_NAME"))->SetAsString(Q("挂账"));
  types->FieldByName(Q("F_IsNeedAuthorize"))->SetAsInteger(1);
  types->Post();
  // Right 303 is taken away, written here with the step from the right's number to the index in
  // the string.
  UserPopedom[303 - 1] = u'0';
  ShopParameter.IsTempAccredit = true;
  QStringList asked;
  // The manager is asked and refuses. Each question is noted with the right and its summary, so
  // the wording that he is shown is checked too.
  ModuleRegistry().Refill<TTempAccreditService>().Grant = [&](int aPopedom, const QString&, const QString& aSummary,
                                                              QString&) {
    asked << QString::number(aPopedom) + u':' + aSummary;
    return false;
  };
  TDialogAnswerer answers;
  {
    TSupplementEdiTForm form;
    form.show();
    form.edtID->setText(Q("SV1"));
    form.CheckMember(true);
    // No card type is chosen in this part: price and value are typed by hand, so the discounts in
    // the boxes are the member's own 80 until one is changed.
    form.dbedtMoney->setText(Q("100"));
    form.dbedtCanCostMoney->setText(Q("100"));
    form.dbedtGoodsRebate->setText(Q("90"));
    // No refuses the changed discount, and the box must show the member's 80 again and not the 90
    // that was typed.
    answers.Answer(ID::NO);
    form.SaveClick();
    ASSERT_FALSE(answers.Texts().isEmpty());
    EXPECT_TRUE(answers.Texts().last().startsWith(Q("该会员的折扣发生以下变化："))) << answers.Texts().last().toStdString();
    EXPECT_TRUE(answers.Texts().last().contains(Q("产品(%)：80->90"))) << answers.Texts().last().toStdString();
    EXPECT_EQ(form.dbedtGoodsRebate->text(), Q("80"));
    form.dbcbType->addItem(Q("挂账"));
    form.dbcbType->setCurrentText(Q("挂账"));
    // The number of boxes so far is noted. The refused grant has to end the save without a further
    // box, so this number may not grow.
    const int shown = answers.Texts().size();
    form.SaveClick();
    EXPECT_EQ(asked, QStringList{Q("303:支付方式[挂账]操作员[管理员]")});
    EXPECT_EQ(answers.Texts().size(), shown);
    EXPECT_FALSE(form.Saved());
    EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")).toInt(), 0);
    form.edtPrintPages->setText(Q("x"));
    answers.Answer(ID::OK);
    // Emitted by hand, because setting the text from code doesn't count as finishing the input.
    emit form.edtPrintPages->editingFinished();
    EXPECT_EQ(answers.Texts().last(), Q("请输入整数!"));
    form.edtPrintPages->setText(Q("2"));
    form.cbAutoPrint->setChecked(true);
  }
  // Built after the first window is gone, so the tick and the 2 copies it shows must come from
  // what was kept outside the window. The refused x must not be what was kept.
  TSupplementEdiTForm again;
  EXPECT_TRUE(again.cbAutoPrint->isChecked());
  EXPECT_EQ(again.edtPrintPages->text(), Q("2"));
}

// In card-centred member mode a slave card's number asks to recharge its
// master card: Yes takes the master, No empties the box.
void SupplementWindow::SlaveCardRechargesItsMaster() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  AddMember(Q("SV2"), Q("0"), Q("80"));
  // The card and relation rows are deleted before they are inserted and once more at the end:
  // their ids are fixed, so rows left by an earlier run would clash with the new ones.
  Sql(Q("DELETE FROM T_ExpenseCard WHERE F_ID LIKE 'SVE%'; DELETE FROM T_MASTERSLAVERELATION WHERE F_ID LIKE 'SVM%';"
        "INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_UniqueCode, F_TYPE) VALUES ('SVE1', 'SV1', 'U1', '会员'),"
        " ('SVE2', 'SV2', 'U1', '会员');"
        "INSERT INTO T_MASTERSLAVERELATION (F_ID, F_MasterCARDID, F_SlaveCARDID) VALUES ('SVM1', 'SV1', 'SV2')"));
  ShopParameter.IsUseRURMode = true;
  TSupplementEdiTForm form;
  form.show();
  TDialogAnswerer answers;
  answers.Answer(ID::NO);
  form.edtID->setText(Q("SV2"));
  // With No the check reports that there is no member, and the empty box keeps the slave from
  // being recharged by a second click.
  EXPECT_FALSE(form.CheckMember(true));
  EXPECT_EQ(answers.Texts().last(), Q("消费卡[SV2] 是从卡,充值将会把金额充入主卡,确认要给主卡充值么？"));
  EXPECT_TRUE(form.edtID->text().isEmpty());
  answers.Answer(ID::YES);
  form.edtID->setText(Q("SV2"));
  // With Yes the check goes on with the master: number and name in the window are his, so the
  // money goes to SV1 although SV2 was typed.
  EXPECT_TRUE(form.CheckMember(true));
  EXPECT_EQ(form.edtID->text(), Q("SV1"));
  EXPECT_EQ(form.lblName->text(), Q("会员SV1"));
  // The master itself asks nothing.
  const int asked = answers.Texts().size();
  EXPECT_TRUE(form.CheckMember(true));
  EXPECT_EQ(answers.Texts().size(), asked);
  Sql(Q("DELETE FROM T_ExpenseCard WHERE F_ID LIKE 'SVE%'; DELETE FROM T_MASTERSLAVERELATION WHERE F_ID LIKE 'SVM%'"));
}
TEST_F(SupplementWindow, SlaveCardRechargesItsMaster) { SlaveCardRechargesItsMaster(); }
TEST_F(SupplementWindowOnPostgres, SlaveCardRechargesItsMaster) { SlaveCardRechargesItsMaster(); }

// A name or phone that finds several members shows the chooser; the one
// chosen is checked. A name is found whatever the case of its letters.
void SupplementWindow::NameSearchChooser() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  AddMember(Q("SV2"), Q("700"), Q("80"));
  TSupplementEdiTForm form;
  form.show();
  form.edtID->setText(Q("13900000000"));
  // False means that no member is settled yet; the choice is still open in the list.
  EXPECT_FALSE(form.CheckMember(false));
  ASSERT_TRUE(form.cbClientClone->isVisible());
  ASSERT_EQ(form.cbClientClone->count(), 2);
  // The entry is looked up by member number, because the order in which a database returns the two
  // is not what is tested.
  const int second = form.cbClientClone->findData(Q("SV2"));
  ASSERT_GE(second, 0);
  EXPECT_TRUE(form.cbClientClone->itemText(second).contains(Q("会员SV2")));
  // Setting the index from code would not emit activated, the signal of a user's choice, so it is
  // emitted with the wanted row.
  emit form.cbClientClone->activated(second);
  EXPECT_FALSE(form.cbClientClone->isVisible());
  EXPECT_EQ(form.edtID->text(), Q("SV2"));
  EXPECT_EQ(form.lblBalance->text(), Q("700.00"));
  // A Latin name typed in small letters finds its one member.
  Sql(Q("UPDATE T_CLIENT SET F_NAME = 'Tom Lee' WHERE F_ID = 'SV1'"));
  form.edtID->setText(Q("tom"));
  TDialogAnswerer answers;  // a box fails the test
  // LIKE ignores the case of Latin letters in SQLite but not in PostgreSQL. A query that relies on
  // the first would pass there and find nobody on the other, which is why this walk has to run on
  // both.
  EXPECT_TRUE(form.CheckMember(false));
  EXPECT_EQ(form.edtID->text(), Q("SV1"));
  EXPECT_EQ(form.lblName->text(), Q("Tom Lee"));
}
TEST_F(SupplementWindow, NameSearchChooser) { NameSearchChooser(); }
TEST_F(SupplementWindowOnPostgres, NameSearchChooser) { NameSearchChooser(); }

// A stored-value card read with F12 gives the member; the save checks the
// card on the reader is his and writes the new balance onto it.
void SupplementWindow::CardReadAndWrittenBack() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  AddMember(Q("SV2"), Q("100"), Q("80"));
  TIniFile ini(WexoAppPath() + Q("System.ini"));
  ini.WriteString(Q("ICard"), Q("Simulated"), Q("1"));
  ini.WriteString(Q("ICard"), Q("Key"), Q("1"));
  SystemParameter.IsMoneySaveCard = 3;
  // Puts a new card with one member's data on the simulated reader. The order of the lines is the
  // card's layout: position 0 is the member number and position 6 the balance, the one read back
  // at the end. The data is written with the key made from the current card password, the same
  // that is used for reading.
  const auto putCard = [](const QString& aID, const QString& aBalance) {
    SimulatedCardReader().Reset();
    SimulatedCardReader().PutCard(TSimulatedCard::BlankMifare(0x5A5A0031));
    const QStringList lines{aID, Q("会员") + aID, Q("123"), Q("80"), Q("80"), Q("80"), aBalance, QString(), QString(),
                            Q("0"), Q("001"), Q("80"), Q("80"), Q("80"), Q("80"), QString(), QString(), Q("0"), Q("0")};
    TICardReader reader;
    // An ASSERT inside a lambda returns from the lambda alone, not from the walk. The walk would
    // go on with a blank card, though the failure is recorded.
    ASSERT_TRUE(reader.WriteEncryptAsciiData(TICardContent::Join(lines), CardContentKey(SystemParameter.CardPassword)));
  };
  putCard(Q("SV1"), Q("500"));
  {
    // A number typed and ended with Enter stays that member's: Enter reads
    // no card, though "读IC卡F12" is the first button after the box.
    TSupplementEdiTForm typed;
    typed.show();
    QApplication::setActiveWindow(&typed);
    typed.edtID->setFocus();
    // The number typed belongs to SV2 while SV1's card lies on the reader, so an unwanted reading
    // would show at once as the wrong member.
    QTest::keyClicks(typed.edtID, Q("SV2"));
    QTest::keyClick(typed.edtID, Qt::Key_Return);
    EXPECT_EQ(typed.edtID->text(), Q("SV2"));
    EXPECT_EQ(typed.lblName->text(), Q("会员SV2"));
    // Enter moved on to the card type, past the card and code buttons.
    EXPECT_EQ(QApplication::focusWidget(), typed.dbcbCardType);
    // Without the rights to type numbers: refused, and nothing of the
    // member stays shown.
    UserPopedom[151] = UserPopedom[152] = u'0';
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    typed.edtID->clear();
    // The time that tells a reader's input from typing is a global setting, so it is noted,
    // shortened to 10 ms for this part and put back straight after it.
    const int wait = SystemParameter.ReadCardWaitMillisecond;
    SystemParameter.ReadCardWaitMillisecond = 10;  // slower than that: typed by hand
    typed.edtID->setFocus();
    QTest::keyClicks(typed.edtID, Q("SV"));
    // A pause of 30 ms in the middle of the number is longer than the 10 ms allowed, so the input
    // counts as typed by hand and not as sent by a card reader.
    QTest::qWait(30);
    QTest::keyClicks(typed.edtID, Q("2"));
    QTest::keyClick(typed.edtID, Qt::Key_Return);
    SystemParameter.ReadCardWaitMillisecond = wait;
    EXPECT_TRUE(answers.Texts().value(0).startsWith(Q("对不起！你没有手工输入"))) << answers.Texts().join(u'|').toStdString();
    EXPECT_EQ(typed.edtID->text(), QString());
    // The three labels are joined so that one check proves them all empty; SV2 was shown in this
    // window a moment ago.
    EXPECT_EQ(typed.lblName->text() + typed.lblBalance->text() + typed.lblCardTypeName->text(), QString());
  }
  TSupplementEdiTForm form;
  form.show();
  ASSERT_TRUE(form.bbtnReadICard->isVisibleTo(&form));
  // The two rights to type a number are still switched off, and the card gives the member all the
  // same: reading it doesn't depend on them.
  QTest::keyClick(&form, Qt::Key_F12);
  EXPECT_EQ(form.edtID->text(), Q("SV1"));
  EXPECT_EQ(form.lblName->text(), Q("会员SV1"));
  form.dbcbCardType->setCurrentIndex(form.dbcbCardType->findData(Q("S1")));
  // Another member's card on the reader: refused, nothing booked.
  putCard(Q("SV2"), Q("100"));
  TDialogAnswerer answers;
  // Yes to the confirmation, then OK to the refusal. The card is compared before the booking,
  // because a recharge booked first would stand in the database with its balance on no card.
  answers.Answer(ID::YES).Answer(ID::OK);
  form.SaveClick();
  EXPECT_FALSE(form.Saved());
  EXPECT_EQ(answers.Texts().value(1), Q("不能将其他卡的信息保存到本卡上,请检查!"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")).toInt(), 0);
  // His own card goes back on the reader and the same window saves. The refusal has left it ready
  // for another try.
  putCard(Q("SV1"), Q("500"));
  answers.Answer(ID::YES);
  form.SaveClick();
  ASSERT_TRUE(form.Saved()) << answers.Texts().join(u'|').toStdString();
  TICardReader reader;
  QString content;
  // The card is read back from the reader, not taken from the window, to prove that the writing
  // reached it.
  ASSERT_TRUE(reader.ReadEncryptAsciiData(content, CardContentKey(SystemParameter.CardPassword)));
  const QStringList lines = TICardContent::Split(content);
  // 500 on the card before and 1250 recharged give 1750. The text is parsed to an amount, so the
  // number of decimals written doesn't matter.
  EXPECT_EQ(Currency::parse(lines.value(6)), Currency::fromInt64(1750));
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 1750);
  SimulatedCardReader().Reset();
  // The ini file outlasts the test, so the simulated reader is switched off again for the tests
  // after it.
  ini.WriteString(Q("ICard"), Q("Simulated"), Q("0"));
}
TEST_F(SupplementWindow, CardReadAndWrittenBack) { CardReadAndWrittenBack(); }
TEST_F(SupplementWindowOnPostgres, CardReadAndWrittenBack) { CardReadAndWrittenBack(); }

// A new recharge window arms the member fingerprint search: a finger puts
// its member into the empty number box.
void SupplementWindow::FingerFindsTheMember() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  ShopParameter.IsUseClientFingerPrints = true;
  TIniFile(WexoAppPath() + Q("System.ini")).WriteString(Q("FingerPrints"), Q("Device"), Q("1"));
  // One stored print for SV1. The simulated reader later delivers the same text, and the match
  // leads from it to the member.
  Sql(Q("DELETE FROM T_CLIENTFINGERPLATE; INSERT INTO T_CLIENTFINGERPLATE (F_ID, F_CLIENTID, F_FINGER, F_FINGERPRINT)"
        " VALUES ('SV-1', 'SV1', '右手食指', 'ZSV1')"));
  SimulatedFingerReader()->Attach();
  TClientFingerVerifyZKForm* zk = TClientFingerVerifyZKForm::GetInstance();
  ASSERT_TRUE(zk->LoadFingerEngine(false));
  // The engine loads while events are processed, so the walk waits until it has a handle and has
  // finished loading. The limit of 10 seconds keeps a failed start from hanging the run; the
  // checks below then fail.
  QElapsedTimer t;
  t.start();
  while ((zk->FpcHandle() == 0 || zk->IsLoading()) && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  {
    TSupplementEdiTForm form;
    form.show();
    // An open recharge window keeps the finger window from closing. The check after the inner
    // block shows that this hold ends with the recharge window.
    EXPECT_TRUE(zk->NotClose());
    // No number was entered. The captured finger alone has to fill in the box and run the member
    // check that shows the name.
    SimulatedFingerReader()->Capture(Q("ZSV1"));
    EXPECT_EQ(form.edtID->text(), Q("SV1"));
    EXPECT_EQ(form.lblName->text(), Q("会员SV1"));
  }
  EXPECT_FALSE(zk->NotClose());
  // The shared instance is freed before the reader is detached, and the device is switched off in
  // the ini file, so that later windows start without a finger search.
  TClientFingerVerifyZKForm::FreeInstance();
  SimulatedFingerReader()->Detach();
  TIniFile(WexoAppPath() + Q("System.ini")).WriteString(Q("FingerPrints"), Q("Device"), Q("0"));
  Sql(Q("DELETE FROM T_CLIENTFINGERPLATE"));
  FreeAlert();  // the finger window's notices
}
TEST_F(SupplementWindow, FingerFindsTheMember) { FingerFindsTheMember(); }
TEST_F(SupplementWindowOnPostgres, FingerFindsTheMember) { FingerFindsTheMember(); }

// A member with a WeChat binding is told through the template-message
// slot, and gets no SMS.
void SupplementWindow::WeChatNoticeThroughItsSlot() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  // The open id on the member is what turns the notice from SMS to WeChat.
  Sql(Q("UPDATE T_CLIENT SET F_OPENID = 'oid-1' WHERE F_ID = 'SV1'"));
  std::vector<SupplementCompletion::TSupplementMsgNew> sent;
  // The service keeps a copy of each message, so the contents can be checked after the window has
  // finished with its own.
  ModuleRegistry().Refill<TSupplementWeChatPush>().Push = [&](const SupplementCompletion::TSupplementMsgNew& m) {
    sent.push_back(m);
  };
  TSupplementEdiTForm form;
  form.show();
  form.edtID->setText(Q("SV1"));
  form.CheckMember(true);
  form.dbcbCardType->setCurrentIndex(form.dbcbCardType->findData(Q("S1")));
  TDialogAnswerer answers;
  answers.Answer(ID::YES);
  form.SaveClick();
  ASSERT_TRUE(form.Saved()) << answers.Texts().join(u'|').toStdString();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].UserOpenId, Q("oid-1"));
  // The number in the title is compared with the one in the database: the notice has to speak of
  // the recharge really booked.
  EXPECT_TRUE(sent[0].Title.contains(Q("充值单号:") + One(Q("SELECT F_ID FROM T_SUPPLEMENT"))));
  EXPECT_TRUE(form.LastSmsText().isEmpty());
  ModuleRegistry().Empty<TSupplementWeChatPush>();
}
TEST_F(SupplementWindow, WeChatNoticeThroughItsSlot) { WeChatNoticeThroughItsSlot(); }
TEST_F(SupplementWindowOnPostgres, WeChatNoticeThroughItsSlot) { WeChatNoticeThroughItsSlot(); }

// "+" through the payment dialog: its pay rows are saved as they are and
// the other pay type of the summary is handed back to it; a mobile payment
// fixes pay type, remark and money, holds the window until saved and is
// marked used by the recharge.
void SupplementWindow::MixedAndMobilePaymentThroughThePaymentDialog() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  TDialogAnswerer answers;
  {
    TSupplementEdiTForm form;
    form.show();
    answers.Answer(ID::OK);
    // With the slot empty the button must say that the function isn't open and leave the window
    // usable.
    form.btnPayment->click();
    EXPECT_EQ(answers.Texts().last(), Q("该功能暂未开放!"));
  }
  // The dialog itself is tested with the online services; here it answers
  // as it does.
  std::vector<TRechargePaymentRequest> asked;
  // The request carries pointers, and the dialog hands its result back through them: the pay rows
  // go into the window's own SupplementPay table and the number of the mobile payment into
  // MicroPayID. The returned answer holds just the summary texts and flags. The table is closed
  // and defined anew on each call, so a second visit replaces the rows and doesn't add to them.
  ModuleRegistry().Refill<TRechargePaymentWindow>().Show = [&](QWidget*, const TRechargePaymentRequest& r) {
    asked.push_back(r);
    r.SupplementPay->Close();
    r.SupplementPay->FieldDefs().Clear();
    r.SupplementPay->FieldDefs().Add(Q("F_TYPE"), ftString, 20);
    r.SupplementPay->FieldDefs().Add(Q("F_MONEY"), ftCurrency);
    r.SupplementPay->CreateDataSet();
    TRechargePaymentAnswer a;
    a.OK = true;
    if (r.ClientCardID == u"SV1") {
      r.SupplementPay->AppendRecord({Variant(Q("现金")), Variant(Currency::fromInt64(600))});
      r.SupplementPay->AppendRecord({Variant(Q("微信")), Variant(Currency::fromInt64(400))});
      a.MorePayment = Q("现金600微信400");
      a.CashPayType = Q("600");
      a.OtherPayType = Q("400");
    } else {
      r.SupplementPay->AppendRecord({Variant(Q("微信支付")), Variant(Currency::fromInt64(1000))});
      *r.MicroPayID = Q("MP1");
      a.Mobile = true;
      a.PayType = Q("微信支付");
    }
    return a;
  };
  TSupplementEdiTForm form;
  form.show();
  form.edtID->setText(Q("SV1"));
  form.CheckMember(true);
  form.dbcbCardType->setCurrentIndex(form.dbcbCardType->findData(Q("S1")));
  form.btnPayment->click();
  // The dialog is opened a second time so that the second request can be compared with the first:
  // it has to carry what was chosen before, or the cashier would have to start again.
  form.btnPayment->click();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].OtherType, QString());
  EXPECT_EQ(asked[0].CashPayMoney, Q("0"));
  // The other pay type is read back out of the first answer's rows, 微信 beside the 600 in cash,
  // while the amount to be paid is still the whole 1000.
  EXPECT_EQ(asked[1].OtherType, Q("微信"));
  EXPECT_EQ(asked[1].CashPayMoney, Q("600"));
  EXPECT_EQ(asked[1].BankPayMoney, Q("0"));
  EXPECT_EQ(asked[1].SupplementMoney, Q("1000"));
  EXPECT_TRUE(form.edtMorePay->isVisible());
  // The rows add up to the 1000 of the price. A price changed after that would no longer match
  // what was paid, so the box is locked.
  EXPECT_FALSE(form.dbedtMoney->isEnabled());
  answers.Answer(ID::YES);
  form.SaveClick();
  ASSERT_TRUE(form.Saved()) << answers.Texts().join(u'|').toStdString();
  // Several pay types are stored as one text of name and amount, with a bar between them. The
  // separate rows are in T_SUPPLEMENTPAYMENT, checked further on.
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_SUPPLEMENT")), Q("现金:600|微信:400"));
  // The confirmation ends with the payments the dialog took.
  auto confirmation = [&] {
    QString last;
    for (const QString& t : answers.Texts())
      if (t.contains(Q("充值确认"))) last = t;
    return last;
  };
  EXPECT_TRUE(confirmation().endsWith(Q("金额：1000\r现金600微信400"))) << confirmation().toStdString();
  EXPECT_EQ(Rows(Q("SELECT COUNT(*), SUM(F_MONEY) FROM T_SUPPLEMENTPAYMENT")), Q("2|1000"));

  // The first recharge is removed so that the reads below find one row, and a mobile payment of
  // 1000 is put in that no recharge has used yet.
  Sql(Q("DELETE FROM T_SUPPLEMENT; DELETE FROM T_SUPPLEMENTPAYMENT; DELETE FROM T_MICROPAY;"
        "INSERT INTO T_MICROPAY (F_ID, F_SHOPID, F_MONEY, F_ISPROCESS) VALUES ('MP1', '001', 1000, 0)"));
  AddMember(Q("SV2"), Q("0"), Q("80"));
  TSupplementEdiTForm mobile;
  mobile.show();
  mobile.edtID->setText(Q("SV2"));
  mobile.CheckMember(true);
  mobile.dbcbCardType->setCurrentIndex(mobile.dbcbCardType->findData(Q("S1")));
  mobile.btnPayment->click();
  EXPECT_EQ(mobile.dbcbType->currentText(), Q("微信支付"));
  EXPECT_TRUE(mobile.dbedtRemark->text().endsWith(Q(" 移动支付单号:MP1")));
  // The remark carries the payment's number, the link between the recharge and the money received,
  // so it can't be edited any more.
  EXPECT_FALSE(mobile.dbedtRemark->isEnabled());
  EXPECT_EQ(mobile.edtMorePay->text(), Q("微支付1000"));
  // Escape and the close button alike are refused.
  answers.Answer(ID::OK);
  // The money has already been taken, so closing now would lose the recharge it paid for. The
  // window stays until it is saved.
  mobile.reject();
  EXPECT_EQ(answers.Texts().last(), Q("客人已经支付成功，必须保存数据!"));
  EXPECT_TRUE(mobile.isVisible());
  answers.Answer(ID::YES);
  mobile.SaveClick();
  ASSERT_TRUE(mobile.Saved()) << answers.Texts().join(u'|').toStdString();
  EXPECT_TRUE(confirmation().endsWith(Q("金额：1000\r微支付1000"))) << confirmation().toStdString();
  EXPECT_FALSE(mobile.isVisible());
  const QString id = One(Q("SELECT F_ID FROM T_SUPPLEMENT"));
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_SUPPLEMENT")), Q("微信支付"));
  // The payment is marked as used and points at this recharge, so that it can't pay for a second
  // one.
  EXPECT_EQ(Rows(Q("SELECT F_ISPROCESS, F_SUPPLENTID FROM T_MICROPAY WHERE F_ID = 'MP1'")), Q("1|") + id);
  EXPECT_EQ(One(Q("SELECT F_TRADENO FROM T_SUPPLEMENT")), Q("MP1"));
  ModuleRegistry().Empty<TRechargePaymentWindow>();
}
TEST_F(SupplementWindow, MixedAndMobilePaymentThroughThePaymentDialog) { MixedAndMobilePaymentThroughThePaymentDialog(); }
TEST_F(SupplementWindowOnPostgres, MixedAndMobilePaymentThroughThePaymentDialog) { MixedAndMobilePaymentThroughThePaymentDialog(); }

// The member of a scanned code, and the member who confirmed the window's
// code on his phone (one id, or the chosen of several; the cloud's "null"
// is nobody), enter as if read by a card reader.
TEST_F(SupplementWindow, ScannedCodeAndPhoneConfirmationNameTheMember) {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  AddMember(Q("SV2"), Q("100"), Q("80"));
  ShopParameter.IsUseWeChatGetClientID = true;
  TDialogAnswerer answers;
  {
    // The answer is queued before the window is built, since with the phone confirmation switched
    // on the window asks the empty slot for its code as it opens.
    answers.Answer(ID::OK);
    TSupplementEdiTForm form;
    form.show();
    EXPECT_EQ(answers.Texts().last(), Q("该功能暂未开放!"));  // the registry's answer of the empty slot
    // With nothing in the slot the tick has to do nothing, neither name a member nor show a
    // further box.
    form.WeChatConfirmTick();
    EXPECT_TRUE(form.edtID->text().isEmpty());
    answers.Answer(ID::OK);
    form.btnSlashCode->click();
    EXPECT_EQ(answers.Texts().last(), Q("该功能暂未开放!"));
    ModuleRegistry().Refill<TMemberCodeWindow>().Scan = [](QWidget*) { return Q("SV1"); };
    form.btnSlashCode->click();
    EXPECT_EQ(form.lblName->text(), Q("会员SV1"));
    // The label alone would not be enough: the member must also be in the recharge record, which
    // is what gets saved.
    EXPECT_EQ(cardfields::Text(form.cdsSupplement.get(), "F_CLIENTID"), Q("SV1"));
    ModuleRegistry().Empty<TMemberCodeWindow>();
  }
  // The test changes this text between the ticks, and the service returns whatever it holds at the
  // moment.
  QString answer;
  std::vector<bool> cloudAsked;
  TSupplementWeChatConfirm& confirm = ModuleRegistry().Refill<TSupplementWeChatConfirm>();
  confirm.NewNonce = [] { return Q("N1"); };
  confirm.QrCode = [](const QString&, const QString&) {
    QImage code(40, 40, QImage::Format_RGB32);
    code.fill(Qt::black);
    return code;
  };
  // Answers just for the code that this window was given, and notes whether the cloud or the
  // shop's own server was asked.
  confirm.ClientIDs = [&](const QString& aNonce, bool aCloud) {
    cloudAsked.push_back(aCloud);
    return aNonce == u"N1" ? answer : QString();
  };
  TSupplementEdiTForm form;
  form.show();
  EXPECT_EQ(form.WeiXinSupplementID(), Q("N1"));
  EXPECT_FALSE(form.imgWeChat->pixmap().isNull());
  // The timer is running, but the test calls its tick directly, so it doesn't depend on the length
  // of the interval.
  EXPECT_TRUE(form.tmrWeChat->isActive());
  ShopParameter.EnableOnlineMemberService = true;
  // The cloud's way of saying that nobody has confirmed is the word null, which must not be taken
  // for a member number.
  answer = Q("null");
  form.WeChatConfirmTick();
  EXPECT_TRUE(form.edtID->text().isEmpty());
  ShopParameter.EnableOnlineMemberService = false;
  QString offered;
  // Takes the place of the window that lets the user choose a card, and keeps the list that it was
  // offered.
  form.ChooseCard = [&](const QString& aIDs) {
    offered = aIDs;
    return Q("SV2");
  };
  answer = Q("SV1,SV2");
  form.WeChatConfirmTick();
  EXPECT_EQ(offered, Q("SV1,SV2"));
  EXPECT_EQ(form.edtID->text(), Q("SV2"));
  EXPECT_EQ(form.lblName->text(), Q("会员SV2"));
  EXPECT_TRUE(form.dbedtRemark->text().startsWith(Q("微信扫码确认会员 ")));
  EXPECT_TRUE(form.tmrWeChat->isActive());
  // A member named, the timer asks no more.
  form.WeChatConfirmTick();
  // Two entries for three ticks: the first went to the cloud, the second to the shop's server, and
  // the third asked nobody, as a member was already there.
  EXPECT_EQ(cloudAsked, (std::vector<bool>{true, false}));
  ModuleRegistry().Empty<TSupplementWeChatConfirm>();
}

TEST_F(SupplementWindow, MemberWindowsOpenTheRechargeThroughTheirSlot) {
  // The slot must be empty before the module is registered, otherwise the check after it would
  // prove nothing.
  EXPECT_EQ(FindService<TMemberRechargeWindow>(), nullptr);
  RegisterStoredValueModule(ModuleRegistry());
  auto* slot = FindService<TMemberRechargeWindow>();
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(bool(slot->Show));
  // 退卡返现 of the member browser: the window in its card-return mode.
  ASSERT_TRUE(bool(slot->ShowCashBack));
  bool seen = false;
  // ShowCashBack runs the window modally and doesn't return before it is closed. The timer fires
  // inside its event loop, finds the window, checks it and closes it. Ticks that come before the
  // window is there just return.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* form = qobject_cast<TSupplementEdiTForm*>(QApplication::activeModalWidget());
    if (!form) return;
    poll.stop();
    seen = true;
    EXPECT_EQ(form->windowTitle(), Q("退卡返现"));
    // Closing the window is what lets the call below return; without it the test would hang.
    form->reject();
  });
  poll.start();
  slot->ShowCashBack(nullptr, QString());
  // The title was checked inside the timer's function, which might not have run at all. This line
  // proves that the window was really met.
  EXPECT_TRUE(seen);
}

// A saved recharge opened for correction keeps how it was paid: a summary
// of several types is shown and not retyped, "+" is off, and a mobile-paid
// one says first that its amount stays.
void SupplementWindow::SavedRechargeOpenedForCorrectionKeepsItsPayment() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  // A recharge paid by two types and with a trade number. The first makes the window show the
  // summary, the second makes it count as mobile-paid.
  Sql(Q("INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID, F_USERID, F_MONEY, F_CANCOSTMONEY, F_TYPE,"
        " F_SUPPLEMENTTYPE, F_TRADENO) VALUES ('001-SVX', '001', '2026-01-05 10:00:00', 'SV1', 'u', 1000, 1000,"
        " '现金:600|银行卡:400', '续充', 'MP7')"));
  RegisterStoredValueModule(ModuleRegistry());
  const TSupplementEditWindow* window = FindService<TSupplementEditWindow>();
  ASSERT_TRUE(window && window->Show);
  bool seen = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* form = qobject_cast<TSupplementEdiTForm*>(QApplication::activeModalWidget());
    if (!form) return;
    poll.stop();
    seen = true;
    EXPECT_TRUE(form->edtMorePay->isVisible());
    EXPECT_EQ(form->edtMorePay->text(), Q("现金:600|银行卡:400"));
    EXPECT_FALSE(form->dbcbType->isEnabled());
    EXPECT_FALSE(form->btnPayment->isEnabled());
    form->reject();
  });
  TDialogAnswerer answers;
  // For the notice that comes before the window. It must be queued before Show, which blocks until
  // the window is closed.
  answers.Answer(ID::OK);
  poll.start();
  // The window is closed without saving, which the caller learns from the false.
  EXPECT_FALSE(window->Show(nullptr, Q("001-SVX")));
  EXPECT_TRUE(seen);
  EXPECT_EQ(answers.Texts().value(0), Q("当前编辑充值单为微信充值，将不能进行修改!"));
}
TEST_F(SupplementWindow, SavedRechargeOpenedForCorrectionKeepsItsPayment) { SavedRechargeOpenedForCorrectionKeepsItsPayment(); }
TEST_F(SupplementWindowOnPostgres, SavedRechargeOpenedForCorrectionKeepsItsPayment) { SavedRechargeOpenedForCorrectionKeepsItsPayment(); }

// A correction of the sellers keeps the pay type stored with the recharge,
// also one that the window's list of pay types does not offer.
void SupplementWindow::CorrectionKeepsAPayTypeTheListLacks() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  // Three cases: a mobile pay type, a foreign one, and no pay type at all. Even the empty one has
  // to come back as it was, not replaced by the first entry of the list.
  for (const char* type : {"微信支付", "美团", ""}) {
    // Each pass starts from the same recharge under the same ids, so the rows of the pass before
    // are deleted first. The one argument replaces both places marked %1, in the recharge and in
    // its payment row.
    Sql(Q("DELETE FROM T_SUPPLEMENT; DELETE FROM T_SUPPLEMENTPAYMENT;"
          "INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID, F_USERID, F_MONEY, F_CANCOSTMONEY, F_TYPE,"
          " F_SUPPLEMENTTYPE, F_CARDTYPEID) VALUES ('001-SVT', '001', '2026-01-05 10:00:00', 'SV1', 'u', 1000, 1000,"
          " '%1', '续充', 'S1');"
          "INSERT INTO T_SUPPLEMENTPAYMENT (F_ID, F_SupplementID, F_TYPE, F_Money) VALUES ('001-P1', '001-SVT', '%1', 1000)")
            .arg(Q(type)));
    TSupplementEdiTForm form;
    // The id is set before the window is shown; it is what makes this a correction of a saved
    // recharge and not a new one.
    form.SetAutoID(Q("001-SVT"));
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // It opens on the sellers.
    EXPECT_EQ(QApplication::focusWidget(), form.grdWorker);
    EXPECT_TRUE(form.dbcbType->isEnabled()) << type;
    EXPECT_EQ(form.dbcbType->currentText(), Q(type));
    // The time shown is the recharge's, and the correction keeps it.
    EXPECT_EQ(form.dtpDateTime->dateTime(), QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
    EXPECT_FALSE(form.dtpDateTime->isEnabled());
    form.grdWorker->setItem(0, 0, new QTableWidgetItem(Q("101")));
    form.grdWorker->setItem(0, 1, new QTableWidgetItem(Q("100")));
    // No answer is queued: a correction of the sellers is saved without the confirmation that a
    // new recharge asks for.
    TDialogAnswerer answers;
    form.SaveClick();
    EXPECT_TRUE(form.Saved()) << type << answers.Texts().join(u'\n').toStdString();
    EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_SUPPLEMENT")), Q(type));
    EXPECT_EQ(Moment(Q("SELECT F_DATETIME FROM T_SUPPLEMENT")), Q("2026-01-05 10:00:00"));
    // The pay type stands in two tables, and the save must change it in neither.
    EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_SUPPLEMENTPAYMENT")), Q(type));
    EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENTWORKER")).toInt(), 1);
    // The seller's row of this pass is removed here, because the deletes at the top of the loop
    // don't cover this table and the next pass expects to count one.
    Sql(Q("DELETE FROM T_SUPPLEMENTWORKER"));
  }
}
TEST_F(SupplementWindow, CorrectionKeepsAPayTypeTheListLacks) { CorrectionKeepsAPayTypeTheListLacks(); }
TEST_F(SupplementWindowOnPostgres, CorrectionKeepsAPayTypeTheListLacks) { CorrectionKeepsAPayTypeTheListLacks(); }

// Tests the texts without a window or a database: the datasets are built in memory with just the
// fields the functions are given here.
TEST(SupplementSms, TemplatesAndCardText) {
  // A number longer than the wanted length is cut to its last digits with a word before them that
  // says so; one that fits is shown whole.
  EXPECT_EQ(SupplementCompletion::CardText(Q("12345678"), 4), Q("尾号5678"));
  EXPECT_EQ(SupplementCompletion::CardText(Q("12345678"), 8), Q("12345678"));
  TClientDataSet member, sup, items, held;
  member.FieldDefs().Add(Q("F_ID"), ftString, 20);
  member.FieldDefs().Add(Q("F_NAME"), ftString, 20);
  member.FieldDefs().Add(Q("F_ISSMSAWOKE"), ftInteger);
  member.FieldDefs().Add(Q("F_MOVETEL"), ftString, 20);
  member.FieldDefs().Add(Q("F_CANCOSTMONEY"), ftCurrency);
  member.FieldDefs().Add(Q("F_SEX"), ftString, 2);
  member.CreateDataSet();
  // The 700 is the balance that the message is to show as it stands. The 200 of the recharge are
  // not added to it, so the member record passed in has to be the one after the booking.
  member.AppendRecord({Variant(Q("12345678")), Variant(Q("李四")), Variant(1), Variant(Q("139")),
                       Variant(Currency::fromInt64(700)), Variant(Q("男"))});
  sup.FieldDefs().Add(Q("F_MONEY"), ftCurrency);
  sup.FieldDefs().Add(Q("F_CANCOSTMONEY"), ftCurrency);
  sup.FieldDefs().Add(Q("F_SUPPLEMENTTYPE"), ftString, 10);
  sup.CreateDataSet();
  items.FieldDefs().Add(Q("F_GOODSID"), ftString, 10);
  items.FieldDefs().Add(Q("F_AMOUNT"), ftCurrency);
  items.CreateDataSet();
  items.AppendRecord({Variant(Q("G1")), Variant(Currency::fromInt64(10))});
  SupplementCompletion::TSmsSettings s;
  // Three templates, told apart by their first word: one for money alone, one for timed items
  // alone and one for both together.
  s.FormatDateTimeByMsg = Q("yyyy");
  s.SupplementMsg = Q("[称呼][卡号]充[金额]余[余额]");
  s.TimeCardSupplementMsg = Q("次[充值明细]");
  s.TimeCardAndSupplementMsg = Q("都[充值明细][金额]");
  // The template follows from the amount and the two switches. 200 with both switches on takes the
  // text for both, in which the item list becomes [G1]充值10次剩余10次 and the amount 200. With an
  // amount of 0 the timed text is used if its switch is on, and otherwise there is no message,
  // even with the money switch on.
  struct Case {
    int stored;
    bool money, timed;
    const char* text;
  } cases[] = {{200, true, false, "先生尾号5678充200余700"},
               {200, true, true, "都[G1]充值10次剩余10次200"},
               {0, true, true, "次[G1]充值10次剩余10次"},
               {0, true, false, ""},
               {200, false, false, ""}};
  s.CallMan = Q("先生");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    s.IsCanSupplementSend = c.money;
    s.TimeCardIsCanSupplementSend = c.timed;
    // The table is emptied in each pass so that it holds just the one recharge of the case.
    sup.EmptyDataSet();
    sup.AppendRecord({Variant(Currency::fromInt64(c.stored)), Variant(Currency::fromInt64(c.stored)), Variant(Q("续充"))});
    EXPECT_EQ(SupplementCompletion::SmsText(&member, &sup, &items, &held, s), Q(c.text));
  }
  // A top-up tells nothing; a member with an open id gets the WeChat notice.
  sup.Edit();
  sup.FieldByName(Q("F_SUPPLEMENTTYPE"))->SetAsString(Q("补充"));
  sup.Post();
  EXPECT_EQ(SupplementCompletion::SmsText(&member, &sup, &items, &held, s), QString());
  SupplementCompletion::TSupplementMsgNew msg;
  EXPECT_FALSE(SupplementCompletion::WeChatNotice(&member, &sup, Q("金卡"), Q("店"), Q("1"), msg));
  // A credit repaid from the balance: told only when switched on.
  TAppInfo info;
  const QString template_ = info.CreditReturnMsg();
  info.SetIsCreditReturnAutoSend(false);
  EXPECT_EQ(SupplementCompletion::CreditReturnSmsText(&member, Currency::fromInt64(50)), QString());
  info.SetIsCreditReturnAutoSend(true);
  info.SetCreditReturnMsg(Q("[卡号]/[姓名]还款[金额]余额[余额]"));
  // The amounts in the expected text are made with Currency's own toString, so the check follows
  // its format and doesn't fix the number of decimals.
  EXPECT_EQ(SupplementCompletion::CreditReturnSmsText(&member, Currency::fromInt64(50)),
            Q("尾号5678/李四还款%1余额%2").arg(Currency::fromInt64(50).toString(), Currency::fromInt64(700).toString()));
  info.SetIsCreditReturnAutoSend(false);
  info.SetCreditReturnMsg(template_);
}

}  // namespace
