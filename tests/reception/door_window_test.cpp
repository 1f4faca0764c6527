// The door windows on the demo shop under the offscreen platform: the menu
// items that open them, guest flow, quick opening with its locker cards,
// the open-bill browser and the free items; screenshots of each.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QImage>
#include <QTableView>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "checkout/disconnect_receive.h"
#include "devices/lockers/hand_brand_dispenser.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "reception/cashier_host.h"
#include "reception/disconnect_receive_form.h"
#include "reception/entry_statistic_form.h"
#include "reception/fast_invoice_form.h"
#include "reception/gratis_consume_rules.h"
#include "reception/gratist_consume_edit_form.h"
#include "reception/receive_browse_form.h"
#include "reception/reception_module.h"
#include "reception/worker_input_consume_form.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "serverlink/cds_dssm.h"
#include "tests/reception/door_fixture.h"
#include "tests/reception/recording_cashier.h"
#include "tests/support/answer_dropper.h"
#include "tests/support/modal_watch.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_keys.h"

namespace {

class DoorWindowTest : public TDoorTest {
 protected:
  void SetUp() override {
    TDoorTest::SetUp();
    ModuleRegistry().Refill<TCashierHost>(&FCash);
    SimulatedHandBrandDispenser()->Reset();
    SetRF003LibrarySource([] { return SimulatedHandBrandDispenser(); });
    Sql(QStringLiteral("DELETE FROM T_RECEIVE WHERE F_ID LIKE 'Q-%'"));
  }
  void TearDown() override {
    ModuleRegistry().Empty<TCashierHost>();
    SimulatedHandBrandDispenser()->Reset();
    SetRF003LibrarySource(nullptr);
    delete ReceiveBrowseForm;
    TDoorTest::TearDown();
  }
  // The free-item window on D-R0003 without items, shown, its goods list two
  // teas (the shared list is downloaded again by the next test).
  std::unique_ptr<TGratistConsumeEdiTForm> ShowFreeItemsWithTwoTeas() {
    Sql(QStringLiteral("DELETE FROM T_GRATISCONSUME WHERE F_RECEIVEID = 'D-R0003'"));
    FillTable(CdsDSSM->cdsVGoodsTeaFree(),
              {{"F_ShowID", ftWideString}, {"F_NAME", ftWideString}, {"F_PRICE", ftCurrency}, {"F_ID", ftWideString},
               {"F_State", ftWideString}},
              {{"008", QStringLiteral(u"绿茶"), "20", "D008", ""}, {"009", QStringLiteral(u"菊花茶"), "18", "D009", ""}});
    auto form = std::make_unique<TGratistConsumeEdiTForm>(FBill);
    form->LoadDataSource(QStringLiteral("D-R0003"), false);
    form->resize(900, 600);
    form->show();
    return form;
  }

  static QStringList FreeItemGoods(TGratistConsumeEdiTForm& form) {
    QStringList out;
    TClientDataSet* items = form.Edit().Items();
    for (items->First(); !items->Eof(); items->Next()) out << items->FieldByName(QStringLiteral("F_GOODSID"))->AsString();
    return out;
  }
  TRecordingCashForm FCash{FBill, [](const QString& s) { Sql(s); }};
 protected:
  // Walked on SQLite and on PostgreSQL.
  void GuestFlowWindowCountsAndFilters();
  void QuickOpeningGroupsAndTellsOpenTagsByExactNumber();
  void QuickOpeningIssuesTheLockerCardAfterTwoFailures();
  void BrowserListsOpenBillsAndRefusesAPreCheckedOutDelete();
  void FreeItemsWindowSavesAnnouncesAndReloads();
  void SelfServiceEntryNeedsTheBillFoundForTheBox();
  void SelfServiceEntrySavesTheLineWithItsTechnicianAndPrintsIt();
  void GuestFlowPrintPreviewsTheTagsInTagOrder();
  void QuickOpeningDeleteWritesItsChangeLog();
  void BrowserSplitsTheSelectedBill();
  void AFreeItemSaveWhoseAnswerIsLostIsTakenAsStored();
};
using DoorWindowOnPostgres = BoardOnPostgres<DoorWindowTest>;

TEST_F(DoorWindowTest, MenuItemsTestTheirRights) {
  ModuleRegistry().Clear();
  RegisterReceptionModule(ModuleRegistry());
  for (const char* item : {"mmiReceiveBrowse", "mmiFastInvoice", "mmiWorkerInputConsume", "pmmiEntryStatistic"})
    EXPECT_TRUE(ModuleRegistry().HasCommand(QString::fromLatin1(item))) << item;
  UserPopedom[3] = u'0';  // right 4
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(ModuleRegistry().RunCommand(QStringLiteral("mmiFastInvoice"), nullptr));
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"对不起，您没有该权限！"));
  // The browser is the one modeless window: a second command shows the same.
  ASSERT_TRUE(ModuleRegistry().RunCommand(QStringLiteral("mmiReceiveBrowse"), nullptr));
  TReceiveBrowseForm* first = ReceiveBrowseForm;
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(ModuleRegistry().RunCommand(QStringLiteral("mmiReceiveBrowse"), nullptr));
  EXPECT_EQ(ReceiveBrowseForm, first);
  ModuleRegistry().Clear();
}

void DoorWindowTest::GuestFlowWindowCountsAndFilters() {
  TEntryStatisticForm form;
  form.show();
  // A period that holds the demo shop's bills at any time of day (its
  // business day, the window's first period, would not in the minutes after
  // the day starts; that period is the rules' test's).
  const QDateTime now = RoutineNow().toQDateTime();
  form.dtpStart->setDateTime(now.addDays(-1));
  form.dtpEnd->setDateTime(now.addSecs(3600));
  form.cbEnter->setChecked(false);
  form.cbOnScene->setChecked(true);
  form.Query();
  ASSERT_TRUE(form.cdsEntryStatistic()->Active());
  // The demo shop's open hand-tag bills are all on the premises.
  EXPECT_GE(form.cdsEntryStatistic()->RecordCount(), 1);
  EXPECT_EQ(form.lblTotal->text(), QStringLiteral(u"合计:") + QString::number(form.cdsEntryStatistic()->RecordCount()));
  EXPECT_NE(form.edtStaySum->text(), QStringLiteral("0"));
  SaveScreenshot(&form, QStringLiteral("entry_statistic_form"));
  // A box ticked after the period changed counts that period: nobody
  // entered in it, and only the entered rows are left.
  EXPECT_NE(form.edtEnterSum->text(), QStringLiteral("0"));
  form.cbOnScene->setChecked(false);
  form.dtpStart->setDateTime(form.dtpEnd->dateTime().addYears(5));
  form.dtpEnd->setDateTime(form.dtpStart->dateTime().addDays(1));
  form.cbEnter->setChecked(true);
  EXPECT_EQ(form.edtEnterSum->text(), QStringLiteral("0"));
  EXPECT_EQ(form.cdsEntryStatistic()->RecordCount(), 0);
  EXPECT_EQ(form.lblTotal->text(), QStringLiteral(u"合计:0"));
}
TEST_F(DoorWindowTest, GuestFlowWindowCountsAndFilters) { GuestFlowWindowCountsAndFilters(); }
TEST_F(DoorWindowOnPostgres, GuestFlowWindowCountsAndFilters) { GuestFlowWindowCountsAndFilters(); }

void DoorWindowTest::QuickOpeningGroupsAndTellsOpenTagsByExactNumber() {
  TFastInvoiceForm form;
  form.show();
  form.ToggleGroup();
  const QString group = form.edtJoinID->text();
  EXPECT_NE(group, QStringLiteral(u"按小键盘[+]号组团"));
  form.edtRoomID->setText(QStringLiteral("108"));
  form.edtHandBrand->setText(QStringLiteral("001-H012"));
  form.OpenBill();
  ASSERT_EQ(FCash.Opened.size(), 1);
  EXPECT_EQ(FCash.Opened[0], QStringLiteral("001-R108|001-H012|") + group);
  EXPECT_TRUE(form.edtHandBrand->text().isEmpty());
  // A second "+" puts the placeholder back; the next one is a new number.
  form.ToggleGroup();
  EXPECT_EQ(form.edtJoinID->text(), QStringLiteral(u"按小键盘[+]号组团"));
  form.ToggleGroup();
  EXPECT_NE(form.edtJoinID->text(), group);
  EXPECT_TRUE(form.Lists().IsOpenWithHandBrand(QStringLiteral("012")));
  EXPECT_FALSE(form.Lists().IsOpenWithHandBrand(QStringLiteral("12")));
  // A tag with an open bill is refused by the server's check.
  form.edtHandBrand->setText(QStringLiteral("001"));
  FAnswerer.Answer(ID::OK);
  form.OpenBill();
  EXPECT_EQ(FCash.Opened.size(), 1);
  EXPECT_EQ(FAnswerer.Calls().size(), 1u);
  SaveScreenshot(&form, QStringLiteral("fast_invoice_form"));
}
TEST_F(DoorWindowTest, QuickOpeningGroupsAndTellsOpenTagsByExactNumber) { QuickOpeningGroupsAndTellsOpenTagsByExactNumber(); }
TEST_F(DoorWindowOnPostgres, QuickOpeningGroupsAndTellsOpenTagsByExactNumber) { QuickOpeningGroupsAndTellsOpenTagsByExactNumber(); }

void DoorWindowTest::QuickOpeningIssuesTheLockerCardAfterTwoFailures() {
  ShopParameter.IsUseCabinetLock = true;
  ShopParameter.CabinetLockType = 1;
  Sql(QStringLiteral("UPDATE T_HANDBRAND SET F_CABINETLOCKCARDID = 'CAFE0013' WHERE F_ID = '001-H013'"));
  CdsDSSM->cdsHandBrand()->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("001-H013")));
  CdsDSSM->cdsHandBrand()->Edit();
  CdsDSSM->cdsHandBrand()->FieldByName(QStringLiteral("F_CABINETLOCKCARDID"))->SetAsString(QStringLiteral("CAFE0013"));
  CdsDSSM->cdsHandBrand()->Post();
  TSimulatedHandBrandDispenser& d = *SimulatedHandBrandDispenser();
  d.PutCard(QStringLiteral("CAFE0013"));
  d.FailNextIssues({1, 1});
  TFastInvoiceForm form;
  form.show();
  form.edtHandBrand->setFocus();
  form.ReadLockerCard();  // the card on the reader opens the bill
  ASSERT_EQ(FCash.Opened.size(), 1);
  EXPECT_EQ(d.Tries, 3);
  EXPECT_EQ(d.Issued, QStringList{QStringLiteral("CAFE0013")});
  EXPECT_TRUE(form.lblError->isHidden());
  // The same card again opens nothing: the tag is listed already.
  d.PutCard(QStringLiteral("CAFE0013"));
  form.edtHandBrand->setText(QStringLiteral("013"));
  form.ReadLockerCard();
  EXPECT_EQ(FCash.Opened.size(), 1);
  Sql(QStringLiteral("UPDATE T_HANDBRAND SET F_CABINETLOCKCARDID = NULL WHERE F_ID = '001-H013'"));
}
TEST_F(DoorWindowTest, QuickOpeningIssuesTheLockerCardAfterTwoFailures) { QuickOpeningIssuesTheLockerCardAfterTwoFailures(); }
TEST_F(DoorWindowOnPostgres, QuickOpeningIssuesTheLockerCardAfterTwoFailures) { QuickOpeningIssuesTheLockerCardAfterTwoFailures(); }

void DoorWindowTest::BrowserListsOpenBillsAndRefusesAPreCheckedOutDelete() {
  OpenReceiveBrowseForm(nullptr);
  TReceiveBrowseForm* form = ReceiveBrowseForm;
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->bbtnRefresh->isEnabled() && form->cdsReceive()->Active(); }, 20000));
  TClientDataSet* bills = form->cdsReceive();
  EXPECT_GE(bills->RecordCount(), 9);
  ASSERT_TRUE(bills->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("D-R0005"))));
  FAnswerer.Answer(ID::OK);
  form->bbtnDeleteClick();
  EXPECT_EQ(FAnswerer.Last().text,
            QStringLiteral(u"已经预结帐的账单不能删除！\r需转成结账单，在营业流水报表中进行删单操作。"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'D-R0005'")), QStringLiteral("1"));
  // The room search: typed room 101 finds its bill.
  form->edtRoom->setText(QStringLiteral("101"));
  form->bbtnSearchClick();
  ASSERT_EQ(bills->RecordCount(), 1);
  EXPECT_EQ(bills->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("D-R0001"));
  EXPECT_TRUE(form->cdsConsume()->Filtered());
  SaveScreenshot(form, QStringLiteral("receive_browse_form"));
}
TEST_F(DoorWindowTest, BrowserListsOpenBillsAndRefusesAPreCheckedOutDelete) { BrowserListsOpenBillsAndRefusesAPreCheckedOutDelete(); }
TEST_F(DoorWindowOnPostgres, BrowserListsOpenBillsAndRefusesAPreCheckedOutDelete) { BrowserListsOpenBillsAndRefusesAPreCheckedOutDelete(); }

void DoorWindowTest::FreeItemsWindowSavesAnnouncesAndReloads() {
  Sql(QStringLiteral("DELETE FROM T_GRATISCONSUME WHERE F_RECEIVEID = 'D-R0002'"));
  TGratistConsumeEdiTForm form(FBill);
  form.LoadDataSource(QStringLiteral("D-R0002"), false);
  form.show();
  FAnswerer.Answer(ID::OK);
  form.Save();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"没有需要保存的信息！"));
  TGratisConsumeEdit& edit = form.Edit();
  edit.AddGoods({QStringLiteral("T1"), QStringLiteral("1"), Currency(10)}, true, false, {}, QString(), TDateTime::Now());
  form.Save();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GRATISCONSUME WHERE F_RECEIVEID = 'D-R0002'")), QStringLiteral("1"));
  EXPECT_EQ(edit.Items()->RecordCount(), 1);
  EXPECT_FALSE(TGratisConsumeEdit::IsUnsaved(edit.Items()->FieldByName(QStringLiteral("F_ID"))->AsString()));
  SaveScreenshot(&form, QStringLiteral("gratist_consume_edit_form"));
}
TEST_F(DoorWindowTest, FreeItemsWindowSavesAnnouncesAndReloads) { FreeItemsWindowSavesAnnouncesAndReloads(); }
TEST_F(DoorWindowOnPostgres, FreeItemsWindowSavesAnnouncesAndReloads) { FreeItemsWindowSavesAnnouncesAndReloads(); }

}  // namespace

namespace {

void DoorWindowTest::SelfServiceEntryNeedsTheBillFoundForTheBox() {
  TWorkerInputConsumeForm form;
  form.show();
  // Enter moves on, but stays in the technician grid.
  EXPECT_TRUE(EnterMovesOnFrom(form.edtGoods));
  form.grdWorker->setFocus();
  QTest::keyClick(form.grdWorker, Qt::Key_Return);
  EXPECT_TRUE(form.grdWorker->hasFocus());
  form.rbHandBrand->setChecked(true);
  form.edtHandBrand->setText(QStringLiteral("001-H001"));
  form.FindBill();
  ASSERT_TRUE(form.cdsReceive()->Active());
  EXPECT_EQ(form.cdsReceive()->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("D-R0001"));
  // The box now names a tag without a bill: the entry is refused before any
  // numbering or save.
  form.edtHandBrand->setText(QStringLiteral("001-H030"));
  form.edtGoods->setText(QStringLiteral("x"));
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(form.EnterLine());
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"您输入的手牌/接待单号未开单或不存在,请检查!"));
  FAnswerer.Answer(ID::OK);
  form.FindBill();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"您输入的手牌/接待单号未开单或不存在,请检查!"));
  SaveScreenshot(&form, QStringLiteral("worker_input_consume_form"));
}
TEST_F(DoorWindowTest, SelfServiceEntryNeedsTheBillFoundForTheBox) { SelfServiceEntryNeedsTheBillFoundForTheBox(); }
TEST_F(DoorWindowOnPostgres, SelfServiceEntryNeedsTheBillFoundForTheBox) { SelfServiceEntryNeedsTheBillFoundForTheBox(); }

}  // namespace

namespace {

// The template of the program's Report folder, copied from the shipped ones.
void ShipTemplate(const QString& aName) {
  QDir().mkpath(WexoAppPath() + QStringLiteral("Report"));
  const QString target = WexoAppPath() + QStringLiteral("Report/") + aName;
  QFile::remove(target);
  ASSERT_TRUE(QFile::copy(TestReportDir() + QStringLiteral("/") + aName, target));
}

QString PdfText(const QString& aPath) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {aPath, QStringLiteral("-")});
  p.waitForFinished();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A technician's own entry on a tag's bill: one line with its sums and the
// operator, its named technician, saved in one call and printed on the
// ticket; the boxes are emptied for the next entry.
void DoorWindowTest::SelfServiceEntrySavesTheLineWithItsTechnicianAndPrintsIt() {
  const QString queueState = One(QStringLiteral("SELECT F_WORKERSTATE FROM T_WORKERQUEUE WHERE F_WORKERID = '001-DA03'"));
  const QString linesBefore = One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'D-R0002'"));
  QTemporaryDir pdfs;
  SetNoPrinterPdfFolder(pdfs.path());
  ShipTemplate(QStringLiteral("WorkerInputConsume.frf"));
  QString lineID;
  {
    TWorkerInputConsumeForm form;
    form.show();
    form.rbHandBrand->setChecked(true);
    form.edtHandBrand->setText(QStringLiteral("001-H002"));
    form.FindBill();
    form.edtGoods->setText(QStringLiteral("D002"));
    ASSERT_TRUE(form.ChooseGoods());
    ASSERT_EQ(form.grdWorker->rowCount(), 1);
    form.grdWorker->item(0, 1)->setText(QStringLiteral("03+"));
    EXPECT_EQ(form.grdWorker->item(0, 1)->text(), QStringLiteral("03"));
    EXPECT_EQ(form.grdWorker->item(0, 2)->checkState(), Qt::Checked);
    form.cbAutoPrint->setChecked(true);
    ASSERT_TRUE(form.EnterLine());
    EXPECT_TRUE(form.edtHandBrand->text().isEmpty());
    EXPECT_TRUE(form.edtGoods->text().isEmpty());
    EXPECT_EQ(form.grdWorker->rowCount(), 0);
    EXPECT_EQ(QString::number(form.cdsConsume()->RecordCount()), QString::number(linesBefore.toInt() + 1));
    lineID = One(QStringLiteral("SELECT F_ID FROM T_CONSUME WHERE F_RECEIVEID = 'D-R0002' AND F_USERID = '管理员' "
                                "AND F_GOODSID = 'D002'"));
    ASSERT_NE(lineID, QStringLiteral("<none>"));
    form.cbAutoPrint->setChecked(false);
  }
  EXPECT_EQ(RowsJoined(QStringLiteral("SELECT F_PRICE, F_OLDSUM, F_RECEIVABLESUM, F_GATHERINGSUM, F_WORKERDEDUCT "
                                      "FROM T_CONSUME WHERE F_ID = '") + lineID + u'\''),
            QStringLiteral(u"128|128|128|128|03+技师100%"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_WORKERID || '|' || F_ISNAMED || '|' || F_HEADSHIPID || '|' || F_RECEIVEID "
                               "FROM T_CONSUMEWORKER WHERE F_CONSUMEID = '") + lineID + u'\''),
            QStringLiteral("001-DA03|1|D1|D-R0002"));
  const QString ticket = PdfText(LastNoPrinterPdf());
  EXPECT_TRUE(ticket.contains(QStringLiteral(u"员工自助录单"))) << ticket.toStdString();
  EXPECT_TRUE(ticket.contains(QStringLiteral(u"D002-"))) << ticket.toStdString();
  EXPECT_TRUE(ticket.contains(QStringLiteral(u"03+技师100%"))) << ticket.toStdString();
  SetNoPrinterPdfFolder(QString());
  Sql(QStringLiteral("DELETE FROM T_CONSUMEWORKER WHERE F_CONSUMEID = '") + lineID + QStringLiteral("'; DELETE FROM T_CONSUME WHERE F_ID = '") +
      lineID + u'\'');
  TWorkerQueueRuleClient().UpdateState(CurrentShopID);
  EXPECT_EQ(One(QStringLiteral("SELECT F_WORKERSTATE FROM T_WORKERQUEUE WHERE F_WORKERID = '001-DA03'")), queueState);
}
TEST_F(DoorWindowTest, SelfServiceEntrySavesTheLineWithItsTechnicianAndPrintsIt) { SelfServiceEntrySavesTheLineWithItsTechnicianAndPrintsIt(); }
TEST_F(DoorWindowOnPostgres, SelfServiceEntrySavesTheLineWithItsTechnicianAndPrintsIt) { SelfServiceEntrySavesTheLineWithItsTechnicianAndPrintsIt(); }

// "打印手牌(&P)": the tags on the premises in the preview, by tag number;
// a missing template is told and shows nothing.
void DoorWindowTest::GuestFlowPrintPreviewsTheTagsInTagOrder() {
  TEntryStatisticForm form;
  form.show();
  form.cbEnter->setChecked(false);
  form.cbOnScene->setChecked(true);
  form.Query();
  QFile::remove(WexoAppPath() + QStringLiteral("Report/HandBrandOnSceneReport.frf"));
  FAnswerer.Answer(ID::OK);
  form.PrintHandBrands();
  EXPECT_TRUE(FAnswerer.Last().text.startsWith(QStringLiteral(u"找不到报表模板"))) << FAnswerer.Last().text.toStdString();
  ShipTemplate(QStringLiteral("HandBrandOnSceneReport.frf"));
  QStringList texts;
  {
    TModalWatch<TReportPreviewForm> watch(
        [&](TReportPreviewForm* preview) { texts = preview->Preview()->Report()->Prepared()->PageTexts(0); });
    form.PrintHandBrands();
  }
  ASSERT_FALSE(texts.isEmpty());
  EXPECT_EQ(texts.first(), QStringLiteral(u"在场手牌"));
  const int first = texts.indexOf(QStringLiteral("001")), second = texts.indexOf(QStringLiteral("002")),
            tenth = texts.indexOf(QStringLiteral("010"));
  EXPECT_TRUE(first > 0 && first < second && second < tenth) << texts.join(u',').toStdString();
  EXPECT_EQ(QDir::currentPath(), QDir(WexoAppPath()).absolutePath());
}
TEST_F(DoorWindowTest, GuestFlowPrintPreviewsTheTagsInTagOrder) { GuestFlowPrintPreviewsTheTagsInTagOrder(); }
TEST_F(DoorWindowOnPostgres, GuestFlowPrintPreviewsTheTagsInTagOrder) { GuestFlowPrintPreviewsTheTagsInTagOrder(); }

// A bill opened here and deleted again within the allowed minutes leaves
// the deletion in the change log under the window's name.
void DoorWindowTest::QuickOpeningDeleteWritesItsChangeLog() {
  SystemParameter.IsDataUpLoad = true;
  ShopParameter.ShoesBarDelReceiveMinute = 5;
  TFastInvoiceForm form;
  form.show();
  form.edtRoomID->setText(QStringLiteral("109"));
  form.edtHandBrand->setText(QStringLiteral("014"));
  form.OpenBill();
  ASSERT_EQ(FCash.Opened.size(), 1);
  form.vleReceive->selectRow(0);
  form.DeleteOpened();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'Q-1'")), QStringLiteral("0"));
  EXPECT_EQ(form.vleReceive->rowCount(), 0);
  EXPECT_EQ(One(QStringLiteral("SELECT F_TABLENAME || '|' || F_OPERATION FROM T_DATAUPLOADLOG WHERE F_KEYID = 'Q-1'")),
            QStringLiteral(u"T_RECEIVE|删除接单【快速开单】"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_ROOM WHERE F_ID = '001-R109'")), QStringLiteral(u"空闲"));
  Sql(QStringLiteral("DELETE FROM T_DATAUPLOADLOG WHERE F_KEYID = 'Q-1'"));
}
TEST_F(DoorWindowTest, QuickOpeningDeleteWritesItsChangeLog) { QuickOpeningDeleteWritesItsChangeLog(); }
TEST_F(DoorWindowOnPostgres, QuickOpeningDeleteWritesItsChangeLog) { QuickOpeningDeleteWritesItsChangeLog(); }

// "拆单(&M)" opens the split window on the selected bill by its id.
void DoorWindowTest::BrowserSplitsTheSelectedBill() {
  OpenReceiveBrowseForm(nullptr);
  TReceiveBrowseForm* form = ReceiveBrowseForm;
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->bbtnRefresh->isEnabled() && form->cdsReceive()->Active(); }, 20000));
  ASSERT_TRUE(form->cdsReceive()->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("D-R0006"))));
  EXPECT_TRUE(form->bbtnSplit->isEnabled());
  QString bills;
  int lines = -1;
  bool byBill = false;
  {
    TModalWatch<TDisconnectReceiveForm> watch([&](TDisconnectReceiveForm* split) {
      byBill = split->rbReceive->isChecked();
      TClientDataSet* r = split->Rules().Receive();
      for (r->First(); !r->Eof(); r->Next()) bills += r->FieldByName(QStringLiteral("F_ID"))->AsString() + u' ';
      lines = split->Rules().ConsumeTemp()->RecordCount();
    });
    form->bbtnSplitClick();
  }
  EXPECT_TRUE(byBill);
  // Only the bill itself, not the other bill of its group.
  EXPECT_EQ(bills, QStringLiteral("D-R0006 "));
  EXPECT_EQ(QString::number(lines), One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'D-R0006'")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->bbtnRefresh->isEnabled(); }, 20000));
  // Without right 191 the button is disabled and its command does nothing.
  UserPopedom[190] = u'0';
  form->ApplyView();
  EXPECT_FALSE(form->bbtnSplit->isEnabled());
  form->bbtnSplitClick();
}
TEST_F(DoorWindowTest, BrowserSplitsTheSelectedBill) { BrowserSplitsTheSelectedBill(); }
TEST_F(DoorWindowOnPostgres, BrowserSplitsTheSelectedBill) { BrowserSplitsTheSelectedBill(); }

}  // namespace

namespace {

// Goods dropped on the free-item grid (the drop's position): on a line they replace its goods,
// below the lines (or on an empty grid) they are added.
TEST_F(DoorWindowTest, FreeItemsTakeGoodsDroppedOnTheGrid) {
  const std::unique_ptr<TGratistConsumeEdiTForm> shown = ShowFreeItemsWithTwoTeas();
  TGratistConsumeEdiTForm& form = *shown;
  QWidget* grid = form.grdItems->viewport();
  const auto drop = [&](const char* aShowID, QPoint aAt) { form.DropGoods(QString::fromLatin1(aShowID), aAt); };
  const auto goods = [&] { return FreeItemGoods(form); };
  drop("008", QPoint(5, 5));
  EXPECT_EQ(goods(), QStringList{QStringLiteral("D008")});
  form.grdItems->doItemsLayout();
  drop("009", form.grdItems->visualRect(form.grdItems->model()->index(0, 0)).center());
  EXPECT_EQ(goods(), QStringList{QStringLiteral("D009")});
  drop("008", QPoint(5, grid->height() - 2));
  EXPECT_EQ(goods(), (QStringList{QStringLiteral("D009"), QStringLiteral("D008")}));
}

// The free-item grid names each item by display number and name (the id
// of a goods not listed) and shows unsaved lines green until they are saved.
TEST_F(DoorWindowTest, FreeItemsGridNamesItemsAndMarksUnsavedLines) {
  const std::unique_ptr<TGratistConsumeEdiTForm> shown = ShowFreeItemsWithTwoTeas();
  TGratistConsumeEdiTForm& form = *shown;
  form.Edit().AddGoods({QStringLiteral("D008"), QString(), Currency(0)}, true, false, {}, QString(), TDateTime::Now());
  form.Edit().AddGoods({QStringLiteral("T9"), QString(), Currency(0)}, true, false, {}, QString(), TDateTime::Now());
  QAbstractItemModel* m = form.grdItems->model();
  ASSERT_EQ(m->rowCount(), 2);
  EXPECT_EQ(form.lblFooter->text(), QStringLiteral(u"合计:2  数量:2"));
  int goodsColumn = -1;
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString() == u"项目") goodsColumn = c;
  ASSERT_GE(goodsColumn, 0);
  EXPECT_EQ(m->index(0, goodsColumn).data().toString(), QStringLiteral("008-绿茶"));
  EXPECT_EQ(m->index(1, goodsColumn).data().toString(), QStringLiteral("T9-"));
  // The leader reads as his job number, the order time as the clock.
  TClientDataSet* items = form.Edit().Items();
  items->First();
  const TDateTime ordered = items->FieldByName(QStringLiteral("F_STARTDATETIME"))->AsDateTime();
  items->Edit();
  items->FieldByName(QStringLiteral("F_MINISTERID"))->SetAsString(QStringLiteral("001-DA01"));
  items->Post();
  const auto cell = [&](const char16_t* aHead) {
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->headerData(c, Qt::Horizontal).toString() == QString::fromUtf16(aHead))
        return m->index(0, c).data().toString();
    return QStringLiteral("?");
  };
  EXPECT_EQ(cell(u"领班"), QStringLiteral("01"));
  EXPECT_EQ(cell(u"点单时间"), ordered.toQDateTime().toString(QStringLiteral("hh:mm")));
  // The painted colour at the right end of the row's first cell, of a row
  // that is not the current one.
  const auto background = [&] {
    const int row = form.grdItems->currentIndex().row() == 0 ? 1 : 0;
    form.grdItems->doItemsLayout();
    const QImage image = form.grdItems->viewport()->grab().toImage();
    const QRect cell = form.grdItems->visualRect(m->index(row, 0));
    return image.pixelColor(cell.right() - 3, cell.center().y());
  };
  EXPECT_EQ(background(), QColor(0xC0, 0xDC, 0xC0));
  form.Save();
  ASSERT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GRATISCONSUME WHERE F_RECEIVEID = 'D-R0003'")), QStringLiteral("2"));
  ASSERT_EQ(m->rowCount(), 2);
  EXPECT_NE(background(), QColor(0xC0, 0xDC, 0xC0));
  Sql(QStringLiteral("DELETE FROM T_GRATISCONSUME WHERE F_RECEIVEID = 'D-R0003'"));
}

// A delivery of a saved free item whose answer the link lost after the
// server stored it goes on as stored: no failure told, the item delivered.
void DoorWindowTest::AFreeItemSaveWhoseAnswerIsLostIsTakenAsStored() {
  const std::unique_ptr<TGratistConsumeEdiTForm> shown = ShowFreeItemsWithTwoTeas();
  TGratistConsumeEdiTForm& form = *shown;
  form.Edit().AddGoods({QStringLiteral("D008"), QString(), Currency(0)}, true, false, {}, QString(), TDateTime::Now());
  form.Save();
  ASSERT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GRATISCONSUME WHERE F_RECEIVEID = 'D-R0003'")), QStringLiteral("1"));
  form.DeliverItem();
  {
    TAnswerDropper relay(FFixture->Server().Port(), "SaveConsumeAndTeaBillData");
    TWorkstationThrough through(relay, FFixture->Folder(), FFixture->Server());
    relay.Arm();
    form.Save();
  }
  EXPECT_TRUE(FAnswerer.Calls().empty());
  EXPECT_EQ(form.Edit().Items()->ChangeCount(), 0);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GRATISCONSUME WHERE F_RECEIVEID = 'D-R0003' AND F_ENDDATETIME IS NOT NULL")),
            QStringLiteral("1"));
  Sql(QStringLiteral("DELETE FROM T_GRATISCONSUME WHERE F_RECEIVEID = 'D-R0003'"));
}
TEST_F(DoorWindowTest, AFreeItemSaveWhoseAnswerIsLostIsTakenAsStored) { AFreeItemSaveWhoseAnswerIsLostIsTakenAsStored(); }
TEST_F(DoorWindowOnPostgres, AFreeItemSaveWhoseAnswerIsLostIsTakenAsStored) { AFreeItemSaveWhoseAnswerIsLostIsTakenAsStored(); }

// The same gestures as the events a drag brings to the free-item grid,
// carrying what a drag from the goods list carries: the grid takes them;
// a drag of something else is refused and adds nothing.
TEST_F(DoorWindowTest, FreeItemsGridTakesTheGoodsListsDrag) {
  const std::unique_ptr<TGratistConsumeEdiTForm> shown = ShowFreeItemsWithTwoTeas();
  TGratistConsumeEdiTForm& form = *shown;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QWidget* grid = form.grdItems->viewport();
  const auto goods = [&] { return FreeItemGoods(form); };
  // Enter, move and drop at aAt, as the platform delivers them; true when
  // the grid took the drop.
  const auto dragTo = [&](QMimeData* aData, QPoint aAt) {
    std::unique_ptr<QMimeData> data(aData);
    if (!data) {
      ADD_FAILURE() << "the goods list gave nothing to drag";
      return false;
    }
    QDragEnterEvent enter(aAt, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(aAt, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &move);
    if (!move.isAccepted()) return false;
    QDropEvent drop(QPointF(aAt), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &drop);
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
  };
  const auto pick = [&](int aRow) { form.grdGoods->setCurrentIndex(form.grdGoods->model()->index(aRow, 0)); };
  EXPECT_TRUE(grid->acceptDrops());
  // On the empty grid: added.
  pick(0);
  ASSERT_TRUE(dragTo(form.GoodsDragData(), QPoint(5, 5)));
  EXPECT_EQ(goods(), QStringList{QStringLiteral("D008")});
  // On the line: its goods replaced.
  form.grdItems->doItemsLayout();
  pick(1);
  ASSERT_TRUE(dragTo(form.GoodsDragData(), form.grdItems->visualRect(form.grdItems->model()->index(0, 0)).center()));
  EXPECT_EQ(goods(), QStringList{QStringLiteral("D009")});
  // Below the lines: added.
  pick(0);
  ASSERT_TRUE(dragTo(form.GoodsDragData(), QPoint(5, grid->height() - 2)));
  EXPECT_EQ(goods(), (QStringList{QStringLiteral("D009"), QStringLiteral("D008")}));
  // Text dragged from elsewhere.
  auto* text = new QMimeData;
  text->setText(QStringLiteral("008"));
  EXPECT_FALSE(dragTo(text, QPoint(5, grid->height() - 2)));
  EXPECT_EQ(form.Edit().Items()->RecordCount(), 2);
}

}  // namespace
