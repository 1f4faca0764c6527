// Small helpers of the shared dataset modules: persistent fields from a
// compact list, and tolerant reads of fields that a packet may not carry.
#pragma once
#include <QString>

#include "platform/field_text.h"
#include "platform/variant.h"

class TClientDataSet;
class TField;

// Adds persistent data fields to a closed dataset from a ";"-separated list
// of name:kind, kind one of s (text), i (integer), m (money), f (double),
// d (date and time), t (memo), b (bytes); a number after s gives the size
// ("F_ID:s10"), none leaves the text unbounded.
void AddDataFields(TClientDataSet* dataSet, const char* list);

// Whether the field holds the value 1 (a 0/1 flag; a Boolean counts when
// true); false for an absent field or null.
bool FieldIsOne(const TField* field);
// The value of resultField in the first row of dataSet whose keyField holds
// key; null when the dataset is closed, lacks a field or has no such row.
// The cursor does not move.
Variant LookupValue(TClientDataSet* dataSet, const QString& keyField, const Variant& key,
                    const QString& resultField);
// A text in single quotes, quotes inside doubled, for filter texts.
QString QuotedFilterText(const QString& text);
// Each text quoted so, joined with ",": for "in (...)" filter texts.
QString QuotedFilterList(const QStringList& texts);
