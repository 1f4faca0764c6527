// The first bill's fixture: the demo shop's board and cashier with the
// rotation queue on, the checkout module's background jobs, the receipt
// template and no printer (receipts become PDFs); and the README's bill
// walked through the real windows as one operator logs in.
#pragma once
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

#include "checkout/cash_check_out_pipeline.h"
#include "cashier/cash_form.h"
#include "checkout/cash_form_options.h"
#include "cashier/cashier_module.h"
#include "cashier/input_check_out_form.h"
#include "checkout/bill_session.h"
#include "checkout/cash_base_behavior.h"
#include "checkout/cash_print_behavior.h"
#include "checkout/checkout_module.h"
#include "devices/forms/capture_form.h"
#include "devices/ip_camera.h"
#include "devices/picture_server.h"
#include "devices/service_photo.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/shared/wexo_background_worker.h"
#include "platform/ds_client_callback_channel_manager.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/user_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "reception/cashier_host.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "roomboard/room_board_cashier.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_tile_list.h"
#include "rotation/dispatch/input_worker_form.h"
#include "tests/cashier/payment_entry_answer.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

// A workstation's callback: counts "1" (rooms changed); the board's own
// workstation also queues its room refresh, as the program's callback does.
class TRoomsChangedCount : public TDBXCallback {
 public:
  TRoomsChangedCount(std::atomic<int>& aCount, bool aRefreshBoard)
      : FCount(aCount), FRefresh(aRefreshBoard) {}
  QJsonValue Execute(const QJsonValue& arg) override {
    if (arg.toString() == u"1") {
      ++FCount;
      if (FRefresh) TWexoBackgroundWorker::Schedule(1005);
    }
    return QJsonValue(true);
  }

 private:
  std::atomic<int>& FCount;
  bool FRefresh;
};

class TFirstBillTest : public TReceptionTest {
 protected:
  void SetUp() override {
    TReceptionTest::SetUp();
    for (const char* id : {"IsUseWorkerQueue", "IsDepurate"})
      FShopValues << qMakePair(
          Q(id), One(Q("SELECT F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001' AND F_ID = '%1'")
                         .arg(Q(id))));
    SetShopParameter(Q("IsUseWorkerQueue"), Q("1"));
    SetShopParameter(Q("IsDepurate"), Q("1"));
    SystemParameter.IsDataUpLoad = true;
    // As the demo shop has it: a bill is checked out once its services ended.
    SystemParameter.CanCheckBeforeEndConsume = false;
    QDir(FFixture->Folder()).mkpath(Q("Report"));
    QFile::copy(TestReportDir() + Q("/CheckOut.frf"), FFixture->Folder() + Q("/Report/CheckOut.frf"));
    FPdfFolder = FFixture->Folder() + Q("/打印");
    SetNoPrinterPdfFolder(FPdfFolder);
    QFile::remove(TCashFormOptions::FileName());
    QFile::remove(TCashFormOptions::DetailFileName());
    TWexoBackgroundWorker::SetPause([](int) {});
    TWexoBackgroundWorker::InitBackgroundWork();
    // The checkout module's background jobs (the change log), as the
    // program registers them.
    ModuleRegistry().Clear();
    RegisterCheckoutModule(ModuleRegistry());
    InstallCashier(ModuleRegistry());
  }
  void TearDown() override {
    TServicePhoto::Shutdown();
    SimulatedIPCamera()->Release();
    SimulatedIPCamera()->Reset();
    SetIPCameraLibrarySource(nullptr);
    QFile::remove(WexoAppPath() + Q("IPCamera.ini"));
    delete CashForm;
    delete RoomStateForm;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TWexoBackgroundWorker::CleanBackgroundWork();
    TWexoBackgroundWorker::SetPause({});
    ModuleRegistry().Clear();
    TCashPrintBehavior::SetPrintOutput({});
    TCashForm::WorkerDialog() = [](TInputWorkerForm& f) { return f.exec() == QDialog::Accepted; };
    SetNoPrinterPdfFolder(QString());
    ModuleRegistry().Empty<TCashierHost>();
    ModuleRegistry().Empty<TRoomBoardCashier>();
    if (TBillSession* bill = CurrentBillSession()) bill->Context().Reset();
    for (const auto& [id, value] : FShopValues)
      if (value != u"<none>") SetShopParameter(id, value);
    TReceptionTest::TearDown();
  }

  // One workstation's callback channel of the server.
  std::unique_ptr<TDSClientCallbackChannelManager> Workstation(const QString& id, std::atomic<int>& count,
                                                               bool board) {
    auto channel = std::make_unique<TDSClientCallbackChannelManager>();
    channel->ChannelName = Channel();
    channel->DSHostname = Q("127.0.0.1");
    channel->DSPort = QString::number(FFixture->Server().Port());
    channel->UserName = FFixture->Server().User();
    channel->Password = FFixture->Server().Password();
    channel->ManagerId = id;
    channel->PollWaitMs = 500;
    EXPECT_TRUE(channel->RegisterCallback(id + Q("-cb"), new TRoomsChangedCount(count, board)));
    return channel;
  }
  static TTileFace Tile(TRoomBoardForm* board, const QString& caption) {
    const int i = board->lvRoom->IndexOf(caption);
    return i < 0 ? TTileFace() : board->lvRoom->Face(i);
  }
  // Every text of the tile, joined.
  static QString TileText(TRoomBoardForm* board, const QString& caption) {
    const TTileFace f = Tile(board, caption);
    return QStringList{f.State, f.Extra, f.StateLine, f.Counter}.join(u'|');
  }
  static bool Settled(TRoomBoardForm* board) {
    return QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() > 0; }, 20000);
  }
  static int Count(const QString& sql) { return One(sql).toInt(); }
  static QString Text(TClientDataSet* ds, const char* field) { return ds->FieldByName(Q(field))->AsString(); }
  // The goods page's row whose name column reads the name.
  static QModelIndex GoodsRow(QTableView* grid, const QString& name) {
    QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
      for (int c = 0; c < m->columnCount(); ++c)
        if (m->data(m->index(r, c)).toString() == name) return m->index(r, c);
    return {};
  }
  // The rotation queue's next technician of the job title (the queue in
  // turn order, those who may work); his job number.
  static QString NextInQueue(const QString& headship) {
    TClientDataSet queue;
    queue.SetData(TWorkerQueueRuleClient().GetVByNormalByShopIDByHeadShip(Q("001"), headship));
    if (queue.RecordCount() == 0) return QString();
    queue.First();
    return One(Q("SELECT F_ID FROM T_WORKER WHERE F_ARCHIVESID = '%1'").arg(Text(&queue, "F_WORKERID")));
  }

  // The README's first bill (steps 1 to 5) as the operator logs in: a bill
  // opened on the free room of the board, a foot bath with the rotation
  // queue's next technician and a tea by its typed number, saved with F6
  // pressed in the goods field, reopened, its services ended, and checked
  // out in cash with F4 pressed in the goods field; the room turns free
  // again and the checkout is the operator's.
  void ReadmeBill(TRoomBoardForm* board, const QString& user, const QString& password, const QString& room) {
    TDialogAnswerer answers;
    // The login as the login window makes it.
    QString message;
    UserPopedom.clear();
    ASSERT_TRUE(TUserRuleClient().Login(user, password, message, UserPopedom, UserShopID))
        << message.toStdString();
    LoginUserName = user;

    // 1. A free room of the board opens the cashier on a new bill.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !board->IsRefreshing() && Tile(board, room).State == u"空闲"; }, 20000));
    board->lvRoom->SetSelectedIndex(board->lvRoom->IndexOf(room));
    board->bbtnEdit->click();
    ASSERT_TRUE(CashForm);
    ASSERT_TRUE(CashForm->isVisible());
    ASSERT_TRUE(CashForm->pgItem->isEnabled());
    ASSERT_TRUE(CashForm->grdDetail->isEnabled());

    // 2. 足浴 double-clicked; its technician typed into the entry.
    const QString job = NextInQueue(Q("D1"));
    ASSERT_FALSE(job.isEmpty());
    TCashForm::WorkerDialog() = [&](TInputWorkerForm& f) {
      f.show();
      f.edtWorkerID->setText(job);
      f.FieldEntered();
      f.bbtnSave->click();
      return f.IsSaved;
    };
    const QModelIndex foot = GoodsRow(CashForm->grdGoods, Q("足浴"));
    ASSERT_TRUE(foot.isValid());
    const QPoint at = CashForm->grdGoods->visualRect(foot).center();
    QTest::mouseClick(CashForm->grdGoods->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(CashForm->grdGoods->viewport(), Qt::LeftButton, {}, at);
    TClientDataSet* lines = CurrentBillSession()->cdsConsume;
    ASSERT_EQ(lines->RecordCount(), 1);

    // 3. 008 and Enter in the goods field, then F6 from the same field.
    QTest::keyClicks(CashForm->edtGoodsID, Q("008"));
    QTest::keyClick(CashForm->edtGoodsID, Qt::Key_Return);
    ASSERT_EQ(lines->RecordCount(), 2);
    EXPECT_EQ(CashForm->lblTotal->text(), Q("应收: 118.00  总消费: 118.00"));
    EXPECT_EQ(CashForm->lblGatheringValue->text(), Q("0.00"));
    QTest::keyClick(CashForm->edtGoodsID, Qt::Key_F6);
    const QString bill =
        One(Q("SELECT F_ID FROM T_RECEIVE WHERE F_ROOMID = '001-R%1' AND F_CHECKOUTID IS NULL").arg(room));
    ASSERT_NE(bill, Q("<none>")) << answers.Texts().join(u'|').toStdString();
    EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = '%1'").arg(bill)), 2);
    ASSERT_TRUE(CashForm);
    EXPECT_NE(CashForm->ReceiveID(), bill);  // on with a new, empty bill
    CashForm->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !board->IsRefreshing() && Tile(board, room).State != u"空闲"; }, 20000));

    // 4. Reopened from the board; every service ended.
    board->lvRoom->SetSelectedIndex(board->lvRoom->IndexOf(room));
    board->bbtnEdit->click();
    ASSERT_TRUE(CashForm);
    ASSERT_EQ(CashForm->ReceiveID(), bill);
    EXPECT_EQ(CashForm->lblTotal->text(), Q("应收: 118.00  总消费: 118.00"));
    SaveScreenshot(CashForm, Q("readme_bill_total_") + room);
    QAction* allDone = CashForm->pmConsume->findChild<QAction*>(Q("pmiAllDone"));
    ASSERT_TRUE(allDone);
    allDone->trigger();
    for (lines->First(); !lines->Eof(); lines->Next())
      EXPECT_FALSE(lines->FieldByName(Q("F_ENDDATETIME"))->IsNull());

    // 5. F4 from the goods field: 200 handed over, 82 change, 结账 and 是.
    QString changeShown;
    TPaymentEntryAnswer pay([&](TInputCheckOuTForm& form) {
      form.edtGathering->selectAll();
      QTest::keyClicks(form.edtGathering, Q("200"));
      changeShown = form.lblChange->text();
    });
    answers.Answer(ID::YES);
    CashForm->edtGoodsID->setFocus();
    QTest::keyClick(CashForm->edtGoodsID, Qt::Key_F4);
    ASSERT_TRUE(pay.Paid());
    EXPECT_EQ(changeShown, Q("82"));
    const QString check = One(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = '%1'").arg(bill));
    ASSERT_NE(check, Q("<none>"));
    EXPECT_FALSE(check.isEmpty());
    EXPECT_EQ(One(Q("SELECT F_USERID FROM T_CHECKOUT WHERE F_ID = '%1'").arg(check)), user);
    EXPECT_EQ(answers.Texts(), (QStringList{Q("确定用【 现金118 】结帐吗？")}));
    EXPECT_EQ(BoardState(Q("001-R") + room).section(u'|', 0, 0), Q("空闲"));
    if (CashForm) CashForm->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TCashForm::WorkerDialog() = [](TInputWorkerForm& f) { return f.exec() == QDialog::Accepted; };
  }

  QList<QPair<QString, QString>> FShopValues;
  QString FPdfFolder;
};
