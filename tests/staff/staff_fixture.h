// The application server in-process with a shop's staff: job titles, shifts,
// workers and roster templates, and the shared lists the engine reads.
#pragma once
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QWidget>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/program/demo_shop.h"
#include "appserver/rules/server_now.h"
#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/shop_server_fixture.h"

// A window and the least size its layout needs both fit a 1024x768 screen.
inline void ExpectFitsSmallScreen(const QWidget& aWindow, const char* aName) {
  const QSize least = aWindow.minimumSizeHint().expandedTo(aWindow.minimumSize());
  EXPECT_LE(aWindow.width(), 1024) << aName;
  EXPECT_LE(aWindow.height(), 768) << aName;
  EXPECT_LE(least.width(), 1024) << aName;
  EXPECT_LE(least.height(), 768) << aName;
}

// The demo shop made on the test's own server with both clocks at `clock`,
// and shop 001's admin on the shared datasets `module`; false where the
// shop was not made.
inline bool OpenDemoShop(TProxyFixture& fixture, TCdsDSSM& module, const std::function<TDateTime()>& clock) {
  SetServerNow(clock);
  SetRoutineClock(clock);
  if (!InitDemoShop(fixture.Server().Database(), {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")})
           .created)
    return false;
  CdsDSSM = &module;
  CurrentShopID = QStringLiteral("001");
  LoginUserName = QStringLiteral("admin");
  return true;
}

class StaffServerTest : public ShopServerTest {
 protected:
  void SetUp() override {
    ShopServerTest::SetUp();
    SetNow(TDateTime::EncodeDateTime(2024, 6, 10, 10, 0, 0));
    for (const char* t : {"T_HEADSHIP", "T_WORKER", "T_DISPOSE", "T_BATCHDISPOSEOPTION", "T_SCHEDULE", "T_WORKERCONTACTPERSON"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Sql("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE, F_ORDERINDEX, F_ATTENDANCE) VALUES ('H1', '技师', 1, 1, 1, 1)");
    Sql("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE, F_ORDERINDEX, F_ATTENDANCE) VALUES ('H2', '经理', 0, 0, 2, 0)");
    for (const char* s : {"S1:早班", "S2:晚班", "S3:中班", "RR:休息"}) {
      const QStringList p = QString::fromUtf8(s).split(u':');
      Sql(QStringLiteral("INSERT INTO T_SCHEDULE (F_ID, F_NAME, F_TYPE, F_SHOPID) VALUES ('%1', '%2', '0', '001')")
              .arg(p[0], p[1]));
    }
    FModule.cdsSchedule()->SetData(
        TPacketService(FFixture->Server().Database()).Query(QStringLiteral("SELECT F_ID, F_NAME, F_TYPE FROM T_SCHEDULE")));
  }
  void SyncWorkers() {
    FModule.cdsWorkerAllNatural()->SetData(TPacketService(FFixture->Server().Database())
                                             .Query(QStringLiteral("SELECT * FROM T_WORKER")));
  }
  void Worker(const char* archive, const char* number, const char* headShip = "H1", const char* option = "",
              const char* state = "正常") {
    Sql(QStringLiteral("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_SEX, F_HEADSHIPID, F_STATE, F_SHOPID, "
                       "F_DISPOSEOPTIONID) VALUES ('%1', '%2', '员工%2', '女', '%3', '%5', '001', NULLIF('%4', ''))")
            .arg(QLatin1String(archive), QString::fromUtf8(number), QLatin1String(headShip), QLatin1String(option),
                 QString::fromUtf8(state)));
    SyncWorkers();
  }
  static void Template(const char* id, const char* name, const char* kind, const char* items) {
    Sql(QStringLiteral("INSERT INTO T_BATCHDISPOSEOPTION (F_ID, F_SHOPID, F_NAME, F_DISPOSETYPE, F_SCHEDULE) "
                       "VALUES ('%1', '001', '%2', '%3', '%4')")
            .arg(QLatin1String(id), QString::fromUtf8(name), QString::fromUtf8(kind), QLatin1String(items)));
  }
  // The days of a worker's row as one character a day ('-' empty), of the
  // month given as "yyyy-MM-01".
  static QString Days(const char* archive, const char* month) {
    QSqlQuery q = FFixture->Server().Database().Prepare(
        QStringLiteral("SELECT * FROM T_DISPOSE WHERE F_WORKID = '%1' AND F_MONTH = ?").arg(QLatin1String(archive)));
    q.addBindValue(FFixture->Server().Database().ToDb(Variant(TDateTime::StrToDate(QLatin1String(month))),
                                                      TColumnKind::DateTime));
    TDatabase::Exec(q);
    if (!q.next()) return QStringLiteral("<none>");
    QString out;
    for (int d = 1; d <= 31; ++d) {
      const QString v = q.value(QStringLiteral("F_%1").arg(d)).toString();
      out += v.isEmpty() ? QChar(u'-') : v.back();
    }
    return out;
  }
};
