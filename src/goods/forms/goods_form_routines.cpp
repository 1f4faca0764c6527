/*
 * Supplies the goods windows with ready-made boxes and grids, field display rules, prompts, report
 * calls and combo filling, as free functions over client datasets. A window typically builds its
 * widgets here, opens its datasets, then has handlers hung on their fields, so masking and
 * calculation happen whenever a cell asks for its text or value. The handlers change only what is
 * shown, so sums still work on the real numbers and have to be withheld separately. Rights 174 and
 * 175 are read when a routine runs, not stored. Server results arrive as an error number, where a
 * positive value or -1 means failure.
 */
#include "goods/forms/goods_form_routines.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/system_parameter.h"
#include "goods/goods_editor.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "proxies/members/month_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "serverlink/cds_dssm.h"

QPushButton* AddGoodsButton(QBoxLayout* aRow, const QString& aText, QWidget* aOwner) {
  auto* b = new QPushButton(aText, aOwner);
  // In a QDialog a push button is auto-default unless told otherwise, so Enter in an edit box
  // could press whichever button comes first.
  b->setAutoDefault(false);
  aRow->addWidget(b);
  return b;
}

QTableView* NoteLinesGrid(QWidget* aOwner, TClientDataSet* aLines, const QString& aName, TDataSetModel*& oModel) {
  auto* grid = new QTableView(aOwner);
  grid->setObjectName(aName);
  oModel = new TDataSetModel(aLines, grid);
  oModel->SetColumns({{QStringLiteral("F_GOODSID"), QStringLiteral(u"产品编号")},
                      {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"消费项目")},
                      {QStringLiteral("F_GOODSUNITNAME"), QStringLiteral(u"单位")},
                      {QStringLiteral("F_UNITAMOUNT"), QStringLiteral(u"数量")},
                      {QStringLiteral("F_GOODUNITPRICE"), QStringLiteral(u"单价")},
                      {QStringLiteral("F_MONEY"), QStringLiteral(u"金额")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  grid->setModel(oModel);
  // Created after setModel, because setModel gives the view a new selection model and anything
  // tied to the earlier one would hear nothing.
  new TDataSetSelectionSync(grid, oModel);
  return grid;
}

QTableView* NoteStorageGrid(QWidget* aOwner, TClientDataSet* aStorage, TDataSetModel*& oModel) {
  auto* grid = new QTableView(aOwner);
  oModel = new TDataSetModel(aStorage, grid);
  oModel->SetReadOnly(true);
  oModel->SetColumns({{QStringLiteral("F_GOODSID"), QStringLiteral(u"产品编号")},
                      {QStringLiteral("F_INITIAL"), QStringLiteral(u"上期结余")},
                      {QStringLiteral("F_IN"), QStringLiteral(u"入库数量")},
                      {QStringLiteral("F_OUT"), QStringLiteral(u"出库数量")},
                      {QStringLiteral("F_ADJUST"), QStringLiteral(u"调整数量")},
                      {QStringLiteral("F_ATTEMPER"), QStringLiteral(u"调拨数量")}});
  grid->setModel(oModel);
  grid->setMaximumHeight(160);
  return grid;
}

void NewNoteHeader(QWidget* aOwner, QLineEdit*& oID, QLineEdit*& oSNID, QDateEdit*& oDate) {
  oID = new QLineEdit(aOwner);
  oSNID = new QLineEdit(aOwner);
  oSNID->setReadOnly(true);
  // The date comes from this computer's clock, not from the server.
  oDate = new QDateEdit(QDate::currentDate(), aOwner);
  oDate->setCalendarPopup(true);
  oDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
}

QComboBox* NewGoodsPicker(QWidget* aOwner) {
  auto* box = new QComboBox(aOwner);
  box->setEditable(true);
  // With Qt's default policy, Enter would add the typed text as a new item that has no goods key
  // behind it.
  box->setInsertPolicy(QComboBox::NoInsert);
  // The completer exists only because the box was made editable above; on a box that is not
  // editable completer() returns null. Its defaults match prefixes and complete inline, so both
  // are changed to find a word inside a name and list the hits.
  box->completer()->setFilterMode(Qt::MatchContains);
  box->completer()->setCompletionMode(QCompleter::PopupCompletion);
  return box;
}

bool SaveAccepted(int aErrors, const QString& aMessage) {
  // 0 lets the save through, while 2 (two errors) or -1 stops it. Callers should keep the window
  // and its unsaved data when this returns false.
  if (aErrors > 0 || aErrors == -1) {
    AppError(GoodsSaveFailureText + aMessage);
    return false;
  }
  return true;
}

QFrame* NewSavedHint(QWidget* aOwner) {
  auto* panel = new QFrame(aOwner);
  auto* hint = new QLabel(QStringLiteral(u"恭喜,保存成功"), panel);
  hint->setStyleSheet(QStringLiteral("color: red"));
  (new QHBoxLayout(panel))->addWidget(hint);
  panel->hide();
  return panel;
}

void FillNameBox(QComboBox* aBox, TClientDataSet* aRows, const char* aIdField) {
  aBox->clear();
  for (aRows->First(); !aRows->Eof(); aRows->Next())
    aBox->addItem(aRows->FieldByName(QStringLiteral("F_NAME"))->AsString(),
                  aRows->FieldByName(QString::fromLatin1(aIdField))->AsString());
  // Adding the first item to an empty combo box selects it, so the choice is taken back here;
  // otherwise the first row would look chosen by the operator. The walk leaves aRows at its end,
  // so a caller that needs its current row must restore it.
  aBox->setCurrentIndex(-1);
}

// The mask applies to display text only; with aDisplay false the handler returns the real value,
// and the stored value never changes. A null field is accepted, so the result of FindField can be
// passed straight in.
void HideStockMoney(TField* aField) {
  if (aField)
    aField->OnGetText = [](TField* f, QString& aText, bool aDisplay) { aText = aDisplay ? QStringLiteral("***") : f->AsString(); };
}

void AddLineMoneyField(TClientDataSet* aRows) {
  aRows->AddField(QStringLiteral("F_MONEY"), ftCurrency, 0, fkCalculated);
  // This assignment takes the place of a handler set earlier, so a list with further calculated
  // fields must compute them all in one handler. A price of 12.50 and an amount of 3 give 37.50;
  // with either one empty the product is 0 rather than an empty cell.
  aRows->OnCalcFields = [](TClientDataSet* d) {
    TField* p = d->FieldByName(QStringLiteral("F_GOODUNITPRICE"));
    TField* a = d->FieldByName(QStringLiteral("F_UNITAMOUNT"));
    d->FieldByName(QStringLiteral("F_MONEY"))
        ->SetAsCurrency((p->IsNull() ? Currency() : p->AsCurrency()) * (a->IsNull() ? Currency() : a->AsCurrency()));
  };
}

// Without the shared goods list, or without an F_GOODSID column, the rows keep showing the stored
// id. The handler reads CdsDSSM again on each call, so the list must stay in place while the rows
// are on screen.
void ShowGoodsDisplayID(TClientDataSet* aRows) {
  if (CdsDSSM)
    if (TField* f = aRows->FindField(QStringLiteral("F_GOODSID")))
      f->OnGetText = [](TField* s, QString& t, bool d) { CdsDSSM->GoodsShowIDGetText(s, t, d); };
}

// Call this after AddLineMoneyField: FindField sees only fields that already exist, so an F_MONEY
// added later would stay unmasked.
void ShowStockLines(TClientDataSet* aRows) {
  ShowGoodsDisplayID(aRows);
  if (!HasPopedom(175))
    for (const char* name : {"F_GOODUNITPRICE", "F_MONEY"}) HideStockMoney(aRows->FindField(QString::fromLatin1(name)));
}

QString StockLinesFooter(TClientDataSet* aRows) {
  std::vector<TFooterSum> sums{{"F_UNITAMOUNT", u"数量"}};
  // The sum is built from stored values, not from the "***" texts, so it has to be left out here
  // or the footer would give away the total that the cells hide.
  if (HasPopedom(175)) sums.push_back({"F_MONEY", u"金额", true});
  return ListFooterText(aRows, sums);
}

// ReadOnly set here also concerns code that fills a line after goods are picked; such code goes
// through WriteLockedField, which lifts the flag for one write and puts it back. The price follows
// two separate rights: 174 decides whether it can be edited, 175 whether it is shown.
void LockNoteLineFields(TClientDataSet& aLines) {
  if (TField* f = aLines.FindField(QStringLiteral("F_GOODUNITPRICE"))) {
    f->ReadOnly = !HasPopedom(174);
    if (!HasPopedom(175)) HideStockMoney(f);
  }
  if (!HasPopedom(175)) HideStockMoney(aLines.FindField(QStringLiteral("F_MONEY")));
  for (const char* locked : {"F_GOODSID", "F_GOODSNAME", "F_GOODSUNITNAME", "F_MONEY"})
    if (TField* f = aLines.FindField(QString::fromLatin1(locked))) f->ReadOnly = true;
  ShowGoodsDisplayID(&aLines);
}

void FillMonthBoxes(QComboBox* aStart, QComboBox* aEnd) {
  TClientDataSet months;
  months.SetData(TMonthRuleClient().GetAll());
  // One server reply fills both boxes, with the dataset rewound for each. Nothing is cleared
  // first, so a second call on the same boxes would list the months twice.
  for (QComboBox* box : {aStart, aEnd}) {
    for (months.First(); !months.Eof(); months.Next()) box->addItem(months.FieldByName(QStringLiteral("F_NAME"))->AsString());
    // The month must be in the list before it is chosen: setCurrentText on a box that is not
    // editable ignores a text it cannot find, which would leave the first month selected.
    if (box->findText(CurrentMonth) < 0) box->addItem(CurrentMonth);
    box->setCurrentText(CurrentMonth);
  }
}

// The two radio buttons exclude each other because they share the parent aOwner. Both month boxes
// start on the current month, so the initial range is that single month.
void NewMonthChoice(QWidget* aOwner, QRadioButton*& oMonth, QRadioButton*& oDate, QComboBox*& oStart, QComboBox*& oEnd) {
  oMonth = new QRadioButton(QStringLiteral(u"按月份"), aOwner);
  oDate = new QRadioButton(QStringLiteral(u"按日期"), aOwner);
  oMonth->setChecked(true);
  oStart = new QComboBox(aOwner);
  oEnd = new QComboBox(aOwner);
  FillMonthBoxes(oStart, oEnd);
}

QGridLayout* MonthFilterGrid(QWidget* aOwner, QRadioButton* aMonth, QRadioButton* aDate, QComboBox* aStart, QComboBox* aEnd,
                             QWidget* aShop) {
  auto* filters = new QGridLayout;
  filters->addWidget(aMonth, 0, 0);
  filters->addWidget(aStart, 0, 1);
  filters->addWidget(new QLabel(QStringLiteral(u"至"), aOwner), 0, 2);
  filters->addWidget(aEnd, 0, 3);
  filters->addWidget(new QLabel(QStringLiteral(u"店号"), aOwner), 0, 4);
  filters->addWidget(aShop, 0, 5);
  // The rest of this row stays free, so the caller can put its date boxes beside the button in the
  // returned grid.
  filters->addWidget(aDate, 1, 0);
  return filters;
}

// Only checks and asks, about the row the cursor is on; nothing is deleted here. The caller sends
// the delete to the server and then passes the result to DropDeletedLine. An empty or closed list
// returns false without a message.
bool MayDeleteStockLine(TClientDataSet* aRows) {
  if (!aRows->Active() || aRows->IsEmpty()) return false;
  if (aRows->FieldByName(QStringLiteral("F_MONTH"))->AsString() != CurrentMonth) {
    AppInfo(QStringLiteral(u"历史数据不能删除，请检查！"));
    return false;
  }
  return AppAsk(QStringLiteral(u"您真的要删除吗？"), true);
}

bool DropDeletedLine(int aErrors, const QString& aMessage, TClientDataSet* aRows, TDataSetModel* aModel) {
  if (aErrors > 0 || aErrors == -1) {
    AppError(QStringLiteral(u"删除失败！") + aMessage);
    return false;
  }
  // Delete removes the current row, so the cursor must not have moved since the server was asked.
  // MergeChangeLog then takes the deletion out of the pending changes, because the server has
  // already carried it out and must not receive it again. It settles every other pending change in
  // aRows as well.
  aRows->Delete();
  aRows->MergeChangeLog();
  aModel->Refresh();
  return true;
}

// After false the message has already been shown, and the caller should simply stop without going
// on to ShowGoodsReport.
bool LoadGoodsReport(TReport& aReport, const QString& aFile) {
  try {
    aReport.LoadFromFile(WexoAppFile(aFile));
  } catch (const std::exception& e) {
    AppError(QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

void ShowGoodsReport(TReport& aReport, const std::function<void(TReport&)>& aShow, QWidget* aOwner) {
  try {
    if (aShow)
      aShow(aReport);
    else
      TReportPreviewForm::ShowReport(aReport, aOwner);
  } catch (const std::exception& e) {
    AppError(QString::fromUtf8(e.what()));
  }
  // Stands after the try block so that it runs on success and after a caught failure alike; the
  // report must not keep pointing at datasets that belong to the calling window.
  aReport.UnbindDataSets();
}

void ShowGoodsReport(TReport& aReport, const std::function<void(TReport&, bool)>& aShow, bool aDirect,
                     QWidget* aOwner) {
  // Wrapping the choice in a function for the other overload keeps error display and unbinding in
  // one place. That function is never empty, so the other overload's own preview branch is not
  // reached from here. Capturing by reference is fine because the call finishes before this
  // routine returns.
  ShowGoodsReport(
      aReport,
      [&](TReport& r) {
        if (aShow)
          aShow(r, aDirect);
        else if (aDirect)
          r.Print();
        else
          TReportPreviewForm::ShowReport(r, aOwner);
      },
      aOwner);
}

void ResetGridLayout(TcxGridMenuPool* aLayout, QWidget* aWindow) {
  if (!AppAsk(QStringLiteral(u"您真的要还原表格吗？") + u'\r' + QStringLiteral(u"还原后窗体会自动关闭!"), true)) return;
  aLayout->DropIni();
  aWindow->close();
}

// Two rows with 10 and 2.5 in a money column captioned 金额 give "合计:2    金额:12.50". A null or
// closed dataset, or a column it does not have, still yields its caption with a zero sum, so the
// footer keeps its shape.
QString ListFooterText(TClientDataSet* aRows, const std::vector<TFooterSum>& aSums) {
  const bool active = aRows && aRows->Active();
  QStringList parts{QStringLiteral(u"合计:%1").arg(active ? aRows->RecordCount() : 0)};
  for (const TFooterSum& s : aSums) {
    const QString field = QString::fromLatin1(s.Field);
    Currency sum;
    if (TField* f = active ? aRows->FindField(field) : nullptr) {
      try {
        const Variant v = aRows->Aggregate(QStringLiteral("SUM(%1)").arg(field));
        // A sum over no rows comes back empty; sum then keeps its starting zero.
        if (!v.isEmptyOrNull()) sum = v.toCurrency();
      } catch (const std::exception&) {
        // A column the server sent as text (a sum over empty cells): its
        // numbers added one by one, the others left out.
        const int index = f->Index();
        for (int row = 0; row < aRows->RecordCount(); ++row) {
          bool ok = false;
          const double n = aRows->ValueAt(row, index).toString().trimmed().toDouble(&ok);
          if (ok) sum += Currency::fromDouble(n);
        }
      }
    }
    parts << QString::fromUtf16(s.Caption) + u':' + (s.Money ? sum.toFixed(2) : sum.toString());
  }
  return parts.join(QStringLiteral("    "));
}

// Goes by the chosen item and not by the visible text: while no item is selected, text typed into
// an editable box counts as no choice.
QString ChosenID(const QComboBox* aBox) { return aBox->currentIndex() < 0 ? QString() : aBox->currentData().toString(); }

void ShowGoodsUnits(QComboBox* aBox, TClientDataSet& aUnits, const std::function<Currency(const QString&)>& aStock) {
  QStringList texts;
  QList<int> keys;
  for (aUnits.First(); !aUnits.Eof(); aUnits.Next()) {
    texts << aUnits.FieldByName(QStringLiteral("F_GOODNAMEABC"))->AsString() + u' ' +
                 aUnits.FieldByName(QStringLiteral("F_GOODNAME"))->AsString() + u' ' +
                 aUnits.FieldByName(QStringLiteral("F_UNITNAME"))->AsString() + u' ' +
                 (HasPopedom(175) ? aUnits.FieldByName(QStringLiteral("F_UNITPRICE"))->AsCurrency().toString()
                                  : QStringLiteral("***")) +
                 QStringLiteral(u" 库存:") + aStock(aUnits.FieldByName(QStringLiteral("F_GOODID"))->AsString()).toString();
    keys << aUnits.FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  }
  // The keys must agree in number and in order. A box holding 7, 9 that gets 7, 9 again only has
  // its texts renewed, so a changed stock figure does not lose the operator's choice; 9, 7 or 7,
  // 9, 12 refills it.
  bool same = aBox->count() == keys.size();
  for (int i = 0; same && i < keys.size(); ++i) same = aBox->itemData(i).toInt() == keys[i];
  if (same) {
    for (int i = 0; i < keys.size(); ++i) aBox->setItemText(i, texts[i]);
    return;
  }
  aBox->clear();
  for (int i = 0; i < keys.size(); ++i) aBox->addItem(texts[i], keys[i]);
  aBox->setCurrentIndex(-1);
}

void WidenColumnToTexts(QTableView* aGrid, const QString& aCaption) {
  const QAbstractItemModel* model = aGrid->model();
  if (!model) return;
  for (int c = 0; c < model->columnCount(); ++c) {
    if (model->headerData(c, Qt::Horizontal).toString() != aCaption) continue;
    int width = 0;
    for (int r = 0; r < model->rowCount(); ++r) width = std::max(width, WidthToShow(aGrid, model->index(r, c).data().toString()));
    // With the column at 80 and the longest text needing 130 it becomes 130; if the texts need
    // only 60 it stays at 80.
    aGrid->setColumnWidth(c, std::max(aGrid->columnWidth(c), width));
  }
}

QString GoodsTypeCaption(const QString& aTypeID) {
  // The order of this table is the rule: id n takes entry n - 1, so "1" gives GTServe and "6"
  // gives GTGoods1. Pointers are used so that no captions are copied just to return one.
  const QString* captions[] = {&SystemParameter.GTServe,  &SystemParameter.GTGoods,  &SystemParameter.GTServe1,
                               &SystemParameter.GTServe2, &SystemParameter.GTServe3, &SystemParameter.GTGoods1};
  bool ok = false;
  const int n = aTypeID.toInt(&ok);
  // ok is tested as well as the range, since text such as "A" fails to convert; "0" and "7"
  // convert but fall outside the table.
  return ok && n >= 1 && n <= 6 ? *captions[n - 1] : QString();
}

bool ExportGridXlsx(QWidget* aOwner, TcxGridMenuPool* aGrid, const QString& aDefaultName) {
  const QString file = TMessageBoxHost::Current().SaveFileName(aOwner, QStringLiteral(u"导出Excel"), aDefaultName,
                                                              QStringLiteral(u"Excel文件(*.xlsx)|*.xlsx"));
  if (file.isEmpty()) return false;
  QString error;
  const bool done = aGrid->ExportXlsx(file, &error);
  // A file dialog can change the working folder of the whole process, which would mislead later
  // relative paths. It is put back before the result is looked at, so a failed export restores it
  // too.
  QDir::setCurrent(WexoAppPath());
  if (!done) AppError(error);
  return done;
}

void FillShopBox(QComboBox* aBox, TClientDataSet* aRows) {
  if (!aRows || !aRows->Active()) return;
  TClientDataSet shops;
  // The clone has its own cursor, so filling the box does not move the current row of a shop list
  // that others may be using. The box is not cleared, so an item the caller added beforehand stays
  // in front.
  shops.CloneCursor(aRows);
  for (shops.First(); !shops.Eof(); shops.Next())
    aBox->addItem(shops.FieldByName(QStringLiteral("F_ID"))->AsString() + u' ' + shops.FieldByName(QStringLiteral("F_NAME"))->AsString(),
                  shops.FieldByName(QStringLiteral("F_ID"))->AsString());
}

namespace {

bool MayCloseLines(TClientDataSet& aLines, const std::function<bool()>& aSave) {
  if (!aLines.Active()) return true;
  // A line just begun, with no goods chosen yet, is dropped first. Otherwise CheckBrowseMode would
  // try to post it, and it would count as an unsaved change.
  if ((aLines.State() == dsInsert || aLines.State() == dsEdit) &&
      aLines.FieldByName(QStringLiteral("F_GOODSID"))->AsString().isEmpty())
    aLines.Cancel();
  // Posts a line still being edited, so that ChangeCount below includes it; counting first would
  // miss the last thing typed.
  aLines.CheckBrowseMode();
  if (aLines.ChangeCount() == 0) return true;
  const int answer = AppMessageBox(QStringLiteral(u"您有数据未保存, 是否先保存数据后再关闭?"), AppCaption,
                                   MB::YESNOCANCEL | MB::ICONWARNING | MB::DEFBUTTON2);
  if (answer == ID::CANCEL) return false;
  // No closes without saving. Yes closes only if aSave reports success, so a refused save leaves
  // the lines on screen.
  return answer != ID::YES || aSave();
}

}  // namespace

// The caller keeps ioClosing for the life of the window. A refused close leaves it false, so the
// next attempt asks again; once it is true, the lines are no longer cancelled, posted or asked
// about.
bool MayCloseNote(bool& ioClosing, TClientDataSet& aLines, const std::function<bool()>& aSave) {
  if (!ioClosing && !MayCloseLines(aLines, aSave)) return false;
  ioClosing = true;
  return true;
}

// The list is copied once through a clone, so aList keeps its position, but rows added to it later
// do not appear in this delegate. If an id occurs twice, both entries are offered for choice and
// the later name is the one displayed.
TIdNameDelegate::TIdNameDelegate(TClientDataSet* aList, QObject* aParent) : QStyledItemDelegate(aParent) {
  if (!aList || !aList->Active()) return;
  TClientDataSet view;
  view.CloneCursor(aList);
  for (view.First(); !view.Eof(); view.Next()) {
    const QString id = view.FieldByName(QStringLiteral("F_ID"))->AsString();
    const QString name = view.FieldByName(QStringLiteral("F_NAME"))->AsString();
    FItems.emplace_back(id, name);
    FNames.insert(id, name);
  }
}

QString TIdNameDelegate::displayText(const QVariant& aValue, const QLocale& aLocale) const {
  const QString id = aValue.toString();
  // An id that is not in the list is shown as it is, so the cell does not look empty.
  return FNames.contains(id) ? FNames.value(id) : QStyledItemDelegate::displayText(aValue, aLocale);
}

QWidget* TIdNameDelegate::createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* box = new QComboBox(aParent);
  for (const auto& [id, name] : FItems) box->addItem(name, id);
  return box;
}

void TIdNameDelegate::setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const {
  auto* box = static_cast<QComboBox*>(aEditor);
  // Looks up the stored id, not the displayed name. An id missing from the list gives -1, and the
  // editor opens with nothing chosen.
  box->setCurrentIndex(box->findData(aIndex.data(Qt::EditRole).toString()));
}

void TIdNameDelegate::setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const {
  auto* box = static_cast<QComboBox*>(aEditor);
  // With nothing chosen the model is left alone, so opening and leaving the editor on an unknown
  // id does not wipe it.
  if (box->currentIndex() >= 0) aModel->setData(aIndex, box->currentData(), Qt::EditRole);
}
