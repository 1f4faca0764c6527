// Edits of one record of an editor's dataset from its text boxes.
#pragma once
#include <QString>

class TClientDataSet;

// The text into the field, only when it changed (a browsed record is put
// into edit first); an empty text stores null.
void PutRecordText(TClientDataSet& aRecord, const char* aField, const QString& aText);
