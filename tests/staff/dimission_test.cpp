// Staff leaving: the prefixed number, the refusal while queued, the save of
// the leave record with the renumbered worker, and the list window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/worker_dimission_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "reportengine/report.h"
#include "staff/forms/worker_dimission_form.h"
#include "staff/worker_dimission.h"
#include "staff_fixture.h"
#include "foundation/app_path.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

using namespace Qt::StringLiterals;

// Checks how a leaving worker is renumbered and recorded, from the bare number function through
// the edit object and the server rule up to the edit and list windows. A successful save adds the
// leave record and changes the worker with it: new number, state 离职, leaving date, no card or
// attendance number. A queued worker is refused, so the tests empty T_WORKERQUEUE before a save
// that should succeed. The edit object's Save returns the refusal as text, and an empty text means
// success.
TEST(DimissionNumberTest, ThePrefixGoesInFrontUntilTheNumberIsFree) {
  // 8 with prefix L is tried as L8, then LL8, both taken, and ends as LLL8. Ten characters are the
  // limit: L123456789 just fits, while LZ makes eleven and the result is empty.
  const QStringList taken{u"L8"_s, u"LL8"_s};
  auto isTaken = [&taken](const QString& n) { return taken.contains(n); };
  EXPECT_EQ(DimissionWorkerNumber(u"L"_s, u"9"_s, isTaken), u"L9"_s);
  EXPECT_EQ(DimissionWorkerNumber(u"L"_s, u"8"_s, isTaken), u"LLL8"_s);
  EXPECT_EQ(DimissionWorkerNumber(u"LZ"_s, u"123456789"_s, isTaken), QString());  // 11 characters
  EXPECT_EQ(DimissionWorkerNumber(u"L"_s, u"123456789"_s, isTaken), u"L123456789"_s);
}

class DimissionTest : public StaffServerTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void LeavingIsRefusedWhileQueuedThenSavedWithTheNewNumber();
  void SetUp() override {
    StaffServerTest::SetUp();
    for (const char* t : {"T_WORKERDIMISSION", "T_WORKERQUEUE"}) Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // L8 is taken, so 8 has to move on to LL8; the nine digits of A3 leave room for a prefix of
    // one character.
    Worker("A1", "8");
    Worker("A2", "L8");
    Worker("A3", "123456789");
    // Filled in so that the clearing of both numbers on leaving can be seen.
    Sql("UPDATE T_WORKER SET F_CARDID = 'C8', F_ATTID = 5 WHERE F_ARCHIVESID = 'A1'");
    Sql("INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_INDEX, F_STATE) "
        "VALUES ('Q1', '001', 'A1', 'H1', 1, 0)");
  }
  // Finds the worker by archive id, which stays the same, while F_ID is the number that leaving
  // changes.
  static QString WorkerOf(const char* archive, const char* field) {
    return Value(QStringLiteral("SELECT %1 FROM T_WORKER WHERE F_ARCHIVESID = '%2'")
                     .arg(QLatin1String(field), QLatin1String(archive)));
  }
};

using DimissionOnPostgres = ShopServerOnPostgres<DimissionTest>;

void DimissionTest::LeavingIsRefusedWhileQueuedThenSavedWithTheNewNumber() {
  TWorkerDimissionEdit edit;
  edit.Load(-1);
  EXPECT_EQ(edit.Save(u"8"_s, u"L"_s), u"请先在员工排钟界面删除该员工,然后再离职!"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERDIMISSION"), u"0"_s);
  EXPECT_EQ(WorkerOf("A1", "F_ID"), u"8"_s);

  // The server refuses it too, and changes neither row.
  TClientDataSet leave(u"cdsLeave"_s), worker(u"cdsWorker"_s);
  // Calls the rule without the edit object. The answer for -1 supplies the columns, and the row
  // appended to it becomes the delta.
  leave.SetData(TWorkerDimissionRuleClient().GetByAutoID(-1));
  leave.Append();
  leave.FieldByName(u"F_AUTOID"_s)->SetAsInteger(77);
  leave.FieldByName(u"F_WORKERID"_s)->SetAsString(u"A1"_s);
  leave.Post();
  worker.SetData(TWorkerRuleClient().GetByID(u"A1"_s));
  worker.Edit();
  worker.FieldByName(u"F_STATE"_s)->SetAsString(u"离职"_s);
  worker.Post();
  int errors = 0;
  QString message;
  // Both deltas go in one call: the refusal must hold back the worker's change to 离职 as well as
  // the leave record.
  TWorkerDimissionRuleClient().Save(leave.Delta(), worker.Delta(), errors, message);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(message, u"请先在员工排钟界面删除该员工,然后再离职!"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERDIMISSION"), u"0"_s);
  EXPECT_EQ(WorkerOf("A1", "F_STATE"), u"正常"_s);

  // Out of the queue: saved, renumbered past the taken L8, card and
  // attendance number gone, the leaving date on the worker.
  Sql("DELETE FROM T_WORKERQUEUE");
  // The edit object still holds its record after the refusal, so it is completed and saved without
  // a new Load.
  edit.Record().Edit();
  edit.Record().FieldByName(u"F_DATE"_s)->SetAsDateTime(TDateTime::EncodeDate(2024, 6, 9));
  // An empty prefix still gives L: 8 becomes L8, which A2 holds, then LL8.
  EXPECT_EQ(edit.Save(u"8"_s, QString()), QString());
  EXPECT_EQ(edit.NewNumber(), u"LL8"_s);
  EXPECT_EQ(WorkerOf("A1", "F_ID"), u"LL8"_s);
  EXPECT_EQ(WorkerOf("A1", "F_STATE"), u"离职"_s);
  EXPECT_EQ(WorkerOf("A1", "F_CARDID"), QString());
  EXPECT_EQ(WorkerOf("A1", "F_ATTID"), QString());
  EXPECT_TRUE(WorkerOf("A1", "F_DIMISSIONDATE").startsWith(u"2024-06-09"_s));
  EXPECT_EQ(Value("SELECT F_WORKERID FROM T_WORKERDIMISSION"), u"A1"_s);

  // A prefixed number past the 10 characters of a worker number.
  SyncWorkers();
  TWorkerDimissionEdit longer;
  longer.Load(-1);
  EXPECT_TRUE(longer.Save(u"123456789"_s, u"LZ"_s).startsWith(u"离职后的工号[LZ123456789]超过10位"_s));
  EXPECT_EQ(WorkerOf("A3", "F_ID"), u"123456789"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERDIMISSION"), u"1"_s);
}

TEST_F(DimissionTest, LeavingIsRefusedWhileQueuedThenSavedWithTheNewNumber) { LeavingIsRefusedWhileQueuedThenSavedWithTheNewNumber(); }
TEST_F(DimissionOnPostgres, LeavingIsRefusedWhileQueuedThenSavedWithTheNewNumber) { LeavingIsRefusedWhileQueuedThenSavedWithTheNewNumber(); }

TEST_F(DimissionTest, TheListShowsEditsAndPrintsTheRecords) {
  Sql("DELETE FROM T_WORKERQUEUE");
  TWorkerDimissionForm list;
  EXPECT_EQ(list.windowTitle(), u"员工离职管理"_s);
  // NewRecord hands the edit window to this callback, so the whole entry is played inside that
  // call and the list is checked after it returns.
  list.ShowEdit = [](TWorkerDimissionEdiTForm& edit) {
    EXPECT_EQ(edit.windowTitle(), u"员工离职"_s);
    // Esc goes back to the worker box; the window stays.
    edit.show();
    // Qt gives keyboard focus to widgets of the active window, which setFocus and the Esc check
    // rely on.
    QApplication::setActiveWindow(&edit);
    edit.edtRemark->setFocus();
    EXPECT_TRUE(EscapeGoesBackTo(edit.cbbWorker));
    edit.cbbWorker->setCurrentText(u"8"_s);
    edit.edtPrefix->clear();
    edit.memReason->setPlainText(u"个人原因"_s);
    // Saved: the banner shows for a second, then a fresh record for the
    // next leaver.
    bool banner = false;
    // The banner is gone again when Save returns, so the timer looks at it 200 ms in, while Save
    // is still running.
    QTimer::singleShot(200, &edit, [&] { banner = edit.pnlAWoke->isVisible(); });
    EXPECT_TRUE(edit.Save());
    EXPECT_EQ(edit.edtPrefix->text(), u"L"_s);
    EXPECT_TRUE(banner);
    EXPECT_FALSE(edit.pnlAWoke->isVisible());
    EXPECT_TRUE(edit.Edit().IsNew());
    EXPECT_EQ(edit.cbbWorker->currentText(), QString());
    EXPECT_EQ(edit.memReason->toPlainText(), QString());
    // L8 would become LL8, but the save just before gave that number to A1, so it ends as LLL8.
    edit.cbbWorker->setCurrentText(u"L8"_s);
    EXPECT_TRUE(edit.Save());
    EXPECT_EQ(WorkerOf("A2", "F_ID"), u"LLL8"_s);
    const QStringList unfit = FitProblems(&edit, false);
    EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
    EXPECT_FALSE(SaveScreenshot(&edit, u"worker_dimission_edit_form"_s).isEmpty());
  };
  list.NewRecord();
  ASSERT_EQ(list.Rows().RecordCount(), 2);
  list.Rows().First();
  EXPECT_EQ(list.Rows().FieldByName(u"F_SHOWWORKERID"_s)->AsString(), u"LL8"_s);
  // Editing keeps the worker's number.
  list.ShowEdit = [](TWorkerDimissionEdiTForm& edit) {
    edit.edtRemark->setText(u"回老家"_s);
    EXPECT_TRUE(edit.Save());
  };
  list.EditRecord();
  EXPECT_EQ(list.Rows().FieldByName(u"F_REMARK"_s)->AsString(), u"回老家"_s);
  EXPECT_EQ(WorkerOf("A1", "F_ID"), u"LL8"_s);
  QDir().mkpath(WexoAppPath() + u"/Report"_s);
  QFile::remove(WexoAppPath() + u"/Report/WorkerDimission.fr3"_s);
  // Without the file the built-in layout prints the same table.
  QStringList texts;
  // Print hands the report to this callback, which keeps the texts of the first page for the
  // checks below.
  list.ShowPrint = [&texts](TReport& r) { texts = r.Prepare().PageTexts(0); };
  list.Print();
  EXPECT_TRUE(texts.contains(u"员工离职表"_s)) << texts.join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(u"LL8"_s)) << texts.join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(u"第 1 页"_s)) << texts.join(u'|').toStdString();
  // The copy succeeds because the file was removed above; QFile::copy does not overwrite.
  ASSERT_TRUE(QFile::copy(TestReportDir() + u"/WorkerDimission.fr3"_s, WexoAppPath() + u"/Report/WorkerDimission.fr3"_s));
  int pages = 0;
  list.ShowPrint = [&pages](TReport& r) { pages = r.Prepare().PageCount(); };
  list.Print();
  EXPECT_EQ(pages, 1);
  const QStringList unreadable = UnreadableColumnsAndDates(&list), unfit = FitProblems(&list, false);
  EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&list, u"worker_dimission_form"_s).isEmpty());
}
