// The item picker of the score and satisfaction-card rule editors: a
// working list of items (one row per item and job title) picked from into a
// list of names, with a pristine copy to restore rows from.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TClientDataSet;

struct TPickItem {
  QString ID, Name, HeadShipName, DeductType;
  double Deduct = 0;
};

class TItemPicker {
 public:
  // Rows of GetVGoodsHeadShipDeductByIsSale: the working list and its
  // pristine copy; the selection is emptied.
  void Load(TClientDataSet& aItems);
  const std::vector<TPickItem>& Items() const { return FItems; }
  const std::vector<TPickItem>& Pristine() const { return FPristine; }
  const QStringList& Selected() const { return FSelected; }

  // The search text: rows whose id or name contains it, case ignored.
  void SetSearch(const QString& aText) { FSearch = aText; }
  QString Search() const { return FSearch; }
  // Indexes into Items() of the rows the search lets through.
  std::vector<int> Shown() const;

  // Adds the name unless selected and removes that row of the list.
  void SelectGoods(int aItemIndex);
  void SelectFirst();  // ">": the first shown row
  void SelectAll();    // ">>": every shown row, each name once
  // Appends the first pristine row of the name to the list.
  void ReturnGoods(const QString& aName);
  void ReturnSelected(int aSelectedIndex);  // "<" on a name
  void ReturnFirst();                       // "<"
  // "<<" and a change of kind: the selection emptied, the list restored.
  void Restore();
  // Adds a name to the selection (a loaded rule's items).
  void AddSelected(const QString& aName);
  void ClearSelected() { FSelected.clear(); }
  // Removes every row whose name is not free.
  void RemoveUsedGoods(const std::function<bool(const QString& aName)>& aIsFree);
  // The id of the first row of the name: in the list, else the pristine copy.
  QString IdOfName(const QString& aName) const;
  QString NameOfId(const QString& aID) const;  // from the pristine copy

 private:
  std::vector<TPickItem> FItems, FPristine;
  QStringList FSelected;
  QString FSearch;
};

// Whether the item is free of the rules held: the rules whose aKindField
// equals aKind count (empty kind: those with an empty kind), except the rule
// aExceptID; the item is taken when its id is among a counted rule's
// "&"-joined aItemsField.
bool IsGoodsFree(const TItemPicker& aPicker, const QString& aName, TClientDataSet& aRules, const char* aKindField,
                 const QString& aKind, const char* aItemsField, const QString& aExceptID = QString());
