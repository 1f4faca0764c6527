// A grid's own column filter: the filter text from ticked values, the copy
// to the dataset, the dialog from the header menu, and the filter kept in
// the grid's layout across a restart.
#include <gtest/gtest.h>

#include <QDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "foundation/data_set_model.h"
#include "foundation/grid_column_filter.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "tests/foundation/program_folder.h"
#include "tests/support/table_fill.h"

namespace {

struct TStockWindow {
  TClientDataSet cds{QStringLiteral("cdsStock")};
  std::unique_ptr<QDialog> form = std::make_unique<QDialog>();
  QTableView* grid = nullptr;
  TDataSetModel* model = nullptr;
  TcxGridMenuPool* pool = nullptr;
  TGridColumnFilter* filter = nullptr;

  TStockWindow() {
    FillTable(&cds, {{"F_NAME", ftString}, {"F_KIND", ftString}, {"F_AMOUNT", ftInteger}},
              {{QStringLiteral(u"绿茶"), QStringLiteral(u"饮品"), 3},
               {QStringLiteral(u"O'Neil 咖啡"), QStringLiteral(u"饮品"), 5},
               {QStringLiteral(u"毛巾"), QString(), 5},
               {QStringLiteral(u"果盘"), QStringLiteral(u"小吃"), 8}});
    form->setObjectName(QStringLiteral("StockForm"));
    grid = new QTableView(form.get());
    grid->setObjectName(QStringLiteral("cxGrid1"));
    model = new TDataSetModel(&cds, grid);
    model->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    grid->setModel(model);
    (new QVBoxLayout(form.get()))->addWidget(grid);
    pool = new TcxGridMenuPool(grid, false, false, form.get());
    filter = FilterGridByColumns(grid, pool);
  }
  ~TStockWindow() {
    delete pool;
    form.reset();
  }
};

class GridColumnFilterTest : public ProgramFolderTest {};

TEST_F(GridColumnFilterTest, TickedValuesFilterTheDatasetAndQuotesAreDoubled) {
  TStockWindow w;
  ASSERT_TRUE(w.filter);
  EXPECT_EQ(TGridColumnFilter::Of(w.grid), w.filter);
  EXPECT_EQ(w.filter->DistinctValues("F_KIND"), (QStringList{"", "小吃", "饮品"}));

  w.filter->SetColumnValues("F_NAME", {QStringLiteral(u"O'Neil 咖啡"), QStringLiteral(u"毛巾")});
  EXPECT_EQ(w.filter->FilterText(), QStringLiteral(u"([F_NAME] = 'O''Neil 咖啡' or [F_NAME] = '毛巾')"));
  EXPECT_TRUE(w.cds.Filtered());
  EXPECT_EQ(w.cds.RecordCount(), 2);
  EXPECT_EQ(w.model->rowCount(), 2);

  // Blanks of a text column are null or empty; a second column narrows.
  w.filter->SetColumnValues("f_kind", {QString()});
  EXPECT_EQ(w.cds.RecordCount(), 1);
  EXPECT_EQ(w.cds.FieldByName("F_NAME")->AsString(), QStringLiteral(u"毛巾"));
  // The values offered stay those of every row.
  EXPECT_EQ(w.filter->DistinctValues("F_AMOUNT"), (QStringList{"3", "5", "8"}));

  w.filter->SetColumnValues("F_NAME", {});
  w.filter->SetColumnValues("F_KIND", {});
  w.filter->SetColumnValues("F_AMOUNT", {"5", ""});
  EXPECT_EQ(w.filter->FilterText(), QStringLiteral("([F_AMOUNT] = '5' or [F_AMOUNT] is null)"));
  EXPECT_EQ(w.cds.RecordCount(), 2);
  w.filter->Clear();
  EXPECT_EQ(w.cds.RecordCount(), 4);

  // A grid without a filter: nothing happens.
  QTableView bare;
  ApplyGridFilterToDataSet(&bare);
}

TEST_F(GridColumnFilterTest, HeaderMenuOpensTheValueListAndClears) {
  TStockWindow w;
  w.form->show();
  QHeaderView* h = w.grid->horizontalHeader();
  emit h->customContextMenuRequested(QPoint(h->sectionViewportPosition(1) + 5, 5));
  QMenu* menu = w.pool->HeaderMenu();
  std::map<QString, QAction*> items;
  for (QAction* a : menu->actions()) items[a->text()] = a;
  ASSERT_TRUE(items.count(QStringLiteral(u"过滤...")));
  ASSERT_TRUE(items.count(QStringLiteral(u"清除过滤")));
  EXPECT_FALSE(items[QStringLiteral(u"清除过滤")]->isEnabled());
  QStringList offered;
  QTimer::singleShot(0, [&] {
    auto* dialog = w.grid->findChild<QDialog*>(QStringLiteral("GridColumnFilterDialog"));
    ASSERT_TRUE(dialog);
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstValues"));
    for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
    list->item(2)->setCheckState(Qt::Checked);  // 饮品
    dialog->accept();
  });
  items[QStringLiteral(u"过滤...")]->trigger();
  menu->hide();
  EXPECT_EQ(offered, (QStringList{"(空白)", "小吃", "饮品"}));
  EXPECT_EQ(w.filter->ColumnValues("F_KIND"), QStringList{QStringLiteral(u"饮品")});
  EXPECT_EQ(w.cds.RecordCount(), 2);

  emit h->customContextMenuRequested(QPoint(5, 5));
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral(u"清除过滤")) {
      EXPECT_TRUE(a->isEnabled());
      a->trigger();
    }
  menu->hide();
  EXPECT_EQ(w.cds.RecordCount(), 4);
}

TEST_F(GridColumnFilterTest, FilterIsKeptWithTheLayout) {
  {
    TStockWindow w;
    w.filter->SetColumnValues("F_KIND", {QStringLiteral(u"饮品"), QString()});
  }
  TStockWindow again;
  EXPECT_EQ(again.filter->ColumnValues("F_KIND"), (QStringList{QStringLiteral(u"饮品"), QString()}));
  EXPECT_EQ(again.cds.RecordCount(), 3);
  // A grid without a pool keeps it in the file the window writes.
  QTableView grid;
  TDataSetModel model(&again.cds);
  grid.setModel(&model);
  TGridColumnFilter* own = FilterGridByColumns(&grid);
  own->SetLayoutText(again.filter->LayoutText());
  EXPECT_EQ(own->ColumnValues("F_KIND"), again.filter->ColumnValues("F_KIND"));
}

}  // namespace
