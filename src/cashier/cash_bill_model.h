// TCashBillModel: the cashier's bill grid over cdsConsume. Only the goods,
// price and amount columns take edits, and those go through the window's
// checks (TCashForm::EditLineField); cells are coloured by the window's
// rules.
#pragma once
#include "foundation/data_set_model.h"

class TCashForm;

class TCashBillModel : public TDataSetModel {
  Q_OBJECT
 public:
  TCashBillModel(TCashForm* aForm, TClientDataSet* aDataSet, QObject* aParent);
  void SetEditable(bool aGoods, bool aPrice, bool aAmount);
  QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& aIndex) const override;
  bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole = Qt::EditRole) override;

 private:
  QString FieldNameAt(int aColumn) const;
  TCashForm* FForm;
  bool FGoods = true, FPrice = false, FAmount = false;
};
