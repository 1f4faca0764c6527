// Saving the cashier's bill and adding lines, against the in-process server
// with the demo shop: a new bill from a room with lines and a technician,
// an edited bill that changes room, lines split off onto a new reception,
// and the refusals of the save and of adding a line.
#include "cashier/cash_bill_commands.h"
#include "checkout/bill_session.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_message_box.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "tests/cashier/bill_lines_host.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/app_server_fixture.h"

namespace {

using checkout::Str;

// Runs TCashBillCommands against the in-process server through the scripted window TBillLinesHost,
// and checks the outcome mostly with SQL on the stored tables. A test opens a bill with
// SetReceiveID, which fills the session datasets seen here as FBill, then edits those rows or
// calls AppendConsume, saves, and reads the tables back. After a save it opens the bill again
// before the next edit, so that it starts from stored rows. Bills are kept under the operator
// lines28, the name by which TearDown finds and deletes them.
class BillCommandsServer : public TReceptionTest {
 public:
  // The demo's foot bath and whole-body massage take one technician each.

 protected:
  void TearDown() override {
    // Technician rows and lines are found through their reception, so T_RECEIVE has to go last.
    // Deleted first, it would leave the subselects nothing to match and the child rows would stay
    // behind.
    Sql(QStringLiteral("DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID IN (SELECT F_ID FROM T_RECEIVE WHERE F_USERID = 'lines28'); "
                       "DELETE FROM T_CONSUME WHERE F_RECEIVEID IN (SELECT F_ID FROM T_RECEIVE WHERE F_USERID = 'lines28'); "
                       "DELETE FROM T_RECEIVE WHERE F_USERID = 'lines28';"));
    // Comes after the deletes, so that no bill of lines28 is left on the two rooms when their
    // states are updated. The ids go in as one string, each in quotes.
    TRoomRuleClient().UpdateStateByID(QStringLiteral("'001-R110','001-R201'"), false);
    // Written directly, because the test that changes hand tags ends with 001-H022 still at 占用.
    Sql(QStringLiteral("UPDATE T_HANDBRAND SET F_STATE = '空闲' WHERE F_ID IN ('001-H021', '001-H022')"));
    TReceptionTest::TearDown();
  }
  void SetUp() override {
    TReceptionTest::SetUp();
    // The host writes this name to F_USERID of a new bill, and both the cleanup and the count of
    // stored receptions select by it.
    LoginUserName = QStringLiteral("lines28");
    // The workstation works as the operator of its session (its bills are
    // cleared by operator).
    TAppServerFixture::NameTestOperator(LoginUserName);
    // SavedBill gives no hand tag, and the bill numbered LINES28-R1 further down is saved with
    // neither tag nor room, so both must be allowed to stay empty.
    ShopParameter.IsAllowSetHandBrandNull = true;
    ShopParameter.IsAllowSetRoomNull = true;
  }
  static QString StoredState(const QString& room) {
    return One(QStringLiteral("SELECT F_STATE FROM T_ROOM WHERE F_ID = '%1'").arg(room));
  }
  // A new bill on the room with a foot bath by technician 01 and a tea,
  // saved; its id.
  QString SavedBill(TBillLinesHost& host, TCashBillCommands& bill, const QString& room) {
    // Filled by AppendAndSaveReceive. The checks here are EXPECT, since ASSERT cannot be used in a
    // function that returns a value; after a failure the helper therefore goes on and may return
    // an empty id.
    QString id;
    EXPECT_TRUE(bill.AppendAndSaveReceive(room, QString(), QString(), id, QString()));
    host.SetReceiveID(id);
    // The foot bath gets the technician and his job title D1, while the tea below leaves both
    // empty. An empty result would mean that the line was refused.
    EXPECT_FALSE(bill.AppendConsume(QStringLiteral("D001"), true, QStringLiteral("001-DA01"), QStringLiteral("D1"), false,
                                    true, false, QString())
                     .isEmpty());
    EXPECT_FALSE(bill.AppendConsume(QStringLiteral("D008"), true, QString(), QString(), false, true, false, QString()).isEmpty());
    EXPECT_TRUE(bill.SaveReceiveAndConsume(false));
    return id;
  }
};

// SetReceiveID copies ReceptionInfoOK into FIsShowForm when it starts a new bill. With false there
// the command has to give up before storing a reception.
TEST_F(BillCommandsServer, ANewBillIsStartedOnlyWhileTheWindowShows) {
  TDialogAnswerer answers;
  TBillLinesHost host;
  TCashBillCommands bill(host);
  host.ReceptionInfoOK = false;  // the new bill's reception dialog was cancelled
  // Starts with a text so that the check below proves the refusal empties the id, and does not
  // merely leave it as it was.
  QString id = QStringLiteral("x");
  EXPECT_FALSE(bill.AppendAndSaveReceive(QStringLiteral("001-R110"), QString(), QString(), id, QString()));
  EXPECT_TRUE(id.isEmpty());
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_USERID = 'lines28'")), QStringLiteral("0"));
}

// 换房/团体/人数: the dialog moves a saved bill to another room; the remark
// names both rooms once, the old room is left and the new one taken.
TEST_F(BillCommandsServer, ARoomChangeIsSavedAndWrittenToTheRemark) {
  TDialogAnswerer answers;
  TBillLinesHost host;
  TCashBillCommands bill(host);
  host.State().chkIsRoomCheckout = true;
  const QString id = SavedBill(host, bill, QStringLiteral("001-R110"));
  host.SetReceiveID(id);
  // COALESCE turns a NULL remark into an empty text, so that before + change is the exact remark
  // expected later.
  const QString before = One(QStringLiteral("SELECT COALESCE(F_REMARK, '') FROM T_RECEIVE WHERE F_ID = '%1'").arg(id));
  // Plays the operator in the dialog: the row is changed and posted in place and nothing is
  // returned, so the command must find the new room in the row itself.
  host.InputReceive = [this] {
    TClientDataSet* r = FBill.cdsReceive;
    r->Edit();
    r->FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(QStringLiteral("001-R201"));
    r->Post();
  };
  // Cleared so that the first entry below comes from ModifyReceiveInfo and not from the
  // SetReceiveID calls made before it.
  host.Calls.clear();
  bill.ModifyReceiveInfo();
  EXPECT_EQ(host.Calls.first(), QStringLiteral("ShowInputReceiveForm:4"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ROOMID FROM T_RECEIVE WHERE F_ID = '%1'").arg(id)), QStringLiteral("001-R201"));
  // The remark names the rooms by F_SHOWID, not by F_ID, and the text is appended to what stood
  // there, starting with a space.
  const QString change = QStringLiteral(u" 换房间【%1】->【%2】")
                             .arg(One(QStringLiteral("SELECT F_SHOWID FROM T_ROOM WHERE F_ID = '001-R110'")),
                                  One(QStringLiteral("SELECT F_SHOWID FROM T_ROOM WHERE F_ID = '001-R201'")));
  EXPECT_EQ(One(QStringLiteral("SELECT F_REMARK FROM T_RECEIVE WHERE F_ID = '%1'").arg(id)), before + change);
  EXPECT_EQ(StoredState(QStringLiteral("001-R201")), QStringLiteral(u"使用中"));
  // Just the end of 使用中 is required here; the state the old room is left in is not fixed by this
  // test.
  EXPECT_NE(StoredState(QStringLiteral("001-R110")), QStringLiteral(u"使用中"));
  // Saved again without a room change: nothing more in the remark.
  host.SetReceiveID(id);
  // Without a script the dialog returns with the row untouched, so the room is the same before and
  // after. A second entry would make the remark longer than before + change.
  host.InputReceive = nullptr;
  bill.ModifyReceiveInfo();
  EXPECT_EQ(One(QStringLiteral("SELECT F_REMARK FROM T_RECEIVE WHERE F_ID = '%1'").arg(id)), before + change);
}

TEST_F(BillCommandsServer, ANewBillIsSavedWithItsLinesAndTechnician) {
  TDialogAnswerer answers;
  TBillLinesHost host;
  TCashBillCommands bill(host);
  QString id;
  ASSERT_TRUE(bill.AppendAndSaveReceive(QStringLiteral("001-R110"), QString(), QString(), id, QString()));
  EXPECT_FALSE(id.isEmpty());
  // The host puts 新增 into F_ID of a new row, so finding it here would mean that the save had not
  // given the bill a number.
  EXPECT_FALSE(id.contains(QStringLiteral(u"新增")));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ROOMID FROM T_RECEIVE WHERE F_ID = '%1'").arg(id)), QStringLiteral("001-R110"));
  // The room is already taken by the bill without lines; the first line is added further down.
  EXPECT_EQ(StoredState(QStringLiteral("001-R110")), QStringLiteral(u"使用中"));

  // Reopened, it gets a foot bath with its technician and a tea.
  host.SetReceiveID(id);
  // Returns the id of the new line. It is a temporary one, as the line exists just in the datasets
  // until the bill is saved.
  const QString line = bill.AppendConsume(QStringLiteral("D001"), true, QStringLiteral("001-DA01"), QStringLiteral("D1"),
                                          false, true, false, QString());
  ASSERT_TRUE(IsTemporaryID(line)) << line.toStdString();
  EXPECT_EQ(FBill.cdsConsumeWorker->RecordCount(), 1);
  EXPECT_EQ(Str(FBill.cdsConsumeWorker, QStringLiteral("F_WORKERID")), QStringLiteral("001-DA01"));
  EXPECT_FALSE(bill.AppendConsume(QStringLiteral("D008"), true, QString(), QString(), false, true, false, QString()).isEmpty());
  EXPECT_EQ(FBill.cdsConsume->RecordCount(), 2);
  // Starts as true, because saving a bill that already exists must set it to false. Starting with
  // false would prove nothing.
  bool added = true;
  ASSERT_TRUE(bill.SaveReceiveAndConsume(false, added, false, QString()));
  EXPECT_FALSE(added);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = '%1'").arg(id)), QStringLiteral("2"));
  // The join finds the technician only if both rows were stored with the same line id, whatever
  // became of the temporary id the line had before the save.
  EXPECT_EQ(One(QStringLiteral("SELECT w.F_WORKERID FROM T_CONSUMEWORKER w JOIN T_CONSUME c ON c.F_ID = w.F_CONSUMEID "
                               "WHERE c.F_RECEIVEID = '%1' AND c.F_GOODSID = 'D001'")
                    .arg(id)),
            QStringLiteral("001-DA01"));
  // Compared as a number, so the way the database writes the price, such as 20 or 20.00, does not
  // matter.
  EXPECT_EQ(One(QStringLiteral("SELECT F_PRICE FROM T_CONSUME WHERE F_RECEIVEID = '%1' AND F_GOODSID = 'D008'").arg(id)).toDouble(),
            20.0);
  // The technician entry opens only when the cashier asked for it.
  EXPECT_FALSE(host.Calls.join(u' ').contains(QStringLiteral("InputConsumeWorker")));
  // Takes effect at the next AppendConsume, which names no technician. The entry is then opened
  // with aIsCloseAfterPost true, recorded by the host as 1.
  host.State().cbInputWorker = true;
  host.SetReceiveID(id);
  EXPECT_FALSE(bill.AppendConsume(QStringLiteral("D004"), true, QString(), QString(), false, true, false, QString()).isEmpty());
  EXPECT_TRUE(host.Calls.contains(QStringLiteral("InputConsumeWorker:1")));
}

TEST_F(BillCommandsServer, AnEditedBillThatChangesRoomRefreshesBothRooms) {
  TDialogAnswerer answers;
  TBillLinesHost host;
  TCashBillCommands bill(host);
  const QString id = SavedBill(host, bill, QStringLiteral("001-R110"));
  ASSERT_EQ(StoredState(QStringLiteral("001-R110")), QStringLiteral(u"使用中"));
  host.SetReceiveID(id);
  // SetReceiveID closes and refills this dataset without replacing it, so the pointer stays good
  // through the reopenings below.
  TClientDataSet* receive = FBill.cdsReceive;
  // The room is changed in the row without ModifyReceiveInfo, so the save alone has to refresh the
  // room the bill came from.
  receive->Edit();
  receive->FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(QStringLiteral("001-R201"));
  receive->Post();
  bool added = true;
  ASSERT_TRUE(bill.SaveReceiveAndConsume(false, added, false, QString()));
  EXPECT_FALSE(added);
  EXPECT_EQ(One(QStringLiteral("SELECT F_ROOMID FROM T_RECEIVE WHERE F_ID = '%1'").arg(id)), QStringLiteral("001-R201"));
  EXPECT_EQ(StoredState(QStringLiteral("001-R201")), QStringLiteral(u"使用中"));
  EXPECT_EQ(StoredState(QStringLiteral("001-R110")), QStringLiteral(u"空闲"));
  // A hand tag changed from 021 to 022: both are refreshed.
  host.SetReceiveID(id);
  // Tag 021 is stored first, so that the next save has an old tag to release: 021 goes from 占用
  // back to 空闲 while 022 becomes 占用.
  receive->Edit();
  receive->FieldByName(QStringLiteral("F_HANDBRANDID"))->SetAsString(QStringLiteral("001-H021"));
  receive->Post();
  ASSERT_TRUE(bill.SaveReceiveAndConsume(false));
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_HANDBRAND WHERE F_ID = '001-H021'")), QStringLiteral(u"占用"));
  host.SetReceiveID(id);
  receive->Edit();
  receive->FieldByName(QStringLiteral("F_HANDBRANDID"))->SetAsString(QStringLiteral("001-H022"));
  receive->Post();
  ASSERT_TRUE(bill.SaveReceiveAndConsume(false));
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_HANDBRAND WHERE F_ID = '001-H021'")), QStringLiteral(u"空闲"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_HANDBRAND WHERE F_ID = '001-H022'")), QStringLiteral(u"占用"));
  // Inside a checkout the save leaves the room states alone.
  host.SetReceiveID(id);
  receive->Edit();
  receive->FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(QStringLiteral("001-R110"));
  receive->Post();
  // The first argument true stands for a save inside a checkout. The bill is back on 001-R110, yet
  // that room keeps the 空闲 it got from the first room change.
  ASSERT_TRUE(bill.SaveReceiveAndConsume(true, added, false, QString()));
  EXPECT_EQ(StoredState(QStringLiteral("001-R110")), QStringLiteral(u"空闲"));
}

TEST_F(BillCommandsServer, MarkedLinesMoveWithTheirTechniciansOntoANewReception) {
  TDialogAnswerer answers;
  TBillLinesHost host;
  TCashBillCommands bill(host);
  const QString id = SavedBill(host, bill, QStringLiteral("001-R110"));
  host.SetReceiveID(id);
  TClientDataSet* consume = FBill.cdsConsume;
  // Asserted because the edit below works on the current row; a failed search would move some
  // other line.
  ASSERT_TRUE(checkout::LocateText(consume, QStringLiteral("F_GOODSID"), QStringLiteral("D001")));
  // Taken before the save, since a moved line keeps its id and just F_RECEIVEID changes in
  // T_CONSUME.
  const QString moved = Str(consume, QStringLiteral("F_ID"));
  consume->Edit();
  consume->FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(QStringLiteral("-2"));
  consume->Post();
  // Must be the same mark as in the line, and must be set after SetReceiveID, which clears it.
  host.State().FSplitReceiveID = QStringLiteral("-2");
  ASSERT_TRUE(bill.SaveReceiveAndConsume(false));
  // The save replaces the mark -2 with the number of the reception it created, which is how the
  // window learns it.
  const QString split = host.State().FSplitReceiveID;
  ASSERT_NE(split, QStringLiteral("-2"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_REMARK FROM T_RECEIVE WHERE F_ID = '%1'").arg(split)), QStringLiteral(u"拆单会员:"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ROOMID FROM T_RECEIVE WHERE F_ID = '%1'").arg(split)), QStringLiteral("001-R110"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_RECEIVEID FROM T_CONSUME WHERE F_ID = '%1'").arg(moved)), split);
  // Technician rows carry a reception number of their own beside the line id, and bills are read
  // by it. Left on the old number, the technician would show up on the wrong bill.
  EXPECT_EQ(One(QStringLiteral("SELECT F_RECEIVEID FROM T_CONSUMEWORKER WHERE F_CONSUMEID = '%1'").arg(moved)), split);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = '%1'").arg(id)), QStringLiteral("1"));
  // The window keeps showing the rest of the bill.
  EXPECT_EQ(consume->RecordCount(), 1);
  // Read without opening the bill again, so the save itself must have taken the moved foot bath
  // out of the dataset.
  EXPECT_EQ(Str(consume, QStringLiteral("F_GOODSID")), QStringLiteral("D008"));
}

TEST_F(BillCommandsServer, ASaveWithoutReceptionNumberOrOnARegisteredTagIsRefused) {
  TDialogAnswerer answers;
  TBillLinesHost host;
  TCashBillCommands bill(host);
  // A bill without number: the chooser leaves it so.
  host.SetReceiveID(QString());
  TClientDataSet* receive = FBill.cdsReceive;
  receive->Edit();
  // The value -1 counts as no number. With no ReceiveNumber script the chooser is just recorded,
  // the row stays at -1 and the save fails.
  receive->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("-1"));
  receive->Post();
  answers.Answer(ID::OK);
  EXPECT_FALSE(bill.SaveReceiveAndConsume(false));
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"您需要重新输入接待单号，请重新保存或结帐"));
  EXPECT_TRUE(host.Calls.contains(QStringLiteral(u"InputReceiveNumber:请输入接待单号！")));
  // Numbered in the chooser, its lines follow the number.
  bill.AppendConsume(QStringLiteral("D008"), true, QString(), QString(), false, true, false, QString());
  TClientDataSet* consume = FBill.cdsConsume;
  consume->Edit();
  consume->FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(QStringLiteral("-1"));
  consume->Post();
  // The script renumbers the reception row alone. The line still stands on -1 and has to be moved
  // to LINES28-R1 by the save.
  host.ReceiveNumber = [receive] {
    receive->Edit();
    receive->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("LINES28-R1"));
    receive->Post();
  };
  ASSERT_TRUE(bill.SaveReceiveAndConsume(false));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'LINES28-R1'")), QStringLiteral("1"));

  // A tag that holds an open bill elsewhere.
  ASSERT_EQ(OpenTestBill(QStringLiteral("LINES28-H1"), QString(), QStringLiteral("001-H020"), {}).first, 0);
  // Puts the other bill under lines28 as well, so that TearDown deletes it.
  Sql(QStringLiteral("UPDATE T_RECEIVE SET F_USERID = 'lines28' WHERE F_ID = 'LINES28-H1'"));
  host.Calls.clear();
  // With the script still set, the chooser would number this bill LINES28-R1 a second time.
  host.ReceiveNumber = nullptr;
  host.SetReceiveID(QString());
  receive->Edit();
  receive->FieldByName(QStringLiteral("F_HANDBRANDID"))->SetAsString(QStringLiteral("001-H020"));
  receive->Post();
  answers.Answer(ID::OK);
  EXPECT_FALSE(bill.SaveReceiveAndConsume(false));
  EXPECT_EQ(answers.Texts().last(), QStringLiteral("手牌[020]已被接待单[LINES28-H1]使用"));
  EXPECT_TRUE(host.Calls.contains(QStringLiteral(u"InputReceiveNumber:手牌已被登记！")));
  // The one reception left on the tag is LINES28-H1, so the refused bill was not stored.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_HANDBRANDID = '001-H020'")), QStringLiteral("1"));
}

TEST_F(BillCommandsServer, LinesAreNotAddedPastTheGuards) {
  TDialogAnswerer answers;
  TBillLinesHost host;
  TCashBillCommands bill(host);
  const QString id = SavedBill(host, bill, QStringLiteral("001-R110"));
  host.SetReceiveID(id);
  const int lines = FBill.cdsConsume->RecordCount();
  // A package ticket is not sold on the cashier window.
  ShopParameter.IsUseRURMode = true;
  // Locate comes first because Edit works on the current row, which has to be D009.
  CdsDSSM->cdsVGoods()->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("D009")));
  CdsDSSM->cdsVGoods()->Edit();
  CdsDSSM->cdsVGoods()->FieldByName(QStringLiteral("F_ISPACKAGE"))->SetAsInteger(1);
  CdsDSSM->cdsVGoods()->Post();
  answers.Answer(ID::OK);
  EXPECT_TRUE(bill.AppendConsume(QStringLiteral("D009"), true, QString(), QString(), false, true, false, QString()).isEmpty());
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"开单界面不能直接购买套票"));
  // D009 is still marked as a package, so the mode is switched off to let the refusals below come
  // from the lock.
  ShopParameter.IsUseRURMode = false;
  // A bill locked by its takings asks; No adds nothing, Yes without right
  // 270 needs the grant, which this shop does not give.
  ShopParameter.IsRecieveTimingMoneyOutnumberLocking = true;
  // The lock is set in the open row and not saved, which is enough because AppendConsume looks at
  // it there.
  FBill.cdsReceive->Edit();
  FBill.cdsReceive->FieldByName(QStringLiteral("F_RecieveLockingState"))->SetAsInteger(1);
  FBill.cdsReceive->Post();
  answers.Answer(ID::NO);
  EXPECT_TRUE(bill.AppendConsume(QStringLiteral("D009"), true, QString(), QString(), false, true, false, QString()).isEmpty());
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"本接待单已锁定,确定需要添加项目吗?"));
  // Two boxes follow one another: Yes to the question about the lock, then OK to the message about
  // the missing right.
  answers.Answer(ID::YES).Answer(ID::OK);
  EXPECT_TRUE(bill.AppendConsume(QStringLiteral("D009"), true, QString(), QString(), false, true, false, QString()).isEmpty());
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"对不起,您没有权限执行操作!"));
  // One count against the start covers the three refusals: none of them left a line behind.
  EXPECT_EQ(FBill.cdsConsume->RecordCount(), lines);
}

}  // namespace
