// The complaint notices against the in-process server: without the sender
// nothing is read; the reply goes to every new complaint's mobile number in
// one hand-off (a complaint without one is still marked), the handler gets
// one filled notice per complaint, and the flags are saved.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "appserver/database.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/shared/common_routines.h"
#include "mainwindow/complaint_notices.h"
#include "platform/gbk.h"
#include "tests/support/companion_peer.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"

namespace {

QString Q(const char* aText) { return QString::fromUtf8(aText); }

// The sender copies each hand-off it is started for.
struct TSender {
  QString Folder = WexoAppPath();
  QString Sent = QDir(Folder).filePath(Q("sent.txt"));
  TSender() {
    QFile sender(QDir(Folder).filePath(Q("SMS.exe")));
    sender.open(QIODevice::WriteOnly);
    sender.write("#!/bin/sh\ncd \"$(dirname \"$0\")\"\ncat sms.txt >> sent.txt\n");
    sender.close();
    sender.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  ~TSender() {
    QFile::remove(QDir(Folder).filePath(Q("SMS.exe")));
    QFile::remove(Sent);
  }
  // The hand-offs sent so far, once the last one has gone.
  QString Wait() const {
    const QString handOff = QDir(Folder).filePath(Q("sms.txt"));
    TCompanionPeer::WaitFor([&] { return !QFile::exists(handOff) && QFile::exists(Sent); }, 20000);
    QFile f(Sent);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QString text = Gbk::decode(f.readAll());
    f.close();
    QFile::remove(Sent);
    return text;
  }
};

TEST(ComplaintNoticesTest, RepliesAndHandlerNoticesGoOnceAndTheirFlagsAreSaved) {
  TProxyFixture fixture({}, 4);
  TDialogAnswerer answers;
  TDatabase& db = fixture.Server().Database();
  CurrentShopID = Q("001");
  db.Exec(Q("INSERT INTO T_MEMBERIDEA (F_SHOPID, F_CLIENTID, F_NAME, F_TELEPHONE, F_MOVETEL, F_IDEA, F_DATE, "
            "F_ISIDEAUSERSEND, F_ISHANDLEUSERSEND) VALUES "
            "('001', 'K1', '张三', '6601', '13900000001', '水太凉', '2026-12-16 10:00:00', 0, 0), "
            "('001', 'K2', '李四', '6602', '', '等太久', '2026-12-16 11:00:00', 0, 1), "
            "('001', 'K3', '王五', '', '13900000003', '已回', '2026-12-16 09:00:00', 1, 1), "
            "('002', 'K4', '赵六', '', '13900000004', '别店', '2026-12-16 09:00:00', 0, 0)"));
  const auto flags = [&](const char* aClient) {
    return db.Scalar(Q("SELECT F_ISIDEAUSERSEND || F_ISHANDLEUSERSEND FROM T_MEMBERIDEA WHERE F_CLIENTID = ?"),
                     {Q(aClient)})
        .toString();
  };
  const TAppInfo info;
  info.SetHandleIdeaTel(Q("13700000000"));

  // Without the sender it says so and marks nothing.
  answers.Answer(ID::OK);
  ProcessComplaintSMS({true, true}, CurrentShopID);
  EXPECT_EQ(answers.Last().text, Q("无法发送短信！缺少发送消息工具"));
  EXPECT_EQ(flags("K1"), Q("00"));

  TSender sender;
  ProcessComplaintSMS({true, false}, CurrentShopID);
  EXPECT_EQ(sender.Wait(), Q("13900000001\r\n发送内容\r\n您好！您的投诉信息我们已经在处理！谢谢您\r\n"));
  EXPECT_EQ(flags("K1"), Q("10"));
  EXPECT_EQ(flags("K2"), Q("11"));  // no mobile number, still answered
  EXPECT_EQ(flags("K4"), Q("00"));  // another shop's

  // The handler is told once, with the complaint filled in; a second run
  // finds nothing left.
  ProcessComplaintSMS({true, true}, CurrentShopID);
  EXPECT_EQ(sender.Wait(), Q("13700000000\r\n发送内容\r\n卡号：K1姓名：张三电话：6601手机：13900000001 在2026-12-16 "
                              "10:00:00有投诉信息水太凉！请及时处理。\r\n"));
  EXPECT_EQ(flags("K1"), Q("11"));
  ProcessComplaintSMS({true, true}, CurrentShopID);
  EXPECT_FALSE(TCompanionPeer::WaitFor([&] { return QFile::exists(sender.Sent); }, 500));

  // Without the handler's number no notice goes and its flag stays.
  db.Exec(Q("INSERT INTO T_MEMBERIDEA (F_SHOPID, F_CLIENTID, F_MOVETEL, F_ISIDEAUSERSEND, F_ISHANDLEUSERSEND) "
            "VALUES ('001', 'K5', '', 1, 0)"));
  info.SetHandleIdeaTel(QString());
  ProcessComplaintSMS({false, true}, CurrentShopID);
  EXPECT_EQ(flags("K5"), Q("10"));
}

}  // namespace
