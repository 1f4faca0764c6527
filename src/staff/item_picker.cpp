/*
 * Moves items between an available list and a list of selected names. FItems holds what can still
 * be picked, FSelected holds names only, and FPristine keeps the full list as loaded. Returning an
 * item copies it back from FPristine, which is why a name is enough to restore its other fields.
 * IsGoodsFree is separate and checks an item against existing rules.
 */
#include "staff/item_picker.h"

#include "platform/client_data_set.h"
#include "platform/field.h"

namespace {

QString PickerText(TClientDataSet& aSet, int aRow, const char* aField) {
  TField* f = aSet.FindField(QString::fromLatin1(aField));
  return f ? aSet.ValueAt(aRow, f->Index()).toString() : QString();
}

}  // namespace

// Drops any earlier selection. A closed data set leaves all three lists empty.
void TItemPicker::Load(TClientDataSet& aItems) {
  FItems.clear();
  FSelected.clear();
  for (int r = 0; aItems.Active() && r < aItems.RecordCount(); ++r) {
    TPickItem item{PickerText(aItems, r, "F_ID"), PickerText(aItems, r, "F_NAME"), PickerText(aItems, r, "F_HeadShipNAME"),
                   PickerText(aItems, r, "F_DEDUCTTYPE")};
    item.Deduct = PickerText(aItems, r, "F_DEDUCT").toDouble();
    FItems.push_back(std::move(item));
  }
  FPristine = FItems;
}

// Returns positions in FItems, not copies, so they are valid only until that list changes. A blank
// search shows everything; otherwise the id or name must contain the text, ignoring case.
std::vector<int> TItemPicker::Shown() const {
  std::vector<int> out;
  const QString s = FSearch.trimmed();
  for (int i = 0; i < int(FItems.size()); ++i)
    if (s.isEmpty() || FItems[size_t(i)].ID.contains(s, Qt::CaseInsensitive) ||
        FItems[size_t(i)].Name.contains(s, Qt::CaseInsensitive))
      out.push_back(i);
  return out;
}

void TItemPicker::SelectGoods(int aItemIndex) {
  if (aItemIndex < 0 || aItemIndex >= int(FItems.size())) return;
  AddSelected(FItems[size_t(aItemIndex)].Name);
  FItems.erase(FItems.begin() + aItemIndex);
}

void TItemPicker::SelectFirst() {
  const std::vector<int> shown = Shown();
  if (!shown.empty()) SelectGoods(shown.front());
}

void TItemPicker::SelectAll() {
  const std::vector<int> shown = Shown();
  for (int i : shown) AddSelected(FItems[size_t(i)].Name);
  // Erases from the back so that the remaining positions stay right. For 0 and 2, erasing 0 first
  // would shift the item at 2 to 1.
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) FItems.erase(FItems.begin() + *it);
}

// The item goes to the end of the list, not to its old place. An unknown name is ignored.
void TItemPicker::ReturnGoods(const QString& aName) {
  for (const TPickItem& p : FPristine)
    if (p.Name == aName) {
      FItems.push_back(p);
      return;
    }
}

void TItemPicker::ReturnSelected(int aSelectedIndex) {
  if (aSelectedIndex < 0 || aSelectedIndex >= FSelected.size()) return;
  // Must precede removeAt, because the name is passed by reference to the entry about to be
  // removed.
  ReturnGoods(FSelected[aSelectedIndex]);
  FSelected.removeAt(aSelectedIndex);
}

void TItemPicker::ReturnFirst() { ReturnSelected(0); }

void TItemPicker::Restore() {
  FSelected.clear();
  FItems = FPristine;
}

void TItemPicker::AddSelected(const QString& aName) {
  // Names are unique here: selecting two items of the same name leaves one entry.
  if (!FSelected.contains(aName)) FSelected.append(aName);
}

// Trims FItems but not FPristine, so Restore brings the used items back and this has to be called
// again after it.
void TItemPicker::RemoveUsedGoods(const std::function<bool(const QString&)>& aIsFree) {
  for (size_t i = FItems.size(); i-- > 0;)
    if (!aIsFree(FItems[i].Name)) FItems.erase(FItems.begin() + ptrdiff_t(i));
}

QString TItemPicker::IdOfName(const QString& aName) const {
  // The available items are searched first, so for duplicate names their id wins. Names already
  // selected are found in FPristine.
  for (const std::vector<TPickItem>* list : {&FItems, &FPristine})
    for (const TPickItem& p : *list)
      if (p.Name == aName) return p.ID;
  return QString();
}

QString TItemPicker::NameOfId(const QString& aID) const {
  for (const TPickItem& p : FPristine)
    if (p.ID == aID) return p.Name;
  return QString();
}

// An item is taken when another rule of the same kind lists its id. An unknown name or closed
// rules count as free.
bool IsGoodsFree(const TItemPicker& aPicker, const QString& aName, TClientDataSet& aRules, const char* aKindField,
                 const QString& aKind, const char* aItemsField, const QString& aExceptID) {
  const QString id = aPicker.IdOfName(aName);
  if (id.isEmpty() || !aRules.Active()) return true;
  for (int r = 0; r < aRules.RecordCount(); ++r) {
    if (PickerText(aRules, r, aKindField).trimmed() != aKind.trimmed()) continue;
    // The rule being edited does not block its own items; an empty aExceptID exempts none.
    if (!aExceptID.isEmpty() && PickerText(aRules, r, "F_ID") == aExceptID) continue;
    // Splitting compares whole ids: "12&3" contains 12 but not 1, which a plain text search would
    // wrongly find.
    if (PickerText(aRules, r, aItemsField).split(u'&').contains(id)) return false;
  }
  return true;
}
