// TDepoTForm "仓库管理": the depots of every shop, added with the next
// numeric id, deleted and saved in one delta.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TDepoTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDepoTForm(QWidget* aOwner = nullptr);
  ~TDepoTForm() override;
  void Refresh();
  // A row with the next numeric id, this shop, order 999, usable.
  void Add();
  void Delete();
  void Cancel();
  // False after the server's refusal, which keeps the unsaved rows.
  bool Save();

  TClientDataSet* cdsDepot() const { return FRows.get(); }
  QTableView* grdDepot;
  QPushButton *bbtnAdd, *bbtnDelete, *bbtnSave, *bbtnRefresh, *bbtnCancel, *bbtnClose;

 private:
  void LockID(bool aLocked);
  std::unique_ptr<TClientDataSet> FRows;
  TDataSetModel* FModel;
};
