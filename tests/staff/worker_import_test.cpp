// The staff import: a workbook's first sheet by the reading rules, then each
// row saved alone as a new worker, a refused row kept and reported.
#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "staff/forms/worker_import_form.h"
#include "staff/worker_import.h"
#include "staff_fixture.h"
#include "tests/support/window_fit.h"
#include "tests/support/workbook_file.h"

using namespace Qt::StringLiterals;

class WorkerImportTest : public StaffServerTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void ASheetReadWholeThenEachRowSavedOrKept();
};
using WorkerImportOnPostgres = ShopServerOnPostgres<WorkerImportTest>;

void WorkerImportTest::ASheetReadWholeThenEachRowSavedOrKept() {
  Worker("A1", "8");
  Sql("UPDATE T_WORKER SET F_ATTID = 5 WHERE F_ARCHIVESID = 'A1'");
  const QString file = FFixture->Folder() + u"/staff.xlsx"_s;
  using C = TWorkbookCell;
  auto row = [](std::initializer_list<const char*> cells) {
    TWorkbookRow out;
    for (const char* c : cells) out.push_back(C{C::Shared, QString::fromUtf8(c)});
    return out;
  };
  TWorkbookRow dated = row({"61", "王五", "男", "001", "经理", "", "K61", "技师卡", "7", "138", "某路", "备"});
  dated[5] = C{C::Date, u"45458"_s};
  ASSERT_TRUE(WriteWorkbook(file, {row({"工号", "姓名", "性别", "店号", "职务"}),
                                   dated,
                                   row({"", "无号"}),
                                   row({"62", "赵六", "女", "", "经理 ", "2024-13-01", "", "小项卡", "A12"}),
                                   row({"63", "孙七", "女", "001", "", "", "", "", "5"}),
                                   row({"64", "", "女", "001"}),
                                   row({"65000000000", "长号", "女", "001"}),
                                   row({"66", "周八", "男", "001"})}));
  TAddWorkerByReadxlsForm form;
  EXPECT_EQ(form.windowTitle(), u"从Excel导入职员"_s);
  form.Open(file);
  TClientDataSet& rows = form.Rows().Rows();
  ASSERT_EQ(rows.RecordCount(), 7);  // the heading is a row; an empty A is skipped
  EXPECT_EQ(form.memError->toPlainText(), u"62赵六加盟日期不合法，请检查！"_s);
  rows.First();
  EXPECT_EQ(rows.FieldByName(u"F_ID"_s)->AsString(), u"工号"_s);
  form.DeleteRow();
  EXPECT_EQ(rows.FieldByName(u"F_JOINDATE"_s)->AsDateTime().toQDate(), QDate(2024, 6, 15));
  EXPECT_EQ(rows.FieldByName(u"F_CARDTYPE"_s)->AsInteger(), 2);
  rows.Next();
  EXPECT_TRUE(rows.FieldByName(u"F_JOINDATE"_s)->IsNull());
  EXPECT_EQ(rows.FieldByName(u"F_CARDTYPE"_s)->AsInteger(), 0);
  EXPECT_EQ(rows.FieldByName(u"F_ATTID"_s)->AsInteger(), 0);

  // The third row's attendance number 5 is held in shop 001, the fourth
  // has no name, the fifth a number longer than ten: each refused with the
  // server's reason, the number kept whole. The last row is taken once.
  form.Import();
  EXPECT_EQ(form.memOK->toPlainText(),
            u"(61)王五导入成功\n(62)赵六导入成功\n(66)周八导入成功\n3个职员导入成功！"_s);
  EXPECT_EQ(form.memError->toPlainText().toStdString(),
            QString::fromUtf16(u"62赵六加盟日期不合法，请检查！\n(63)孙七导入失败:【店号:001】内的【考勤号:5】已经存在！请重新输入\n"
            u"(64)导入失败:员工姓名不能为空！\n(65000000000)长号导入失败:工号超过10个字符！\n3个职员导入失败！")
                .toStdString());
  ASSERT_EQ(rows.RecordCount(), 3);
  rows.First();
  EXPECT_EQ(rows.FieldByName(u"F_ID"_s)->AsString(), u"63"_s);
  rows.Last();
  EXPECT_EQ(rows.FieldByName(u"F_ID"_s)->AsString(), u"65000000000"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKER WHERE F_ID IN ('63', '64', '6500000000', '65000000000')"), u"0"_s);
  EXPECT_EQ(Value("SELECT F_HEADSHIPID || F_STATE || F_CARDID || F_ATTID FROM T_WORKER WHERE F_ID = '61'"),
            u"H2正常K617"_s);
  // A title with a trailing space is no title; an empty shop is none.
  EXPECT_EQ(Value("SELECT COALESCE(F_HEADSHIPID, 'null') || COALESCE(F_SHOPID, 'null') FROM T_WORKER WHERE F_ID = '62'"),
            u"nullnull"_s);
  EXPECT_EQ(Value("SELECT F_ARCHIVESID <> '' FROM T_WORKER WHERE F_ID = '62'"), Value("SELECT 1 = 1"));

  // An old binary workbook is refused with its reason; the rows stay.
  const QString old = FFixture->Folder() + u"/old.xls"_s;
  QFile f(old);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(64, '\0'));
  f.close();
  EXPECT_THROW(form.Open(old), std::exception);
  EXPECT_EQ(rows.RecordCount(), 3);
  const QStringList unfit = FitProblems(&form, false);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
}
TEST_F(WorkerImportTest, ASheetReadWholeThenEachRowSavedOrKept) { ASheetReadWholeThenEachRowSavedOrKept(); }
TEST_F(WorkerImportOnPostgres, ASheetReadWholeThenEachRowSavedOrKept) { ASheetReadWholeThenEachRowSavedOrKept(); }
