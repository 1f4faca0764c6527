// The cashier window under the offscreen platform against the in-process
// server with the demo shop: a new bill on a room from the board's way in,
// an open bill loaded with its lines and hang caption, goods typed and
// entered, the keys, the checkout notice refused from a wrong sender and
// taken from the local companion service, closing with unsaved lines, a
// checkout from the bill finder holding the buttons of its pay type, the
// board's checkout of a prior-checkout bill, and screenshots.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QListWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTimeEdit>
#include <functional>
#include <mutex>

#include "cashier/cash_bill_model.h"
#include "cashier/cash_form.h"
#include "checkout/cash_form_options.h"
#include "cashier/cashier_module.h"
#include "checkout/bill_session.h"
#include "checkout/cash_base_behavior.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/cash_print_behavior.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "platform/field.h"
#include "pay/orders/wexo_pay_rule.h"
#include "platform/ini_file.h"
#include "reportengine/report.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "reception/cashier_host.h"
#include "reception/input_receive_form.h"
#include "reception/receive_browse_form.h"
#include "reception/receive_prepay.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "roomboard/room_board_cashier.h"
#include "rotation/dispatch/input_worker_form.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_tile_list.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/notice_bus.h"
#include "serverlink/wexo_service.h"
#include "serverlink/wexo_tcp_client.h"
#include "cashier/fast_input_ticket_form.h"
#include "tests/cashier/cashier_release.h"
#include "tests/cashier/payment_entry_answer.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/companion_peer.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

namespace {

class CashFormWindowTest : public TReceptionTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void ACardBillWithAVoucherIsSavedAndCheckedOutAgainstTheCard();
  void SetUp() override {
    TReceptionTest::SetUp();
    InstallDefaultCashierOn(FBill);
  }
  void TearDown() override {
    ReleaseInstalledCashier();
    Sql(QStringLiteral("DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID LIKE 'S-%'; DELETE FROM T_CONSUME WHERE F_RECEIVEID "
                       "LIKE 'S-%'; DELETE FROM T_HANGRECEIVE WHERE F_RECEIVEID LIKE 'S-%'; "
                       "DELETE FROM T_RECEIVE WHERE F_ID LIKE 'S-%'; DELETE FROM T_CLIENT WHERE F_ID LIKE 'S-%'; "
                       "DELETE FROM T_CHECKOUTPAYMENT WHERE F_ID LIKE 'S-%'; DELETE FROM T_CHECKOUT WHERE F_ID LIKE 'S-%';"));
    TReceptionTest::TearDown();
  }
  static QString Field(TClientDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name))->AsString(); }
  static void Release(QWidget* w, int key) {
    QKeyEvent e(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
};

}  // namespace

TEST_F(CashFormWindowTest, NewBillOnARoomFromTheBoard) {
  TDialogAnswerer answers;
  ASSERT_TRUE(FindService<TRoomBoardCashier>() && FindService<TRoomBoardCashier>()->OpenCashForm);
  RequireService<TRoomBoardCashier>().OpenCashForm(QString(), QStringLiteral("001-R108"), QString());
  ASSERT_TRUE(CashForm);
  EXPECT_TRUE(CashForm->isVisible());
  TClientDataSet* r = FBill.cdsReceive;
  ASSERT_EQ(r->RecordCount(), 1);
  EXPECT_EQ(Field(r, "F_ID"), QStringLiteral(u"新增"));
  EXPECT_EQ(Field(r, "F_ROOMID"), QStringLiteral("001-R108"));
  EXPECT_EQ(Field(r, "F_AMOUNT"), QStringLiteral("1"));
  EXPECT_EQ(Field(r, "F_PersonAmount"), QStringLiteral("1"));
  EXPECT_EQ(Field(r, "F_MALEAMOUNT"), QStringLiteral("0"));
  EXPECT_EQ(Field(r, "F_SHOPID"), QStringLiteral("001"));
  EXPECT_TRUE(CashForm->State().FaRoomId.isEmpty());
  EXPECT_EQ(FBill.cdsConsume->RecordCount(), 0);

  // A goods typed and entered becomes the first line, with a temporary id.
  CashForm->edtGoodsID->setText(QStringLiteral(u"可乐"));
  EXPECT_EQ(CdsDSSM->cdsVGoodsIsSale()->RecordCount(), 1);
  QTest::keyClick(CashForm->edtGoodsID, Qt::Key_Return);
  ASSERT_EQ(FBill.cdsConsume->RecordCount(), 1);
  EXPECT_EQ(Field(FBill.cdsConsume, "F_GOODSID"), QStringLiteral("D012"));
  EXPECT_EQ(Field(FBill.cdsConsume, "F_ID"), QStringLiteral("-10000"));
  EXPECT_EQ(Field(FBill.cdsConsume, "F_RECEIVEID"), QStringLiteral(u"新增"));
  // A new line is coloured as new.
  EXPECT_EQ(CashForm->LineColours(0, QStringLiteral("F_GOODSID")).first, 0xC0DCC0);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  SaveScreenshot(CashForm, QStringLiteral("cash_form_new_bill"));

  // Closing with the unsaved line asks; No keeps nothing.
  answers.Answer(ID::NO);
  CashForm->close();
  ASSERT_FALSE(answers.Texts().isEmpty());
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"有数据未保存,现在保存吗？"));
  EXPECT_FALSE(FBill.cdsConsume->Active());
}

TEST_F(CashFormWindowTest, OpenBillWithLinesHangCaptionAndKeys) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-C1"), QStringLiteral("001-R109"), QString(),
                         {{QStringLiteral("S-C1-L1"), QStringLiteral("D001"), QStringLiteral("001-DA06")},
                          {QStringLiteral("S-C1-L2"), QStringLiteral("D008"), QString()}})
                .first,
            0);
  Sql(QStringLiteral("INSERT INTO T_HANGRECEIVE (F_ID, F_RECEIVEID, F_WORKER, F_REASON, F_ISCANCELED) VALUES "
                     "('S-H1', 'S-C1', '张三', '外出', 1), ('S-H2', 'S-C1', '李四', '未付', 0)"));
  // The board's way in: the room's first open bill.
  RequireService<TRoomBoardCashier>().OpenCashForm(QStringLiteral("S-C1"), QStringLiteral("001-R109"), QString());
  ASSERT_TRUE(CashForm);
  EXPECT_EQ(CashForm->ReceiveID(), QStringLiteral("S-C1"));
  EXPECT_EQ(FBill.cdsReceive->RecordCount(), 1);
  EXPECT_EQ(FBill.cdsConsume->RecordCount(), 2);
  EXPECT_EQ(FBill.cdsConsumeWorker->RecordCount(), 1);
  EXPECT_EQ(CashForm->cdsConsumeWorker()->RecordCount(), 1);
  EXPECT_EQ(CashForm->windowTitle(), QStringLiteral(u"开单收银 双击项目或在项目上按回车键可增加消费项目  |挂-李四-未付"));
  EXPECT_TRUE(CashForm->bbtnSave->isEnabled());
  EXPECT_TRUE(CashForm->bbtnCheckOut->isEnabled());
  // Saved lines are not coloured as new.
  EXPECT_EQ(CashForm->LineColours(0, QStringLiteral("F_GOODSID")).first, -1);

  ShopParameter.IsAllowSetHandBrandNull = false;
  // F6 runs the save command, F2 and F12 switch the goods pages, F4 on a
  // disabled button does nothing.
  answers.Answer(ID::OK);
  Release(CashForm, Qt::Key_F6);
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"手牌不允许设置为空,请检查!"));
  answers.Answer(ID::OK);  // the card reading of a bill without member
  Release(CashForm, Qt::Key_F12);
  EXPECT_EQ(CashForm->pgItem->currentWidget(), CashForm->tsTimeGoods);
  Release(CashForm, Qt::Key_F2);
  EXPECT_EQ(CashForm->pgItem->currentWidget(), CashForm->tsGoods);
  const int before = int(answers.Calls().size());
  CashForm->bbtnCheckOut->setEnabled(false);
  CashForm->edtGoodsID->setText(QStringLiteral("x"));
  Release(CashForm, Qt::Key_F4);
  EXPECT_EQ(int(answers.Calls().size()), before);
  // The goods input was reset: only the class filter (none) stays.
  EXPECT_TRUE(CdsDSSM->cdsVGoodsIsSale()->Filter().isEmpty());
  SaveScreenshot(CashForm, QStringLiteral("cash_form_open_bill"));
}

TEST_F(CashFormWindowTest, BillGridEditsAreChecked) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-C2"), QStringLiteral("001-R109"), QString(),
                         {{QStringLiteral("S-C2-L1"), QStringLiteral("D008"), QString()}})
                .first,
            0);
  OpenCashForm(QStringLiteral("S-C2"), QString(), QString());
  ASSERT_TRUE(CashForm);
  TClientDataSet* c = FBill.cdsConsume;
  c->First();
  const QString amount = Field(c, "F_AMOUNT");
  // Without right 163 a saved line's amount stays.
  UserPopedom[162] = u'0';
  answers.Answer(ID::OK);
  EXPECT_FALSE(CashForm->EditLineField(QStringLiteral("F_AMOUNT"), QStringLiteral("3")));
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"您无权限修改消费项目的数量！"));
  EXPECT_EQ(Field(c, "F_AMOUNT"), amount);
  UserPopedom[162] = u'6';
  answers.Answer(ID::OK);
  EXPECT_FALSE(CashForm->EditLineField(QStringLiteral("F_AMOUNT"), QStringLiteral("10001")));
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"数量不能大于一万!"));
  EXPECT_TRUE(CashForm->EditLineField(QStringLiteral("F_AMOUNT"), QStringLiteral("3")));
  EXPECT_EQ(c->FieldByName(QStringLiteral("F_AMOUNT"))->AsCurrency(), Currency(3));
  // An unknown goods id is refused, a known one replaces the line's goods.
  answers.Answer(ID::OK);
  EXPECT_FALSE(CashForm->EditLineField(QStringLiteral("F_GOODSID"), QStringLiteral("999")));
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"您添加的的项目不存在,请检查!"));
  EXPECT_TRUE(CashForm->EditLineField(QStringLiteral("F_GOODSID"), QStringLiteral("009")));
  EXPECT_EQ(Field(c, "F_GOODSID"), QStringLiteral("D009"));
  answers.Answer(ID::NO);
  CashForm->close();
}

TEST_F(CashFormWindowTest, CheckoutNoticeOnlyFromTheLocalCompanionService) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-C3"), QStringLiteral("001-R109"), QString(),
                         {{QStringLiteral("S-C3-L1"), QStringLiteral("D008"), QString()}})
                .first,
            0);
  OpenCashForm(QStringLiteral("S-C3"), QString(), QString());
  ASSERT_TRUE(CashForm);
  // Any sender in the process but the companion link is refused.
  TMainPromData notice;
  notice.Value = QStringLiteral("S-C3");
  EXPECT_TRUE(TNoticeBus::Instance().SendToCashForm(notice));
  EXPECT_FALSE(CashForm->IsCheckOut());

  // The same notice from the companion service on this machine reloads the
  // bill in checkout mode (it has no checkout yet, so it stays shown).
  TCompanionPeer peer;
  ASSERT_TRUE(peer.Listen());
  TWexoTcpClient link;
  link.SetAddr(QStringLiteral("127.0.0.1"));
  link.SetPort(QString::number(peer.Port()));
  link.Start();
  ASSERT_TRUE(peer.WaitForConnection());
  TMainPromData other;
  other.Value = QStringLiteral("S-OTHER");
  auto line = [](const TMainPromData& d) {
    TWexoServiceData data;
    data.Command = TWexoServiceCommand::WexoServiceCommandMainPromData;
    data.Content = TWexoService::EncMainPromData(d);
    return TWexoService::EncWexoServiceData(data);
  };
  peer.SendLine(line(other));
  peer.SendLine(line(notice));
  ASSERT_TRUE(TCompanionPeer::WaitFor([] { return CashForm->IsCheckOut(); }));
  EXPECT_EQ(CashForm->ReceiveID(), QStringLiteral("S-C3"));
  EXPECT_TRUE(CashForm->IsModifyWorker());

  // Checked out at another desk: the notice prints the stored checkout with
  // its payment rows and the guest's room number, closes what it read and
  // starts a new bill.
  QDir(FFixture->Folder()).mkpath(QStringLiteral("Report"));
  QFile::remove(FFixture->Folder() + QStringLiteral("/Report/CheckOut.frf"));
  ASSERT_TRUE(QFile::copy(TestReportDir() + QStringLiteral("/CheckOut.frf"), FFixture->Folder() + QStringLiteral("/Report/CheckOut.frf")));
  QStringList printed;
  int copies = 0;
  TCashPrintBehavior::SetPrintOutput([&](TReport& r, int aCopies, bool) {
    copies = aCopies;
    const TPreparedReport& page = r.Prepare();
    for (int p = 0; p < page.PageCount(); ++p) printed += page.PageTexts(p);
  });
  Sql(QStringLiteral("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_USERID, F_TYPE, F_RECEIVEID, F_CONSUME, F_GATHERING, "
                     "F_GATHERINGSUM, F_DATETIME) VALUES ('S-K3', '001', 'desk2', '现金', 'S-C3', 18, 0, 18, "
                     "'2026-01-05 10:00:00'); "
                     "INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) VALUES "
                     "('S-K3-1', 'S-K3', '银行卡', 18); "
                     "UPDATE T_RECEIVE SET F_CHECKOUTID = 'S-K3' WHERE F_ID = 'S-C3';"));
  CashForm->edtPrintPages->setText(QStringLiteral("2"));
  peer.SendLine(line(notice));
  ASSERT_TRUE(TCompanionPeer::WaitFor([] { return CashForm && CashForm->ReceiveID().isEmpty(); }));
  TCashPrintBehavior::SetPrintOutput({});
  const QString receipt = printed.join(u'|');
  for (const char* part : {"单号：S-K3", "房间：", "109", "银行卡：18.00", "现金：0.00", "收银：desk2"})
    EXPECT_TRUE(receipt.contains(QString::fromUtf8(part))) << part << "\n" << receipt.toStdString();
  EXPECT_FALSE(receipt.contains(u"001-R109")) << receipt.toStdString();
  EXPECT_EQ(copies, 2);
  EXPECT_FALSE(CashForm->IsCheckOut());
  EXPECT_FALSE(CashForm->IsModifyWorker());
  for (TClientDataSet* ds : {FBill.cdsCheckOut, FBill.cdsCheckoutPayment, FBill.cdsClient})
    EXPECT_FALSE(ds->Active()) << ds->Name.toStdString();
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

// A member's prior-checked-out bill: the member panel shows the member and
// the shop's discount names; a checkout locks the bill grid and the member
// panel behind the notice with 继续结账 ticked for its pay type, and 取消
// gives them back.
TEST_F(CashFormWindowTest, PriorCheckedOutBillLocksTheWindowUntilCancelled) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-C5"), QStringLiteral("001-R110"), QString(),
                         {{QStringLiteral("S-C5-L1"), QStringLiteral("D008"), QString()}})
                .first,
            0);
  // The member has his birthday today: the window marks it.
  CdsDSSM->cdsClientBirthday()->Close();
  const QString born = QStringLiteral("2000-") + RoutineNow().toQDate().toString(QStringLiteral("MM-dd"));
  Sql(QStringLiteral("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_CANCOSTMONEY, F_GOODSREBATE, F_BORNDATE) VALUES "
                     "('S-M5', '王五', '001', 300, 90, '%1'); ").arg(born) +
      QStringLiteral("UPDATE T_RECEIVE SET F_PRIORCHECKOUTID = 'S-P5', F_CLIENTID = 'S-M5' WHERE F_ID = 'S-C5'; "
                     "UPDATE T_CONSUME SET F_ISPRIOR = 1 WHERE F_RECEIVEID = 'S-C5';"));
  OpenCashForm(QStringLiteral("S-C5"), QString(), QString());
  ASSERT_TRUE(CashForm);
  TCashForm& f = *CashForm;
  EXPECT_EQ(f.dbtClientID->text(), QStringLiteral("S-M5"));
  EXPECT_EQ(f.dbtClientName->text(), QStringLiteral(u"王五"));
  EXPECT_EQ(f.dbtCanCostMoney->text(), QStringLiteral("300"));
  EXPECT_EQ(f.dbtGoodsRebate->text(), QStringLiteral("90"));
  EXPECT_EQ(f.lblGoods->text(), SystemParameter.GTGoods + QStringLiteral(u"折扣(%)"));
  EXPECT_TRUE(f.lblBirthday->isVisible());
  EXPECT_TRUE(f.pnlPriorNotice->isVisible());
  EXPECT_FALSE(f.bbtnCheckOut->isEnabled());
  ASSERT_TRUE(f.bbtnCheckoutByBank->isEnabled());

  f.bbtnCheckoutByBank->click();
  EXPECT_FALSE(f.findChild<QWidget*>(QStringLiteral("pnlClientMsg"))->isEnabled());
  EXPECT_FALSE(f.findChild<QWidget*>(QStringLiteral("cxgrdDetail"))->isEnabled());
  EXPECT_FALSE(f.pgItem->isEnabled());
  EXPECT_FALSE(f.bbtnCheckoutByBank->isEnabled());
  EXPECT_TRUE(f.cbCheckOutGoOn->isChecked());
  EXPECT_EQ(f.cbCheckOutGoOn->text(), QStringLiteral(u"银行卡"));
  EXPECT_EQ(FBill.cdsConsume->Filter(), QStringLiteral("F_ISPRIOR = 1"));

  f.bbtnCancel->click();
  EXPECT_FALSE(f.pnlPriorNotice->isVisible());
  EXPECT_TRUE(f.findChild<QWidget*>(QStringLiteral("pnlClientMsg"))->isEnabled());
  EXPECT_TRUE(f.findChild<QWidget*>(QStringLiteral("cxgrdDetail"))->isEnabled());
  EXPECT_TRUE(f.pgItem->isEnabled());
  EXPECT_FALSE(f.cbCheckOutGoOn->isChecked());
  EXPECT_EQ(f.cbCheckOutGoOn->text(), QStringLiteral(u"继续结账"));
  EXPECT_FALSE(FBill.cdsConsume->Filtered());
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  f.close();
}

// The coupon column's button opens the coupon entry on its line, and the
// voucher chosen there is on the line; the prior-checkout lock keeps the
// column read-only.
TEST_F(CashFormWindowTest, TheCouponButtonOfALineOpensItsCouponEntry) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-C9"), QStringLiteral("001-R110"), QString(),
                         {{QStringLiteral("S-C9-L1"), QStringLiteral("D008"), QString()},
                          {QStringLiteral("S-C9-L2"), QStringLiteral("D001"), QString()}})
                .first,
            0);
  OpenCashForm(QStringLiteral("S-C9"), QString(), QString());
  ASSERT_TRUE(CashForm);
  TCashForm& f = *CashForm;
  f.show();
  const int coupon = f.BillModel()->ColumnOf(QStringLiteral("F_TICKETMONEY"));
  ASSERT_GE(coupon, 0);
  ASSERT_FALSE(f.grdDetail->isColumnHidden(coupon));
  int row = -1;
  for (int r = 0; r < f.BillModel()->rowCount(); ++r)
    if (f.BillModel()->index(r, f.BillModel()->ColumnOf(QStringLiteral("F_GOODSID"))).data().toString().contains(u"足浴"))
      row = r;
  ASSERT_GE(row, 0);
  f.grdDetail->scrollTo(f.BillModel()->index(row, coupon));
  const auto clickButton = [&] {
    const QRect cell = f.grdDetail->visualRect(f.BillModel()->index(row, coupon));
    QTest::mouseClick(f.grdDetail->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.right() - 4, cell.center().y()));
  };
  QString title, goods;
  QTimer::singleShot(0, [&] {
    auto* entry = qobject_cast<TFastInputTicketForm*>(QApplication::activeModalWidget());
    if (!entry) return;
    title = entry->windowTitle();
    goods = entry->lblGoodsID->text();
    entry->SetTab(TTicketTab::Base);
    entry->cbbTicketType->setCurrentIndex(entry->cbbTicketType->findText(QStringLiteral(u"足浴抵金券50元")));
    entry->btnSave->click();
  });
  clickButton();
  EXPECT_EQ(title, QStringLiteral(u"录入消费券"));
  EXPECT_TRUE(goods.contains(QStringLiteral("001"))) << goods.toStdString();
  EXPECT_EQ(Field(FBill.cdsConsume, "F_GOODSID"), QStringLiteral("D001"));
  EXPECT_EQ(FBill.cdsConsume->FieldByName(QStringLiteral("F_TICKETMONEY"))->AsCurrency(), Currency(50));

  // Locked for a prior checkout: the button opens nothing.
  f.SetTicketColumnReadOnly(true);
  title.clear();
  QTimer::singleShot(0, [&] {
    if (auto* w = QApplication::activeModalWidget()) {
      title = w->windowTitle();
      w->close();
    }
  });
  clickButton();
  EXPECT_TRUE(title.isEmpty()) << title.toStdString();
  f.SetTicketColumnReadOnly(false);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  answers.Answer(ID::NO);
  f.close();
}

// In consumption-card mode a new bill on a card's tag with a voucher on its
// line is saved on the card, the voucher taken by the line; turned into a
// checkout it takes off the card what the voucher leaves.
using CashFormWindowOnPostgres = BoardOnPostgres<CashFormWindowTest>;

void CashFormWindowTest::ACardBillWithAVoucherIsSavedAndCheckedOutAgainstTheCard() {
  TDialogAnswerer answers;
  ShopParameter.IsUseRURMode = true;
  struct TModeBack {
    ~TModeBack() { ShopParameter.IsUseRURMode = false; }
  } back;
  Sql(QStringLiteral("UPDATE T_ExpenseCard SET F_CANCOSTMONEY = 150, F_CURRENTUSEDMONEY = 0 WHERE F_CARDID = 'E011';"
                     "UPDATE T_TICKET SET F_STATE = 0, F_CONSUMEID = NULL, F_RECEIVEID = NULL WHERE F_SNID = 'QJ0001';"));
  OpenCashForm(QString(), QStringLiteral("001-R108"), QString());
  ASSERT_TRUE(CashForm);
  TCashForm& f = *CashForm;
  f.show();
  TClientDataSet* r = FBill.cdsReceive;
  r->Edit();
  r->FieldByName(QStringLiteral("F_HANDBRANDID"))->SetAsString(QStringLiteral("001-EH002"));  // E011's tag
  r->Post();
  TCashForm::WorkerDialog() = [](TInputWorkerForm&) { return false; };
  f.edtGoodsID->setText(QStringLiteral("001"));
  QTest::keyClick(f.edtGoodsID, Qt::Key_Return);
  TCashForm::WorkerDialog() = [](TInputWorkerForm& w) { return w.exec() == QDialog::Accepted; };
  ASSERT_EQ(FBill.cdsConsume->RecordCount(), 1);
  QTimer::singleShot(0, [&] {
    auto* entry = qobject_cast<TFastInputTicketForm*>(QApplication::activeModalWidget());
    if (!entry) return;
    entry->SetTab(TTicketTab::WexoSnId);
    entry->edtWexoSnId->setText(QStringLiteral("QJ0001"));
    entry->btnSave->click();
  });
  f.TicketButtonClicked(0);
  ASSERT_EQ(FBill.cdsConsume->FieldByName(QStringLiteral("F_TICKETMONEY"))->AsCurrency(), Currency(50));
  f.bbtnSave->click();
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  const QString bill = One(QStringLiteral("SELECT F_ID FROM T_RECEIVE WHERE F_ExpenseCardID = 'E011' AND F_CHECKOUTID IS NULL"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_GATHERINGSUM FROM T_CONSUME WHERE F_RECEIVEID = '%1'").arg(bill)).toDouble(), 98);
  EXPECT_EQ(One(QStringLiteral("SELECT F_TICKETMONEY FROM T_CONSUME WHERE F_RECEIVEID = '%1'").arg(bill)).toDouble(), 50);
  EXPECT_EQ(One(QStringLiteral("SELECT t.F_STATE || '|' || COALESCE(t.F_RECEIVEID, '-') || '|' || c.F_RECEIVEID FROM T_TICKET t "
                               "JOIN T_CONSUME c ON c.F_ID = t.F_CONSUMEID WHERE t.F_SNID = 'QJ0001'")),
            QStringLiteral("0|") + bill + u'|' + bill);
  f.close();

  // Opened again, a checkout shows the card's bill is to be turned into a
  // checkout.
  OpenCashForm(bill, QString(), QString());
  ASSERT_TRUE(CashForm);
  TCashForm& g = *CashForm;
  answers.Answer(ID::NO);  // the bill's group number: no joint checkout
  g.bbtnCheckOut->click();
  ASSERT_TRUE(g.pnlPriorNotice->isVisible()) << answers.Texts().join(u'|').toStdString();
  answers.Answer(ID::YES);
  g.bbtnPriorToCheckout->click();
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"您确定转为结账吗？\r确定之后未下钟的技师也将自动下钟"));
  const QString checkout = One(QStringLiteral("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = '%1'").arg(bill));
  EXPECT_EQ(One(QStringLiteral("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_CARDID = 'E011'")).toDouble(), 102);
  // The voucher is used by the checkout: it pays no other bill.
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE || '|' || F_CHECKOUTID FROM T_TICKET WHERE F_SNID = 'QJ0001'")),
            QStringLiteral("1|") + checkout);
  if (CashForm) CashForm->close();
}

TEST_F(CashFormWindowTest, ACardBillWithAVoucherIsSavedAndCheckedOutAgainstTheCard) { ACardBillWithAVoucherIsSavedAndCheckedOutAgainstTheCard(); }
TEST_F(CashFormWindowOnPostgres, ACardBillWithAVoucherIsSavedAndCheckedOutAgainstTheCard) { ACardBillWithAVoucherIsSavedAndCheckedOutAgainstTheCard(); }

// Vouchers read by their number on a line are entered on the bill's
// reception, and a whole-bill discount one is bound to no line: it
// discounts the bill instead of doing nothing while its checkout uses it,
// and the line keeps its money-off voucher under that discount.
TEST_F(CashFormWindowTest, AWholeBillVoucherReadOnALineDiscountsTheBillBesideItsCashVoucher) {
  TDialogAnswerer answers;
  Sql(QStringLiteral("UPDATE T_TICKET SET F_STATE = 0, F_CONSUMEID = NULL, F_RECEIVEID = NULL "
                     "WHERE F_SNID IN ('QJ0001', 'QJ0002');"));
  OpenCashForm(QString(), QStringLiteral("001-R108"), QString());
  ASSERT_TRUE(CashForm);
  TCashForm& f = *CashForm;
  f.show();
  TCashForm::WorkerDialog() = [](TInputWorkerForm&) { return false; };
  for (const char* goods : {"001", "008"}) {
    f.edtGoodsID->setText(QString::fromLatin1(goods));
    QTest::keyClick(f.edtGoodsID, Qt::Key_Return);
  }
  TCashForm::WorkerDialog() = [](TInputWorkerForm& w) { return w.exec() == QDialog::Accepted; };
  ASSERT_EQ(FBill.cdsConsume->RecordCount(), 2);
  // 足浴 98 with QJ0001 (50 off), 绿茶 20 with QJ0002 (九折 of the bill).
  for (const auto& [row, number] : {std::pair{0, "QJ0001"}, std::pair{1, "QJ0002"}}) {
    const char* typed = number;
    QTimer::singleShot(0, [typed] {
      auto* entry = qobject_cast<TFastInputTicketForm*>(QApplication::activeModalWidget());
      if (!entry) return;
      entry->SetTab(TTicketTab::WexoSnId);
      entry->edtWexoSnId->setText(QString::fromLatin1(typed));
      entry->btnSave->click();
    });
    f.TicketButtonClicked(row);
  }
  QStringList lines;
  TClientDataSet* c = FBill.cdsConsume;
  for (c->First(); !c->Eof(); c->Next())
    lines << c->FieldByName(QStringLiteral("F_REBATE"))->AsCurrency().toString() + u'|' +
                 c->FieldByName(QStringLiteral("F_GATHERINGSUM"))->AsCurrency().toString() + u'|' +
                 c->FieldByName(QStringLiteral("F_TICKETMONEY"))->AsCurrency().toString();
  EXPECT_EQ(lines.join(u','), QStringLiteral("90|88.2|50,90|18|0"));
  f.bbtnSave->click();
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  const QString bill =
      One(QStringLiteral("SELECT F_ID FROM T_RECEIVE WHERE F_ROOMID = '001-R108' AND F_CHECKOUTID IS NULL"));
  ASSERT_FALSE(bill.isEmpty());
  EXPECT_EQ(One(QStringLiteral("SELECT GROUP_CONCAT(F_SNID || ':' || CASE WHEN F_CONSUMEID IS NULL THEN '-' ELSE 'line' END "
                               "|| ':' || COALESCE(F_RECEIVEID, '-'), ',') FROM (SELECT * FROM T_TICKET WHERE F_SNID "
                               "IN ('QJ0001', 'QJ0002') ORDER BY F_SNID)")),
            QStringLiteral("QJ0001:line:%1,QJ0002:-:%1").arg(bill));
  f.close();
}

// The bill grid keeps the operator's columns (place, width, hidden) from one
// window to the next; a damaged layout file is reported and deleted, and the
// grid opens as designed.
TEST_F(CashFormWindowTest, BillGridLayoutIsKept) {
  TDialogAnswerer answers;
  RequireService<TRoomBoardCashier>().OpenCashForm(QString(), QStringLiteral("001-R108"), QString());
  ASSERT_TRUE(CashForm);
  CashForm->edtGoodsID->setText(QStringLiteral(u"可乐"));
  QTest::keyClick(CashForm->edtGoodsID, Qt::Key_Return);
  const auto column = [](const char* name) { return CashForm->BillModel()->ColumnOf(QLatin1String(name)); };
  QTableView* grid = CashForm->grdDetail;
  QHeaderView* header = grid->horizontalHeader();
  const int designedFirst = header->logicalIndex(0);
  header->moveSection(header->visualIndex(column("F_PRICE")), 0);
  grid->setColumnWidth(column("F_AMOUNT"), 77);
  grid->setColumnHidden(column("F_REMARK"), true);
  // A reload keeps the operator's columns; closing the window (which
  // closes the bill) stores them.
  CashForm->SetReceiveID(QString());
  EXPECT_EQ(header->logicalIndex(0), column("F_PRICE"));
  EXPECT_EQ(grid->columnWidth(column("F_AMOUNT")), 77);
  CashForm->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(CashForm);
  ASSERT_TRUE(QFileInfo::exists(TCashFormOptions::DetailFileName()));

  RequireService<TRoomBoardCashier>().OpenCashForm(QString(), QStringLiteral("001-R108"), QString());
  ASSERT_TRUE(CashForm);
  grid = CashForm->grdDetail;
  header = grid->horizontalHeader();
  EXPECT_EQ(header->logicalIndex(0), column("F_PRICE"));
  EXPECT_EQ(grid->columnWidth(column("F_AMOUNT")), 77);
  EXPECT_TRUE(grid->isColumnHidden(column("F_REMARK")));
  EXPECT_FALSE(grid->isColumnHidden(column("F_GOODSID")));
  // The columns the operator left alone stay in their designed order.
  EXPECT_EQ(header->logicalIndex(1), designedFirst);
  EXPECT_LT(header->visualIndex(column("F_AMOUNT")), header->visualIndex(column("F_CANREBATE")));
  delete CashForm;

  TIniFile(TCashFormOptions::DetailFileName()).WriteString(QStringLiteral("F_AMOUNT"), QStringLiteral("Width"), QStringLiteral("wide"));
  const int before = int(answers.Texts().size());
  answers.Answer(ID::OK);
  RequireService<TRoomBoardCashier>().OpenCashForm(QString(), QStringLiteral("001-R108"), QString());
  ASSERT_TRUE(CashForm);
  ASSERT_EQ(int(answers.Texts().size()), before + 1);
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"加载配置文件GridIni\\CashForm-Detail.ini失败，请关闭并重新打开开单界面！"));
  EXPECT_FALSE(QFileInfo::exists(TCashFormOptions::DetailFileName()));
  EXPECT_EQ(CashForm->grdDetail->horizontalHeader()->logicalIndex(0), designedFirst);
  EXPECT_FALSE(CashForm->grdDetail->isColumnHidden(column("F_REMARK")));
}

// The window's entries in its bill's context live as long as the window:
// the engine reaches the window's counter and the bill's tickets while it
// is open, and nothing of a window that is gone.
TEST_F(CashFormWindowTest, TheEnginesContextGoesWithTheWindow) {
  {
    TCashForm form(FBill);
    EXPECT_EQ(FBill.Context().FormHandle(), reinterpret_cast<uintptr_t>(&form));
    EXPECT_EQ(FBill.Context().TicketEdit(), FBill.cdsTicketEdit);
    EXPECT_EQ(FBill.Context().NextConsumeAutoID(), QStringLiteral("-10000"));
  }
  EXPECT_EQ(FBill.Context().TicketEdit(), nullptr);
  EXPECT_EQ(FBill.Context().ConsumeAutoIDCounter(), nullptr);
}

TEST_F(CashFormWindowTest, OptionsAreStoredAndADamagedFileIsReplaced) {
  TDialogAnswerer answers;
  {
    TCashForm form(FBill);
    form.show();
    form.cbCloseAfterSave->click();
    form.cxccbGoodsType1->setVisible(true);
  }
  TIniFile ini(TCashFormOptions::FileName());
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("CashForm"), QStringLiteral("cbCloseAfterSave"), false));
  {
    TCashForm form(FBill);
    EXPECT_TRUE(form.cbCloseAfterSave->isChecked());
    EXPECT_TRUE(form.State().cbCloseAfterSave);
  }
  ini.WriteString(QStringLiteral("CashForm"), QStringLiteral("cbInputWorker"), QStringLiteral("garbage"));
  answers.Answer(ID::OK);
  {
    TCashForm form(FBill);
    EXPECT_FALSE(form.cbCloseAfterSave->isChecked());
  }
  ASSERT_FALSE(answers.Texts().isEmpty());
  EXPECT_EQ(answers.Texts().first(), QStringLiteral(u"加载配置文件GridIni\\CashForm.ini失败，请关闭并重新打开开单界面！"));
}

// 微支付 opens the payment aggregator's window or the shop's own gateway's:
// it is enabled when either is set up.
TEST_F(CashFormWindowTest, TheMobilePayButtonNeedsAnAggregatorOrTheShopsGateway) {
  const QString vendor = ShopParameter.ShouQianBaVendor_sn;
  const struct {
    const char* vendor;
    bool gateway, enabled;
  } cases[] = {{"", false, false}, {"V-1", false, true}, {"", true, true}};
  for (const auto& c : cases) {
    ShopParameter.ShouQianBaVendor_sn = QString::fromLatin1(c.vendor);
    TWexoPayRule::WexoPayCheckIsUse(c.gateway ? QStringLiteral("true") : QStringLiteral("false"));
    TCashForm form(FBill);
    EXPECT_EQ(form.btnMicroPay->isEnabled(), c.enabled) << c.vendor << ' ' << c.gateway;
  }
  ShopParameter.ShouQianBaVendor_sn = vendor;
  TWexoPayRule::WexoPayCheckIsUse(QStringLiteral("false"));
}

// The window follows what the engine does to its bill, with no call from the
// window: a line's amount and the recalculation, the member read for the
// bill, a prepayment and the reception's memo show in the grid and the labels.
TEST_F(CashFormWindowTest, TheWindowFollowsTheEnginesEditsOfItsBill) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-C9"), QStringLiteral("001-R110"), QString(),
                         {{QStringLiteral("S-C9-L1"), QStringLiteral("D008"), QString()},
                          {QStringLiteral("S-C9-L2"), QStringLiteral("D012"), QString()}})
                .first,
            0);
  const QString member = QStringLiteral("('S-M9', '赵六', '001', 450, 85)");
  Sql(QStringLiteral("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_CANCOSTMONEY, F_GOODSREBATE) VALUES ") + member);
  OpenCashForm(QStringLiteral("S-C9"), QString(), QString());
  ASSERT_TRUE(CashForm);
  TCashForm& f = *CashForm;
  TCashBillModel* model = f.BillModel();
  TClientDataSet* c = FBill.cdsConsume;
  const auto cell = [&](int row, const char* field) {
    return model->data(model->index(row, model->ColumnOf(QLatin1String(field)))).toString();
  };
  const auto total = [&] {
    const checkout::TLineTotals t = checkout::LineTotals(c);
    return QStringLiteral(u"应收: ") + t.Receivable.toFixed(2) + QStringLiteral(u"  总消费: ") +
           t.Gathering.toFixed(2);
  };
  EXPECT_EQ(f.lblTotal->text(), total());
  EXPECT_TRUE(f.dbtClientID->text().isEmpty());
  EXPECT_EQ(f.lblGatheringValue->text(), QStringLiteral("0.00"));
  const QString totalBefore = f.lblTotal->text();

  // The line's amount, then the bill recalculated in the engine's bracket.
  ASSERT_TRUE(c->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("S-C9-L1"))));
  const int row = c->RecNo() - 1;
  c->Edit();
  c->FieldByName(QStringLiteral("F_AMOUNT"))->SetAsCurrency(Currency(4));
  c->Post();
  FBill.Calc().BeginCalc();
  FBill.Calc().CalcConsumeRebate(QStringLiteral("-1"));
  FBill.Calc().CalcConsumeSumPrice(QStringLiteral("-1"), false);
  FBill.Calc().EndCalc();
  EXPECT_EQ(cell(row, "F_AMOUNT"), c->FieldByName(QStringLiteral("F_AMOUNT"))->DisplayText());
  EXPECT_EQ(cell(row, "F_GATHERINGSUM"), c->FieldByName(QStringLiteral("F_GATHERINGSUM"))->DisplayText());
  EXPECT_EQ(c->FieldByName(QStringLiteral("F_GATHERINGSUM"))->AsCurrency(), Currency(200));
  EXPECT_NE(f.lblTotal->text(), totalBefore);
  EXPECT_EQ(f.lblTotal->text(), total());

  // The member read for the bill fills the member panel; taken off, it empties.
  FBill.cdsClient->SetData(TClientRuleClient().GetByID(QStringLiteral("S-M9")));
  EXPECT_EQ(f.dbtClientID->text(), QStringLiteral("S-M9"));
  EXPECT_EQ(f.dbtClientName->text(), QStringLiteral(u"赵六"));
  EXPECT_EQ(f.dbtCanCostMoney->text(), QStringLiteral("450"));
  EXPECT_EQ(f.dbtGoodsRebate->text(), QStringLiteral("85"));
  FBill.cdsClient->Close();
  EXPECT_TRUE(f.dbtClientID->text().isEmpty());
  EXPECT_TRUE(f.dbtCanCostMoney->text().isEmpty());

  // A prepayment of the bill and the reception's memo.
  TReceivePrepay(FBill).Add(QStringLiteral("S-C9"), Currency(30), QStringLiteral(u"现金"));
  EXPECT_EQ(f.lblGatheringValue->text(), QStringLiteral("30.00"));
  FBill.cdsReceive->Edit();
  FBill.cdsReceive->FieldByName(QStringLiteral("F_REMARK"))->SetAsString(QStringLiteral(u"靠窗"));
  FBill.cdsReceive->Post();
  EXPECT_EQ(f.lblRemark->text(), QStringLiteral(u"备忘:靠窗"));
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  answers.Answer(ID::NO);
  f.close();
  Sql(QStringLiteral("DELETE FROM T_RECEIVEPREPAY WHERE F_RECEIVEID = 'S-C9'"));
}

// A recalculation of a bill of 100 lines in the engine's bracket rebuilds
// the bill grid once, however many fields it changed, and the grid shows
// the new sums.
TEST_F(CashFormWindowTest, ARecalculationOfAHundredLinesResetsTheGridOnce) {
  TDialogAnswerer answers;
  std::vector<TTestLine> lines;
  for (int i = 0; i < 100; ++i)
    lines.push_back({QStringLiteral("S-C10-L%1").arg(i), QStringLiteral("D008"), QString()});
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-C10"), QStringLiteral("001-R110"), QString(), lines).first, 0);
  OpenCashForm(QStringLiteral("S-C10"), QString(), QString());
  ASSERT_TRUE(CashForm);
  TCashBillModel* model = CashForm->BillModel();
  TClientDataSet* c = FBill.cdsConsume;
  ASSERT_EQ(model->rowCount(), 100);
  // Every line's amount doubled quietly, as the engine does before it
  // recalculates.
  FBill.Calc().BeginCalc();
  for (c->First(); !c->Eof(); c->Next()) {
    c->Edit();
    c->FieldByName(QStringLiteral("F_AMOUNT"))->SetAsCurrency(Currency(2));
    c->Post();
  }
  QSignalSpy resets(model, &QAbstractItemModel::modelReset);
  FBill.Calc().CalcConsumeRebate(QStringLiteral("-1"));
  FBill.Calc().CalcConsumeSumPrice(QStringLiteral("-1"), false);
  FBill.Calc().CalcCheckOut(true, false);
  EXPECT_EQ(resets.count(), 0);
  FBill.Calc().EndCalc();
  EXPECT_EQ(resets.count(), 1);
  const int sum = model->ColumnOf(QStringLiteral("F_GATHERINGSUM"));
  for (int row : {0, 57, 99}) {
    ASSERT_TRUE(c->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("S-C10-L%1").arg(row))));
    EXPECT_EQ(c->FieldByName(QStringLiteral("F_GATHERINGSUM"))->AsCurrency(), Currency(100));
    EXPECT_EQ(model->data(model->index(c->RecNo() - 1, sum)).toString(),
              c->FieldByName(QStringLiteral("F_GATHERINGSUM"))->DisplayText());
  }
  answers.Answer(ID::NO);
  CashForm->close();
}

namespace {
class CashFormBoardTest : public CashFormWindowTest {
 protected:
  void TearDown() override {
    delete RoomStateForm;
    TWexoBackgroundWorker::CleanBackgroundWork();
    CashFormWindowTest::TearDown();
  }
  static bool Settled(TRoomBoardForm* board) {
    return QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() > 0; }, 20000);
  }
  // 结帐 on the board's room 105, 现金 in the bill finder once aSeen has
  // looked at it.
  static void CheckOutRoom105(TRoomBoardForm* board, std::function<void(TInputReceiveForm&)> aSeen = {}) {
    board->lvRoom->SetSelectedIndex(board->lvRoom->IndexOf(QStringLiteral("105")));
    QTimer::singleShot(0, [aSeen] {
      auto* finder = qobject_cast<TInputReceiveForm*>(QApplication::activeModalWidget());
      if (!finder) return;
      if (aSeen) aSeen(*finder);
      finder->btnCash->click();
    });
    board->bbtnCheckOut->click();
  }
};
}  // namespace

// 结帐 in the open-bill browser takes its bill alone to the checkout: the
// bill the cashier held before (opened, or a checked-out one reopened) is
// not checked out with it.
TEST_F(CashFormWindowTest, TheBrowsersCheckoutTakesItsBillAlone) {
  TDialogAnswerer answers;
  FindService<TCashierHost>()->ShowReceive(QStringLiteral("D-R0001"), false);
  ASSERT_EQ(Field(FBill.cdsReceive, "F_ID"), QStringLiteral("D-R0001"));
  TReceiveBrowseForm browse;
  ASSERT_TRUE(QTest::qWaitFor([&] { return browse.bbtnRefresh->isEnabled() && browse.cdsConsume()->Active(); }, 20000));
  ASSERT_TRUE(browse.cdsReceive()->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("D-R0003"))));
  QStringList taken;
  bool asked = false;
  QTimer::singleShot(0, [&] {
    auto* finder = qobject_cast<TInputReceiveForm*>(QApplication::activeModalWidget());
    if (!finder) return;
    asked = true;
    TClientDataSet bills;
    bills.CloneCursor(FBill.cdsReceive, true);
    for (bills.First(); !bills.Eof(); bills.Next()) taken << Field(&bills, "F_ID");
    finder->reject();
  });
  browse.bbtnCheckOutClick();
  EXPECT_TRUE(asked);
  EXPECT_EQ(taken, QStringList{QStringLiteral("D-R0003")});
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

// The board's 开单/消费 and double click reach the cashier: a room without a
// bill starts a new bill on it, a room with a bill opens that bill.
TEST_F(CashFormBoardTest, BoardOpensTheCashier) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-B1"), QStringLiteral("001-R109"), QString(),
                         {{QStringLiteral("S-B1-L1"), QStringLiteral("D008"), QString()}})
                .first,
            0);
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(board);
  ASSERT_TRUE(Settled(board));
  board->lvRoom->SetSelectedIndex(board->lvRoom->IndexOf(QStringLiteral("108")));
  board->bbtnEdit->click();
  ASSERT_TRUE(CashForm);
  EXPECT_TRUE(CashForm->isVisible());
  EXPECT_EQ(Field(FBill.cdsReceive, "F_ID"), QStringLiteral(u"新增"));
  EXPECT_EQ(Field(FBill.cdsReceive, "F_ROOMID"), QStringLiteral("001-R108"));
  // The new bill's header names its room before the first save.
  EXPECT_EQ(CashForm->lblRoom->text(), QStringLiteral(u"房间:108"));
  board->lvRoom->SetSelectedIndex(board->lvRoom->IndexOf(QStringLiteral("109")));
  board->bbtnEdit->click();
  EXPECT_EQ(CashForm->ReceiveID(), QStringLiteral("S-B1"));
  EXPECT_EQ(FBill.cdsConsume->RecordCount(), 1);
  // 结帐 closes the cashier and takes the room's bill to the checkout: the
  // merge window opens on it (closed here at once).
  if (FBill.cdsConsume->ChangeCount() > 0) answers.Answer(ID::NO);
  QString shown;
  QTimer::singleShot(0, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      shown = QString::fromLatin1(w->metaObject()->className());
      w->close();
    }
  });
  board->bbtnCheckOut->click();
  EXPECT_EQ(shown, QStringLiteral("TInputReceiveForm"));
  EXPECT_TRUE(CashForm);
}

// 结帐 on the board's room 105, whose bill waits as a prior checkout: 现金 in
// the merge window stops at the prior-checkout panel, which the cashier
// sees in the shown cashier window with only the prior line; 转成结账 turns
// the bill into its checkout, and the line added since goes to a new bill
// that 继续结账 checks out in cash.
TEST_F(CashFormBoardTest, BoardCheckOutOfAPriorCheckOutShowsThePanel) {
  TDialogAnswerer answers;
  SystemParameter.CanCheckBeforeEndConsume = true;
  // The foot massage was in the prior checkout; a tea came after it.
  Sql(QStringLiteral("UPDATE T_CONSUME SET F_ISPRIOR = 1 WHERE F_ID = 'D-C0004';"
                     "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STATE, F_ENTERDATETIME, F_OLDPRICE, F_PRICE, "
                     "F_AMOUNT, F_USERID) VALUES ('S-P5-L1', 'D-R0005', 'D008', '未结账', '2026-01-01 10:00:00.000', 38, 38, "
                     "1, '收银员')"));
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(board);
  ASSERT_TRUE(Settled(board));
  bool merged = false;
  QString headed;
  CheckOutRoom105(board, [&](TInputReceiveForm& finder) {
    merged = FBill.cdsReceive->RecordCount() == 1 && Field(FBill.cdsReceive, "F_ID") == u"D-R0005";
    // The cashier behind the dialog names the bill merged.
    if (CashForm) headed = CashForm->lblReceiveID->text() + u'|' + CashForm->lblRoom->text();
    SaveScreenshot(&finder, QStringLiteral("board_prior_checkout_merge"));
  });
  ASSERT_TRUE(merged);
  EXPECT_EQ(headed, QStringLiteral(u"接待单:D-R0005|房间:105"));
  ASSERT_TRUE(CashForm);
  TCashForm& cash = *CashForm;
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  EXPECT_TRUE(cash.isVisible());
  EXPECT_TRUE(cash.pnlPriorNotice->isVisible());
  EXPECT_EQ(cash.lblNotice->text(), QStringLiteral(u"预结账单需要先处理!"));
  EXPECT_TRUE(cash.bbtnPriorToCheckout->isVisible() && cash.bbtnPriorToCheckout->isEnabled());
  EXPECT_TRUE(cash.cbCheckOutGoOn->isVisible() && cash.cbCheckOutGoOn->isChecked());
  EXPECT_EQ(cash.cbCheckOutGoOn->text(), QStringLiteral(u"现金"));
  EXPECT_FALSE(cash.bbtnCheckOut->isEnabled());
  ASSERT_EQ(FBill.cdsConsume->RecordCount(), 1);
  EXPECT_EQ(Field(FBill.cdsConsume, "F_ID"), QStringLiteral("D-C0004"));
  SaveScreenshot(&cash, QStringLiteral("board_prior_checkout_panel"));

  // 转成结账, confirmed; the tea's new bill goes on in cash.
  const TPaymentEntryAnswer pay;
  answers.Answer(ID::YES).Answer(ID::YES);
  cash.bbtnPriorToCheckout->click();
  EXPECT_TRUE(pay.Paid());
  EXPECT_EQ(answers.Texts(), (QStringList{QStringLiteral(u"您确定转为结账吗？\r确定之后未下钟的技师也将自动下钟"),
                                          QStringLiteral(u"确定用【 现金38 】结帐吗？")}));
  EXPECT_EQ(One(QStringLiteral("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'D-R0005'")), QStringLiteral("D-P0001"));
  const QString split = One(QStringLiteral("SELECT F_RECEIVEID FROM T_CONSUME WHERE F_ID = 'S-P5-L1'"));
  EXPECT_NE(split, QStringLiteral("D-R0005"));
  const QString check = One(QStringLiteral("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = '%1'").arg(split));
  ASSERT_FALSE(check.isEmpty());
  EXPECT_EQ(One(QStringLiteral("SELECT F_TYPE || '|' || F_RECEIVEID FROM T_CHECKOUT WHERE F_ID = '%1'").arg(check)),
            QStringLiteral(u"现金|") + split);
  if (CashForm) {
    EXPECT_FALSE(CashForm->pnlPriorNotice->isVisible());
    EXPECT_FALSE(CashForm->cbCheckOutGoOn->isChecked());
  }
}

// With the number commands on, a command runs first and the Enter goes on
// as a goods entry with the same text; + * - / act on lines only.
TEST_F(CashFormWindowTest, TypedCommandsThenGoodsEntry) {
  TDialogAnswerer answers;
  SetShopParameter(QStringLiteral("IsUseNumberFastKeyAtCash"), QStringLiteral("1"));
  ShopParameter.IsAllowSetHandBrandNull = false;
  OpenCashForm(QString(), QStringLiteral("001-R108"), QString());
  ASSERT_TRUE(CashForm);
  QLineEdit* edit = CashForm->edtGoodsID;
  EXPECT_TRUE(edit->toolTip().startsWith(QStringLiteral(u"您可以输入以下命令并按回车提高您的操作速度:")));
  // "+" on an empty bill is a goods search for "+": nothing to add, and
  // the goods entry says so.
  answers.Answer(ID::OK);
  edit->setText(QStringLiteral("+"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(FBill.cdsConsume->RecordCount(), 0);
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"您添加的的项目不存在,请检查!"));
  // "6" saves (refused: the bill has no hand tag), then adds the one goods
  // whose number holds 6 (its technician entry left at once).
  answers.Answer(ID::OK);
  TCashForm::WorkerDialog() = [](TInputWorkerForm&) { return false; };
  edit->setText(QStringLiteral("6"));
  QTest::keyClick(edit, Qt::Key_Return);
  TCashForm::WorkerDialog() = [](TInputWorkerForm& f) { return f.exec() == QDialog::Accepted; };
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"手牌不允许设置为空,请检查!"));
  ASSERT_EQ(FBill.cdsConsume->RecordCount(), 1);
  EXPECT_EQ(Field(FBill.cdsConsume, "F_GOODSID"), QStringLiteral("D006"));
  // "-" deletes the new line and clears the edit.
  edit->setText(QStringLiteral("-"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(FBill.cdsConsume->RecordCount(), 0);
  EXPECT_TRUE(edit->text().isEmpty());
  SetShopParameter(QStringLiteral("IsUseNumberFastKeyAtCash"), QStringLiteral("0"));
}

// An add clock after a started line: a new line of the goods with the
// line's technician as an add-clock technician, then the technician dialog;
// the start-time panel sets a line's start from today and the time typed.
TEST_F(CashFormWindowTest, AddClockAndStartTimePanel) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-C4"), QStringLiteral("001-R109"), QString(),
                         {{QStringLiteral("S-C4-L1"), QStringLiteral("D001"), QStringLiteral("001-DA06")}})
                .first,
            0);
  OpenCashForm(QStringLiteral("S-C4"), QString(), QString());
  ASSERT_TRUE(CashForm);
  int dialogs = 0;
  TCashForm::WorkerDialog() = [&](TInputWorkerForm& f) {
    ++dialogs;
    // "不再自动弹出本窗口" is 新增项目后录入职员 the other way round.
    EXPECT_FALSE(f.chkNotAutoShow->isChecked());
    f.chkNotAutoShow->setChecked(true);
    EXPECT_FALSE(CashForm->cbInputWorker->isChecked());
    f.chkNotAutoShow->setChecked(false);
    EXPECT_TRUE(CashForm->cbInputWorker->isChecked());
    return true;
  };
  TClientDataSet* c = FBill.cdsConsume;
  ASSERT_TRUE(c->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("S-C4-L1"))));
  c->Edit();
  c->FieldByName(QStringLiteral("F_STARTDATETIME"))->SetAsDateTime(TDateTime::Now().IncMinute(-10));
  c->Post();
  ASSERT_TRUE(CdsDSSM->cdsVGoodsIsSale()->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("D001"))));
  CashForm->AppendAddClockConsume();
  EXPECT_EQ(c->RecordCount(), 2);
  // The new line's technician entry (新增项目后录入职员), then the add clock's.
  EXPECT_EQ(dialogs, 2);
  const QString added = QStringLiteral("-10000");
  ASSERT_TRUE(c->Locate(QStringLiteral("F_ID"), Variant(added)));
  EXPECT_EQ(Field(c, "F_GOODSID"), QStringLiteral("D001"));
  TClientDataSet* w = FBill.cdsConsumeWorker;
  ASSERT_TRUE(w->Locate(QStringLiteral("F_CONSUMEID"), Variant(added)));
  EXPECT_EQ(Field(w, "F_WORKERID"), QStringLiteral("001-DA06"));
  EXPECT_EQ(Field(w, "F_ISADDCLOCK"), QStringLiteral("1"));
  EXPECT_TRUE(CashForm->State().FAddClockConsumeAutoID.isEmpty());

  CashForm->cxTimeEdit1->setTime(QTime(9, 30, 0));
  CashForm->chkDate->setChecked(true);
  CashForm->pnl1->show();
  CashForm->bbtnUpdateDateClick();
  EXPECT_FALSE(CashForm->pnl1->isVisible());
  EXPECT_EQ(c->FieldByName(QStringLiteral("F_STARTDATETIME"))->AsDateTime().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")),
            RoutineNow().toQDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:30:00"));
  TCashForm::WorkerDialog() = [](TInputWorkerForm& f) { return f.exec() == QDialog::Accepted; };
  answers.Answer(ID::NO);
  CashForm->close();
}

// 开单 (F3) of the main window opens the cashier on a new bill.
TEST_F(CashFormWindowTest, MainWindowOpensANewBill) {
  TDialogAnswerer answers;
  TModuleRegistry registry;
  RegisterCashierModule(registry);
  ASSERT_TRUE(registry.RunCommand(QStringLiteral("mmiReceiveAdd"), nullptr));
  ASSERT_TRUE(CashForm);
  EXPECT_TRUE(CashForm->isVisible());
  EXPECT_EQ(Field(FBill.cdsReceive, "F_ID"), QStringLiteral(u"新增"));
  EXPECT_TRUE(Field(FBill.cdsReceive, "F_ROOMID").isEmpty());
  EXPECT_EQ(FindService<TCashierHost>() != nullptr, true);
}

// 改单 in a journal reopens the bill while the journal is still shown
// modally: the cashier takes the input until it is closed, then is an
// ordinary window again.
TEST_F(CashFormWindowTest, ABillReopenedOverAModalJournalTakesTheInput) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-C1"), QStringLiteral("001-R109"), QString(),
                         {{QStringLiteral("S-C1-L1"), QStringLiteral("D001"), QStringLiteral("001-DA06")}})
                .first,
            0);
  QDialog journal;
  journal.setWindowModality(Qt::ApplicationModal);
  journal.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &journal);
  RequireService<TCashierHost>().ReopenChangedBill({QStringLiteral("S-C1")}, QStringLiteral("/改单记录备份 - "));
  ASSERT_TRUE(CashForm);
  EXPECT_TRUE(CashForm->isVisible());
  EXPECT_EQ(CashForm->ReceiveID(), QStringLiteral("S-C1"));
  EXPECT_EQ(QApplication::activeModalWidget(), CashForm);
  CashForm->hide();
  EXPECT_EQ(CashForm->windowModality(), Qt::NonModal);
  journal.close();
  // Shown from the main window later, it blocks nothing.
  RequireService<TCashierHost>().ShowSavedBill();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(CashForm->windowModality(), Qt::NonModal);
}

// The overnight-fee audit: dropping the fee takes one night off its line;
// confirming unchanged only records who audited and when.
TEST_F(CashFormWindowTest, OverNightAudit) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-C5"), QStringLiteral("001-R109"), QString(),
                         {{QStringLiteral("S-C5-L1"), QStringLiteral("D008"), QString()}})
                .first,
            0);
  OpenCashForm(QStringLiteral("S-C5"), QString(), QString());
  ASSERT_TRUE(CashForm);
  TClientDataSet* c = FBill.cdsConsume;
  ASSERT_TRUE(c->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("S-C5-L1"))));
  c->Edit();
  c->FieldByName(QStringLiteral("F_AMOUNT"))->SetAsCurrency(Currency(2));
  c->Post();
  TClientDataSet rows;
  rows.AddField(QStringLiteral("F_ID"), ftString, 20);
  rows.AddField(QStringLiteral("F_CONSUMEID"), ftString, 50);
  rows.AddField(QStringLiteral("F_TIMEQUANTUM"), ftString, 30);
  rows.AddField(QStringLiteral("F_CANCEL"), ftInteger);
  rows.AddField(QStringLiteral("F_USERID"), ftString, 50);
  rows.AddField(QStringLiteral("F_AUDITINGTIME"), ftDateTime);
  rows.AddField(QStringLiteral("F_REMARK"), ftString, 50);
  rows.CreateDataSet();
  rows.AppendRecord({Variant(QStringLiteral("N1")), Variant(QStringLiteral("S-C5-L1")), Variant(QStringLiteral("2026-12-16")),
                     Variant(0)});
  TClientDataSet* o = FBill.cdsOverNightAmount;
  o->Close();
  o->SetData(rows.Data());
  o->First();
  CashForm->OpenOverNightAudit();
  EXPECT_TRUE(CashForm->grpAuditingOverNight->isVisible());
  EXPECT_TRUE(CashForm->rbYes->isChecked());
  EXPECT_FALSE(CashForm->pnlBill->isEnabled());
  CashForm->rbNo->setChecked(true);
  CashForm->ConfirmOverNightAudit(true);
  EXPECT_FALSE(CashForm->grpAuditingOverNight->isVisible());
  EXPECT_TRUE(CashForm->pnlBill->isEnabled());
  EXPECT_EQ(Field(o, "F_CANCEL"), QStringLiteral("1"));
  EXPECT_EQ(Field(o, "F_USERID"), LoginUserName);
  ASSERT_TRUE(c->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("S-C5-L1"))));
  EXPECT_EQ(c->FieldByName(QStringLiteral("F_AMOUNT"))->AsCurrency(), Currency(1));
  // Unchanged: the line keeps its nights.
  CashForm->OpenOverNightAudit();
  EXPECT_TRUE(CashForm->rbNo->isChecked());
  CashForm->ConfirmOverNightAudit(true);
  EXPECT_EQ(c->FieldByName(QStringLiteral("F_AMOUNT"))->AsCurrency(), Currency(1));
  answers.Answer(ID::NO);
  CashForm->close();
}

// 结帐 of the boards and F12 free the cashier window for a new checkout, but
// never drop unsaved lines without asking: 否 keeps the window and its bill;
// a window without unsaved lines is freed without a question.
TEST_F(CashFormWindowTest, CheckOutInANewWindowAsksForUnsavedLines) {
  TDialogAnswerer answers;
  TModuleRegistry registry;
  RegisterCashierModule(registry);
  RequireService<TRoomBoardCashier>().OpenCashForm(QString(), QStringLiteral("001-R108"), QString());
  ASSERT_TRUE(CashForm);
  CashForm->edtGoodsID->setText(QStringLiteral(u"可乐"));
  QTest::keyClick(CashForm->edtGoodsID, Qt::Key_Return);
  ASSERT_TRUE(CashForm->HasUnsavedLines());
  const QPointer<TCashForm> first = CashForm;
  struct {
    const char* what;
    int answer;
    std::function<void()> command;
  } const declined[] = {
      {"结帐, 否", ID::NO, [] { RequireService<TRoomBoardCashier>().CheckOut(1, QStringLiteral("001-R108"), false); }},
      // A yes/no box: Escape (取消) answers 否.
      {"F12, 否", ID::NO, [&] { registry.RunCommand(QStringLiteral("actOpenCheckout"), nullptr); }},
  };
  for (const auto& c : declined) {
    const int before = int(answers.Texts().size());
    answers.Answer(c.answer);
    CashForm->hide();  // behind the board that 房态查询 opened
    c.command();
    ASSERT_EQ(int(answers.Texts().size()), before + 1) << c.what;
    EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"有数据未保存,现在保存吗？")) << c.what;
    EXPECT_EQ(CashForm, first.data()) << c.what;
    EXPECT_TRUE(CashForm->isVisible()) << c.what;
    EXPECT_EQ(FBill.cdsConsume->RecordCount(), 1) << c.what;
    EXPECT_EQ(Field(FBill.cdsConsume, "F_GOODSID"), QStringLiteral("D012")) << c.what;
    EXPECT_TRUE(CashForm->HasUnsavedLines()) << c.what;
  }

  // Without unsaved lines: freed at once, and the new window asks for the
  // electronic hand tag's bill in the merge window (closed here).
  FBill.cdsConsume->CancelUpdates();
  ASSERT_FALSE(CashForm->HasUnsavedLines());
  const int before = int(answers.Texts().size());
  QString shown;
  QTimer::singleShot(0, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      shown = QString::fromLatin1(w->metaObject()->className());
      w->close();
    }
  });
  ASSERT_TRUE(registry.RunCommand(QStringLiteral("actOpenCheckout"), nullptr));
  EXPECT_EQ(int(answers.Texts().size()), before) << answers.Texts().join(u'|').toStdString();
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(shown, QStringLiteral("TInputReceiveForm"));
  ASSERT_TRUE(CashForm);
  EXPECT_TRUE(CashForm->State().FIsUseHandBrand);
}

// The demo's room 101 taken to the checkout from the board and left at
// once: nothing was changed, so 返回 asks nothing and the server keeps the
// bill; a line added asks.
TEST_F(CashFormWindowTest, ABillOpenedAndLeftAsksNothing) {
  TDialogAnswerer answers;
  QTimer merge;  // the merge window that 结帐 shows, closed as the cashier does
  merge.setInterval(20);
  QObject::connect(&merge, &QTimer::timeout, [] {
    if (auto* w = qobject_cast<TInputReceiveForm*>(QApplication::activeModalWidget())) w->close();
  });
  merge.start();
  for (const bool addLine : {false, true}) {
    RequireService<TRoomBoardCashier>().CheckOut(1, QStringLiteral("001-R101"), false);
    ASSERT_TRUE(CashForm);
    ASSERT_EQ(Field(FBill.cdsReceive, "F_ID"), QStringLiteral("D-R0001"));
    ASSERT_EQ(FBill.cdsConsume->RecordCount(), 2);
    if (addLine) {
      CashForm->edtGoodsID->setText(QStringLiteral("008"));
      QTest::keyClick(CashForm->edtGoodsID, Qt::Key_Return);
    }
    const QStringList before = answers.Texts();
    if (addLine) answers.Answer(ID::NO);
    CashForm->findChild<QPushButton*>(QStringLiteral("bbtnReturn"))->click();
    EXPECT_EQ(answers.Texts().mid(before.size()),
              addLine ? QStringList{QStringLiteral(u"有数据未保存,现在保存吗？")} : QStringList())
        << addLine;
    EXPECT_FALSE(CashForm && CashForm->isVisible());
    EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'D-R0001'")).toInt(), 2);
  }
}

// The reception's head counts follow the shop's way of counting guests: the
// plain count, or the person count (IsUseInputPersonAmountFlow).
TEST_F(CashFormWindowTest, HeadCountsFollowTheShopsCounting) {
  TDialogAnswerer answers;
  const struct {
    bool byPerson;
    const char* amount;
    const char* female;
  } cases[] = {
      {false, "2", "0"},  // the men raise the plain count
      {true, "1", "2"},   // counted against the person count
  };
  for (const auto& c : cases) {
    ShopParameter.IsUseInputPersonAmountFlow = c.byPerson;
    delete CashForm;
    RequireService<TRoomBoardCashier>().OpenCashForm(QString(), QStringLiteral("001-R108"), QString());
    ASSERT_TRUE(CashForm);
    // The items' compositions came with the window (the stock taken out at
    // checkout reads them).
    EXPECT_TRUE(CdsDSSM->cdsVGoodsDetail()->Active());
    TClientDataSet* r = FBill.cdsReceive;
    r->Edit();
    r->FieldByName(QStringLiteral("F_PersonAmount"))->SetAsInteger(4);
    r->FieldByName(QStringLiteral("F_MALEAMOUNT"))->SetAsInteger(2);
    r->Post();
    EXPECT_EQ(Field(r, "F_AMOUNT"), QLatin1String(c.amount)) << c.byPerson;
    EXPECT_EQ(r->FieldByName(QStringLiteral("F_FEMALEAMOUNT"))->DisplayText(), QLatin1String(c.female)) << c.byPerson;
  }
  ShopParameter.IsUseInputPersonAmountFlow = false;
}

namespace {

// The message boxes of the checkout see the buttons as they are while it
// runs.
class TAnswerSeeingButtons : public TDialogAnswerer {
 public:
  std::function<void()> Seen;
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags) override {
    if (Seen) Seen();
    return TDialogAnswerer::MessageBox(parent, text, caption, flags);
  }
};

}  // namespace

// A checkout started from the bill finder: while it runs the finder's
// pressed button and the cashier's button of the same pay type are
// disabled ("银行卡" holds the two "现金" buttons); afterwards, also when the
// checkout did not go through, every button is as before.
TEST_F(CashFormWindowTest, FinderCheckOutHoldsThePayTypesButtons) {
  TAnswerSeeingButtons answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-F1"), QStringLiteral("001-R109"), QString(),
                         {{QStringLiteral("S-F1-L1"), QStringLiteral("D008"), QString()}})
                .first,
            0);
  TCashForm& cash = EnsureCashForm();
  cash.show();
  // The payment entry is closed; the member payments are not there yet; a
  // running line without CanCheckBeforeEndConsume refuses the checkout;
  // without right 34 the two "现金" buttons were off and stay off. The
  // other buttons are untouched.
  const struct {
    const char* payType;
    QPushButton* TInputReceiveForm::*pressed;
    QPushButton* TInputReceiveForm::*finderHeld;
    QPushButton* TCashForm::*cashierHeld;
    bool beforeEnd, cashRight;
    const char* told;
  } cases[] = {
      {"现金", &TInputReceiveForm::btnCash, &TInputReceiveForm::btnCash, &TCashForm::bbtnCheckOut, true, true, nullptr},
      {"储值卡", &TInputReceiveForm::btnCard, &TInputReceiveForm::btnCard, &TCashForm::bbtnCheckOutByVIPCard, true, true,
       "该功能暂未开放!"},
      {"银行卡", &TInputReceiveForm::btnBank, &TInputReceiveForm::btnCash, &TCashForm::bbtnCheckOut, true, true, nullptr},
      {"挂账", &TInputReceiveForm::btnCredit, &TInputReceiveForm::btnCredit, &TCashForm::bbtnCredit, true, true,
       "该功能暂未开放!"},
      {"other", &TInputReceiveForm::btnOther, &TInputReceiveForm::btnOther, &TCashForm::bbtnCheckOutOther, true, true,
       nullptr},
      {"现金", &TInputReceiveForm::btnCash, &TInputReceiveForm::btnCash, &TCashForm::bbtnCheckOut, false, true,
       "当前有未完成的项目,不允许结帐,请检查!"},
      {"银行卡", &TInputReceiveForm::btnBank, &TInputReceiveForm::btnCash, &TCashForm::bbtnCheckOut, true, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.payType) + (c.beforeEnd ? "" : " refused") + (c.cashRight ? "" : " without right 34"));
    answers.Clear();
    SystemParameter.CanCheckBeforeEndConsume = c.beforeEnd;
    UserPopedom[33] = c.cashRight ? u'6' : u'0';
    if (c.told) answers.Answer(ID::OK);
    cash.SetReceiveID(QStringLiteral("S-F1"));
    TInputReceiveForm finder(cash.Session(), &cash);
    finder.SetInputType(1);
    finder.show();
    finder.SetKind(TReceivePriorType::Room);
    finder.edtValue->setText(QStringLiteral("109"));
    finder.AddToCheckOut();
    ASSERT_EQ(FBill.cdsReceive->RecordCount(), 1);
    QPushButton* finderHeld = finder.*c.finderHeld;
    QPushButton* cashierHeld = cash.*c.cashierHeld;
    ASSERT_EQ(finderHeld->isEnabled(), c.cashRight);
    ASSERT_EQ(cashierHeld->isEnabled(), c.cashRight);
    const auto enabled = [&] {
      QStringList out;
      for (QPushButton* b : {finder.btnCash, finder.btnCard, finder.btnBank, finder.btnCredit, finder.btnOther,
                             cash.bbtnCheckOut, cash.bbtnCheckOutByVIPCard, cash.bbtnCheckoutByBank, cash.bbtnCredit,
                             cash.bbtnCheckOutOther})
        if (b->isEnabled()) out << b->objectName();
      return out;
    };
    const QStringList before = enabled();
    // What the first window or message of the checkout sees; that window
    // is closed, so nothing is checked out.
    int seen = 0;
    QStringList enabledWhileRunning;
    QString window;
    const auto look = [&] {
      if (seen++ == 0) enabledWhileRunning = enabled();
    };
    answers.Seen = look;
    QTimer modal;
    modal.setInterval(10);
    QObject::connect(&modal, &QTimer::timeout, [&] {
      if (QWidget* w = QApplication::activeModalWidget(); w && w != &finder) {
        look();
        window = QString::fromLatin1(w->metaObject()->className());
        w->close();
      }
    });
    modal.start();
    (finder.*c.pressed)->click();
    modal.stop();
    EXPECT_GE(seen, 1);
    EXPECT_EQ(answers.Texts(), c.told ? QStringList{QString::fromUtf8(c.told)} : QStringList());
    EXPECT_EQ(window, c.told ? QString() : QStringLiteral("TInputCheckOuTForm"));
    QStringList held = before;
    held.removeAll(finderHeld->objectName());
    held.removeAll(cashierHeld->objectName());
    EXPECT_EQ(enabledWhileRunning, held);
    EXPECT_EQ(enabled(), before);
    EXPECT_TRUE(One(QStringLiteral("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = 'S-F1'")).isEmpty());
  }
  Sql(QStringLiteral("DELETE FROM T_CONSUME WHERE F_RECEIVEID = 'S-F1'; DELETE FROM T_RECEIVE WHERE F_ID = 'S-F1';"));
  TRoomRuleClient().UpdateStateByID(QStringLiteral("'001-R109'"), false);
}

// The window's keys act from every control (the window sees them first):
// F-keys pressed in the goods field and in the bill grid, Escape from the
// grid back to the goods field, Alt+R closing the window without typing
// into the goods field; an unknown goods code is named, not silently
// emptied.
TEST_F(CashFormWindowTest, KeysActFromEveryControl) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-K1"), QStringLiteral("001-R109"), QString(),
                         {{QStringLiteral("S-K1-L1"), QStringLiteral("D008"), QString()}})
                .first,
            0);
  OpenCashForm(QStringLiteral("S-K1"), QString(), QString());
  ASSERT_TRUE(CashForm);
  TCashForm& f = *CashForm;
  QPointer<TCashForm> alive(&f);
  f.activateWindow();

  // F12 from the goods field, F2 from the goods grid: the pages change; F2
  // in the bill grid does not start editing its cell.
  answers.Answer(ID::OK);  // the card reading of a bill without member
  QTest::keyClick(f.edtGoodsID, Qt::Key_F12);
  EXPECT_EQ(f.pgItem->currentWidget(), f.tsTimeGoods);
  QTest::keyClick(f.grdTimeGoods, Qt::Key_F2);
  EXPECT_EQ(f.pgItem->currentWidget(), f.tsGoods);
  f.grdDetail->setFocus();
  f.grdDetail->setCurrentIndex(f.BillModel()->index(0, f.BillModel()->ColumnOf(QStringLiteral("F_AMOUNT"))));
  QTest::keyClick(f.grdDetail, Qt::Key_F2);
  EXPECT_EQ(f.grdDetail->viewport()->findChild<QLineEdit*>(), nullptr);  // no cell editor
  EXPECT_EQ(f.pgItem->currentWidget(), f.tsGoods);
  // Escape in a cell editor of the bill grid closes the editor alone.
  const QModelIndex amount = f.BillModel()->index(0, f.BillModel()->ColumnOf(QStringLiteral("F_AMOUNT")));
  f.grdDetail->edit(amount);
  QLineEdit* editor = f.grdDetail->viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  editor->setText(QStringLiteral("7"));
  QTest::keyClick(editor, Qt::Key_Escape);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(f.grdDetail->viewport()->findChild<QLineEdit*>(), nullptr);
  EXPECT_EQ(FBill.cdsConsume->FieldByName(QStringLiteral("F_AMOUNT"))->AsCurrency(), Currency(1));
  EXPECT_TRUE(f.isVisible());
  // Escape in the bill grid: back to the goods field, the window stays.
  f.grdDetail->setFocus();
  QTest::keyClick(f.grdDetail, Qt::Key_Escape);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.focusWidget(), f.edtGoodsID);

  // An unknown code says so and keeps the goods list.
  QTest::keyClicks(f.edtGoodsID, QStringLiteral("zz9"));
  answers.Answer(ID::OK);
  QTest::keyClick(f.edtGoodsID, Qt::Key_Return);
  ASSERT_FALSE(answers.Texts().isEmpty());
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"您添加的的项目不存在,请检查!"));
  EXPECT_GT(CdsDSSM->cdsVGoodsIsSale()->RecordCount(), 1);
  EXPECT_EQ(f.edtGoodsID->selectedText(), QStringLiteral("zz9"));

  // A goods typed and entered, then F6 from the goods field saves it.
  f.edtGoodsID->clear();
  QTest::keyClicks(f.edtGoodsID, QStringLiteral("009"));
  QTest::keyClick(f.edtGoodsID, Qt::Key_Return);
  ASSERT_EQ(FBill.cdsConsume->RecordCount(), 2);
  const int calls = int(answers.Calls().size());
  QTest::keyClick(f.edtGoodsID, Qt::Key_F6);
  EXPECT_EQ(int(answers.Calls().size()), calls) << answers.Texts().join(u'|').toStdString();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'S-K1'")), QStringLiteral("2"));

  // Alt+R runs 返回R from the goods field and types nothing into it.
  ASSERT_TRUE(alive && alive->isVisible());
  f.edtGoodsID->clear();
  f.edtGoodsID->setFocus();
  QTest::keyClick(f.edtGoodsID, Qt::Key_R, Qt::AltModifier);
  // A button's own shortcut clicks it a moment later.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !alive || !alive->isVisible(); }, 2000));
  if (alive) { EXPECT_TRUE(alive->edtGoodsID->text().isEmpty()) << alive->edtGoodsID->text().toStdString(); }
}

// Choosing the counted-use page of a prior-checked-out bill goes back to
// the goods page and locks the window as a checkout of that bill would.
TEST_F(CashFormWindowTest, CountedUsePageOfAPriorCheckedOutBillLocksTheWindow) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-C6"), QStringLiteral("001-R110"), QString(),
                         {{QStringLiteral("S-C6-L1"), QStringLiteral("D008"), QString()}})
                .first,
            0);
  Sql(QStringLiteral("UPDATE T_RECEIVE SET F_PRIORCHECKOUTID = 'S-P6' WHERE F_ID = 'S-C6'; "
                     "UPDATE T_CONSUME SET F_ISPRIOR = 1 WHERE F_RECEIVEID = 'S-C6';"));
  OpenCashForm(QStringLiteral("S-C6"), QString(), QString());
  ASSERT_TRUE(CashForm);
  TCashForm& f = *CashForm;
  ASSERT_TRUE(f.pgItem->isEnabled());
  ASSERT_TRUE(f.bbtnCheckoutByBank->isEnabled());
  f.pgItem->setCurrentWidget(f.tsTimeGoods);
  EXPECT_EQ(f.pgItem->currentWidget(), f.tsGoods);
  EXPECT_TRUE(f.pnlPriorNotice->isVisible());
  EXPECT_FALSE(f.pgItem->isEnabled());
  EXPECT_FALSE(f.findChild<QWidget*>(QStringLiteral("cxgrdDetail"))->isEnabled());
  EXPECT_FALSE(f.bbtnCheckoutByBank->isEnabled());
  EXPECT_EQ(FBill.cdsConsume->Filter(), QStringLiteral("F_ISPRIOR = 1"));
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  f.bbtnCancel->click();
  EXPECT_TRUE(f.pgItem->isEnabled());
  f.close();
}

// A prior-checked-out bill turned into a checkout leaves the window ready
// for the next bill: its bill grid is no longer locked.
TEST_F(CashFormWindowTest, TheNextBillsGridIsUnlockedAfterAPriorCheckoutIsTurnedIntoACheckout) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-C7"), QStringLiteral("001-R110"), QString(),
                         {{QStringLiteral("S-C7-L1"), QStringLiteral("D008"), QString()}})
                .first,
            0);
  Sql(QStringLiteral("UPDATE T_RECEIVE SET F_PRIORCHECKOUTID = 'S-P7' WHERE F_ID = 'S-C7'; "
                     "UPDATE T_CONSUME SET F_ISPRIOR = 1 WHERE F_RECEIVEID = 'S-C7';"));
  OpenCashForm(QStringLiteral("S-C7"), QString(), QString());
  ASSERT_TRUE(CashForm);
  TCashForm& f = *CashForm;
  f.bbtnCheckoutByBank->click();
  ASSERT_FALSE(f.findChild<QWidget*>(QStringLiteral("cxgrdDetail"))->isEnabled());
  answers.Answer(ID::YES);
  f.bbtnPriorToCheckout->click();
  EXPECT_FALSE(f.pnlPriorNotice->isVisible());
  EXPECT_FALSE(Db().Scalar(QStringLiteral("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'S-C7'")).toString().isEmpty());
  EXPECT_TRUE(f.findChild<QWidget*>(QStringLiteral("cxgrdDetail"))->isEnabled());
  EXPECT_TRUE(f.grdDetail->isEnabled());
  EXPECT_TRUE(f.pgItem->isEnabled());
  f.close();
}

namespace {
// The Qt warnings and the log's lines written while it lives.
class TLogCapture {
 public:
  TLogCapture() {
    Lines() = {};
    FOld = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { Add(m); });
    TWexoLogger::InitSynLog();
    TWexoLogger::SetCustomWriter([](const QString& line) { Add(line); });
  }
  ~TLogCapture() {
    TWexoLogger::SetCustomWriter({});
    TWexoLogger::Shutdown();
    qInstallMessageHandler(FOld);
  }
  static void Add(const QString& aLine) {
    std::lock_guard lock(Lock());
    Lines() << aLine;
  }
  static QStringList& Lines() {
    static QStringList lines;
    return lines;
  }
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
  QStringList Matching(const QStringList& parts) const {
    std::lock_guard lock(Lock());
    QStringList found;
    for (const QString& l : Lines())
      for (const QString& p : parts)
        if (l.contains(p)) found << l;
    return found;
  }

 private:
  QtMessageHandler FOld;
};
}  // namespace

// Opening a bill, editing a line's amount in the grid's own editor and
// saving log neither a dataset made without fields nor an editor the grid
// no longer knows.
TEST_F(CashFormWindowTest, GridEditAndSaveLeaveTheLogClean) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-L1"), QStringLiteral("001-R110"), QString(),
                         {{QStringLiteral("S-L1-L1"), QStringLiteral("D008"), QString()}})
                .first,
            0);
  TLogCapture log;
  OpenCashForm(QStringLiteral("S-L1"), QString(), QString());
  ASSERT_TRUE(CashForm);
  TCashForm& f = *CashForm;
  const QModelIndex amount = f.BillModel()->index(0, f.BillModel()->ColumnOf(QStringLiteral("F_AMOUNT")));
  ASSERT_TRUE(amount.flags() & Qt::ItemIsEditable);
  f.grdDetail->setFocus();
  f.grdDetail->setCurrentIndex(amount);
  f.grdDetail->edit(amount);
  auto* editor = f.grdDetail->viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("3"));
  QTest::keyClick(editor, Qt::Key_Return);
  // The grid commits and closes its editor a turn of the event loop later,
  // and the bill takes the value at the next.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FBill.cdsConsume->FieldByName(QStringLiteral("F_AMOUNT"))->AsCurrency(), Currency(3));
  EXPECT_TRUE(f.lblTotal->text().startsWith(QStringLiteral(u"应收: ") + (Currency(3) * Currency(50)).toFixed(2)))
      << f.lblTotal->text().toStdString();
  f.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_AMOUNT FROM T_CONSUME WHERE F_ID = 'S-L1-L1'")).toDouble(), 3);
  EXPECT_EQ(log.Matching({QStringLiteral("ClearCDS"), QStringLiteral("closeEditor")}), QStringList());
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  if (CashForm) CashForm->close();
}

namespace {
// A suite of its own: a demo shop whose room 105 no other case turned.
class CashFormDemoPriorTest : public CashFormBoardTest {};
}  // namespace

// The demo's room 105 as it stands: 转成结账 closes the bill under its prior
// checkout, which holds the cash paid for its line, and opens no new bill.
TEST_F(CashFormDemoPriorTest, DemoPriorCheckOutTurnsIntoItsCheckout) {
  TDialogAnswerer answers;
  SystemParameter.CanCheckBeforeEndConsume = true;
  const QString bills = One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE"));
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(board);
  ASSERT_TRUE(Settled(board));
  CheckOutRoom105(board);
  ASSERT_TRUE(CashForm);
  ASSERT_TRUE(CashForm->pnlPriorNotice->isVisible());
  ASSERT_EQ(FBill.cdsConsume->RecordCount(), 1);
  EXPECT_EQ(Field(FBill.cdsConsume, "F_ID"), QStringLiteral("D-C0004"));
  answers.Answer(ID::YES);
  CashForm->bbtnPriorToCheckout->click();
  EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral(u"您确定转为结账吗？\r确定之后未下钟的技师也将自动下钟")});
  EXPECT_EQ(One(QStringLiteral("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'D-R0005'")), QStringLiteral("D-P0001"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE")), bills);
  EXPECT_EQ(One(QStringLiteral("SELECT c.F_TYPE || '|' || c.F_RECEIVEID || '|' || (c.F_GATHERING = l.F_GATHERINGSUM) || '|' || "
                               "(p.F_GATHERING = c.F_GATHERING) FROM T_CHECKOUT c JOIN T_CHECKOUTPAYMENT p ON p.F_CHECKOUTID = "
                               "c.F_ID JOIN T_CONSUME l ON l.F_ID = 'D-C0004' WHERE c.F_ID = 'D-P0001'")),
            QStringLiteral(u"现金|D-R0005|1|1"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_RECEIVEID || '|' || F_ISPRIOR || '|' || (F_ENDDATETIME IS NOT NULL) FROM T_CONSUME "
                               "WHERE F_ID = 'D-C0004'")),
            QStringLiteral("D-R0005|1|1"));
}

namespace {
// A suite of its own: the other suite turns room 105's prior checkout.
class CashFormCashierPriorTest : public CashFormDemoPriorTest {};
}  // namespace

// Room 105's bill made a plain open one again, prior-checked-out in cash
// through the payment entry's 预结帐: the bill is flagged as a prior checkout
// (the board's 预结账), and 转成结账 then closes it under that checkout.
TEST_F(CashFormCashierPriorTest, APriorCheckoutOfTheCashierTurnsIntoItsCheckout) {
  TDialogAnswerer answers;
  SystemParameter.IsPriorCheckout = true;
  SystemParameter.CanCheckBeforeEndConsume = true;
  Sql(QStringLiteral("UPDATE T_RECEIVE SET F_ISPRIORCHECKOUT = 0, F_PRIORCHECKOUTID = NULL WHERE F_ID = 'D-R0005';"
                     "UPDATE T_CONSUME SET F_ISPRIOR = 0 WHERE F_ID = 'D-C0004';"
                     "DELETE FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = 'D-P0001'; DELETE FROM T_CHECKOUT WHERE F_ID = 'D-P0001';"));
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(board);
  ASSERT_TRUE(Settled(board));
  const TPaymentEntryAnswer entry([](TInputCheckOuTForm& form) { form.bbtnPriorCheckout->click(); });
  answers.Answer(ID::YES);
  CheckOutRoom105(board);
  ASSERT_TRUE(entry.Paid());
  EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral(u"确定用【 现金198 】预结帐吗？")});
  const QString priorID = One(QStringLiteral("SELECT F_PRIORCHECKOUTID FROM T_RECEIVE WHERE F_ID = 'D-R0005'"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ISPRIORCHECKOUT || '|' || COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE "
                               "WHERE F_ID = 'D-R0005'")),
            QStringLiteral("1|"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_TYPE || '|' || F_GATHERING FROM T_CHECKOUT WHERE F_ID = '%1'").arg(priorID)),
            QStringLiteral(u"现金|198"));
  if (CashForm) CashForm->close();

  CheckOutRoom105(board);
  ASSERT_TRUE(CashForm);
  ASSERT_TRUE(CashForm->pnlPriorNotice->isVisible());
  answers.Answer(ID::YES);
  CashForm->bbtnPriorToCheckout->click();
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"您确定转为结账吗？\r确定之后未下钟的技师也将自动下钟"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'D-R0005'")), priorID);
}
