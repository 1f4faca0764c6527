// The log windows over the in-process server: the history clearings with
// their restore key, the handled reminders and the card stop log, each
// with its period, shops, typed filter and footer.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>

#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "reports/log_browse_forms.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

// The rows are inserted once and shared by the tests here, whose counts rest on them; a test that
// changed them would upset the others.
class LogBrowse : public ReportLogTest {
 protected:
  // This function hides the base's, so that one is called by name, and first, because the inserts
  // need the database it sets up.
  static void SetUpTestSuite() {
    ReportServerTest::SetUpTestSuite();
    Sql("INSERT INTO T_CLEARHISTORY (F_AUTOID, F_DATETIME, F_STARTDATETIME, F_ENDDATETIME, F_NOTE, F_SHOPID, F_USERNAME) "
        "VALUES (1, ?, ?, ?, '挂账', '001', '管理员'), (2, ?, ?, ?, '充值', '001', '管理员')",
        {Time("2024-05-03 09:00:00"), Time("2023-01-01 00:00:00"), Time("2023-12-31 23:59:59"),
         Time("2024-05-03 09:05:00"), Time("2023-01-01 00:00:00"), Time("2023-12-31 23:59:59")});
    // Shop 001 has three notes, one of each type 0, 1 and 2; the fourth belongs to shop 002 and
    // must stay out of the counts below.
    const struct {
      const char *at, *worker;
      int type;
      const char* shop;
    } notes[] = {{"2024-05-01 12:00:00", "A01", 0, "001"}, {"2024-05-01 15:00:00", "A02", 1, "001"},
                 {"2024-05-02 12:00:00", "A01", 2, "001"}, {"2024-05-02 13:00:00", "B01", 0, "002"}};
    for (const auto& n : notes)
      Sql("INSERT INTO T_REMINDNOTES (F_DATETIME, F_WORKERID, F_TYPE, F_ROOMID, F_SHOPID) VALUES (?, ?, ?, 'R1', ?)",
          {Time(n.at), n.worker, n.type, n.shop});
    // M001 has an entry in each shop, so a member filter that forgot the shop would find two rows
    // and not one.
    Sql("INSERT INTO T_CLIENTSTATECHANGELOG (F_AUTOID, F_CLIENTID, F_USERID, F_CONTENT, F_DATETIME, F_SHOPID) VALUES "
        "(1, 'M001', '收银员', '停卡', ?, '001'), (2, 'M002', '收银员', '启用', ?, '001'), (3, 'M001', '收银员', '停卡', ?, '002')",
        {Time("2024-05-01 12:00:00"), Time("2024-05-02 12:00:00"), Time("2024-05-02 13:00:00")});
  }
  // Takes the text the grid displays, not the field's value, so the wording given to a type number
  // can be checked. Rows count from zero, and the cast requires the grid to sit directly on a
  // TDataSetModel.
  static QString Shown(TLogBrowseForm& w, int aRow, const char* aField) {
    auto* m = static_cast<TDataSetModel*>(w.Grid()->model());
    return m->index(aRow, m->ColumnOf(QString::fromLatin1(aField))).data().toString();
  }
};

TEST_F(LogBrowse, TheClearingsListAndCtrlF12OpensTheRestoreWindow) {
  TDialogAnswerer answerer;
  TClearHistoryBrowseForm w;
  // The window loads its list on opening; no LoadData is called here.
  EXPECT_EQ(w.cdsClearHistory()->RecordCount(), 2);
  EXPECT_EQ(w.FooterText(), QStringLiteral("数量：2"));
  EXPECT_EQ(Shown(w, 1, "F_NOTE"), QStringLiteral("充值"));
  EXPECT_EQ(w.HotKey->key(), QKeySequence(QStringLiteral("Ctrl+F12")));
  EXPECT_EQ(w.HotKey->context(), Qt::ApplicationShortcut);
  int shown = 0;
  // The registry is given the address of this local, so the entry has to be emptied before the
  // test ends.
  TResumeHistoryData resume{[&](QWidget*) { ++shown; }};
  ModuleRegistry().Refill<TResumeHistoryData>(&resume);
  // Raises the shortcut's signal directly, so neither a shown window nor a key press is needed.
  emit w.HotKey->activated();
  EXPECT_EQ(shown, 1);
  // Without the restore window the program says so.
  ModuleRegistry().Empty<TResumeHistoryData>();
  // The answer is set up before the signal, as the message appears while the signal is still being
  // handled.
  answerer.Answer(ID::OK);
  emit w.HotKey->activated();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("该功能暂未开放!"));
}

TEST_F(LogBrowse, RemindersOfThePeriodShopAndTechnicianWithTheirTypeTexts) {
  TRemindNotesForm w;
  w.dbdtehStart->setDate(QDate(2024, 5, 1));
  w.dbdtehEnd->setDate(QDate(2024, 5, 3));
  w.LoadData();
  TClientDataSet* d = w.cdsRemindNotes();
  ASSERT_EQ(d->RecordCount(), 3);
  EXPECT_EQ(w.FooterText(), QStringLiteral("合计:3"));
  EXPECT_EQ(Shown(w, 0, "F_TYPE"), QStringLiteral("加茶水"));
  EXPECT_EQ(Shown(w, 1, "F_TYPE"), QStringLiteral("卫生检查"));
  // Type 2 has no wording and shows as empty.
  EXPECT_EQ(Shown(w, 2, "F_TYPE"), QString());
  // The job number as typed, or the archive id; a quote is part of it.
  w.edtWorkerID->setText(QStringLiteral("01"));
  // Finds the two notes of A01. B01's would end in 01 as well, but lies in shop 002.
  w.LoadData();
  EXPECT_EQ(d->RecordCount(), 2);
  w.edtWorkerID->setText(QStringLiteral("A02"));
  w.LoadData();
  EXPECT_EQ(d->RecordCount(), 1);
  w.edtWorkerID->setText(QStringLiteral("0'1"));
  w.LoadData();
  // The quote must reach the query as plain text: the data set still opens and merely finds
  // nothing.
  EXPECT_TRUE(d->Active());
  EXPECT_EQ(d->RecordCount(), 0);
  // Date texts only: the end day's rows after midnight stay out.
  w.edtWorkerID->clear();
  w.dbdtehEnd->setDate(QDate(2024, 5, 2));
  w.LoadData();
  // Leaves the two notes of 1 May; A01's of 2 May at 12:00 is past the end.
  EXPECT_EQ(d->RecordCount(), 2);
}

TEST_F(LogBrowse, TheCardStopLogOpensOnTheBusinessDayAndFiltersTheMember) {
  TClientStateChangeLogForm w;
  const QDate today = QDate::currentDate();
  // The business day turns at 02:00, that moment still counting to the day before. Opened on 5 May
  // at 01:30 the period is 4 to 5 May, at 10:00 it is 5 to 6 May.
  const bool before = QTime::currentTime() <= QTime(2, 0);
  EXPECT_EQ(w.dbdtehStart->date(), before ? today.addDays(-1) : today);
  EXPECT_EQ(w.dbdtehEnd->date(), before ? today : today.addDays(1));
  EXPECT_EQ(w.dbdtehStart->text().count(u'/'), 2);
  w.dbdtehStart->setDate(QDate(2024, 5, 1));
  w.dbdtehEnd->setDate(QDate(2024, 5, 3));
  w.LoadData();
  TClientDataSet* d = w.cdsClientStateChangeLog();
  // The two entries of shop 001; the third is in shop 002.
  EXPECT_EQ(d->RecordCount(), 2);
  w.edtWorkerID->setText(QStringLiteral("M001"));
  w.LoadData();
  ASSERT_EQ(d->RecordCount(), 1);
  EXPECT_EQ(Shown(w, 0, "F_CONTENT"), QStringLiteral("停卡"));
  EXPECT_EQ(w.FooterText(), QStringLiteral("合计:1"));
  w.resize(900, 400);
  w.show();
  SaveScreenshot(&w, QStringLiteral("client_state_change_log"));
}

}  // namespace
