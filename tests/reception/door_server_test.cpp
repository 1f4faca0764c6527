// The door windows' server methods on the demo shop: the guest-flow list and
// counts, the hand tags checked out since a time, free items with their tea
// bills, and the delete of an open bill in one call with its stock given
// back; on SQLite and on PostgreSQL.
#include <QSqlQuery>

#include "foundation/shared/assign_auto_ids.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/promotion_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "reception/gratis_consume_rules.h"
#include "reception/open_bill_deletion.h"
#include "tests/reception/door_fixture.h"

namespace {

// Seeds fixed rows by SQL, calls the server through the rule clients or the reception rules, and
// checks the answer from the returned data set or by reading the tables again. Longer walks are
// protected members of the fixture, so that one body can run under the SQLite fixture and under
// its PostgreSQL counterpart; the promotion and person-count tests run on the first alone. A
// second fixture below does the same for deleting an open bill. Each walk must seed its rows
// before the first client call, because the expected counts rest on them.
class DoorServerTest : public TDoorTest {
 protected:
  // Two hand-tag guests of a period: 020 came and left, 021 came earlier
  // and stays; a bill of another shop that must not count.
  static void Guests() {
    // The deletes come first so that the fixed ids can be inserted again by the next test. X-1
    // points at check-out C-1 and so has a leaving time; X-2 has no check-out and counts as still
    // present. X-3 belongs to shop 002 although its tag id begins with 001, so only the bill's own
    // shop can keep it out.
    Sql(QStringLiteral(
        "UPDATE T_HANDBRAND SET F_TYPE = '男' WHERE F_ID = '001-H020';"
        "UPDATE T_HANDBRAND SET F_TYPE = '女' WHERE F_ID = '001-H021';"
        "DELETE FROM T_RECEIVE WHERE F_ID IN ('X-1', 'X-2', 'X-3');"
        "DELETE FROM T_CHECKOUT WHERE F_ID = 'C-1';"
        "INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME) VALUES ('C-1', '001', '2026-03-10 12:00:00.000');"
        "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_HANDBRANDID, F_CHECKOUTID, F_DATETIME, F_USERID, F_PERSONAMOUNT, "
        "F_MALEAMOUNT) VALUES ('X-1', '001', '001-H020', 'C-1', '2026-03-10 11:00:00.000', '甲', 1, 1);"
        "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_HANDBRANDID, F_DATETIME, F_USERID, F_PERSONAMOUNT, F_MALEAMOUNT) "
        "VALUES ('X-2', '001', '001-H021', '2026-03-09 20:00:00.000', '乙', 1, 0);"
        "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_HANDBRANDID, F_DATETIME, F_PERSONAMOUNT, F_MALEAMOUNT) "
        "VALUES ('X-3', '002', '001-H022', '2026-03-10 11:30:00.000', 3, 3);"));
  }
 protected:
  // Walked on SQLite and on PostgreSQL.
  void GuestFlowListsTheShopsHandTagsAndCountsByShopList();
  void CheckedOutHandTagsSinceATime();
  void FreeItemsAndTeaBillsSaveTogetherAndReadBack();
};
using DoorServerOnPostgres = BoardOnPostgres<DoorServerTest>;

void DoorServerTest::GuestFlowListsTheShopsHandTagsAndCountsByShopList() {
  Guests();
  TReceiveRuleClient client;
  TClientDataSet rows;
  // The shop list is passed with its quotes, as a list of quoted values. X-2 came at 20:00 the day
  // before, outside the period, but is expected in the list because it has not left.
  rows.SetData(client.GetEntryStatisticData(QStringLiteral("'001'"), QStringLiteral("2026-03-10 10:00:00"),
                                            QStringLiteral("2026-03-11 06:00:00")));
  // Locate also moves the cursor, and the field reads below take the row it stops on. The ASSERT
  // ends the test here if X-1 is missing, before another row is read in its place.
  ASSERT_TRUE(rows.Locate(QStringLiteral("F_ReceiveID"), Variant(QStringLiteral("X-1"))));
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_HandbrandShowID"))->AsString(), QStringLiteral("020"));
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_SEX"))->AsString(), QStringLiteral(u"男"));
  // The leaving time is not on the bill: it is C-1's check-out time, reached through F_CHECKOUTID.
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_LeaveTime"))->AsDateTime(), TDateTime::StrToDateTime(QStringLiteral("2026-03-10 12:00:00")));
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_USERID"))->AsString(), QStringLiteral(u"甲"));
  ASSERT_TRUE(rows.Locate(QStringLiteral("F_ReceiveID"), Variant(QStringLiteral("X-2"))));
  EXPECT_TRUE(rows.FieldByName(QStringLiteral("F_LeaveTime"))->IsNull());
  EXPECT_FALSE(rows.Locate(QStringLiteral("F_ReceiveID"), Variant(QStringLiteral("X-3"))));
  // A quote in the shop list is part of a value, never of the statement.
  rows.SetData(client.GetEntryStatisticData(QStringLiteral("'001'' OR ''1''=''1'"), QStringLiteral("2026-03-10 10:00:00"),
                                            QStringLiteral("2026-03-11 06:00:00")));
  // Doubled quotes stand for one quote, so the list holds a single value, 001' OR '1'='1, and no
  // shop has that id.
  EXPECT_EQ(rows.RecordCount(), 0);

  // The counts come back through six reference parameters; the checks here read the first two.
  // Shop 002 has one bill in the period with 3 persons, all 3 male, so a result of 3 shows that
  // persons are counted and not bills.
  int counts[6] = {};
  client.GetEntryStatisticCount(QStringLiteral("'002'"), QStringLiteral("2026-03-10 10:00:00"),
                                QStringLiteral("2026-03-11 06:00:00"), counts[0], counts[1], counts[2], counts[3],
                                counts[4], counts[5]);
  EXPECT_EQ(counts[0], 3);
  EXPECT_EQ(counts[1], 3);
  client.GetEntryStatisticCount(QStringLiteral("'001','002'"), QStringLiteral("2026-03-10 10:00:00"),
                                QStringLiteral("2026-03-11 06:00:00"), counts[0], counts[1], counts[2], counts[3],
                                counts[4], counts[5]);
  // X-1 brings 1 and X-3 brings 3, which makes 4. X-2 came before the period began and adds
  // nothing.
  EXPECT_EQ(counts[0], 4);  // came in the period
}

// The table is emptied first, so the six rows are the only candidates, and each varies one
// condition: date range, daily period, weekday flag or shop. The daily periods carry the date
// 1899-12-30, day zero of TDateTime, so only their clock part matters.
TEST_F(DoorServerTest, PromotionsValidAtAMomentByDatesWeekdayAndDailyPeriod) {
  // 2026-03-10 is a Tuesday.
  Sql(QStringLiteral(
      "DELETE FROM T_PROMOTION;"
      "INSERT INTO T_PROMOTION (F_ID, F_NAME, F_SHOPID, F_STARTTIME, F_ENDTIME, F_STARTPERIODTIME, F_ENDPERIODTIME, "
      "F_ISTUESDAYTOUSE) VALUES "
      "('P1', '全天', '001', '2026-03-01 00:00:00.000', '2026-03-31 23:59:59.000', NULL, NULL, 1),"
      "('P2', '午市', '001', NULL, NULL, '1899-12-30 11:00:00.000', '1899-12-30 14:00:00.000', 1),"
      "('P3', '夜场', '001', NULL, NULL, '1899-12-30 22:00:00.000', '1899-12-30 02:00:00.000', 1),"
      "('P4', '周一', '001', NULL, NULL, NULL, NULL, 0),"
      "('P5', '过期', '001', '2026-01-01 00:00:00.000', '2026-02-28 23:59:59.000', NULL, NULL, 1),"
      "('P6', '他店', '002', NULL, NULL, NULL, NULL, 1);"));
  TPromotionRuleClient client;
  // The expected names are joined by one space in the order the server returns them, so a changed
  // row order fails the test too.
  const struct {
    const char* moment;
    const char* names;
  } cases[] = {
      {"2026-03-10 12:30:00", "全天 午市"},
      {"2026-03-10 23:15:00", "全天 夜场"},
      {"2026-03-10 01:00:00", "全天 夜场"},
      {"2026-03-10 15:00:00", "全天"},
      {"2026-03-09 12:30:00", ""},  // a Monday: only P4's Monday flag is unset too
      {"not a date", ""},
  };
  // P3 runs from 22:00 to 02:00, with its start later than its end, so both 23:15 and 01:00 must
  // fall inside it. At 01:00 on the 10th the weekday is that of the moment itself, Tuesday, and
  // not of the evening before. At 15:00 both daily periods are closed and only P1 is left. Text
  // that is no date gives no rows.
  for (const auto& c : cases) {
    TClientDataSet rows;
    rows.SetData(client.GetByDate(QString::fromLatin1(c.moment), QStringLiteral("001")));
    QStringList names;
    for (rows.First(); !rows.Eof(); rows.Next()) names << rows.FieldByName(QStringLiteral("F_NAME"))->AsString();
    EXPECT_EQ(names.join(u' '), QString::fromUtf8(c.names)) << c.moment;
  }
}

TEST_F(DoorServerTest, PersonCountOfABill) {
  Guests();
  TReceiveRuleClient client;
  EXPECT_TRUE(client.UpdatePersonAmountByReceiveID(QStringLiteral("X-1"), QStringLiteral("4")));
  // The new count is read from F_AMOUNT, not from the F_PERSONAMOUNT that the seed fills.
  EXPECT_EQ(One(QStringLiteral("SELECT F_AMOUNT FROM T_RECEIVE WHERE F_ID = 'X-1'")), QStringLiteral("4"));
  // The text must be a number as a whole; leading digits are not enough. The stored value would
  // read 4 either way, so the false result is what shows the refusal.
  EXPECT_FALSE(client.UpdatePersonAmountByReceiveID(QStringLiteral("X-1"), QStringLiteral("4人")));
  // An id that matches no bill is reported as false too.
  EXPECT_FALSE(client.UpdatePersonAmountByReceiveID(QStringLiteral("NO-SUCH"), QStringLiteral("2")));
  EXPECT_EQ(One(QStringLiteral("SELECT F_AMOUNT FROM T_RECEIVE WHERE F_ID = 'X-1'")), QStringLiteral("4"));
}

void DoorServerTest::CheckedOutHandTagsSinceATime() {
  Guests();
  TCheckOutRuleClient client;
  TClientDataSet rows;
  // C-1 is at 12:00:00, so a start of 11:59:00 finds it and the later start of 12:00:01 does not.
  // X-2 never checked out and appears in neither answer.
  rows.SetData(client.GetCheckoutHandBrands(QStringLiteral("2026-03-10 11:59:00"), QStringLiteral("001")));
  ASSERT_EQ(rows.RecordCount(), 1);
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_SHOWID"))->AsString(), QStringLiteral("020"));
  // F_ID is the id of the check-out, not of the bill X-1 or of the tag.
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("C-1"));
  rows.SetData(client.GetCheckoutHandBrands(QStringLiteral("2026-03-10 12:00:01"), QStringLiteral("001")));
  EXPECT_EQ(rows.RecordCount(), 0);
}

void DoorServerTest::FreeItemsAndTeaBillsSaveTogetherAndReadBack() {
  TConsumeRuleClient client;
  TGratisConsumeEdit edit;
  // Loaded with no items and no tea bills, the edit starts empty and belongs to D-R0001.
  edit.Load(QStringLiteral("D-R0001"), {}, {});
  // The function supplies the id for a new tea bill. The first line takes TB-1 from it; the second
  // line joins that open bill, so its TB-2 is never stored.
  edit.AddGoods({QStringLiteral("T1"), QStringLiteral("1"), Currency(12)}, true, true, [] { return QStringLiteral("TB-1"); },
                QString(), TDateTime::Now());
  edit.AddGoods({QStringLiteral("T2"), QStringLiteral("1"), Currency(6)}, true, true, [] { return QStringLiteral("TB-2"); },
                QString(), TDateTime::Now());
  // Numbering has to run before Delta() is taken, so that the packet carries the ids it sets; the
  // check after reading back expects no line with an unsaved id.
  AssignAutoIDsByShop(edit.Items(), 63, 2, CurrentShopID);
  // Starts at a value that is not success, so the 0 expected below can only have been written by
  // the call.
  int errors = -5;
  QString message;
  client.SaveConsumeAndTeaBillData(edit.Items()->Delta(), edit.TeaBills()->Delta(), Variant(), 1, errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();

  TClientDataSet items, bills;
  items.SetData(client.GetGratisConsumeByReceiveID(QStringLiteral("D-R0001")));
  bills.SetData(client.GetTeaBillByReceiveID(QStringLiteral("D-R0001")));
  ASSERT_EQ(items.RecordCount(), 2);
  ASSERT_EQ(bills.RecordCount(), 1);  // both lines share the one open tea bill
  for (items.First(); !items.Eof(); items.Next()) {
    EXPECT_FALSE(TGratisConsumeEdit::IsUnsaved(items.FieldByName(QStringLiteral("F_ID"))->AsString()));
    EXPECT_EQ(items.FieldByName(QStringLiteral("F_TEABILLID"))->AsString(), QStringLiteral("TB-1"));
  }
  EXPECT_TRUE(bills.FieldByName(QStringLiteral("F_ENDDATETIME"))->IsNull());
  // A failing save keeps nothing of the packet: the tea bill TB-1 exists.
  TClientDataSet bad;
  // This tea-bill packet is built by hand, so that its insert repeats the id TB-1 stored by the
  // first save.
  bad.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 50);
  bad.FieldDefs().Add(QStringLiteral("F_RECEIVEID"), ftString, 50);
  bad.CreateDataSet();
  bad.AppendRecord({Variant(QStringLiteral("TB-1")), Variant(QStringLiteral("D-R0001"))});
  TGratisConsumeEdit more;
  more.Load(QStringLiteral("D-R0001"), {}, {});
  // T3 is added without a tea bill, so the id function may be empty. The item itself is in order,
  // and only the tea-bill half of the packet can make the save fail.
  more.AddGoods({QStringLiteral("T3"), QStringLiteral("1"), Currency(1)}, true, false, {}, QString(), TDateTime::Now());
  AssignAutoIDsByShop(more.Items(), 63, 2, CurrentShopID);
  client.SaveConsumeAndTeaBillData(more.Items()->Delta(), bad.Delta(), Variant(), 1, errors, message);
  EXPECT_NE(errors, 0);
  items.SetData(client.GetGratisConsumeByReceiveID(QStringLiteral("D-R0001")));
  // Still the two lines of the first save: T3 was not kept, so items and tea bills are stored
  // together or not at all.
  EXPECT_EQ(items.RecordCount(), 2);
}

// The call in the body reaches the fixture's member of the same name, because GoogleTest names its
// generated class differently and derives it from the fixture.
TEST_F(DoorServerTest, GuestFlowListsTheShopsHandTagsAndCountsByShopList) { GuestFlowListsTheShopsHandTagsAndCountsByShopList(); }
TEST_F(DoorServerOnPostgres, GuestFlowListsTheShopsHandTagsAndCountsByShopList) { GuestFlowListsTheShopsHandTagsAndCountsByShopList(); }
TEST_F(DoorServerTest, CheckedOutHandTagsSinceATime) { CheckedOutHandTagsSinceATime(); }
TEST_F(DoorServerOnPostgres, CheckedOutHandTagsSinceATime) { CheckedOutHandTagsSinceATime(); }
TEST_F(DoorServerTest, FreeItemsAndTeaBillsSaveTogetherAndReadBack) { FreeItemsAndTeaBillsSaveTogetherAndReadBack(); }
TEST_F(DoorServerOnPostgres, FreeItemsAndTeaBillsSaveTogetherAndReadBack) { FreeItemsAndTeaBillsSaveTogetherAndReadBack(); }

}  // namespace

namespace {

class OpenBillDeleteTest : public TDoorTest {
 protected:
  // A bill with a line, a take-out row of 2 against a stock row whose out
  // quantity is 5, and a reservation it took up.
  static void Bill(const QString& id, int autoId) {
    // %1 is the bill id, from which the goods, line and reservation ids are built; %2 numbers both
    // the take-out row and the stock row. Those two agree in goods, shop, month and depot, and
    // must go on agreeing for the stock to be found again. Goods named after the bill keep other
    // bills out of the sums.
    Sql(QStringLiteral(
            "UPDATE T_SYSTEMPARAMETER SET F_VALUE = '1' WHERE F_ID = 'AutoUpdateStorageType';"
            "DELETE FROM T_RECEIVE WHERE F_ID = '%1'; DELETE FROM T_TAKEOUTDETAIL WHERE F_AUTOID = %2;"
            "DELETE FROM T_STORAGE WHERE F_AUTOID = %2; DELETE FROM T_DESTINE WHERE F_ID = 'DS-%1';"
            "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_DATETIME, F_USERID) VALUES ('%1', '001', '2026-03-10 10:00:00.000', 'x');"
            "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID) VALUES ('L-%1', '%1', 'G-%1');"
            "INSERT INTO T_TAKEOUTDETAIL (F_AUTOID, F_ID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, F_AMOUNT) "
            "VALUES (%2, '%1', 'G-%1', '001', '2026-03', 'DP', 2);"
            "INSERT INTO T_STORAGE (F_AUTOID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, F_OUT) "
            "VALUES (%2, 'G-%1', '001', '2026-03', 'DP', 5);"
            "INSERT INTO T_DESTINE (F_ID, F_SHOPID, F_STATE, F_RECEIVEID) VALUES ('DS-%1', '001', '完成', '%1');")
            .arg(id)
            .arg(autoId));
  }
 protected:
  // Walked on SQLite and on PostgreSQL.
  void OneCallDeletesTheBillAndGivesItsStockBack();
  void RefusedDeleteMovesNoStock();
};
using OpenBillDeleteOnPostgres = BoardOnPostgres<OpenBillDeleteTest>;

void OpenBillDeleteTest::OneCallDeletesTheBillAndGivesItsStockBack() {
  Bill(QStringLiteral("X-9"), 9001);
  TClientDataSet lines;
  TOpenBillToDelete bill;
  bill.ReceiveID = QStringLiteral("X-9");
  bill.ShopID = QStringLiteral("001");
  // The answer is queued before Run, which asks its question while it is running.
  FAnswerer.Answer(ID::YES);
  EXPECT_EQ(TOpenBillDeletion::Run(bill), TOpenBillDeletion::TResult::Deleted);
  EXPECT_EQ(FAnswerer.Calls().front().text, QStringLiteral(u"您真的要删除单号为[X-9]的接待单吗？"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'X-9'")), QStringLiteral("0"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'X-9'")), QStringLiteral("0"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_TAKEOUTDETAIL WHERE F_ID = 'X-9'")), QStringLiteral("0"));
  // The stock row's out quantity was 5 and the deleted take-out row had 2, so 3 remain.
  EXPECT_EQ(One(QStringLiteral("SELECT F_OUT FROM T_STORAGE WHERE F_AUTOID = 9001")).toDouble(), 3.0);
  // COALESCE makes the cleared bill id visible, since joining a null would make the whole text
  // null. The reservation has let go of the bill and gone from 完成 back to 正常.
  EXPECT_EQ(One(QStringLiteral("SELECT COALESCE(F_RECEIVEID, 'none') || F_STATE FROM T_DESTINE WHERE F_ID = 'DS-X-9'")),
            QStringLiteral(u"none正常"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_REMARK FROM T_SYNRECEIVEACTION WHERE F_RECEIVEID = 'X-9'")),
            QStringLiteral(u"删除接待单"));
}

void OpenBillDeleteTest::RefusedDeleteMovesNoStock() {
  // Its own id and number keep these rows apart from those of X-9 in the other walk.
  Bill(QStringLiteral("X-8"), 9002);
  TReceiveRuleClient client;
  TClientDataSet bill;
  bill.SetData(client.GetByID(QStringLiteral("X-8")));
  ASSERT_EQ(bill.RecordCount(), 1);
  // The change comes after the bill was read, so the client's copy still says 'x' while the table
  // says 'changed'. The delete below is therefore made from an outdated row.
  Sql(QStringLiteral("UPDATE T_RECEIVE SET F_USERID = 'changed' WHERE F_ID = 'X-8'"));  // another workstation
  // This removes the row from the client's data set only; the server learns of it through Delta().
  bill.Delete();
  int errors = 0;
  QString message;
  // The server method is called directly, without TOpenBillDeletion, so that the refusal is the
  // server's own and no question is asked.
  client.SaveByDeleteNew(Variant(), bill.Delta(), Variant(), Variant(), errors, message);
  EXPECT_EQ(errors, 1);
  // A stock return kept in spite of the refusal would show 3 here. The take-out row and the
  // consume line must be left as well, so the refused call changes none of them.
  EXPECT_EQ(One(QStringLiteral("SELECT F_OUT FROM T_STORAGE WHERE F_AUTOID = 9002")).toDouble(), 5.0);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_TAKEOUTDETAIL WHERE F_ID = 'X-8'")), QStringLiteral("1"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'X-8'")), QStringLiteral("1"));
  // Without rights 36 and 223 nothing reaches the server.
  UserPopedom[35] = u'0';
  // Rights count from 1 and the string from 0, so right 36 is at index 35 and right 223 at index
  // 222.
  UserPopedom[222] = u'0';
  TOpenBillToDelete refused;
  refused.ReceiveID = QStringLiteral("X-8");
  // OK closes the message about the missing right; the Yes/No question of the other walk is not
  // the last thing shown here.
  FAnswerer.Answer(ID::OK);
  EXPECT_EQ(TOpenBillDeletion::Run(refused), TOpenBillDeletion::TResult::Refused);
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"对不起，您没有该权限！"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'X-8'")), QStringLiteral("1"));
}

TEST_F(OpenBillDeleteTest, OneCallDeletesTheBillAndGivesItsStockBack) { OneCallDeletesTheBillAndGivesItsStockBack(); }
TEST_F(OpenBillDeleteOnPostgres, OneCallDeletesTheBillAndGivesItsStockBack) { OneCallDeletesTheBillAndGivesItsStockBack(); }
TEST_F(OpenBillDeleteTest, RefusedDeleteMovesNoStock) { RefusedDeleteMovesNoStock(); }
TEST_F(OpenBillDeleteOnPostgres, RefusedDeleteMovesNoStock) { RefusedDeleteMovesNoStock(); }

}  // namespace
