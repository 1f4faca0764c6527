// TCashBillModel: the cashier's bill grid over cdsConsume. Only the goods,
// price and amount columns take edits, and those go through the window's
// checks (TCashForm::EditLineField); cells are coloured by the window's
// rules.
#pragma once
#include "checkout/cash_form_options.h"
#include "foundation/data_set_model.h"

#include <QHash>
#include <QStringList>

class QTableView;
class TCashForm;

// The columns of the cashier's bill grid, "F_NAME=名称" in the order shown,
// and the caption of one of them (the name itself when it is not listed).
const QStringList& CashBillColumns();
QString CashBillCaption(const QString& aFieldName);

// A grid of the cashier over a shared dataset: only the listed fields show,
// in the listed order and under the listed captions (the shared fields
// themselves are left as other windows see them).
class TCashListModel : public TDataSetModel {
  Q_OBJECT
 public:
  TCashListModel(TClientDataSet* aDataSet, QObject* aParent) : TDataSetModel(aDataSet, aParent) {}
  // "F_NAME=名称" pairs in the order to show.
  void SetColumns(const QStringList& aColumns);
  // Hides and orders the view's columns after the model was refreshed: the
  // stored layout first (its order, widths and hidden columns), then the
  // listed fields it does not name.
  void Arrange(QTableView* aView) const;
  void SetLayout(const QList<TCashColumnLayout>& aLayout) { FLayout = aLayout; }
  // The listed fields' columns as the view shows them now.
  QList<TCashColumnLayout> CurrentLayout(const QTableView* aView) const;
  QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;

 protected:
  QString FieldNameAt(int aColumn) const;

 private:
  QStringList FOrder;             // upper-case field names
  QHash<QString, QString> FCaptions;
  QList<TCashColumnLayout> FLayout;
};

class TCashBillModel : public TCashListModel {
  Q_OBJECT
 public:
  TCashBillModel(TCashForm* aForm, TClientDataSet* aDataSet, QObject* aParent);
  void SetEditable(bool aGoods, bool aPrice, bool aAmount);
  QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& aIndex) const override;
  bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole = Qt::EditRole) override;

 private:
  TCashForm* FForm;
  bool FGoods = true, FPrice = false, FAmount = false;
};
