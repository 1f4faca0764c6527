// Small routines the goods windows share.
#pragma once
#include <QHash>
#include <QString>
#include <QStyledItemDelegate>
#include <functional>
#include <vector>

#include "platform/field.h"
#include "platform/variant.h"

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TcxGridMenuPool;
class QWidget;
class TClientDataSet;
class TDataSetModel;
class TReport;

// Writes a value into a field the grid shows read-only.
inline void WriteLockedField(TField* aField, const Variant& aValue) {
  const bool locked = aField->ReadOnly;
  aField->ReadOnly = false;
  aField->SetAsVariant(aValue);
  aField->ReadOnly = locked;
}

// False, with GoodsSaveFailureText and the server's words shown, for a save
// the server refused (errors) or could not run (-1).
bool SaveAccepted(int aErrors, const QString& aMessage);
// A button of the window's button row (Enter does not press it).
QPushButton* AddGoodsButton(QBoxLayout* aRow, const QString& aText, QWidget* aOwner);
// A note's 单号 box, its read-only S N 号 box and its 日期 (today, with a
// calendar).
void NewNoteHeader(QWidget* aOwner, QLineEdit*& oID, QLineEdit*& oSNID, QDateEdit*& oDate);
// The box a note's goods are picked in: typed, matching anywhere in a name.
QComboBox* NewGoodsPicker(QWidget* aOwner);
// The hidden red "恭喜,保存成功" panel that ShowPanelHint shows after a save.
QFrame* NewSavedHint(QWidget* aOwner);
// A stock note's lines (产品编号, 消费项目, 单位, 数量, 单价, 金额, 备注),
// the selection following the current line.
QTableView* NoteLinesGrid(QWidget* aOwner, TClientDataSet* aLines, const QString& aName, TDataSetModel*& oModel);
// The stock of a note's goods (上期结余, 入库, 出库, 调整, 调拨), read-only.
QTableView* NoteStorageGrid(QWidget* aOwner, TClientDataSet* aStorage, TDataSetModel*& oModel);
// One item per row: F_NAME shown, aIdField as the data; none chosen.
void FillNameBox(QComboBox* aBox, TClientDataSet* aRows, const char* aIdField = "F_ID");
// Prices and money show "***" (the stock windows without right 175).
void HideStockMoney(TField* aField);
// A list of stock lines gets its calculated F_MONEY, F_GOODUNITPRICE times
// F_UNITAMOUNT (an empty one counts as 0).
void AddLineMoneyField(TClientDataSet* aRows);
// A read list of stock lines: goods ids as the shop shows them, and without
// right 175 F_GOODUNITPRICE and F_MONEY as "***".
void ShowStockLines(TClientDataSet* aRows);
// F_GOODSID shown as the goods' display id of the shared goods list.
void ShowGoodsDisplayID(TClientDataSet* aRows);
// A list of stock lines' footer: the count, 数量 and, with right 175, 金额.
QString StockLinesFooter(TClientDataSet* aRows);
// A note's lines: the price editable with right 174, price and money shown
// with right 175, the goods, unit and money never typed, the goods shown by
// its display id.
void LockNoteLineFields(TClientDataSet& aLines);
// Every month the server keeps in each box, the current month chosen (added
// when the server has none of that name).
void FillMonthBoxes(QComboBox* aStart, QComboBox* aEnd);
// A stock list's period choice: 按月份 (chosen) or 按日期, and the two month
// boxes filled as FillMonthBoxes does.
void NewMonthChoice(QWidget* aOwner, QRadioButton*& oMonth, QRadioButton*& oDate, QComboBox*& oStart, QComboBox*& oEnd);
// The filter grid of that choice: 按月份 start 至 end 店号 aShop in the first
// row, 按日期 first in the second.
QGridLayout* MonthFilterGrid(QWidget* aOwner, QRadioButton* aMonth, QRadioButton* aDate, QComboBox* aStart, QComboBox* aEnd,
                             QWidget* aShop);
// A stock line's delete: only of the current month ("历史数据不能删除，请检查！")
// and when the operator says so.
bool MayDeleteStockLine(TClientDataSet* aRows);
// After a line's delete was saved: a failure says "删除失败！" with the
// server's words and keeps the row; else the row leaves the list.
bool DropDeletedLine(int aErrors, const QString& aMessage, TClientDataSet* aRows, TDataSetModel* aModel);
// A template beside the program into aReport; false when it fails (shown).
bool LoadGoodsReport(TReport& aReport, const QString& aFile);
// The report in aShow when set, else in the preview; a failure is shown and
// the datasets are unbound afterwards.
void ShowGoodsReport(TReport& aReport, const std::function<void(TReport&)>& aShow, QWidget* aOwner);
// The same for a note: printed at once with aDirect, and aShow told which.
void ShowGoodsReport(TReport& aReport, const std::function<void(TReport&, bool aDirect)>& aShow, bool aDirect,
                     QWidget* aOwner);
// "还原表格": asks, then drops the layout file and closes the window.
void ResetGridLayout(TcxGridMenuPool* aLayout, QWidget* aWindow);
// A summed column of a list's footer; money shows as "0.00".
struct TFooterSum {
  const char* Field;
  const char16_t* Caption;
  bool Money = false;
};
// The footer under a list: "合计:n" and each column's sum over the rows the
// filter passes.
QString ListFooterText(TClientDataSet* aRows, const std::vector<TFooterSum>& aSums);
// The data of the box's chosen item; empty when none is chosen.
QString ChosenID(const QComboBox* aBox);
// The goods-unit box of a note: spell code, goods name, unit name, unit price
// ("***" without right 175) and "库存:" with the stock aStock gives the unit's
// goods. The same units keep the chosen item and only have their texts
// renewed; other units fill the box anew, nothing chosen.
void ShowGoodsUnits(QComboBox* aBox, TClientDataSet& aUnits, const std::function<Currency(const QString&)>& aStock);
// Widens the grid's column of that caption to its longest text (a date
// with its time), never narrowing it.
void WidenColumnToTexts(QTableView* aGrid, const QString& aCaption);
// 类别: the caption the system parameters give a system goods type ("1" to
// "6"); empty for any other id.
QString GoodsTypeCaption(const QString& aTypeID);
// "导出Excel": the grid as shown into the chosen workbook (.xlsx), the working
// folder back to the program's; false when cancelled or failed (shown).
bool ExportGridXlsx(QWidget* aOwner, TcxGridMenuPool* aGrid, const QString& aDefaultName);
// The shops with id and name as text, the id as data (aRows: a shop list).
void FillShopBox(QComboBox* aBox, TClientDataSet* aRows);
// Closing a note with unsaved lines: "您有数据未保存, 是否先保存数据后再关闭?";
// false keeps it open (Cancel, or Yes with a failed save). Once it closes
// (ioClosing set) it is not asked again.
bool MayCloseNote(bool& ioClosing, TClientDataSet& aLines, const std::function<bool()>& aSave);

// A grid column holding the F_ID of a list (the job titles): it shows the
// row's F_NAME and is chosen by name from the list.
class TIdNameDelegate : public QStyledItemDelegate {
 public:
  TIdNameDelegate(TClientDataSet* aList, QObject* aParent);
  QString displayText(const QVariant& aValue, const QLocale& aLocale) const override;
  QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex&) const override;
  void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override;
  void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override;

 private:
  std::vector<std::pair<QString, QString>> FItems;  // id, name in list order
  QHash<QString, QString> FNames;
};
