// Small routines the goods windows share.
#pragma once
#include "platform/field.h"
#include "platform/variant.h"

// Writes a value into a field the grid shows read-only.
inline void WriteLockedField(TField* aField, const Variant& aValue) {
  const bool locked = aField->ReadOnly;
  aField->ReadOnly = false;
  aField->SetAsVariant(aValue);
  aField->ReadOnly = locked;
}
