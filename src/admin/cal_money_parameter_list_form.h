// TCalMoneyParameterLisTForm ("阶梯提成参数列表"): the parameter rows the
// calculation scripts read and fill, common to all shops. New rows carry
// temporary ids from -1000 until the save numbers them (kind 72).
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class TClientDataSet;
class TDataSetModel;

class TCalMoneyParameterLisTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCalMoneyParameterLisTForm(QWidget* aOwner = nullptr);
  ~TCalMoneyParameterLisTForm() override;

  TClientDataSet* Data() const { return FData.get(); }
  void LoadData();
  void AppendRow();   // 新  增 (right 187)
  void DeleteRow();   // 删  除 (right 190; refused: every unsaved change undone)
  void Save();

  QTableView* grdParameters = nullptr;
  QLabel* lblCount = nullptr;
  QLineEdit* edtDisplayName = nullptr;
  QLineEdit* edtVarName = nullptr;
  QLineEdit* edtRemark = nullptr;
  QComboBox* cbbVarType = nullptr;
  QLineEdit* edtLinkField = nullptr;
  QCheckBox* chkIsResult = nullptr;
  QCheckBox* chkIsView = nullptr;
  QPushButton* btnAppend = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* bbtnSave = nullptr;
  QPushButton* btnRefresh = nullptr;
  QPushButton* btnReturn = nullptr;
  QWidget* pnlHint = nullptr;

 protected:
  bool eventFilter(QObject* aObject, QEvent* aEvent) override;

 private:
  void ShowRow();
  void FieldFromControl(const QString& aField, const QVariant& aValue);
  bool TryEdit();
  void UpdateCount();

  std::unique_ptr<TClientDataSet> FData;
  TDataSetModel* FModel = nullptr;
  int FNextID = -1000;
  bool FShowing = false;
};
