#include "cashier/cash_bill_model.h"

#include <QColor>

#include "cashier/cash_form.h"
#include "platform/field.h"

namespace {
QColor Bgr(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
}  // namespace

TCashBillModel::TCashBillModel(TCashForm* aForm, TClientDataSet* aDataSet, QObject* aParent)
    : TDataSetModel(aDataSet, aParent), FForm(aForm) {}

void TCashBillModel::SetEditable(bool aGoods, bool aPrice, bool aAmount) {
  FGoods = aGoods;
  FPrice = aPrice;
  FAmount = aAmount;
}

QString TCashBillModel::FieldNameAt(int aColumn) const {
  TField* f = FieldAt(aColumn);
  return f ? f->FieldName().toUpper() : QString();
}

QVariant TCashBillModel::data(const QModelIndex& aIndex, int aRole) const {
  if (aIndex.isValid() && (aRole == Qt::BackgroundRole || aRole == Qt::ForegroundRole)) {
    const auto [back, text] = FForm->LineColours(aIndex.row(), FieldNameAt(aIndex.column()));
    const int c = aRole == Qt::BackgroundRole ? back : text;
    return c < 0 ? QVariant() : QVariant(Bgr(c));
  }
  if (aIndex.isValid() && aRole == Qt::ToolTipRole && FieldNameAt(aIndex.column()) == u"F_TICKETMONEY" &&
      aIndex.row() == CurrentRow())
    return FForm->TicketHint();
  return TDataSetModel::data(aIndex, aRole);
}

Qt::ItemFlags TCashBillModel::flags(const QModelIndex& aIndex) const {
  Qt::ItemFlags f = TDataSetModel::flags(aIndex) & ~Qt::ItemIsEditable;
  const QString name = FieldNameAt(aIndex.column());
  if ((name == u"F_GOODSID" && FGoods) || (name == u"F_PRICE" && FPrice) || (name == u"F_AMOUNT" && FAmount))
    f |= Qt::ItemIsEditable;
  return f | Qt::ItemIsDropEnabled;
}

bool TCashBillModel::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole) {
  if (aRole != Qt::EditRole || !aIndex.isValid()) return false;
  const QString name = FieldNameAt(aIndex.column());
  if (name != u"F_GOODSID" && name != u"F_PRICE" && name != u"F_AMOUNT") return false;
  if (!SetCurrentRow(aIndex.row())) return false;
  const bool ok = FForm->EditLineField(name, aValue.toString());
  emit dataChanged(index(aIndex.row(), 0), index(aIndex.row(), columnCount() - 1));
  return ok;
}
