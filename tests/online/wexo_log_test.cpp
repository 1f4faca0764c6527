// The change log's returning forms: the delta of every pending record, the
// JSON object of the new one, and nothing left for a later commit.
#include <gtest/gtest.h>

#include "foundation/app_info.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

namespace wexo_log_test {

QString Q(const char* aText) { return QString::fromUtf8(aText); }

TEST(WexoLogForms, TheReturningFormsTakeEveryPendingRecordAndAcceptThem) {
  LoginUserName = Q("admin");
  CurrentShopID = Q("001");
  TWexoLog::SetLogPlatformType(Q("主程序"));
  TWexoLog log;
  log.CreateDataUploadLog(Q("T_RECEIVE"), Q("R1"), Q("开单"), Q("a"), QStringList{Q("C1"), Q("R1")});
  log.CreateDataUploadLog(Q("T_RECEIVE"), Q("R2"), Q("开单"), Q("b"));
  EXPECT_EQ(log.Buffer().FieldByName(Q("F_CONSUMEID"))->IsNull(), true);
  const Variant delta = log.GetDataUploadLog(Q("T_ROOM"), Q("101"), Q("换房间"), Q("c"), {}, {Q("R0"), Q("100")});
  TClientDataSet rows;
  rows.SetData(delta);
  EXPECT_EQ(rows.RecordCount(), 3);
  EXPECT_EQ(log.Buffer().ChangeCount(), 0);  // a commit now sends nothing
  EXPECT_TRUE(log.Delta().isEmptyOrNull());

  const TJsonValue row =
      log.GetDataUploadLogOnline(Q("T_CHECKOUT"), Q("K1"), Q("营业流水删单"), Q("d"), {Q("K1"), Q("R9")}, {});
  EXPECT_EQ(row.Find(Q("tableName"))->AsString(), Q("T_CHECKOUT"));
  EXPECT_EQ(row.Find(Q("keyId"))->AsString(), Q("K1"));
  EXPECT_EQ(row.Find(Q("checkoutId"))->AsString(), Q("K1"));
  EXPECT_EQ(row.Find(Q("receiveId"))->AsString(), Q("R9"));
  EXPECT_EQ(row.Find(Q("userName"))->AsString(), Q("admin"));
  EXPECT_EQ(row.Find(Q("platformType"))->AsString(), Q("主程序"));
  EXPECT_EQ(row.Find(Q("remark"))->AsString(), Q("d"));
  EXPECT_EQ(row.Find(Q("dateTime"))->AsString().indexOf(u'T'), 10);
  EXPECT_EQ(row.Find(Q("ID")), nullptr);
  EXPECT_EQ(row.Find(Q("id")), nullptr);
  EXPECT_EQ(log.Buffer().ChangeCount(), 0);
  log.Start();
  EXPECT_EQ(log.Count(), 0);
  LoginUserName.clear();
  CurrentShopID.clear();
  TWexoLog::SetLogPlatformType(QString());
}

}  // namespace wexo_log_test
