// The grid menu on a QTableView over a dataset: layouts in GridIni kept
// across a restart, the menu's items, copying, exports and printing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "foundation/grid_menu_pool.h"
#include "platform/client_data_set.h"
#include "foundation/data_set_model.h"
#include "platform/gbk.h"
#include "tests/foundation/msg_form_capture.h"
#include "tests/foundation/program_folder.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"

namespace {

// One run of a member list window: the window, its dataset, model and grid
// built from scratch, as a new start of the program builds them.
struct TMemberWindow {
  TClientDataSet cds{QStringLiteral("cdsMember")};
  std::unique_ptr<QDialog> form = std::make_unique<QDialog>();
  QTableView* grid = nullptr;
  TDataSetModel* model = nullptr;
  TcxGridMenuPool* pool = nullptr;

  explicit TMemberWindow(bool withRows = true, bool attach = true) {
    if (withRows)
      FillTable(&cds, {{"F_CARDNO", ftString}, {"F_NAME", ftString}, {"F_MONEY", ftCurrency}, {"F_LEVEL", ftString}},
                {{"A001", QStringLiteral(u"张三"), Currency(100), QStringLiteral(u"金卡")},
                 {"A002", QStringLiteral(u"李四"), Currency(300), QStringLiteral(u"银卡")},
                 {"A003", QStringLiteral(u"王五"), Currency(200), QStringLiteral(u"金卡")}});
    else
      FillTable(&cds, {{"F_CARDNO", ftString}, {"F_NAME", ftString}, {"F_MONEY", ftCurrency}, {"F_LEVEL", ftString}},
                {});
    cds.FieldByName("F_CARDNO")->SetDisplayLabel(QStringLiteral(u"卡号"));
    cds.FieldByName("F_NAME")->SetDisplayLabel(QStringLiteral(u"姓名"));
    cds.FieldByName("F_MONEY")->SetDisplayLabel(QStringLiteral(u"余额"));
    cds.FieldByName("F_LEVEL")->SetDisplayLabel(QStringLiteral(u"级别"));
    cds.FieldByName("F_CARDNO")->ReadOnly = true;
    form->setObjectName(QStringLiteral("MemberListForm"));
    form->resize(560, 240);
    grid = new QTableView(form.get());
    grid->setObjectName(QStringLiteral("cxGrid1"));
    model = new TDataSetModel(&cds, grid);
    model->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    grid->setModel(model);
    (new QVBoxLayout(form.get()))->addWidget(grid);
    for (int c = 0; c < 4; ++c) grid->setColumnWidth(c, 80 + 10 * c);
    if (attach) pool = new TcxGridMenuPool(grid, true, true, form.get());
  }
  ~TMemberWindow() {
    delete pool;  // writes the layout
    form.reset();
  }
  QHeaderView* header() const { return grid->horizontalHeader(); }
  // The model columns in the order the view shows them.
  std::vector<int> order() const {
    std::vector<int> o;
    for (int v = 0; v < header()->count(); ++v) o.push_back(header()->logicalIndex(v));
    return o;
  }
};

class GridMenuPoolTest : public ProgramFolderTest {
 protected:
  QString LayoutFile() const { return Path("GridIni/MemberListForm_cxGrid1_cxGrid1DBTableView1.ini"); }
};

TEST_F(GridMenuPoolTest, WithoutLayoutFileKeepsTheDesignAndWritesOneSectionPerColumn) {
  {
    TMemberWindow w;
    EXPECT_EQ(w.pool->GetName(), QStringLiteral("MemberListForm_cxGrid1_cxGrid1DBTableView1"));
    EXPECT_EQ(w.order(), (std::vector<int>{0, 1, 2, 3}));
    for (int c = 0; c < 4; ++c) EXPECT_EQ(w.grid->columnWidth(c), 80 + 10 * c);
    EXPECT_FALSE(QFile::exists(LayoutFile()));
  }
  ASSERT_TRUE(QFile::exists(LayoutFile()));
  TIniFile ini(LayoutFile());
  EXPECT_EQ(ini.ReadSections(), (QStringList{"Column0", "Column1", "Column2", "Column3"}));
  EXPECT_EQ(ini.ReadSectionValues("Column2"),
            (QStringList{"GroupIndex=-1", "Width=100", "Index=2", "Visible=1", "SortOrder=soNone", "SortIndex=-1"}));
}

// Saved, the program restarted (a new window, dataset, model and grid),
// restored: order, widths, hidden columns, sorting and group indexes.
TEST_F(GridMenuPoolTest, LayoutSurvivesARestart) {
  {
    TMemberWindow w;
    w.header()->moveSection(w.header()->visualIndex(2), 0);  // 余额 first
    w.header()->resizeSection(1, 222);
    w.pool->HideColumn(3);
    w.pool->SortColumn(2, Qt::DescendingOrder);
    w.cds.First();
    EXPECT_EQ(w.cds.FieldByName("F_CARDNO")->AsString(), QStringLiteral("A002"));
  }
  // A group index the grid does not draw is kept as it was.
  TIniFile(LayoutFile()).WriteInteger("Column1", "GroupIndex", 0);
  {
    TMemberWindow w;
    EXPECT_EQ(w.order(), (std::vector<int>{2, 0, 1, 3}));
    EXPECT_EQ(w.grid->columnWidth(1), 222);
    EXPECT_EQ(w.grid->columnWidth(0), 80);
    EXPECT_TRUE(w.header()->isSectionHidden(3));
    EXPECT_FALSE(w.header()->isSectionHidden(1));
    EXPECT_EQ(w.header()->sortIndicatorSection(), 2);
    EXPECT_EQ(w.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    w.cds.First();
    QStringList cards;
    for (int r = 0; r < w.model->rowCount(); ++r) cards << w.model->index(r, 0).data().toString();
    EXPECT_EQ(cards, (QStringList{"A002", "A003", "A001"}));
    w.form->show();
    SaveScreenshot(w.form.get(), "grid_menu_pool_restored_layout");
  }
  TIniFile ini(LayoutFile());
  EXPECT_EQ(ini.ReadInteger("Column1", "GroupIndex", -9), 0);
  EXPECT_EQ(ini.ReadInteger("Column3", "Width", 0), 110);  // the width of the hidden column stays
  EXPECT_FALSE(ini.ReadBool("Column3", "Visible", true));
  EXPECT_EQ(ini.ReadString("Column2", "SortOrder", ""), QStringLiteral("soDescending"));
  EXPECT_EQ(ini.ReadInteger("Column2", "SortIndex", -9), 0);
  EXPECT_EQ(ini.ReadString("Column0", "SortOrder", ""), QStringLiteral("soNone"));
}

// A column whose section lacks Index keeps its designed place (it used to
// move to the front); missing keys take their defaults.
TEST_F(GridMenuPoolTest, ColumnWithoutIndexKeepsItsDesignedPlace) {
  struct Case {
    std::vector<int> index;  // -1: no Index key
    std::vector<int> order;
  };
  const Case cases[] = {
      {{0, 1, -1, 3}, {0, 1, 2, 3}},
      {{-1, -1, -1, -1}, {0, 1, 2, 3}},
      {{1, 0, -1, 3}, {1, 0, 2, 3}},
      {{3, -1, 0, 2}, {2, 1, 3, 0}},
  };
  for (const Case& c : cases) {
    QFile::remove(LayoutFile());
    QDir().mkpath(Path("GridIni"));
    TIniFile ini(LayoutFile());
    for (int i = 0; i < 4; ++i) {
      const QString section = QStringLiteral("Column%1").arg(i);
      ini.WriteInteger(section, "Width", 60 + i);
      if (c.index[size_t(i)] >= 0) ini.WriteInteger(section, "Index", c.index[size_t(i)]);
    }
    ini.WriteString("Column0", "SortOrder", "soUnknown");
    TMemberWindow w;
    EXPECT_EQ(w.order(), c.order);
    EXPECT_EQ(w.grid->columnWidth(2), 62);
    EXPECT_FALSE(w.header()->isSortIndicatorShown());
  }
  // A section without Width gets 150.
  TIniFile(LayoutFile()).DeleteKey("Column1", "Width");
  TMemberWindow w;
  EXPECT_EQ(w.grid->columnWidth(1), 150);
}

// The window that owns the pool may take the grid with it first: the
// layout last shown is still written.
TEST_F(GridMenuPoolTest, LayoutIsWrittenWhenTheGridDiesFirst) {
  {
    TMemberWindow w(true, false);
    w.header()->resizeSection(0, 191);
    w.header()->moveSection(3, 0);
    auto* owner = new QObject;
    w.pool = new TcxGridMenuPool(w.grid, true, true, owner);
    w.header()->resizeSection(1, 177);
    w.form.reset();  // the grid goes
    delete owner;    // then the pool
    w.pool = nullptr;
  }
  TMemberWindow w;
  EXPECT_EQ(w.order(), (std::vector<int>{3, 0, 1, 2}));
  EXPECT_EQ(w.grid->columnWidth(0), 191);
  EXPECT_EQ(w.grid->columnWidth(1), 177);
}

TEST_F(GridMenuPoolTest, MenuItemsAreEnabledOnlyWithRecords) {
  for (bool rows : {false, true}) {
    TMemberWindow w(rows);
    w.form->show();
    QMenu* menu = w.pool->GridMenu();
    QStringList captions;
    for (QAction* a : menu->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral(u"打印表格"), QStringLiteral(u"复制单元格内容"), QStringLiteral(u"复制选中行内容"),
                                    QStringLiteral(u"导出文件"), QStringLiteral(u"表格全选")}));
    emit w.grid->customContextMenuRequested(QPoint(10, 10));
    EXPECT_TRUE(menu->isVisible());
    for (QAction* a : menu->actions()) {
      EXPECT_EQ(a->isEnabled(), rows) << a->objectName().toStdString();
      EXPECT_FALSE(a->icon().isNull());
    }
    SaveScreenshot(menu, rows ? "grid_menu_pool_menu" : "grid_menu_pool_menu_empty");
    menu->hide();
  }
}

TEST_F(GridMenuPoolTest, CopiesTheFocusedCellAndTheSelectedRows) {
  TMemberWindow w;
  w.form->show();
  w.header()->moveSection(3, 1);
  auto* sel = w.grid->selectionModel();
  sel->select(w.model->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  sel->select(w.model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  sel->select(w.model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  w.pool->DoCopyLine();
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral(u"卡号\t级别\t姓名\t余额\r\n"
                           u"A003\t金卡\t王五\t200\r\n"
                           u"A001\t金卡\t张三\t100\r\n"
                           u"A002\t银卡\t李四\t300\r\n"));
  w.grid->setCurrentIndex(w.model->index(1, 1));
  w.pool->DoCopyCell();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(u"李四"));
  w.pool->DoAllSelec();
  EXPECT_EQ(sel->selectedRows().size(), 3);
}

TEST_F(GridMenuPoolTest, ExportsByTheChosenFileKind) {
  TMemberWindow w;
  w.pool->HideColumn(3);
  TDialogAnswerer answerer;
  // A workbook is written as .xlsx, also when .xls was asked for.
  for (const QString& asked : {Path("m.xls"), Path("n")}) {
    answerer.AnswerSaveFile(asked).Answer(ID::OK);
    w.pool->DoDerFiles();
    QFile book(asked.endsWith("xls") ? asked + "x" : asked + ".xlsx");
    ASSERT_TRUE(book.open(QIODevice::ReadOnly)) << book.fileName().toStdString();
    EXPECT_TRUE(book.read(2) == "PK");
    EXPECT_EQ(answerer.Last().text, QStringLiteral(u"文件已保存"));
    EXPECT_EQ(answerer.Last().caption, QStringLiteral(u"系统提示"));
    EXPECT_EQ(answerer.Last().flags, MB::ICONWARNING);
  }
  // Kept beside the screenshots, to be opened.
  QString error;
  EXPECT_TRUE(w.pool->ExportXlsx(TestOutputFolder() + "/grid_menu_pool_export.xlsx", &error)) << error.toStdString();
  EXPECT_EQ(answerer.Calls()[0].filter, QStringLiteral(u"EXCEL文件|*.xlsx|文本文件|*.TXT|HTML文件|*.HTM"));

  answerer.AnswerSaveFile(Path("m.TXT")).Answer(ID::OK);
  w.pool->DoDerFiles();
  QFile text(Path("m.TXT"));
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  EXPECT_EQ(Gbk::decode(text.readAll()),
            QStringLiteral(u"卡号\t姓名\t余额\r\nA001\t张三\t100\r\nA002\t李四\t300\r\nA003\t王五\t200\r\n"));

  w.cds.Edit();
  w.cds.FieldByName("F_NAME")->SetAsString(QStringLiteral("<b>&"));
  w.cds.Post();
  answerer.AnswerSaveFile(Path("m.htm")).Answer(ID::OK);
  w.pool->DoDerFiles();
  QFile html(Path("m.htm"));
  ASSERT_TRUE(html.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(html.readAll());
  EXPECT_TRUE(page.contains(QStringLiteral(u"<th>卡号</th><th>姓名</th><th>余额</th></tr>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<td>&lt;b&gt;&amp;</td>")));
  EXPECT_FALSE(page.contains(QStringLiteral(u"级别")));

  // Cancelled: nothing written, nothing said.
  answerer.Clear();
  answerer.AnswerSaveFile(QString());
  w.pool->DoDerFiles();
  EXPECT_EQ(answerer.Calls().size(), 1u);

  // A file that cannot be written is not reported as saved.
  answerer.AnswerSaveFile(Path("missing/folder/m.html")).Answer(ID::OK);
  w.pool->DoDerFiles();
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral(u"文件保存失败")));
  EXPECT_EQ(answerer.Last().flags, MB::ICONERROR);
}

TEST_F(GridMenuPoolTest, PrintsThroughThePreview) {
  TMemberWindow w;
  w.form->show();
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(Path("grid.pdf"));
  w.pool->PrintTo(&pdf);
  QFile file(Path("grid.pdf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(4) == "%PDF");

  EXPECT_TRUE(RunWhileShown<QPrintPreviewDialog>([&] { w.pool->DoPrintGrid(); },
                                                 [](QPrintPreviewDialog* preview) {
                                                   SaveScreenshot(preview, "grid_menu_pool_print_preview");
                                                   preview->reject();
                                                 }));
}

// Read-only columns show on grey, editable headers in maroon.
TEST_F(GridMenuPoolTest, MarksReadOnlyColumns) {
  TMemberWindow w;
  w.form->show();
  EXPECT_FALSE(w.pool->ColumnEditable(0));
  EXPECT_TRUE(w.pool->ColumnEditable(1));
  const QImage shot = w.grid->viewport()->grab().toImage();
  const QRect readOnly = w.grid->visualRect(w.model->index(1, 0));
  const QRect editable = w.grid->visualRect(w.model->index(1, 1));
  EXPECT_EQ(QColor(shot.pixel(readOnly.right() - 3, readOnly.center().y())), QColor(0xA0, 0xA0, 0xA4));
  EXPECT_NE(QColor(shot.pixel(editable.right() - 3, editable.center().y())), QColor(0xA0, 0xA0, 0xA4));
  SaveScreenshot(w.form.get(), "grid_menu_pool_styles");
  EXPECT_EQ(w.grid->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(GridMenuPoolTest, HeaderMenuSortsHidesAndChoosesColumns) {
  TMemberWindow w;
  w.form->show();
  const QPoint onMoney(w.header()->sectionViewportPosition(2) + 5, 5);
  emit w.header()->customContextMenuRequested(onMoney);
  QMenu* menu = w.pool->HeaderMenu();
  ASSERT_TRUE(menu->isVisible());
  SaveScreenshot(menu, "grid_menu_pool_header_menu");
  std::map<QString, QAction*> items;
  for (QAction* a : menu->actions()) items[a->text()] = a;
  for (const char* name : {"升序排序", "降序排序", "清空排序", "删除此列", "字段选择器", "自适应", "自适应(全部列)"})
    EXPECT_TRUE(items.count(QString::fromUtf8(name))) << name;
  items[QStringLiteral(u"降序排序")]->trigger();
  EXPECT_EQ(w.model->index(0, 0).data().toString(), QStringLiteral("A002"));
  items[QStringLiteral(u"清空排序")]->trigger();
  EXPECT_EQ(w.model->index(0, 0).data().toString(), QStringLiteral("A001"));
  items[QStringLiteral(u"删除此列")]->trigger();
  EXPECT_TRUE(w.header()->isSectionHidden(2));
  emit w.header()->customContextMenuRequested(QPoint(5, 5));
  QMenu* chooser = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral(u"字段选择器")) chooser = a->menu();
  ASSERT_TRUE(chooser);
  EXPECT_FALSE(chooser->actions()[2]->isChecked());
  chooser->actions()[2]->trigger();
  EXPECT_FALSE(w.header()->isSectionHidden(2));
  menu->hide();
  EXPECT_EQ(cxGridPopupMenuText("cxSGridSortBySummary"), QStringLiteral(u"%s 至 %s"));
  EXPECT_EQ(cxGridPopupMenuText("cxSGridHideGroupByBox"), QStringLiteral(u"通过面板隐藏分组"));
}

}  // namespace
