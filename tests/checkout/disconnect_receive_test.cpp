// Splitting lines of open bills onto a new bill, against the in-process
// server: the lines and technicians moved, the new bill saved with them,
// the change-log rows, nothing lost; the refusals; the window offscreen.
// Every road runs on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>

#include "appserver/database.h"
#include "checkout/disconnect_receive.h"
#include "reception/disconnect_receive_form.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "serverlink/cds_dssm.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/checkout/checkout_server_suite.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/table_fill.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_keys.h"

namespace {


// Each scenario is a protected method here, so that the SQLite class and the PostgreSQL class
// derived from it run the same body through a pair of TEST_F lines. A scenario loads bills by tag,
// card or room, ticks lines, queues the dialog replies, calls Disconnect and then compares the
// rows in the database. A new scenario needs the method and both TEST_F lines, or one database
// goes untested.
class Split : public TCheckoutServerSuite {
 protected:
  // Bill B1 on tag 1 and room 101: C1 with its add-on C2, C3, and C4
  // checked out in advance; bill B2 on tag 2: C5. Tag 3 is free.
  void SetUp() override {
    // The shipped ticket template beside the program.
    QDir(WexoAppPath()).mkpath(QStringLiteral("Report"));
    // QFile::copy creates no directories, hence the mkpath first. A template already in place is
    // kept and used as it is.
    const QString ticket = QDir(WexoAppPath()).filePath(QStringLiteral("Report/DisconnectReceive.frf"));
    if (!QFile::exists(ticket)) QFile::copy(TestReportDir() + QStringLiteral("/DisconnectReceive.frf"), ticket);
    // Every scenario starts from these rows, whatever ran before it on the database. The tests
    // count on the numbers: five lines worth 100 + 20 + 60 + 40 + 50 = 270, two bills, three
    // technician rows. C2 hangs on C1 through F_GOODSPLUSPARENTID, and C4 has F_ISPRIOR 1.
    Sql(QStringLiteral(
        "DELETE FROM T_CONSUMECHANGELOG; DELETE FROM T_CONSUMEWORKER; DELETE FROM T_CONSUME; DELETE FROM T_RECEIVE;"
        "DELETE FROM T_HANDBRAND; DELETE FROM T_ROOM;"
        "INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_CARDID) VALUES ('HB1', '1', '001', 'CARD1'), "
        "('HB2', '2', '001', 'CARD2'), ('HB3', '3', '001', 'CARD3');"
        "INSERT INTO T_ROOM (F_ID, F_SHOWID, F_SHOPID) VALUES ('RM1', '101', '001'), ('RM2', '102', '001');"
        "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_HANDBRANDID, F_DATETIME, F_USERID, F_AMOUNT) VALUES "
        "('B1', '001', 'RM1', 'HB1', '2024-05-01 10:00:00.000', 'u1', 2), "
        "('B2', '001', NULL, 'HB2', '2024-05-01 10:30:00.000', 'u2', 1);"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_AMOUNT, F_GATHERINGSUM, F_ISPRIOR, "
        "F_GOODSPLUSPARENTID, F_ENTERDATETIME) VALUES "
        "('C1', 'B1', 'G1', 100, 1, 100, 0, NULL, '2024-05-01 10:01:00.000'), "
        "('C2', 'B1', 'G2', 20, 1, 20, 0, 'C1', '2024-05-01 10:02:00.000'), "
        "('C3', 'B1', 'G3', 30, 2, 60, 0, NULL, '2024-05-01 10:03:00.000'), "
        "('C4', 'B1', 'G4', 40, 1, 40, 1, NULL, '2024-05-01 10:04:00.000'), "
        "('C5', 'B2', 'G5', 50, 1, 50, 0, NULL, '2024-05-01 10:31:00.000');"
        "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID) VALUES "
        "('W1', 'C1', 'B1', 'H1', 'A1'), ('W3', 'C3', 'B1', 'H1', 'A2'), ('W5', 'C5', 'B2', 'H1', 'A3');"));
  }
  static QString DbText(const QString& sql) {
    QSqlQuery q = Server().Server().Database().Prepare(sql);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
  }
  // "line:bill" of every line, by id.
  static QStringList LineBills() {
    // The sort by id fixes the order, so a whole list can be compared at once, as in "C1:B1",
    // "C2:B1".
    QSqlQuery q = Server().Server().Database().Prepare(QStringLiteral("SELECT F_ID, F_RECEIVEID FROM T_CONSUME ORDER BY F_ID"));
    TDatabase::Exec(q);
    QStringList out;
    while (q.next()) out << q.value(0).toString() + u':' + q.value(1).toString();
    return out;
  }
  // Technician rows carry a bill id of their own beside the line's, so a split has to change both
  // tables; this shows the second one.
  static QStringList WorkerBills() {
    QSqlQuery q =
        Server().Server().Database().Prepare(QStringLiteral("SELECT F_ID, F_RECEIVEID FROM T_CONSUMEWORKER ORDER BY F_ID"));
    TDatabase::Exec(q);
    QStringList out;
    while (q.next()) out << q.value(0).toString() + u':' + q.value(1).toString();
    return out;
  }
  // Walks the lines offered for ticking as "line@tag", where the tag is the number shown to the
  // user: C1 gives "C1@1", not "C1@HB1". The walk leaves the cursor at the end of the data set.
  static QStringList Grid(TDisconnectReceive& split) {
    QStringList out;
    TClientDataSet* temp = split.ConsumeTemp();
    for (temp->First(); !temp->Eof(); temp->Next())
      out << temp->FieldByName("F_ID")->AsString() + u'@' + temp->FieldByName("F_HandBrandID")->AsString();
    return out;
  }

  TBillFixture bill;
  // Replies are queued in the order the dialogs will open, before the call that opens them. A
  // split that goes through takes two: YES to the question, then OK to the closing message.
  TDialogAnswerer answers;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void TickedLinesMoveWithTheirAddOnsAndTechniciansOntoTheNewBill();
  void AMainLineTakesItsFirstAddOn();
  void RefusalsLeaveTheDatabaseAsItWas();
  void AFailedSaveChangesNothingAndCanBeRepeated();
  void WritesItsReadableChangeLogAsTheSplit();
  void HeadCountsKeepAtLeastOneGuestAndNoMoreMenThanGuests();
  void TheWindowSplitsTheTickedLinesAndCloses();
};
using SplitOnPostgres = CheckoutServerOnPostgres<Split>;

void Split::TickedLinesMoveWithTheirAddOnsAndTechniciansOntoTheNewBill() {
  TDisconnectReceive split;
  ASSERT_TRUE(split.Search(TDisconnectSearch::HandBrand, "1"));
  // The card belongs to tag 1, so this finds B1 again. The search succeeds but adds nothing, and
  // the count stays at two bills after B2 is loaded.
  ASSERT_TRUE(split.Search(TDisconnectSearch::HandBrand, "CARD1"));  // the same bill once
  ASSERT_TRUE(split.Search(TDisconnectSearch::Receive, "B2"));
  EXPECT_EQ(split.Receive()->RecordCount(), 2);
  EXPECT_EQ(Grid(split), (QStringList{"C1@1", "C2@1", "C3@1", "C4@1", "C5@2"}));
  split.PrepareNewReceive();
  ASSERT_TRUE(split.SetNewHandBrand("3"));
  // A guest count of 0 is raised to 1. The three men set next raise the guests to 3 in turn, which
  // is why the saved bill reads 3/3 further down.
  split.SetAmount(0);
  EXPECT_EQ(split.NewReceive()->FieldByName("F_AMOUNT")->AsInteger(), 1);
  split.SetMaleAmount(3);
  split.Tick("C2", true);  // the add-on takes its main line
  // The tick on C4 does not stop the split; the line is left on B1 while the others go.
  split.Tick("C4", true);  // checked out in advance: stays
  split.Tick("C5", true);
  answers.Answer(ID::YES).Answer(ID::OK);
  QStringList printed;
  // Stands in for the printer and must be set before Disconnect, which calls it. The copies are
  // the 2 passed to Disconnect, and the page text is kept for the checks at the end.
  split.PrintTicket = [&](TReport& report, int copies) {
    EXPECT_EQ(copies, 2);
    report.Prepare();
    printed = report.Prepared()->PageTexts(0);
  };
  // An ASSERT, because the checks below build on the id of the new bill, which is read after the
  // save.
  ASSERT_EQ(split.Disconnect(2, true), TDisconnectReceive::TResult::Done);
  EXPECT_EQ(answers.Last().text, Q("拆单操作成功!"));
  const QString id = split.NewReceive()->FieldByName("F_ID")->AsString();
  EXPECT_TRUE(id.startsWith(QStringLiteral("001-"))) << id.toStdString();
  // C1 was not ticked itself but came along with C2; C5 comes from another bill and lands on the
  // same new one.
  EXPECT_EQ(LineBills(), (QStringList{"C1:" + id, "C2:" + id, "C3:B1", "C4:B1", "C5:" + id}));
  EXPECT_EQ(WorkerBills(), (QStringList{"W1:" + id, "W3:B1", "W5:" + id}));
  // The tag was entered by its shown number 3 and is saved by its key HB3.
  EXPECT_EQ(DbText("SELECT F_HANDBRANDID || '/' || F_AMOUNT || '/' || F_MALEAMOUNT || '/' || F_SHOPID FROM T_RECEIVE "
                   "WHERE F_ID = '" + id + "'"),
            Q("HB3/3/3/001"));
  // Whole lines move: amounts and sums as they were.
  EXPECT_EQ(DbText("SELECT COUNT(*) || '/' || CAST(SUM(F_GATHERINGSUM) * 100 AS INTEGER) FROM T_CONSUME"), Q("5/27000"));
  // One log row for each moved line, C1, C2 and C5. Each row names the bill its own line came
  // from, so C5 logs B2 although the split also took lines from B1.
  EXPECT_EQ(DbText("SELECT COUNT(*) FROM T_CONSUMECHANGELOG WHERE F_TYPE = '拆单' AND F_NEWRECEIVEID = '" + id + "'"),
            Q("3"));
  EXPECT_EQ(DbText("SELECT F_OLDRECEIVEID FROM T_CONSUMECHANGELOG WHERE F_CONSUMEID = 'C5'"), Q("B2"));
  EXPECT_EQ(split.MovedLines(), (QStringList{"C1", "C2", "C5"}));
  // The ticket lists the new bill and the moved lines only.
  const QString ticket = printed.join(u'\n');
  // G5 is the goods of the moved line C5 and G3 that of C3, which stayed on B1. After printing,
  // the line list must be unfiltered again, or the window would go on showing part of the lines.
  EXPECT_TRUE(ticket.contains(Q("新接待单：") + id)) << ticket.toStdString();
  EXPECT_TRUE(ticket.contains(QStringLiteral("G5")));
  EXPECT_FALSE(ticket.contains(QStringLiteral("G3")));
  EXPECT_FALSE(split.ConsumeTemp()->Filtered());
}

// The same body runs twice, here on SQLite and below on PostgreSQL.
TEST_F(Split, TickedLinesMoveWithTheirAddOnsAndTechniciansOntoTheNewBill) { TickedLinesMoveWithTheirAddOnsAndTechniciansOntoTheNewBill(); }
TEST_F(SplitOnPostgres, TickedLinesMoveWithTheirAddOnsAndTechniciansOntoTheNewBill) { TickedLinesMoveWithTheirAddOnsAndTechniciansOntoTheNewBill(); }

// The reverse of ticking the add-on: C1 alone is ticked and C2 follows it. C3 and C4 share the
// bill but do not hang on C1, so they stay.
void Split::AMainLineTakesItsFirstAddOn() {
  TDisconnectReceive split;
  split.SetHandBrandAndRoomId("HB1");
  // The new bill starts out with the room of the bill that was loaded by its tag.
  EXPECT_EQ(split.NewReceive()->FieldByName("F_ROOMID")->AsString(), Q("RM1"));
  split.SetNewRoom("");
  split.Tick("C1", true);
  answers.Answer(ID::YES).Answer(ID::OK);
  ASSERT_EQ(split.Disconnect(1, false), TDisconnectReceive::TResult::Done);
  const QString id = split.NewReceive()->FieldByName("F_ID")->AsString();
  EXPECT_EQ(LineBills(), (QStringList{"C1:" + id, "C2:" + id, "C3:B1", "C4:B1", "C5:B2"}));
}

TEST_F(Split, AMainLineTakesItsFirstAddOn) { AMainLineTakesItsFirstAddOn(); }
TEST_F(SplitOnPostgres, AMainLineTakesItsFirstAddOn) { AMainLineTakesItsFirstAddOn(); }

void Split::RefusalsLeaveTheDatabaseAsItWas() {
  // Compared after all the refusals below, together with the counts of bills and log rows. Each
  // block uses its own split object, so no bill loaded or line ticked carries over to the next.
  const QStringList before = LineBills();
  {
    TDisconnectReceive split;
    answers.Answer(ID::NO);
    EXPECT_EQ(split.Disconnect(1, false), TDisconnectReceive::TResult::NotAsked);
    // The question comes before the checks: even with no bill loaded the user is asked first and
    // then refused, so two replies are needed. A search that finds nothing shows one message and
    // needs one.
    answers.Answer(ID::YES).Answer(ID::OK);
    EXPECT_EQ(split.Disconnect(1, false), TDisconnectReceive::TResult::Refused);
    EXPECT_EQ(answers.Last().text, Q("没有接待信息"));
    answers.Answer(ID::OK);
    EXPECT_FALSE(split.Search(TDisconnectSearch::HandBrand, "9"));
    EXPECT_EQ(answers.Last().text, Q("【手牌:9】不存在请检查！"));
    answers.Answer(ID::OK);
    EXPECT_FALSE(split.Search(TDisconnectSearch::Room, "999"));
    EXPECT_EQ(answers.Last().text, Q("【房间:999】不存在请检查！"));
  }
  {
    TDisconnectReceive split;
    split.SetHandBrandAndRoomId("HB1");
    // C4 was checked out in advance and does not count as a chosen line, so ticking it alone is
    // the same as ticking nothing.
    split.Tick("C4", true);
    answers.Answer(ID::YES).Answer(ID::OK);
    EXPECT_EQ(split.Disconnect(1, false), TDisconnectReceive::TResult::Refused);
    EXPECT_EQ(answers.Last().text, Q("请选则拆单的项目！"));
  }
  {
    // The new bill's hand tag is held by an open bill.
    TDisconnectReceive split;
    split.SetHandBrandAndRoomId("HB1");
    // Tag 2 is accepted here although B2 holds it; the refusal comes with Disconnect. The tag is
    // then cleared from the new bill, so another has to be entered before the next try.
    ASSERT_TRUE(split.SetNewHandBrand("2"));
    split.Tick("C3", true);
    answers.Answer(ID::YES).Answer(ID::OK);
    EXPECT_EQ(split.Disconnect(1, false), TDisconnectReceive::TResult::Refused);
    EXPECT_TRUE(split.NewReceive()->FieldByName("F_HANDBRANDID")->IsNull());
  }
  EXPECT_EQ(LineBills(), before);
  EXPECT_EQ(DbText("SELECT COUNT(*) FROM T_RECEIVE"), Q("2"));
  EXPECT_EQ(DbText("SELECT COUNT(*) FROM T_CONSUMECHANGELOG"), Q("0"));
}

TEST_F(Split, RefusalsLeaveTheDatabaseAsItWas) { RefusalsLeaveTheDatabaseAsItWas(); }
TEST_F(SplitOnPostgres, RefusalsLeaveTheDatabaseAsItWas) { RefusalsLeaveTheDatabaseAsItWas(); }

void Split::AFailedSaveChangesNothingAndCanBeRepeated() {
  TDisconnectReceive split;
  split.SetHandBrandAndRoomId("HB2");
  split.Search(TDisconnectSearch::HandBrand, "1");
  split.Tick("C3", true);
  split.Tick("C5", true);
  // Another workstation changes a line meanwhile: the save is refused whole.
  Sql(QStringLiteral("UPDATE T_CONSUME SET F_REMARK = 'x' WHERE F_ID = 'C5'"));
  // Taken after the other workstation's change, which touched the remark and not the bill of the
  // line. C3 is unchanged in the database, yet it must not move either when C5 is refused.
  const QStringList before = LineBills();
  answers.Answer(ID::YES).Answer(ID::OK);
  EXPECT_EQ(split.Disconnect(1, false), TDisconnectReceive::TResult::SaveFailed);
  EXPECT_TRUE(answers.Last().text.startsWith(Q("拆单失败请检查！")));
  EXPECT_EQ(LineBills(), before);
  EXPECT_EQ(DbText("SELECT COUNT(*) FROM T_RECEIVE"), Q("2"));
  EXPECT_EQ(DbText("SELECT COUNT(*) FROM T_CONSUMEWORKER WHERE F_RECEIVEID = 'B1'"), Q("2"));
  // A cloned cursor shares the rows but has its own position, so Locate does not move the split's
  // own cursor. The line in memory must be back on B1, because the next try logs its old bill from
  // there.
  TClientDataSet lines;
  lines.CloneCursor(split.Consume(), true);
  ASSERT_TRUE(lines.Locate("F_ID", Variant(Q("C3"))));
  EXPECT_EQ(lines.FieldByName("F_RECEIVEID")->AsString(), Q("B1"));
  // Reloaded, the same split goes through with the lines' own bills logged.
  split.Search(TDisconnectSearch::Receive, "B2");
  split.Tick("C3", true);
  split.Tick("C5", true);
  answers.Answer(ID::YES).Answer(ID::OK);
  ASSERT_EQ(split.Disconnect(1, false), TDisconnectReceive::TResult::Done);
  EXPECT_EQ(DbText("SELECT F_OLDRECEIVEID FROM T_CONSUMECHANGELOG WHERE F_CONSUMEID = 'C3'"), Q("B1"));
  // Two rows, C3 and C5, both from the second try; the refused one left none behind.
  EXPECT_EQ(DbText("SELECT COUNT(*) FROM T_CONSUMECHANGELOG"), Q("2"));
}

TEST_F(Split, AFailedSaveChangesNothingAndCanBeRepeated) { AFailedSaveChangesNothingAndCanBeRepeated(); }
TEST_F(SplitOnPostgres, AFailedSaveChangesNothingAndCanBeRepeated) { AFailedSaveChangesNothingAndCanBeRepeated(); }

void Split::WritesItsReadableChangeLogAsTheSplit() {
  // The records are counted and compared by position below, so rows from earlier work must go
  // first.
  Sql(QStringLiteral("DELETE FROM T_DATAUPLOADLOG"));
  TCdsDSSM& m = bill.Module();
  // These lists turn keys into the texts of the log: goods G5 reads "S5-足浴", tag HB3 reads "3",
  // and the technician's archive id A3 reads "8".
  bill.Row(m.cdsVGoods(), {{"F_ID", "G5"}, {"F_Name", Q("足浴")}, {"F_ShowID", "S5"}});
  bill.Row(m.cdsHandBrand(), {{"F_ID", "HB3"}, {"F_SHOWID", "3"}});
  FillTable(m.cdsWorkerAllNatural(), {{"F_ID", ftWideString}, {"F_ARCHIVESID", ftWideString}}, {{"8", "A3"}});
  SystemParameter.IsDataUpLoad = true;
  TDisconnectReceive split;
  split.SetHandBrandAndRoomId("HB2");
  ASSERT_TRUE(split.SetNewHandBrand("3"));
  split.Tick("C5", true);
  answers.Answer(ID::YES).Answer(ID::OK);
  ASSERT_EQ(split.Disconnect(1, false), TDisconnectReceive::TResult::Done);
  const QString id = split.NewReceive()->FieldByName("F_ID")->AsString();
  // COALESCE keeps a NULL column from turning the whole joined text into NULL. The rows are read
  // in the order they were written: bill, line, technician.
  QSqlQuery q = Server().Server().Database().Prepare(
      QStringLiteral("SELECT F_TABLENAME || '|' || F_OPERATION || '|' || F_REMARK || '|' || F_KEYID || '|' || "
                     "COALESCE(F_RECEIVEID, '') || '|' || COALESCE(F_HANDBRANDID, '') || '|' || COALESCE(F_OLDRECEIVEID, '') "
                     "FROM T_DATAUPLOADLOG ORDER BY ") +
      WrittenOrder());
  TDatabase::Exec(q);
  QStringList records;
  while (q.next()) records << q.value(0).toString();
  ASSERT_EQ(records.size(), 3) << records.join(u'\n').toStdString();
  // Start and end are compared separately because the opening time between them changes from run
  // to run. The record ends in a bar since a new bill has no old bill id.
  EXPECT_TRUE(records[0].startsWith(QStringLiteral("T_RECEIVE|") + Q("开单【拆单操作】|开单时间：")))
      << records[0].toStdString();
  EXPECT_TRUE(records[0].endsWith(Q(" 团号：|") + id + u'|' + id + Q("|3|"))) << records[0].toStdString();
  EXPECT_EQ(records[1], QStringLiteral("T_CONSUME|") + Q("拆单【拆单操作】|【接待单:B2 → ") + id + Q("】项目:S5-足浴|C5|") +
                            id + Q("|3|B2"));
  // The count of 1 in the text stands for one changed column, F_RECEIVEID. The old bill is told in
  // the remark here, and the last column stays empty.
  EXPECT_EQ(records[2], QStringLiteral("T_CONSUMEWORKER|") + Q("员工修改【拆单操作】|消费序号[C5]【员工：8】 更新其他列数：1") +
                            Q("【F_RECEIVEID：B2 → ") + id + Q("】|C5|") + id + Q("|3|"));
}

TEST_F(Split, WritesItsReadableChangeLogAsTheSplit) { WritesItsReadableChangeLogAsTheSplit(); }
TEST_F(SplitOnPostgres, WritesItsReadableChangeLogAsTheSplit) { WritesItsReadableChangeLogAsTheSplit(); }

void Split::HeadCountsKeepAtLeastOneGuestAndNoMoreMenThanGuests() {
  TDisconnectReceive split;
  split.PrepareNewReceive();
  // The steps build on each other on one bill, so their order matters. Guests 4, men 2, then
  // guests 1 cuts the men to 1; men 5 raises the guests to 5; guests -3 becomes 1 and cuts the men
  // again; guests 3 leaves the single man as he is.
  struct {
    bool men;
    int value;
    int amount, male;
  } steps[] = {{false, 4, 4, 0}, {true, 2, 4, 2}, {false, 1, 1, 1}, {true, 5, 5, 5}, {false, -3, 1, 1}, {false, 3, 3, 1}};
  TClientDataSet* n = split.NewReceive();
  for (const auto& s : steps) {
    if (s.men)
      split.SetMaleAmount(s.value);
    else
      split.SetAmount(s.value);
    EXPECT_EQ(n->FieldByName("F_AMOUNT")->AsInteger(), s.amount) << s.value;
    EXPECT_EQ(n->FieldByName("F_MALEAMOUNT")->AsInteger(), s.male) << s.value;
    // The women are what remains of the guests, so 4 guests with 2 men gives 2.
    EXPECT_EQ(n->FieldByName("F_FEMALEAMOUNT")->AsInteger(), s.amount - s.male) << s.value;
  }
}

TEST_F(Split, HeadCountsKeepAtLeastOneGuestAndNoMoreMenThanGuests) { HeadCountsKeepAtLeastOneGuestAndNoMoreMenThanGuests(); }
TEST_F(SplitOnPostgres, HeadCountsKeepAtLeastOneGuestAndNoMoreMenThanGuests) { HeadCountsKeepAtLeastOneGuestAndNoMoreMenThanGuests(); }

void Split::TheWindowSplitsTheTickedLinesAndCloses() {
  TDisconnectReceiveForm form;
  EXPECT_EQ(form.windowTitle(), Q("拆单"));
  form.SetHandBrandAndRoomId("HB2");
  EXPECT_EQ(form.grdConsume->model()->rowCount(), 1);
  EXPECT_EQ(form.grdReceive->model()->rowCount(), 1);
  form.rbRoom->setChecked(true);
  form.edtValue->setText("101");
  // A search adds to what is loaded: B2 with its one line is joined by B1 with four, giving two
  // bills and five lines.
  form.SearchClick();
  EXPECT_EQ(form.grdReceive->model()->rowCount(), 2);
  EXPECT_EQ(form.grdConsume->model()->rowCount(), 5);
  form.edtHandBrand->setText("3");
  // QLineEdit sends editingFinished on Enter or loss of focus, not on setText, so the test has to
  // send it for the tag to reach the new bill.
  emit form.edtHandBrand->editingFinished();
  form.Rules().Tick("C5", true);
  // The window must be shown for the focus to move on Enter, and for the check that it has closed
  // to mean something.
  form.show();
  // Enter moves on from the new bill's boxes and from the lists.
  EXPECT_TRUE(EnterMovesOnFrom(form.seAmount));
  EXPECT_TRUE(EnterMovesOnFrom(form.grdConsume));
  // Queued before the click, because click() runs the whole split, dialogs included, before it
  // returns.
  answers.Answer(ID::YES).Answer(ID::OK);
  form.bbtnDisconnect->click();
  EXPECT_EQ(form.result(), int(QDialog::Accepted));
  EXPECT_FALSE(form.isVisible());
  // Joined through C5, so it proves both that the line moved and that the bill it moved to has tag
  // 3.
  EXPECT_EQ(DbText("SELECT F_HANDBRANDID FROM T_RECEIVE r JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID WHERE c.F_ID = 'C5'"),
            Q("HB3"));
}

TEST_F(Split, TheWindowSplitsTheTickedLinesAndCloses) { TheWindowSplitsTheTickedLinesAndCloses(); }
TEST_F(SplitOnPostgres, TheWindowSplitsTheTickedLinesAndCloses) { TheWindowSplitsTheTickedLinesAndCloses(); }

}  // namespace
