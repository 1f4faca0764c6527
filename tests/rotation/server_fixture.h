// The application server in-process with a shop's rotation queue: job titles,
// technicians, queue rows and a clock the test sets.
#pragma once
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "platform/client_data_set.h"
#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/shop_server_fixture.h"

// Sets up shop '001' on the in-process server and gives tests helpers that write and read its
// tables directly through SQL. SetUp puts the system and shop parameters and the clock in place,
// empties the tables and inserts the job titles; a test then adds technicians and turn rows, runs
// the code it checks and reads single queue columns back. The queue switch exists twice, as a
// process parameter and as a server row, and SetUp sets both. TearDown puts default parameters
// back, so the next test does not inherit these.
class RotationServerTest : public ShopServerTest {
 protected:
  void SetUp() override {
    ShopServerTest::SetUp();
    TSystemParameter s;
    s.BusinessStartTime = QStringLiteral("09:00:00");
    // The end is a smaller clock time than the start, so the business day runs past midnight, from
    // 09:00 to 02:00.
    s.BusinessEndTime = QStringLiteral("02:00:00");
    ReplaceSystemParameter(std::move(s));
    TShopWorkerQueueParameter p;
    p.IsUseWorkerQueue = true;
    p.DefaultColWidth = 60;
    p.DefaultRowHeight = 40;
    p.OneRowsWorkerAmount = 10;
    p.IsGridShowTurns = true;
    ReplaceShopParameter(std::move(p));
    // Tests date their rows against this moment: 2024-05-10 is today, 2024-05-09 is yesterday.
    SetNow(TDateTime::EncodeDateTime(2024, 5, 10, 20, 0, 0));
    for (const char* t : {"T_WORKERQUEUE", "T_WORKERQUEUESTATISTICS", "T_WORKERQUEUESTATISTICS_H", "T_WORKERQUEUELOG",
                          "T_WORKERQUEUECHANGEFILE", "T_AUTOWORKERQUEUETIME", "T_HEADSHIP", "T_WORKER", "T_DISPOSE",
                          "T_WAITINGTIMEFORCHANGEWORKER"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // Queue rows refer to a job title by F_ID, while the zeroing list of an arrangement names it
    // by F_NAME.
    Sql("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE, F_ORDERINDEX) VALUES ('H1', '足疗', 0, 1, 1)");
    Sql("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE, F_ORDERINDEX) VALUES ('H2', '按摩', 0, 1, 2)");
    // The server counts turns only for a shop that keeps the queue.
    QueueOnServer(true);
  }
  // Deletes before inserting, so repeated calls leave one row, and a test can switch the queue off
  // midway.
  void QueueOnServer(bool aOn) {
    Sql("DELETE FROM T_WORKERQUEUEPARAMETER WHERE F_ID = 'IsUseWorkerQueue' AND F_SHOPID = '001'");
    Sql(QStringLiteral("INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE) VALUES ('IsUseWorkerQueue', '001', '%1')")
            .arg(aOn ? 1 : 0));
  }
  void TearDown() override {
    QueueOnServer(false);
    ReplaceShopParameter(TShopWorkerQueueParameter());
    ReplaceSystemParameter(TSystemParameter());
    ShopServerTest::TearDown();
  }
  // The shared technician lists as the base-data download fills them.
  void SyncWorkers() {
    // Both lists get the same rows. A test that changes T_WORKER through SQL has to call this
    // again, or the lists keep the old shop and state.
    const Variant rows = TPacketService(FFixture->Server().Database())
                             .Query(QStringLiteral("SELECT F_ID, F_ARCHIVESID, F_NAME, F_SEX, F_HEADSHIPID, F_STATE FROM T_WORKER"));
    FModule.cdsWorkerAllNatural()->SetData(rows);
    FModule.cdsWorkerNameList()->SetData(rows);
  }
  // A technician with a queue row: archive id, job number, sex, job title,
  // position (current and original), turns, state.
  void Technician(const char* archive, const char* number, const char* sex, const char* headShip, int position,
                         int turns = 0, int state = 1, int next = 0) {
    Sql(QStringLiteral("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_SEX, F_HEADSHIPID, F_STATE, F_SHOPID) "
                       "VALUES ('%1', '%2', '技师%2', '%3', '%4', '正常', '001')")
            .arg(QLatin1String(archive), QLatin1String(number), QString::fromUtf8(sex), QLatin1String(headShip)));
    // The position fills F_INDEX, F_CURRENTINDEX and F_ORIGINALINDEX alike; a test that needs them
    // to differ updates the row afterwards. A1 under H1 gets the id QA1H1.
    Sql(QStringLiteral("INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_INDEX, F_STATE, F_CURRENTINDEX, "
                       "F_ORIGINALINDEX, F_NEXTINDEX, F_TRUNTIMES, F_WORKERSTATE, F_QUEUESTATE) "
                       "VALUES ('Q%1%3', '001', '%1', '%3', %2, 0, %2, %2, %6, %4, %5, 2)")
            .arg(QLatin1String(archive)).arg(position).arg(QLatin1String(headShip)).arg(turns).arg(state).arg(next));
    SyncWorkers();
  }
  // Text that is no number reads as 0.
  static int Queue(const char* archive, const char* headShip, const char* field) {
    return Value(QStringLiteral("SELECT %1 FROM T_WORKERQUEUE WHERE F_WORKERID = '%2' AND F_HEADSHIPID = '%3'")
                     .arg(QLatin1String(field), QLatin1String(archive), QLatin1String(headShip)))
        .toInt();
  }
  // The counter runs on for the whole process, so ids do not repeat between tests. The turns on
  // the queue row are not touched; they are a separate column set by Technician.
  static void Turns(const char* archive, const char* headShip, int turns, const char* at, int kind = 2) {
    static int n = 0;
    Sql(QStringLiteral("INSERT INTO T_WORKERQUEUESTATISTICS (F_ID, F_WORKERID, F_HEADSHIPID, F_DATETIME, F_TYPE, F_QUEUESTATE, "
                       "F_TURNTIME, F_SHOPID) VALUES ('S%1', '%2', '%3', '%4', '正常', %5, %6, '001')")
            .arg(++n).arg(QLatin1String(archive), QLatin1String(headShip), QLatin1String(at)).arg(kind).arg(turns));
  }
};
