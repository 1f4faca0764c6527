/*
 * Spreads payment rows over list columns named after the pay types. MissingPayTypes and
 * PayTypeFields let a caller rebuild the list with every column it needs before Spread fills it.
 * That order matters, because Spread drops an amount whose type has no column.
 */
#include "reports/engines/pay_type_rows.h"

#include "cards/card_dataset_fields.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

using namespace cardfields;

namespace pay_type_rows {

QStringList MissingPayTypes(TClientDataSet& aList, TClientDataSet& aRows, const char* aTypeField) {
  QStringList missing;
  for (aRows.First(); !aRows.Eof(); aRows.Next()) {
    const QString type = Text(&aRows, aTypeField);
    if (!type.isEmpty() && !aList.FindField(type) && !missing.contains(type, Qt::CaseInsensitive)) missing << type;
  }
  return missing;
}

QStringList PayTypeFields(const TClientDataSet& aList) {
  QStringList types;
  for (const TField* f : aList.FieldList())
    if (f->DataType() == ftCurrency && !f->FieldName().startsWith(QStringLiteral("F_"), Qt::CaseInsensitive))
      types << f->FieldName();
  return types;
}

void Spread(TClientDataSet& aList, TClientDataSet& aRows, const char* aKeyField, const char* aTypeField,
            const char* aMoneyField, const std::function<void()>& aFirst, const std::function<void()>& aFurther) {
  QString previous;
  bool any = false;
  for (aRows.First(); !aRows.Eof(); aRows.Next()) {
    const QString key = Text(&aRows, aKeyField);
    // Only the row before is compared, so a record whose rows are not adjacent gets two list rows;
    // any lets the very first row append even when its key is empty.
    if (!any || key != previous) {
      aList.Append();
      aFirst();
      previous = key;
      any = true;
    } else {
      // Edits the list row posted last, which is still the current one.
      aList.Edit();
      if (aFurther) aFurther();
    }
    const QString type = Text(&aRows, aTypeField);
    if (TField* t = type.isEmpty() ? nullptr : aList.FindField(type))
      t->SetValue(Variant(t->AsCurrency() + Money(&aRows, aMoneyField)));
    aList.Post();
  }
}

}  // namespace pay_type_rows
