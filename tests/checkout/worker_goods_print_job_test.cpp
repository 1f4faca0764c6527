// The background service's item check sheets against the in-process
// server: one sheet per technician of each ended line of an open bill,
// lines of the skipped goods types left out, the print count when counted,
// and every sheet printed once.
#include <gtest/gtest.h>

#include "appserver/database.h"
#include "checkout/worker_goods_print_job.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "rotation/technician_jobs.h"
#include "serverlink/wexo_service.h"
#include "tests/support/proxy_suite.h"

namespace {

// Runs the print job against tables filled in SetUp and records each announced sheet as one line
// of text. The job reaches the printer through the global ServiceJobAnnouncer, whose Print is
// replaced here; the content is decoded back into a dataset and its rows are joined. Printed
// sheets are remembered on the server, so repeated runs within a test build on each other and
// their order matters.
class WorkerGoodsPrintJob : public ProxyServerSuite {
 protected:
  void SetUp() override {
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("admin");
    // The print logs are emptied along with the data, since sheets recorded by an earlier test
    // would otherwise count as printed.
    for (const char* t : {"T_RECEIVE", "T_CONSUME", "T_CONSUMEWORKER", "T_WORKER", "T_GOODS", "T_WORKERGOODSPRINTLOG",
                          "T_PRINTLOG", "T_PRINTLOGDETAIL"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // The announcer is shared by the whole process, so it is saved before Print is replaced and
    // restored in TearDown.
    FSaved = rotation::ServiceJobAnnouncer();
    rotation::ServiceJobAnnouncer().Print = [this](const QString& aType, const QString& aContent, const QString& aGoods,
                                                   const QString&) {
      std::unique_ptr<TClientDataSet> sheet = TWexoService::DecWorkerReportPrint(aContent);
      QStringList rows;
      for (sheet->First(); !sheet->Eof(); sheet->Next())
        rows << sheet->FieldByName(QStringLiteral("F_WORKERID"))->AsString() + u'/' +
                    sheet->FieldByName(QStringLiteral("F_GOODNAME"))->AsString() + u'/' +
                    sheet->FieldByName(QStringLiteral("F_CLOCKTYPE"))->AsString() + u'/' +
                    sheet->FieldByName(QStringLiteral("F_IsHand"))->AsString();
      Sent << aType + u'|' + aGoods + u'|' + rows.join(u';');
    };
    Context.Log = [this](const QString& aJob, const QString& aMessage) { Log << aJob + u'/' + aMessage; };
    // A fixed clock, 50 minutes after the latest end time below, keeps the result independent of
    // the day of the run.
    Context.Now = TDateTime::EncodeDateTime(2024, 5, 10, 20, 0, 0);
    Sql("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_SHOPID) VALUES ('A1', '01', '甲', '001'), ('A2', '02', '乙', '001')");
    Sql("INSERT INTO T_GOODS (F_ID, F_NAME, F_GOODSTYPE1ID) VALUES ('G1', '足浴', 'T1'), ('G2', '茶', 'T9')");
    Sql("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID) VALUES ('B1', '001', '101'), ('B2', '001', '102')");
    // The checkout id closes bill B2, so its line L4 gets no sheet although it has ended.
    Sql("UPDATE T_RECEIVE SET F_CHECKOUTID = 'C1' WHERE F_ID = 'B2'");
    Sql("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STARTDATETIME, F_ENDDATETIME) VALUES "
        "('L1', 'B1', 'G1', '2024-05-10 18:00:00', '2024-05-10 19:00:00'), "
        "('L2', 'B1', 'G1', '2024-05-10 19:00:00', NULL), "          // still running
        "('L3', 'B1', 'G2', '2024-05-10 18:00:00', '2024-05-10 19:10:00'), "
        "('L4', 'B2', 'G1', '2024-05-10 18:00:00', '2024-05-10 19:00:00')");  // checked out
    // F_ISNAMED decides the clock type on the sheet: 1 for W1 gives 点钟, 0 for W2 gives 排钟.
    Sql("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_ISNAMED) VALUES "
        "('W1', 'L1', 'B1', 'H1', 'A1', 1), ('W2', 'L1', 'B1', 'H1', 'A2', 0), ('W3', 'L2', 'B1', 'H1', 'A1', 0), "
        "('W4', 'L3', 'B1', 'H1', 'A2', 0), ('W5', 'L4', 'B2', 'H1', 'A1', 0)");
  }
  // The replaced Print captures this fixture and must not stay installed after it is gone.
  void TearDown() override {
    rotation::ServiceJobAnnouncer() = FSaved;
    ReplaceShopParameter(TShopWorkerQueueParameter());
    CurrentShopID.clear();
  }
  static void Sql(const char* sql) { FServer->Server().Database().Exec(QString::fromUtf8(sql)); }
  static void Sql(const QString& sql) { FServer->Server().Database().Exec(sql); }

  TBackgroundJobContext Context;
  QStringList Log, Sent;
  rotation::TServiceJobAnnouncer FSaved;
};

TEST_F(WorkerGoodsPrintJob, EachEndedLinesTechnicianGetsOneSheetOnce) {
  // Goods G2 are of type T9, so line L3 is held back. That leaves L1 with its two technicians.
  ShopParameter.WorkerGoodsNotPrintFilerGoodsTypes = QStringLiteral("T8,T9");
  checkout::RunWorkerGoodsPrintJob(Context);
  EXPECT_EQ(Sent, (QStringList{QStringLiteral(u"项目核对单|G1|01/足浴/点钟/0"), QStringLiteral(u"项目核对单|G1|02/足浴/排钟/0")}));
  EXPECT_TRUE(Log.isEmpty()) << Log.join(u'\n').toStdString();
  Sent.clear();
  // The same context and unchanged tables: only the record of the first run keeps the two sheets
  // from being printed again.
  checkout::RunWorkerGoodsPrintJob(Context);
  EXPECT_TRUE(Sent.isEmpty());

  // Counted prints carry their count; the skipped type is printed once no
  // longer skipped.
  ShopParameter.WorkerGoodsNotPrintFilerGoodsTypes.clear();
  ShopParameter.IsUseReportPrintCount = true;
  checkout::RunWorkerGoodsPrintJob(Context);
  // The sheets of L1 were printed before and stay out. L3 is printed now for the first time, and
  // the last part is its count of 1, where the uncounted sheets above show 0.
  EXPECT_EQ(Sent, QStringList{QStringLiteral(u"项目核对单|G2|02/茶/排钟/1")});
}

}  // namespace
