// The road of a bill against the in-process server with the demo shop:
// bills opened on two rooms and a hand tag with lines and technicians,
// found by room, tag and group, merged for checkout, lines transferred,
// hung and restored, locked and unlocked, prepaid; after each step the rows
// and the board's room states are checked.
#include <QFile>

#include "checkout/bill_session.h"
#include "checkout/cash_base_behavior.h"
#include "foundation/app_info.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "reception/hang_receives.h"
#include "reception/receive_group.h"
#include "reception/receive_locks.h"
#include "reception/receive_merge.h"
#include "reception/receive_prepay.h"
#include "reception/receive_timing_locking_form.h"
#include "reception/receive_transfer.h"
#include "reception/reception_grid.h"
#include "serverlink/cds_dssm.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/answer_dropper.h"

namespace {

class BillRoadTest : public TReceptionTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void FromTheDoorToTheCashDesk();
  void SetUp() override {
    TReceptionTest::SetUp();
    FBill.Context().RegisterCashForm(FCash, 0);
  }
  void TearDown() override {
    Sql(QStringLiteral("DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID LIKE 'S-%'; DELETE FROM T_CONSUME WHERE F_RECEIVEID "
                       "LIKE 'S-%'; DELETE FROM T_RECEIVEPREPAY WHERE F_RECEIVEID LIKE 'S-%'; DELETE FROM T_HANGRECEIVE "
                       "WHERE F_RECEIVEID LIKE 'S-%'; DELETE FROM T_CONSUMECHANGELOG WHERE F_OLDRECEIVEID LIKE 'S-%'; "
                       "DELETE FROM T_RECEIVE WHERE F_ID LIKE 'S-%';"));
    TRoomRuleClient().UpdateStateByID(QStringLiteral("'001-R108','001-R109','001-R208','001-R209'"), false);
    Sql(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '0' WHERE F_SHOPID = '001' AND F_ID IN ('IsHandbrandLocking', "
                       "'HandBrandOverTimeOut', 'IsRecieveTimingMoneyOutnumberLocking', "
                       "'RecieveTimingMoneyOutnumberLockingMoney')"));
    TReceptionTest::TearDown();
  }
  // The room's state on the board's snapshot.
  static QString BoardState(const QString& room) {
    int guests = 0;
    TClientDataSet ds;
    ds.SetData(TRoomRuleClient().GetVByShopIDForRoomState(CurrentShopID, QString(), QString(), guests));
    return ds.Locate(QStringLiteral("F_ID"), Variant(room)) ? ds.FieldByName(QStringLiteral("F_State"))->AsString()
                                                            : QStringLiteral("<none>");
  }
  static QString StoredState(const QString& room) {
    return One(QStringLiteral("SELECT F_STATE FROM T_ROOM WHERE F_ID = '%1'").arg(room));
  }
  // Bills aFrom on room 108 and aTo on room 109 with a line each, and
  // aTransfer from 108 to 109 ready to run.
  void ReadyTransfer(TReceiveTransfer& aTransfer, const QString& aFrom, const QString& aTo) {
    for (const auto& [bill, room] : {std::pair{aFrom, QStringLiteral("001-R108")}, std::pair{aTo, QStringLiteral("001-R109")}})
      ASSERT_EQ(OpenTestBill(bill, room, QString(), {{bill + QStringLiteral("-L1"), QStringLiteral("D004"), QString()}}).first, 0);
    aTransfer.SetModal(TReceiveChangeModal::cRMRoom);
    ASSERT_TRUE(aTransfer.SetSource(QStringLiteral("108")));
    ASSERT_TRUE(aTransfer.SetTarget(QStringLiteral("109")));
  }
  TCashFormContext FCash;
};

}  // namespace

using BillRoadOnPostgres = BoardOnPostgres<BillRoadTest>;

void BillRoadTest::FromTheDoorToTheCashDesk() {
  TDialogAnswerer answers;
  // Bills on rooms 108 and 109 and on tag 021, each with a line and its
  // technician, saved as the cashier saves them.
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-R1"), QStringLiteral("001-R108"), QString(),
                         {{QStringLiteral("S-R1-L1"), QStringLiteral("D001"), QStringLiteral("001-DA06")}}).first, 0);
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-R2"), QStringLiteral("001-R109"), QString(),
                         {{QStringLiteral("S-R2-L1"), QStringLiteral("D002"), QStringLiteral("001-DA05")}}).first, 0);
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-H1"), QString(), QStringLiteral("001-H021"),
                         {{QStringLiteral("S-H1-L1"), QStringLiteral("D001"), QString()}}).first, 0);
  EXPECT_TRUE(TRoomRuleClient().UpdateStateByID(QStringLiteral("'001-R108','001-R109'"), false));
  EXPECT_EQ(StoredState(QStringLiteral("001-R108")), QStringLiteral("使用中"));
  EXPECT_EQ(BoardState(QStringLiteral("001-R109")), QStringLiteral("使用中"));
  // A second workstation opening the same tag is refused.
  QString message;
  EXPECT_FALSE(THandBrandRuleClient().CheckHandBrand(CurrentShopID, QString(), QStringLiteral("001-H021"), message));
  const auto second = OpenTestBill(QStringLiteral("S-H2"), QString(), QStringLiteral("001-H021"), {});
  EXPECT_EQ(second.first, 1);
  EXPECT_EQ(second.second, QStringLiteral("手牌[021]已被接待单[S-H1]使用"));

  // Rooms 108 and 109 become one group, proposed from the board's caption.
  {
    TReceiveGroup group;
    group.AddReceive(QStringLiteral("001-R108"), 1);
    group.AddReceive(QStringLiteral("001-R109"), 1);
    EXPECT_EQ(group.List()->RecordCount(), 2);
    const QString join = group.CreateNewJoinID(QStringLiteral("108"));
    EXPECT_EQ(join, QStringLiteral("108"));
    Sql(QStringLiteral("DELETE FROM T_DATAUPLOADLOG"));
    SystemParameter.IsDataUpLoad = true;
    EXPECT_EQ(group.Save(join), TReceiveGroup::TSaveResult::Done);
    SystemParameter.IsDataUpLoad = false;
    // one upload row per bill of the group
    EXPECT_EQ(Sorted(QStringLiteral("SELECT F_KEYID || ':' || F_RECEIVEID || ':' || F_REMARK FROM T_DATAUPLOADLOG "
                                    "WHERE F_OPERATION = '组团体'")),
              (QStringList{QStringLiteral("S-R1:S-R1:房态组团：108"), QStringLiteral("S-R2:S-R2:房态组团：108")}));
    Sql(QStringLiteral("DELETE FROM T_DATAUPLOADLOG"));
  }
  EXPECT_EQ(PacketIds(FindOpenBills(CurrentShopID, QStringLiteral("108"), TReceivePriorType::Join)),
            (QStringList{"S-R1", "S-R2"}));
  EXPECT_EQ(PacketIds(FindOpenBills(CurrentShopID, QStringLiteral("001-H021"), TReceivePriorType::HandBrand)), QStringList{"S-H1"});

  // Merging room 108 brings its whole group; the tag's bill joins; merging
  // it again adds nothing; taking it out leaves the server's rows alone.
  {
    TReceiveMerge merge(FBill);
    EXPECT_TRUE(merge.AddToCheckOut(QStringLiteral("108"), TReceivePriorType::Room));
    EXPECT_EQ(FBill.cdsReceive->RecordCount(), 2);
    EXPECT_TRUE(merge.AddToCheckOut(QStringLiteral("０２１"), TReceivePriorType::HandBrand));
    EXPECT_FALSE(merge.AddToCheckOut(QStringLiteral("021"), TReceivePriorType::HandBrand));
    EXPECT_EQ(FBill.cdsReceive->RecordCount(), 3);
    EXPECT_EQ(FBill.cdsConsume->RecordCount(), 3);
    EXPECT_EQ(FBill.cdsConsumeWorker->RecordCount(), 2);
    merge.RemoveBill(QStringLiteral("S-H1"));
    EXPECT_EQ(FBill.cdsReceive->RecordCount(), 2);
    EXPECT_EQ(FBill.cdsConsume->RecordCount(), 2);
    // The recalculation may change the remaining lines' sums; nothing of
    // the bill taken out is left to be sent.
    EXPECT_EQ(FBill.cdsReceive->ChangeCount(), 0);
    EXPECT_FALSE(QString::fromUtf8(FBill.cdsConsume->DeltaPacket()).contains(QStringLiteral("S-H1")));
    EXPECT_FALSE(QString::fromUtf8(FBill.cdsConsumeWorker->DeltaPacket()).contains(QStringLiteral("S-")));
    EXPECT_TRUE(HasOpenBill(CurrentShopID, QStringLiteral("S-H1"), TReceivePriorType::Bill));
    // An unknown tag is told, nothing looked up.
    answers.Answer(ID::OK);
    EXPECT_FALSE(merge.AddToCheckOut(QStringLiteral("777"), TReceivePriorType::HandBrand));
    EXPECT_EQ(answers.Texts().last(), QStringLiteral("【手牌:777】不存在！"));
  }

  // A room without an open bill is refused, and its empty list keeps the
  // captions of a loaded one (no field names in the grid).
  answers.Answer(ID::OK);
  {
    TReceiveTransfer transfer(FBill);
    transfer.SetModal(TReceiveChangeModal::cRMRoom);
    ASSERT_TRUE(transfer.SetSource(QStringLiteral("108")));
    EXPECT_FALSE(transfer.SetTarget(QStringLiteral("210")));
    EXPECT_EQ(answers.Texts().last(), QStringLiteral("【房间:210】没有接待信息 无法转入！请检查"));
    ASSERT_TRUE(transfer.Target()->Active());
    EXPECT_EQ(transfer.Target()->FieldByName(QStringLiteral("F_FLAG"))->DisplayLabel(), QStringLiteral("选择"));
    EXPECT_EQ(transfer.Target()->FieldByName(QStringLiteral("F_ID"))->DisplayLabel(), QStringLiteral("单号"));
    EXPECT_FALSE(transfer.Target()->FieldByName(QStringLiteral("f_turnamount"))->Visible);
  }

  // Room 108's only line moves to room 109's bill: 108's bill is deleted in
  // the same save, the line keeps its technician and gets its note and its
  // change-log row, 108 is checked out and 109 stays in use.
  answers.Answer(ID::YES).Answer(ID::OK);
  {
    TReceiveTransfer transfer(FBill);
    transfer.SetModal(TReceiveChangeModal::cRMRoom);
    ASSERT_TRUE(transfer.SetSource(QStringLiteral("108")));
    ASSERT_EQ(transfer.Choice()->RecordCount(), 1);
    ASSERT_TRUE(transfer.SetTarget(QStringLiteral("109")));
    EXPECT_EQ(transfer.Transfer({}), TReceiveTransfer::TResult::Done);
  }
  EXPECT_EQ(answers.Texts().last(), QStringLiteral("转房间操作成功!"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'S-R1'")), QStringLiteral("0"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_RECEIVEID FROM T_CONSUME WHERE F_ID = 'S-R1-L1'")), QStringLiteral("S-R2"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_TURNREMARK FROM T_CONSUME WHERE F_ID = 'S-R1-L1'")), QStringLiteral("原接待单:S-R1 - 108/"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_RECEIVEID FROM T_CONSUMEWORKER WHERE F_CONSUMEID = 'S-R1-L1'")), QStringLiteral("S-R2"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_NEWRECEIVEID FROM T_CONSUMECHANGELOG WHERE F_CONSUMEID = 'S-R1-L1' AND F_TYPE = '转单'")),
            QStringLiteral("S-R2"));
  EXPECT_EQ(StoredState(QStringLiteral("001-R108")), QStringLiteral("已结账"));
  EXPECT_EQ(BoardState(QStringLiteral("001-R108")), QStringLiteral("已结账"));
  EXPECT_EQ(BoardState(QStringLiteral("001-R109")), QStringLiteral("使用中"));

  // Room 109's bill is hung on technician 01, which frees the room; a
  // second hang is refused at once, and by the server too; cancelling the
  // hang restores the bill to the open list's valid records.
  answers.AnswerInput(QStringLiteral("等朋友")).AnswerInput(QStringLiteral("01")).Answer(ID::OK);
  THangReceives hangs;
  EXPECT_EQ(hangs.Hang(QStringLiteral("S-R2"), QStringLiteral("109"), QString(), false), THangReceives::THangResult::Done);
  EXPECT_EQ(answers.Texts().last(), QStringLiteral("挂单成功"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_WORKER FROM T_HANGRECEIVE WHERE F_RECEIVEID = 'S-R2' AND F_ISCANCELED = 0")),
            QStringLiteral("01"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ROOMID FROM T_RECEIVE WHERE F_ID = 'S-R2'")), QString());
  EXPECT_EQ(StoredState(QStringLiteral("001-R109")), QStringLiteral("空闲"));
  EXPECT_EQ(BoardState(QStringLiteral("001-R109")), QStringLiteral("空闲"));
  EXPECT_EQ(hangs.Hang(QStringLiteral("S-R2"), QString(), QString(), false), THangReceives::THangResult::AlreadyHung);
  {
    THangReceives other;
    other.LoadBill(QStringLiteral("S-R2"));
    TClientDataSet* rows = other.Rows();
    rows->Append();
    rows->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("S-X1"));
    rows->FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(QStringLiteral("S-R2"));
    rows->FieldByName(QStringLiteral("F_ISCANCELED"))->SetAsInteger(0);
    rows->Post();
    EXPECT_FALSE(TReceiveRuleClient().AddHangReceive(QStringLiteral("S-R2"), rows->Delta(), false, message));
    EXPECT_EQ(message, QStringLiteral("接待单已有有效的挂单记录"));
  }
  answers.AnswerInput(QStringLiteral("客人回来")).Answer(ID::OK);
  hangs.LoadShop();
  ASSERT_TRUE(hangs.Rows()->Locate(QStringLiteral("F_RECEIVEID"), Variant(QStringLiteral("S-R2"))));
  EXPECT_TRUE(hangs.Cancel());
  EXPECT_EQ(answers.Texts().last(), QStringLiteral("已取消"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ISCANCELED FROM T_HANGRECEIVE WHERE F_RECEIVEID = 'S-R2'")), QStringLiteral("1"));
  hangs.LoadShop();
  EXPECT_FALSE(hangs.Rows()->Locate(QStringLiteral("F_RECEIVEID"), Variant(QStringLiteral("S-R2"))));

  // The tag's stay runs over after 60 minutes: locked and unlocked by hand.
  SetShopParameter(QStringLiteral("IsHandbrandLocking"), QStringLiteral("1"));
  SetShopParameter(QStringLiteral("HandBrandOverTimeOut"), QStringLiteral("60"));
  {
    TClientDataSet rows;
    rows.SetData(TReceiveRuleClient().GetHandbrandOverTimeData(CurrentShopID));
    ASSERT_TRUE(rows.Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("S-H1"))));
    EXPECT_GE(rows.FieldByName(QStringLiteral("F_MINUTE"))->AsInteger(), 58);
    answers.Answer(ID::OK).Answer(ID::OK);
    EXPECT_TRUE(TReceiveLocks::SetHandBrandLock(&rows, CdsDSSM->cdsHandBrand(), true));
    EXPECT_EQ(answers.Texts().last(), QStringLiteral("锁定成功!"));
    EXPECT_TRUE(PacketIds(TReceiveRuleClient().GetLockingHandbrandData(CurrentShopID), QStringLiteral("F_HANDBRANDID"))
                    .contains(QStringLiteral("001-H021")));
    EXPECT_TRUE(TReceiveLocks::SetHandBrandLock(&rows, CdsDSSM->cdsHandBrand(), false));
    EXPECT_EQ(answers.Texts().last(), QStringLiteral("解除锁定成功!"));
    EXPECT_EQ(One(QStringLiteral("SELECT F_ISLOCKING FROM T_RECEIVE WHERE F_ID = 'S-H1'")), QStringLiteral("0"));
  }
  // The tag's running timed line passes the money limit: the server locks
  // the bill; unlocked by hand it stays unlocked; resumed it is normal.
  SetShopParameter(QStringLiteral("IsRecieveTimingMoneyOutnumberLocking"), QStringLiteral("1"));
  SetShopParameter(QStringLiteral("RecieveTimingMoneyOutnumberLockingMoney"), QStringLiteral("10"));
  const QString timing = One(QStringLiteral("SELECT COALESCE(F_TIMINGTYPE, 0) FROM T_GOODS WHERE F_ID = 'D001'"));
  Sql(QStringLiteral("UPDATE T_GOODS SET F_TIMINGTYPE = 1 WHERE F_ID = 'D001'; UPDATE T_CONSUME SET F_RECEIVABLESUM = 50, "
                     "F_STARTDATETIME = F_ENTERDATETIME WHERE F_ID = 'S-H1-L1'"));
  TReceiveRuleClient receive;
  receive.CheckAllReceiveTimingMoneyOutnumberLocking(CurrentShopID);
  Sql(QStringLiteral("UPDATE T_GOODS SET F_TIMINGTYPE = %1 WHERE F_ID = 'D001'").arg(timing));
  // The list window reads the state as a word and keeps its layout.
  const QString lockLayout = WexoAppPath() + QStringLiteral("GridIni/ReceiveTimingLockingForm.Ini");
  QFile::remove(lockLayout);
  {
    TReceiveTimingLockingForm form;
    form.show();
    ASSERT_TRUE(form.cdsReceive()->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("S-H1"))));
    TDataSetModel* model = form.grdReceive->Model();
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
      if (model->FieldAt(c)->FieldName().compare(QStringLiteral("F_RecieveLockingState"),
                                                 Qt::CaseInsensitive) == 0)
        column = c;
    ASSERT_EQ(column, 0);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("锁定状态"));
    const QModelIndex cell = model->index(form.cdsReceive()->RecNo() - 1, column);
    EXPECT_EQ(model->data(cell).toString(), QStringLiteral("锁定"));
    answers.Answer(ID::OK);
    form.grdReceive->actions().at(0)->trigger();
    EXPECT_EQ(answers.Texts().last(), QStringLiteral("重置成功!"));
    EXPECT_EQ(model->data(cell).toString(), QStringLiteral("解锁"));
  }
  EXPECT_TRUE(QFile::exists(lockLayout));
  Sql(QStringLiteral("UPDATE T_RECEIVE SET F_RecieveLockingState = 1 WHERE F_ID = 'S-H1'"));
  {
    TClientDataSet rows;
    rows.SetData(receive.GetRecieveTimingMoneyOutnumberLockingData(CurrentShopID));
    ASSERT_TRUE(rows.Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("S-H1"))));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("F_RecieveLockingState"))->AsInteger(), 1);
    answers.Answer(ID::OK).Answer(ID::OK);
    EXPECT_TRUE(TReceiveLocks::UnlockBill(&rows));
    EXPECT_EQ(answers.Texts().last(), QStringLiteral("重置成功!"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("F_RecieveLockingState"))->AsInteger(), 2);
    receive.CheckAllReceiveTimingMoneyOutnumberLocking(CurrentShopID);
    EXPECT_EQ(One(QStringLiteral("SELECT F_RecieveLockingState FROM T_RECEIVE WHERE F_ID = 'S-H1'")), QStringLiteral("2"));
    EXPECT_TRUE(TReceiveLocks::ResumeBillCheck(&rows));
    EXPECT_EQ(answers.Texts().last(), QStringLiteral("解锁成功!"));
    EXPECT_EQ(One(QStringLiteral("SELECT F_RecieveLockingState FROM T_RECEIVE WHERE F_ID = 'S-H1'")), QStringLiteral("0"));
  }

  // Prepayments on the tag's bill: a negative one too; an online one cannot
  // be removed by hand, one entered here can.
  EXPECT_EQ(TReceivePrepay(FBill).GetReceivePrepayOuterCall(QStringLiteral("S-H1")), 0);
  EXPECT_TRUE(TReceivePrepay(FBill).Add(QStringLiteral("S-H1"), Currency(100), QStringLiteral("现金")));
  EXPECT_TRUE(TReceivePrepay(FBill).Add(QStringLiteral("S-H1"), Currency(-20), QStringLiteral("微信")));
  EXPECT_FALSE(TReceivePrepay(FBill).Add(QStringLiteral("S-H1"), Currency(0), QStringLiteral("现金")));
  EXPECT_TRUE(TReceivePrepay(FBill).AddPayOuterCall(QStringLiteral("S-H1"), QStringLiteral("微信"), QStringLiteral("Y001"), Currency(30)));
  EXPECT_EQ(TReceivePrepay(FBill).GetReceivePrepayOuterCall(QStringLiteral("S-H1")), 3);
  EXPECT_EQ(TReceivePrepay(FBill).Sum(), Currency(110));
  TClientDataSet* prepay = FBill.cdsReceivePrepay;
  ASSERT_TRUE(prepay->Locate(QStringLiteral("F_TYPE"), Variant(QStringLiteral("1"))));
  answers.Answer(ID::OK);
  EXPECT_FALSE(TReceivePrepay(FBill).RemoveCurrent());
  EXPECT_EQ(answers.Texts().last(), QStringLiteral("此记录无法删除!"));
  ASSERT_TRUE(prepay->Locate(QStringLiteral("F_GATHERING"), Variant(Currency(-20))));
  answers.Answer(ID::YES);
  EXPECT_TRUE(TReceivePrepay(FBill).RemoveCurrent());
  EXPECT_EQ(One(QStringLiteral("SELECT SUM(F_GATHERING) FROM T_RECEIVEPREPAY WHERE F_RECEIVEID = 'S-H1'")).toDouble(), 130.0);
}

TEST_F(BillRoadTest, FromTheDoorToTheCashDesk) { FromTheDoorToTheCashDesk(); }
TEST_F(BillRoadOnPostgres, FromTheDoorToTheCashDesk) { FromTheDoorToTheCashDesk(); }

// Once a bill is checked out its prepayments stay as the checkout set them
// off: removing one, changing its amount or adding another is refused by
// the server with the reason, and nothing is stored.
TEST_F(BillRoadTest, ACheckedOutBillsPrepaymentsStay) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-P1"), QString(), QString(),
                         {{QStringLiteral("S-P1-L1"), QStringLiteral("D001"), QString()}}).first, 0);
  ASSERT_TRUE(TReceivePrepay(FBill).Add(QStringLiteral("S-P1"), Currency(50), QStringLiteral("现金")));
  Sql(QStringLiteral("UPDATE T_RECEIVE SET F_CHECKOUTID = 'S-C1' WHERE F_ID = 'S-P1'"));
  const QString refused = QStringLiteral("接待单[S-P1]不存在或已结账");
  const auto stored = [] { return One(QStringLiteral("SELECT COUNT(*) || '/' || SUM(F_GATHERING) FROM T_RECEIVEPREPAY "
                                                     "WHERE F_RECEIVEID = 'S-P1'")); };
  const QString before = stored();

  ASSERT_EQ(TReceivePrepay(FBill).GetReceivePrepayOuterCall(QStringLiteral("S-P1")), 1);
  answers.Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(TReceivePrepay(FBill).RemoveCurrent());
  EXPECT_TRUE(answers.Texts().last().contains(refused)) << answers.Texts().last().toStdString();
  ASSERT_EQ(TReceivePrepay(FBill).GetReceivePrepayOuterCall(QStringLiteral("S-P1")), 1);
  EXPECT_FALSE(TReceivePrepay(FBill).RemoveReceivePrepayOuterCall(QStringLiteral("S-P1")));
  {
    TClientDataSet rows;
    rows.SetData(TReceiveRuleClient().GetReceivePerpayByID(QStringLiteral("S-P1")));
    rows.Edit();
    rows.FieldByName(QStringLiteral("F_GATHERING"))->SetAsCurrency(Currency(5));
    rows.Post();
    int errors = 0;
    QString message;
    TReceiveRuleClient().SaveReceivePrepay(rows.Delta(), errors, message);
    EXPECT_GT(errors, 0);
    EXPECT_TRUE(message.contains(refused)) << message.toStdString();
  }
  answers.Answer(ID::OK);
  EXPECT_FALSE(TReceivePrepay(FBill).Add(QStringLiteral("S-P1"), Currency(20), QStringLiteral("现金")));
  EXPECT_EQ(stored(), before);

  // While the bill is open the same removal goes through.
  Sql(QStringLiteral("UPDATE T_RECEIVE SET F_CHECKOUTID = NULL WHERE F_ID = 'S-P1'"));
  ASSERT_EQ(TReceivePrepay(FBill).GetReceivePrepayOuterCall(QStringLiteral("S-P1")), 1);
  EXPECT_TRUE(TReceivePrepay(FBill).RemoveReceivePrepayOuterCall(QStringLiteral("S-P1")));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVEPREPAY WHERE F_RECEIVEID = 'S-P1'")), QStringLiteral("0"));
}

// An open bill that holds a prepayment is not deleted, neither by a bill
// save nor by the open-bill deletion: the money taken would be set off
// against no checkout. Without the prepayment the same delete goes through.
TEST_F(BillRoadTest, APrepaidBillIsNotDeleted) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-P2"), QString(), QString(),
                         {{QStringLiteral("S-P2-L1"), QStringLiteral("D001"), QString()}}).first, 0);
  ASSERT_TRUE(TReceivePrepay(FBill).Add(QStringLiteral("S-P2"), Currency(80), QStringLiteral("现金")));
  const auto deleted = [] {
    TClientDataSet bill;
    bill.SetData(TReceiveRuleClient().GetByID(QStringLiteral("S-P2")));
    EXPECT_EQ(bill.RecordCount(), 1);
    bill.Delete();
    return bill.Delta();
  };
  const QString refused = QStringLiteral(u"接待单[S-P2]已有消费预付,请先移除预付再删除!");
  int errors = 0;
  QString message;
  TReceiveRuleClient().Save(deleted(), Variant::Null(), errors, message);
  EXPECT_GT(errors, 0);
  EXPECT_TRUE(message.contains(refused)) << message.toStdString();
  errors = 0;
  TReceiveRuleClient().SaveByDeleteNew(Variant::Null(), deleted(), Variant::Null(), Variant::Null(), errors, message);
  EXPECT_GT(errors, 0);
  EXPECT_TRUE(message.contains(refused)) << message.toStdString();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'S-P2'")), QStringLiteral("1"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'S-P2'")), QStringLiteral("1"));

  ASSERT_EQ(TReceivePrepay(FBill).GetReceivePrepayOuterCall(QStringLiteral("S-P2")), 1);
  ASSERT_TRUE(TReceivePrepay(FBill).RemoveReceivePrepayOuterCall(QStringLiteral("S-P2")));
  TReceiveRuleClient().SaveByDeleteNew(Variant::Null(), deleted(), Variant::Null(), Variant::Null(), errors, message);
  EXPECT_EQ(errors, 0) << message.toStdString();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'S-P2'")), QStringLiteral("0"));
}

// A timed start item of 60 minutes and step 30, started 100 minutes ago,
// starts the new bill at start + 120; without a step the charge ends with
// the start minutes (no division by a step of 0).
TEST(ReceiveTransferRules, ChargedEndOfATimedLine) {
  const TDateTime start = TDateTime::fromQDateTime(QDateTime(QDate(2026, 1, 1), QTime(10, 0)));
  const TDateTime now = start.IncMinute(100);
  EXPECT_EQ(TReceiveTransfer::ChargedEnd(start, 60, 30, 1, now), start.IncMinute(120));
  EXPECT_EQ(TReceiveTransfer::ChargedEnd(start, 60, 0, 1, now), start.IncMinute(60));
  EXPECT_EQ(TReceiveTransfer::ChargedEnd(start, 120, 30, 1, now), start.IncMinute(120));
  EXPECT_EQ(TReceiveTransfer::ChargedEnd(start, 60, 30, 0, now), now);
  EXPECT_EQ(TReceiveTransfer::ChargedEnd(start, 60, 30, 1, start.IncMinute(-5)), start);
  EXPECT_EQ(TReceiveTransfer::ChargedEnd(std::nullopt, 60, 30, 1, now), now);
  EXPECT_EQ(ToHalfWidth(QStringLiteral("Ａ１２　３。")), QStringLiteral("A12 3."));
  // The ideographic full stop takes the full-width full stop's place.
  EXPECT_EQ(ToHalfWidth(QStringLiteral("１．２")), QStringLiteral("1．2"));
}

// A running room charge moves re-priced for the time it ran (95 minutes:
// past the only band, so the band's item); in a room that is not charged
// it moves as it stands and the summary says so, never deleted. An add-on
// brings its parent and the parent's other add-on; an unticked line keeps
// its bill.
TEST_F(BillRoadTest, TransferRePricesRoomChargeAndKeepsAddOnsTogether) {
  TDialogAnswerer answers;
  SystemParameter.IsRoomCost = true;
  auto bill = [](const char* id, const char* room, std::vector<TTestLine> lines) {
    ASSERT_EQ(OpenTestBill(QString::fromLatin1(id), QString::fromLatin1(room), QString(), lines).first, 0);
  };
  const QString d = QStringLiteral("D004");
  bill("S-T1", "001-R208", {{QStringLiteral("S-T1-RC"), QStringLiteral("D001"), QString()}, {QStringLiteral("S-T1-P"), d, QString()},
                            {QStringLiteral("S-T1-A1"), d, QString()}, {QStringLiteral("S-T1-A2"), d, QString()},
                            {QStringLiteral("S-T1-X"), d, QString()}});
  bill("S-T2", "001-R209", {{QStringLiteral("S-T2-L1"), d, QString()}});
  bill("S-T3", "001-R108", {{QStringLiteral("S-T3-RC"), QStringLiteral("D001"), QString()}});
  Db().Exec(QStringLiteral("UPDATE T_CONSUME SET F_ISROOMCOST = 1, F_STARTDATETIME = ? WHERE F_ID IN ('S-T1-RC', 'S-T3-RC')"),
            {Db().ToDb(Variant(TDateTime::Now().IncMinute(-95)), TColumnKind::DateTime)});
  Sql(QStringLiteral("UPDATE T_CONSUME SET F_GOODSPLUSPARENTID = 'S-T1-P' WHERE F_ID IN ('S-T1-A1', 'S-T1-A2')"));

  answers.Answer(ID::YES).Answer(ID::OK);
  {
    TReceiveTransfer transfer(FBill);
    transfer.SetModal(TReceiveChangeModal::cRMRoom);
    ASSERT_TRUE(transfer.SetSource(QStringLiteral("208")));
    for (const char* line : {"S-T1-P", "S-T1-A2", "S-T1-X"}) {
      ASSERT_TRUE(transfer.Choice()->Locate(QStringLiteral("F_ID"), Variant(QString::fromLatin1(line))));
      transfer.TickLine(false);
    }
    ASSERT_TRUE(transfer.SetTarget(QStringLiteral("209")));
    EXPECT_EQ(transfer.Transfer({}), TReceiveTransfer::TResult::Done);
  }
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'S-T2'")), QStringLiteral("5"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_RECEIVEID FROM T_CONSUME WHERE F_ID = 'S-T1-X'")), QStringLiteral("S-T1"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_GOODSID FROM T_CONSUME WHERE F_ID = 'S-T1-RC'")), QStringLiteral("D013"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_PRICE FROM T_CONSUME WHERE F_ID = 'S-T1-RC'")).toDouble(), 50.0);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUMECHANGELOG WHERE F_OLDRECEIVEID = 'S-T1'")), QStringLiteral("4"));
  EXPECT_EQ(StoredState(QStringLiteral("001-R208")), QStringLiteral("使用中"));

  answers.Answer(ID::YES).Answer(ID::OK);
  {
    TReceiveTransfer transfer(FBill);
    transfer.SetModal(TReceiveChangeModal::cRMRoom);
    ASSERT_TRUE(transfer.SetSource(QStringLiteral("108")));
    ASSERT_TRUE(transfer.SetTarget(QStringLiteral("209")));
    EXPECT_EQ(transfer.Transfer({}), TReceiveTransfer::TResult::Done);
  }
  EXPECT_TRUE(answers.Texts()[answers.Texts().size() - 2].contains(QStringLiteral("(房费未重新计价)")));
  EXPECT_EQ(One(QStringLiteral("SELECT F_RECEIVEID FROM T_CONSUME WHERE F_ID = 'S-T3-RC'")), QStringLiteral("S-T2"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_GOODSID FROM T_CONSUME WHERE F_ID = 'S-T3-RC'")), QStringLiteral("D001"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'S-T3'")), QStringLiteral("0"));
}

// With the data upload on, a transfer writes one upload row per moved line
// and one for the emptied bill, with the old and new ids; with cleaning on,
// the emptied room goes on the cleaning list.
TEST_F(BillRoadTest, TransferWritesItsUploadLogAndCleaning) {
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-U1"), QStringLiteral("001-R108"), QString(),
                         {{QStringLiteral("S-U1-L1"), QStringLiteral("D004"), QString()}}).first, 0);
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-U2"), QStringLiteral("001-R109"), QString(),
                         {{QStringLiteral("S-U2-L1"), QStringLiteral("D004"), QString()}}).first, 0);
  Sql(QStringLiteral("DELETE FROM T_DATAUPLOADLOG; DELETE FROM T_DEPURATE WHERE F_ROOMID = '001-R108'"));
  // A discounted line: the question names the sum the guest owes for it.
  Sql(QStringLiteral("UPDATE T_CONSUME SET F_PRICE = 158, F_AMOUNT = 2, F_REBATE = 80, F_GATHERINGSUM = 252.8 WHERE F_ID = 'S-U1-L1'"));
  SystemParameter.IsDataUpLoad = true;
  ShopParameter.IsDepurate = true;
  answers.Answer(ID::YES).Answer(ID::OK);
  TReceiveTransfer::TResult result;
  {
    TReceiveTransfer transfer(FBill);
    transfer.SetModal(TReceiveChangeModal::cRMRoom);
    ASSERT_TRUE(transfer.SetSource(QStringLiteral("108")));
    ASSERT_TRUE(transfer.SetTarget(QStringLiteral("109")));
    result = transfer.Transfer({});
  }
  SystemParameter.IsDataUpLoad = false;
  ShopParameter.IsDepurate = false;
  ASSERT_EQ(result, TReceiveTransfer::TResult::Done);
  ASSERT_FALSE(answers.Texts().isEmpty());
  EXPECT_TRUE(answers.Texts().first().contains(QStringLiteral("[全身按摩  ￥252.80]"))) << answers.Texts().first().toStdString();
  EXPECT_EQ(One(QStringLiteral("SELECT F_GATHERINGSUM FROM T_CONSUME WHERE F_ID = 'S-U1-L1'")).toDouble(), 252.8);
  EXPECT_EQ(One(QStringLiteral("SELECT F_TABLENAME || '|' || F_KEYID || '|' || F_RECEIVEID || '|' || F_CONSUMEID || '|' || "
                               "F_OLDRECEIVEID || '|' || F_OLDROOMID FROM T_DATAUPLOADLOG WHERE F_OPERATION = '消费转单'")),
            QStringLiteral("T_CONSUME|S-U1-L1|S-U2|S-U1-L1|S-U1|108"));
  const QString emptied = One(QStringLiteral("SELECT F_REMARK FROM T_DATAUPLOADLOG WHERE F_OPERATION = '删单接待' AND F_KEYID = 'S-U1'"));
  EXPECT_TRUE(emptied.startsWith(QStringLiteral("接待单：S-U1【转入】新接待单：S-U2 转单之后无任何消费信息,自动删除. 开新单状态:否")))
      << emptied.toStdString();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_DEPURATE WHERE F_ROOMID = '001-R108'")), QStringLiteral("1"));
  Sql(QStringLiteral("DELETE FROM T_DATAUPLOADLOG; DELETE FROM T_DEPURATE WHERE F_ROOMID = '001-R108'"));
}

// A transfer whose save fails leaves the lines, the change log and the
// source bill as they were: the target bill closed meanwhile.
TEST_F(BillRoadTest, FailedTransferChangesNothing) {
  TDialogAnswerer answers;
  TReceiveTransfer transfer(FBill);
  ASSERT_NO_FATAL_FAILURE(ReadyTransfer(transfer, QStringLiteral("S-F1"), QStringLiteral("S-F2")));
  Sql(QStringLiteral("UPDATE T_RECEIVE SET F_CHECKOUTID = 'C-X' WHERE F_ID = 'S-F2'"));
  answers.Answer(ID::YES).Answer(ID::OK);
  EXPECT_EQ(transfer.Transfer({}), TReceiveTransfer::TResult::SaveFailed);
  EXPECT_TRUE(answers.Texts().last().startsWith(QStringLiteral("转房间时出现错误！请检查 ")));
  EXPECT_EQ(One(QStringLiteral("SELECT F_RECEIVEID FROM T_CONSUME WHERE F_ID = 'S-F1-L1'")), QStringLiteral("S-F1"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUMECHANGELOG WHERE F_CONSUMEID = 'S-F1-L1'")), QStringLiteral("0"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'S-F1'")), QStringLiteral("1"));
}

// A transfer whose answer the link lost after the server stored it goes on
// as stored: no error, the lines on the target bill once, the emptied
// source bill gone.
TEST_F(BillRoadTest, ATransferWhoseAnswerIsLostIsTakenAsStored) {
  TDialogAnswerer answers;
  TReceiveTransfer transfer(FBill);
  ASSERT_NO_FATAL_FAILURE(ReadyTransfer(transfer, QStringLiteral("S-T1"), QStringLiteral("S-T2")));
  answers.Answer(ID::YES).Answer(ID::OK);
  TAnswerDropper relay(FFixture->Server().Port(), "SaveTurnData");
  TWorkstationThrough through(relay, FFixture->Folder(), FFixture->Server());
  relay.Arm();
  EXPECT_EQ(transfer.Transfer({}), TReceiveTransfer::TResult::Done);
  EXPECT_EQ(answers.Texts().last(), QStringLiteral("转房间操作成功!"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'S-T2'")), QStringLiteral("2"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'S-T1'")), QStringLiteral("0"));
}

// Row colours of the lock lists: 9 minutes left red, 10 white, over silver;
// locked silver, unlocked red.
TEST(ReceiveLockRules, RowColours) {
  const struct {
    int minute;
    unsigned colour;
  } overtime[] = {{-1, 0xC0C0C0}, {0, 0x0000FF}, {9, 0x0000FF}, {10, 0xFFFFFF}};
  for (const auto& c : overtime) EXPECT_EQ(TReceiveLocks::OverTimeColor(c.minute), c.colour) << c.minute;
  EXPECT_EQ(TReceiveLocks::LockStateColor(1), 0xC0C0C0u);
  EXPECT_EQ(TReceiveLocks::LockStateColor(2), 0x0000FFu);
  EXPECT_EQ(TReceiveLocks::LockStateColor(0), 0xFFFFFFu);
}

// Bills of two members refuse each other in either order and nothing of
// the refused one is added; a bill without a member merges with either.
// With IsCheckoutingCancelGroup a group bill comes alone.
TEST_F(BillRoadTest, MergeRefusesAnotherMembersBillAndKeepsGroupsOnRequest) {
  TDialogAnswerer answers;
  for (const char* id : {"S-M1", "S-M2", "S-M3"})
    ASSERT_EQ(OpenTestBill(QString::fromLatin1(id), QString(), QString(), {{QString::fromLatin1(id) + QStringLiteral("-L"),
                                                                          QStringLiteral("D004"), QString()}}).first, 0);
  Sql(QStringLiteral("UPDATE T_RECEIVE SET F_CLIENTID = 'A' WHERE F_ID = 'S-M1'; UPDATE T_RECEIVE SET F_CLIENTID = 'B' "
                     "WHERE F_ID = 'S-M2'; UPDATE T_RECEIVE SET F_JOINID = 'S-G' WHERE F_ID IN ('S-M1', 'S-M3')"));
  for (const auto& order : {QStringList{"S-M1", "S-M2"}, QStringList{"S-M2", "S-M1"}}) {
    FBill.cdsReceive->Close();
    FBill.cdsConsume->Close();
    ShopParameter.IsCheckoutingCancelGroup = true;
    TReceiveMerge merge(FBill);
    EXPECT_TRUE(merge.AddToCheckOut(order[0], TReceivePriorType::Bill));
    answers.Answer(ID::OK);
    EXPECT_FALSE(merge.AddToCheckOut(order[1], TReceivePriorType::Bill));
    EXPECT_EQ(answers.Texts().last(), QStringLiteral("对不起,不是同一会员的两张单不能同时结帐!"));
    EXPECT_EQ(FBill.cdsReceive->RecordCount(), 1);
    EXPECT_EQ(FBill.cdsConsume->RecordCount(), 1);
  }
  // The member-less bill S-M3 joins member A's bill; without the parameter
  // finding S-M3 brings its whole group.
  FBill.cdsReceive->Close();
  FBill.cdsConsume->Close();
  {
    TReceiveMerge merge(FBill);
    EXPECT_TRUE(merge.AddToCheckOut(QStringLiteral("S-M3"), TReceivePriorType::Bill));
    EXPECT_EQ(FBill.cdsReceive->RecordCount(), 1);
    ShopParameter.IsCheckoutingCancelGroup = false;
    FBill.cdsReceive->Close();
    FBill.cdsConsume->Close();
    EXPECT_TRUE(merge.AddToCheckOut(QStringLiteral("S-M3"), TReceivePriorType::Bill));
    EXPECT_EQ(PacketIds(FBill.cdsReceive->Data()), (QStringList{"S-M1", "S-M3"}));
    EXPECT_EQ(merge.OldClientID, QStringLiteral("A"));
  }
}
