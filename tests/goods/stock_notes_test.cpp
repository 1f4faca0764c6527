// The stock notes on the demo shop: the note editor books its lines into
// the month's stock rows, the note list opens and deletes single lines,
// the supplier windows, and the month-end window.
#include <gtest/gtest.h>

#include <QAction>

#include <QMenu>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "checkout/bill_session.h"
#include "checkout/cash_storage_behavior.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/module_registry.h"
#include "foundation/wexo_system.h"
#include "goods/forms/attemper_forms.h"
#include "goods/forms/depot_form.h"
#include "goods/forms/goods_module.h"
#include "goods/forms/monthly_financial_statement_form.h"
#include "goods/forms/stock_in_detail_browse_form.h"
#include "goods/forms/stock_in_detail_edit_form.h"
#include "goods/forms/storage_browse_form.h"
#include "goods/forms/storage_detail_form.h"
#include "goods/forms/storage_month_analysis_form.h"
#include "goods/forms/supplier_forms.h"
#include "goods/stock_moves.h"
#include "goods/stock_note_editor.h"
#include "goods/transfer_note.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/system_rule_client.h"
#include "proxies/staff/attemper_rule_client.h"
#include "proxies/staff/stock_in_detail_rule_client.h"
#include "proxies/staff/storage_rule_client.h"
#include "proxies/staff/supplier_rule_client.h"
#include "reportengine/report.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/goods/goods_fixture.h"
#include "tests/support/answer_dropper.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/modal_watch.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_keys.h"

namespace {

using S = QString;

// Drives the real windows against the fixture's server. The windows save through the rule clients,
// and the stock is then fetched again from the server, so an expectation on Column() checks what
// was stored and not what a window still holds.
class StockNotesTest : public TGoodsServerTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void StockInInBoxesFromNoteToListAndDeletion();
  // The bodies are members and not written inside TEST_F, so that the SQLite fixture and the
  // PostgreSQL one derived from it can run the same steps.
  void CheckoutTakeOutReachesTheStockRowAndTheLedger();
  // The base set-up comes first because the current month is asked from the server.
  void SetUp() override {
    TGoodsServerTest::SetUp();
    // Gives all 400 positions the same right. A test that needs a lower one changes a single
    // position afterwards, as the goods box test does with 174.
    UserPopedom = QString(400, u'6');
    CurrentMonth = TSystemRuleClient().GetCurMonthByShopId(CurrentShopID);
  }
  // The stock row of a goods in a depot of shop 001 this month (-1: none).
  static Currency Column(const char* goods, const char* depot, const char* column) {
    // A fresh data set for each call keeps earlier answers out of the comparison. The -1 for no
    // row is distinct from 0, which means that a row exists with nothing booked in that column.
    TClientDataSet rows;
    rows.SetData(TStorageRuleClient().GetByGoodsID1(S::fromLatin1(goods), S::fromLatin1(depot), S("001"), CurrentMonth));
    if (rows.IsEmpty()) return Currency(-1);
    return rows.FieldByName(S::fromLatin1(column))->AsCurrency();
  }
  static void SetUnitAmount(TStockInDetailEdiTForm& note, const char* amount) {
    TClientDataSet& l = note.Note().Lines();
    // A line just appended is already in insert state; one that has been posted or loaded is in
    // browse state and must be opened for editing before a field can be set.
    if (l.State() == dsBrowse) l.Edit();
    l.FieldByName(S("F_UNITAMOUNT"))->SetAsString(S::fromLatin1(amount));
    l.Post();
  }
  // Returns the key of the unit with rate 1, in which the unit amount equals the quantity booked:
  // 5 of it move the stock by 5. The cursor of Units() stays on that unit.
  static int MainUnit(TStockInDetailEdiTForm& note, const char* goods) {
    TClientDataSet& u = note.Note().Units();
    EXPECT_TRUE(u.Locate(S("F_GOODID;F_RATE"), std::vector<Variant>{S::fromLatin1(goods), 1}));
    return u.FieldByName(S("F_AUTOID"))->AsInteger();
  }
  // An id of -1 starts a new note; a positive id opens a stored line. Direct printing is switched
  // off so that Save() does not print unless a test asks for it.
  static void OpenNew(TStockInDetailEdiTForm& note, const char* table, const char* depot) {
    note.HintMilliseconds = 0;
    note.chkDirectPrint->setChecked(false);
    note.SetTableName(S::fromLatin1(table));
    note.SetAutoID(-1);
    // An unknown depot gives findData() = -1, which clears the box, and a note without a depot is
    // refused by Save().
    note.cbbDepot->setCurrentIndex(note.cbbDepot->findData(S::fromLatin1(depot)));
  }
  static int Lines(const char* table, const QString& serial) {
    // The table name is put into the text because SQL cannot bind one as a parameter; the serial
    // number is bound.
    return FFixture->Server().Database().Scalar(S("SELECT COUNT(*) FROM %1 WHERE F_SNID = ?").arg(S::fromLatin1(table)), {serial}).toInt();
  }
  // Built together with the fixture object, therefore before SetUp() assigns new values to these
  // two globals.
  TKeptValues FRights{UserPopedom, CurrentMonth};
  // Answers are queued before the call that opens the dialog, since that call does not return
  // until the dialog is closed. With several dialogs the order of the answers is the order in
  // which they appear.
  TDialogAnswerer Answers;
};

// 2 boxes of 24 make a row of 48 in a depot where the goods had none; the
// sum prints in capital words; the list opens the line with its own date,
// 3 boxes add 24 more, and deleting the line takes all of it off.
using StockNotesOnPostgres = GoodsOnPostgres<StockNotesTest>;

// Unit 900102 is the box of 24 of goods D012, so the expected F_IN runs from no row to 2 x 24 =
// 48, then 3 x 24 = 72, then 0.
void StockNotesTest::StockInInBoxesFromNoteToListAndDeletion() {
  // Makes sure that there is no row yet; the 48 below then proves that saving the note creates
  // one.
  ASSERT_EQ(Column("D012", "002", "F_IN"), Currency(-1));
  TStockInDetailEdiTForm note;
  OpenNew(note, "STOCKINDETAIL", "002");
  note.resize(1000, 700);
  // The window must be shown, because keyboard focus and isVisible() mean nothing on a hidden one.
  note.show();
  // Enter moves on from the boxes and stays in the lines.
  EXPECT_TRUE(EnterMovesOnFrom(note.edtSNID));
  note.grdLines->setFocus();
  QTest::keyClick(note.grdLines, Qt::Key_Return);
  EXPECT_TRUE(note.grdLines->hasFocus());
  EXPECT_EQ(note.windowTitle(), QStringLiteral(u"入库单"));
  EXPECT_TRUE(note.cbbSupplier->isVisible());
  EXPECT_FALSE(note.edtSNID->text().isEmpty());
  note.ChooseUnit(900102);
  SetUnitAmount(note, "2");
  // The field stores D012 and displays 012. Searches and server calls use the stored form.
  EXPECT_EQ(note.Note().Lines().FieldByName(S("F_GOODSID"))->DisplayText(), S("012"));
  note.cbbSupplier->setCurrentIndex(note.cbbSupplier->findData(S("900001")));
  // Stopped suppliers are not offered.
  EXPECT_LT(note.cbbSupplier->findData(S("900003")), 0);
  SaveScreenshot(&note, S("stock_in_detail_edit"));
  // Taken before Save(), because a successful save replaces the lines with those of the next,
  // empty note.
  const Currency sum = note.Note().SumMoney();
  ASSERT_FALSE(sum.isZero());
  note.chkDirectPrint->setChecked(true);
  QDir().mkpath(WexoAppPath() + S("/Report"));
  // QFile::copy() does not overwrite, so a template left from an earlier run has to go first.
  QFile::remove(WexoAppPath() + S("/Report/StockInDetailEdit.frf"));
  ASSERT_TRUE(QFile::copy(TestReportDir() + S("/StockInDetailEdit.frf"), WexoAppPath() + S("/Report/StockInDetailEdit.frf")));
  QString printed;
  // Takes the place of the print window and runs inside Save(). It keeps the text of the first
  // page in a local variable, which the checks after the save search.
  note.ShowPrint = [&](TReport& report, bool direct) {
    EXPECT_TRUE(direct);
    const QString pdf = TestOutputFolder() + S("/stock_in_detail_edit.pdf");
    report.ExportPdf(pdf);
    EXPECT_TRUE(QFile::exists(pdf));
    printed = report.Prepared()->PageTexts(0).join(u'|');
  };
  ASSERT_TRUE(note.Save());
  EXPECT_TRUE(printed.contains(TWexoSystem::GetCapitalWord(sum, true))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral(u"入库单")));
  // 2 boxes of 24 are booked as 48 single pieces.
  EXPECT_EQ(Column("D012", "002", "F_IN"), Currency(48));
  EXPECT_EQ(Column("D012", "002", "F_INITIAL"), Currency(0));
  // The editor started the next note.
  EXPECT_EQ(note.Note().Lines().State(), dsInsert);
  EXPECT_TRUE(note.Note().Lines().FieldByName(S("F_GOODSID"))->AsString().isEmpty());
  note.chkDirectPrint->setChecked(false);
  note.close();

  TStockInDetailBrowseForm list;
  list.SetTableName(S("STOCKINDETAIL"));
  EXPECT_EQ(list.windowTitle(), QStringLiteral(u"入库单查询"));
  TClientDataSet& rows = *list.cdsStockInDetail();
  // Edit() and Delete() of the list work on the current row, so this Locate also chooses the line
  // that they will touch.
  ASSERT_TRUE(rows.Locate(S("F_GOODSID;F_DEPOTID"), std::vector<Variant>{S("D012"), S("002")}));
  EXPECT_EQ(rows.FieldByName(S("F_SUPPLIERNAME"))->AsString(), QStringLiteral(u"清泉饮品批发"));
  // The key is kept because the cursor may stand elsewhere after the edit; the same line is found
  // again by it.
  const int key = rows.FieldByName(S("F_AUTOID"))->AsInteger();
  // Stands in for the editor window that list.Edit() would open. It receives the table and the
  // line's id from the list, changes the amount and saves, all before Edit() returns.
  list.OpenEditor = [&](const QString& table, int autoID) {
    TStockInDetailEdiTForm editor;
    editor.HintMilliseconds = 0;
    editor.SetTableName(table);
    editor.SetAutoID(autoID);
    // A stored line belongs to its shop, so the shop can no longer be chosen.
    EXPECT_FALSE(editor.cbbShop->isEnabled());
    SetUnitAmount(editor, "3");
    EXPECT_TRUE(editor.Save());
  };
  list.Edit();
  // The edit books the difference: 48 + (72 - 48) = 72. Adding the changed line as a new one would
  // give 120.
  EXPECT_EQ(Column("D012", "002", "F_IN"), Currency(72));
  ASSERT_TRUE(rows.Locate(S("F_AUTOID"), Variant(key)));
  EXPECT_EQ(rows.FieldByName(S("F_UNITAMOUNT"))->AsCurrency(), Currency(3));
  Answers.Answer(ID::YES);
  ASSERT_TRUE(list.Delete());
  // 0 and not -1: the stock row outlives the line that created it.
  EXPECT_EQ(Column("D012", "002", "F_IN"), Currency(0));
  EXPECT_FALSE(rows.Locate(S("F_AUTOID"), Variant(key)));
}

TEST_F(StockNotesTest, StockInInBoxesFromNoteToListAndDeletion) { StockInInBoxesFromNoteToListAndDeletion(); }
// The same steps on the other database, where the SQL of the server has to give the same stock.
TEST_F(StockNotesOnPostgres, StockInInBoxesFromNoteToListAndDeletion) { StockInInBoxesFromNoteToListAndDeletion(); }

// A take-out by note raises F_OUT; a line of the last month can be neither
// opened nor deleted; the deletion of the current month's line takes its
// amount off and leaves the other lines of its note.
TEST_F(StockNotesTest, TakeOutNoteAndTheListKeepsHistory) {
  // The goods already has movements this month, so the checks use the change from this value and
  // not a fixed number.
  const Currency out = Column("D011", "001", "F_OUT");
  TStockInDetailEdiTForm note;
  OpenNew(note, "TAKEOUTDETAIL", "001");
  EXPECT_EQ(note.windowTitle(), QStringLiteral(u"出库单"));
  // This window is not shown, and isVisible() would be false for any control in it. isVisibleTo()
  // tells whether the control itself has been hidden.
  EXPECT_FALSE(note.cbbSupplier->isVisibleTo(&note));
  note.ChooseUnit(MainUnit(note, "D011"));
  SetUnitAmount(note, "5");
  // Two lines under one serial number: the list later deletes the first, and the second must
  // survive.
  note.AppendLine();
  note.ChooseUnit(MainUnit(note, "D008"));
  SetUnitAmount(note, "1");
  ASSERT_TRUE(note.Save());
  EXPECT_EQ(Column("D011", "001", "F_OUT"), out + Currency(5));

  // An old line shows its own date, not today's.
  TStockInDetailEdiTForm old;
  old.SetTableName(S("TAKEOUTDETAIL"));
  old.SetAutoID(900004);
  const QDate today = QDate::currentDate();
  EXPECT_EQ(old.dtpDate->date(), QDate(today.year(), today.month(), 1));

  TStockInDetailBrowseForm list;
  list.SetTableName(S("TAKEOUTDETAIL"));
  TClientDataSet& rows = *list.cdsStockInDetail();
  const int before = rows.RecordCount();
  // The amount of 5 picks out the line saved above from other take-outs of the same goods.
  ASSERT_TRUE(rows.Locate(S("F_GOODSID;F_UNITAMOUNT"), std::vector<Variant>{S("D011"), 5}));
  EXPECT_EQ(rows.FieldByName(S("F_GOODSID"))->DisplayText(), S("011"));
  EXPECT_TRUE(list.FooterText().startsWith(QStringLiteral(u"合计:%1    数量:").arg(before))) << list.FooterText().toStdString();
  EXPECT_TRUE(list.FooterText().contains(QStringLiteral(u"金额:")));
  // A date with its time is shown whole.
  const QAbstractItemModel* model = list.grdStockInDetail->model();
  // The date column is found by its heading, so its position does not matter. The width must
  // exceed the text in every row, measured in the grid's own font.
  for (int c = 0; c < model->columnCount(); ++c)
    if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral(u"日期"))
      for (int r = 0; r < model->rowCount(); ++r)
        EXPECT_GT(list.grdStockInDetail->columnWidth(c),
                  QFontMetrics(list.grdStockInDetail->font()).horizontalAdvance(model->index(r, c).data().toString()));
  Answers.Answer(ID::YES);
  ASSERT_TRUE(list.Delete());
  // The footer follows the deletion at once, before any refresh.
  EXPECT_TRUE(list.FooterText().startsWith(QStringLiteral(u"合计:%1").arg(before - 1)));
  EXPECT_EQ(Column("D011", "001", "F_OUT"), out);
  // Reads the list from the server again, to show that the line is gone there and not just from
  // the local rows.
  list.Refresh();
  EXPECT_EQ(rows.RecordCount(), before - 1);
  ASSERT_TRUE(rows.Locate(S("F_GOODSID"), Variant(S("D008"))));
  // The server's single-line deletion takes the amount off too, once.
  const Currency d008 = Column("D008", "001", "F_OUT");
  QString message;
  const int d008Line = rows.FieldByName(S("F_AUTOID"))->AsInteger();
  // This goes past the window straight to the rule client, so here the server has to correct the
  // stock by itself.
  EXPECT_TRUE(TStockInDetailRuleClient().DeleteByAutoID(S("TAKEOUTDETAIL"), d008Line, message)) << message.toStdString();
  EXPECT_EQ(Column("D008", "001", "F_OUT"), d008 - Currency(1));
  // The second call finds no line, reports false and must leave the stock alone; the amount comes
  // off once.
  EXPECT_FALSE(TStockInDetailRuleClient().DeleteByAutoID(S("TAKEOUTDETAIL"), d008Line, message));
  EXPECT_EQ(Column("D008", "001", "F_OUT"), d008 - Currency(1));

  // The first entry is an earlier month, so the refreshed list reaches back to lines from before
  // the current one.
  list.cbbStartMonth->setCurrentIndex(0);
  list.Refresh();
  ASSERT_TRUE(rows.Locate(S("F_MONTH"), Variant(list.cbbStartMonth->itemText(0))));
  // Guards the rest of the test: the refusals below mean something only if the current row is from
  // an earlier month.
  ASSERT_NE(rows.FieldByName(S("F_MONTH"))->AsString(), CurrentMonth);
  // Forgets the dialogs answered so far, so that Texts() below holds just the two refusals, first
  // that of Edit() and then that of Delete().
  Answers.Clear();
  Answers.Answer(ID::OK).Answer(ID::OK);
  list.Edit();
  EXPECT_FALSE(list.Delete());
  EXPECT_EQ(Answers.Texts(), (QStringList{QStringLiteral(u"历史数据不能进行修改，请检查！"),
                                          QStringLiteral(u"历史数据不能删除，请检查！")}));
}

// Refusals: no depot, no goods, an amount that the unit's rate cannot give
// exactly (the lines go back as they were); "是" on the closing question
// keeps the window open with the note when the save fails.
TEST_F(StockNotesTest, RefusedSavesKeepTheNote) {
  TStockInDetailEdiTForm note;
  // The steps follow the checks one at a time: first no goods, then goods without a depot, then
  // both with an amount that cannot be booked.
  OpenNew(note, "ADJUSTDETAIL", "001");
  note.show();
  Answers.Answer(ID::OK);
  EXPECT_FALSE(note.Save());
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"请输入库存产品信息！"));
  // Index -1 clears the depot; the goods are chosen next, so the depot is the one thing lacking.
  note.cbbDepot->setCurrentIndex(-1);
  note.ChooseUnit(900102);
  Answers.Answer(ID::OK);
  EXPECT_FALSE(note.Save());
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"仓库不能为空"));
  note.cbbDepot->setCurrentIndex(0);
  // Together with the rate of 0.3 set below this makes 0.0001 x 0.3 = 0.00003, which the four
  // places of a Currency cannot hold.
  SetUnitAmount(note, "0.0001");
  TClientDataSet& units = note.Note().Units();
  ASSERT_TRUE(units.Locate(S("F_AUTOID"), Variant(900102)));
  // Changes the rate in the note's own units data set, which is the one used when the amounts are
  // calculated.
  units.Edit();
  units.FieldByName(S("F_RATE"))->SetAsString(S("0.3"));
  units.Post();
  // If there is no row this is -1, and the comparison after the save then also shows that none was
  // created.
  const Currency adjust = Column("D012", "001", "F_ADJUST");
  Answers.Answer(ID::OK);
  EXPECT_FALSE(note.Save());
  EXPECT_EQ(Answers.Last().text, StockLineAmountErrorText(QStringLiteral(u"可乐")));
  // The failed calculation leaves no half-changed line: the amount is the 1 from before the save.
  EXPECT_EQ(note.Note().Lines().FieldByName(S("F_AMOUNT"))->AsCurrency(), Currency(1));
  EXPECT_EQ(Column("D012", "001", "F_ADJUST"), adjust);
  // Yes answers the question whether to save, OK the error message of the save that then fails.
  Answers.Answer(ID::YES).Answer(ID::OK);
  note.reject();
  EXPECT_TRUE(note.isVisible());
  EXPECT_EQ(note.Note().Lines().RecordCount(), 1);
  // No gives the note up, so this time the window closes.
  Answers.Answer(ID::NO);
  note.reject();
  EXPECT_FALSE(note.isVisible());
}

// The answer of a note's save lost after the server booked it: the note
// is taken as stored (the next note starts), and its lines and stock are
// booked once, not again by a second press.
TEST_F(StockNotesTest, ALostAnswerBooksTheNoteOnce) {
  // Without a row at the start, the 5 expected later can come from this note alone.
  ASSERT_EQ(Column("D010", "001", "F_OUT"), Currency(-1));
  TStockInDetailEdiTForm note;
  OpenNew(note, "TAKEOUTDETAIL", "001");
  note.ChooseUnit(MainUnit(note, "D010"));
  SetUnitAmount(note, "5");
  // Kept before saving, because the editor takes a new serial number once the note counts as
  // stored.
  const QString serial = note.Note().SerialID;
  // The relay sits between workstation and server and holds back the answer to the named call,
  // after the server has carried it out.
  TAnswerDropper relay(FFixture->Server().Port(), "SaveByAllDelta");
  // Declared after the relay, so it is destroyed first and the relay still exists while the
  // connection is being put back.
  TWorkstationThrough through(relay, FFixture->Folder(), FFixture->Server());
  // Armed at the last moment, when the calls that filled the note are done.
  relay.Arm();
  const bool saved = note.Save();
  // Pressing again is tried only when the first save reports failure. A double booking would then
  // show as 10 pieces and two lines, while the check on the first result still fails by itself.
  if (!saved) note.Save();  // the cashier presses again
  EXPECT_TRUE(saved);
  EXPECT_EQ(Column("D010", "001", "F_OUT"), Currency(5));
  EXPECT_EQ(Lines("T_TAKEOUTDETAIL", serial), 1);
  EXPECT_NE(note.Note().SerialID, serial);
}

TEST_F(StockNotesTest, ALostAnswerBooksTheTransferOnce) {
  // A row that does not exist counts as zero here, unlike in Column(), so that the sums below hold
  // whether or not the target shop had one.
  auto column = [](const char* shop) {
    TClientDataSet rows;
    rows.SetData(TStorageRuleClient().GetByGoodsID1(S("D010"), S("001"), S::fromLatin1(shop), CurrentMonth));
    return rows.IsEmpty() ? Currency() : rows.FieldByName(S("F_ATTEMPER"))->AsCurrency();
  };
  const Currency from = column("001"), to = column("002");
  TAttemperEdiTForm note;
  note.HintMilliseconds = 0;
  note.chkDirectPrint->setChecked(false);
  TClientDataSet& units = note.Note().Units();
  ASSERT_TRUE(units.Locate(S("F_GOODID;F_RATE"), std::vector<Variant>{S("D010"), 1}));
  note.ChooseUnit(units.FieldByName(S("F_AUTOID"))->AsInteger());
  TClientDataSet& l = note.Note().Lines();
  l.Edit();
  l.FieldByName(S("F_UNITAMOUNT"))->SetAsInteger(4);
  l.Post();
  note.cbbShopTo->setCurrentIndex(note.cbbShopTo->findData(S("002")));
  // Qt sends activated() for a choice made by the user and not for setCurrentIndex(), so it is
  // sent by hand to let the form react to the new shop. The depot is chosen after that.
  note.cbbShopTo->activated(note.cbbShopTo->currentIndex());
  note.cbbDepotTo->setCurrentIndex(note.cbbDepotTo->findData(S("001")));
  const QString serial = note.Note().SerialID;
  // The quotes belong to the pattern: it matches the method named exactly Save and no longer name
  // that begins with it.
  TAnswerDropper relay(FFixture->Server().Port(), "\"method\":\"Save\"");
  TWorkstationThrough through(relay, FFixture->Folder(), FFixture->Server());
  relay.Arm();
  const bool saved = note.Save();
  if (!saved) note.Save();  // the cashier presses again
  EXPECT_TRUE(saved);
  // The unit has rate 1, so 4 pieces leave the source once and reach the target once.
  EXPECT_EQ(column("001"), from - Currency(4));
  EXPECT_EQ(column("002"), to + Currency(4));
  EXPECT_EQ(Lines("T_ATTEMPER", serial), 1);
}

// The menu opens the note windows by their commands; a supplier added in
// the editor is offered to the next note.
TEST_F(StockNotesTest, MenuOpensTheNoteWindowsAndSuppliers) {
  TModuleRegistry registry;
  RegisterGoodsModule(registry);
  QWidget owner;
  // The first pair is written with its type, and the compiler takes the type of the other braced
  // pairs from it.
  for (const auto& [item, title] : {std::pair{"mmiStockIn", u"入库单"}, {"mmiTakeOut", u"出库单"}, {"mmiAdjust", u"调整单"},
                                    {"mmiStockInBrowse", u"入库单查询"}, {"mmiTakeOutBrowse", u"出库单查询"},
                                    {"mmiAdjustBrowse", u"调整单查询"}, {"mmiAttemperEdit", u"调拨单编辑"},
                                    {"mmiAttemperBrowse", u"调拨单查询"}, {"mmiMonthStorage", u"库存对比分析报表"}, {"lblStorage", u"库存查询"}, {"mmiMFS", u"月结(注:请勿在正常营业时间内进行此操作)"}}) {
    // The commands open modal windows and return only when these are closed; ModalTitle() runs one
    // and gives back the title it showed. The name is copied into the lambda because a structured
    // binding cannot be captured by reference in C++17.
    const QString shown =
        ModalTitle([&, item = item] { EXPECT_TRUE(registry.RunCommand(S::fromLatin1(item), &owner)); });
    EXPECT_EQ(shown, QString::fromUtf16(title));
  }
  // This command comes back while its window stays open, so the window is fetched through
  // ShowSingle() and closed by the test.
  EXPECT_TRUE(registry.RunCommand(S("N9"), &owner));
  TSupplierForm* suppliers = TSupplierForm::ShowSingle(&owner);
  EXPECT_EQ(suppliers->windowTitle(), QStringLiteral(u"供应商浏览"));
  EXPECT_EQ(suppliers->cdsSupplier()->RecordCount(), 3);
  suppliers->close();

  // The editor's shop box starts on this shop; a supplier of the other
  // shop is not offered in this shop's notes.
  TSupplierEdiTForm editor;
  EXPECT_EQ(editor.cbbShop->currentData().toString(), S("001"));
  // A supplier without a name is refused in the program's words.
  Answers.Answer(ID::OK);
  EXPECT_FALSE(editor.Save());
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"保存信息时有错误产生，请检查！供应商名称不能为空!"));
  editor.edtName->setText(QStringLiteral(u"新鲜果蔬"));
  ASSERT_TRUE(editor.Save());
  // The same editor is used on: after a successful save it goes over to a new supplier.
  editor.edtName->setText(QStringLiteral(u"分店茶叶"));
  editor.cbbShop->setCurrentIndex(editor.cbbShop->findData(S("002")));
  ASSERT_TRUE(editor.Save());
  // Saving for shop 002 does not carry that choice into the next supplier; the box is back on this
  // shop.
  EXPECT_EQ(editor.cbbShop->currentData().toString(), S("001"));
  // Created after both saves, so its supplier box is filled from a list that could contain either
  // of them.
  TStockInDetailEdiTForm note;
  OpenNew(note, "STOCKINDETAIL", "001");
  EXPECT_GE(note.cbbSupplier->findText(QStringLiteral(u"新鲜果蔬")), 0);
  EXPECT_LT(note.cbbSupplier->findText(QStringLiteral(u"分店茶叶")), 0);
  TClientDataSet other;
  // The argument carries its own SQL quotes around the shop number.
  other.SetData(TSupplierRuleClient().GetVAllByShopID(S("'002'")));
  EXPECT_TRUE(other.Locate(S("F_NAME"), Variant(QStringLiteral(u"分店茶叶"))));
  // A supplier of a shop the box lacks keeps that shop when edited.
  FFixture->Server().Database().Exec(S("UPDATE T_SUPPLIER SET F_SHOPID = '009' WHERE F_AUTOID = ?"),
                                     {other.FieldByName(S("F_AUTOID"))->AsInteger()});
  // The update above changed the shop in the database only; the id still comes from the row on
  // which the Locate left the other data set.
  TSupplierEdiTForm old;
  old.SetAutoID(other.FieldByName(S("F_AUTOID"))->AsInteger());
  old.edtLinkman->setText(QStringLiteral(u"王经理"));
  ASSERT_TRUE(old.Save());
  // The box has no entry for shop 009, so the stored number must survive the save although nothing
  // is selected for it.
  EXPECT_EQ(old.cdsSupplier()->FieldByName(S("F_SHOPID"))->AsString(), S("009"));
  EXPECT_EQ(old.cdsSupplier()->FieldByName(S("F_LINKMAN"))->AsString(), QStringLiteral(u"王经理"));
}

// A transfer to the second shop's depot lowers the source row and makes
// the target's; the same depot of the same shop is refused; deleting the
// line from the list puts both rows back.
TEST_F(StockNotesTest, TransferToAnotherShopAndBack) {
  // Works like Column() for the transfer total, but with a free choice of shop, because a transfer
  // touches rows of two shops.
  auto shopColumn = [](const char* shop, const char* goods, const char* depot) {
    TClientDataSet rows;
    rows.SetData(TStorageRuleClient().GetByGoodsID1(S::fromLatin1(goods), S::fromLatin1(depot), S::fromLatin1(shop), CurrentMonth));
    return rows.IsEmpty() ? Currency(-1) : rows.FieldByName(S("F_ATTEMPER"))->AsCurrency();
  };
  const Currency source = shopColumn("001", "D011", "001");
  // The target shop has no row for this goods, so the transfer has to create one.
  ASSERT_EQ(shopColumn("002", "D011", "001"), Currency(-1));
  TAttemperEdiTForm note;
  note.HintMilliseconds = 0;
  note.chkDirectPrint->setChecked(false);
  note.resize(1000, 700);
  note.show();
  EXPECT_EQ(note.windowTitle(), QStringLiteral(u"调拨单编辑"));
  TClientDataSet& units = note.Note().Units();
  ASSERT_TRUE(units.Locate(S("F_GOODID;F_RATE"), std::vector<Variant>{S("D011"), 1}));
  note.ChooseUnit(units.FieldByName(S("F_AUTOID"))->AsInteger());
  TClientDataSet& l = note.Note().Lines();
  l.Edit();
  l.FieldByName(S("F_UNITAMOUNT"))->SetAsInteger(10);
  l.Post();
  // The line and the source depot's stock show the goods as the shop numbers it.
  EXPECT_EQ(l.FieldByName(S("F_GOODSID"))->DisplayText(), S("011"));
  ASSERT_TRUE(note.Note().Storage().Locate(S("F_GOODSID"), Variant(S("D011"))));
  EXPECT_EQ(note.Note().Storage().FieldByName(S("F_GOODSID"))->DisplayText(), S("011"));
  // The target shop is still this shop and the source is its depot 001, so this choice makes both
  // ends the same.
  note.cbbDepotTo->setCurrentIndex(note.cbbDepotTo->findData(S("001")));
  Answers.Answer(ID::OK);
  EXPECT_FALSE(note.Save());
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"不能对同一商店的同一仓库进行调拨！"));
  note.cbbShopTo->setCurrentIndex(note.cbbShopTo->findData(S("002")));
  // Sent by hand because setCurrentIndex() does not cause it; the depot is then chosen again for
  // the new shop.
  note.cbbShopTo->activated(note.cbbShopTo->currentIndex());
  note.cbbDepotTo->setCurrentIndex(note.cbbDepotTo->findData(S("001")));
  SaveScreenshot(&note, S("attemper_edit"));
  ASSERT_TRUE(note.Save());
  EXPECT_EQ(shopColumn("001", "D011", "001"), source - Currency(10));
  // The new row of the target holds exactly the 10 transferred.
  EXPECT_EQ(shopColumn("002", "D011", "001"), Currency(10));

  TAttemperBrowseForm list;
  EXPECT_EQ(list.windowTitle(), QStringLiteral(u"调拨单查询"));
  TClientDataSet& rows = *list.cdsAttemper();
  // The footer counts the lines and sums their amounts and money.
  const Variant amounts = rows.Aggregate(S("SUM(F_UNITAMOUNT)")), money = rows.Aggregate(S("SUM(F_MONEY)"));
  EXPECT_EQ(list.lblFooter->text(), QStringLiteral(u"合计:%1    数量:%2    金额:%3")
                                        .arg(rows.RecordCount())
                                        .arg(amounts.toCurrency().toString(), money.toCurrency().toFixed(2)));
  // "打印表格" prints the grid as shown.
  QPushButton* printGrid = nullptr;
  // The button is found by its caption. The pop-up menu has an action with the same caption, and
  // the click must trigger that action exactly once.
  for (QPushButton* b : list.findChildren<QPushButton*>())
    if (b->text() == QStringLiteral(u"打印表格")) printGrid = b;
  ASSERT_NE(printGrid, nullptr);
  QAction* gridPrint = nullptr;
  for (QMenu* m : list.findChildren<QMenu*>())
    for (QAction* a : m->actions())
      if (a->text() == QStringLiteral(u"打印表格")) gridPrint = a;
  ASSERT_NE(gridPrint, nullptr);
  int printed = 0;
  QObject::connect(gridPrint, &QAction::triggered, [&] { ++printed; });
  // The click opens a modal window and blocks. The timer fires in that window's own event loop and
  // closes it; without it click() would not return.
  QTimer::singleShot(0, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  printGrid->click();
  EXPECT_EQ(printed, 1);
  // The target shop is part of the search, so that the line saved above is chosen and not another
  // transfer of the same goods.
  ASSERT_TRUE(rows.Locate(S("F_GOODSID;F_SHOPIDTO"), std::vector<Variant>{S("D011"), S("002")}));
  Answers.Answer(ID::YES);
  ASSERT_TRUE(list.Delete());
  // Both grids' pop-ups restore the layout: No keeps the window, Yes closes it.
  const auto reset = [](QWidget& aWindow) -> QAction* {
    for (QMenu* m : aWindow.findChildren<QMenu*>())
      for (QAction* a : m->actions())
        if (a->text() == QStringLiteral(u"还原表格")) return a;
    return nullptr;
  };
  // Both windows go through the same steps and are shown again first, because the check is whether
  // the answer leaves them open.
  for (QWidget* w : {static_cast<QWidget*>(&note), static_cast<QWidget*>(&list)}) {
    w->show();
    QAction* action = reset(*w);
    ASSERT_NE(action, nullptr);
    Answers.Answer(ID::NO);
    action->trigger();
    EXPECT_EQ(Answers.Last().text, QStringLiteral(u"你真的要还原表格吗？\r还原后窗体会自动关闭!"));
    EXPECT_TRUE(w->isVisible());
    Answers.Answer(ID::YES);
    action->trigger();
    EXPECT_FALSE(w->isVisible());
  }
  // The deletion undid both ends. The target is 0 and not -1, as its row remains.
  EXPECT_EQ(shopColumn("001", "D011", "001"), source);
  EXPECT_EQ(shopColumn("002", "D011", "001"), Currency(0));
  // The demo's transfer to the bar, deleted by the server's single-line call.
  const Currency bar = shopColumn("001", "D011", "002");
  QString message;
  EXPECT_TRUE(TAttemperRuleClient().DeleteByAutoID(900001, message)) << message.toStdString();
  EXPECT_EQ(shopColumn("001", "D011", "001"), source + Currency(12));
  EXPECT_EQ(shopColumn("001", "D011", "002"), bar - Currency(12));
  // A line already deleted is refused.
  EXPECT_FALSE(TAttemperRuleClient().DeleteByAutoID(900001, message));
}

// Last month against this one in whole numbers; the goods-id filter keeps
// the ids starting with the text, and a quote in it filters nothing away
// by accident.
TEST_F(StockNotesTest, MonthlyComparisonShowsTheDifferences) {
  TStorageMonthAnalysisForm comparison;
  comparison.resize(1000, 640);
  comparison.show();
  TClientDataSet& rows = *comparison.cdsStorageMonthAnalysis();
  ASSERT_TRUE(rows.Locate(S("F_GOODSID;F_DEPOTID"), std::vector<Variant>{S("D011"), S("001")}));
  EXPECT_EQ(rows.FieldByName(S("F_IN_DIFF"))->AsInteger(), 8);
  EXPECT_EQ(rows.FieldByName(S("F_OUT_DIFF"))->AsInteger(), -24);
  comparison.edtGoodsID->setText(S("D01"));
  comparison.Filter();
  for (rows.First(); !rows.Eof(); rows.Next()) EXPECT_TRUE(rows.FieldByName(S("F_GOODSID"))->AsString().startsWith(S("D01")));
  // The loop above would also pass on an empty list; this makes sure that it looked at rows.
  EXPECT_GT(rows.RecordCount(), 0);
  // The whole text, quotes included, is what an id has to start with, and none does, so the list
  // is empty.
  comparison.edtGoodsID->setText(S("D0' OR F_GOODSID LIKE '"));
  comparison.Filter();
  EXPECT_EQ(rows.RecordCount(), 0);
  // Blanks count as no text, and the filter is switched off altogether.
  comparison.edtGoodsID->setText(S("  "));
  comparison.Filter();
  EXPECT_FALSE(rows.Filtered());
  QDir().mkpath(WexoAppPath() + S("/Report"));
  QFile::remove(WexoAppPath() + S("/Report/StorageMonthAnalysis.fr3"));
  ASSERT_TRUE(QFile::copy(TestReportDir() + S("/StorageMonthAnalysis.fr3"), WexoAppPath() + S("/Report/StorageMonthAnalysis.fr3")));
  QString printed;
  // This window hands over a report that is not prepared yet, so the replacement prepares it
  // before reading the first page.
  comparison.ShowPrint = [&](TReport& r) { printed = r.Prepare().PageTexts(0).join(u'|'); };
  comparison.Print();
  EXPECT_TRUE(printed.contains(QStringLiteral(u"本期：") + CurrentMonth)) << printed.toStdString();
}

// The ledger's shop selector feeds its shop; its rows export as a workbook.
TEST_F(StockNotesTest, LedgerTakesTheTickedShopAndExports) {
  TStorageDetailForm ledger;
  ledger.ShopID = S("001");
  ledger.GoodsID = S("D011");
  // Build() comes after the shop and goods are set and fills the shop selector. Refresh() then
  // takes the shop back from the ticked entries, so an unchanged 001 shows that the right one was
  // ticked.
  ledger.Build();
  ASSERT_GT(ledger.ccbShop->ItemCount(), 0);
  ledger.Refresh();
  EXPECT_EQ(ledger.ShopID, S("001"));
  EXPECT_GT(ledger.cdsDetail()->RecordCount(), 0);
  const QString file = TestOutputFolder() + S("/stock_ledger.xlsx");
  // An old file would satisfy the size check even if nothing had been exported.
  QFile::remove(file);
  Answers.AnswerSaveFile(file);
  ASSERT_TRUE(ledger.ExportExcel());
  EXPECT_GT(QFileInfo(file).size(), 0);
}

// Every stock window opens within a 1,024x768 screen.
// The goods boxes of a note and a transfer show each unit's price and the
// stock of the depot chosen now, and keep the chosen unit when it changes.
TEST_F(StockNotesTest, GoodsBoxesShowTheStockOfTheChosenDepot) {
  // Gives the position of the mineral water entry with this unit, or -1. The text is searched
  // because it also contains price and stock, which vary.
  auto item = [](QComboBox* box, const QString& unit) {
    for (int i = 0; i < box->count(); ++i)
      if (box->itemText(i).contains(QStringLiteral(u"矿泉水 ") + unit)) return i;
    return -1;
  };
  // Builds the expected label from the server's row as initial + in + adjust + transfer - out.
  // Column() gives -1 for a missing row, so the goods must have a row in the depot asked for.
  auto stock = [](const char* depot) {
    Currency c;
    for (const char* column : {"F_INITIAL", "F_IN", "F_ADJUST", "F_ATTEMPER"}) c += Column("D011", depot, column);
    return QStringLiteral(u"库存:") + (c - Column("D011", depot, "F_OUT")).toString();
  };
  TStockInDetailEdiTForm note;
  OpenNew(note, "STOCKINDETAIL", "001");
  const int bottle = item(note.cbbGoods, QStringLiteral(u"瓶"));
  ASSERT_GE(bottle, 0);
  EXPECT_TRUE(note.cbbGoods->itemText(bottle).endsWith(QStringLiteral(u"矿泉水 瓶 5 ") + stock("001")))
      << note.cbbGoods->itemText(bottle).toStdString();
  note.cbbGoods->setCurrentIndex(bottle);
  note.cbbDepot->setCurrentIndex(note.cbbDepot->findData(S("002")));
  // The text of the same entry changes with the depot, while the selection made before stays.
  EXPECT_TRUE(note.cbbGoods->itemText(bottle).endsWith(stock("002"))) << note.cbbGoods->itemText(bottle).toStdString();
  EXPECT_EQ(note.cbbGoods->currentIndex(), bottle);
  // Position 174 governs the price display here: with 5 the box shows *** instead of the price. It
  // is set before the transfer window is created, which fills its goods box from the start.
  UserPopedom[174] = u'5';
  TAttemperEdiTForm transfer;
  const int box = item(transfer.cbbGoods, QStringLiteral(u"箱"));
  ASSERT_GE(box, 0);
  // The stock is given in the base unit for the box entry too; it is not converted to boxes.
  EXPECT_TRUE(transfer.cbbGoods->itemText(box).endsWith(QStringLiteral(u"矿泉水 箱 *** ") + stock("001")))
      << transfer.cbbGoods->itemText(box).toStdString();
  transfer.cbbDepotFrom->setCurrentIndex(transfer.cbbDepotFrom->findData(S("002")));
  EXPECT_TRUE(transfer.cbbGoods->itemText(box).endsWith(stock("002"))) << transfer.cbbGoods->itemText(box).toStdString();
}

TEST_F(StockNotesTest, WindowsFitTheSmallScreen) {
  TStockInDetailEdiTForm note;
  TStockInDetailBrowseForm list;
  TAttemperEdiTForm transfer;
  TAttemperBrowseForm transfers;
  TSupplierForm suppliers;
  TSupplierEdiTForm supplier;
  TStorageMonthAnalysisForm comparison;
  TMonthlyFinancialStatemenTForm closing;
  TStorageDetailForm ledger;
  TStorageBrowseForm stock;
  TDepoTForm depots;
  // Takes the larger of the layout's minimum and the fixed minimum as the space a window needs,
  // and checks the size it opens with as well. A window can open small enough by luck of the
  // platform, but cannot go below its minimum.
  for (QWidget* w : std::initializer_list<QWidget*>{&note, &list, &transfer, &transfers, &suppliers, &supplier, &comparison,
                                                    &closing, &ledger, &stock, &depots}) {
    const QSize need = w->minimumSizeHint().expandedTo(w->minimumSize());
    EXPECT_LE(need.width(), 1024) << w->objectName().toStdString();
    EXPECT_LE(need.height(), 768) << w->objectName().toStdString();
    EXPECT_LE(w->width(), 1024) << w->objectName().toStdString();
    EXPECT_LE(w->height(), 768) << w->objectName().toStdString();
  }
}

// A checkout takes 3 bottles out of the cashier's depot: the stock row, the
// take-out list and the ledger show it; the bill without the line gives
// them back.
void StockNotesTest::CheckoutTakeOutReachesTheStockRowAndTheLedger() {
  const Currency out = Column("D011", "001", "F_OUT");
  // The bill fixture is built anew for each run, so the month is kept here and set again after its
  // construction.
  const QString month = CurrentMonth;
  // Runs the checkout's stock calculation for reception TK-R1. Both runs use the same reception,
  // so the second one is the same bill with its line removed.
  const auto takeOut = [&](bool withLine) {
    TBillFixture bill;
    CurrentMonth = month;
    SystemParameter.AutoUpdateStorageType = 1;
    bill.Bill().Context().SetDefaultDepotID(S("001"));
    // Uses the id of a goods that already has stock, so the booking falls into an existing row.
    TGoodsSpec water{"D011", "5"};
    water.IsStorage = 1;
    bill.Goods(water);
    bill.Reception({"TK-R1"});
    if (withLine) bill.Line({"TK-L1", "D011", nullptr, "3"});
    bill.Bill().Storage().CalcStorage(false);
  };
  takeOut(true);
  EXPECT_EQ(Column("D011", "001", "F_OUT"), out + Currency(3));
  TStockInDetailBrowseForm list;
  list.SetTableName(S("TAKEOUTDETAIL"));
  // The take-out line carries the reception's id in F_ID, which connects the list to the bill.
  ASSERT_TRUE(list.cdsStockInDetail()->Locate(S("F_ID"), Variant(S("TK-R1"))));
  EXPECT_EQ(list.cdsStockInDetail()->FieldByName(S("F_AMOUNT"))->AsCurrency(), Currency(3));
  TStorageDetailForm ledger;
  ledger.StartMonth = ledger.EndMonth = month;
  ledger.ShopID = ledger.DepotID = S("001");
  ledger.GoodsID = S("D011");
  ledger.Build();
  TClientDataSet& rows = *ledger.cdsDetail();
  // Type and amount are joined to one text per row, so one search checks both, and a failure
  // prints every movement.
  QStringList moves;
  for (rows.First(); !rows.Eof(); rows.Next())
    moves << rows.FieldByName(S("F_RULETYPE"))->AsString() + u'|' + rows.FieldByName(S("F_TAKEOUTAMOUNT"))->AsString();
  EXPECT_TRUE(moves.contains(QStringLiteral(u"出库单|3"))) << moves.join(u',').toStdString();
  ASSERT_TRUE(rows.Locate(S("F_RULETYPE"), Variant(QStringLiteral(u"期末结存"))));
  // The closing balance that the ledger adds up from its movements must equal the formula applied
  // to the stock row.
  EXPECT_EQ(rows.FieldByName(S("F_BALANCE"))->AsCurrency(), Column("D011", "001", "F_INITIAL") +
                                                               Column("D011", "001", "F_IN") -
                                                               Column("D011", "001", "F_OUT") +
                                                               Column("D011", "001", "F_ADJUST") +
                                                               Column("D011", "001", "F_ATTEMPER"));
  // The calculation finds no line any more and takes the 3 back, which leaves the value from the
  // start.
  takeOut(false);
  EXPECT_EQ(Column("D011", "001", "F_OUT"), out);
}

TEST_F(StockNotesTest, CheckoutTakeOutReachesTheStockRowAndTheLedger) { CheckoutTakeOutReachesTheStockRowAndTheLedger(); }
TEST_F(StockNotesOnPostgres, CheckoutTakeOutReachesTheStockRowAndTheLedger) { CheckoutTakeOutReachesTheStockRowAndTheLedger(); }

// A fixture of its own that keeps the helpers and set-up of the stock notes; the closing changes
// the current month, which the kept values of the base include.
class MonthEndWindowTest : public StockNotesTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void ClosesTheShopIntoTheNextMonth();
};

// The next month is checked; closing shop 001 carries every stock row of
// the month and moves the workstation's month.
using MonthEndWindowOnPostgres = GoodsOnPostgres<MonthEndWindowTest>;

void MonthEndWindowTest::ClosesTheShopIntoTheNextMonth() {
  TMonthlyFinancialStatemenTForm closing;
  closing.show();
  EXPECT_EQ(closing.edtCurMonth->text(), CurrentMonth);
  Answers.Answer(ID::OK);
  closing.Start();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"请先输入下个月份！"));
  // The same month is refused as well, so the next month has to be later than the current one.
  closing.edtNextMonth->setText(CurrentMonth);
  Answers.Answer(ID::OK);
  closing.Start();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"下个月份不能比当前月份小！"));
  closing.ShowPicker();
  closing.cbbYear->setCurrentIndex(1);
  ASSERT_GT(closing.cbbMonth->count(), 0);
  SaveScreenshot(&closing, S("monthly_financial_statement"));
  const QString month = CurrentMonth;
  // The month is text of the form yyyyMM. Adding the first day makes it a date, so that
  // addMonths() handles the end of the year: 202412 becomes 202501.
  const QDate first = QDate::fromString(month + S("01"), S("yyyyMMdd"));
  const QString next = first.addMonths(1).toString(S("yyyyMM"));
  // Replaces whatever the picker has put in, so that the test closes into the month directly
  // after.
  closing.edtNextMonth->setText(next);
  TClientDataSet before;
  before.SetData(TStorageRuleClient().GetByMonthAndShopID(month, S("001"), QString()));
  // The window stays live while the closing runs on its task, and will not close.
  bool live = false;
  // Fires while Start() is waiting for its task. If the window did not process events during the
  // closing, live would still be false after Start() returned.
  QTimer::singleShot(0, &closing, [&] {
    live = !closing.bbtnStart->isEnabled() && closing.lblHint->text() == QStringLiteral(u"正在计算当前库存，请稍等！");
    EXPECT_FALSE(closing.close());
  });
  // Yes confirms the closing, OK acknowledges the message at its end.
  Answers.Answer(ID::YES).Answer(ID::OK);
  closing.Start();
  EXPECT_TRUE(live);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"恭喜，月结成功，为了保证数据的正确性，请退出本系统重新登陆！"));
  // The month must move in both places: in the running workstation and on the server.
  EXPECT_EQ(CurrentMonth, next);
  EXPECT_EQ(TSystemRuleClient().GetCurMonthByShopId(S("001")), next);
  TClientDataSet after;
  after.SetData(TStorageRuleClient().GetByMonthAndShopID(next, S("001"), QString()));
  // Every row of the old month has a successor, including those with nothing in stock.
  EXPECT_EQ(after.RecordCount(), before.RecordCount());
  ASSERT_TRUE(after.Locate(S("F_GOODSID;F_DEPOTID"), std::vector<Variant>{S("D011"), S("001")}));
  // The closing stock of 40 becomes the new initial amount. The current stock is also 40, so the
  // other columns of the new row add nothing to it.
  EXPECT_EQ(after.FieldByName(S("F_INITIAL"))->AsCurrency(), Currency(40));
  EXPECT_EQ(CurrentStock(after), Currency(40));
}

TEST_F(MonthEndWindowTest, ClosesTheShopIntoTheNextMonth) { ClosesTheShopIntoTheNextMonth(); }
TEST_F(MonthEndWindowOnPostgres, ClosesTheShopIntoTheNextMonth) { ClosesTheShopIntoTheNextMonth(); }

}  // namespace
