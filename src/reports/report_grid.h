// What the report windows' grids share: a QTableView over a TDataSetModel
// of a client dataset, with the column layout in a "GridIni" file, the sort
// of a header written into an index of the dataset (so prints follow it),
// and the pop-up commands 导出Excel, 全选, 复制, 设置 and 还原表格.
#pragma once
#include <QGroupBox>
#include <QPageSize>
#include <QSet>
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QListWidget;
class QPushButton;
class QTableView;
class QWidget;
class TClientDataSet;
class TDataSetModel;
class TField;
class TTaskContext;

namespace report_grid {

// A grid's columns (field, caption) from literal pairs.
std::vector<std::pair<QString, QString>> ColumnList(std::initializer_list<std::pair<const char*, const char16_t*>> aList);

// An index of the dataset over the ";"-separated fields, the descending
// ones given apart, made current; the old definitions go. Names are unique.
void AddSortIndex(TClientDataSet* aDataSet, const QString& aFields, const QString& aDescFields);
// A click on a header sorts by its column, a second click descending.
void SortByHeader(QTableView* aGrid, TDataSetModel* aModel);

// Widths and visibility per field (and the dataset's filter when aFilter)
// stored in aFile and read back.
void StoreLayout(const QString& aFile, QTableView* aGrid, TDataSetModel* aModel, bool aFilter);
void RestoreLayout(const QString& aFile, QTableView* aGrid, TDataSetModel* aModel, bool aFilter);
// Columns still at the default width made wide enough for their caption
// and the texts of their first rows, so that dates, ids and phone numbers
// show whole; a long free text widens them no further than FitLimit
// default widths. A width stored or set by the operator is kept.
constexpr int FitLimit = 3;
void FitColumns(QTableView* aGrid, TDataSetModel* aModel);
// "还原表格": asks, then deletes aFile; true when the operator said yes (the
// window then stores no layout and closes).
bool AskRestore(const QString& aFile);

// A grid's current row of its dataset and its scroll position, put back
// after a reload that keeps those rows (the whole after its first day).
struct TPlace {
  int row = 0;  // 1-based, 0: none
  int scroll = 0;
};
TPlace PlaceOf(QTableView* aGrid, TClientDataSet* aData);
void PutBack(QTableView* aGrid, TClientDataSet* aData, const TPlace& aPlace);

// The whole list's count (F_COUNT) of a one-row packet of sums into oCount
// and each other field to aSum; false, and nothing read, for any other packet.
bool ReadWholeSums(const QByteArray& aPacket, int& oCount, const std::function<void(const TField&)>& aSum);

// In a report's task: the head of the whole (its first day or first rows)
// and the whole's sums read side by side (aSums on a thread of its own, when
// given); the rows sent as aHeadMsg, then the sums as aSumsMsg unless the
// task was stopped, or their failure as 999 with aSumsFailure before its
// text. A failure of aHead is raised once the sums are read.
void ReadHeadAndSums(TTaskContext& aTask, const std::function<QByteArray()>& aHead,
                     const std::function<QByteArray()>& aSums, const QString& aSumsFailure, int aHeadMsg = 995,
                     int aSumsMsg = 994);

// "复制": the visible columns of the selected rows to the clipboard.
void CopyRows(QTableView* aGrid, TDataSetModel* aModel);
// "导出Excel": every row of the visible columns into a workbook (".xls"
// chosen, ".xlsx" written), aDefaultName offered.
void ExportToExcel(QWidget* aParent, QTableView* aGrid, TDataSetModel* aModel, const QString& aDefaultName);

// "打印表格": the visible columns of every row as a table, under aTitle when
// given (also the print job's name), on aPage, shown in the print preview;
// GridHtml is the document printed.
QString GridHtml(QTableView* aGrid, TDataSetModel* aModel, const QString& aTitle = QString());
void PrintGrid(QWidget* aParent, QTableView* aGrid, TDataSetModel* aModel, const QString& aTitle = QString(),
               QPageSize::PageSizeId aPage = QPageSize::Letter);

// "设置": the column chooser "请选择要查看/打印的列". Without aColumns it
// lists the model's columns. With the grid's designed columns (field,
// caption) it lists every one of them, whether the data read holds it or
// not, and keeps the choice by field name through the model's resets (a
// new read).
class TColumnChooser : public QGroupBox {
 public:
  TColumnChooser(QTableView* aGrid, QWidget* aParent, std::vector<std::pair<QString, QString>> aColumns = {});
  void ShowColumns();
  QListWidget* clbSetup = nullptr;
  QPushButton* btnSetupOk = nullptr;
  QPushButton* btnSetupCancel = nullptr;

 private:
  // The grid's hidden columns into FHidden, and FHidden onto the grid.
  void TakeHidden();
  void ApplyHidden();
  QTableView* FGrid;
  std::vector<std::pair<QString, QString>> FColumns;
  QSet<QString> FHidden;  // upper-case field names
};

}  // namespace report_grid
