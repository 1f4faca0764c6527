// The detail rows of a set-up record (a card type's items, a packet's goods,
// a room type's segments) as the record's save prepares them.
#pragma once
#include <QString>

class TClientDataSet;

// The current row is dropped when its aField is blank: cancelled while it
// is being inserted, deleted otherwise.
void DropBlankDetailRow(TClientDataSet* aRows, const QString& aField);
// aField of every row that holds another value is set to aKey.
void StampDetailKey(TClientDataSet* aRows, const QString& aField, const QString& aKey);
