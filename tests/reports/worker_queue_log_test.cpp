// The rotation-queue log over the in-process server: the period from a
// month before the rotation day, the job number sent quoted, the footer
// and the export.
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>
#include <QMenu>

#include "platform/client_data_set.h"
#include "reports/worker_queue_log_browse_form.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

class WorkerQueueLog : public ReportLogTest {
 protected:
  static void SetUpTestSuite() {
    ReportServerTest::SetUpTestSuite();
    const struct {
      const char *at, *operation, *worker, *shop;
    } rows[] = {{"2024-05-01 12:00:00", "上钟", "01", "001"},
                {"2024-05-01 13:00:00", "下钟", "01", "001"},
                {"2024-05-02 12:00:00", "上钟", "02", "001"},
                {"2024-05-02 12:30:00", "上钟", "11", "002"},
                {"2024-06-20 12:00:00", "上钟", "01", "001"}};
    for (const auto& r : rows)
      Sql(QStringLiteral("INSERT INTO T_WORKERQUEUELOG (F_DATETIME, F_OPERATION, F_USERNAME, F_SHOPID, F_WORKERID) "
                         "VALUES (?, ?, '收银员', ?, ?)"),
          {Time(r.at), QString::fromUtf8(r.operation), r.shop, r.worker});
  }
};

TEST_F(WorkerQueueLog, ThePeriodsOperationsOfTheShopAndTheJobNumber) {
  TDialogAnswerer answerer;
  TWorkerQueueLogBrowseForm w;
  // From a month before the rotation day, at its start, to its end.
  const QDateTime start = w.dbDateEhStart->dateTime(), end = w.dbDateEhEnd->dateTime();
  EXPECT_EQ(start.time(), QTime(10, 0));
  EXPECT_EQ(end.time(), QTime(2, 0));
  // The end is the day after the rotation day; a month before the 31st may be the 30th.
  EXPECT_EQ(start.date(), end.date().addDays(-1).addMonths(-1));
  w.dbDateEhStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
  w.dbDateEhEnd->setDateTime(QDateTime(QDate(2024, 5, 3), QTime(2, 0)));
  w.LoadData();
  EXPECT_EQ(w.cdsWorkerQueueLog()->RecordCount(), 3);
  EXPECT_EQ(w.FooterText(), QStringLiteral("合计:3"));
  w.edtWorkerId->setText(QStringLiteral("01"));
  w.LoadData();
  EXPECT_EQ(w.cdsWorkerQueueLog()->RecordCount(), 2);
  const QString book = FFixture->Folder() + QStringLiteral("/queue.xls");
  answerer.AnswerSaveFile(book);
  w.ExportToExcel();
  EXPECT_TRUE(QFile::exists(book + u'x'));
  // The grid's pop-up item exports too.
  QFile::remove(book + u'x');
  answerer.AnswerSaveFile(book);
  ASSERT_EQ(w.pmGrid->actions().size(), 1);
  EXPECT_EQ(w.pmGrid->actions().front()->text(), QStringLiteral("导出Excel"));
  w.pmGrid->actions().front()->trigger();
  EXPECT_TRUE(QFile::exists(book + u'x'));
  w.resize(1000, 400);
  w.show();
  SaveScreenshot(&w, QStringLiteral("worker_queue_log"));
}

}  // namespace
