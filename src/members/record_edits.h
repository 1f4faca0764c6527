// Reads and edits of one record of a dataset by field name.
#pragma once
#include <QString>

#include "platform/currency.h"

class TClientDataSet;

// The text into the field, only when it changed (a browsed record is put
// into edit first); an empty text stores null.
void PutRecordText(TClientDataSet& aRecord, const char* aField, const QString& aText);

// The field's text, empty when the dataset has no such field.
QString RecordText(TClientDataSet& aRecord, const char* aField);
// The field's money, 0 when it is missing or null.
Currency RecordMoney(TClientDataSet& aRecord, const char* aField);
