// The income and expense book, the file store and the abnormal lists
// against the in-process server: the sign and daily-amount rules, a refused
// save and its retry, the list's period and a refused delete; the size
// limit on both sides, the rights 177-179, export through the replaced
// opener; skipped numbers and late checkouts, the lists' settings.
// The saves, lists, files and abnormal lists run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "admin/abnormal/except_list_forms.h"
#include "admin/account_forms.h"
#include "admin/file_forms.h"
#include "admin/office_setup.h"
#include "foundation/data_set_model.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/members/file_rule_client.h"
#include "reports/report_grid.h"
#include "tests/admin/admin_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"
#include "tests/support/refused_writes.h"

namespace {

// Each walk is a protected method, so the test classes that TEST_F derives from this fixture and
// from its AdminOnPostgres wrapper can both call the same steps. A new walk needs the method and
// two one-line TEST_F bodies; with one of them left out, that database is silently not covered.
class OfficeBookTest : public TAdminTest {
 protected:
  // The tables are emptied before each test because the walks compare exact row counts and skipped
  // numbers; one leftover checkout or entry would shift them. Two account types stay, E1 for
  // expense and I1 for income. The later tests name them by these ids, and the arrow key test also
  // relies on E1 coming before I1.
  void SetUp() override {
    TAdminTest::SetUp();
    Sql(QStringLiteral("DELETE FROM T_ACCOUNTDETAIL; DELETE FROM T_ACCOUNTTYPE; DELETE FROM T_FILE; DELETE FROM T_CHECKOUT; "
                       "DELETE FROM T_SUPPLEMENT; "
                       "INSERT INTO T_ACCOUNTTYPE (F_ID, F_NAME, F_TYPE) VALUES ('E1', '房租', '支出'), ('I1', '回收', '收入')"));
  }
  // Looks through all texts recorded since the last Clear(), not just the newest one. A step that
  // must prove its own message has to clear the answerer first, or an earlier dialog with the same
  // words would satisfy it.
  bool Told(const QString& aText) const {
    for (const QString& t : FAnswerer.Texts())
      if (t.contains(aText)) return true;
    return false;
  }
  // An empty result means the window has no fit problems. The expectations call it a second time
  // after <<, which gtest evaluates only on failure, to print the list.
  static QString Fits(QWidget* aWindow) { return FitProblems(aWindow, false).join(u'\n'); }
  // Answers are queued before the click that opens the dialog, because click() runs the handler at
  // once and returns only after the dialog has been dealt with. Several answers for one click are
  // queued in the order the dialogs appear.
  TDialogAnswerer FAnswerer;
  TKeptValues FParameters{SystemParameter.FileManageSize};
 protected:
  // Walked on SQLite and on PostgreSQL.
  void AnExpenseRefusedThenSavedIsStoredNegativeOnceWithItsDailyAmount();
  void TheHandlersListEachStaffMemberOnceWithoutTheWishes();
  void TheListReadsItsPeriodAndARefusedDeleteKeepsTheRow();
  void FilesKeepTheLimitTheRightsAndTheirNumbersAndExportThroughTheOpener();
  void SkippedNumbersAndLateCheckoutsAreAbnormal();
};
using OfficeBookOnPostgres = AdminOnPostgres<OfficeBookTest>;

// Checks the free functions behind the windows directly, so a wrong rule shows up here before it
// blurs a longer walk.
TEST_F(OfficeBookTest, AccountRulesTable) {
  const Currency typed = Currency::fromInt64(300);
  // The typed amount is positive for both kinds and the type decides the sign: 300 becomes -300
  // for an expense and stays 300 for income.
  EXPECT_EQ(SignedAccountAmount(typed, QStringLiteral(u"支出")), Currency::fromInt64(-300));
  EXPECT_EQ(SignedAccountAmount(typed, QStringLiteral(u"收入")), typed);
  const TDateTime may1 = TDateTime::EncodeDateTime(2025, 5, 1, 18, 0, 0), may3 = TDateTime::EncodeDate(2025, 5, 3);
  // Days are counted by calendar date with both ends included, not by elapsed time. From 1 May
  // 18:00 to 3 May 00:00 only 30 hours pass, yet the amount is divided by 3, so -300 gives -100.
  // The next line shows that the order of the two dates does not matter.
  EXPECT_EQ(DailyAccountAmount(Currency::fromInt64(-300), may1, may3), Currency::fromInt64(-100));
  EXPECT_EQ(DailyAccountAmount(Currency::fromInt64(-300), may3, may1), Currency::fromInt64(-100));
  QString start, end;
  // Both strings are read and rewritten in place. Empty bounds become a range wide enough to take
  // in every ordinary entry.
  AccountListPeriod(start, end);
  EXPECT_EQ(start + u'|' + end, QStringLiteral("1900-01-01 00:00:00|3000-01-01 00:00:00"));
  start = QStringLiteral("2025/05/03 00:00:00");
  end = QStringLiteral("2025/05/01 00:00:00");
  AccountListPeriod(start, end);
  EXPECT_EQ(start, QStringLiteral("2025/05/01 00:00:00"));
  // 2048 KB is the limit: its last byte is in, one kilobyte more is not.
  const std::pair<qint64, bool> sizes[] = {{2097152, true}, {2098175, true}, {2098176, false}};
  // The size is compared in whole kilobytes, rounded down. 2098175 bytes are 2049 * 1024 - 1,
  // which still counts as 2048 and passes; one byte more makes 2049 and is refused.
  for (const auto& [bytes, in] : sizes) EXPECT_EQ(FileWithinLimit(bytes, 2048), in) << bytes;
  // Backslash and slash both count as separators, whatever the platform, and only the last part is
  // kept. A name that is nothing but ".." has no usable part and becomes empty.
  EXPECT_EQ(PlainFileName(QStringLiteral("..\\secret/../x.xls")), QStringLiteral("x.xls"));
  EXPECT_EQ(PlainFileName(QStringLiteral("..")), QString());
  const std::pair<const char*, const char*> settings[] = {{"7", "7"}, {"0", "0"}, {"", "24"}, {"-", "24"}, {"-3", "24"}, {"x", "24"}};
  // Only a whole number from zero up is kept as typed. Zero is a real setting and must not be
  // taken for a missing one; an empty, negative or non-numeric text falls back to the given
  // default, here 24.
  for (const auto& [typedText, kept] : settings)
    EXPECT_EQ(ExceptSetting(QLatin1String(typedText), QStringLiteral("24")), QLatin1String(kept)) << typedText;
}

void OfficeBookTest::AnExpenseRefusedThenSavedIsStoredNegativeOnceWithItsDailyAmount() {
  TAccountDetailEdiTForm form;
  // -1 stands for an entry not stored yet. The form then fills in its defaults, of which payment
  // and shop are checked below.
  form.SetAutoID(-1);
  EXPECT_TRUE(Fits(&form).isEmpty()) << Fits(&form).toStdString();
  TClientDataSet* d = form.cdsAccountDetail();
  EXPECT_EQ(d->FieldByName(QStringLiteral("F_Payment"))->AsString(), QStringLiteral(u"现金"));
  EXPECT_EQ(d->FieldByName(QStringLiteral("F_SHOPID"))->AsString(), QStringLiteral("001"));
  // The checks come first, in order.
  FAnswerer.Answer(ID::OK);
  // The number is still empty, so the first check stops the save. value(0) yields an empty string
  // when no dialog came up, so a missing message fails the comparison instead of crashing.
  form.bbtnSave->click();
  EXPECT_EQ(FAnswerer.Texts().value(0), QStringLiteral(u"请输入单号！"));
  d->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("SZ1"));
  d->FieldByName(QStringLiteral("F_HANDLEID"))->SetAsString(QStringLiteral("01"));
  d->FieldByName(QStringLiteral("F_ACCOUNTTYPEID"))->SetAsString(QStringLiteral("E1"));
  d->FieldByName(QStringLiteral("F_AMOUNT"))->SetAsCurrency(Currency::fromInt64(300));
  // Ticking the box makes the two dates required, which is why the next save stops at the start
  // date although all other fields are filled.
  form.chkDays->setChecked(true);
  // Without this, index 0 would still be the message about the missing number.
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  form.bbtnSave->click();
  EXPECT_EQ(FAnswerer.Texts().value(0), QStringLiteral(u"请选择开始时间！"));
  form.dtpStart->setDate(QDate(2025, 5, 1));
  form.dtpEnd->setDate(QDate(2025, 5, 3));
  // The database refuses the first attempt: the amount shows as typed again.
  std::optional<TRefusedWrites> refused(std::in_place, FFixture->Server().Database(), QStringLiteral("T_ACCOUNTDETAIL"), QStringLiteral("INSERT"));
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(form.SaveEntry());
  EXPECT_TRUE(Told(QStringLiteral(u"有错误产生，请检查！")));
  // The sign is applied for the save, so a failed save has to take it back. Otherwise the user
  // would see -300, an amount never typed, and the retry would start from it.
  EXPECT_EQ(d->FieldByName(QStringLiteral("F_AMOUNT"))->AsCurrency(), Currency::fromInt64(300));
  // The guard sits in an optional so that it can be ended in the middle of the test. The same form
  // then saves again with nothing retyped.
  refused.reset();
  EXPECT_TRUE(form.SaveEntry());
  // One row proves both halves: the refused attempt left nothing behind and the retry inserted
  // once.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_ACCOUNTDETAIL")), QStringLiteral("1"));
  // The casts drop the decimals, so the text compares the same on both databases. The daily amount
  // is -300 over the three days from 1 to 3 May, that is -100.
  EXPECT_EQ(One(QStringLiteral("SELECT CAST(F_AMOUNT AS INTEGER) || '|' || CAST(F_AVGAMOUNT AS INTEGER) FROM T_ACCOUNTDETAIL")),
            QStringLiteral("-300|-100"));
  // The next entry is new, the box keeps its state, the dates are empty.
  EXPECT_EQ(d->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger(), -1);
  EXPECT_TRUE(form.chkDays->isChecked());
  // 1 January 1900 is the date the box holds while it counts as empty.
  EXPECT_EQ(form.dtpStart->date(), QDate(1900, 1, 1));
  form.show();
  EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral(u"收支新增")).isEmpty());
}

TEST_F(OfficeBookTest, AnExpenseRefusedThenSavedIsStoredNegativeOnceWithItsDailyAmount) { AnExpenseRefusedThenSavedIsStoredNegativeOnceWithItsDailyAmount(); }
TEST_F(OfficeBookOnPostgres, AnExpenseRefusedThenSavedIsStoredNegativeOnceWithItsDailyAmount) { AnExpenseRefusedThenSavedIsStoredNegativeOnceWithItsDailyAmount(); }

// The handlers are the staff without the guest's wishes, each once, also
// when the wishes close the list (as the server orders them).
void OfficeBookTest::TheHandlersListEachStaffMemberOnceWithoutTheWishes() {
  // This data set is shared, not owned by the form, so it is closed, redefined and filled before
  // the form that reads it is built.
  TClientDataSet* staff = CdsDSSM->cdsVWorkerNatural();
  staff->Close();
  staff->FieldDefs().Clear();
  staff->FieldDefs().Add(QStringLiteral("F_ID"), ftString, 10);
  staff->FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 20);
  staff->CreateDataSet();
  // The three wishes are 男, 女 and 随意. They are placed between and after the staff, so a filter
  // that only cuts off the tail, or repeats the last person in place of a skipped row, would be
  // caught.
  for (const char* id : {"01", "男", "02", "女", "随意"})
    staff->AppendRecord({QString::fromUtf8(id), QStringLiteral(u"名") + QString::fromUtf8(id)});
  // Folds the appended rows into the base data, so they look like rows read from the server and
  // not like pending inserts.
  staff->MergeChangeLog();
  TAccountDetailEdiTForm form;
  form.SetAutoID(-1);
  QStringList items;
  for (int i = 0; i < form.cbbHandle->count(); ++i) items << form.cbbHandle->itemText(i);
  // The list opens with an empty item for "nobody chosen", followed by number, two spaces and
  // name.
  EXPECT_EQ(items.join(u'|'), QStringLiteral(u"|01  名01|02  名02"));
}

TEST_F(OfficeBookTest, TheHandlersListEachStaffMemberOnceWithoutTheWishes) { TheHandlersListEachStaffMemberOnceWithoutTheWishes(); }
TEST_F(OfficeBookOnPostgres, TheHandlersListEachStaffMemberOnceWithoutTheWishes) { TheHandlersListEachStaffMemberOnceWithoutTheWishes(); }

void OfficeBookTest::TheListReadsItsPeriodAndARefusedDeleteKeepsTheRow() {
  UserPopedom = Rights({23, 70, 71, 72});
  Sql(QStringLiteral("INSERT INTO T_ACCOUNTDETAIL (F_AUTOID, F_ID, F_DATETIME, F_ACCOUNTTYPEID, F_AMOUNT, F_HANDLEID, F_USERNAME, "
                     "F_SHOPID) VALUES (1, 'A', '2024-01-05 10:00:00', 'E1', -50, '01', 'u', '001'), "
                     "(2, 'B', '2025-01-05 10:00:00', 'I1', 20, '01', 'u', '001')"));
  TAccountDetailBrowseForm list;
  EXPECT_TRUE(Fits(&list).isEmpty()) << Fits(&list).toStdString();
  // The form reads on opening with the current business day as its period, and both rows are dated
  // earlier.
  EXPECT_EQ(list.cdsAccountDetail()->RecordCount(), 0);  // the business day
  // Empty boxes mean no bounds, the case AccountListPeriod turns into the years 1900 to 3000.
  list.edtStart->clear();
  list.edtEnd->clear();
  list.bbtnRefresh->click();
  ASSERT_EQ(list.cdsAccountDetail()->RecordCount(), 2);
  EXPECT_EQ(list.cdsAccountDetail()->FieldByName(QStringLiteral("F_ACCOUNTTYPENAME"))->AsString(), QStringLiteral(u"房租"));
  // The entry's moment is shown whole.
  const QModelIndex at = list.grid->model()->index(0, 2);
  // The column must be at least as wide as the text the model delivers for the first row, measured
  // in the grid's own font.
  EXPECT_GE(list.grid->columnWidth(2), list.grid->fontMetrics().horizontalAdvance(at.data().toString()))
      << at.data().toString().toStdString();
  // A reversed period is swapped.
  list.edtStart->setText(QStringLiteral("2025/12/31 00:00:00"));
  list.edtEnd->setText(QStringLiteral("2024/12/31 00:00:00"));
  list.bbtnRefresh->click();
  // Swapped, the period runs from 31 December 2024 to 31 December 2025 and holds only B. Unswapped
  // it would hold nothing, and A lies before it either way.
  ASSERT_EQ(list.cdsAccountDetail()->RecordCount(), 1);
  EXPECT_EQ(list.cdsAccountDetail()->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("B"));
  std::optional<TRefusedWrites> refused(std::in_place, FFixture->Server().Database(), QStringLiteral("T_ACCOUNTDETAIL"), QStringLiteral("DELETE"));
  // YES answers the question before the delete, OK closes the message about its failure.
  FAnswerer.Answer(ID::YES).Answer(ID::OK);
  list.bbtnDelete->click();
  EXPECT_TRUE(Told(QStringLiteral(u"删除失败！")));
  // The row must still be in the list, since it is still in the database.
  EXPECT_EQ(list.cdsAccountDetail()->RecordCount(), 1);
  refused.reset();
  FAnswerer.Answer(ID::YES);
  list.bbtnDelete->click();
  EXPECT_EQ(list.cdsAccountDetail()->RecordCount(), 0);
  // The row left is A, which lies outside the list's period and must not be touched.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_ACCOUNTDETAIL")), QStringLiteral("1"));
}

TEST_F(OfficeBookTest, TheListReadsItsPeriodAndARefusedDeleteKeepsTheRow) { TheListReadsItsPeriodAndARefusedDeleteKeepsTheRow(); }
TEST_F(OfficeBookOnPostgres, TheListReadsItsPeriodAndARefusedDeleteKeepsTheRow) { TheListReadsItsPeriodAndARefusedDeleteKeepsTheRow(); }

void OfficeBookTest::FilesKeepTheLimitTheRightsAndTheirNumbersAndExportThroughTheOpener() {
  // The limit is set twice because two sides check it: the form uses this value in memory, the
  // server uses the table row changed by the next statement.
  SystemParameter.FileManageSize = 2;
  Sql(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '2' WHERE F_ID = 'FileManageSize'"));
  QTemporaryDir dir;
  const auto write = [&](const QString& aName, qint64 aSize) {
    QFile f(dir.filePath(aName));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(aSize, 'x'));
    return f.fileName();
  };
  // 2048 bytes are exactly the 2 KB allowed, 3072 bytes are 3 KB and too large.
  const QString small = write(QStringLiteral("a.xls"), 2048), large = write(QStringLiteral("b.xls"), 3072);
  UserPopedom = Rights({177, 180});
  TFileEdiTForm form;
  EXPECT_TRUE(Fits(&form).isEmpty()) << Fits(&form).toStdString();
  // Two added files: the first refused for its size keeps no file.
  FAnswerer.AnswerOpenFile(large).Answer(ID::OK);
  form.bbtnAdd->click();
  EXPECT_TRUE(Told(QStringLiteral(u"文件超过设定大小,请重新选择!")));
  FAnswerer.AnswerOpenFile(small);
  // The refused file left its row in place, so the import fills that row and does not add another.
  // That is why two rows, not three, are stored in the end.
  form.bbtnImport->click();
  EXPECT_TRUE(form.cbbShop->isEnabled());  // right 177 on a new row
  FAnswerer.AnswerOpenFile(small);
  form.bbtnAdd->click();
  // Unsaved rows carry negative numbers. The second needs one of its own, or the two new rows
  // could not be told apart by it.
  EXPECT_EQ(form.cdsFile()->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger(), -998);
  FAnswerer.Answer(ID::OK);
  form.bbtnSave->click();
  EXPECT_TRUE(Told(QStringLiteral(u"保存成功!"))) << FAnswerer.Texts().join(u'/').toStdString();
  const QStringList ids = Joined(QStringLiteral("SELECT F_AUTOID FROM T_FILE ORDER BY F_AUTOID")).split(u' ');
  ASSERT_EQ(ids.size(), 2);
  EXPECT_EQ(ids[1].toInt(), ids[0].toInt() + 1);
  // Saved rows: right 177 alone may not edit them, nor delete.
  form.bbtnRefresh->click();
  ASSERT_EQ(form.cdsFile()->RecordCount(), 2);
  EXPECT_FALSE(form.cbbShop->isEnabled());
  EXPECT_FALSE(form.bbtnImport->isEnabled());
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  form.bbtnDelete->click();
  EXPECT_TRUE(Told(QStringLiteral(u"对不起，您没有该权限！")));
  // Export: a plain file name proposed, the written file opened by the opener.
  Sql(QStringLiteral("UPDATE T_FILE SET F_FILENAME = '..\\\\up\\\\x.xls'"));
  // The stored name now contains a path, in every row as the update has no condition. The list is
  // read again so that the form sees it.
  form.bbtnRefresh->click();
  QString opened;
  // The opener is a replaceable function shared by all instances of the form, so the current one
  // is copied and put back after the export. The replacement refers to a local variable, so it
  // must not outlive this test; an ASSERT in between could return early and leave it in place.
  const auto keep = TFileEdiTForm::OpenDocument();
  TFileEdiTForm::OpenDocument() = [&](const QString& aPath) {
    opened = aPath;
    return true;
  };
  const QString target = dir.filePath(QStringLiteral("out.xls"));
  FAnswerer.Clear();
  FAnswerer.AnswerSaveFile(target).Answer(ID::YES);
  form.bbtnExport->click();
  TFileEdiTForm::OpenDocument() = keep;
  // The first recorded call is the save dialog, and its value is the name proposed to the user:
  // only x.xls, without the folders.
  EXPECT_EQ(FAnswerer.Calls().at(0).value, QStringLiteral("x.xls"));
  EXPECT_EQ(opened, target);
  QFile out(target);
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  // The bytes come back unchanged after the way through import, save, database and export.
  EXPECT_EQ(out.readAll(), QByteArray(2048, 'x'));
  // The server checks the limit again.
  TClientDataSet rows;
  // This goes past the form, whose own check would stop the file first. 4096 bytes are 4 KB
  // against the limit of 2. The change must be posted before Delta() is taken, as Delta() holds
  // only posted changes.
  rows.SetData(TFileRuleClient().GetFileDataByAutoID(ids[0].toInt()));
  rows.Edit();
  rows.FieldByName(QStringLiteral("F_FILE"))->SetAsBytes(QByteArray(4096, 'y'));
  rows.Post();
  int errors = 0;
  QString message;
  TFileRuleClient().Save(rows.Delta(), errors, message);
  EXPECT_EQ(errors, 1);
  // Right 178: every row may be edited.
  UserPopedom = Rights({178, 180});
  // The rights changed while the form is open, so they have to be applied to its controls again.
  form.ShowRights();
  EXPECT_TRUE(form.cbbShop->isEnabled());
  form.show();
  EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral(u"电子文件柜")).isEmpty());
}

TEST_F(OfficeBookTest, FilesKeepTheLimitTheRightsAndTheirNumbersAndExportThroughTheOpener) { FilesKeepTheLimitTheRightsAndTheirNumbersAndExportThroughTheOpener(); }
TEST_F(OfficeBookOnPostgres, FilesKeepTheLimitTheRightsAndTheirNumbersAndExportThroughTheOpener) { FilesKeepTheLimitTheRightsAndTheirNumbersAndExportThroughTheOpener(); }

void OfficeBookTest::SkippedNumbersAndLateCheckoutsAreAbnormal() {
  Sql(QStringLiteral("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_GATHERING) VALUES "
                     "('001-000001', '001', '2025-03-01 10:00:00', 10), ('001-000002', '001', '2025-03-01 11:00:00', 10), "
                     "('001-000005', '001', '2025-03-01 12:00:00', 30), ('001-000006', '001', '2025-03-02 19:00:00', 40), "
                     "('002-000009', '002', '2025-03-01 12:00:00', 5); "
                     "INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME, F_MONEY) VALUES ('001-S000001', '001', "
                     "'2025-03-01 10:00:00', 100), ('001-S000003', '001', '2025-03-01 11:00:00', 200)"));
  int count = 0;
  TClientDataSet rows;
  rows.SetData(TCheckOutRuleClient().GetVCheckOutByTimeAndAutoID(QStringLiteral("2025-03-01"), QStringLiteral("2025-03-31 23:59:59"),
                                                                  QString(), 24, count));
  // Two of the five checkouts are listed. The only one of shop 002 has no predecessor in its own
  // shop, and numbers are not compared across shops.
  EXPECT_EQ(count, 2);
  ASSERT_EQ(rows.RecordCount(), 2);
  rows.First();
  // 000005 follows 000002, so 000003 and 000004 are missing: 5 - 2 - 1 = 2.
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_ID"))->AsString() + u'|' + rows.FieldByName(QStringLiteral("F_SKIPID"))->AsString(),
            QStringLiteral("001-000005|2"));
  rows.Next();
  // 000006 follows 000005 directly and skips nothing. It is listed for the time alone: from 1
  // March 12:00 to 2 March 19:00 are 31 hours, more than the 24 allowed.
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_ID"))->AsString() + u'|' + rows.FieldByName(QStringLiteral("F_SKIPID"))->AsString(),
            QStringLiteral("001-000006|0"));
  // 48 allowed hours: only the skipped numbers.
  (void)TCheckOutRuleClient().GetVCheckOutByTimeAndAutoID(QStringLiteral("2025-03-01"), QStringLiteral("2025-03-31"), QString(), 48,
                                                          count);
  // 31 hours are within 48, so 000006 drops out, while the gap before 000005 does not depend on
  // the hours.
  EXPECT_EQ(count, 1);

  // The window: its settings reset as typed and kept, its end at 23:59:59.
  const auto wait = [](TExceptListForm& aForm) {
    // The list is read in the background, so the event loop has to run until the read is over and
    // the search button is usable again. The wait gives up after ten seconds and returns false.
    return QTest::qWaitFor([&] { return !aForm.Reading() && aForm.bbtnSearch->isEnabled(); }, 10000);
  };
  {
    // The inner block destroys this window before the next one is built, so what the second window
    // shows can only come from the kept settings.
    TExceptCheckOuTForm form;
    EXPECT_TRUE(Fits(&form).isEmpty()) << Fits(&form).toStdString();
    // The text is corrected while it changes, without Enter or a change of focus.
    form.edtSpacingTime->setText(QStringLiteral("-"));
    EXPECT_EQ(form.edtSpacingTime->text(), QStringLiteral("24"));
    form.edtDay->setText(QStringLiteral("0"));
    form.dtpStart->setDate(QDate(2025, 3, 1));
    form.dtpEnd->setDate(QDate(2025, 3, 2));
    // The end reaches to the last second of the chosen day. With midnight as the end, the checkout
    // of 2 March 19:00 would be missed.
    EXPECT_EQ(form.EndText(), QStringLiteral("2025-03-02 23:59:59"));
    form.show();
    // A click on a disabled button does nothing, so any read begun by opening the window must
    // finish before the search.
    ASSERT_TRUE(wait(form));
    form.bbtnSearch->click();
    ASSERT_TRUE(wait(form));
    EXPECT_EQ(form.DataSet()->RecordCount(), 2);
    EXPECT_TRUE(form.lblFooter->text().startsWith(QStringLiteral(u"合计:2")));
    // The sums cover only the listed rows: 30 + 40 = 70.
    EXPECT_TRUE(form.lblFooter->text().contains(QStringLiteral(u"实收: 70")));
    // "设置": every grid column, whether the rows read hold it or not; the
    // receipt number column hidden, and kept hidden by the next read.
    form.pnlSetup->ShowColumns();
    ASSERT_EQ(form.pnlSetup->clbSetup->count(), 29);
    EXPECT_EQ(form.pnlSetup->clbSetup->item(28)->text(), QStringLiteral(u"是否套票"));
    // Item and grid column share the same index, so unticking item 1 hides column 1 once OK is
    // pressed.
    form.pnlSetup->clbSetup->item(1)->setCheckState(Qt::Unchecked);
    form.pnlSetup->btnSetupOk->click();
    EXPECT_TRUE(form.grid->isColumnHidden(1));
    form.bbtnSearch->click();
    // There is deliberately no wait between the search and this call: the choice must come from
    // the kept columns, not from the rows, which are gone at this moment.
    form.pnlSetup->ShowColumns();  // while the list is emptied for the read
    EXPECT_EQ(form.pnlSetup->clbSetup->count(), 29);
    EXPECT_EQ(form.pnlSetup->clbSetup->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.pnlSetup->clbSetup->item(0)->checkState(), Qt::Checked);
    // Cancel must leave the columns as they were, and the read that ends afterwards must not bring
    // column 1 back.
    form.pnlSetup->btnSetupCancel->click();
    ASSERT_TRUE(wait(form));
    EXPECT_TRUE(form.grid->isColumnHidden(1));
    EXPECT_FALSE(form.grid->isColumnHidden(0));
    EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral(u"结帐异常")).isEmpty());
  }
  TExceptCheckOuTForm again;
  // The number of days is kept from one window to the next, but the start date is not: it begins
  // at today again.
  EXPECT_EQ(again.edtDay->text(), QStringLiteral("0"));
  EXPECT_EQ(again.dtpStart->date(), QDate::currentDate());
  again.dtpStart->setDate(QDate(2025, 3, 1));
  again.RefreshData();
  ASSERT_TRUE(wait(again));
  EXPECT_TRUE(again.grid->isColumnHidden(1));
  // The setting outlives the window, so the 0 typed above is replaced before the test ends.
  again.edtDay->setText(QStringLiteral("2"));

  TExceptSupplemenTForm recharges;
  // The recharge list has its own 19 columns, and they can be offered although no row has been
  // read.
  recharges.pnlSetup->ShowColumns();  // before any read
  EXPECT_EQ(recharges.pnlSetup->clbSetup->count(), 19);
  recharges.pnlSetup->btnSetupCancel->click();
  recharges.dtpStart->setDate(QDate(2025, 3, 1));
  recharges.RefreshData();
  ASSERT_TRUE(wait(recharges));
  ASSERT_EQ(recharges.DataSet()->RecordCount(), 1);
  // S000003 follows S000001, so S000002 is missing; the first recharge has no predecessor and is
  // not listed.
  EXPECT_EQ(recharges.DataSet()->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("001-S000003"));
}

TEST_F(OfficeBookTest, SkippedNumbersAndLateCheckoutsAreAbnormal) { SkippedNumbersAndLateCheckoutsAreAbnormal(); }
TEST_F(OfficeBookOnPostgres, SkippedNumbersAndLateCheckoutsAreAbnormal) { SkippedNumbersAndLateCheckoutsAreAbnormal(); }

}  // namespace

// Enter walks the entry's boxes in their order, and the arrow keys choose a
// type from the empty start.
TEST_F(OfficeBookTest, EnterAndTheArrowsWalkTheEntry) {
  TAccountDetailEdiTForm form;
  form.SetAutoID(-1);
  form.show();
  // Keyboard focus exists only in an active window. Without this, focusWidget() could be null and
  // the key presses below would have no target.
  QApplication::setActiveWindow(&form);
  form.edtID->setFocus();
  QTest::keyClicks(form.edtID, QStringLiteral("SZ2"));
  QTest::keyClick(form.edtID, Qt::Key_Return);
  // Sent to whichever box has the focus now: one more box lies between the number and the type.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), form.cbbType);
  QTest::keyClick(form.cbbType, Qt::Key_Down);
  // The field follows each arrow key at once, before the box is left.
  EXPECT_EQ(form.cdsAccountDetail()->FieldByName(QStringLiteral("F_ACCOUNTTYPEID"))->AsString(), QStringLiteral("E1"));
  QTest::keyClick(form.cbbType, Qt::Key_Down);
  EXPECT_EQ(form.cdsAccountDetail()->FieldByName(QStringLiteral("F_ACCOUNTTYPEID"))->AsString(), QStringLiteral("I1"));
  QTest::keyClick(form.cbbType, Qt::Key_Up);
  QTest::keyClick(form.cbbType, Qt::Key_Up);
  // Back on the empty first item the field is null again, so an entry without a type is not
  // mistaken for one with an empty id.
  EXPECT_TRUE(form.cdsAccountDetail()->FieldByName(QStringLiteral("F_ACCOUNTTYPEID"))->IsNull());
  EXPECT_EQ(form.cbbType->currentIndex(), 0);
  QTest::keyClick(form.cbbType, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), form.edtAmount);
}
