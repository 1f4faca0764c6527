// A read-only grid over a dataset for the reception windows: a table view
// with its model and the cursor kept in step. The dataset must outlive the
// grid: a window that owns its datasets deletes its grids first.
#pragma once
#include <QTableView>

class TClientDataSet;
class TDataSetModel;

class TReceptionGrid : public QTableView {
 public:
  TReceptionGrid(const QString& aName, TClientDataSet* aDataSet, QWidget* aParent);
  TDataSetModel* Model() const { return FModel; }
  // After the dataset was reloaded or its fields changed.
  void Reload();

 private:
  TDataSetModel* FModel;
};
