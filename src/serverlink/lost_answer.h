// After a save whose answer the link lost: whether the server holds what
// it saved, asked through one of the server's read methods.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/variant.h"

class TClientDataSet;

namespace LostAnswer {

// Whether the rows aRead answers pass aHolds (any row, without it); false
// when the server cannot be asked either.
bool Stored(const std::function<Variant()>& aRead, const std::function<bool(TClientDataSet&)>& aHolds = {});
// Whether they hold a row whose aField is aValue.
bool Stored(const std::function<Variant()>& aRead, const char* aField, const QString& aValue);
// Whether the rows aRead answers (a table's rows as the server holds them)
// hold what aDelta sent: its inserted rows, found by aKey; its modified
// rows with each changed field at the new value, compared as the delta's
// field kind (money as money, moments to the millisecond); none of its
// deleted rows. False when the delta tells nothing apart (no row inserted
// or deleted, no changed field the read answers), or when the server cannot
// be asked.
bool Holds(const std::function<Variant()>& aRead, const Variant& aDelta, const char* aKey = "F_ID");
// The texts of aField in aDelta's changed rows, before and after the
// change, each once (the bills a delta touches, to read them back).
QStringList Texts(const Variant& aDelta, const char* aField);
// Runs aSave. When the link loses its answer, a save the server holds
// (aStored, asked then) returns as done; any other raises the link's error
// again.
void Save(const std::function<void()>& aSave, const std::function<bool()>& aStored);

}  // namespace LostAnswer
