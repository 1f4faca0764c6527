/*
 * Keeps, per grid column, the list of values to show and turns these lists into one filter
 * expression. The lists come from the tick dialog, from SetColumnValues or from a stored layout,
 * and meet in FColumns. FilterChanged is emitted when the lists change; the class does not set the
 * dataset's filter itself, so a listener has to fetch FilterText and apply it. The grid owns the
 * object and carries a pointer to it in a property, through which Of finds it again.
 */
#include "foundation/grid_column_filter.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "foundation/data_set_model.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"

namespace {

const char* const FilterProperty = "wexoGridColumnFilter";
const QString BlankCaption = QStringLiteral(u"(空白)");

// Doubles inner quotes so that a value cannot end its literal early: O'Neil becomes 'O''Neil'.
QString quoted(const QString& aText) {
  QString t = aText;
  t.replace(u'\'', QStringLiteral("''"));
  return u'\'' + t + u'\'';
}

bool isText(const TField* f) {
  const TFieldType t = f->DataType();
  return t == ftString || t == ftWideString || t == ftMemo;
}

}  // namespace

// The menu policy is looked at once, here. A header menu that belongs to someone else must be in
// place before the filter is made, or both will answer the same click.
TGridColumnFilter::TGridColumnFilter(QTableView* aGrid) : QObject(aGrid), FGrid(aGrid) {
  aGrid->setProperty(FilterProperty, QVariant::fromValue(static_cast<QObject*>(this)));
  QHeaderView* header = aGrid->horizontalHeader();
  // A grid without a header menu of its own gets the filter's.
  if (header->contextMenuPolicy() != Qt::CustomContextMenu) {
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, &TGridColumnFilter::showHeaderMenu);
  }
}

TGridColumnFilter* TGridColumnFilter::Of(const QTableView* aGrid) {
  if (!aGrid) return nullptr;
  return qobject_cast<TGridColumnFilter*>(aGrid->property(FilterProperty).value<QObject*>());
}

TDataSetModel* TGridColumnFilter::model() const {
  return FGrid ? qobject_cast<TDataSetModel*>(FGrid->model()) : nullptr;
}

TClientDataSet* TGridColumnFilter::DataSet() const {
  TDataSetModel* m = model();
  return m ? m->DataSet() : nullptr;
}

// FColumns never holds a column with an empty list: here such a list erases the entry, and
// SetLayoutText skips it. FilterText relies on this, as an empty list would yield "()". Values are
// compared in order, so the same values in another order count as a change.
void TGridColumnFilter::SetColumnValues(const QString& aFieldName, const QStringList& aValues) {
  const QString key = aFieldName.toUpper();
  auto it = FColumns.find(key);
  if (aValues.isEmpty()) {
    if (it == FColumns.end()) return;
    FColumns.erase(it);
  } else {
    if (it != FColumns.end() && it->second.second == aValues) return;
    FColumns[key] = {aFieldName, aValues};
  }
  emit FilterChanged();
}

QStringList TGridColumnFilter::ColumnValues(const QString& aFieldName) const {
  auto it = FColumns.find(aFieldName.toUpper());
  return it == FColumns.end() ? QStringList() : it->second.second;
}

void TGridColumnFilter::Clear() {
  if (FColumns.empty()) return;
  FColumns.clear();
  emit FilterChanged();
}

// A text field F_A keeping "" and "x" gives ([F_A] is null or [F_A] = '' or [F_A] = 'x'). The
// parentheses keep the "or" parts together when several columns are joined by "and". Columns come
// in the order of their upper-case names, not in grid order.
QString TGridColumnFilter::FilterText() const {
  TClientDataSet* ds = DataSet();
  QStringList parts;
  for (const auto& [key, column] : FColumns) {
    const QString& name = column.first;
    TField* f = ds ? ds->FindField(name) : nullptr;
    // A field that cannot be looked up counts as text. For other types a blank is tested by null
    // alone, since they have no empty string to compare with.
    const bool text = !f || isText(f);
    const QString operand = u'[' + name + u']';
    QStringList alternatives;
    for (const QString& v : column.second) {
      if (v.isEmpty())
        alternatives << (text ? QStringLiteral("%1 is null or %1 = ''").arg(operand) : operand + " is null");
      else
        alternatives << operand + " = " + quoted(v);
    }
    parts << u'(' + alternatives.join(QStringLiteral(" or ")) + u')';
  }
  return parts.join(QStringLiteral(" and "));
}

QStringList TGridColumnFilter::DistinctValues(const QString& aFieldName) const {
  TClientDataSet* ds = DataSet();
  if (!ds || !ds->Active() || !ds->FindField(aFieldName)) return {};
  TClientDataSet all;
  // The clone has a cursor of its own and drops the filter, so the walk neither moves the grid's
  // current row nor misses rows that are filtered out.
  all.CloneCursor(ds, true);
  TField* f = all.FindField(aFieldName);
  // The set sorts by character code, also for numbers: "10" comes before "9". Null and empty text
  // share the single blank entry.
  std::set<QString> values;
  bool blank = false;
  for (all.First(); !all.Eof(); all.Next()) {
    const QString v = f->IsNull() ? QString() : f->AsString();
    if (v.isEmpty())
      blank = true;
    else
      values.insert(v);
  }
  QStringList list;
  if (blank) list << QString();
  for (const QString& v : values) list << v;
  return list;
}

// Answers false for a column without a field and for a cancelled dialog; in both cases the filter
// stays as it was.
bool TGridColumnFilter::EditColumn(int aColumn) {
  TDataSetModel* m = model();
  TField* f = m ? m->FieldAt(aColumn) : nullptr;
  if (!f) return false;
  const QString name = f->FieldName();
  const QStringList kept = ColumnValues(name);
  QDialog dialog(FGrid);
  dialog.setObjectName(QStringLiteral("GridColumnFilterDialog"));
  dialog.setWindowTitle(QStringLiteral(u"过滤: ") + m->headerData(aColumn, Qt::Horizontal).toString());
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  list->setObjectName(QStringLiteral("lstValues"));
  const QStringList values = DistinctValues(name);
  for (const QString& v : values) {
    auto* item = new QListWidgetItem(v.isEmpty() ? BlankCaption : v, list);
    // The raw value travels with the item, because the caption of a blank is only a display text.
    // A kept value that no row carries any more gets no item, so confirming drops it.
    item->setData(Qt::UserRole, v);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(kept.contains(v) ? Qt::Checked : Qt::Unchecked);
  }
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(QStringLiteral(u"确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral(u"取消"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  QStringList ticked;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) ticked << list->item(i)->data(Qt::UserRole).toString();
  // Every value or none ticked: no condition on the column.
  if (ticked.size() == list->count()) ticked.clear();
  SetColumnValues(name, ticked);
  return true;
}

// A click beside the last column gives -1; the menu then offers only the clearing of the filter.
void TGridColumnFilter::AddMenuItems(QMenu* aMenu, int aColumn) {
  if (aColumn >= 0) aMenu->addAction(QStringLiteral(u"过滤..."), this, [this, aColumn] { EditColumn(aColumn); });
  QAction* clear = aMenu->addAction(QStringLiteral(u"清除过滤"), this, &TGridColumnFilter::Clear);
  clear->setEnabled(!FColumns.empty());
}

// popup returns at once, so the menu must outlive this call and is kept in FMenu. It is refilled
// each time, because its actions hold the clicked column and the enabled state of that moment.
void TGridColumnFilter::showHeaderMenu(const QPoint& aPos) {
  if (!FGrid) return;
  if (!FMenu) {
    FMenu = new QMenu(FGrid);
    FMenu->setObjectName(QStringLiteral("GridFilterMenu"));
  }
  FMenu->clear();
  AddMenuItems(FMenu, FGrid->horizontalHeader()->logicalIndexAt(aPos));
  FMenu->popup(FGrid->horizontalHeader()->mapToGlobal(aPos));
}

// Writes the field name as it was given, not the upper-case key, for example {"F_SHOPID":["01"]}.
// No condition gives an empty text instead of "{}".
QString TGridColumnFilter::LayoutText() const {
  QJsonObject o;
  for (const auto& [key, column] : FColumns) o.insert(column.first, QJsonArray::fromStringList(column.second));
  return FColumns.empty() ? QString() : QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Replaces the whole filter. Empty or malformed text parses to an empty object and so clears it.
// The new map is built aside and compared first, so reading back an unchanged layout emits
// nothing.
void TGridColumnFilter::SetLayoutText(const QString& aText) {
  std::map<QString, std::pair<QString, QStringList>> columns;
  const QJsonObject o = QJsonDocument::fromJson(aText.toUtf8()).object();
  for (auto it = o.begin(); it != o.end(); ++it) {
    QStringList values;
    for (const QJsonValue& v : it.value().toArray()) values << v.toString();
    if (!values.isEmpty()) columns[it.key().toUpper()] = {it.key(), values};
  }
  if (columns == FColumns) return;
  FColumns = std::move(columns);
  emit FilterChanged();
}

// An empty filter is written too, so that a cleared one replaces the text stored earlier.
void TGridColumnFilter::Store(TIniWriteBatch& aIni) const {
  aIni.WriteString(QStringLiteral("Filter"), QStringLiteral("Columns"), LayoutText());
}

void TGridColumnFilter::Store(TIniFile& aIni) const {
  aIni.WriteString(QStringLiteral("Filter"), QStringLiteral("Columns"), LayoutText());
}

void TGridColumnFilter::Load(const TIniFile& aIni) {
  SetLayoutText(aIni.ReadString(QStringLiteral("Filter"), QStringLiteral("Columns"), QString()));
}
