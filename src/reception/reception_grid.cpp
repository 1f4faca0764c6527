#include "reception/reception_grid.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"

#include "foundation/data_set_model.h"

TReceptionGrid::TReceptionGrid(const QString& aName, TClientDataSet* aDataSet, QWidget* aParent)
    : QTableView(aParent), FModel(new TDataSetModel(aDataSet, this)) {
  setObjectName(aName);
  FModel->SetReadOnly(true);
  setModel(FModel);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  verticalHeader()->setVisible(false);
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& index) { FModel->SetCurrentRow(index.row()); });
  // Whether the window reloads the grid or the model follows its dataset,
  // the operator's widths, order and hidden columns stay over the same
  // fields.
  connect(FModel, &QAbstractItemModel::modelAboutToBeReset, this,
          [this] { FKeptHeader = ShowsTheSameFields() ? horizontalHeader()->saveState() : QByteArray(); });
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] {
    if (!FKeptHeader.isEmpty()) horizontalHeader()->restoreState(FKeptHeader);
    FKeptHeader.clear();
  });
}

// The dataset's visible fields are the columns shown (compared by pointer;
// a field may be gone).
bool TReceptionGrid::ShowsTheSameFields() const {
  TClientDataSet* ds = FModel->DataSet();
  if (ds == nullptr || FModel->columnCount() == 0) return false;
  int col = 0;
  for (TField* f : ds->FieldList()) {
    if (!f->Visible) continue;
    if (col >= FModel->columnCount() || FModel->FieldAt(col) != f) return false;
    ++col;
  }
  return col == FModel->columnCount();
}

void TReceptionGrid::Reload() { FModel->Refresh(); }

namespace {

class TRowColorDelegate : public QStyledItemDelegate {
 public:
  TRowColorDelegate(TDataSetModel* model, std::function<int(TClientDataSet*, int)> color, QObject* parent)
      : QStyledItemDelegate(parent), FModel(model), FColor(std::move(color)) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    TClientDataSet* ds = FModel->DataSet();
    if (ds == nullptr || !ds->Active()) return;
    const int c = FColor(ds, index.row());
    if (c < 0) return;
    option->backgroundBrush = QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    option->palette.setColor(QPalette::Text, Qt::black);
  }

 private:
  TDataSetModel* FModel;
  std::function<int(TClientDataSet*, int)> FColor;
};

}  // namespace

void SetGridRowColor(QTableView* aGrid, TDataSetModel* aModel, std::function<int(TClientDataSet*, int)> aColor) {
  aGrid->setItemDelegate(new TRowColorDelegate(aModel, std::move(aColor), aGrid));
}

void TReceptionGrid::SetRowColor(std::function<int(TClientDataSet*, int)> aColor) {
  SetGridRowColor(this, FModel, std::move(aColor));
}

void TGridLayout::Read(const QString& aIniPath) {
  FColumns.clear();
  if (!QFileInfo::exists(aIniPath)) return;
  TIniFile ini(aIniPath);
  for (const QString& field : ini.ReadSections()) {
    TColumn c;
    c.Index = ini.ReadInteger(field, QStringLiteral("Index"), 0);
    c.Width = ini.ReadInteger(field, QStringLiteral("Width"), 0);
    c.Visible = ini.ReadBool(field, QStringLiteral("Visible"), true);
    FColumns.insert(field, c);
  }
}

void TGridLayout::Write(const QString& aIniPath) const {
  if (FColumns.isEmpty()) return;
  QDir().mkpath(QFileInfo(aIniPath).absolutePath());
  TIniWriteBatch ini(aIniPath);
  Write(ini);
  ini.Commit();
}

void TGridLayout::Write(TIniWriteBatch& aIni) const {
  for (auto it = FColumns.begin(); it != FColumns.end(); ++it) {
    aIni.WriteInteger(it.key(), QStringLiteral("Index"), it->Index);
    aIni.WriteInteger(it.key(), QStringLiteral("Width"), it->Width);
    aIni.WriteBool(it.key(), QStringLiteral("Visible"), it->Visible);
  }
}

void WidenColumnsToContents(QTableView* aGrid, int aCap) {
  QHeaderView* header = aGrid->horizontalHeader();
  for (int col = 0; col < header->count(); ++col) {
    if (header->isSectionHidden(col)) continue;
    const int need = std::min(
        std::max(header->sectionSizeHint(col), static_cast<QAbstractItemView*>(aGrid)->sizeHintForColumn(col)), aCap);
    if (header->sectionSize(col) < need) header->resizeSection(col, need);
  }
}

void TGridLayout::Take(QTableView* aGrid, TDataSetModel* aModel) {
  QHeaderView* header = aGrid->horizontalHeader();
  for (int col = 0; col < aModel->columnCount(); ++col) {
    TField* f = aModel->FieldAt(col);
    if (f == nullptr) continue;
    TColumn c;
    c.Index = header->visualIndex(col);
    c.Width = header->sectionSize(col);
    c.Visible = !header->isSectionHidden(col);
    FColumns.insert(f->FieldName(), c);
  }
}

void TGridLayout::Apply(QTableView* aGrid, TDataSetModel* aModel) const {
  QHeaderView* header = aGrid->horizontalHeader();
  std::vector<std::pair<int, int>> places;  // (place, column)
  for (int col = 0; col < aModel->columnCount(); ++col) {
    TField* f = aModel->FieldAt(col);
    if (f == nullptr || !FColumns.contains(f->FieldName())) continue;
    const TColumn& c = FColumns[f->FieldName()];
    if (c.Width > 0) header->resizeSection(col, c.Width);
    header->setSectionHidden(col, !c.Visible);
    places.emplace_back(c.Index, col);
  }
  std::sort(places.begin(), places.end());
  for (const auto& [place, col] : places)
    if (place >= 0 && place < header->count()) header->moveSection(header->visualIndex(col), place);
}
