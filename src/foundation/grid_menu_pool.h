// TcxGridMenuPool: the program's own context menu on a data grid (a
// QTableView over a TDataSetModel): print, copy the focused cell, copy the
// selected rows, export to a file, select all; a header menu for sorting,
// hiding and fitting columns; the look that marks read-only columns; and the
// grid's column layout kept in GridIni/<window>_<grid>_<view>.ini, read when
// the menu is attached and written when it is freed.
//
// Layout file: one section "ColumnN" per model column N (the column as the
// window designed it) with GroupIndex, Width, Index (its place in the view),
// Visible ("1"/"0"), SortOrder ("soAscending", "soDescending", "soNone") and
// SortIndex, and with a column filter the section "Filter" of
// grid_column_filter.h. A missing key takes its default; a missing Index keeps the
// column in its designed place. Sorting goes through an index of the
// grid's dataset. Grouping is not drawn by the grid; a column's group index
// is kept and written back as it was read.
#pragma once
#include <QFrame>
#include <QHeaderView>
#include <QMenu>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <vector>

class QAction;
class QPrinter;
class TDataSetModel;
class TGridColumnFilter;

// The texts of the grid's built-in header and footer menus, by resource
// name ("cxSGridSortColumnAsc" gives "升序排序"); empty for an unknown name.
QString cxGridPopupMenuText(const QString& aResName);

// Carries the five menu pictures, one per menu item in item order.
class TGridMenuFrm : public QFrame {
  Q_OBJECT

 public:
  explicit TGridMenuFrm(QWidget* aOwner);
  const std::vector<QPixmap>& GridPng() const { return FGridPng; }

 private:
  std::vector<QPixmap> FGridPng;
};

// The layout of one column as the file holds it.
struct TGridColumnLayout {
  int GroupIndex = -1;
  int Width = 150;
  int Index = 0;
  bool Visible = true;
  Qt::SortOrder Order = Qt::AscendingOrder;
  bool Sorted = false;
  int SortIndex = -1;
};

class TcxGridMenuPool : public QObject {
  Q_OBJECT

 public:
  // boolStyle: mark read-only and editable columns; BoolTable: not used.
  // The pool is owned by aOwner (the window), the menu and the look by the grid.
  TcxGridMenuPool(QTableView* Grid, bool boolStyle, bool BoolTable, QObject* aOwner = nullptr);
  ~TcxGridMenuPool() override;  // SaveIni

  void LoadIni();
  // Writes the layout file (the folder GridIni is made when missing).
  // Answers false, logging nothing, when it cannot be written.
  bool SaveIni();
  QString GetName() const;
  QString IniFileName() const;
  // A window's own layout name (GridIni/<aName>.ini), read at once; with
  // aStore false the layout is only read, never written.
  void SetIniName(const QString& aName, bool aStore = true);
  // Deletes the layout file; nothing is written afterwards.
  void DropIni();
  void GetImgList();

  QTableView* cxGrid() const { return FGrid; }
  QMenu* GridMenu() const { return FGridMenu; }
  QMenu* HeaderMenu() const { return FHeaderMenu; }
  QAction* PrintGrid = nullptr;
  QAction* CopyCell = nullptr;
  QAction* CopyLine = nullptr;
  QAction* DerFiles = nullptr;
  QAction* AllSelec = nullptr;

  // The menu's commands.
  void DoPrintGrid();
  void DoCopyCell();
  void DoCopyLine();
  void DoDerFiles();
  void DoAllSelec();
  // Enables the five items when the view holds a record.
  void UpdateMenu();

  // The texts the commands produce: the selected rows as CopyLine puts them
  // on the clipboard; the grid as an HTML document (export and print).
  QString SelectedRowsText() const;
  QString GridHtml() const;
  void PrintTo(QPrinter* aPrinter) const;
  // Writes the grid to a file: .xlsx workbook, .txt tab-separated text (GBK)
  // or .htm/.html; false with the reason in aError when it fails.
  bool ExportXlsx(const QString& aFileName, QString* aError) const;
  bool ExportText(const QString& aFileName, QString* aError) const;
  bool ExportHtml(const QString& aFileName, QString* aError) const;

  // The header menu's commands on a model column.
  void SortColumn(int aColumn, Qt::SortOrder aOrder);
  void ClearSorting();
  void HideColumn(int aColumn);
  void BestFit(int aColumn);
  void BestFitAll();
  // The layout of a model column as it stands now.
  TGridColumnLayout ColumnLayout(int aColumn) const;
  // Whether the column takes edits.
  bool ColumnEditable(int aColumn) const;

  // The grid's column filter, made on the first call: read from the layout
  // file, written with the layout, its items in the header menu.
  TGridColumnFilter* ColumnFilter();

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void attach();
  void applyLayout(const std::vector<TGridColumnLayout>& layouts);
  void applySort();
  void takeSnapshot();
  void showHeaderMenu(const QPoint& pos);
  // Visible model columns in view order.
  std::vector<int> visibleColumns() const;
  QString cellText(int row, int column) const;
  QString headerText(int column) const;
  // Numbers: the cells the grid right-aligns.
  bool rightAligned(int row, int column) const;
  // Tab-separated lines: the visible columns' captions, then the given rows.
  QString tabLines(const std::vector<int>& rows) const;
  TDataSetModel* dataSetModel() const;

  QPointer<QTableView> FGrid;
  bool FBStyle;
  bool FBTable;
  QPointer<TGridMenuFrm> FGridFrm;
  QPointer<QMenu> FGridMenu;
  QPointer<QMenu> FHeaderMenu;
  QString FName;  // the layout name, fixed when attached
  bool FLoaded = false;
  bool FDropped = false;
  bool FStore = true;
  // Group index and sort state of each model column (the view has none).
  std::vector<TGridColumnLayout> FState;
  // The last layout seen, written when the grid died before the pool.
  std::vector<TGridColumnLayout> FSnapshot;
  int FHeaderColumn = -1;
  QPointer<TGridColumnFilter> FFilter;
  bool FFiltering = false;
  QString FFilterLayout;  // the filter as last seen, written with the layout
};

// The look of a grid's cells: read-only columns on grey (A0A0A4).
class TGridMenuDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit TGridMenuDelegate(TcxGridMenuPool* aPool, QObject* aParent);

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  QPointer<TcxGridMenuPool> FPool;
};

// The header of a styled grid: captions of editable columns in maroon.
class TGridMenuHeader : public QHeaderView {
  Q_OBJECT

 public:
  TGridMenuHeader(TcxGridMenuPool* aPool, QWidget* aParent);

 protected:
  void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;

 private:
  QPointer<TcxGridMenuPool> FPool;
};

class TClientDataSet;
// The visible fields of a dataset as an .xlsx workbook: a bold line of the
// display labels, then every row of the current view (numbers as numbers,
// other values as their display texts); false with the reason in aError.
bool ExportDataSetXlsx(TClientDataSet* aDataSet, const QString& aFileName, QString* aError);
// "设置(&S)": the panel "请选择要查看/打印的列" ticks the grid's visible columns.
void ChooseGridColumns(QTableView* aGrid, QWidget* aOwner);
// Hides the grid's columns marked in aHidden (by model column), and again
// whenever its model is reset (a reload), so that a choice made under 设置
// stays.
void KeepGridColumnsHidden(QTableView* aGrid, const std::vector<bool>& aHidden);
