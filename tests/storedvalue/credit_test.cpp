// Credit settlement against the in-process server: each pay type stamps an
// open credit once and lowers the member's credit; two workstations
// settling one credit book once; the cancel with its refusals, and the
// stored-value cancel returning the money with a balance row; the window.
#include <gtest/gtest.h>

#include <QSplitter>
#include <QTableView>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "checkout/read_card_rules.h"
#include "devices/device_services.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "online/quorna_base.h"
#include "foundation/shared/bill_consume_detail.h"
#include "foundation/system_parameter.h"
#include "foundation/module_registry.h"
#include "foundation/app_info.h"
#include "foundation/wexo_system.h"
#include "cards/card_content.h"
#include "cards/icard_logic.h"
#include "cards/icard_reader.h"
#include "cards/simulated_cards.h"
#include "checkout/bill_session.h"
#include "checkout/checkout_rows.h"
#include "platform/ini_file.h"
#include "platform/client_data_set.h"
#include "platform/dbx_error.h"
#include "proxies/frontdesk/credit_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "reportengine/report.h"
#include "storedvalue/credit/credit_settlement.h"
#include "storedvalue/forms/credit_form.h"
#include "storedvalue/forms/storedvalue_module.h"
#include "tests/storedvalue/storedvalue_fixture.h"
#include "tests/support/cloud_login.h"
#include "tests/support/cloud_peer.h"
#include "tests/support/answer_dropper.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"

namespace {

// Shared starting state: member SV1 has a stored balance of 500 and owes 300, made up of three
// open credits of 100 each (SVC1 to SVC3). The expected sums in the tests follow from these
// numbers, so a change here shifts nearly every check below.
class Credit : public StoredValueTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void EachPayTypeSettlesAnOpenCreditOnce();
  void StoredValueSettlementChecksPasswordAndBalance();
  // The base set-up runs first because the statements after it need its database. Rows with the
  // SVC prefix are deleted before the insert, so leftovers of a run that ended early cannot
  // collide with the new ones or be counted.
  void SetUp() override {
    StoredValueTest::SetUp();
    Sql(Q("DELETE FROM T_CREDIT WHERE F_ID LIKE 'SVC%'"));
    AddMember(Q("SV1"), Q("500"));
    // The member's total must equal the sum of the three credits below, 3 x 100. Settling them one
    // by one then brings it down to exactly 0.
    Sql(Q("UPDATE T_CLIENT SET F_CREDITMONEY = 300 WHERE F_ID = 'SV1'"));
    // One arg() call replaces both %1 marks, so SVC1 gets the checkout id CK-SVC1.
    // F_CLEARCREDITDATE is left out and stays NULL, which is what makes a credit open.
    for (const char* id : {"SVC1", "SVC2", "SVC3"})
      Sql(Q("INSERT INTO T_CREDIT (F_ID, F_CHECKOUTID, F_CLIENTID, F_CREDITDATE, F_USERID, F_CREDITMONEY, F_SHOPID, "
            "F_TYPE) VALUES ('%1', 'CK-%1', 'SV1', '2026-01-05 10:00:00', 'u', 100, '001', '挂账')")
              .arg(Q(id)));
  }
  // The credits go before the base tear-down, while the fixture's database can still be reached.
  void TearDown() override {
    Sql(Q("DELETE FROM T_CREDIT WHERE F_ID LIKE 'SVC%'"));
    StoredValueTest::TearDown();
  }
  // Prompts that confirm each question and collect the messages in aTold, which must outlive the
  // settlement since only its pointer is captured. The password and finger callbacks are null, so
  // these prompts suit plain pay types and cancels; a settlement from stored value needs its own
  // set.
  static TCreditPrompts Yes(QStringList* aTold) {
    return {[](const QString&) { return true; }, [aTold](const QString& t) { aTold->append(t); }, nullptr, nullptr};
  }
  // Reads one column of SV1 straight from the table, so a check sees what was stored and not the
  // copy in a data set.
  static QString Member(const char* aField) { return One(Q("SELECT %1 FROM T_CLIENT WHERE F_ID = 'SV1'").arg(Q(aField))); }
};

using CreditOnPostgres = StoredValueOnPostgres<Credit>;

// The body is a fixture method so that the SQLite and the PostgreSQL test can both run the same
// steps.
void Credit::EachPayTypeSettlesAnOpenCreditOnce() {
  QStringList told;
  TCreditSettlement s(Yes(&told));
  // Type "2" lists by member and leaves the time range and shops empty; type "1", used further
  // down, searches by time range. The last argument true keeps settled credits out of the list.
  s.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), true);
  ASSERT_EQ(s.cdsVCredit->RecordCount(), 3);
  // An open credit shows no pay type of a settlement.
  EXPECT_EQ(s.cdsVCredit->FieldByName(Q("F_TYPE"))->DisplayText(), QString());
  for (const char* pay : {"现金", "银行卡", "微信"}) {
    SCOPED_TRACE(pay);
    // Each settlement reloads the list without the settled credit, so First() lands on the next
    // open one: SVC1 in cash, SVC2 by bank card, SVC3 by the last pay type.
    s.cdsVCredit->First();
    EXPECT_TRUE(s.Settle(Q(pay)));
  }
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CREDIT WHERE F_CLEARCREDITDATE IS NOT NULL AND F_ID LIKE 'SVC%'")).toInt(), 3);
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_CREDIT WHERE F_ID = 'SVC3'")), Q("微信"));
  EXPECT_EQ(Member("F_CREDITMONEY").toDouble(), 0);
  // Only open credits were listed; all settled now.
  EXPECT_EQ(s.cdsVCredit->RecordCount(), 0);
  // With false the settled credits are listed too, so SVC1 is back at the top and its pay type is
  // now displayed.
  s.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), false);
  s.cdsVCredit->First();
  EXPECT_EQ(s.cdsVCredit->FieldByName(Q("F_TYPE"))->DisplayText(), Q("现金"));
  EXPECT_FALSE(s.Settle(Q("现金")));
  // As the first message in the list, this also shows that the three good settlements told the
  // cashier nothing.
  EXPECT_EQ(told.value(0), Q("当前记录已经还款！"));
}

TEST_F(Credit, EachPayTypeSettlesAnOpenCreditOnce) { EachPayTypeSettlesAnOpenCreditOnce(); }
TEST_F(CreditOnPostgres, EachPayTypeSettlesAnOpenCreditOnce) { EachPayTypeSettlesAnOpenCreditOnce(); }

// "储值卡" as a plain pay type would stamp a credit without taking the
// balance, and its cancel would then give money back that was never
// taken: the server refuses it, the balance and the credit stay.
TEST_F(Credit, StoredValueIsNoPlainPayType) {
  QStringList told;
  TCreditSettlement s(Yes(&told));
  s.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), true);
  ASSERT_TRUE(s.cdsVCredit->Locate(Q("F_ID"), Variant(Q("SVC1"))));
  EXPECT_FALSE(s.Settle(Q("储值卡")));
  // COALESCE turns the NULL of an unstamped credit into a word, so the check cannot be met by a
  // missing row.
  EXPECT_EQ(One(Q("SELECT COALESCE(F_CLEARCREDITDATE, 'open') FROM T_CREDIT WHERE F_ID = 'SVC1'")), Q("open"));
  EXPECT_EQ(Member("F_CREDITMONEY").toDouble(), 300);
  EXPECT_EQ(Member("F_CANCOSTMONEY").toDouble(), 500);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MONEYLOG")).toInt(), 0);
}

TEST_F(Credit, TwoWorkstationsSettlingOneCreditBookOnce) {
  QStringList told;
  TCreditSettlement first(Yes(&told)), second(Yes(&told));
  // Both lists are loaded before either one settles. The second therefore still shows SVC1 as open
  // when it tries, and only the server can know better.
  first.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), true);
  second.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), true);
  EXPECT_TRUE(first.Settle(Q("现金")));
  EXPECT_FALSE(second.Settle(Q("银行卡")));
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_CREDIT WHERE F_ID = 'SVC1'")), Q("现金"));
  // 300 - 100 = 200: the refused second attempt must not lower the credit again.
  EXPECT_EQ(Member("F_CREDITMONEY").toDouble(), 200);
}

// A settlement whose answer the link lost after the server stamped it, in
// cash and from stored value: each goes on as settled (its receipt, the
// list) and the money moves once; the cashier is told no failure.
TEST_F(Credit, ALostAnswerIsTakenAsTheSettlementStored) {
  // The table holds the password encrypted with the settings key, while the prompt callback below
  // supplies the plain "1234".
  Sql(Q("UPDATE T_CLIENT SET F_PASSWORD = '%1' WHERE F_ID = 'SV1'").arg(TWexoSystem::ZarnEncry(Q("1234"), SettingsKey())));
  // The test counts balance rows by credit id, so rows left from earlier settlements of the same
  // ids have to go first.
  Sql(Q("DELETE FROM T_MONEYLOG WHERE F_KEYID LIKE 'SVC%'"));
  QStringList told;
  TCreditSettlement s({[](const QString&) { return true; }, [&](const QString& t) { told << t; },
                       [](const QString&, const QString&, QString& oText) {
                         oText = Q("1234");
                         return true;
                       },
                       nullptr});
  // Each road pairs the request text the relay watches for with the credit to settle and the
  // action that sends the request. The second pattern spans class and method, because "Save" alone
  // would not say whose save is meant.
  const struct {
    const char* method;
    const char* credit;
    std::function<bool()> press;
  } roads[] = {{"UpdateClearCreditDate", "SVC1", [&] { return s.Settle(Q("现金")); }},
               {"TCreditRule\",\"method\":\"Save\"", "SVC2", [&] { return s.SettleByStoredValue(); }}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.credit);
    // The relay stands between workstation and server for one pass of the loop. It is declared
    // before the object that routes through it, so it is destroyed after that object and the route
    // never outlives it.
    TAnswerDropper relay(FFixture->Server().Port(), road.method);
    TWorkstationThrough through(relay, FFixture->Folder(), FFixture->Server());
    // Settled credits are listed as well, otherwise the credit would leave the list after its
    // settlement and could not be located again below.
    s.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), false);
    ASSERT_TRUE(s.cdsVCredit->Locate(Q("F_ID"), Variant(Q(road.credit))));
    // Armed only after the list is loaded, so that the dropped answer is the one to the
    // settlement.
    relay.Arm();
    bool settled = false;
    // A lost answer may come out as an exception or as a plain false. Both count as a press that
    // did not report success, and neither ends the test.
    try {
      settled = road.press();
    } catch (const TDBXError&) {
    }
    // The repeated press meets a credit that is already stamped. It must be recognised as this
    // workstation's own settlement and return true, unlike the second workstation above, which is
    // refused.
    if (!settled) settled = road.press();  // the cashier presses again
    EXPECT_TRUE(settled);
    EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
    // The list shows the credit settled, ready for its receipt.
    ASSERT_TRUE(s.cdsVCredit->Locate(Q("F_ID"), Variant(Q(road.credit))));
    EXPECT_FALSE(s.cdsVCredit->FieldByName(Q("F_CLEARCREDITDATE"))->AsString().isEmpty());
  }
  // Only SVC2 is paid from the balance: 500 - 100 = 400. A repeat that was booked twice would
  // leave 300.
  EXPECT_EQ(Member("F_CANCOSTMONEY").toDouble(), 400);
  // Both credits lower the debt once: 300 - 2 x 100 = 100.
  EXPECT_EQ(Member("F_CREDITMONEY").toDouble(), 100);
  // The single row belongs to SVC2, since a cash settlement leaves the balance alone and writes no
  // balance row.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_KEYID LIKE 'SVC%'")).toInt(), 1);
  Sql(Q("DELETE FROM T_MONEYLOG WHERE F_KEYID LIKE 'SVC%'"));
}

TEST_F(Credit, CancelRefusalsAndTheStoredValueCancel) {
  QStringList told;
  TCreditSettlement s(Yes(&told));
  s.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), false);
  // Rights are numbered from 1 and the string is indexed from 0, hence the - 1. In these tests '0'
  // withholds a right and '6' grants it.
  UserPopedom[225 - 1] = u'0';
  EXPECT_FALSE(s.CancelSettlement());
  UserPopedom[225 - 1] = u'6';
  // Set for one call and put back at once, because SystemParameter is global and the calls below
  // need the other mode.
  SystemParameter.IsMoneySaveCard = 1;
  EXPECT_FALSE(s.CancelSettlement());
  SystemParameter.IsMoneySaveCard = 0;
  // SVC1 is still open, so with the right granted and the card mode off the cancel is refused for
  // the state of the record itself.
  s.cdsVCredit->First();
  EXPECT_FALSE(s.CancelSettlement());
  EXPECT_FALSE(s.CanReprint());
  // The order of the messages also fixes the order of the checks. The record was open at every
  // call, yet the first answer is about the right and the second about the card mode, so both are
  // tested before the record's state.
  EXPECT_EQ(told, (QStringList{Q("对不起，您没有该权限！"), Q("IC卡以卡为准的还帐不允许取消!"), Q("记录还没有还帐!"),
                               Q("未还账记录不能补打发票!")}));
  // A settlement from stored value cancelled: credit back, money back, a row.
  Sql(Q("UPDATE T_CREDIT SET F_CLEARCREDITDATE = '2026-01-06 10:00:00', F_TYPE = '储值卡' WHERE F_ID = 'SVC1';"
        "UPDATE T_CLIENT SET F_CREDITMONEY = 200, F_CANCOSTMONEY = 400 WHERE F_ID = 'SV1'"));
  // The settlement was written directly to the table, so the list must be loaded again before the
  // cancel can see SVC1 as settled.
  s.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), false);
  s.cdsVCredit->First();
  EXPECT_TRUE(s.CanReprint());
  EXPECT_TRUE(s.CancelSettlement());
  // Open again, of the type a checkout writes a credit with.
  EXPECT_EQ(One(Q("SELECT COALESCE(F_TYPE, '') || '|' || COALESCE(F_CLEARCREDITDATE, 'open') FROM T_CREDIT "
                  "WHERE F_ID = 'SVC1'")),
            Q("储值卡|open"));
  // The cancel returns the 100 to both sides: the debt goes from 200 back to 300, and the balance
  // below from 400 to 500.
  EXPECT_EQ(Member("F_CREDITMONEY").toDouble(), 300);
  EXPECT_EQ(Member("F_CANCOSTMONEY").toDouble(), 500);
  // Old balance, new balance and the credit's id. Reading the table without a condition works
  // because this test writes just one row.
  EXPECT_EQ(One(Q("SELECT F_OLDMONEY || ':' || F_CURMONEY || ':' || F_KEYID FROM T_MONEYLOG")), Q("400:500:SVC1"));
  // The row names the operator who gave the money back.
  const QString operatorName = One(Q("SELECT F_USERID FROM T_MONEYLOG"));
  EXPECT_FALSE(operatorName.isEmpty());
  // The row holds at most the first ten characters of the operator's name, so the session's name
  // is cut the same way before comparing.
  EXPECT_EQ(operatorName, One(Q("SELECT F_USERNAME FROM T_OPERATORSESSION LIMIT 1")).left(10));
  // Cancelled twice: the second finds it open and changes nothing.
  Sql(Q("UPDATE T_CREDIT SET F_CLEARCREDITDATE = '2026-01-06 10:00:00', F_TYPE = '现金' WHERE F_ID = 'SVC2'"));
  s.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), false);
  // The list is loaded while SVC2 is settled, and the next statement reopens it in the table only.
  // The cancel thus starts from an outdated row and has to be refused by the stored state.
  s.cdsVCredit->Locate(Q("F_ID"), Variant(Q("SVC2")));
  Sql(Q("UPDATE T_CREDIT SET F_CLEARCREDITDATE = NULL WHERE F_ID = 'SVC2'"));
  EXPECT_FALSE(s.CancelSettlement());
  // A cancel that trusted the list would have added SVC2's 100 again and given 400.
  EXPECT_EQ(Member("F_CREDITMONEY").toDouble(), 300);
}

TEST_F(Credit, WindowSettlesAndPrintsOnlyAStampedCredit) {
  QTemporaryDir pdf;
  const QString oldPdf = NoPrinterPdfFolder();
  // Receipts are written as PDF files into this empty folder, so counting the files counts the
  // receipts. The setting is global, which is why the old folder is kept and restored at the end.
  SetNoPrinterPdfFolder(pdf.path());
  QDir(WexoAppPath()).mkpath(Q("Report"));
  const QString target = WexoAppPath() + Q("Report/CreditReturn.frf");
  // QFile::copy does not overwrite, and a template already present is left as it is.
  if (!QFile::exists(target)) QFile::copy(TestReportDir() + Q("/CreditReturn.frf"), target);
  TCrediTForm form;
  // Member and show type are set before the window is shown; type "2" fixes the member, which the
  // disabled id field below confirms.
  form.SetClientID(Q("SV1"));
  form.SetShowType(Q("2"));
  form.chkAutoPrintReport->setChecked(true);
  form.show();
  // The copies box takes digits only.
  form.edtPages->clear();
  QTest::keyClicks(form.edtPages, Q("2x-"));
  EXPECT_EQ(form.edtPages->text(), Q("2"));
  EXPECT_FALSE(form.edtClientId->isEnabled());
  EXPECT_TRUE(form.bbtnBatchClearCredit->isEnabled());
  form.ShowPayPanel();
  EXPECT_TRUE(form.pnlPayType->isVisible());
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, Q("credit")).isEmpty());
  TDialogAnswerer answers;
  // The answer is queued before Settle because the question is modal and Settle does not return
  // until it is answered.
  answers.Answer(ID::YES);
  form.Settle(Q("现金"));
  EXPECT_FALSE(form.pnlPayType->isVisible());
  EXPECT_EQ(QDir(pdf.path()).entryList({Q("*.pdf")}).size(), 1);
  // Settled by another workstation meanwhile: no receipt.
  Sql(Q("UPDATE T_CREDIT SET F_CLEARCREDITDATE = '2026-01-06 10:00:00', F_TYPE = '现金' WHERE F_ID = 'SVC2'"));
  // The stamp above went straight to the table, so the window's list does not know of it. The
  // refusal must come from the settlement, and it has to stop the receipt although automatic
  // printing is still ticked.
  form.Settlement().cdsVCredit->First();
  answers.Answer(ID::YES);
  form.Settle(Q("现金"));
  // Still the one file of the first settlement.
  EXPECT_EQ(QDir(pdf.path()).entryList({Q("*.pdf")}).size(), 1);
  SetNoPrinterPdfFolder(oldPdf);
}

// The two grids' layouts and the consumption grid's height come back at
// the next opening.
TEST_F(Credit, GridLayoutsAndTheConsumptionHeightAreKept) {
  // Saved layouts from earlier runs are removed, so what the second window shows can only come
  // from the first one.
  for (const char* f : {"GridIni/CreditFrm.ini", "GridIni/CreditDetail.ini"}) QFile::remove(WexoAppPath() + Q(f));
  // Declared outside the block because it is compared after the first window is gone.
  int height = 0;
  {
    // The inner scope matters: the first window has to be destroyed before the files are checked
    // and the second window opens.
    TCrediTForm form;
    form.SetClientID(Q("SV1"));
    form.SetShowType(Q("2"));
    // Both windows get the same size, since a splitter shares out the space it has and another
    // height would give other sizes.
    form.resize(900, 700);
    form.show();
    form.grdCredit->setColumnWidth(2, 131);
    form.grdCredit->setColumnHidden(9, true);
    form.grdConsume->setColumnWidth(1, 177);
    form.splGrids->setSizes({300, 120});
    // The height is read back instead of assuming 120, because the splitter adjusts the requested
    // sizes to the space available.
    height = form.splGrids->sizes().value(1);
  }
  for (const char* f : {"GridIni/CreditFrm.ini", "GridIni/CreditDetail.ini"})
    EXPECT_TRUE(QFile::exists(WexoAppPath() + Q(f))) << f;
  TCrediTForm form;
  form.SetClientID(Q("SV1"));
  form.SetShowType(Q("2"));
  form.resize(900, 700);
  form.show();
  EXPECT_EQ(form.grdCredit->columnWidth(2), 131);
  EXPECT_TRUE(form.grdCredit->isColumnHidden(9));
  EXPECT_EQ(form.grdConsume->columnWidth(1), 177);
  // Two pixels of tolerance allow for rounding when the splitter divides its height again.
  EXPECT_NEAR(form.splGrids->sizes().value(1), height, 2);
}

// The lower grid shows the selected credit's consumption lines; the list
// report takes the open credits first and the settled ones second; the
// credited items report and the visual-card receipt.
TEST_F(Credit, ReportsOfTheCreditWindow) {
  // SVC3 becomes the one settled credit. SVC1 gets a full chain to its goods: its checkout id
  // CK-SVC1 leads to the receive row SVR1, and that to two consumption lines. SVC2 has no goods,
  // so a count of two lines can only come from SVC1.
  Sql(Q("UPDATE T_CREDIT SET F_CLEARCREDITDATE = '2026-01-06 10:00:00', F_TYPE = '现金' WHERE F_ID = 'SVC3';"
        "INSERT INTO T_CHECKOUT (F_ID, F_CHECKOUTDATETIME, F_SHOPID, F_USERID, F_CLIENTID)"
        " VALUES ('CK-SVC1', '2026-01-05 10:00:00', '001', 'u', 'SV1');"
        "INSERT INTO T_RECEIVE (F_ID, F_CHECKOUTID, F_ROOMID) VALUES ('SVR1', 'CK-SVC1', '001-R101');"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_AMOUNT, F_USERID)"
        " VALUES ('SVL1', 'SVR1', 'G1', 50, 2, 'u'), ('SVL2', 'SVR1', 'G2', 30, 1, 'u');"));
  QTemporaryDir pdf;
  const QString oldPdf = NoPrinterPdfFolder();
  SetNoPrinterPdfFolder(pdf.path());
  QDir(WexoAppPath()).mkpath(Q("Report"));
  for (const char* t : {"CreditList.fr3", "CreditDetailList.fr3"}) {
    const QString target = WexoAppPath() + Q("Report/") + Q(t);
    if (!QFile::exists(target)) QFile::copy(TestReportDir() + u'/' + Q(t), target);
  }
  ShopParameter.IsUseViewCard = true;
  TCrediTForm form;
  // The range covers January 2026 and so takes in all three credits, dated 5 January.
  form.dtpStart->setDateTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
  form.dtpEnd->setDateTime(QDateTime(QDate(2026, 1, 31), QTime(0, 0)));
  form.edtClientId->setText(Q("SV1"));
  EXPECT_EQ(form.chkAutoPrintReport->toolTip(), Q("自动打印单据已关闭"));
  // Ticked before the window is shown, this must not carry the visual-card box along; the same
  // tick after show() must.
  form.chkAutoPrintReport->setChecked(true);
  EXPECT_FALSE(form.cbViewCardPrint->isChecked());  // not yet shown
  form.chkAutoPrintReport->setChecked(false);
  form.show();
  // "打印" on a shown window carries the visual card along, with its hint.
  form.chkAutoPrintReport->setChecked(true);
  EXPECT_TRUE(form.cbViewCardPrint->isChecked());
  EXPECT_EQ(form.chkAutoPrintReport->toolTip(), Q("自动打印单据已开启"));
  form.chkAutoPrintReport->setChecked(false);
  EXPECT_FALSE(form.cbViewCardPrint->isChecked());
  EXPECT_EQ(form.chkAutoPrintReport->toolTip(), Q("自动打印单据已关闭"));
  // Changing this box loads the list by itself: all three credits are there without a click on
  // search.
  form.cbIsOnlyShowCredit->setChecked(false);
  TCreditSettlement& s = form.Settlement();
  ASSERT_EQ(s.cdsVCredit->RecordCount(), 3);
  // "已还账" is ticked on the settled credit only.
  {
    // Columns are found by their header text, so the check does not depend on the order of the
    // columns.
    const QAbstractItemModel* m = form.grdCredit->model();
    int cleared = -1, id = -1;
    for (int c = 0; c < m->columnCount(); ++c) {
      if (m->headerData(c, Qt::Horizontal).toString() == Q("已还账")) cleared = c;
      if (m->headerData(c, Qt::Horizontal).toString() == Q("编号")) id = c;
    }
    // Without this stop a missing column would leave -1 and the loop would test invalid indexes.
    ASSERT_GE(cleared, 0);
    for (int r = 0; r < m->rowCount(); ++r)
      EXPECT_EQ(m->index(r, cleared).data(Qt::CheckStateRole).toInt(),
                m->index(r, id).data().toString() == Q("SVC3") ? Qt::Checked : Qt::Unchecked)
          << r;
  }
  // Moving the list's cursor is enough to fill the lower grid; here it goes to SVC1 with its two
  // lines.
  s.cdsVCredit->First();
  EXPECT_EQ(form.grdConsume->model()->rowCount(), 2);
  TClientDataSet open, cleared, lines;
  // Fills both data sets in one call: SVC1 and SVC2 as open, SVC3 as settled.
  s.ReportLists(open, cleared);
  EXPECT_EQ(open.RecordCount(), 2);
  EXPECT_EQ(cleared.RecordCount(), 1);
  // Now the grid lists open credits only, yet the report must still find SVC3. Its settled part
  // therefore cannot be taken from the rows shown.
  form.cbIsOnlyShowCredit->setChecked(true);
  ASSERT_EQ(s.cdsVCredit->RecordCount(), 2);
  s.ReportLists(open, cleared);
  EXPECT_EQ(open.RecordCount(), 2);
  EXPECT_EQ(cleared.RecordCount(), 1);
  s.CreditedItems(lines);
  EXPECT_EQ(lines.RecordCount(), 2);
  {
    TReport list;
    form.PrepareListReport(list);
    list.ExportPdf(pdf.filePath(Q("list.pdf")));
    TReport items;
    QDir::setCurrent(WexoAppPath());
    form.PrepareDetailReport(items);
    items.ExportPdf(pdf.filePath(Q("items.pdf")));
  }
  EXPECT_TRUE(QFile::exists(pdf.filePath(Q("list.pdf"))));
  EXPECT_TRUE(QFile::exists(pdf.filePath(Q("items.pdf"))));
  // The visual card: refused without its template, printed with it.
  form.cbViewCardPrint->setChecked(true);
  // The template is removed first, so that the refusal is tested even where an earlier run left
  // the file behind.
  QFile::remove(WexoAppPath() + Q("Report/CreditReturnViewCard.fr3"));
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  form.PrintViewCard();
  EXPECT_EQ(answers.Texts().value(0),
            Q("打印还款票据(可视卡)出错，报表文件 Report\\CreditReturnViewCard.fr3 不存在！"));
  // This copy succeeds because the target was removed above; QFile::copy fails on an existing
  // file.
  QFile::copy(TestReportDir() + Q("/CreditReturnViewCard.fr3"), WexoAppPath() + Q("Report/CreditReturnViewCard.fr3"));
  // The folder already holds list.pdf and items.pdf, so the receipt is measured as one file more
  // and not as a fixed count.
  const int before = int(QDir(pdf.path()).entryList({Q("*.pdf")}).size());
  form.PrintViewCard();
  EXPECT_EQ(int(QDir(pdf.path()).entryList({Q("*.pdf")}).size()), before + 1);
  SetNoPrinterPdfFolder(oldPdf);
  // Deleted from the consumption lines up to the checkout, so no row is left pointing at a parent
  // that is gone. The credits themselves are removed by TearDown.
  Sql(Q("DELETE FROM T_CONSUME WHERE F_ID LIKE 'SVL%'; DELETE FROM T_RECEIVE WHERE F_ID = 'SVR1';"
        "DELETE FROM T_CHECKOUT WHERE F_ID = 'CK-SVC1';"));
}

// A cloud shop's credits: listed and settled in the cloud (the server's
// credits untouched), once; the report copy holds all of them; a
// stored-value settlement saved in the cloud with its member and log row.
TEST_F(Credit, CloudCreditsListedAndSettledInTheCloud) {
  TCloudPeer cloud;
  // Held in a named variable so that it lasts for the whole test; a temporary would be destroyed
  // at the end of this statement.
  const TCloudShopOnServer cloudShop = UseCloudMemberService(cloud);
  cloud.Put(Q("credits"), QJsonObject{{"id", "CC1"}, {"checkoutId", "CK-CC1"}, {"clientId", "SV1"}, {"clientName", "云会员"},
                                      {"creditMoney", 60}, {"creditDate", "2026-01-05T10:00:00"}, {"shopId", "001"}});
  // CC2 carries a clearCreditDate and is therefore settled, while CC1 above has none and is open.
  cloud.Put(Q("credits"), QJsonObject{{"id", "CC2"}, {"checkoutId", "CK-CC2"}, {"clientId", "SV1"}, {"creditMoney", 40},
                                      {"creditDate", "2026-01-04T10:00:00"}, {"clearCreditDate", "2026-01-04T12:00:00"},
                                      {"type", "现金"}, {"shopId", "001"}});
  cloud.Put(Q("consumes"), QJsonObject{{"checkoutId", "CK-CC1"}, {"goodsName", "足浴"}, {"sum", 60}});
  QStringList told;
  TCreditSettlement s(Yes(&told));
  // The shop list is passed as quoted text, the form in which it can stand in an SQL condition.
  s.Load(Q("2"), Q("SV1"), QString(), QString(), Q("'001'"), true);
  ASSERT_EQ(s.cdsVCredit->RecordCount(), 1);
  EXPECT_EQ(cardfields::Text(s.cdsVCredit.get(), "F_ID"), Q("CC1"));
  EXPECT_EQ(cardfields::Money(s.cdsVCredit.get(), "F_CREDITMONEY"), Currency::fromInt64(60));
  // This set holds CC1 and CC2 although the list was asked for open credits only; it is the copy
  // the report draws on.
  EXPECT_EQ(s.cdsClearCredit->RecordCount(), 2);
  EXPECT_EQ(s.cdsConsume->RecordCount(), 1);
  TCreditSettlement other(Yes(&told));
  // Loaded before the first workstation settles, so that its list goes out of date.
  other.Load(Q("2"), Q("SV1"), QString(), QString(), Q("'001'"), true);
  EXPECT_TRUE(s.Settle(Q("银行卡")));
  const QJsonObject first = cloud.Table(Q("credits"))[0].toObject();
  EXPECT_EQ(first.value("type").toString(), Q("银行卡"));
  EXPECT_EQ(s.cdsVCredit->RecordCount(), 0);
  // The server's own SVC1 belongs to the same member id SV1, so a settlement sent to the wrong
  // side would show up here.
  EXPECT_TRUE(One(Q("SELECT F_CLEARCREDITDATE FROM T_CREDIT WHERE F_ID = 'SVC1'")).isEmpty());
  // A second workstation still listing it open: refused by the cloud.
  ASSERT_EQ(other.cdsVCredit->RecordCount(), 1);
  EXPECT_FALSE(other.Settle(Q("现金")));
  // The search with settled ones: both.
  other.Load(Q("1"), QString(), Q("2026-01-01 00:00:00"), Q("2026-01-31 00:00:00"), Q("'001'"), false);
  EXPECT_EQ(other.cdsVCredit->RecordCount(), 2);
  // The refused cash settlement must not have replaced the pay type of the first one.
  EXPECT_EQ(cloud.Table(Q("credits"))[0].toObject().value("type").toString(), Q("银行卡"));
  // From the cloud member's stored value: the password, then the member,
  // the credit and the balance row in one request to the cloud.
  cloud.Put(Q("members"), QJsonObject{{"id", "SV1"}, {"name", "云会员"}, {"state", "正常"}, {"cancostmoney", 80},
                                      {"creditmoney", 110}, {"shopid", "001"},
                                      {"password", TWexoSystem::ZarnEncry(Q("1234"), SettingsKey())}});
  // The member starts with a balance of 80 and a debt of 110. Paying this 50 from stored value
  // should leave 30 and 60.
  cloud.Put(Q("credits"), QJsonObject{{"id", "CC3"}, {"checkoutId", "CK-CC3"}, {"clientId", "SV1"}, {"creditMoney", 50},
                                      {"creditDate", "2026-01-06T10:00:00"}, {"shopId", "001"}});
  told.clear();
  TCreditSettlement stored({[](const QString&) { return true; }, [&](const QString& t) { told << t; },
                            [](const QString&, const QString&, QString& oText) {
                              oText = Q("1234");
                              return true;
                            },
                            nullptr});
  stored.Load(Q("2"), Q("SV1"), QString(), QString(), Q("'001'"), true);
  // Settling works on the current row, so the cursor has to be on CC3 first.
  ASSERT_TRUE(stored.cdsVCredit->Locate(Q("F_ID"), Variant(Q("CC3"))));
  EXPECT_TRUE(stored.SettleByStoredValue()) << told.join(u'\n').toStdString();
  QJsonObject member, settled;
  for (const auto& r : cloud.Table(Q("members"))) member = r.toObject();
  for (const auto& r : cloud.Table(Q("credits")))
    if (r.toObject().value("id") == Q("CC3")) settled = r.toObject();
  EXPECT_EQ(member.value("cancostmoney").toDouble(), 30);
  EXPECT_EQ(member.value("creditmoney").toDouble(), 60);
  EXPECT_EQ(settled.value("type").toString(), Q("储值卡"));
  EXPECT_EQ(cloud.Table(Q("moneyLogs")).size(), 1);
  // The server keeps the copy the cloud read gave it, and books nothing.
  EXPECT_EQ(Member("F_CANCOSTMONEY").toDouble(), 80);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_KEYID = 'CC3'")).toInt(), 0);
  // A cloud save that fails in the batch: its own word, the row unmarked.
  cloud.Put(Q("credits"), QJsonObject{{"id", "CC4"}, {"checkoutId", "CK-CC4"}, {"clientId", "SV1"}, {"creditMoney", 10},
                                      {"creditDate", "2026-01-07T10:00:00"}, {"shopId", "001"}});
  stored.Load(Q("2"), Q("SV1"), QString(), QString(), Q("'001'"), true);
  // CC1 and CC3 are settled by now and CC2 was from the start, so only CC4 is left open.
  ASSERT_EQ(stored.cdsVCredit->RecordCount(), 1);
  TBatchCreditSettlement batch({[](const QString&) { return true; }, [&](const QString& t) { told << t; },
                                [](const QString&, const QString&, QString& oText) {
                                  oText = Q("1234");
                                  return true;
                                },
                                nullptr});
  batch.Open(*stored.cdsVCredit);
  batch.SelectAll(true);
  // The scripted reply covers the credit save path alone. The member and the password are still
  // handled as usual, and the failure falls on the save itself.
  cloud.Peer().SetScript("/member/credit/save", {200, std::string(), {}, {}, true});
  told.clear();
  EXPECT_EQ(batch.SettleByStoredValue(), 0);
  EXPECT_EQ(told, QStringList{Q("保存挂账信息失败!")});
  // The mark has to follow the result of the save. A row marked here would be skipped by a later
  // attempt although its credit is still open.
  EXPECT_EQ(batch.cdsVCredit->FieldByName(Q("F_IsSucceed"))->AsInteger(), 0);
  // The token is kept outside this test, so it is dropped here and the next test does not start
  // with it.
  ResetQuornaToken();
}

// "消费明细" opens the selected credit's bill over its business day;
// "栖鹭守望" needs right 273 and hands the list to the snapshot viewer;
// the designer gets the visual card's template with the credit's values.
TEST_F(Credit, BillCameraAndVisualCardDesignerOfACredit) {
  // The registry is global. Emptied, it has no bill view and no snapshot viewer, which is the
  // state the first two refusals need.
  ModuleRegistry().Clear();
  const QString oldStart = SystemParameter.BusinessStartTime, oldEnd = SystemParameter.BusinessEndTime;
  // A business day that runs past midnight, from 10:00 to 02:00, to test that the end falls on the
  // following date.
  SystemParameter.BusinessStartTime = Q("10:00:00");
  SystemParameter.BusinessEndTime = Q("02:00:00");
  ShopParameter.IsUseViewCard = true;
  TCrediTForm form;
  form.SetClientID(Q("SV1"));
  form.SetShowType(Q("2"));
  // isVisibleTo tells whether the button would appear once the window is shown, so it can be asked
  // before show().
  EXPECT_TRUE(form.designViewCard->isVisibleTo(&form));
  form.show();
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  form.Settlement().cdsVCredit->First();
  {
    TDialogAnswerer answers;
    // Two answers for two messages: one from the bill button's action and one from the snapshot
    // action.
    answers.Answer(ID::OK);
    answers.Answer(ID::OK);
    form.ShowConsumeDetail();
    form.ShowCaptures();
    EXPECT_EQ(answers.Texts(), QStringList({Q("该功能暂未开放!"), Q("该功能暂未开放!")}));
  }
  QDateTime start, end;
  QString bill;
  ModuleRegistry().Refill<TBillConsumeDetail>().Show = [&](const QDateTime& s, const QDateTime& e, const QStringList&,
                                                          const QString& aBill) {
    start = s;
    end = e;
    bill = aBill;
  };
  form.bbtnTakingReport->click();
  // The credit is dated 5 January 10:00, exactly the start of the day, and still belongs to that
  // day. The end time 02:00 is earlier than the start time, so it lies on 6 January.
  EXPECT_EQ(start, QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
  EXPECT_EQ(end, QDateTime(QDate(2026, 1, 6), QTime(2, 0)));
  EXPECT_EQ(bill, Q("CK-SVC1"));
  TClientDataSet* shown = nullptr;
  QString key;
  int type = 0;
  ModuleRegistry().Refill<TCaptureViewer>().SetData = [&](QWidget*, TClientDataSet* aRows, const QString& aKey, int aType) {
    shown = aRows;
    key = aKey;
    type = aType;
  };
  UserPopedom[273 - 1] = u'0';
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    form.ShowCaptures();
    EXPECT_EQ(answers.Texts().size(), 1);
    // The pointer is still null, so the missing right stopped the call before the viewer was
    // reached.
    EXPECT_EQ(shown, nullptr);
  }
  UserPopedom[273 - 1] = u'6';
  form.ShowCaptures();
  // The viewer receives the window's own data set and not a copy, so moving the cursor there moves
  // it in the window too.
  EXPECT_EQ(shown, form.Settlement().cdsVCredit.get());
  EXPECT_EQ(key, Q("F_ID"));
  EXPECT_EQ(type, 4);
  QString designed, name;
  // Takes the place of the designer window and notes which template was loaded and which checkout
  // id was handed to it.
  form.OpenDesigner = [&](TReport& r) {
    designed = r.FileName();
    name = r.Variable(Q("结账单号")).toString();
  };
  form.designViewCard->click();
  EXPECT_EQ(designed, WexoAppPath() + Q("Report/CreditReturnViewCard.fr3"));
  EXPECT_EQ(name, Q("CK-SVC1"));
  SystemParameter.BusinessStartTime = oldStart;
  SystemParameter.BusinessEndTime = oldEnd;
  ShopParameter.IsUseViewCard = false;
  // Drops the callbacks above before the local variables they refer to go out of scope.
  ModuleRegistry().Clear();
}

// The card payment dialog's question: Yes opens the member's open credit;
// settled there, the dialog shows the member with the lowered credit.
TEST_F(Credit, CardDialogQuestionSettlesThroughTheWindow) {
  ModuleRegistry().Clear();
  // The question below opens the credit window through the registry, so the module must be
  // registered before it is asked.
  RegisterStoredValueModule(ModuleRegistry());
  // The session holds its own copy of the member, here with a credit of 300. The test checks at
  // the end that this copy is refreshed and not only the table.
  CurrentBillSession()->cdsClient->SetData(TClientRuleClient().GetByID(Q("SV1")));
  TReadCardRules rules(FBill);
  rules.IsShowCrediTForm = true;
  TDialogAnswerer answers;
  answers.Answer(ID::YES);  // 是否进行还账处理？
  // -1 tells a window that never opened apart from one that opened with an empty list.
  int shown = -1;
  bool seen = false;
  // AskCreditAndArrearage does not return while the credit window is open. The timer fires inside
  // the window's own event loop and plays the cashier from there.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* form = qobject_cast<TCrediTForm*>(QApplication::activeModalWidget());
    // While the question itself is the active dialog the cast gives null and the tick does
    // nothing.
    if (!form || seen) return;
    // Set before any work is done: Settle opens another dialog with its own event loop, the timer
    // fires again there, and the flag keeps this block from running twice.
    seen = true;
    shown = form->Settlement().cdsVCredit->RecordCount();
    EXPECT_FALSE(form->edtClientId->isEnabled());
    form->Settlement().cdsVCredit->First();
    answers.Answer(ID::YES);
    form->Settle(Q("现金"));
    // Closes the window, which lets AskCreditAndArrearage go on and return.
    form->reject();
  });
  poll.start(20);
  rules.AskCreditAndArrearage();
  poll.stop();
  ModuleRegistry().Clear();
  EXPECT_TRUE(seen);
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(Member("F_CREDITMONEY").toDouble(), 200);
  EXPECT_EQ(checkout::Money(CurrentBillSession()->cdsClient, Q("F_CREDITMONEY")), Currency::fromDouble(200));
  // Two answers were queued, one for the question and one for the settlement. None left over means
  // both dialogs really appeared.
  EXPECT_EQ(answers.Pending(), 0u);
}

// The batch: the question counts and sums the ticked rows; none ticked
// settles nothing; a row settled elsewhere meanwhile stays unmarked, and a
// later pay type skips the rows marked "√".
TEST_F(Credit, BatchSettlesTheTickedOpenRowsOnce) {
  // Three different amounts, 50 + 30 + 20 = 100, so that the sum in the question and the effect of
  // each row can be told apart. The member's total is set to match.
  Sql(Q("UPDATE T_CREDIT SET F_CREDITMONEY = 50 WHERE F_ID = 'SVC1'"));
  Sql(Q("UPDATE T_CREDIT SET F_CREDITMONEY = 30 WHERE F_ID = 'SVC2'"));
  Sql(Q("UPDATE T_CREDIT SET F_CREDITMONEY = 20 WHERE F_ID = 'SVC3'"));
  Sql(Q("UPDATE T_CLIENT SET F_CREDITMONEY = 100 WHERE F_ID = 'SV1'"));
  QStringList told, asked;
  TCreditSettlement list(Yes(&told));
  list.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), true);
  TBatchCreditSettlement batch({[&](const QString& q) {
                                  asked << q;
                                  return true;
                                },
                                [&](const QString& t) { told << t; }, nullptr, nullptr});
  batch.Open(*list.cdsVCredit);
  ASSERT_EQ(batch.cdsVCredit->RecordCount(), 3);
  batch.SelectAll(false);
  // With nothing ticked the question is still asked, with a count of 0 and a zero sum, and the Yes
  // settles nothing.
  EXPECT_EQ(batch.Settle(Q("现金"), false), 0);
  EXPECT_EQ(asked.value(0), Q("共选中【0】笔挂账记录，确定用【 现金:%1 】还帐吗？").arg(Currency().toString()));
  batch.SelectAll(true);
  // Settles SVC2 past the batch, which took its copy of the rows earlier and still holds it as
  // open.
  EXPECT_TRUE(TCreditRuleClient().UpdateClearCreditDate(Q("SVC2"), Q("现金"), Q("SV1"), Currency::fromDouble(30)));
  EXPECT_EQ(batch.Settle(Q("现金"), false), 2);
  // The question is built from the batch's copy and so still speaks of three credits and 100,
  // although only two can be settled now.
  EXPECT_EQ(asked.value(1), Q("共选中【3】笔挂账记录，确定用【 现金:%1 】还帐吗？").arg(Currency::fromDouble(100).toString()));
  // Locating the row moves the batch's cursor, which is why First() is called again before the
  // next settlement.
  auto mark = [&](const char* id) {
    EXPECT_TRUE(batch.cdsVCredit->Locate(Q("F_ID"), Variant(Q(id))));
    return batch.cdsVCredit->FieldByName(Q("F_IsSucceed"))->AsInteger();
  };
  EXPECT_EQ(mark("SVC1"), 1);
  EXPECT_EQ(mark("SVC2"), 0);
  EXPECT_EQ(mark("SVC3"), 1);
  // 30 were taken off by the direct call and 50 + 20 by the batch, so 100 comes down to 0 with no
  // credit counted twice.
  EXPECT_EQ(Member("F_CREDITMONEY").toDouble(), 0);
  batch.cdsVCredit->First();
  // SVC1 and SVC3 are marked and skipped. SVC2 is unmarked and is tried again, but it is already
  // stamped, so the result is 0 and all three keep cash as their pay type.
  EXPECT_EQ(batch.Settle(Q("银行卡"), true), 0);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CREDIT WHERE F_TYPE = '现金' AND F_ID LIKE 'SVC%'")).toInt(), 3);
  // A row settled elsewhere is passed over without a message; its missing mark is the only sign.
  EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
  // The window: a copy of the list, all ticked; unticking clears every tick.
  list.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), false);
  // All three credits are settled by now and still start out ticked, because the tick says what is
  // selected and not what is open.
  TBatchClearCreditForm form(*list.cdsVCredit);
  form.show();
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  EXPECT_EQ(form.Settlement().SelectedCount(), 3);
  form.chkSelectAll->setChecked(false);
  EXPECT_EQ(form.Settlement().SelectedCount(), 0);
  // The window works on its copy, so opening it leaves the caller's list open.
  EXPECT_TRUE(list.cdsVCredit->Active());
  // The grid follows the ticks the settlement sets, with no call from the
  // window; the count stays.
  QAbstractItemModel* rows = form.grdCredit->model();
  // Counts from the grid's model, that is, what the user sees, and not from the settlement's own
  // count.
  const auto ticked = [&] {
    int n = 0;
    for (int r = 0; r < rows->rowCount(); ++r)
      n += rows->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return n;
  };
  EXPECT_EQ(ticked(), 0);
  form.Settlement().SelectAll(true);
  EXPECT_EQ(ticked(), 3);
  // The label shows the number of rows, so it is still 3 after ticking and unticking.
  EXPECT_EQ(form.lblCount->text(), Q("合计：3"));
}

// From stored value: the password asked until right (a cancel changes
// nothing), a balance below the credit refused, then the credit, balance,
// member credit and one balance row saved together; the batch asks once and
// goes on past a refused row.
// With member fingerprints the finger stands for the password; giving it
// up needs right 291. With the card holding the stored value the member's
// card is read first and rewritten after the save, also in the batch.
TEST_F(Credit, FingerAndCardBeforeAStoredValueSettlement) {
  Sql(Q("UPDATE T_CLIENT SET F_PASSWORD = '%1' WHERE F_ID = 'SV1'").arg(TWexoSystem::ZarnEncry(Q("1234"), SettingsKey())));
  ShopParameter.IsUseClientFingerPrints = true;
  QStringList told;
  // What the finger callback returns: 1 means the finger matched, 3 that the password is to be
  // typed instead. The counter shows whether a password was asked at all.
  int finger = 1, passwords = 0;
  // The finger callback receives the member's card number and hands back the stored, encrypted
  // password. That lets the settlement go on without the typed one.
  TCreditPrompts prompts{[](const QString&) { return true; }, [&](const QString& t) { told << t; },
                         [&](const QString&, const QString&, QString& oText) {
                           ++passwords;
                           oText = Q("1234");
                           return true;
                         },
                         [&](const QString& aCard, QString& oStored) {
                           EXPECT_EQ(aCard, Q("SV1"));
                           oStored = TWexoSystem::ZarnEncry(Q("1234"), SettingsKey());
                           return finger;
                         }};
  TCreditSettlement s(prompts);
  s.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), true);
  EXPECT_TRUE(s.SettleByStoredValue());
  EXPECT_EQ(passwords, 0);
  EXPECT_EQ(Member("F_CANCOSTMONEY").toDouble(), 400);
  finger = 3;
  // Index 290 is right 291, counted from 0.
  UserPopedom[290] = u'0';
  EXPECT_FALSE(s.SettleByStoredValue());
  EXPECT_EQ(told.value(0), Q("您没有在启用会员指纹验证时手工输入密码的权限."));
  UserPopedom[290] = u'6';
  finger = 2;  // cancelled
  EXPECT_FALSE(s.SettleByStoredValue());
  EXPECT_EQ(passwords, 0);
  finger = 0;  // no finger enrolled: typed
  ShopParameter.IsUseClientFingerPrints = false;

  TIniFile ini(WexoAppPath() + Q("System.ini"));
  // The reader is chosen in System.ini, so the simulated one is switched on here and off again at
  // the end.
  ini.WriteString(Q("ICard"), Q("Simulated"), Q("1"));
  ini.WriteString(Q("ICard"), Q("Key"), Q("1"));
  SystemParameter.IsMoneySaveCard = 1;
  // Puts a fresh card on the reader, written with the same key that the settlement reads with. The
  // content is a fixed row of fields in which position matters: the member id is field 0 and the
  // balance field 6.
  const auto putCard = [](const QString& aID, const QString& aBalance) {
    SimulatedCardReader().Reset();
    SimulatedCardReader().PutCard(TSimulatedCard::BlankMifare(0x5A5A0041));
    const QStringList lines{aID, Q("会员") + aID, Q("1234"), Q("100"), Q("100"), Q("100"), aBalance, QString(), QString(),
                            Q("0"), Q("001"), Q("100"), Q("100"), Q("100"), Q("100"), QString(), QString(), Q("0"), Q("0")};
    TICardReader reader;
    ASSERT_TRUE(reader.WriteEncryptAsciiData(TICardContent::Join(lines), CardContentKey(SystemParameter.CardPassword)));
  };
  // Reads the card anew each time, so the check sees what was really written back to it.
  const auto cardBalance = [] {
    TICardReader reader;
    QString content;
    EXPECT_TRUE(reader.ReadEncryptAsciiData(content, CardContentKey(SystemParameter.CardPassword)));
    return TICardContent::Split(content).value(6);
  };
  told.clear();
  // A readable card, but of another member. The settlement must compare the id on the card with
  // SV1 and refuse before any money moves.
  putCard(Q("SV9"), Q("400"));
  EXPECT_FALSE(s.SettleByStoredValue());
  EXPECT_EQ(told.value(0), Q("请先读卡!"));
  // The card starts at 400 like the member's row, so after one settlement both must show 300.
  putCard(Q("SV1"), Q("400"));
  EXPECT_TRUE(s.SettleByStoredValue()) << told.join(u'|').toStdString();
  EXPECT_EQ(Member("F_CANCOSTMONEY").toDouble(), 300);
  EXPECT_EQ(Currency::parse(cardBalance()), Currency::fromInt64(300));
  // The batch reads the card of its row.
  TBatchCreditSettlement batch(prompts);
  batch.Open(*s.cdsVCredit);
  // Two of the three credits were settled above, which leaves one row.
  ASSERT_EQ(batch.cdsVCredit->RecordCount(), 1);
  // No row was ticked by hand: Open() takes the rows over already ticked.
  EXPECT_EQ(batch.SettleByStoredValue(), 1);
  EXPECT_EQ(Member("F_CANCOSTMONEY").toDouble(), 200);
  EXPECT_EQ(Currency::parse(cardBalance()), Currency::fromInt64(200));
  // The simulated reader is shared by the whole process, so the card is taken off before the next
  // test.
  SimulatedCardReader().Reset();
  ini.WriteString(Q("ICard"), Q("Simulated"), Q("0"));
}

// The password prompt takes its answers from "typed" in order and counts as cancelled once that
// list is empty. The number of captions therefore equals the number of times the cashier was
// asked.
void Credit::StoredValueSettlementChecksPasswordAndBalance() {
  Sql(Q("UPDATE T_CLIENT SET F_PASSWORD = '%1' WHERE F_ID = 'SV1'").arg(TWexoSystem::ZarnEncry(Q("1234"), SettingsKey())));
  Sql(Q("DELETE FROM T_MONEYLOG WHERE F_KEYID LIKE 'SVC%'"));
  QStringList told, captions, typed;
  TCreditPrompts prompts{[](const QString&) { return true; }, [&](const QString& t) { told << t; },
                         [&](const QString& aCaption, const QString&, QString& oText) {
                           captions << aCaption;
                           if (typed.isEmpty()) return false;
                           oText = typed.takeFirst();
                           return true;
                         },
                         nullptr};
  TCreditSettlement s(prompts);
  s.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), true);
  ASSERT_TRUE(s.cdsVCredit->Locate(Q("F_ID"), Variant(Q("SVC1"))));
  typed = {Q("9999")};  // wrong, then the second prompt is cancelled
  EXPECT_FALSE(s.SettleByStoredValue());
  // The first prompt names the card and the amount, the second says that the password was wrong.
  // The second found no answer left, which ended the attempt.
  EXPECT_EQ(captions, QStringList({Q("卡号：SV1 金额：%1").arg(Currency::fromDouble(100).toString()), Q("密码错误，请重新输入")}));
  EXPECT_EQ(Member("F_CANCOSTMONEY").toDouble(), 500);
  typed = {Q("9999"), Q("1234")};
  ASSERT_TRUE(s.cdsVCredit->Locate(Q("F_ID"), Variant(Q("SVC1"))));
  EXPECT_TRUE(s.SettleByStoredValue());
  EXPECT_EQ(Member("F_CANCOSTMONEY").toDouble(), 400);
  EXPECT_EQ(Member("F_CREDITMONEY").toDouble(), 200);
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_CREDIT WHERE F_ID = 'SVC1' AND F_CLEARCREDITDATE IS NOT NULL")), Q("储值卡"));
  // The row must carry the balance before and after, 500 and 400. The failed attempt above must
  // have left none.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_KEYID = 'SVC1' AND F_ACTION = '储值卡还账' "
                  "AND F_OLDMONEY = 500 AND F_CURMONEY = 400")).toInt(), 1);
  EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
  // The balance does not cover the next credit: nothing moves.
  typed = {Q("1234")};
  s.cdsVCredit->First();
  // The id is read before the attempt, so the later check does not depend on where the cursor ends
  // up.
  const QString next = s.cdsVCredit->FieldByName(Q("F_ID"))->AsString();
  // Lowered in the table behind the settlement's back. The password is right, so the refusal can
  // only come from the balance: 50 does not cover 100.
  Sql(Q("UPDATE T_CLIENT SET F_CANCOSTMONEY = 50 WHERE F_ID = 'SV1'"));
  EXPECT_FALSE(s.SettleByStoredValue());
  EXPECT_EQ(told.value(0), Q("您的余额已不足，请先充值！"));
  EXPECT_TRUE(One(Q("SELECT F_CLEARCREDITDATE FROM T_CREDIT WHERE F_ID = '%1'").arg(next)).isEmpty());
  // The batch: one password for both rows; the second finds the balance short.
  Sql(Q("UPDATE T_CLIENT SET F_CANCOSTMONEY = 150 WHERE F_ID = 'SV1'"));
  told.clear();
  captions.clear();
  // Two credits of 100 against a balance of 150: the first leaves 50, the second is refused, so
  // the batch returns 1.
  TBatchCreditSettlement batch(prompts);
  batch.Open(*s.cdsVCredit);
  ASSERT_EQ(batch.cdsVCredit->RecordCount(), 2);
  typed = {Q("1234")};
  EXPECT_EQ(batch.SettleByStoredValue(), 1);
  // The password is asked once for the whole batch and not for each row.
  EXPECT_EQ(captions.size(), 1);
  EXPECT_EQ(told, QStringList({Q("您的余额已不足，请先充值！")}));
  EXPECT_EQ(Member("F_CANCOSTMONEY").toDouble(), 50);
  // The debt was 200 after the first settlement and falls by 100 once, for the row that went
  // through.
  EXPECT_EQ(Member("F_CREDITMONEY").toDouble(), 100);
  Sql(Q("DELETE FROM T_MONEYLOG WHERE F_KEYID LIKE 'SVC%'"));
}

TEST_F(Credit, StoredValueSettlementChecksPasswordAndBalance) { StoredValueSettlementChecksPasswordAndBalance(); }
TEST_F(CreditOnPostgres, StoredValueSettlementChecksPasswordAndBalance) { StoredValueSettlementChecksPasswordAndBalance(); }

}  // namespace

namespace {

// The shop box's row of aShopID ticked or not.
void TickShop(TCheckComboBox* aBox, const QString& aShopID, bool aOn) {
  // Finds the row by the shop id shown as its short description. An id that is not in the box
  // changes nothing.
  for (int i = 0; i < aBox->count(); ++i)
    if (aBox->ShortDescription(i) == aShopID) aBox->SetChecked(i, aOn);
}

// Collects the ids by walking the window's list, which leaves its cursor at the end. They are
// sorted so that comparisons do not depend on the order of the list.
QStringList Listed(TCrediTForm& aForm) {
  QStringList ids;
  TClientDataSet* c = aForm.Settlement().cdsVCredit.get();
  for (c->First(); !c->Eof(); c->Next()) ids << c->FieldByName(Q("F_ID"))->AsString();
  ids.sort();
  return ids;
}

}  // namespace

// The search takes the shops ticked in the shop box; a member's open
// credits are those of every shop; show type "2" locks the box.
TEST_F(Credit, TheShopBoxChoosesTheShopsSearched) {
  // The shop table is filled before the window is built, because the box gets its rows from it at
  // that time.
  TClientDataSet* shops = FModule.cdsShop();
  shops->FieldDefs().Add(Q("F_ID"), ftString, 10);
  shops->FieldDefs().Add(Q("F_NAME"), ftString, 30);
  shops->CreateDataSet();
  shops->AppendRecord({Variant(Q("001")), Variant(Q("总店"))});
  shops->AppendRecord({Variant(Q("002")), Variant(Q("二店"))});
  Sql(Q("UPDATE T_CREDIT SET F_SHOPID = '002' WHERE F_ID = 'SVC3'"));
  TCrediTForm form;
  ASSERT_EQ(form.cxccbShop->count(), 2);
  EXPECT_TRUE(form.cxccbShop->isEnabled());
  form.dtpStart->setDateTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
  form.dtpEnd->setDateTime(QDateTime(QDate(2026, 1, 31), QTime(0, 0)));
  {
    // The blocker keeps the box's change from loading the list, so the first result below comes
    // from the search button alone.
    const QSignalBlocker block(form.cbIsOnlyShowCredit);
    form.cbIsOnlyShowCredit->setChecked(false);
  }
  form.bbtnSearch->click();
  // No shop was ticked by the test, so the window starts with 001 ticked, and SVC3 of shop 002 is
  // missing.
  EXPECT_EQ(Listed(form), QStringList({Q("SVC1"), Q("SVC2")}));
  TickShop(form.cxccbShop, Q("002"), true);
  form.bbtnSearch->click();
  EXPECT_EQ(Listed(form), QStringList({Q("SVC1"), Q("SVC2"), Q("SVC3")}));
  TickShop(form.cxccbShop, Q("001"), false);
  form.bbtnSearch->click();
  EXPECT_EQ(Listed(form), QStringList({Q("SVC3")}));
  // Open credits of a typed member: every shop, whatever is ticked.
  form.edtClientId->setText(Q("SV1"));
  // Ticking the box loads the list without a click on search. Shop 002 alone is ticked at this
  // point, yet SVC1 and SVC2 of shop 001 appear as well.
  form.cbIsOnlyShowCredit->setChecked(true);
  EXPECT_EQ(Listed(form), QStringList({Q("SVC1"), Q("SVC2"), Q("SVC3")}));

  // A second window opened for a fixed member: it lists on its own, without show() or a search,
  // and takes the credits of both shops.
  TCrediTForm member;
  member.SetClientID(Q("SV1"));
  member.SetShowType(Q("2"));
  EXPECT_FALSE(member.cxccbShop->isEnabled());
  EXPECT_EQ(Listed(member), QStringList({Q("SVC1"), Q("SVC2"), Q("SVC3")}));
}
