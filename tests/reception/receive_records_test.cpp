// Bill records: the open-bill lookups by kind, the bill save with its lines
// and technicians in one transaction, one open bill per hand tag, the
// member password never kept, id lists bound, and how typed text names a
// room, hand tag or technician.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/client_data_set.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "reception/receive_records.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/table_fill.h"

namespace {

QStringList Ids(const Variant& packet) { return PacketIds(packet); }

class ReceiveRecordsTest : public TReceptionTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void OpenBillsByEveryKind();
  void AddFlagListsBindEachId();
  void GroupNumberOnListedOpenBills();
  void BillLinesAndTechniciansSaveTogether();
  void OneOpenBillPerHandTag();
  void MemberPasswordIsNeverStored();
  void BathAndOvernightRowsComeBackWithTheirBill();
};
using ReceiveRecordsOnPostgres = BoardOnPostgres<ReceiveRecordsTest>;

}  // namespace

// Each lookup kind finds the demo shop's open bills; an unknown kind or a
// closed bill finds none.
void ReceiveRecordsTest::OpenBillsByEveryKind() {
  const struct {
    TReceivePriorType kind;
    const char* id;
    QStringList bills;
  } cases[] = {
      {TReceivePriorType::Room, "001-R101", {"D-R0001"}},
      {TReceivePriorType::HandBrand, "001-H010", {"D-R0008"}},
      {TReceivePriorType::Join, "D-J001", {"D-R0006", "D-R0007"}},
      {TReceivePriorType::Bill, "D-R0003", {"D-R0003"}},
      {TReceivePriorType::Worker, "001-DA01", {"D-R0001"}},
      {TReceivePriorType::Room, "001-R110", {}},
      {TReceivePriorType(9), "001-R101", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Ids(FindOpenBills(CurrentShopID, QString::fromLatin1(c.id), c.kind)), c.bills);
    EXPECT_EQ(HasOpenBill(CurrentShopID, QString::fromLatin1(c.id), c.kind), !c.bills.isEmpty());
  }
  // The rows carry the shown numbers and the women count.
  TClientDataSet ds;
  ds.SetData(FindOpenBills(CurrentShopID, QStringLiteral("D-R0001"), TReceivePriorType::Bill));
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_ROOMSHOWID"))->AsString(), QStringLiteral("101"));
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_HANDBRANDSHOWID"))->AsString(), QStringLiteral("001"));
  ASSERT_NE(ds.FindField(QStringLiteral("F_FEMALEAMOUNT")), nullptr);
}
TEST_F(ReceiveRecordsTest, OpenBillsByEveryKind) { OpenBillsByEveryKind(); }
TEST_F(ReceiveRecordsOnPostgres, OpenBillsByEveryKind) { OpenBillsByEveryKind(); }

// The flag lists take quoted id lists whose values are bound: a crafted id
// names nothing; "-1" gives the columns without rows.
void ReceiveRecordsTest::AddFlagListsBindEachId() {
  TReceiveRuleClient c;
  EXPECT_EQ(Ids(c.GetNotCheckOutRoomAddFlag(CurrentShopID, QStringLiteral("'001-R101','001-R103'"))),
            (QStringList{"D-R0003", "D-R0001"}));
  EXPECT_EQ(Ids(c.GetNotCheckOutHandBrandAddFlag(CurrentShopID, QStringLiteral("'001-H010'"))), QStringList{"D-R0008"});
  EXPECT_TRUE(Ids(c.GetNotCheckOutRoomAddFlag(CurrentShopID, QStringLiteral("'x'') OR 1=1 OR (''1'='1'"))).isEmpty());
  TClientDataSet empty;
  empty.SetData(c.GetNotCheckOutRoomAddFlag(CurrentShopID, QStringLiteral("-1")));
  EXPECT_EQ(empty.RecordCount(), 0);
  EXPECT_NE(empty.FindField(QStringLiteral("F_FLAG")), nullptr);
  EXPECT_NE(empty.FindField(QStringLiteral("f_turnamount")), nullptr);
}
TEST_F(ReceiveRecordsTest, AddFlagListsBindEachId) { AddFlagListsBindEachId(); }
TEST_F(ReceiveRecordsOnPostgres, AddFlagListsBindEachId) { AddFlagListsBindEachId(); }

// A group number goes to the listed open bills only; a list that tries to
// break out of its quotes changes nothing.
void ReceiveRecordsTest::GroupNumberOnListedOpenBills() {
  TReceiveRuleClient c;
  RoomCallbacks();
  EXPECT_TRUE(c.UpdateJoinIDByReceiveIDs(QStringLiteral("'D-R0002','D-R0003'"), QStringLiteral("G-T1"), CurrentShopID));
  EXPECT_EQ(Ids(c.GetNotCheckOutJoinID(CurrentShopID, QStringLiteral("G-T1"), true)), (QStringList{"D-R0003", "D-R0002"}));
  EXPECT_GE(RoomCallbacks(), 1);
  EXPECT_FALSE(c.UpdateJoinIDByReceiveIDs(QStringLiteral("'x'' OR ''1''=''1'"), QStringLiteral("G-T2"), CurrentShopID));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_JOINID = 'G-T2'")), QStringLiteral("0"));
  EXPECT_TRUE(Ids(c.GetNotCheckOutJoinID(CurrentShopID, QString(), true)).isEmpty());
  Sql(QStringLiteral("UPDATE T_RECEIVE SET F_JOINID = NULL WHERE F_JOINID = 'G-T1'"));
}
TEST_F(ReceiveRecordsTest, GroupNumberOnListedOpenBills) { GroupNumberOnListedOpenBills(); }
TEST_F(ReceiveRecordsOnPostgres, GroupNumberOnListedOpenBills) { GroupNumberOnListedOpenBills(); }

// A bill, its line and the line's technician are saved in one call, and
// the boards are called back; a failing table leaves nothing behind.
void ReceiveRecordsTest::BillLinesAndTechniciansSaveTogether() {
  TConsumeRuleClient consume;
  auto save = [&](const QString& bill, const QString& headship) {
    return OpenTestBill(bill, QStringLiteral("001-R109"), QString(),
                        {{bill + QStringLiteral("-L1"), QStringLiteral("D001"), QStringLiteral("001-DA06")}}, headship);
  };
  RoomCallbacks();
  // The technician row lacks its required job title: nothing is saved.
  EXPECT_EQ(save(QStringLiteral("T-B1"), QString()).first, 1);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'T-B1'")), QStringLiteral("0"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'T-B1'")), QStringLiteral("0"));
  EXPECT_EQ(RoomCallbacks(), 0);

  EXPECT_EQ(save(QStringLiteral("T-B2"), QStringLiteral("D1")).first, 0);
  EXPECT_EQ(Ids(consume.GetByReceiveIDS(QStringLiteral("'T-B2'"))), QStringList{"T-B2-L1"});
  EXPECT_EQ(Ids(consume.GetConsumeWorkerByRecieveIDS(QStringLiteral("'T-B2'"))), QStringList{"T-B2-L1-W"});
  EXPECT_EQ(Ids(FindOpenBills(CurrentShopID, QStringLiteral("001-DA06"), TReceivePriorType::Worker)), QStringList{"T-B2"});
  EXPECT_GE(RoomCallbacks(), 1);
  // The shop's stored snapshot, which the boards read, was rebuilt.
  const QJsonArray rooms = QJsonDocument::fromJson(TRoomRuleClient().GetRoomJsonByShopID(CurrentShopID).toUtf8()).array();
  QString state;
  for (const QJsonValue& r : rooms)
    if (r.toObject().value(QStringLiteral("F_ID")).toString() == u"001-R109") state = r.toObject().value(QStringLiteral("F_State")).toString();
  EXPECT_EQ(state, QStringLiteral("使用中"));
  // Without the bill flag a save may not touch bill rows.
  int errors = 0;
  QString message;
  consume.Save(BuildSaveAllPacketOfDeltas({{QStringLiteral("T_RECEIVE"), NewBillDelta(QStringLiteral("T-B3"), QString(), QString())}}),
               errors, message, false);
  EXPECT_EQ(errors, 1);
  Sql(QStringLiteral("DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID = 'T-B2'; DELETE FROM T_CONSUME WHERE F_RECEIVEID = 'T-B2';"
                     "DELETE FROM T_RECEIVE WHERE F_ID = 'T-B2'"));
}
TEST_F(ReceiveRecordsTest, BillLinesAndTechniciansSaveTogether) { BillLinesAndTechniciansSaveTogether(); }
TEST_F(ReceiveRecordsOnPostgres, BillLinesAndTechniciansSaveTogether) { BillLinesAndTechniciansSaveTogether(); }

// One open bill per hand tag: the check answers for the tag and the bill,
// and two workstations saving bills on one free tag get one bill and the
// refusal.
void ReceiveRecordsTest::OneOpenBillPerHandTag() {
  THandBrandRuleClient tags;
  QString message;
  EXPECT_TRUE(tags.CheckHandBrand(CurrentShopID, QString(), QStringLiteral("001-H020"), message));
  EXPECT_FALSE(tags.CheckHandBrand(CurrentShopID, QString(), QStringLiteral("001-H010"), message));
  EXPECT_EQ(message, QStringLiteral("手牌[010]已被接待单[D-R0008]使用"));
  EXPECT_TRUE(tags.CheckHandBrand(CurrentShopID, QStringLiteral("D-R0008"), QStringLiteral("001-H010"), message));
  EXPECT_FALSE(tags.CheckHandBrand(CurrentShopID, QString(), QStringLiteral("001-H999"), message));

  // Both workstations checked the free tag; both save.
  int errors = 0;
  TReceiveRuleClient().Save(NewBillDelta(QStringLiteral("T-H1"), QString(), QStringLiteral("001-H020")), Variant::Null(),
                                   errors, message);
  EXPECT_EQ(errors, 0) << message.toStdString();
  TReceiveRuleClient().Save(NewBillDelta(QStringLiteral("T-H2"), QString(), QStringLiteral("001-H020")), Variant::Null(),
                                   errors, message);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(message, QStringLiteral("手牌[020]已被接待单[T-H1]使用"));
  EXPECT_EQ(Ids(FindOpenBills(CurrentShopID, QStringLiteral("001-H020"), TReceivePriorType::HandBrand)), QStringList{"T-H1"});
  Sql(QStringLiteral("DELETE FROM T_RECEIVE WHERE F_ID = 'T-H1'"));
}
TEST_F(ReceiveRecordsTest, OneOpenBillPerHandTag) { OneOpenBillPerHandTag(); }
TEST_F(ReceiveRecordsOnPostgres, OneOpenBillPerHandTag) { OneOpenBillPerHandTag(); }

// The member password given with the card never reaches the bill row:
// the row only marks that it was given.
void ReceiveRecordsTest::MemberPasswordIsNeverStored() {
  int errors = 0;
  QString message;
  TReceiveRuleClient().Save(NewBillDelta(QStringLiteral("T-P1"), QStringLiteral("001-R110"), QString(), QStringLiteral("8888")),
                                   Variant::Null(), errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
  EXPECT_EQ(One(QStringLiteral("SELECT F_PASSWORD FROM T_RECEIVE WHERE F_ID = 'T-P1'")), QStringLiteral("******"));
  TClientDataSet ds;
  ds.SetData(TReceiveRuleClient().GetByID(QStringLiteral("T-P1")));
  EXPECT_NE(ds.FieldByName(QStringLiteral("F_PASSWORD"))->AsString(), QStringLiteral("8888"));
  Sql(QStringLiteral("DELETE FROM T_RECEIVE WHERE F_ID = 'T-P1'"));
}
TEST_F(ReceiveRecordsTest, MemberPasswordIsNeverStored) { MemberPasswordIsNeverStored(); }
TEST_F(ReceiveRecordsOnPostgres, MemberPasswordIsNeverStored) { MemberPasswordIsNeverStored(); }

// Typed text names a room by its shown number in the shop, then its id;
// a hand tag by the order of the window: a text that is the chip id of one
// tag and the shown number of another names the chip's tag when finding
// bills, and an internal id first in a transfer.
TEST(ReceiveIdentity, TypedTextNamesRoomsTagsAndTechnicians) {
  TClientDataSet rooms, tags, workers;
  auto t = [](const char* s) { return Variant(QString::fromUtf8(s)); };
  FillTable(&rooms, {{"F_ID", ftString}, {"F_SHOWID", ftString}, {"F_SHOPID", ftString}},
            {{t("R1"), t("101"), t("001")}, {t("R2"), t("101"), t("002")}, {t("101"), t("999"), t("001")}});
  FillTable(&tags, {{"F_ID", ftString}, {"F_SHOWID", ftString}, {"F_CARDID", ftString}, {"F_SHOPID", ftString}, {"F_ACTIVATED", ftString}},
            {{t("H1"), t("007"), t("AB12"), t("001"), t("1")},
             {t("H2"), t("AB12"), t("CC00"), t("001"), t("0")},
             {t("007"), t("050"), t(""), t("001"), t("1")}});
  FillTable(&workers, {{"F_ID", ftString}, {"F_ARCHIVESID", ftString}}, {{t("08"), t("A-08")}});
  EXPECT_EQ(FindRoomID(&rooms, QStringLiteral("001"), QStringLiteral("101")), QStringLiteral("R1"));
  EXPECT_EQ(FindRoomID(&rooms, QStringLiteral("002"), QStringLiteral("101")), QStringLiteral("R2"));
  EXPECT_EQ(FindRoomID(&rooms, QStringLiteral("001"), QStringLiteral("R2")), QStringLiteral("R2"));
  EXPECT_EQ(FindRoomID(&rooms, QStringLiteral("001"), QStringLiteral("404")), QString());
  const struct {
    const char* text;
    THandBrandOrder order;
    const char* id;
  } cases[] = {
      {"AB12", THandBrandOrder::ChipShowID, "H1"},  {"007", THandBrandOrder::ChipShowID, "H1"},
      {"007", THandBrandOrder::IDChipShow, "007"},  {"AB12", THandBrandOrder::IDChipShow, "H1"},
      {"050", THandBrandOrder::IDChipShow, "007"},  {"H2", THandBrandOrder::ChipShowID, "H2"},
      {"zz", THandBrandOrder::ChipShowID, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindHandBrandID(&tags, QStringLiteral("001"), QString::fromLatin1(c.text), c.order), QString::fromLatin1(c.id))
        << c.text;
  EXPECT_TRUE(IsHandBrandHandedOut(&tags, QStringLiteral("H1"), true));
  EXPECT_FALSE(IsHandBrandHandedOut(&tags, QStringLiteral("H2"), true));
  EXPECT_TRUE(IsHandBrandHandedOut(&tags, QStringLiteral("H2"), false));
  EXPECT_EQ(FindWorkerArchivesID(&workers, QStringLiteral("08")), QStringLiteral("A-08"));
  EXPECT_EQ(FindWorkerArchivesID(&workers, QStringLiteral("09")), QString());
  EXPECT_EQ(QuotedFilterList({QStringLiteral("a"), QStringLiteral("b'c")}), QStringLiteral("'a','b''c'"));
}

// The bath-fee and overnight rows saved with a bill's lines come back with
// the bill, by one id, a quoted list or a plain list, and by line when the
// row carries no bill; other bills' rows stay out.
void ReceiveRecordsTest::BathAndOvernightRowsComeBackWithTheirBill() {
  TConsumeRuleClient consume;
  ASSERT_EQ(OpenTestBill(QStringLiteral("T-N1"), QStringLiteral("001-R109"), QString(),
                         {{QStringLiteral("T-N1-L1"), QStringLiteral("D001"), QString()}})
                .first,
            0);
  auto rows = [](const Variant& empty, const std::vector<std::pair<QString, QString>>& idAndLine, const QString& bill) {
    TClientDataSet ds;
    ds.SetData(empty);
    for (const auto& [id, line] : idAndLine) {
      ds.Append();
      ds.FieldByName(QStringLiteral("F_ID"))->SetAsString(id);
      ds.FieldByName(QStringLiteral("F_CONSUMEID"))->SetAsString(line);
      if (!bill.isEmpty()) ds.FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(bill);
      ds.FieldByName(QStringLiteral("F_AMOUNT"))->SetAsInteger(1);
      ds.Post();
    }
    return ds.Delta();
  };
  int errors = 0;
  QString message;
  consume.Save(BuildSaveAllPacketOfDeltas(
                   {{QStringLiteral("T_OverNightAmount"),
                     rows(consume.GetOverNightAmount(QStringLiteral("-1")), {{"T-N1-O1", "T-N1-L1"}, {"T-X-O1", "T-X-L1"}}, QString())},
                    {QStringLiteral("T_BathAmount"),
                     rows(consume.GetBathAmount(QStringLiteral("'-1'")), {{"T-N1-B1", "T-N1-L1"}}, QStringLiteral("T-N1"))}}),
               errors, message, false);
  ASSERT_EQ(errors, 0) << message.toStdString();
  for (const QString& list : {QStringLiteral("T-N1"), QStringLiteral("'T-N1'"), QStringLiteral("'T-N9','T-N1'"),
                              QStringLiteral("T-N9,T-N1")}) {
    EXPECT_EQ(PacketIds(consume.GetOverNightAmount(list)), QStringList{"T-N1-O1"}) << list.toStdString();
    EXPECT_EQ(PacketIds(consume.GetBathAmount(list)), QStringList{"T-N1-B1"}) << list.toStdString();
  }
  EXPECT_TRUE(PacketIds(consume.GetOverNightAmount(QString())).isEmpty());
  Sql(QStringLiteral("DELETE FROM T_OVERNIGHTAMOUNT WHERE F_ID LIKE 'T-%'; DELETE FROM T_BATHAMOUNT WHERE F_ID LIKE 'T-%';"
                     "DELETE FROM T_CONSUME WHERE F_RECEIVEID = 'T-N1'; DELETE FROM T_RECEIVE WHERE F_ID = 'T-N1'"));
}
TEST_F(ReceiveRecordsTest, BathAndOvernightRowsComeBackWithTheirBill) { BathAndOvernightRowsComeBackWithTheirBill(); }
TEST_F(ReceiveRecordsOnPostgres, BathAndOvernightRowsComeBackWithTheirBill) { BathAndOvernightRowsComeBackWithTheirBill(); }
