#include "reception/reception_grid.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

#include "platform/client_data_set.h"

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

void TReceptionGrid::SetRowColor(std::function<int(TClientDataSet*, int)> aColor) {
  setItemDelegate(new TRowColorDelegate(FModel, std::move(aColor), this));
}
