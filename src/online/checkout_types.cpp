/*
 * Adds, saves and deletes checkout types in a dataset; the row AppendCheckoutType opens stays
 * unsaved until PostCheckoutType accepts it.
 */
#include "online/checkout_types.h"

#include "platform/client_data_set.h"
#include "platform/field.h"

namespace online {

namespace {
TField* F(TClientDataSet& aData, const char* aName) { return aData.FieldByName(QString::fromLatin1(aName)); }
}  // namespace

void AppendCheckoutType(TClientDataSet& aTypes) {
  aTypes.Append();
  F(aTypes, "F_IsStop")->SetAsInteger(0);
  F(aTypes, "F_IsSupplent")->SetAsInteger(1);
  F(aTypes, "F_IsCheckOut")->SetAsInteger(1);
}

QString PostCheckoutType(TClientDataSet& aTypes, TClientDataSet& aClone) {
  // An empty result means no error, so a call with no row being edited counts as success.
  if (aTypes.State() != dsInsert && aTypes.State() != dsEdit) return QString();
  const QString name = F(aTypes, "F_NAME")->AsString();
  if (name.trimmed().isEmpty()) return QStringLiteral(u"名称不能为空!!!!!");
  bool repeated = false;
  if (aClone.Active()) {
    for (aClone.First(); !aClone.Eof(); aClone.Next()) {
      if (F(aClone, "F_NAME")->AsString() != name) continue;
      // While inserting, a row with this name is a duplicate; while editing, a match with the same
      // F_ID is the row itself.
      repeated = aTypes.State() == dsInsert || F(aClone, "F_ID")->AsString() != F(aTypes, "F_ID")->AsString();
      break;
    }
  }
  if (repeated) {
    // Cancel discards the entered row, whereas an empty name leaves it open for correction.
    aTypes.Cancel();
    return QStringLiteral(u"重复的结账方式[") + name + QStringLiteral("]");
  }
  aTypes.Post();
  return QString();
}

bool DeleteCheckoutType(TClientDataSet& aTypes) {
  if (!aTypes.Active() || aTypes.IsEmpty()) return false;
  if (F(aTypes, "F_NAME")->AsString().contains(QStringLiteral("W2"))) return false;
  aTypes.Delete();
  return true;
}

}  // namespace online
