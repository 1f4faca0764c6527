// The first bill of the demo shop, end to end against the in-process
// server: a bill opened on a free room from the room board, a foot bath
// from the goods page with the rotation queue's next technician, a tea by
// its typed number, saved, reopened from the board, its services ended and
// checked out in cash with change through the payment entry, as the
// README walks it. Afterwards the room waits for
// cleaning on both workstations' boards, the checkout tables, the rotation
// statistics and the change log hold the bill, and the receipt (a PDF, the
// test computer having no printer) reads the lines, total, gathering and
// change, and names the room by its number. The camera's trail of the
// checkout reaches the simulated camera, held meanwhile, in order, and its
// picture the picture server and "当日单子". Screenshots of the window, the
// payment entry and the receipt.
#include "tests/cashier/first_bill_fixture.h"
#include "checkout/bill_session.h"

namespace {

class FirstBill : public TFirstBillTest {};

}  // namespace

TEST_F(FirstBill, FromTheBoardToThePrintedReceipt) {
  TDialogAnswerer answers;
  std::atomic<int> callsHere{0}, callsThere{0};
  auto here = Workstation(Q("first-bill-a"), callsHere, true);
  auto there = Workstation(Q("first-bill-b"), callsThere, false);

  // 1. The board: room 108 is free; 开单 opens the cashier on a new bill.
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(board);
  ASSERT_TRUE(Settled(board));
  ASSERT_EQ(Tile(board, Q("108")).State, Q("空闲"));
  board->lvRoom->SetSelectedIndex(board->lvRoom->IndexOf(Q("108")));
  board->bbtnEdit->click();
  ASSERT_TRUE(CashForm);
  ASSERT_TRUE(CashForm->isVisible());
  EXPECT_EQ(Text(CurrentBillSession()->cdsReceive, "F_ROOMID"), Q("001-R108"));

  // 2. A foot bath from the goods page: the technician entry opens on the
  // new line and takes the rotation queue's next technician.
  const QString job = NextInQueue(Q("D1"));
  ASSERT_FALSE(job.isEmpty());
  const QString archive = One(Q("SELECT F_ARCHIVESID FROM T_WORKER WHERE F_ID = '%1'").arg(job));
  int technicianDialogs = 0;
  TCashForm::WorkerDialog() = [&](TInputWorkerForm& f) {
    ++technicianDialogs;
    f.show();
    f.edtWorkerID->setText(job);
    f.FieldEntered();
    SaveScreenshot(&f, Q("first_bill_technician"));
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
  EXPECT_EQ(Text(lines, "F_GOODSID"), Q("D001"));
  EXPECT_EQ(technicianDialogs, 1);
  ASSERT_TRUE(CurrentBillSession()->cdsConsumeWorker->Locate(Q("F_WORKERID"), Variant(archive))) << archive.toStdString();

  // 3. A tea by its typed number.
  CashForm->edtGoodsID->setText(Q("008"));
  QTest::keyClick(CashForm->edtGoodsID, Qt::Key_Return);
  ASSERT_EQ(lines->RecordCount(), 2);
  EXPECT_TRUE(lines->Locate(Q("F_GOODSID"), Variant(Q("D008"))));
  EXPECT_EQ(technicianDialogs, 1);  // the tea takes no technician

  // 4. Saved: the bill and its lines are on the server, the board shows the
  // room in use.
  CashForm->bbtnSave->click();
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  const QString bill = One(Q("SELECT F_ID FROM T_RECEIVE WHERE F_ROOMID = '001-R108' AND F_CHECKOUTID IS NULL"));
  ASSERT_NE(bill, Q("<none>"));
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = '%1'").arg(bill)), 2);
  EXPECT_EQ(One(Q("SELECT F_WORKERID FROM T_CONSUMEWORKER WHERE F_RECEIVEID = '%1'").arg(bill)), archive);
  if (CashForm && CashForm->isVisible()) CashForm->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Tile(board, Q("108")).State != u"空闲" && !board->IsRefreshing(); }, 20000))
      << Tile(board, Q("108")).State.toStdString();

  // 5. Reopened from the board: the saved bill with its two lines.
  board->lvRoom->SetSelectedIndex(board->lvRoom->IndexOf(Q("108")));
  board->bbtnEdit->click();
  ASSERT_TRUE(CashForm);
  ASSERT_EQ(CashForm->ReceiveID(), bill);
  ASSERT_EQ(lines->RecordCount(), 2);
  EXPECT_EQ(CurrentBillSession()->cdsConsumeWorker->RecordCount(), 1);
  // The services are done: 完成所有项目 of the line menu ends every line.
  QAction* allDone = CashForm->pmConsume->findChild<QAction*>(Q("pmiAllDone"));
  ASSERT_TRUE(allDone);
  allDone->trigger();
  for (lines->First(); !lines->Eof(); lines->Next()) EXPECT_FALSE(lines->FieldByName(Q("F_ENDDATETIME"))->IsNull());
  SaveScreenshot(CashForm, Q("first_bill_cash_form"));

  // 6. 现金F4: the payment entry takes 200 for the bill of 118; 82 change.
  QString printedPdf;
  TCashPrintBehavior::SetPrintOutput([&](TReport& report, int copies, bool collate) {
    if (ResolvePrinterName(report.PrinterName).isEmpty()) {
      report.Print(copies, collate);
      printedPdf = LastNoPrinterPdf();
    } else {  // a test computer with a printer keeps its paper
      printedPdf = FPdfFolder + Q("/receipt.pdf");
      QDir().mkpath(FPdfFolder);
      report.ExportPdf(printedPdf);
    }
    TReportPreviewForm preview(report);
    preview.resize(520, 720);
    preview.show();
    preview.Preview()->PrepareAndShow();
    SaveScreenshot(&preview, Q("first_bill_receipt_preview"));
  });
  QString consumeShown, changeShown;
  TPaymentEntryAnswer pay([&](TInputCheckOuTForm& form) {
    consumeShown = form.dbeConsume->text();
    form.chkCheckOutPrint->setChecked(true);
    form.edtGathering->selectAll();
    QTest::keyClicks(form.edtGathering, Q("200"));
    changeShown = form.lblChange->text();
    SaveScreenshot(&form, Q("first_bill_payment_entry"));
  });
  // The camera service online with its library held: the checkout does
  // not wait for it.
  QTemporaryDir pictureStore;
  TPictureServer pictures;
  ASSERT_TRUE(pictures.Start(pictureStore.path(), Q("127.0.0.1"), 0, 0));
  QTcpServer camera;
  ASSERT_TRUE(camera.listen(QHostAddress::LocalHost, 0));
  {
    TIniFile ini(WexoAppPath() + Q("IPCamera.ini"));
    ini.WriteString(Q("Device"), Q("Enable"), Q("1"));
    ini.WriteString(Q("Device"), Q("IPAddress"), Q("127.0.0.1"));
    ini.WriteInteger(Q("Device"), Q("Port"), camera.serverPort());
    ini.WriteString(Q("Device"), Q("JPGDir"), pictureStore.filePath(Q("Capture")));
    ini.WriteString(Q("Server"), Q("Address"), Q("127.0.0.1"));
    ini.WriteInteger(Q("Server"), Q("Port1"), pictures.UploadPort());
    ini.WriteInteger(Q("Server"), Q("Port2"), pictures.ViewPort());
  }
  SetIPCameraLibrarySource([] { return std::shared_ptr<TIPCameraLibrary>(SimulatedIPCamera(), [](TIPCameraLibrary*) {}); });
  TServicePhoto::Startup();
  ASSERT_TRUE(TServicePhoto::IsOnLine());
  SimulatedIPCamera()->Hold();
  // The payment confirmed.
  answers.Answer(ID::YES);
  CashForm->bbtnCheckOut->click();
  ASSERT_TRUE(pay.Paid());
  EXPECT_EQ(consumeShown, Q("118"));
  EXPECT_EQ(changeShown, Q("82"));
  EXPECT_EQ(answers.Texts(), (QStringList{Q("确定用【 现金118 】结帐吗？")}));

  // 7. The checkout tables hold the bill.
  const QString check = One(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = '%1'").arg(bill));
  ASSERT_NE(check, Q("<none>"));
  ASSERT_FALSE(check.isEmpty());
  EXPECT_EQ(One(Q("SELECT F_TYPE || '|' || F_RECEIVEID FROM T_CHECKOUT WHERE F_ID = '%1'").arg(check)), Q("现金|") + bill);
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_GATHERINGSUM FROM T_CHECKOUT WHERE F_ID = '%1'").arg(check)).toDouble(), 118);
  EXPECT_EQ(One(Q("SELECT F_TYPE || '|' || F_GATHERING FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1'").arg(check)).left(6),
            Q("现金|118"));
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = '%1' AND F_ENDDATETIME IS NOT NULL").arg(bill)), 2);
  // The packet named only tables of the checkout's twelve.
  const QStringList twelve{Q("T_CHECKOUT"), Q("T_BathAmount"),  Q("T_RECEIVE"),  Q("T_CONSUME"),
                           Q("T_CLIENT"),   Q("T_MEMBERBYTIME"), Q("T_TICKET"),   Q("T_WEIXINPAY"),
                           Q("T_CREDIT"),   Q("T_CHECKOUTPAYMENT"), Q("T_SYN_BUSINESS_M"), Q("T_MONEYLOG")};
  ASSERT_TRUE(CashForm);
  const QStringList sent = SaveAllPacketTables(CashForm->Pipeline().LastPacket());
  EXPECT_TRUE(sent.contains(Q("T_CHECKOUT")) && sent.contains(Q("T_RECEIVE")) && sent.contains(Q("T_CHECKOUTPAYMENT")))
      << sent.join(u',').toStdString();
  for (const QString& table : sent) EXPECT_TRUE(twelve.contains(table)) << table.toStdString();

  // The camera's trail reaches the library once it is let go, in order;
  // the picture is on the picture server and "当日单子" shows the bill with it.
  EXPECT_EQ(SimulatedIPCamera()->Calls(), QStringList{Q("Begin")});
  SimulatedIPCamera()->Release();
  ASSERT_TRUE(QTest::qWaitFor([] { return SimulatedIPCamera()->Uploaded() == 1; }, 20000));
  EXPECT_EQ(SimulatedIPCamera()->Calls(), (QStringList{Q("Begin"), Q("TakeOne"), Q("SetKeyID(-1,结账,-1,-1)"),
                                                      Q("SetKeyID(%1,-1,-1,-1)").arg(check), Q("EndNew(1)")}));
  {
    TCaptureForm viewer;
    viewer.SetMode(2);
    viewer.BuildDBText(10);
    ASSERT_TRUE(viewer.cdsRecords->Locate(Q("F_KeyID"), Variant(check)));
    EXPECT_EQ(viewer.cdsRecords->FieldByName(Q("F_Type"))->AsString(), Q("结账"));
    viewer.ShowRecord(check, Q("结账"));
    EXPECT_EQ(viewer.Pictures.size(), 1u);
  }
  TServicePhoto::Shutdown();

  // 8. The technician's turn in the rotation statistics, the change log.
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_WORKERQUEUESTATISTICS s JOIN T_CONSUMEWORKER w ON w.F_ID = s.F_CONSUMEWORKERID "
                    "WHERE w.F_RECEIVEID = '%1' AND w.F_WORKERID = '%2'").arg(bill, archive)),
            1);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return Count(Q("SELECT COUNT(*) FROM T_DATAUPLOADLOG WHERE F_TABLENAME = 'T_CHECKOUT' AND F_KEYID = '%1'").arg(check)) > 0;
      },
      20000));

  // 9. The room waits for cleaning: this workstation's board refreshes on
  // callback "1", the other workstation reads the board it would show.
  EXPECT_TRUE(QTest::qWaitFor([&] { return callsThere > 0 && callsHere > 0; }, 20000));
  EXPECT_EQ(BoardState(Q("001-R108")), Q("空闲|待清扫"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return TileText(board, Q("108")).contains(u"待清扫"); }, 20000))
      << TileText(board, Q("108")).toStdString();
  SaveScreenshot(board, Q("first_bill_board_after_checkout"));

  // 10. The receipt.
  ASSERT_FALSE(printedPdf.isEmpty());
  ASSERT_TRUE(QFile::exists(printedPdf)) << printedPdf.toStdString();
  EXPECT_TRUE(printedPdf.startsWith(FPdfFolder + u'/')) << printedPdf.toStdString();
  QProcess text;
  text.start(Q("pdftotext"), {Q("-layout"), printedPdf, Q("-")});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString receipt = QString::fromUtf8(text.readAllStandardOutput());
  for (const char* part : {"足浴", "绿茶", "118", "200", "82", "108"})
    EXPECT_TRUE(receipt.contains(Q(part))) << part << "\n" << receipt.toStdString();
  // The room as the guest knows it, not its key.
  EXPECT_FALSE(receipt.contains(Q("001-R108"))) << receipt.toStdString();

  here->UnregisterCallback(Q("first-bill-a-cb"));
  there->UnregisterCallback(Q("first-bill-b-cb"));
}
