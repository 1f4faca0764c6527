#include "reception/reception_grid.h"

#include <QHeaderView>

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
