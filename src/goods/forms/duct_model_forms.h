// The commission templates: the list TDuctModelBrowseoForm ("提成模板管理",
// also the goods editor's chooser) and the editor TDuctModelEdiTForm.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TDuctModelEditor;

class TDuctModelBrowseoForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDuctModelBrowseoForm(QWidget* aOwner = nullptr);
  ~TDuctModelBrowseoForm() override;
  // Choosing mode: "选择(&S)" enabled, caption "选择提成方式".
  void SetSelect();
  // The chosen template's id (cdsDuctModel's f_autoid), 0 when none.
  int SelectedID() const;
  void Reload();
  void ToggleDefine();

  TClientDataSet* cdsDuctModel() const;
  QTableView *grdModel, *grdRows;
  QPushButton *bbtnAdd, *bbtnEdit, *bbtnDelete, *bbtnSelect, *bbtnRefresh, *bbtnClose;

 private:
  void Open(int aID);
  void ShowRows();
  std::unique_ptr<TClientDataSet> FModels, FRows;
  TDataSetModel *FModelModel, *FRowModel;
  bool FSelect = false;
};

class TDuctModelEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDuctModelEdiTForm(QWidget* aOwner = nullptr);
  ~TDuctModelEdiTForm() override;
  void SetFID(int aID);
  TDuctModelEditor& Editor() { return *FEditor; }
  void NameLeft();
  void Save();

  QLineEdit* edtName;
  QTableView* grdRows;
  QPushButton *bbtnAdd, *bbtnSave, *bbtnClose;

 private:
  std::unique_ptr<TClientDataSet> FHeadShips;  // the job titles of the rotation queue
  std::unique_ptr<TDuctModelEditor> FEditor;
  TDataSetModel* FModel;
};
