// TGridColumnFilter: a grid's own column filter. Per column the operator
// ticks the values to keep (and "(空白)" for empty cells); the columns'
// conditions make one filter text in the dataset's expression syntax,
//   (F_LEVEL = '金卡' or F_LEVEL = '银卡') and (F_SHOPID = '01')
// which the window copies to the dataset (ApplyGridFilterToDataSet in
// foundation/shared/shared_routines.h) so that prints and exports follow.
//
// The filter is kept with the grid's layout: a grid with a TcxGridMenuPool
// stores it in the pool's layout file, the pool's header menu offers
// "过滤..." and "清除过滤"; on other grids the filter gives the header its
// own menu with these two items. Layout form: key "Columns" of section
// "Filter", a JSON object of field name to the values kept ("" for blanks).
#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <map>

class QMenu;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TIniFile;
class TIniWriteBatch;

class TGridColumnFilter : public QObject {
  Q_OBJECT

 public:
  // Attaches to a grid over a TDataSetModel; owned by the grid.
  explicit TGridColumnFilter(QTableView* aGrid);
  // The filter attached to a grid, or null.
  static TGridColumnFilter* Of(const QTableView* aGrid);

  // The values kept in a field's column ("" stands for empty cells); an
  // empty list drops the column's condition. Letter case of the name ignored.
  void SetColumnValues(const QString& aFieldName, const QStringList& aValues);
  QStringList ColumnValues(const QString& aFieldName) const;
  void Clear();
  bool IsEmpty() const { return FColumns.empty(); }

  // The conditions joined by " and "; empty without any.
  QString FilterText() const;
  TClientDataSet* DataSet() const;
  QTableView* Grid() const { return FGrid; }

  // The column's distinct values over all rows of the dataset, whatever its
  // filter, sorted; "" first when a cell is empty.
  QStringList DistinctValues(const QString& aFieldName) const;
  // "过滤...": the list of a model column's values to tick; true when the
  // operator confirmed.
  bool EditColumn(int aColumn);
  // Adds "过滤..." (on a column) and "清除过滤" to a header menu.
  void AddMenuItems(QMenu* aMenu, int aColumn);

  // The filter as the layout file holds it.
  void Store(TIniWriteBatch& aIni) const;
  void Store(TIniFile& aIni) const;
  // Reads it back; announces a change when it differs.
  void Load(const TIniFile& aIni);
  QString LayoutText() const;
  void SetLayoutText(const QString& aText);

 signals:
  void FilterChanged();

 private:
  TDataSetModel* model() const;
  void showHeaderMenu(const QPoint& aPos);

  QPointer<QTableView> FGrid;
  QPointer<QMenu> FMenu;
  // Upper-case field name -> (field name, values kept).
  std::map<QString, std::pair<QString, QStringList>> FColumns;
};
