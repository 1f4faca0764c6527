// TDepoTForm "仓库管理": the depots of every shop in a read-only grid with
// the current depot's boxes above it; added with the next numeric id,
// deleted and saved in one delta.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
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
  // 编号 (typed only for a new depot), 名称, 店号 (right 113), 顺序, 是否可用.
  QLineEdit *edtID, *edtName, *edtOrder;
  QComboBox* cbbShop;
  QCheckBox* chkAvailable;
  QPushButton *bbtnAdd, *bbtnDelete, *bbtnSave, *bbtnRefresh, *bbtnCancel, *bbtnClose;

 private:
  // The boxes show the current row; a box the operator changes writes its field.
  void ShowRow();
  void WriteField(const QString& aField, const QString& aText);
  bool FShowing = false;
  std::unique_ptr<TClientDataSet> FRows;
  TDataSetModel* FModel;
};
