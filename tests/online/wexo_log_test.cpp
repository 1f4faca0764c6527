// The change log's returning forms: the delta of every pending record, the
// JSON object of the new one, and nothing left for a later commit.
#include <gtest/gtest.h>

#include "foundation/app_info.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

namespace wexo_log_test {

// Exercises the change log's three ways out: a delta of the pending rows, a JSON object of the
// newest row, and a commit to the server. CreateDataUploadLog adds pending rows to a buffer; the
// returning forms hand rows over and mark them accepted, so a later Commit has nothing to send. A
// refused Commit leaves its rows pending instead. User, shop and platform type come from global or
// static values, which a test sets before creating rows and clears when done.
QString Q(const char* aText) { return QString::fromUtf8(aText); }

TEST(WexoLogForms, TheReturningFormsTakeEveryPendingRecordAndAcceptThem) {
  LoginUserName = Q("admin");
  CurrentShopID = Q("001");
  TWexoLog::SetLogPlatformType(Q("主程序"));
  TWexoLog log;
  // The ids in the list go by position: checkout, receive, then consume. A shorter list leaves the
  // rest unfilled.
  log.CreateDataUploadLog(Q("T_RECEIVE"), Q("R1"), Q("开单"), Q("a"), QStringList{Q("C1"), Q("R1")});
  log.CreateDataUploadLog(Q("T_RECEIVE"), Q("R2"), Q("开单"), Q("b"));
  // Neither record reaches the third position, so the consume id is null rather than empty text.
  EXPECT_EQ(log.Buffer().FieldByName(Q("F_CONSUMEID"))->IsNull(), true);
  // The last list holds the previous receive id and the previous room, in that order.
  const Variant delta = log.GetDataUploadLog(Q("T_ROOM"), Q("101"), Q("换房间"), Q("c"), {}, {Q("R0"), Q("100")});
  TClientDataSet rows;
  rows.SetData(delta);
  // The two records created above plus the one this call adds.
  EXPECT_EQ(rows.RecordCount(), 3);
  EXPECT_EQ(log.Buffer().ChangeCount(), 0);  // a commit now sends nothing
  EXPECT_TRUE(log.Delta().isEmptyOrNull());

  // Returns the new row alone, with K1 as checkout id and R9 as receive id.
  const TJsonValue row =
      log.GetDataUploadLogOnline(Q("T_CHECKOUT"), Q("K1"), Q("营业流水删单"), Q("d"), {Q("K1"), Q("R9")}, {});
  EXPECT_EQ(row.Find(Q("tableName"))->AsString(), Q("T_CHECKOUT"));
  EXPECT_EQ(row.Find(Q("keyId"))->AsString(), Q("K1"));
  EXPECT_EQ(row.Find(Q("checkoutId"))->AsString(), Q("K1"));
  EXPECT_EQ(row.Find(Q("receiveId"))->AsString(), Q("R9"));
  EXPECT_EQ(row.Find(Q("userName"))->AsString(), Q("admin"));
  EXPECT_EQ(row.Find(Q("platformType"))->AsString(), Q("主程序"));
  EXPECT_EQ(row.Find(Q("remark"))->AsString(), Q("d"));
  // The date takes positions 0 to 9, so the T separating it from the time is at 10.
  EXPECT_EQ(row.Find(Q("dateTime"))->AsString().indexOf(u'T'), 10);
  EXPECT_EQ(row.Find(Q("ID")), nullptr);
  EXPECT_EQ(row.Find(Q("id")), nullptr);
  EXPECT_EQ(log.Buffer().ChangeCount(), 0);
  // Accepted rows stay in the buffer after they are handed over; Start is what empties it.
  log.Start();
  EXPECT_EQ(log.Count(), 0);
  LoginUserName.clear();
  CurrentShopID.clear();
  TWexoLog::SetLogPlatformType(QString());
}

}  // namespace wexo_log_test

#include <QJsonDocument>
#include <QJsonObject>

#include "online/quorna_client.h"
#include "tests/online/cloud_fixture.h"

namespace wexo_log_test {

using WexoLogCloud = CloudFixture;

// In cloud mode the row travels in the cloud write as JSON under the table's
// keys, and the log keeps nothing for a later commit.
TEST_F(WexoLogCloud, TheOnlineRowTravelsWithTheCloudWriteUnderTheTablesKeys) {
  // The shop and user expected in the row further down are not set in this test; they come with
  // the login.
  LogIn();
  TWexoLog::SetLogPlatformType(Q("主程序"));
  TWexoLog log;
  const TJsonValue row = log.GetDataUploadLogOnline(Q("T_CLIENT"), Q("C1"), Q("修改会员资料"), Q("原卡号:1"),
                                                    {Q("K1"), Q("R1"), Q("X1")}, {Q("R0"), Q("100")});
  const TJsonValue member = *TJsonValue::Parse(R"({"id":"C1"})");
  // The log row goes along with the member edit, so the peer's last request must be read after
  // this call.
  TQuornaClient().EditClient(&member, nullptr, &row, nullptr);
  const QJsonObject sent = QJsonDocument::fromJson(QByteArray::fromStdString(FCloud.Peer().LastRequest()->body))
                               .object()
                               .value(Q("dataUploadLog"))
                               .toObject();
  QStringList keys = sent.keys();
  // Both lists are sorted so that the comparison covers the exact set of 18 keys, not their order.
  keys.sort();
  QStringList expected{Q("tableName"),  Q("keyId"),      Q("operation"),       Q("dateTime"),    Q("userName"),
                       Q("transmitGroup"), Q("shopId"),  Q("checkoutId"),      Q("receiveId"),   Q("handbrandId"),
                       Q("consumeId"),  Q("consumeWorkerId"), Q("roomId"),     Q("remark"),      Q("workerId"),
                       Q("platformType"), Q("oldRoomId"), Q("oldReceiveId")};
  expected.sort();
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(sent.value(Q("checkoutId")).toString(), Q("K1"));
  EXPECT_EQ(sent.value(Q("consumeId")).toString(), Q("X1"));
  EXPECT_EQ(sent.value(Q("roomId")).toString(), QString());  // not filled: empty text
  // Checked by type, because a null would also read as empty text through toString.
  EXPECT_TRUE(sent.value(Q("transmitGroup")).isString());
  EXPECT_EQ(sent.value(Q("oldReceiveId")).toString(), Q("R0"));
  EXPECT_EQ(sent.value(Q("oldRoomId")).toString(), Q("100"));
  EXPECT_EQ(sent.value(Q("shopId")).toString(), Q("001"));
  EXPECT_EQ(sent.value(Q("platformType")).toString(), Q("主程序"));
  EXPECT_EQ(sent.value(Q("userName")).toString(), Q("admin"));
  const QString at = sent.value(Q("dateTime")).toString();
  EXPECT_TRUE(QDateTime::fromString(at, Q("yyyy-MM-ddTHH:mm:ss")).isValid()) << at.toStdString();
  // The record is still held but already accepted, hence a count of 1 beside an empty delta.
  EXPECT_EQ(log.Count(), 1);
  EXPECT_TRUE(log.Delta().isEmptyOrNull());  // nothing left to send twice
  TWexoLog::SetLogPlatformType(QString());
}

}  // namespace wexo_log_test

#include "appserver/database.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/refused_writes.h"

namespace wexo_log_test {

// The parameter is the database kind, so the same body runs once per database, each time with its
// own server.
class WexoLogCommit : public ::testing::TestWithParam<TSqlDialect::Kind> {};

TEST_P(WexoLogCommit, RowsAreStoredOnceAndARefusedCommitKeepsThem) {
  TProxyFixture server([](TRuleRegistry&) {}, 4, {}, GetParam());
  TDatabase& db = server.Server().Database();
  db.Exec(Q("DELETE FROM T_DATAUPLOADLOG"));
  // Counts in the server's database itself, independent of what the log believes it has sent.
  auto stored = [&db] { return db.Scalar(Q("SELECT COUNT(*) FROM T_DATAUPLOADLOG")).toInt(); };
  LoginUserName = Q("admin");
  CurrentShopID = Q("001");
  TWexoLog log;
  log.Start();
  log.CreateDataUploadLog(Q("T_RECEIVE"), Q("R1"), Q("开单"), Q("a"), {Q("C1"), Q("R1")});
  log.CreateDataUploadLog(Q("T_ROOM"), Q("101"), Q("换房间"), Q("b"));
  log.Commit();
  EXPECT_EQ(stored(), 2);
  EXPECT_EQ(db.Scalar(Q("SELECT F_RECEIVEID FROM T_DATAUPLOADLOG WHERE F_KEYID = 'R1'")).toString(), Q("R1"));
  log.Commit();  // nothing pending: nothing sent
  EXPECT_EQ(stored(), 2);

  // A refused save raises and keeps the rows for the next commit.
  {
    // Inserts are refused for as long as this object lives; the closing brace lifts that before
    // the next commit.
    const TRefusedWrites refused(db, Q("T_DATAUPLOADLOG"), Q("INSERT"));
    log.CreateDataUploadLog(Q("T_RECEIVE"), Q("R2"), Q("删单接待"), Q("c"));
    EXPECT_THROW(log.Commit(), std::exception);
    // Just the new row is pending, since the two stored earlier were accepted by their commit.
    EXPECT_EQ(log.Buffer().ChangeCount(), 1);
  }
  log.Commit();
  // 2 + 1: the kept row is stored once and the earlier ones are not sent again.
  EXPECT_EQ(stored(), 3);
  LoginUserName.clear();
  CurrentShopID.clear();
}
INSTANTIATE_TEST_SUITE_P(Databases, WexoLogCommit,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL),
                         [](const auto& i) {
                           // Becomes part of the test name, where googletest allows only letters,
                           // digits and underscores.
                           return i.param == TSqlDialect::Kind::PostgreSQL ? "PostgreSQL" : "SQLite";
                         });

}  // namespace wexo_log_test
