// After a save whose answer the link lost: whether the server holds what
// it saved, asked through one of the server's read methods.
#pragma once
#include <QString>
#include <functional>

#include "platform/variant.h"

class TClientDataSet;

namespace LostAnswer {

// Whether the rows aRead answers pass aHolds (any row, without it); false
// when the server cannot be asked either.
bool Stored(const std::function<Variant()>& aRead, const std::function<bool(TClientDataSet&)>& aHolds = {});
// Whether they hold a row whose aField is aValue.
bool Stored(const std::function<Variant()>& aRead, const char* aField, const QString& aValue);
// Runs aSave. When the link loses its answer, a save the server holds
// (aStored, asked then) returns as done; any other raises the link's error
// again.
void Save(const std::function<void()>& aSave, const std::function<bool()>& aStored);

}  // namespace LostAnswer
