/*
 * Hides every field before showing the labelled ones, so no column visible earlier lingers; labels
 * are read as UTF-8, field names as Latin-1.
 */
#include "rotation/shown_fields.h"

#include <QString>

#include "platform/client_data_set.h"
#include "platform/field.h"

void ShowOnlyFields(TClientDataSet& aData, std::span<const TFieldLabel> aLabels) {
  for (TField* f : aData.FieldList()) f->Visible = false;
  for (const auto& [name, label] : aLabels)
    if (TField* f = aData.FindField(QString::fromLatin1(name))) {
      f->Visible = true;
      f->SetDisplayLabel(QString::fromUtf8(label));
    }
}
