// The stock windows on the demo shop's month of notes and transfers: the
// stock list with money, units text and safety filters, and the ledger.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "goods/forms/depot_form.h"
#include "goods/forms/goods_form_routines.h"
#include "goods/forms/goods_module.h"
#include "goods/forms/storage_browse_form.h"
#include "goods/forms/storage_detail_form.h"
#include "platform/client_data_set.h"
#include "proxies/members/system_rule_client.h"
#include "proxies/staff/depot_rule_client.h"
#include "reportengine/report.h"
#include "tests/goods/goods_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/modal_watch.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/typing.h"
#include "tests/support/window_fit.h"

namespace {

using S = QString;

// Each walk is a member function rather than a TEST_F body, so the same steps can run on this
// fixture and on the one derived for PostgreSQL. The walks share the rights string and current
// month set up here, and a dialog answerer that must be given its answer before the call that
// opens the dialog.
class StockWindowsTest : public TGoodsServerTest {
 protected:
  // The base set-up goes first, because the month is then asked for through a client call that
  // uses CurrentShopID.
  void SetUp() override {
    TGoodsServerTest::SetUp();
    // One character per right, with right n at index n - 1. '6' grants it, and the walks below
    // write '5' to take a single right away.
    UserPopedom = QString(400, u'6');
    CurrentMonth = TSystemRuleClient().GetCurMonthByShopId(CurrentShopID);
  }
  // Gives the shown text of the chosen fields, "|" between fields and "," between rows. It walks
  // the data set itself and leaves it at the end, so a caller that needs a current row must Locate
  // it again afterwards.
  static QString Rows(TClientDataSet& ds, std::initializer_list<const char*> fields) {
    QStringList rows;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      QStringList row;
      for (const char* f : fields) row << ds.FieldByName(S::fromLatin1(f))->DisplayText();
      rows << row.join(u'|');
    }
    return rows.join(u',');
  }
  // Built together with the fixture, so it takes both globals before SetUp overwrites them.
  TKeptValues FRights{UserPopedom, CurrentMonth};
  TDialogAnswerer Answers;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void StockListShowsMoneyUnitsAndTheSafetyFilters();
  void LedgerRunsTheBalanceFromTheOpening();
  void DepotsWindowAddsAndRefusesToDeleteADepotInUse();
};
using StockWindowsOnPostgres = GoodsOnPostgres<StockWindowsTest>;

// The steps build on each other: the filter ticked for one check is still on for the print, and
// later checks untick it again. Moving a block changes which rows the next one sees.
void StockWindowsTest::StockListShowsMoneyUnitsAndTheSafetyFilters() {
  TStorageBrowseForm list;
  EXPECT_TRUE(list.windowState() & Qt::WindowMaximized);
  list.show();
  TClientDataSet& rows = *list.cdsStorage();
  ASSERT_TRUE(rows.Locate(S("F_GOODSID;F_DEPOTID"), std::vector<Variant>{S("D011"), S("001")}));
  EXPECT_EQ(rows.FieldByName(S("F_AMOUNT"))->AsCurrency(), Currency(40));
  // 40 bottles with 24 to the box: one box uses 24 and 16 remain.
  EXPECT_EQ(rows.FieldByName(S("F_TEXTAMOUNT"))->AsString(), QStringLiteral(u"1箱16瓶"));
  EXPECT_EQ(rows.FieldByName(S("F_AMONEY"))->AsCurrency(), Currency(200));
  // 类别: the system parameters' name of the goods type.
  EXPECT_EQ(rows.FieldByName(S("F_GoodsShowCaption"))->AsString(), SystemParameter.GTGoods);
  EXPECT_FALSE(SystemParameter.GTGoods.isEmpty());
  // The goods' display id; the footer counts and sums what is shown.
  EXPECT_EQ(rows.FieldByName(S("F_GOODSID"))->DisplayText(), S("011"));
  // The total is added up from the rows here instead of being written as a number, so the footer
  // is held to what the list really contains.
  Currency money;
  for (rows.First(); !rows.Eof(); rows.Next()) money += rows.FieldByName(S("F_AMONEY"))->AsCurrency();
  EXPECT_TRUE(list.FooterText().startsWith(QStringLiteral(u"合计:%1    上期结余:").arg(rows.RecordCount())))
      << list.FooterText().toStdString();
  EXPECT_TRUE(list.FooterText().contains(QStringLiteral(u"金额:") + money.toFixed(2))) << list.FooterText().toStdString();
  SaveScreenshot(&list, S("storage_browse"));
  // The pop-up's "明    细" opens the ledger of the row, as the button does.
  QStringList opened;
  // Replacing the hook keeps the ledger window from opening and records the month, shop, depot and
  // goods it would have been given.
  list.OpenDetail = [&](const QString& m, const QString& s, const QString& d, const QString& g) { opened = {m, s, d, g}; };
  // The menu is looked up as a child of the grid and its entry by its text, so renaming the entry
  // breaks this step.
  QMenu* popup = list.grdStorage->findChild<QMenu*>();
  ASSERT_TRUE(popup);
  QAction* detail = nullptr;
  for (QAction* a : popup->actions())
    if (a->text() == QStringLiteral(u"明    细")) detail = a;
  ASSERT_TRUE(detail);
  // The summing loop left the data set at its end. Depot 002 is chosen so that the recorded
  // arguments must come from the current row.
  ASSERT_TRUE(rows.Locate(S("F_GOODSID;F_DEPOTID"), std::vector<Variant>{S("D011"), S("002")}));
  detail->trigger();
  EXPECT_EQ(opened, (QStringList{CurrentMonth, S("001"), S("002"), S("D011")}));
  list.chkLess->setChecked(true);
  // The two rows hold 2 and 18, which is the 20 the footer shows as current stock just below.
  EXPECT_EQ(Rows(rows, {"F_GOODSID", "F_DEPOTID", "F_AMOUNT"}), S("009|001|2,012|001|18"));
  EXPECT_TRUE(list.FooterText().startsWith(QStringLiteral(u"合计:2"))) << list.FooterText().toStdString();
  EXPECT_TRUE(list.FooterText().contains(QStringLiteral(u"当前库存:20"))) << list.FooterText().toStdString();
  // The print follows the filter and shows display ids.
  QDir().mkpath(WexoAppPath() + S("/Report"));
  // QFile::copy does not overwrite an existing file, so a template left by an earlier run has to
  // go first.
  QFile::remove(WexoAppPath() + S("/Report/StorageReport.frf"));
  ASSERT_TRUE(QFile::copy(TestReportDir() + S("/StorageReport.frf"), WexoAppPath() + S("/Report/StorageReport.frf")));
  QStringList printed;
  // Takes the texts of the first prepared page instead of opening a preview.
  list.ShowPrint = [&](TReport& r) { printed = r.Prepare().PageTexts(0); };
  list.Print();
  EXPECT_TRUE(printed.contains(S("009")) && printed.contains(S("012"))) << printed.join(u'|').toStdString();
  EXPECT_FALSE(printed.contains(S("011")));
  EXPECT_TRUE(printed.contains(QStringLiteral(u"合计:2"))) << printed.join(u'|').toStdString();
  // 不足 and 超出 are now both asked for, amounts below and above the safety amount, and no row can
  // satisfy the two.
  list.chkMore->setChecked(true);
  EXPECT_EQ(rows.RecordCount(), 0);
  list.chkLess->setChecked(false);
  // 011 appears twice because a row is one goods in one depot. The ids are the shown ones, without
  // the leading letter.
  EXPECT_EQ(Rows(rows, {"F_GOODSID", "F_DEPOTID"}), S("008|001,011|001,011|002"));
  // Last month's rows are history.
  list.chkMore->setChecked(false);
  // The first entry of the start month is an earlier month; the assertion below makes sure of
  // that, since the refusal applies only to rows outside the current month.
  list.cbbStartMonth->setCurrentIndex(0);
  list.Refresh();
  ASSERT_TRUE(rows.Locate(S("F_MONTH"), Variant(list.cbbStartMonth->itemText(0))));
  ASSERT_NE(rows.FieldByName(S("F_MONTH"))->AsString(), CurrentMonth);
  // The answer is queued before Delete, because the message is modal and Delete does not return
  // until it is closed.
  Answers.Answer(ID::OK);
  list.Delete();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"历史数据不能删除，请检查！"));
  // Without right 175 the money is hidden.
  UserPopedom[174] = u'5';
  list.Refresh();
  rows.First();
  EXPECT_EQ(rows.FieldByName(S("F_AMONEY"))->DisplayText(), S("***"));
  EXPECT_TRUE(list.FooterText().contains(QStringLiteral(u"当前库存:")));
  // The footer drops the money labels entirely instead of masking their numbers, while the amount
  // in stock checked above stays.
  for (const char16_t* money : {u"金额", u"成本价", u"成本总价"}) EXPECT_FALSE(list.FooterText().contains(QString::fromUtf16(money)));
  // "设置(&S)": an unticked column is hidden.
  QTimer::singleShot(0, [] {
    QWidget* panel = QApplication::activeModalWidget();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral(u"请选择要查看/打印的列"));
    for (QCheckBox* box : panel->findChildren<QCheckBox*>())
      if (box->text() == QStringLiteral(u"单价")) box->setChecked(false);
    // Clicking 确定 ends the modal loop and lets ChooseColumns return. Without it the test would
    // hang.
    for (QPushButton* b : panel->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral(u"确定")) b->click();
  });
  list.ChooseColumns();
  // Column 4 is the unticked 单价. Column 5 is checked too, so that hiding more than the chosen
  // column is noticed.
  EXPECT_TRUE(list.grdStorage->isColumnHidden(4));
  EXPECT_FALSE(list.grdStorage->isColumnHidden(5));
}
TEST_F(StockWindowsTest, StockListShowsMoneyUnitsAndTheSafetyFilters) { StockListShowsMoneyUnitsAndTheSafetyFilters(); }
TEST_F(StockWindowsOnPostgres, StockListShowsMoneyUnitsAndTheSafetyFilters) { StockListShowsMoneyUnitsAndTheSafetyFilters(); }

void StockWindowsTest::LedgerRunsTheBalanceFromTheOpening() {
  TStorageDetailForm ledger;
  // The same month at both ends gives a single month heading, and the one depot a single depot
  // heading.
  ledger.StartMonth = ledger.EndMonth = CurrentMonth;
  ledger.ShopID = S("001");
  ledger.DepotID = S("001");
  ledger.GoodsID = S("D011");
  // Build reads the month, shop, depot and goods set above, so they must be in place before it is
  // called.
  ledger.Build();
  EXPECT_TRUE(ledger.windowState() & Qt::WindowMaximized);
  ledger.resize(1000, 600);
  ledger.show();
  // The balance runs from the opening 10: 10 + 48 = 58, 58 - 6 = 52, 52 - 12 = 40. The closing is
  // the same 40 that the stock list shows for this goods in depot 001.
  EXPECT_EQ(Rows(*ledger.cdsDetail(), {"F_RULETYPE", "F_STOCKINAMOUNT", "F_TAKEOUTAMOUNT", "F_BALANCE"}),
            QStringLiteral(u"月结月份:%1    店号:001    仓库:总仓|||,|||,产品编号(D011)|||,期初结存|||10,"
                           u"入库单|48|0|58,出库单|0|6|52,调拨出库|0|12|40,期末结存|||40,|||")
                .arg(CurrentMonth));
  // The footer sums the movements.
  EXPECT_EQ(ledger.FooterText(), QStringLiteral(u"入库数量:48    出库数量:18"));
  EXPECT_EQ(ledger.lblFooter->text(), ledger.FooterText());
  // No text is cut: a heading spans the ledger, a goods name the columns
  // after 操作, and 操作 and 日期 are as wide as their longest texts.
  QTableView* grid = ledger.grdDetail;
  const QFontMetrics metrics(grid->font());
  for (int r = 0; r < grid->model()->rowCount(); ++r)
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
      const QString text = grid->model()->index(r, c).data().toString();
      if (text.isEmpty()) continue;
      int width = 0;
      // A spanning cell has the width of all the columns it covers, so these are added before
      // comparing. Using only the first column would report every long heading as cut.
      for (int k = c; k < c + grid->columnSpan(r, c); ++k) width += grid->columnWidth(k);
      // Beyond the text itself, more than 4 pixels must be left over for the cell's margins.
      EXPECT_GT(width, metrics.horizontalAdvance(text) + 4) << r << ',' << c << ' ' << text.toStdString();
    }
  EXPECT_EQ(grid->columnSpan(0, 0), grid->model()->columnCount());
  SaveScreenshot(&ledger, S("storage_detail"));
}
TEST_F(StockWindowsTest, LedgerRunsTheBalanceFromTheOpening) { LedgerRunsTheBalanceFromTheOpening(); }
TEST_F(StockWindowsOnPostgres, LedgerRunsTheBalanceFromTheOpening) { LedgerRunsTheBalanceFromTheOpening(); }

// The menu opens the stock windows; a new depot takes the next id, this
// shop, order 999 and "√"; a depot that stock rows name is not deleted.
void StockWindowsTest::DepotsWindowAddsAndRefusesToDeleteADepotInUse() {
  TModuleRegistry registry;
  RegisterGoodsModule(registry);
  QWidget owner;
  // The first element names std::pair so that the list's type can be deduced; the second is then
  // converted to it.
  for (const auto& [item, title] : {std::pair{"mmiStorage", u"库存查询"}, {"mmiDepot", u"仓库管理"}}) {
    const QString shown =
        ModalTitle([&, item = item] { EXPECT_TRUE(registry.RunCommand(S::fromLatin1(item), &owner)); });
    EXPECT_EQ(shown, QString::fromUtf16(title));
  }
  TDepoTForm depots;
  depots.show();
  TClientDataSet& rows = *depots.cdsDepot();
  // The grid only lists; the boxes above it show the current depot, and a
  // saved depot's id is not typed over, a new depot's is.
  EXPECT_FALSE(depots.grdDepot->model()->flags(depots.grdDepot->model()->index(0, 1)) & Qt::ItemIsEditable);
  // The third row is chosen, not the first, so the boxes must follow the selection and not just
  // show what they were filled with on opening. It needs at least three depots in the demo data.
  depots.grdDepot->selectRow(2);
  EXPECT_EQ(depots.edtID->text(), rows.FieldByName(S("F_ID"))->AsString());
  EXPECT_EQ(depots.edtName->text(), rows.FieldByName(S("F_NAME"))->AsString());
  EXPECT_EQ(ChosenID(depots.cbbShop), rows.FieldByName(S("F_SHOPID"))->AsString());
  EXPECT_TRUE(depots.edtID->isReadOnly());
  EXPECT_TRUE(depots.cbbShop->isEnabled());
  // Add puts the defaults in the row as well as in the boxes, so both are checked: the row already
  // holds 999 and a true F_AVAILABLE before anything is typed.
  depots.Add();
  EXPECT_FALSE(depots.edtID->isReadOnly());
  EXPECT_EQ(depots.edtID->text(), S("003"));
  EXPECT_EQ(depots.edtOrder->text(), S("999"));
  EXPECT_EQ(ChosenID(depots.cbbShop), S("001"));
  EXPECT_TRUE(depots.chkAvailable->isChecked());
  EXPECT_EQ(rows.FieldByName(S("F_AVAILABLE"))->DisplayText(), QStringLiteral(u"√"));
  EXPECT_EQ(rows.FieldByName(S("F_ORDERINDEX"))->AsInteger(), 999);
  // A blank name is refused in the program's words, the row kept.
  TypeText(depots.edtName, S(" "));
  Answers.Answer(ID::OK);
  EXPECT_FALSE(depots.Save());
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"有错误产生，请检查！仓库名称不能为空!"));
  // The refused row must still be there, and it has to be the current one again before the boxes
  // are typed into.
  ASSERT_TRUE(rows.Locate(S("F_ID"), Variant(S("003"))));
  TypeText(depots.edtName, QStringLiteral(u"冷库"));
  TypeText(depots.edtOrder, S("5"));
  // click() acts as the user would and emits clicked, which setChecked does not.
  depots.chkAvailable->click();
  Answers.Answer(ID::OK);
  ASSERT_TRUE(depots.Save());
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"保存成功！"));
  // Read again from the server into a fresh data set, so the checks see what was stored and not
  // what the window still holds.
  TClientDataSet saved;
  saved.SetData(TDepotRuleClient().GetAll());
  // Shop and id are looked up together; the id alone need not be unique across shops.
  ASSERT_TRUE(saved.Locate(S("F_SHOPID;F_ID"), std::vector<Variant>{S("001"), S("003")}));
  EXPECT_EQ(saved.FieldByName(S("F_NAME"))->AsString(), QStringLiteral(u"冷库"));
  EXPECT_EQ(saved.FieldByName(S("F_ORDERINDEX"))->AsInteger(), 5);
  EXPECT_EQ(saved.FieldByName(S("F_AVAILABLE"))->AsInteger(), 0);
  // The depot's shop only with right 113.
  UserPopedom[112] = u'5';
  // A second window is opened because the first was built while right 113 was still granted. The
  // right is given back straight after for the remaining steps.
  TDepoTForm limited;
  EXPECT_FALSE(limited.cbbShop->isEnabled());
  UserPopedom[112] = u'6';
  ASSERT_TRUE(rows.Locate(S("F_SHOPID;F_ID"), std::vector<Variant>{S("001"), S("001")}));
  // Delete only takes the row out of the window's data. The refusal comes with Save, and Cancel
  // afterwards brings the row back.
  depots.Delete();
  Answers.Answer(ID::OK);
  EXPECT_FALSE(depots.Save());
  EXPECT_TRUE(Answers.Last().text.startsWith(QStringLiteral(u"有错误产生，请检查！仓库001已有库存或单据,不能删除")))
      << Answers.Last().text.toStdString();
  depots.Cancel();
  EXPECT_TRUE(rows.Locate(S("F_SHOPID;F_ID"), std::vector<Variant>{S("001"), S("001")}));
  EXPECT_TRUE(depots.edtID->isReadOnly());
}
TEST_F(StockWindowsTest, DepotsWindowAddsAndRefusesToDeleteADepotInUse) { DepotsWindowAddsAndRefusesToDeleteADepotInUse(); }
TEST_F(StockWindowsOnPostgres, DepotsWindowAddsAndRefusesToDeleteADepotInUse) { DepotsWindowAddsAndRefusesToDeleteADepotInUse(); }

// Every goods window the menu opens fits a 1,024x768 screen: no control
// outside it or cut, none narrower than its text.
TEST_F(StockWindowsTest, MenuWindowsFitTheSmallScreen) {
  // Each menu entry is run for real, and its window is measured either inside its modal loop by a
  // timer or, if it is not modal, after the command has returned.
  TModuleRegistry registry;
  RegisterGoodsModule(registry);
  QWidget owner;
  for (const char* item : {"pmmiGoods", "mmiGoods", "pmmiClientPrice", "pmGoodsPlus", "mmiGoodsType1", "pmmiGoosType1Serve",
                           "pmmiGoosType1Stock", "mmiDepot", "mmiStorage", "lblStorage", "mmiStockIn", "mmiTakeOut", "mmiAdjust",
                           "mmiStockInBrowse", "mmiTakeOutBrowse", "mmiAdjustBrowse", "mmiAttemperEdit", "mmiAttemperBrowse",
                           "mmiMonthStorage", "N9", "mmiMFS", "mmTouchGoodsSetting"}) {
    const std::string name(item);
    // Set by whichever of the two ways finds the window, so that an entry which opens nothing
    // fails instead of passing unmeasured.
    bool seen = false;
    // Queued before the command, since a modal window holds RunCommand until it is closed; closing
    // it here is what lets the loop go on.
    QTimer::singleShot(0, [&] {
      QWidget* w = QApplication::activeModalWidget();
      // No modal window means that the command opened a non-modal one, or none; seen stays false
      // and the search below decides.
      if (!w) return;
      seen = true;
      EXPECT_EQ(FitProblems(w, false).join(u'\n'), QString()) << name;
      if (name == "mmiStorage") SaveScreenshot(w, S("storage_browse_small_screen"));
      w->close();
    });
    ASSERT_TRUE(registry.RunCommand(S::fromLatin1(item), &owner)) << name;
    // Only visible windows whose parent is owner count, which leaves out owner itself and windows
    // that belong to something else.
    for (QWidget* w : QApplication::topLevelWidgets())  // the one non-modal window
      if (!seen && w->isVisible() && w->parentWidget() == &owner) {
        seen = true;
        EXPECT_EQ(FitProblems(w, false).join(u'\n'), QString()) << name;
        w->close();
      }
    // For a non-modal window the timer has not fired yet. It refers to seen and name, which end
    // with this turn of the loop, so it has to run now.
    QApplication::processEvents();
    EXPECT_TRUE(seen) << name;
  }
}

}  // namespace
