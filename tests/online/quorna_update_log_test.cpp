// The cloud's data-upload log row.
#include "online/quorna_update_log.h"
#include "tests/online/cloud_fixture.h"

namespace {

using QuornaUpdateLog = CloudFixture;

TEST_F(QuornaUpdateLog, ARowGoesWithAllEighteenPairs) {
  LogIn();
  DataUploadLogDTO row;
  row.tableName = "T_CLIENT";
  row.keyId = "C1";
  row.operation = QStringLiteral(u"修改会员资料");
  row.dateTime = TDateTime::EncodeDateTime(2024, 3, 5, 14, 30, 0, 0);
  row.userName = "admin";
  row.remark = QStringLiteral(u"改密码");
  row.shopId = "001";
  EXPECT_TRUE(TQuornaUpdateLog().AddUpdateLog(row));
  const auto req = *FCloud.Peer().LastRequest();
  EXPECT_EQ(req.path, "/member/updateLog");
  EXPECT_EQ(QString::fromStdString(req.body),
            QStringLiteral(u"{\"handBrandId\":\"\",\"tableName\":\"T_CLIENT\",\"consumeWorkerId\":\"\",\"shopId\":\"001\","
                           "\"platformType\":\"\",\"consumeId\":\"\",\"oldRoomId\":\"\",\"workerId\":\"\",\"remark\":\"改密码\","
                           "\"checkoutId\":\"\",\"keyId\":\"C1\",\"isUpload\":0,\"operation\":\"修改会员资料\",\"roomId\":\"\","
                           "\"receiveId\":\"\",\"dateTime\":\"2024-03-05T14:30:00.000Z\",\"transmitGroup\":\"\","
                           "\"userName\":\"admin\"}"));
  EXPECT_EQ(FCloud.Table("updateLogs").size(), 1);
}

TEST_F(QuornaUpdateLog, EmptyRepliesErrorsAndA401) {
  DataUploadLogDTO row;
  EXPECT_THROW(TQuornaUpdateLog().AddUpdateLog(row), EQuornaException);  // not logged in
  EXPECT_TRUE(FCloud.Peer().Requests().empty());
  LogIn();
  FCloud.Peer().SetScript("/member/updateLog", {200, "", TWebPeer::Fault::EmptyBody, {}, true});
  EXPECT_FALSE(TQuornaUpdateLog().AddUpdateLog(row));
  FCloud.Peer().SetScript("/member/updateLog", {500, "not json", TWebPeer::Fault::None, {}, true});
  try {
    TQuornaUpdateLog().AddUpdateLog(row);
    ADD_FAILURE() << "no exception";
  } catch (const EQuornaException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral(u"非法的返回内容"));
  }
  FCloud.ExpireToken();
  FCloud.Peer().ClearRequests();
  try {
    TQuornaUpdateLog().AddUpdateLog(row);
    ADD_FAILURE() << "no exception";
  } catch (const EQuornaException& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral(u"请求路径: /member/updateLog\r\n错误: Unauthorized")));
  }
  ASSERT_EQ(FCloud.Peer().Requests().size(), 2u);  // the row once, then the login
  EXPECT_EQ(GetQuornaToken(), "token-2");
}

}  // namespace
