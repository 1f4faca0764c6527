// Journals with one column per pay type: the server's rows (one per record
// and payment, the rows of a record adjacent) spread into one list row per
// record.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class TClientDataSet;

namespace pay_type_rows {

// The pay types named in aRows' aTypeField that aList has no field for.
QStringList MissingPayTypes(TClientDataSet& aList, TClientDataSet& aRows, const char* aTypeField);
// aList's pay-type fields: its money fields whose names do not start "F_".
QStringList PayTypeFields(const TClientDataSet& aList);
// The rows spread: a record's first row appends a list row that aFirst
// fills from aRows' current row, a further one edits it (aFurther, when
// given); the row's aMoneyField is added to the list field named by its
// aTypeField, so two payments of one type add up.
void Spread(TClientDataSet& aList, TClientDataSet& aRows, const char* aKeyField, const char* aTypeField,
            const char* aMoneyField, const std::function<void()>& aFirst, const std::function<void()>& aFurther = {});

}  // namespace pay_type_rows
