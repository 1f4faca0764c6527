// The network printers and the print configurations against the in-process
// server: the editing table built from the stored configurations, its rows
// written back (deleted ones removed, new ones numbered), the refusals, and
// the window on the design screen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "admin/installed_printers.h"
#include "admin/print_config_forms.h"
#include "admin/print_config_setup.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "tests/admin/admin_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"
#include "tests/support/window_fit.h"

namespace {

// The test bodies are protected methods and each TEST_F below only calls one, so AdminOnPostgres
// can derive from this fixture and walk the same steps on the other database. A body added here
// needs a TEST_F for each of the two fixtures to run on both.
class PrintConfigTest : public TAdminTest {
 protected:
  void SetUp() override {
    TAdminTest::SetUp();
    // Two made-up installed printers stand in for those of the machine, so the tests give the same
    // result everywhere.
    SetInstalledPrinterSource([] { return QStringList{QStringLiteral("Kitchen"), QStringLiteral("Bar on USB1")}; });
    // Ids 1, 11 and 12 are picked so that a match on part of an id would tick the wrong printer.
    // Printer 30 belongs to shop 002 and must not appear in any list of shop 001.
    Sql(QStringLiteral(
        "DELETE FROM T_PRINTER; DELETE FROM T_PRINTERSETUP; DELETE FROM T_AUTOID WHERE F_COUNTER IN ('107', '108'); "
        "DELETE FROM T_GOODSTYPE1 WHERE F_ID LIKE 'PC%'; "
        "INSERT INTO T_GOODSTYPE1 (F_ID, F_NAME, F_STATE, F_ISSALE, F_AVAILABLE) VALUES ('PC1', '茶饮', 0, 1, 1); "
        "INSERT INTO T_PRINTER (F_AUTOID, F_NAME, F_PRINTERNAME, F_SHOPID) VALUES (1, '吧台', 'Bar', '001'), "
        "(11, '厨房', 'Kitchen', '001'), (12, '二楼', 'Floor2', '001'), (30, '他店', 'X', '002')"));
    // Room types come from a shared dataset, so they are filled in memory and not by SQL; RT1 is
    // the id behind the name 豪华包.
    FillTable(BaseDSSM->cdsT_ROOMTYPE, {{"F_ID", ftString, 10}, {"F_NAME", ftString, 20}}, {{"RT1", "豪华包"}});
  }
  void TearDown() override {
    // The source is set through a free function and would outlive this fixture, so it is taken
    // back here.
    SetInstalledPrinterSource(nullptr);
    TAdminTest::TearDown();
  }
  // Fields are joined by a colon and rows by a blank, so an unset field shows as nothing between
  // two colons: 呼叫:::::001 is a row with only its type and shop.
  static QString Configs() {
    return Rows(QStringLiteral("SELECT F_TYPE, F_GOODSTYPE1ID, F_ROOMTYPEID, F_PRINTERS, F_AMOUNT, F_SHOPID FROM T_PRINTERSETUP "
                               "ORDER BY F_TYPE"),
                u':');
  }
  // Edit is called only from the browse state. A row already being added or edited keeps its
  // pending values, so several calls build up one record until Post.
  static void Set(TClientDataSet* aData, const QString& aField, const Variant& aValue) {
    if (aData->State() == dsBrowse) aData->Edit();
    aData->FieldByName(aField)->SetAsVariant(aValue);
  }
  // Answers must be queued before the call that opens the dialog, since the dialog is answered
  // while that call is still running.
  TDialogAnswerer FAnswerer;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void EditingTableShowsTicksAndNamesOfStoredConfigurations();
  void RowsWrittenBackDeletesSentAndNewRowsNumbered();
  void AnAddedRowThenAChangedRowAreSaved();
  void PrintersNumberedByServerAndNamesRefusedTwice();
};
using PrintConfigOnPostgres = AdminOnPostgres<PrintConfigTest>;

void PrintConfigTest::EditingTableShowsTicksAndNamesOfStoredConfigurations() {
  // Row 5 has every field set, with a blank after the comma in its printer list. Row 6 has nulls
  // and a subcategory id that matches no record.
  Sql(QStringLiteral("INSERT INTO T_PRINTERSETUP (F_AUTOID, F_TYPE, F_GOODSTYPE1ID, F_ROOMTYPEID, F_ROOMAREA, F_PRINTERS, "
                     "F_AMOUNT, F_REMARK, F_SHOPID) VALUES (5, '茶水', 'PC1', 'RT1', '二楼', '11, 12', 2, '楼上', '001'), "
                     "(6, '满意卡', 'GONE', NULL, NULL, '1', 1, NULL, '001')"));
  // The rows have to be stored before this line, because the window loads its tables while it is
  // constructed.
  TPrinterBrowseForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral(u"打印配置管理"));
  EXPECT_EQ(form.pgcPrint->currentWidget(), form.tsPrintConfig);
  EXPECT_EQ(form.lblTitle->text(), QStringLiteral(u"打印配置"));
  TPrintConfigSetup& setup = form.Setup();
  // The shop's printers only, one tick column each in the list's order.
  EXPECT_EQ(setup.PrinterColumns(), (QStringList{QStringLiteral(u"吧台"), QStringLiteral(u"厨房"), QStringLiteral(u"二楼")}));
  // This counts the shop's printers, 1, 11 and 12, and not the two stored configurations.
  EXPECT_EQ(form.lblPrinterCount->text(), QStringLiteral(u"数量:3"));
  TClientDataSet* table = setup.Table();
  ASSERT_EQ(table->RecordCount(), 2);
  // Filling in ticks and names must not be logged as changes, or an untouched table would look
  // edited.
  EXPECT_EQ(table->ChangeCount(), 0);
  table->First();
  // The table's fields are named by their captions. A tick reads as "0" or "1", so joining the
  // three printer columns gives one digit for each printer.
  const auto text = [&](const char16_t* aField) { return table->FieldByName(QString::fromUtf16(aField))->AsString(); };
  // Printers 11 and 12 ticked, printer 1 not (ids matched whole).
  EXPECT_EQ(text(u"吧台") + text(u"厨房") + text(u"二楼"), QStringLiteral("011"));
  EXPECT_EQ(text(u"项目小类") + "|" + text(u"房间类型") + "|" + text(u"房间区域") + "|" + text(u"页数"),
            QStringLiteral(u"茶饮|豪华包|二楼|2"));
  table->Next();
  // A subcategory that is not found shows empty.
  EXPECT_TRUE(text(u"项目小类").isEmpty());
  // The stored list is just '1', which ticks 吧台 and must leave 厨房, id 11, unticked.
  EXPECT_EQ(text(u"吧台") + text(u"厨房"), QStringLiteral("10"));
  // The kinds offered.
  EXPECT_EQ(form.cbbPrintType->itemText(0), QStringLiteral(u"呼叫"));
  EXPECT_GE(form.cbbPrintType->findText(QStringLiteral(u"药水")), 0);
  // The shared copies follow the load.
  EXPECT_EQ(CdsDSSM->cdsPrinterSetUp()->RecordCount(), 2);
  EXPECT_EQ(CdsDSSM->cdsPrinter()->RecordCount(), 3);
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral(u"打印配置管理")).isEmpty());
}
TEST_F(PrintConfigTest, EditingTableShowsTicksAndNamesOfStoredConfigurations) { EditingTableShowsTicksAndNamesOfStoredConfigurations(); }
TEST_F(PrintConfigOnPostgres, EditingTableShowsTicksAndNamesOfStoredConfigurations) { EditingTableShowsTicksAndNamesOfStoredConfigurations(); }

// One window goes through several saves in a row, so each step starts from the table as the save
// before it reloaded it.
void PrintConfigTest::RowsWrittenBackDeletesSentAndNewRowsNumbered() {
  Sql(QStringLiteral("INSERT INTO T_PRINTERSETUP (F_AUTOID, F_TYPE, F_PRINTERS, F_AMOUNT, F_ROOMTYPEID, F_SHOPID) VALUES "
                     "(5, '茶水', '11', 1, 'RT1', '001'), (6, '清水', '12', 1, NULL, '001')"));
  TPrinterBrowseForm form;
  TPrintConfigSetup& setup = form.Setup();
  TClientDataSet* table = setup.Table();
  // The second stored row goes; two new rows, each unticked at first.
  table->Last();
  // Delete works on the current row, here row 6, which Last has just reached.
  form.Delete();
  form.Add();
  EXPECT_EQ(table->FieldByName(QStringLiteral(u"厨房"))->AsInteger(), 0);
  EXPECT_TRUE(table->FieldByName(QStringLiteral(u"备注"))->AsString().isEmpty());
  Set(table, QStringLiteral(u"打印类型"), Variant(QStringLiteral(u"满意卡")));
  Set(table, QStringLiteral(u"吧台"), Variant(1));
  Set(table, QStringLiteral(u"二楼"), Variant(1));
  Set(table, QStringLiteral(u"页数"), Variant(2));
  // The user picks a name, and the save has to turn 茶饮 back into the id PC1.
  Set(table, QStringLiteral(u"项目小类"), Variant(QStringLiteral(u"茶饮")));
  // The first new row has not been posted by the test. Adding another must keep it, as the stored
  // result below shows.
  form.Add();
  Set(table, QStringLiteral(u"打印类型"), Variant(QStringLiteral(u"呼叫")));
  table->Post();
  form.Save();
  // Row 6 is gone and row 5 is untouched. The ticks on 吧台 and 二楼 became the ids 1,12, in column
  // order and without a blank, and the row given only a type has its other fields empty.
  EXPECT_EQ(Configs(), QStringLiteral(u"呼叫:::::001 满意卡:PC1::1,12:2:001 茶水::RT1:11:1:001"));
  // New ids from the numbering service; the table reloaded unchanged.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(DISTINCT F_AUTOID) FROM T_PRINTERSETUP WHERE F_AUTOID > 0 AND F_AUTOID NOT IN (5, 6)")),
            QStringLiteral("2"));
  // Two stored rows less one deleted plus two added make three.
  EXPECT_EQ(table->RecordCount(), 3);
  EXPECT_EQ(table->ChangeCount(), 0);
  // Clearing the room type's name leaves the stored id.
  table->First();
  Set(table, QStringLiteral(u"房间类型"), Variant(QString()));
  table->Post();
  form.Save();
  EXPECT_EQ(One(QStringLiteral("SELECT F_ROOMTYPEID FROM T_PRINTERSETUP WHERE F_AUTOID = 5")), QStringLiteral("RT1"));
  // Every row deleted, then nothing left to send.
  while (!table->IsEmpty()) form.Delete();
  // The table looks empty, but its deletes are still pending changes, so this save goes through.
  // The next one has no change at all and throws.
  form.Save();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_PRINTERSETUP")), QStringLiteral("0"));
  try {
    form.Save();
    ADD_FAILURE() << "saved an empty table";
  } catch (const EWexoException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral(u"您未进行任何数据修改!"));
  }
}
TEST_F(PrintConfigTest, RowsWrittenBackDeletesSentAndNewRowsNumbered) { RowsWrittenBackDeletesSentAndNewRowsNumbered(); }
TEST_F(PrintConfigOnPostgres, RowsWrittenBackDeletesSentAndNewRowsNumbered) { RowsWrittenBackDeletesSentAndNewRowsNumbered(); }

// A row deleted and one added without copies, then the added row
// changed: both saves go through, each change stored.
void PrintConfigTest::AnAddedRowThenAChangedRowAreSaved() {
  Sql(QStringLiteral("INSERT INTO T_PRINTERSETUP (F_AUTOID, F_TYPE, F_PRINTERS, F_AMOUNT, F_ROOMTYPEID, F_SHOPID) VALUES "
                     "(5, '茶水', '11', 1, 'RT1', '001'), (6, '清水', '12', 1, NULL, '001')"));
  TPrinterBrowseForm form;
  TClientDataSet* table = form.Setup().Table();
  // The last row, 清水, is deleted and a new row of the same type added, so the later search by type
  // can only find the new one.
  table->Last();
  form.Delete();
  form.Add();
  Set(table, QStringLiteral(u"打印类型"), Variant(QStringLiteral(u"清水")));
  table->Post();
  form.Save();
  // The save reloaded the table, so the row is looked up again and the cursor is not relied on.
  ASSERT_TRUE(table->Locate(QStringLiteral(u"打印类型"), Variant(QStringLiteral(u"清水"))));
  Set(table, QStringLiteral(u"页数"), Variant(3));
  table->Post();
  form.Save();
  // Neither save may have raised a dialog; if one did, its text is printed with the failure.
  EXPECT_TRUE(FAnswerer.Texts().isEmpty()) << FAnswerer.Texts().join(u'\n').toStdString();
  EXPECT_EQ(Rows(QStringLiteral("SELECT F_TYPE, F_AMOUNT FROM T_PRINTERSETUP ORDER BY F_TYPE")), QStringLiteral(u"清水|3 茶水|1"));
}
TEST_F(PrintConfigTest, AnAddedRowThenAChangedRowAreSaved) { AnAddedRowThenAChangedRowAreSaved(); }
TEST_F(PrintConfigOnPostgres, AnAddedRowThenAChangedRowAreSaved) { AnAddedRowThenAChangedRowAreSaved(); }

// Without printers 1 and 12 the shop has only printer 11, 厨房, whose name is the one refused later.
void PrintConfigTest::PrintersNumberedByServerAndNamesRefusedTwice() {
  Sql(QStringLiteral("DELETE FROM T_PRINTER WHERE F_AUTOID IN (1, 12)"));
  TPrinterBrowseForm form;
  // The page shown decides what Add, Save and Cancel work on, so it is switched before any of them
  // is called.
  form.pgcPrint->setCurrentWidget(form.tsPrint);
  EXPECT_EQ(form.lblTitle->text(), QStringLiteral(u"打印机"));
  // The drop-down offers the two installed printers of the made-up source, not the printers stored
  // in the database.
  EXPECT_EQ(form.dbcbehPrinter->count(), 2);
  EXPECT_EQ(form.lblPrinterCount->text(), QStringLiteral(u"数量:1"));
  TClientDataSet* printers = form.Setup().Printers();
  form.Add();
  // A new row carries a negative placeholder id until it is saved; the query after the save asks
  // for an id above 0 to see it replaced.
  EXPECT_EQ(printers->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger(), -10000);
  EXPECT_EQ(printers->FieldByName(QStringLiteral("F_SHOPID"))->AsString(), QStringLiteral("001"));
  Set(printers, QStringLiteral("F_NAME"), Variant(QStringLiteral(u"前台")));
  Set(printers, QStringLiteral("F_PRINTERNAME"), Variant(QStringLiteral("Bar on USB1")));
  form.Save();
  EXPECT_EQ(One(QStringLiteral("SELECT F_PRINTERNAME FROM T_PRINTER WHERE F_NAME = '前台' AND F_AUTOID > 0")),
            QStringLiteral("Bar on USB1"));
  // The saved printer gets its tick column with the refresh after the save.
  EXPECT_TRUE(form.Setup().PrinterColumns().contains(QStringLiteral(u"前台")));
  // A display name taken in the shop is refused; the change stays.
  form.Add();
  Set(printers, QStringLiteral("F_NAME"), Variant(QStringLiteral(u"厨房")));
  FAnswerer.Answer(ID::OK);
  form.Save();
  // This refusal arrives as a dialog and Save returns normally, whereas a save with no changes
  // throws.
  EXPECT_TRUE(FAnswerer.Last().text.startsWith(QStringLiteral(u"有错误产生，请检查！")));
  EXPECT_TRUE(FAnswerer.Last().text.contains(QStringLiteral(u"厨房")));
  EXPECT_GT(printers->ChangeCount(), 0);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_PRINTER WHERE F_NAME = '厨房'")), QStringLiteral("1"));
  // Cancel drops the refused row, which was still pending after the failed save.
  form.Cancel();
  EXPECT_EQ(printers->ChangeCount(), 0);
}
TEST_F(PrintConfigTest, PrintersNumberedByServerAndNamesRefusedTwice) { PrintersNumberedByServerAndNamesRefusedTwice(); }
TEST_F(PrintConfigOnPostgres, PrintersNumberedByServerAndNamesRefusedTwice) { PrintersNumberedByServerAndNamesRefusedTwice(); }

}  // namespace
