#include "foundation/data_set_model.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <memory>

#include "foundation/base_form.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/message_box_host.h"

namespace {

bool isNumeric(TFieldType t) {
  switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftAutoInc:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
      return true;
    default:
      return false;
  }
}

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

// Why a typed text was refused: a text the field's type cannot take, or a
// whole number out of its range, in the program's words; any other reason
// (the dataset's own checks) as it was raised.
QString refusalText(const TField* f, const QString& text, const std::exception& e) {
  const bool conversion = dynamic_cast<const EConvertError*>(&e) != nullptr;
  const QString typed = QLatin1Char('"') + text + QLatin1Char('"');
  switch (f->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftAutoInc:
      if (conversion) return typed + QStringLiteral(u"不是有效的整数,请重新输入!");
      if (errorText(e).contains(QStringLiteral("The allowed range is")))
        return typed + QStringLiteral(u"超出了允许的范围,请重新输入!");
      break;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
      if (conversion) return typed + QStringLiteral(u"不是有效的数值,请重新输入!");
      break;
    case ftDate:
      if (conversion) return typed + QStringLiteral(u"不是有效的日期,请重新输入!");
      break;
    case ftTime:
      if (conversion) return typed + QStringLiteral(u"不是有效的时间,请重新输入!");
      break;
    case ftDateTime:
      if (conversion) return typed + QStringLiteral(u"不是有效的日期时间,请重新输入!");
      break;
    default:
      break;
  }
  return errorText(e);
}

}  // namespace

TDataSetModel::TDataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

TDataSetModel::TDataSetModel(TClientDataSet* dataSet, QObject* parent) : QAbstractTableModel(parent) {
  SetDataSet(dataSet);
}

TDataSetModel::~TDataSetModel() { detach(); }

void TDataSetModel::SetDataSet(TClientDataSet* dataSet) {
  if (dataSet == FDataSet) return;
  beginResetModel();
  detach();
  FDataSet = dataSet;
  attach();
  rebuild();
  endResetModel();
  emit currentRowChanged(FCurrentRow);
}

void TDataSetModel::attach() {
  if (!FDataSet) return;
  FListener =
      FDataSet->AddListener([this](TDataEvent event, TField* field) { onDataEvent(int(event), field); });
}

void TDataSetModel::detach() {
  if (FDataSet && FListener >= 0) FDataSet->RemoveListener(FListener);
  FListener = -1;
  FDataSet = nullptr;
}

void TDataSetModel::SetReadOnly(bool readOnly) {
  if (readOnly == FReadOnly) return;
  FReadOnly = readOnly;
  if (rowCount() > 0 && !FColumns.empty())
    emit dataChanged(index(0, 0), index(rowCount() - 1, int(FColumns.size()) - 1));
}

void TDataSetModel::rebuild() {
  FColumns = visibleFields();
  FFieldListVersion = FDataSet ? FDataSet->FieldListVersion() : -1;
  FColumnNames.clear();
  for (const TField* f : FColumns) FColumnNames << f->FieldName();
  FRowCount = 0;
  FInserting = false;
  FCurrentRow = -1;
  if (!FDataSet || !FDataSet->Active()) return;
  FRowCount = FDataSet->RecordCount();
  FInserting = FDataSet->State() == dsInsert;
  FCurrentRow = CurrentRow();
}

void TDataSetModel::Refresh() {
  beginResetModel();
  rebuild();
  endResetModel();
  emit currentRowChanged(FCurrentRow);
}

std::vector<TField*> TDataSetModel::visibleFields() const {
  std::vector<TField*> fields;
  if (!FDataSet) return fields;
  if (!FShownColumns.empty()) {
    for (const auto& c : FShownColumns)
      if (TField* f = FDataSet->FindField(c.first)) fields.push_back(f);
    return fields;
  }
  for (TField* f : FDataSet->FieldList())
    if (f->Visible) fields.push_back(f);
  return fields;
}

void TDataSetModel::SetColumns(const std::vector<std::pair<QString, QString>>& aColumns) {
  FShownColumns = aColumns;
  Refresh();
}

void TDataSetModel::SetColumnTitle(const QString& aField, const QString& aTitle) {
  for (auto& c : FShownColumns)
    if (c.first.compare(aField, Qt::CaseInsensitive) == 0 && c.second != aTitle) {
      c.second = aTitle;
      if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
}

void TDataSetModel::onDataEvent(int event, TField*) {
  const int rows = FDataSet->Active() ? FDataSet->RecordCount() : 0;
  const bool inserting = FDataSet->State() == dsInsert;
  if (event == deActiveChanged || rows != FRowCount || inserting != FInserting ||
      (event == deDataSetChange && (FDataSet->EndingControlsOff() || visibleFields() != FColumns))) {
    // Opened or closed, a row came or went (an insert, a delete, a post
    // that leaves the filter), other fields (a reload), or whatever a
    // burst of changes with the controls off did: built anew once.
    Refresh();
    return;
  }
  if (event != deDataSetScroll && rowCount() > 0 && !FColumns.empty()) {
    // Values, order or filter changed with the rows as many as before; the
    // view repaints only what it shows.
    emit dataChanged(index(0, 0), index(rowCount() - 1, int(FColumns.size()) - 1));
    if (event == deDataSetChange) emit headerDataChanged(Qt::Horizontal, 0, int(FColumns.size()) - 1);
  }
  const int current = CurrentRow();
  if (current != FCurrentRow) {
    FCurrentRow = current;
    emit currentRowChanged(current);
  }
}

// A dataset made anew with its notices held back (controls off) keeps the
// model's columns until it tells: until then they are none, not the
// fields it freed.
TField* TDataSetModel::FieldAt(int column) const {
  if (!FDataSet || FDataSet->FieldListVersion() != FFieldListVersion) return nullptr;
  return column >= 0 && size_t(column) < FColumns.size() ? FColumns[size_t(column)] : nullptr;
}

int TDataSetModel::ColumnOf(const TField* field) const {
  for (size_t i = 0; i < FColumns.size(); ++i)
    if (FColumns[i] == field) return int(i);
  return -1;
}

int TDataSetModel::ColumnOf(const QString& fieldName) const {
  for (qsizetype i = 0; i < FColumnNames.size(); ++i)
    if (FColumnNames[i].compare(fieldName, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

QString TDataSetModel::FieldNameAt(int column) const {
  return column >= 0 && column < FColumnNames.size() ? FColumnNames[column] : QString();
}

int TDataSetModel::CurrentRow() const {
  if (!FDataSet || !FDataSet->Active()) return -1;
  if (FDataSet->State() == dsInsert) return FRowCount;  // the pending row, shown last
  const int recNo = FDataSet->RecNo();
  return recNo > 0 ? recNo - 1 : -1;
}

bool TDataSetModel::SetCurrentRow(int row) {
  if (!FDataSet || !FDataSet->Active() || row < 0 || row >= rowCount()) return false;
  if (row == CurrentRow()) return true;
  try {
    FDataSet->SetRecNo(row + 1);
  } catch (const std::exception& e) {
    showError(errorText(e));
    return false;
  }
  return CurrentRow() == row;
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FRowCount + (FInserting ? 1 : 0);
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(FColumns.size());
}

void TDataSetModel::SetCheckBoxFields(const QStringList& names) {
  FCheckBoxFields.clear();
  for (const QString& n : names) FCheckBoxFields.insert(n.toUpper());
  if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TDataSetModel::SetEditableFields(const QStringList& names) {
  FEditableFields.clear();
  for (const QString& n : names) FEditableFields.insert(n.toUpper());
  if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool TDataSetModel::isCheckBox(const TField* f) const {
  return f && !FCheckBoxFields.isEmpty() && FCheckBoxFields.contains(f->FieldName().toUpper());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  TField* f = FieldAt(index.column());
  if (!f) return {};
  try {
    if (isCheckBox(f)) {
      if (role == Qt::DisplayRole || role == Qt::EditRole) return QString();
      if (role != Qt::CheckStateRole) return {};
      const Variant v = index.row() == CurrentRow() ? f->AsVariant() : FDataSet->ValueAt(index.row(), f->Index());
      return int(!v.isNull() && v.toString(true) == QStringLiteral("1") ? Qt::Checked : Qt::Unchecked);
    }
    switch (role) {
      case Qt::DisplayRole:
        // The current row through the field, so that a pending edit shows.
        if (index.row() == CurrentRow()) return f->DisplayText();
        return FDataSet->DisplayTextAt(index.row(), f->Index());
      case Qt::EditRole:
        if (index.row() == CurrentRow()) return f->Text();
        return FDataSet->ValueAt(index.row(), f->Index()).toString(true);
      case Qt::TextAlignmentRole:
        return int((isNumeric(f->DataType()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
      default:
        return {};
    }
  } catch (const std::exception&) {
    return {};
  }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
    TField* f = FieldAt(section);
    if (!f) return {};
    for (const auto& c : FShownColumns)
      if (c.first.compare(f->FieldName(), Qt::CaseInsensitive) == 0) return c.second;
    return f->DisplayLabel();
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  TField* f = FieldAt(index.column());
  if (f && FDataSet && !FReadOnly && !FDataSet->ReadOnly && !f->ReadOnly && f->FieldKind() == fkData &&
      f->DataType() != ftBlob && (FEditableFields.isEmpty() || FEditableFields.contains(f->FieldName().toUpper())))
    result |= isCheckBox(f) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  return result;
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  TField* f = FieldAt(index.column());
  const bool check = isCheckBox(f);
  if (check ? role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable)
            : role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
    return false;
  const QString text = check ? (value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0")) : value.toString();
  if (!SetCurrentRow(index.row())) return false;
  // A row the window is editing already stays in its hands: only the
  // field changes, the window posts. A row in browse mode is edited and
  // posted here, and the edit cancelled when the post is refused.
  const bool ownEdit = FDataSet->State() == dsBrowse;
  try {
    if (ownEdit) FDataSet->Edit();
    f->SetText(text);
    if (ownEdit) FDataSet->Post();
  } catch (const std::exception& e) {
    if (ownEdit && (FDataSet->State() == dsEdit || FDataSet->State() == dsInsert)) {
      try {
        FDataSet->Cancel();
      } catch (const std::exception&) {
      }
    }
    showError(refusalText(f, text, e));
    return false;
  }
  return true;
}

void TDataSetModel::showError(const QString& message) const {
  TMessageBoxHost::Current().MessageBox(nullptr, message, QGuiApplication::applicationDisplayName(),
                                        MB::OK | MB::ICONERROR);
}

// ---- TDataSetSelectionSync ----

TDataSetSelectionSync::TDataSetSelectionSync(QAbstractItemView* view, TDataSetModel* model)
    : QObject(view), FView(view), FModel(model) {
  if (view->model() != model) view->setModel(model);
  connect(model, &TDataSetModel::currentRowChanged, this, &TDataSetSelectionSync::showDataSetRow);
  connect(model, &QAbstractItemModel::modelReset, this, &TDataSetSelectionSync::showDataSetRow);
  connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) { viewCurrentChanged(current); });
  showDataSetRow();
}

void TDataSetSelectionSync::showDataSetRow() {
  if (FBusy || !FView || !FModel) return;
  QItemSelectionModel* sel = FView->selectionModel();
  if (!sel) return;
  const int row = FModel->CurrentRow();
  const QModelIndex current = sel->currentIndex();
  if (row < 0 || FModel->columnCount() == 0) return;
  if (current.isValid() && current.row() == row) return;
  FBusy = true;
  const int column = current.isValid() ? current.column() : 0;
  FView->setCurrentIndex(FModel->index(row, column));
  FBusy = false;
}

void TDataSetSelectionSync::viewCurrentChanged(const QModelIndex& current) {
  if (FBusy || !FModel || !current.isValid() || current.row() == FModel->CurrentRow()) return;
  FBusy = true;
  FModel->SetCurrentRow(current.row());
  FBusy = false;
  // Refused, or moved elsewhere by the dataset's own handlers: the view
  // follows the dataset.
  showDataSetRow();
}

// The columns are taken as they change: before a reset the model's old
// fields may be gone already.
void KeepGridColumns(QTableView* aGrid, TDataSetModel* aModel) {
  struct TKept {
    QStringList titles;
    QByteArray header;
  };
  auto kept = std::make_shared<TKept>();
  const auto titles = [aModel] {
    QStringList t;
    for (int c = 0; c < aModel->columnCount(); ++c) t << aModel->headerData(c, Qt::Horizontal).toString();
    return t;
  };
  const auto keep = [aGrid, kept, titles] {
    if (QStringList now = titles(); !now.isEmpty()) *kept = {std::move(now), aGrid->horizontalHeader()->saveState()};
  };
  const auto fitMoments = [aGrid, aModel] {
    const int moment = MomentWidth(aGrid), day = DayWidth(aGrid);
    for (int c = 0; c < aModel->columnCount(); ++c) {
      const TField* f = aModel->FieldAt(c);
      const int width = !f ? 0 : f->DataType() == ftDateTime ? moment : f->DataType() == ftDate ? day : 0;
      if (width > aGrid->columnWidth(c)) aGrid->setColumnWidth(c, width);
    }
  };
  QObject::connect(aGrid->horizontalHeader(), &QHeaderView::sectionResized, aGrid, keep);
  QObject::connect(aGrid->horizontalHeader(), &QHeaderView::sectionMoved, aGrid, keep);
  QObject::connect(aModel, &QAbstractItemModel::modelReset, aGrid, [aGrid, aModel, kept, titles, keep, fitMoments] {
    if (aModel->columnCount() == 0) return;  // closed on the way to being read again
    if (titles() == kept->titles)
      aGrid->horizontalHeader()->restoreState(kept->header);
    else
      fitMoments();
    keep();
  });
  fitMoments();
}

namespace {

// Keeps the frozen view over the grid's left columns.
class TFrozenColumns : public QObject {
 public:
  TFrozenColumns(QTableView* aGrid, QTableView* aView, int aCount) : QObject(aGrid), FGrid(aGrid), FView(aView), FCount(aCount) {
    aGrid->installEventFilter(this);
  }
  void Columns() {
    for (int c = 0; c < FView->model()->columnCount(); ++c) {
      FView->setColumnHidden(c, c >= FCount || FGrid->isColumnHidden(c));
      if (c < FCount) FView->setColumnWidth(c, FGrid->columnWidth(c));
    }
    Place();
  }
  void Place() {
    int width = 0;
    for (int c = 0; c < FCount && c < FGrid->model()->columnCount(); ++c)
      if (!FGrid->isColumnHidden(c)) width += FGrid->columnWidth(c);
    const int left = FGrid->frameWidth() + (FGrid->verticalHeader()->isVisible() ? FGrid->verticalHeader()->width() : 0);
    FView->setGeometry(left, FGrid->frameWidth(), width,
                       FGrid->viewport()->height() + (FGrid->horizontalHeader()->isVisible() ? FGrid->horizontalHeader()->height() : 0));
  }

 protected:
  bool eventFilter(QObject* aObject, QEvent* aEvent) override {
    if (aObject == FGrid && (aEvent->type() == QEvent::Resize || aEvent->type() == QEvent::Show ||
                             aEvent->type() == QEvent::LayoutRequest))
      Place();
    return false;
  }

 private:
  QTableView *FGrid, *FView;
  int FCount;
};

}  // namespace

QTableView* FreezeLeadingColumns(QTableView* aGrid, int aCount) {
  auto* view = new QTableView(aGrid);
  view->setObjectName(aGrid->objectName() + QStringLiteral("Frozen"));
  view->setModel(aGrid->model());
  view->setSelectionModel(aGrid->selectionModel());
  view->setItemDelegate(aGrid->itemDelegate());
  view->setSelectionBehavior(aGrid->selectionBehavior());
  view->setSelectionMode(aGrid->selectionMode());
  view->setEditTriggers(aGrid->editTriggers());
  view->setFocusPolicy(Qt::NoFocus);
  view->setFrameShape(QFrame::NoFrame);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(aGrid->verticalHeader()->defaultSectionSize());
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollMode(aGrid->verticalScrollMode());
  // The other columns slide under the frozen ones, so each can be reached.
  aGrid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  aGrid->viewport()->stackUnder(view);
  auto* keeper = new TFrozenColumns(aGrid, view, aCount);
  QObject::connect(aGrid->horizontalHeader(), &QHeaderView::sectionResized, keeper, [keeper](int, int, int) { keeper->Columns(); });
  QObject::connect(aGrid->verticalHeader(), &QHeaderView::sectionResized, view,
                   [view](int aRow, int, int aHeight) { view->setRowHeight(aRow, aHeight); });
  QObject::connect(aGrid->verticalScrollBar(), &QAbstractSlider::valueChanged, view->verticalScrollBar(), &QAbstractSlider::setValue);
  QObject::connect(view->verticalScrollBar(), &QAbstractSlider::valueChanged, aGrid->verticalScrollBar(), &QAbstractSlider::setValue);
  QObject::connect(view, &QAbstractItemView::doubleClicked, aGrid, &QAbstractItemView::doubleClicked);
  QObject::connect(view, &QAbstractItemView::clicked, aGrid, &QAbstractItemView::clicked);
  QObject::connect(aGrid->model(), &QAbstractItemModel::modelReset, keeper, [keeper] { keeper->Columns(); });
  QObject::connect(aGrid->model(), &QAbstractItemModel::layoutChanged, keeper, [keeper] { keeper->Columns(); });
  QObject::connect(aGrid->model(), &QAbstractItemModel::columnsInserted, keeper, [keeper] { keeper->Columns(); });
  keeper->Columns();
  view->show();
  return view;
}
