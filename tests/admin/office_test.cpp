// The reminder schemes and the notices against the in-process server: the
// kinds and their room lists, the list's deletes by author and expiry, the
// publishing, and the editor's saves (a count of -1 is a refusal).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <QLabel>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include "admin/office_forms.h"
#include "admin/office_setup.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/remind_scheme_rule_client.h"
#include "tests/admin/admin_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"
#include "tests/support/typing.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

namespace {

// Fixture for the office windows. Most test bodies are member functions, so that one TEST_F on
// OfficeTest and one on OfficeOnPostgres run the same steps on both databases; the remaining tests
// hold their body in the TEST_F itself.
class OfficeTest : public TAdminTest {
 protected:
  void SetUp() override {
    TAdminTest::SetUp();
    // The tables are emptied first, so the tests can insert fixed ids such as 1 or 7 without a
    // clash. The room of shop 002 is there to be left out: a window that ignored the shop would
    // list four rooms instead of three.
    Sql(QStringLiteral("DELETE FROM T_REMINDSCHEME; DELETE FROM T_NOTICE; DELETE FROM T_ROOM; "
                       "INSERT INTO T_ROOM (F_ID, F_SHOWID, F_SHOPID) VALUES ('001-R1', '101', '001'), "
                       "('001-R2', '102', '001'), ('001-R3', '103', '001'), ('002-R1', '201', '002')"));
  }
  // Inserts a notice straight into the table, past the windows. aEndDays counts from now, so -1
  // gives a notice that ended yesterday and 5 one that is valid for five more days. The begin lies
  // far in the past, and the kind is 1. aShown is the published flag.
  static void Notice(int aId, const QString& aTitle, const QString& aAuthor, int aEndDays, int aShown = 1) {
    Sql(QStringLiteral("INSERT INTO T_NOTICE (F_AUTOID, F_TITLE, F_CONTENT, F_BEGINTIME, F_ENDTIME, F_USERNAME, F_ISSHOW, "
                       "F_TYPE) VALUES (%1, '%2', 'text', '2020-01-01 00:00:00', '%3', '%4', %5, 1)")
            .arg(aId)
            .arg(aTitle, TDateTime::Now().IncDay(aEndDays).FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")), aAuthor)
            .arg(aShown));
  }
  // Makes the notice the current record, which is what the list's delete and publish commands work
  // on. Callers assert the result, so a missing row ends the test before a command reaches some
  // other notice.
  static bool Locate(TClientDataSet* aData, int aId) {
    return aData->Locate(QStringLiteral("F_AUTOID"), Variant(aId));
  }
  // Answers the message boxes. An answer is queued before the call that opens the box, since that
  // call returns after the box is closed; Last() then gives the text and flags that were shown.
  TDialogAnswerer FAnswerer;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void ReminderKindsKeepTheirRoomListsAndSaveServerNumbered();
  // The body below runs the server's reminder job through its client, without a window.
  void ReminderRoomListIsReadAsValuesByTheReminderJob();
  void NoticesAreDeletedByExpiryOrByTheirAuthor();
  void NoticeEditorSavesNewAndChangedNoticesAndRefusesMinusOne();
  void AccountTypesAreTypedIncomeByDefaultAndARefusalKeepsThem();
  void PettyCashIsOneRecordPerBusinessDayOverwrittenOnTheSameDay();
  void AboutBoxShowsTheServerVersion();
};
using OfficeOnPostgres = AdminOnPostgres<OfficeTest>;

TEST_F(OfficeTest, NoticeRulesTable) {
  // The editor's old test took -1 for success; it is a refusal as the
  // list's publishing has it.
  const std::pair<int, bool> counts[] = {{0, false}, {1, true}, {3, true}, {-1, true}, {-2, false}};
  // Zero and -2 pass, while 1, 3 and -1 are failures. Neither "not zero" nor "below zero" would
  // fit this table.
  for (const auto& [count, failed] : counts) EXPECT_EQ(NoticeSaveFailed(count), failed) << count;
  // Taken once and used for both sides of the comparison, so the border case is exact: a notice
  // whose end equals now has expired.
  const TDateTime now = TDateTime::Now();
  EXPECT_TRUE(NoticeExpired(now, now));
  EXPECT_FALSE(NoticeExpired(now.IncDay(1), now));
  // Once a notice has expired the two names do not matter, which is why differing names still give
  // AtOnce. While it is valid, equal names lead to a question and differing names to a refusal.
  EXPECT_EQ(NoticeDeletion(true, QStringLiteral("a"), QStringLiteral("b")), TNoticeDeletion::AtOnce);
  EXPECT_EQ(NoticeDeletion(false, QStringLiteral("a"), QStringLiteral("a")), TNoticeDeletion::Ask);
  EXPECT_EQ(NoticeDeletion(false, QStringLiteral("a"), QStringLiteral("b")), TNoticeDeletion::Refuse);
  // The list is written without a blank after the comma, but reading accepts one, as the next
  // check shows.
  EXPECT_EQ(QuotedRoomList({QStringLiteral("001-R1"), QStringLiteral("001-R3")}), QStringLiteral("'001-R1','001-R3'"));
  EXPECT_EQ(RoomListIds(QStringLiteral("'001-R1', '001-R3'")), QStringList({QStringLiteral("001-R1"), QStringLiteral("001-R3")}));
}

// The list's flags and kinds shown as texts and its notices' states,
// whatever packet is read into it.
TEST(NoticeList, ShowsFlagsKindsAndStates) {
  TClientDataSet notices;
  // Prepares the data set before the packet arrives; the SetData below must not undo it. F_STATE
  // is not among the packet's columns, so its text has to come from this preparation.
  SetUpNoticeList(notices);
  const TDateTime now = TDateTime::Now();
  TClientDataSet rows;
  // One second ago is enough to be expired, and an hour ahead leaves the test ample time to run.
  // The odd values are meant: a flag of 2 or null must read as not shown, and a kind of 3 or null
  // must give an empty text.
  FillTable(&rows, {{"F_ENDTIME", ftDateTime}, {"F_ISSHOW", ftInteger}, {"F_TYPE", ftInteger}},
            {{now.IncSecond(-1), 1, 0},
             {now.IncSecond(3600), 0, 1},
             {Variant::Null(), Variant::Null(), 2},
             {now.IncSecond(3600), 2, 3},
             {now.IncSecond(3600), 1, Variant::Null()}});
  notices.SetData(rows.Data());
  // One line for each row above, in the same order: the state, the published flag and the kind.
  const char16_t* want[][3] = {{u"已过期", u"是", u"客户广告"},
                               {u"正常", u"否", u"店内通知"},
                               {u"正常", u"否", u"前台通知"},  // no end time: never expires
                               {u"正常", u"否", u""},
                               {u"正常", u"是", u""}};
  // Reads what a grid would show. The flag and the kind stay integers in the record, and just
  // their display text is replaced, whereas F_STATE holds its text as the value and is read with
  // AsString below.
  const auto text = [&](const char* aField) {
    return notices.FieldByName(QString::fromLatin1(aField))->DisplayText();
  };
  notices.First();
  for (const auto& w : want) {
    // Adds the record number to a failure message, since the checks in the loop look the same for
    // the five rows.
    SCOPED_TRACE(notices.RecNo());
    EXPECT_EQ(notices.FieldByName(QStringLiteral("F_STATE"))->AsString(), QString::fromUtf16(w[0]));
    EXPECT_EQ(text("F_ISSHOW"), QString::fromUtf16(w[1]));
    EXPECT_EQ(text("F_TYPE"), QString::fromUtf16(w[2]));
    notices.Next();
  }
}

// Walks the scheme window from an abandoned record through two saved ones to a refused save. The
// steps build on each other: the two schemes entered here are the rows that the later save, edit
// and refresh count on.
void OfficeTest::ReminderKindsKeepTheirRoomListsAndSaveServerNumbered() {
  TRemindSchemeBrowseForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral(u"提醒方案设置"));
  // An assertion rather than an expectation, because items 0 to 2 are used through their pointers
  // further down.
  ASSERT_EQ(form.lstRoom->count(), 3);  // the workstation's shop only
  TClientDataSet* schemes = form.cdsRemindScheme();
  // A new scheme: a tea reminder, on, every 30 minutes, for the shop.
  form.bbtnAdd->click();
  EXPECT_EQ(schemes->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger(), -1000);
  EXPECT_EQ(schemes->FieldByName(QStringLiteral("F_TYPE"))->AsInteger(), 0);
  EXPECT_EQ(schemes->FieldByName(QStringLiteral("F_INTERVALMINUTE"))->AsInteger(), 30);
  EXPECT_EQ(schemes->FieldByName(QStringLiteral("F_FIRSTMINUTE"))->AsInteger(), 0);
  EXPECT_EQ(schemes->FieldByName(QStringLiteral("F_STATE"))->AsInteger(), 1);
  EXPECT_EQ(schemes->FieldByName(QStringLiteral("F_SHOPID"))->AsString(), QStringLiteral("001"));
  // "删除(&D)" on it abandons it without the server.
  form.bbtnDelete->click();
  EXPECT_TRUE(schemes->IsEmpty());
  // No change may be left over, or the next save would send something for a record the server
  // never had.
  EXPECT_EQ(schemes->ChangeCount(), 0);
  // A cleaning scheme: two rooms checked give their ids in list order.
  form.bbtnAdd->click();
  // The kinds go by their index: 0 is tea, 1 cleaning and 2 hurry-up.
  form.TypeChosen(1);
  EXPECT_TRUE(form.lstRoom->isEnabled());
  // The third room is ticked before the first, so the expected text shows that the order of the
  // clicks has no influence.
  form.lstRoom->item(2)->setCheckState(Qt::Checked);
  form.lstRoom->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(schemes->FieldByName(QStringLiteral("F_ROOMID"))->AsString(), QStringLiteral("'001-R1','001-R3'"));
  // Switched to tea: its rooms go at once.
  form.TypeChosen(0);
  EXPECT_TRUE(schemes->FieldByName(QStringLiteral("F_ROOMID"))->IsNull());
  EXPECT_FALSE(form.lstRoom->isEnabled());
  // Back to cleaning with one other room ticked. The save further down must store '001-R2' alone,
  // so the ticks for the first and third room have to be gone along with the cleared field.
  form.TypeChosen(1);
  form.lstRoom->item(1)->setCheckState(Qt::Checked);
  // A hurry-up scheme: the room box is enabled on choosing it, disabled on
  // coming back to the row.
  form.bbtnAdd->click();
  EXPECT_EQ(form.lblFooter->text(), QStringLiteral(u"合计:2"));  // the new one counted as it is entered
  form.TypeChosen(2);
  EXPECT_TRUE(form.lstRoom->isEnabled());
  schemes->First();
  EXPECT_TRUE(form.lstRoom->isEnabled());
  // The ticks are set again from the row's own F_ROOMID when the cursor comes back to it.
  EXPECT_EQ(form.lstRoom->item(1)->checkState(), Qt::Checked);
  schemes->Last();
  EXPECT_FALSE(form.lstRoom->isEnabled());
  form.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_REMINDSCHEME WHERE F_AUTOID > 0 AND F_SHOPID = '001'")), QStringLiteral("2"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ROOMID FROM T_REMINDSCHEME WHERE F_TYPE = 1")), QStringLiteral("'001-R2'"));
  EXPECT_EQ(schemes->RecordCount(), 2);  // read again
  EXPECT_EQ(form.lblFooter->text(), QStringLiteral(u"合计:2"));
  // A refusal keeps the changes: the prefix and the information icon.
  schemes->First();
  // The change is posted in the window's data set first and the row is deleted behind it
  // afterwards. The save then sends an update for a row that no longer exists, which the server
  // has to refuse.
  schemes->Edit();
  schemes->FieldByName(QStringLiteral("F_INTERVALMINUTE"))->SetAsInteger(45);
  schemes->Post();
  // Deleted meanwhile on another workstation.
  const QString first = schemes->FieldByName(QStringLiteral("F_AUTOID"))->AsString();
  Sql(QStringLiteral("DELETE FROM T_REMINDSCHEME WHERE F_AUTOID = %1").arg(first));
  FAnswerer.Answer(ID::OK);
  form.bbtnSave->click();
  EXPECT_TRUE(FAnswerer.Last().text.startsWith(QStringLiteral(u"保存错误:")));
  EXPECT_TRUE(FAnswerer.Last().flags & MB::ICONINFORMATION);
  // The refused edit is still pending, so the operator could try again.
  EXPECT_EQ(schemes->ChangeCount(), 1);
  // Refreshing drops the refused edit and reads the table anew: two saved schemes less the deleted
  // one leaves one.
  form.bbtnRefresh->click();
  EXPECT_EQ(schemes->RecordCount(), 1);
  EXPECT_EQ(form.lblFooter->text(), QStringLiteral(u"合计:1"));
  // The second call builds the failure message and runs only if the check fails, as gtest
  // evaluates the streamed part just then.
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
}
TEST_F(OfficeTest, ReminderKindsKeepTheirRoomListsAndSaveServerNumbered) { ReminderKindsKeepTheirRoomListsAndSaveServerNumbered(); }
TEST_F(OfficeOnPostgres, ReminderKindsKeepTheirRoomListsAndSaveServerNumbered) { ReminderKindsKeepTheirRoomListsAndSaveServerNumbered(); }

// A layout file is applied when the window opens, but neither resizing a column nor closing the
// window may write to it. The test compares the file byte for byte at the end.
TEST_F(OfficeTest, ReminderGridLayoutIsRestoredAndNeverStored) {
  QDir().mkpath(WexoAppFile(QStringLiteral("GridIni")));
  const QString file = WexoAppFile(QStringLiteral("GridIni/RemindSchemeBrowse.ini"));
  // Column 0 is 222 wide and moves to the second place, column 1 moves to the first place and is
  // hidden, and column 4 gets a width but no place.
  const QByteArray layout = "[Column0]\nWidth=222\nIndex=1\n[Column1]\nIndex=0\nVisible=0\n[Column4]\nWidth=77\n";
  {
    // The inner block closes the file, and so writes it out, before the window reads it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(layout);
  }
  Sql(QStringLiteral("INSERT INTO T_REMINDSCHEME (F_AUTOID, F_TYPE, F_INTERVALMINUTE, F_STATE, F_SHOPID) VALUES (1, 0, 30, 1, '001')"));
  {
    // The window lives in this block, so it has been destroyed by the time the file is read again.
    // A layout stored on closing would therefore be noticed.
    TRemindSchemeBrowseForm form;
    QHeaderView* header = form.grid->horizontalHeader();
    ASSERT_EQ(form.grid->model()->columnCount(), 7);
    EXPECT_EQ(form.grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral(u"方案名称"));
    EXPECT_EQ(header->sectionSize(0), 222);
    // Section 0 keeps its logical number and is merely displayed second, so the lookups by column
    // number here still hold after the move.
    EXPECT_EQ(header->visualIndex(0), 1);
    EXPECT_TRUE(form.grid->isColumnHidden(1));
    EXPECT_EQ(header->sectionSize(4), 77);
    // Makes the current layout differ from the file. Without this a window that stored its layout
    // might write back the same widths and go unnoticed.
    header->resizeSection(0, 90);
  }
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), layout);
  // Removed so that tests opening this window later get its default layout.
  f.remove();
}

// The room list of a scheme is text with quoted ids. The job has to take it apart and compare the
// items as values; pasted into a statement, this list would change what the statement does.
void OfficeTest::ReminderRoomListIsReadAsValuesByTheReminderJob() {
  // With the doubled quotes undone the field holds two items. The first is 001-R3. The second
  // starts like 001-R1, but runs on with a quote, a bracket and further SQL up to the closing
  // quote, so as a whole it is the id of no room.
  Sql(QStringLiteral("DELETE FROM T_ROOMREMINDSTATE; "
                     "INSERT INTO T_REMINDSCHEME (F_AUTOID, F_TYPE, F_INTERVALMINUTE, F_FIRSTMINUTE, F_MSGMASTERPLATE, "
                     "F_ROOMID, F_STATE, F_SHOPID) VALUES (1, 1, 30, 0, '[房间]打扫', "
                     "'''001-R3'',''001-R1'''') OR 1=1; DELETE FROM T_ROOM; --''', 1, '001')"));
  // Filled by the call with the packet of reminders that are due, which is loaded into a data set
  // below.
  Variant bill;
  EXPECT_TRUE(TRemindSchemeRuleClient().AutoPrccessRemind(QStringLiteral("001"), bill));
  // The four rooms from SetUp are still there, so the DELETE inside the list was treated as plain
  // text.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_ROOM")), QStringLiteral("4"));
  // The listed room is reminded; the item naming no room is skipped.
  TClientDataSet due;
  due.SetData(bill);
  ASSERT_EQ(due.RecordCount(), 1);
  EXPECT_EQ(due.FieldByName(QStringLiteral("F_ROOMID"))->AsString(), QStringLiteral("001-R3"));
  // The job also notes whom it has reminded, and this table must name the same single room as the
  // packet.
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_ROOMID FROM T_ROOMREMINDSTATE")), QStringLiteral("001-R3"));
}
TEST_F(OfficeTest, ReminderRoomListIsReadAsValuesByTheReminderJob) { ReminderRoomListIsReadAsValuesByTheReminderJob(); }
TEST_F(OfficeOnPostgres, ReminderRoomListIsReadAsValuesByTheReminderJob) { ReminderRoomListIsReadAsValuesByTheReminderJob(); }

void OfficeTest::NoticesAreDeletedByExpiryOrByTheirAuthor() {
  // The four notices cover the cases for the operator cashier: 1 is another's and expired, 2 is
  // the own valid one, 3 is another's, valid and unpublished, 4 is the own expired and unpublished
  // one.
  Notice(1, QStringLiteral(u"旧的"), QStringLiteral("boss"), -1);
  Notice(2, QStringLiteral(u"我的"), QStringLiteral("cashier"), 5);
  Notice(3, QStringLiteral(u"别人"), QStringLiteral("boss"), 5, 0);
  Notice(4, QStringLiteral(u"过期"), QStringLiteral("cashier"), -3, 0);
  TNoticeBrowseForm list;
  EXPECT_EQ(list.windowTitle(), QStringLiteral(u"公告管理"));
  TClientDataSet* notices = list.DataSet();
  ASSERT_EQ(notices->RecordCount(), 4);
  EXPECT_EQ(list.lblFooter->text(), QStringLiteral(u"合计:4"));
  ASSERT_TRUE(Locate(notices, 1));
  EXPECT_EQ(notices->FieldByName(QStringLiteral("F_STATE"))->AsString(), QStringLiteral(u"已过期"));
  // Another's expired notice goes at once.
  list.bbtnDelete->click();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_NOTICE WHERE F_AUTOID = 1")), QStringLiteral("0"));
  EXPECT_EQ(list.lblFooter->text(), QStringLiteral(u"合计:3"));
  // Another's valid one is refused.
  ASSERT_TRUE(Locate(notices, 3));
  EXPECT_EQ(notices->FieldByName(QStringLiteral("F_STATE"))->AsString(), QStringLiteral(u"正常"));
  // Called by hand, as the test does not open the menu. It sets the actions for the current
  // record: notice 3 is unpublished, so publishing is offered and taking it back is not.
  list.UpdateMenu();
  EXPECT_FALSE(list.actDelete->isEnabled());
  EXPECT_TRUE(list.actPublish->isEnabled());
  EXPECT_FALSE(list.actUnpublish->isEnabled());
  FAnswerer.Answer(ID::OK);
  // The button still reacts while the menu's action is disabled, and explains the refusal in a
  // message.
  list.bbtnDelete->click();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"公告：【别人】还没有过期！\n需要发布人本人才能删除"));
  // The own valid one after a question: No keeps it, Yes deletes it.
  ASSERT_TRUE(Locate(notices, 2));
  FAnswerer.Answer(ID::NO);
  list.bbtnDelete->click();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"此公告还没过期！\n您真的要删除【我的】公告吗？"));
  // The second button, No, is the default, so a hasty Enter keeps the notice.
  EXPECT_TRUE(FAnswerer.Last().flags & MB::DEFBUTTON2);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_NOTICE WHERE F_AUTOID = 2")), QStringLiteral("1"));
  FAnswerer.Answer(ID::YES);
  list.bbtnDelete->click();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_NOTICE WHERE F_AUTOID = 2")), QStringLiteral("0"));
  // Publishing: an expired notice is refused, a valid one published.
  ASSERT_TRUE(Locate(notices, 4));
  FAnswerer.Answer(ID::OK);
  // Publishing looks at the end time and not at the author: notice 4 is the operator's own and is
  // refused all the same.
  list.Publish(true);
  EXPECT_TRUE(FAnswerer.Last().text.startsWith(QStringLiteral(u"公告【过期】结束时间已过期！")));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ISSHOW FROM T_NOTICE WHERE F_AUTOID = 4")), QStringLiteral("0"));
  ASSERT_TRUE(Locate(notices, 3));
  list.Publish(true);
  EXPECT_EQ(One(QStringLiteral("SELECT F_ISSHOW FROM T_NOTICE WHERE F_AUTOID = 3")), QStringLiteral("1"));
  // The list must stay on the notice it has just published, since the next call takes it back
  // without locating it again.
  EXPECT_EQ(notices->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger(), 3);
  list.Publish(false);
  EXPECT_EQ(One(QStringLiteral("SELECT F_ISSHOW FROM T_NOTICE WHERE F_AUTOID = 3")), QStringLiteral("0"));
  // "删除已过期(&X)": the expired ones only, whoever wrote them.
  Notice(5, QStringLiteral(u"昨天"), QStringLiteral("boss"), -1);
  // Notice 5 was inserted past the window, so the list has to be read again to show it.
  list.bbtnRefresh->click();
  FAnswerer.Answer(ID::YES);
  list.bbtnDeleteExpired->click();
  // Notices 4 and 5 had expired, one the operator's own and one another's, and both are gone.
  // Notice 3 is valid and stays.
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_AUTOID FROM T_NOTICE")), QStringLiteral("3"));
  EXPECT_EQ(notices->RecordCount(), 1);
  EXPECT_TRUE(FitProblems(&list, false).isEmpty()) << FitProblems(&list, false).join(u'\n').toStdString();
  EXPECT_TRUE(UnreadableColumnsAndDates(&list).isEmpty()) << UnreadableColumnsAndDates(&list).join(u'\n').toStdString();
}
TEST_F(OfficeTest, NoticesAreDeletedByExpiryOrByTheirAuthor) { NoticesAreDeletedByExpiryOrByTheirAuthor(); }
TEST_F(OfficeOnPostgres, NoticesAreDeletedByExpiryOrByTheirAuthor) { NoticesAreDeletedByExpiryOrByTheirAuthor(); }

// Takes one editor through a new notice, an unchanged save, a refused save and its retry, all on
// the same data set, so the state left by one step is the start of the next.
void OfficeTest::NoticeEditorSavesNewAndChangedNoticesAndRefusesMinusOne() {
  // Occupies number 7. The first new notice must therefore get 8, and the refusal further down is
  // brought about by using 7 a second time.
  Notice(7, QStringLiteral(u"已有"), QStringLiteral("boss"), 3);
  TNoticeEdiTForm editor;
  EXPECT_EQ(editor.windowTitle(), QStringLiteral(u"公告编辑"));
  // -1 stands for a notice without a number yet and puts the editor on a new record.
  editor.SetAutoID(-1);
  TClientDataSet* n = editor.cdsNotice();
  // A new notice: valid from now for 15 days, published, in-shop, by the operator.
  const double days = n->FieldByName(QStringLiteral("F_ENDTIME"))->AsDateTime().value() -
                      n->FieldByName(QStringLiteral("F_BEGINTIME"))->AsDateTime().value();
  // The difference of two date-times is in days. The tolerance of a millionth of a day, just under
  // a tenth of a second, takes up the rounding of the fractions.
  EXPECT_NEAR(days, 15.0, 1e-6);
  EXPECT_EQ(n->FieldByName(QStringLiteral("F_ISSHOW"))->AsInteger(), 1);
  EXPECT_TRUE(editor.chkIsShow->isChecked());
  EXPECT_EQ(editor.cbbType->currentText(), QStringLiteral(u"店内通知"));
  EXPECT_EQ(n->FieldByName(QStringLiteral("F_USERNAME"))->AsString(), QStringLiteral("cashier"));
  TypeText(editor.findChild<QLineEdit*>(QStringLiteral("edtTitle")), QStringLiteral(u"例会"));
  TypeText(editor.findChild<QLineEdit*>(QStringLiteral("edtContent")), QStringLiteral(u"周一例会"));
  editor.cbbType->setCurrentIndex(2);
  EXPECT_TRUE(editor.SaveNotice());
  // Number and kind in one text: 8 is the next free number, and 2 is the index chosen in the box
  // above.
  EXPECT_EQ(JoinedRows(FFixture->Server().Database(), QStringLiteral("SELECT F_AUTOID, F_TYPE FROM T_NOTICE WHERE F_TITLE = '例会'"),
                       u'/', u' '),
            QStringLiteral("8/2"));
  // The editor takes over the number from the save, so it now stands on a stored notice and no
  // longer on a new one.
  EXPECT_EQ(editor.AutoID(), 8);
  // Unchanged: the message, and with "保存后新增" a new notice still starts.
  FAnswerer.Answer(ID::OK);
  editor.chkAddAfterSave->setChecked(true);
  // Having nothing to save counts as success, with a message. That is why the step to a new notice
  // still follows, seen in the number -1 and the insert state below.
  EXPECT_TRUE(editor.SaveNotice());
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"内容没有改变无需保存"));
  EXPECT_EQ(editor.AutoID(), -1);
  EXPECT_EQ(n->State(), dsInsert);
  // A refused save keeps the notice with its number drawn.
  TypeText(editor.findChild<QLineEdit*>(QStringLiteral("edtTitle")), QStringLiteral(u"重复"));
  TypeText(editor.findChild<QLineEdit*>(QStringLiteral("edtContent")), QStringLiteral(u"x"));
  // Replaces the number with the one already taken, so the insert is bound to fail on the server.
  n->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(7);
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(editor.SaveNotice());
  EXPECT_TRUE(FAnswerer.Last().text.startsWith(QStringLiteral(u"有错误产生，请检查！")));
  EXPECT_EQ(n->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger(), 7);
  EXPECT_EQ(n->ChangeCount(), 1);
  // Its retry under a free number goes through.
  n->Edit();
  n->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(20);
  // Without this the editor would go on to a new notice after the save, and the number 20 could
  // not be read from it.
  editor.chkAddAfterSave->setChecked(false);
  EXPECT_TRUE(editor.SaveNotice());
  EXPECT_EQ(One(QStringLiteral("SELECT F_TITLE FROM T_NOTICE WHERE F_AUTOID = 20")), QStringLiteral(u"重复"));
  EXPECT_EQ(editor.AutoID(), 20);
  editor.show();
  EXPECT_TRUE(FitProblems(&editor, false).isEmpty()) << FitProblems(&editor, false).join(u'\n').toStdString();
  EXPECT_TRUE(UnreadableColumnsAndDates(&editor).isEmpty()) << UnreadableColumnsAndDates(&editor).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&editor, QStringLiteral(u"公告编辑")).isEmpty());
}
TEST_F(OfficeTest, NoticeEditorSavesNewAndChangedNoticesAndRefusesMinusOne) { NoticeEditorSavesNewAndChangedNoticesAndRefusesMinusOne(); }
TEST_F(OfficeOnPostgres, NoticeEditorSavesNewAndChangedNoticesAndRefusesMinusOne) { NoticeEditorSavesNewAndChangedNoticesAndRefusesMinusOne(); }

void OfficeTest::AccountTypesAreTypedIncomeByDefaultAndARefusalKeepsThem() {
  // The one stored type has the key 01 and is an expense, so the new row can clash with its key
  // and its default of income can be told from it.
  Sql(QStringLiteral("DELETE FROM T_ACCOUNTTYPE; INSERT INTO T_ACCOUNTTYPE (F_ID, F_NAME, F_TYPE) VALUES ('01', '房租', '支出')"));
  TAccountTypeForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral(u"收支类型"));
  TClientDataSet* types = form.Editor().DataSet();
  form.bbtnAdd->click();
  EXPECT_TRUE(form.edtKey->text().isEmpty());
  EXPECT_EQ(types->FieldByName(QStringLiteral("F_TYPE"))->AsString(), QStringLiteral(u"收入"));
  TypeText(form.edtKey, QStringLiteral("01"));
  TypeText(form.findChild<QLineEdit*>(QStringLiteral("edtName")), QStringLiteral(u"回收"));
  // A taken key: the server's refusal, the information icon, the row kept.
  FAnswerer.Answer(ID::OK);
  form.bbtnSave->click();
  EXPECT_TRUE(FAnswerer.Last().text.startsWith(QStringLiteral(u"有错误产生，请检查！")));
  EXPECT_TRUE(FAnswerer.Last().flags & MB::ICONINFORMATION);
  EXPECT_EQ(types->ChangeCount(), 1);
  // Only the key of the kept row is changed. The name and the default kind typed before the
  // refusal have to reach the table with the retry.
  types->Edit();
  types->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("02"));
  form.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_NAME || F_TYPE FROM T_ACCOUNTTYPE WHERE F_ID = '02'")), QStringLiteral(u"回收收入"));
  EXPECT_EQ(types->RecordCount(), 2);
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
}
TEST_F(OfficeTest, AccountTypesAreTypedIncomeByDefaultAndARefusalKeepsThem) { AccountTypesAreTypedIncomeByDefaultAndARefusalKeepsThem(); }
TEST_F(OfficeOnPostgres, AccountTypesAreTypedIncomeByDefaultAndARefusalKeepsThem) { AccountTypesAreTypedIncomeByDefaultAndARefusalKeepsThem(); }

// Enter moves on from the grid of the reminder schemes and the account types.
TEST_F(OfficeTest, EnterMovesOnFromTheEditorGrids) {
  // The windows are given as functions that build them, so none exists before the helper asks for
  // it.
  ExpectEnterMovesOnFromEachGrid<TGridEditorForm>({
      {"reminder schemes", [] { return std::make_unique<TRemindSchemeBrowseForm>(); }},
      {"account types", [] { return std::make_unique<TAccountTypeForm>(); }},
  });
}

// Opens the petty cash window twice within one test: the first visit inserts the day's record, and
// the second must find and overwrite it. A run across the change of the business day would not
// meet that condition.
void OfficeTest::PettyCashIsOneRecordPerBusinessDayOverwrittenOnTheSameDay() {
  Sql(QStringLiteral("DELETE FROM T_IMPREST"));
  // In this format mm is the month and nn the minute.
  const QString format = QStringLiteral("yyyy-mm-dd hh:nn:ss");
  // Another operator's and a record of three days ago do not count.
  Sql(QStringLiteral("INSERT INTO T_IMPREST (F_USERNAME, F_SHOPID, F_DATETIME, F_MONEY) VALUES "
                     "('boss', '001', '%1', 50), ('cashier', '001', '%2', 80)")
          .arg(TDateTime::Now().FormatDateTime(format), TDateTime::Now().IncDay(-3).FormatDateTime(format)));
  {
    TImprestEdiTForm form;
    // Both rows just inserted are passed over, one for its operator and the other for its day, so
    // the window starts without an amount. The shared CurrentImprestMoney is zero too.
    EXPECT_EQ(form.lblMoney->text(), QStringLiteral("0"));
    EXPECT_TRUE(form.edtMoney->text().isEmpty());
    EXPECT_EQ(CurrentImprestMoney, Currency());
    FAnswerer.Answer(ID::OK);
    form.edtMoney->setText(QStringLiteral("abc"));
    EXPECT_FALSE(form.SaveImprest());
    EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"金额输入有误！"));
    // Text that is no number is refused and the box set to 0, so the next amount is entered
    // afresh.
    EXPECT_EQ(form.edtMoney->text(), QStringLiteral("0"));
    form.edtMoney->setText(QStringLiteral("200"));
    EXPECT_TRUE(form.SaveImprest());
    EXPECT_EQ(CurrentImprestMoney, Currency::fromInt64(200));
  }
  // Opened again on the same day: the amount shown and overwritten.
  TImprestEdiTForm again;
  EXPECT_EQ(again.edtMoney->text(), Currency::fromInt64(200).toString());
  EXPECT_TRUE(again.lblDateTime->text().startsWith(QStringLiteral(u"日期:")));
  again.edtMoney->setText(QStringLiteral("350.5"));
  EXPECT_TRUE(again.SaveImprest());
  // The condition on 80 leaves out the record of three days ago. A second record for today would
  // give a count of 2, and a lost change a maximum of 200.
  EXPECT_EQ(JoinedRows(FFixture->Server().Database(),
                       QStringLiteral("SELECT COUNT(*), MAX(F_MONEY) FROM T_IMPREST WHERE F_USERNAME = 'cashier' AND F_MONEY <> 80"),
                       u':', u' '),
            QStringLiteral("1:350.5"));
  EXPECT_EQ(CurrentImprestMoney, Currency::parse(QStringLiteral("350.5")));
  // The amount is a global and outlives the test, while the run on the other database expects to
  // start at zero.
  CurrentImprestMoney = Currency();
}
TEST_F(OfficeTest, PettyCashIsOneRecordPerBusinessDayOverwrittenOnTheSameDay) { PettyCashIsOneRecordPerBusinessDayOverwrittenOnTheSameDay(); }
TEST_F(OfficeOnPostgres, PettyCashIsOneRecordPerBusinessDayOverwrittenOnTheSameDay) { PettyCashIsOneRecordPerBusinessDayOverwrittenOnTheSameDay(); }

void OfficeTest::AboutBoxShowsTheServerVersion() {
  // The caption is a global, so it is kept and put back directly after the window is built. The
  // title checked below must thus have been taken during construction.
  const QString kept = SystemParameter.ProjectCaption;
  SystemParameter.ProjectCaption = QStringLiteral(u"岚舟收银会员管理系统");
  TAbouTForm about;
  SystemParameter.ProjectCaption = kept;
  EXPECT_EQ(about.windowTitle(), QStringLiteral(u"岚舟收银会员管理系统"));  // the program's title, not its file name
  // The version itself changes with the program, so it is merely required to be there.
  EXPECT_FALSE(about.lblServerVersion->text().isEmpty());
  EXPECT_TRUE(FitProblems(&about, false).isEmpty()) << FitProblems(&about, false).join(u'\n').toStdString();
}
TEST_F(OfficeTest, AboutBoxShowsTheServerVersion) { AboutBoxShowsTheServerVersion(); }
TEST_F(OfficeOnPostgres, AboutBoxShowsTheServerVersion) { AboutBoxShowsTheServerVersion(); }

}  // namespace
