// The roads a cashier walks every day, through the real windows against the
// in-process server with the demo shop, on SQLite and on PostgreSQL alike.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <atomic>

#include "appserver/method_rights.h"
#include "checkout/bill_session.h"
#include "foundation/shared/wexo_background_worker.h"
#include "goods/forms/stock_in_detail_edit_form.h"
#include "goods/stock_note_editor.h"
#include "mainwindow/day_lock_form.h"
#include "members/forms/member_amply_form.h"
#include "members/member_amply.h"
#include "monitors/forms/monitors_module.h"
#include "monitors/forms/room_state_for_monitor_form.h"
#include "proxies/frontdesk/room_call_rule_client.h"
#include "proxies/members/day_lock_rule_client.h"
#include "proxies/members/system_rule_client.h"
#include "proxies/staff/storage_rule_client.h"
#include "reception/destine_form.h"
#include "reports/consume_detail_report_form.h"
#include "reports/goods_sale_report_form.h"
#include "reports/worker_sale_report_form.h"
#include "serverlink/notice_bus.h"
#include "storedvalue/forms/supplement_edit_form.h"
#include "tests/cashier/card_checkout_road.h"
#include "tests/roads/roads_fixture.h"

namespace {

const struct TAccount {
  const char16_t* user;
  const char* password;
  const char* room;
} kAccounts[] = {{u"收银员", "cashier-pw", "109"}, {u"管理员", "admin-pw", "110"}};

// A recharge of the member in the recharge window, the money typed where
// the operator may change it; the money the member's balance grew by (what
// the window showed as the stored value) and the money paid.
struct TRecharged {
  double stored, paid;
};
TRecharged Recharge(const QString& aMember, const QString& aMoney) {
  TDialogAnswerer answers;
  ComputerShopID = Q("001");
  TSupplementEdiTForm form;
  form.show();
  // The number as the card reader gives it.
  form.edtID->setText(aMember);
  EXPECT_TRUE(form.CheckMember(true)) << answers.Texts().join(u'\n').toStdString();
  // The member's card type, the money handed over and, where the card type
  // does not work it out, the stored value as much.
  const QString type = TBoardTest::One(Q("SELECT F_CARDTYPEID FROM T_CLIENT WHERE F_ID = '%1'").arg(aMember));
  form.dbcbCardType->setCurrentIndex(form.dbcbCardType->findData(type));
  EXPECT_GE(form.dbcbCardType->currentIndex(), 0) << type.toStdString();
  if (!form.dbedtMoney->isReadOnly()) {
    form.dbedtMoney->setText(aMoney);
    form.MoneyEntered();
  }
  if (form.dbedtCanCostMoney->text().isEmpty()) form.dbedtCanCostMoney->setText(form.dbedtMoney->text());
  form.cbAutoPrint->setChecked(false);
  const TRecharged done{form.dbedtCanCostMoney->text().toDouble(), form.dbedtMoney->text().toDouble()};
  answers.Answer(ID::YES);
  form.SaveClick();
  EXPECT_TRUE(form.Saved()) << answers.Texts().join(u'\n').toStdString();
  return done;
}

// A free room of the board without a reservation, other than those the
// day's bills take; empty when there is none.
QString FreeRoom(TRoomBoardForm* aBoard) {
  for (int i = 0; i < aBoard->lvRoom->Count(); ++i) {
    const QString caption = aBoard->lvRoom->Caption(i);
    const TTileFace face = aBoard->lvRoom->Face(i);
    if (face.State == u"空闲" && face.Destine.isEmpty() &&
        !QStringList{Q("108"), Q("109"), Q("110")}.contains(caption))
      return caption;
  }
  return QString();
}

}  // namespace

// The cashier's and the administrator's day: each logs in, walks the
// README's first bill, recharges a member and takes a member's bill from
// his stored value; the hand-over of the operator's shift holds his bills
// and his recharge, and nobody else's.
TEST_P(ShopRoads, TheDayOfTheCashierAndOfTheAdministrator) {
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(board);
  ASSERT_TRUE(Settled(board));
  QDir(FFixture->Folder()).mkpath(Q("Report"));
  for (const QString& t : QDir(TestReportDir()).entryList({Q("*.frf")}, QDir::Files))
    QFile::copy(TestReportDir() + u'/' + t, FFixture->Folder() + Q("/Report/") + t);
  const QDateTime dayStart = QDateTime::currentDateTime().addSecs(-1);
  double paidByBoth = 0;
  for (const TAccount& a : kAccounts) {
    const QString user = QString::fromUtf16(a.user);
    SCOPED_TRACE(user.toStdString());
    // The cashier as the fixture installs it (the card road takes it out).
    ModuleRegistry().Clear();
    RegisterCheckoutModule(ModuleRegistry());
    InstallCashier(ModuleRegistry());
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    ReadmeBill(board, user, Q(a.password), Q(a.room));
    if (HasFatalFailure()) return;

    // The recharge: the balance, the recharge row and its balance log.
    const double before = One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'M102'")).toDouble();
    const auto [stored, paid] = Recharge(Q("M102"), Q("300"));
    EXPECT_GE(stored, paid);
    paidByBoth += paid;
    EXPECT_DOUBLE_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'M102'")).toDouble(),
                     before + stored);
    const QString recharge = One(Q("SELECT F_ID FROM T_SUPPLEMENT WHERE F_CLIENTID = 'M102' AND F_USERID = "
                                   "'%1' ORDER BY F_DATETIME DESC")
                                     .arg(user));
    ASSERT_NE(recharge, Q("<none>"));
    EXPECT_DOUBLE_EQ(One(Q("SELECT F_MONEY FROM T_SUPPLEMENT WHERE F_ID = '%1'").arg(recharge)).toDouble(),
                     paid);
    EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_KEYID = '%1'").arg(recharge)), Q("1"));

    // A member's bill from his stored value, the rest in cash.
    TCardCheckoutRoad card;
    card.Walk(false);
    if (HasFatalFailure()) return;
    EXPECT_EQ(One(Q("SELECT c.F_USERID FROM T_CHECKOUT c JOIN T_RECEIVE r ON r.F_CHECKOUTID = c.F_ID WHERE "
                    "r.F_ID = '%1'")
                      .arg(card.FBill)),
              user);

    // The hand-over of the shift.
    TWorkerSaleReporTForm w;
    w.SetPrintModal(cHandOverReport);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 20000));
    EXPECT_EQ(w.dblcehUser->currentText(), user);
    w.dbdtehStart->setDateTime(start);
    w.dbdtehEnd->setDateTime(QDateTime::currentDateTime().addSecs(3600));
    w.bbtnRefsh->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 20000));
    TClientDataSet* m = w.cdsMain();
    ASSERT_TRUE(m->Active());
    ASSERT_GT(m->RecordCount(), 0);
    m->First();
    EXPECT_EQ(m->FieldByName(Q("F_CONSUME"))->AsCurrency(), Currency(118 + 58));
    EXPECT_EQ(m->FieldByName(Q("F_CARDSALESUM"))->AsCurrency(), Currency(int(paid)));
  }

  // Three reports of the day hold its bills: the lines of the
  // administrator's checkout, the teas sold on both bills, the day's takings.
  const QString check =
      One(Q("SELECT r.F_CHECKOUTID FROM T_RECEIVE r JOIN T_CHECKOUT c ON c.F_ID = r.F_CHECKOUTID "
            "WHERE r.F_ROOMID = '001-R110' AND c.F_USERID = '管理员'"));
  ASSERT_NE(check, Q("<none>"));
  const QDateTime from = dayStart, to = QDateTime::currentDateTime().addSecs(3600);
  {
    TConsumeDetailReporTForm w;
    w.dbdtehStart->setDateTime(from);
    w.dbdtehEnd->setDateTime(to);
    w.edtCheckOutID->setText(check);
    w.bbtnSearchClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 20000));
    TClientDataSet* d = w.cdsConsume();
    ASSERT_TRUE(d->Active());
    EXPECT_EQ(d->RecordCount(), 2);
    EXPECT_TRUE(d->Locate(Q("F_GOODSID"), Variant(Q("D001"))));
    EXPECT_TRUE(d->Locate(Q("F_GOODSID"), Variant(Q("D008"))));
    EXPECT_TRUE(w.FooterText().startsWith(Q("合计:2    金额:118.00"))) << w.FooterText().toStdString();
  }
  {
    TGoodsSaleReporTForm w;
    w.dbdtehStart->setDateTime(from);
    w.dbdtehEnd->setDateTime(to);
    w.cbShowAllNoCheckout->setChecked(false);
    w.SetShowType(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 20000));
    TClientDataSet* d = w.cdsGoodsSaleDetail();
    ASSERT_TRUE(d->Active());
    int teas = 0;
    for (d->First(); !d->Eof(); d->Next())
      if (d->FieldByName(Q("F_GOODSID"))->AsString() == u"D008") ++teas;
    EXPECT_EQ(teas, 2);
  }
  {
    TWorkerSaleReporTForm w;
    w.SetPrintModal(cTakingReport);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 20000));
    w.dbdtehStart->setDateTime(from);
    w.dbdtehEnd->setDateTime(to);
    w.bbtnRefsh->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 20000));
    TClientDataSet* m = w.cdsMain();
    ASSERT_TRUE(m->Active());
    ASSERT_GT(m->RecordCount(), 0);
    m->First();
    EXPECT_EQ(m->FieldByName(Q("F_CONSUME"))->AsCurrency(), Currency(2 * 118));
    EXPECT_EQ(m->FieldByName(Q("F_CARDSALESUM"))->AsCurrency(), Currency(int(paidByBoth)));
  }

  // The cashier may not close the day: the server refuses his session,
  // whatever his workstation lets him try.
  ShopParameter.IsUseDayReport = true;
  {
    QString message, rights, shop;
    ASSERT_TRUE(TUserRuleClient().Login(Q("收银员"), Q("cashier-pw"), message, rights, shop))
        << message.toStdString();
    TDayLockForm days;
    ASSERT_GT(days.cbbDate->count(), 0);
    const QStringList period = days.cbbDate->currentText().split(Q(" -> "));
    ASSERT_EQ(period.size(), 2);
    QString refusal;
    bool locked = false;
    try {
      locked = TDayLockRuleClient().LockData(CurrentShopID, period[0], period[1], Q("收银员"));
    } catch (const std::exception& e) {
      refusal = QString::fromUtf8(e.what());
    }
    EXPECT_FALSE(locked);
    EXPECT_TRUE(refusal.contains(MissingRightText(278))) << refusal.toStdString();
    EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_DAYLOCK WHERE F_SHOPID = '001' AND F_ISLOCKED = 1")), Q("0"));
    ASSERT_TRUE(TUserRuleClient().Login(Q("管理员"), Q("admin-pw"), message, UserPopedom, UserShopID))
        << message.toStdString();
  }

  // The administrator closes the day in progress: its bills are then in a
  // locked day, and the next day is open from the lock's end. The day ends
  // at the second the window lists, so a bill checked out earlier within that
  // second would fall in the next day: the clock moves past it first.
  QTest::qWait(1000);
  TDialogAnswerer answers;
  TDayLockForm lock;
  ASSERT_TRUE(lock.rbLock->isEnabled());
  lock.rbLock->setChecked(true);
  lock.FillList();
  ASSERT_GT(lock.cbbDate->count(), 0);
  answers.Answer(ID::YES).Answer(ID::OK);
  lock.btnEnterClick();
  ASSERT_EQ(answers.Texts().size(), 2) << answers.Texts().join(u'|').toStdString();
  EXPECT_TRUE(answers.Texts()[0].startsWith(Q("确认日结时间["))) << answers.Texts()[0].toStdString();
  EXPECT_EQ(answers.Texts()[1], Q("日结成功!"));
  EXPECT_TRUE(TDayLockRuleClient().GetCheckoutIdIsLock(CurrentShopID, check));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_DAYLOCK WHERE F_SHOPID = '001' AND F_ISLOCKED = 0 AND "
                  "F_DAYENDDATETIME IS NULL")),
            Q("1"));
}

// A bill saved on another workstation: the server's callback brings the
// board of this one up to date, and the bill opens here in the cashier.
TEST_P(ShopRoads, TheBoardAfterABillSavedOnAnotherWorkstation) {
  std::atomic<int> calls{0};
  auto here = Workstation(Q("roads-board"), calls, true);
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(board);
  ASSERT_TRUE(Settled(board));
  const QString room = FreeRoom(board);
  ASSERT_FALSE(room.isEmpty());
  const QString roomId =
      One(Q("SELECT F_ID FROM T_ROOM WHERE F_SHOWID = '%1' AND F_SHOPID = '001'").arg(room));
  const auto saved =
      OpenTestBill(Q("ROADS-B1"), roomId, QString(), {{Q("ROADS-B1-L1"), Q("D008"), QString()}});
  ASSERT_EQ(saved.first, 0) << saved.second.toStdString();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return calls > 0 && !board->IsRefreshing() && Tile(board, room).State != u"空闲"; }, 20000))
      << Tile(board, room).State.toStdString();
  board->lvRoom->SetSelectedIndex(board->lvRoom->IndexOf(room));
  board->bbtnEdit->click();
  ASSERT_TRUE(CashForm);
  EXPECT_EQ(CashForm->ReceiveID(), Q("ROADS-B1"));
  EXPECT_EQ(CurrentBillSession()->cdsConsume->RecordCount(), 1);
  CashForm->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The bill goes again, and the room is free.
  Sql(
      Q("DELETE FROM T_CONSUME WHERE F_RECEIVEID = 'ROADS-B1'; DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID "
        "= 'ROADS-B1';"
        "DELETE FROM T_RECEIVE WHERE F_ID = 'ROADS-B1'"));
  TRoomRuleClient().UpdateStateByID(u'\'' + roomId + u'\'', false);
  here->UnregisterCallback(Q("roads-board-cb"));
}

// A reservation of a free room entered in the reservation window turns up
// on the board: the room's tile shows its time.
TEST_P(ShopRoads, AReservationTurnsUpOnTheBoard) {
  TDialogAnswerer answers;
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(board);
  ASSERT_TRUE(Settled(board));
  const QString room = FreeRoom(board);
  ASSERT_FALSE(room.isEmpty());
  const QString roomId =
      One(Q("SELECT F_ID FROM T_ROOM WHERE F_SHOWID = '%1' AND F_SHOPID = '001'").arg(room));
  {
    TDestineForm form;
    form.aRoomId = roomId;
    form.SetID(QString());
    form.edtTelephone->setText(Q("13955557777"));
    form.edtName->setText(Q("预约客人"));
    form.OpenTimePanel(false);
    const TDateTime start = TDateTime::Now().IncMinute(40);
    form.dtpTimeDate->setDate(start.toQDate());
    form.cbHour->setCurrentText(start.FormatDateTime(Q("hh")));
    form.cbMinute->setCurrentText(start.FormatDateTime(Q("nn")));
    form.ConfirmTimePanel();
    form.btnSave->click();
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
    ASSERT_EQ(One(Q("SELECT F_NAME FROM T_DESTINE WHERE F_ROOMID = '%1' AND F_STATE = '正常'").arg(roomId)),
              Q("预约客人"));
    board->bbtnRefresh->click();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return !board->IsRefreshing() &&
                 Tile(board, room).Destine == start.FormatDateTime(Q("hh:nn")) + Q("约");
        },
        20000))
        << Tile(board, room).Destine.toStdString();
  }
  Sql(Q("DELETE FROM T_DESTINEWORKER WHERE F_DESTINEID IN (SELECT F_ID FROM T_DESTINE WHERE F_ROOMID = '%1');"
        "DELETE FROM T_DESTINE WHERE F_ROOMID = '%1'")
          .arg(roomId));
}

// The stock of a goods in depot 001 this month: the column of its row.
static Currency StockColumn(const QString& aGoods, const char* aColumn) {
  TClientDataSet rows;
  rows.SetData(TStorageRuleClient().GetByGoodsID1(aGoods, Q("001"), Q("001"), CurrentMonth));
  return rows.IsEmpty() ? Currency() : rows.FieldByName(QString::fromLatin1(aColumn))->AsCurrency();
}

// A stock-in note of two boxes of water, then a bill that sells a bottle,
// paid by bank card: the note books 48 into the depot's row, the bill's
// save takes one out (the shop books its take-outs as the bill is entered)
// and the checkout keeps it out.
TEST_P(ShopRoads, AStockNoteAndTheSaleThatTakesItOut) {
  TDialogAnswerer answers;
  const QString kept = One(Q("SELECT F_VALUE FROM T_SYSTEMPARAMETER WHERE F_ID = 'AutoUpdateStorageType'"));
  Sql(Q("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '1' WHERE F_ID = 'AutoUpdateStorageType'"));
  SystemParameter.AutoUpdateStorageType = 1;
  const QString month = CurrentMonth;
  CurrentMonth = TSystemRuleClient().GetCurMonthByShopId(CurrentShopID);
  const Currency in = StockColumn(Q("D012"), "F_IN"), out = StockColumn(Q("D012"), "F_OUT");
  {
    TStockInDetailEdiTForm note;
    note.HintMilliseconds = 0;
    note.chkDirectPrint->setChecked(false);
    note.SetTableName(Q("STOCKINDETAIL"));
    note.SetAutoID(-1);
    note.cbbDepot->setCurrentIndex(note.cbbDepot->findData(Q("001")));
    note.show();
    note.ChooseUnit(900102);  // D012 by the box of 24
    TClientDataSet& line = note.Note().Lines();
    if (line.State() == dsBrowse) line.Edit();
    line.FieldByName(Q("F_UNITAMOUNT"))->SetAsString(Q("2"));
    line.Post();
    ASSERT_TRUE(note.Save()) << answers.Texts().join(u'|').toStdString();
  }
  EXPECT_EQ(StockColumn(Q("D012"), "F_IN"), in + Currency(48));

  // The bottle sold on room 108, saved, and paid in cash.
  RequireService<TRoomBoardCashier>().OpenCashForm(QString(), Q("001-R108"), QString());
  ASSERT_TRUE(CashForm);
  QTest::keyClicks(CashForm->edtGoodsID, Q("012"));
  QTest::keyClick(CashForm->edtGoodsID, Qt::Key_Return);
  ASSERT_EQ(CurrentBillSession()->cdsConsume->RecordCount(), 1);
  EXPECT_EQ(CurrentBillSession()->cdsConsume->FieldByName(Q("F_GOODSID"))->AsString(), Q("D012"));
  QTest::keyClick(CashForm->edtGoodsID, Qt::Key_F6);
  const QString bill =
      One(Q("SELECT F_ID FROM T_RECEIVE WHERE F_ROOMID = '001-R108' AND F_CHECKOUTID IS NULL"));
  ASSERT_NE(bill, Q("<none>")) << answers.Texts().join(u'|').toStdString();
  EXPECT_EQ(StockColumn(Q("D012"), "F_OUT"), out + Currency(1));
  CashForm->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  RequireService<TRoomBoardCashier>().OpenCashForm(bill, Q("001-R108"), QString());
  ASSERT_TRUE(CashForm);
  ASSERT_EQ(CashForm->ReceiveID(), bill);
  QAction* allDone = CashForm->pmConsume->findChild<QAction*>(Q("pmiAllDone"));
  ASSERT_TRUE(allDone);
  allDone->trigger();
  // Paid by bank card (银行卡&B) through the payment entry.
  TPaymentEntryAnswer pay;
  answers.Answer(ID::YES);
  CashForm->bbtnCheckoutByBank->click();
  ASSERT_TRUE(pay.Paid()) << answers.Texts().join(u'|').toStdString();
  const QString check = One(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = '%1'").arg(bill));
  ASSERT_NE(check, Q("<none>"));
  EXPECT_EQ(Sorted(Q("SELECT F_TYPE FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1'").arg(check)),
            QStringList{Q("银行卡")});
  EXPECT_EQ(StockColumn(Q("D012"), "F_OUT"), out + Currency(1));
  if (CashForm) CashForm->close();
  Sql(Q("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '%1' WHERE F_ID = 'AutoUpdateStorageType'").arg(kept));
  CurrentMonth = month;
}

// The member overview (会员中心 → 综合历程): the arrears page of a member in
// arrears; the timed-item pages of a member of a timed card type, who has
// just recharged: his remaining items and those his recharge bought.
TEST_P(ShopRoads, TheMemberOverviewWithItsArrearsAndTimedItems) {
  const QString timed =
      One(Q("SELECT t.F_MEMBERID FROM T_MEMBERBYTIME t JOIN T_CLIENT c ON c.F_ID = t.F_MEMBERID "
            "WHERE t.F_STATE = '正常' AND c.F_STATE = '正常' ORDER BY t.F_MEMBERID"));
  ASSERT_NE(timed, Q("<none>"));
  Recharge(timed, Q("300"));
  const QString recharge =
      One(Q("SELECT F_ID FROM T_SUPPLEMENT WHERE F_CLIENTID = '%1' ORDER BY F_DATETIME DESC").arg(timed));
  ASSERT_NE(recharge, Q("<none>"));
  const QString bought =
      One(Q("SELECT F_GOODSID FROM T_SUPPLEMENTBYTIME WHERE F_SUPPLEMENTID = '%1'").arg(recharge));
  ASSERT_NE(bought, Q("<none>")) << "the recharge bought no timed item";
  const struct {
    QString member;
    int page;
    const char* field;
    QString value;
  } pages[] = {{Q("M103"), MemberAmply::MsgArrearage, "F_ID", Q("001-SA1")},
               {timed, MemberAmply::MsgMemberByTime, "F_GOODSID", Q("D001")},
               {timed, MemberAmply::MsgSupplementByTime, "F_SUPPLEMENTID", recharge}};
  TDialogAnswerer answers;
  for (const auto& p : pages) {
    SCOPED_TRACE((p.member + u'/' + QString::number(p.page)).toStdString());
    TMemberAmplyForm form;
    form.resize(1024, 768);
    form.show();
    form.edtID->setText(p.member);
    form.edtIDExit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 20000));
    EXPECT_EQ(form.Header.at(Q("F_NAME"))->text(),
              One(Q("SELECT F_NAME FROM T_CLIENT WHERE F_ID = '%1'").arg(p.member)));
    TClientDataSet& rows = form.DataSet(p.page);
    ASSERT_TRUE(rows.Active());
    EXPECT_TRUE(rows.Locate(QString::fromLatin1(p.field), Variant(p.value))) << rows.RecordCount();
  }
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

// The room wall screen shows the shop's rooms, and a bill saved since
// turns up on it after the rooms' notice.
TEST_P(ShopRoads, TheWallScreenFollowsTheBills) {
  ShopParameter.IsUseWorkerQueue = true;
  TMonitorForm::SetDisplayList([] {
    return std::vector<QRect>{QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};
  });
  QDir(FFixture->Folder()).mkpath(Q("BackgroundGridini"));
  QDir(FFixture->Folder()).mkpath(Q("GridIni"));
  RegisterMonitorsModule(ModuleRegistry());
  ASSERT_TRUE(ModuleRegistry().RunCommand(Q("mmiRoomForMonitors"), nullptr));
  TRoomStateForMonitorForm* f = RoomStateForMonitorForm;
  ASSERT_TRUE(f);
  ASSERT_TRUE(
      QTest::qWaitFor([f] { return f->Data().IsCanLoadDataSource && !f->RoomTiles().empty(); }, 20000));
  EXPECT_EQ(f->RoomTiles().size(), size_t(Count(Q("SELECT COUNT(*) FROM T_ROOM WHERE F_SHOPID = '001'"))));
  const auto state = [f](const QString& aRoom) {
    for (const TRoomTile& t : f->RoomTiles())
      if (t.Room.RoomId == aRoom) return t.Room.State;
    return Q("<none>");
  };
  QString room;
  for (const TRoomTile& t : f->RoomTiles())
    if (t.Room.State == u"空闲" &&
        !QStringList{Q("001-R108"), Q("001-R109"), Q("001-R110")}.contains(t.Room.RoomId)) {
      room = t.Room.RoomId;
      break;
    }
  ASSERT_FALSE(room.isEmpty());
  const auto saved = OpenTestBill(Q("ROADS-W1"), room, QString(), {{Q("ROADS-W1-L1"), Q("D008"), QString()}});
  ASSERT_EQ(saved.first, 0) << saved.second.toStdString();
  TWexoBackgroundWorker::GetJsonRoomData();
  TRoomCallRuleClient().AsyncNotifyGenerateRoom(Q("001"));
  TWexoBackgroundWorker::GetJsonRoomData();
  TWexoWindowMessage notice(WM_ROOMSTATE_REFRESH);
  QCoreApplication::sendEvent(f, &notice);
  EXPECT_TRUE(QTest::qWaitFor([&] { return state(room) != u"空闲"; }, 20000)) << state(room).toStdString();
  delete RoomStateForMonitorForm;
  TMonitorForm::SetDisplayList({});
  QDir(FFixture->Folder() + Q("/BackgroundGridini")).removeRecursively();
  Sql(Q(
      "DELETE FROM T_CONSUME WHERE F_RECEIVEID = 'ROADS-W1'; DELETE FROM T_RECEIVE WHERE F_ID = 'ROADS-W1'"));
  TRoomRuleClient().UpdateStateByID(u'\'' + room + u'\'', false);
}

INSTANTIATE_TEST_SUITE_P(SQLite, ShopRoads, ::testing::Values(TSqlDialect::Kind::SQLite), KindName);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, ShopRoads, ::testing::Values(TSqlDialect::Kind::PostgreSQL), KindName);
