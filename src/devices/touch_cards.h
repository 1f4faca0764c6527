// The touch consoles' card categories: pages of up to 24 buttons, each
// with a name and the screen code it opens, and the shop's own codes.
#pragma once
#include <QString>
#include <array>
#include <functional>

class TClientDataSet;

inline constexpr int CardPositions = 24;

// The working copy of one button position.
namespace CardFlag {
constexpr int Empty = 0, Added = 1, Changed = 2, Deleted = 3, Loaded = 4;
}
struct TPositionInfo {
  QString ID;  // the button row's F_ID; empty for one not saved yet
  QString Name;
  int Code = 0;
  int Position = 0;
  QString CategoryID;
  int Flag = CardFlag::Empty;
  QString Remark;
  bool Shown() const { return Flag == CardFlag::Added || Flag == CardFlag::Changed || Flag == CardFlag::Loaded; }
};
using TPositionInfos = std::array<TPositionInfo, CardPositions>;

// The built-in screen codes 0 to 9: the menu caption ("3-进入加钟界面")
// and the description stored with a button ("进入加钟界面"); any other
// code is a custom one, described as "自定义".
bool IsBuiltInScreenCode(int aCode);
QString ScreenCodeCaption(int aCode);
QString GetCodeRemark(int aCode);

// F_CARDENABLE: 24 characters for the positions 23 down to 0, "1" where a
// button is.
QString CardEnableText(const std::vector<int>& aPositions);

// Makes new keys (text ids of a numbering kind for the shop).
using TNewTextID = std::function<QString(int aKind)>;

// A new category of that name (none when the name is taken): the next
// F_INDEX, now as its time; its F_ID, or empty.
QString AppendCategory(TClientDataSet* aCategories, const QString& aName, const QString& aShopID,
                       const TNewTextID& aNewID);
// The remaining categories numbered 0, 1, 2 … in their order.
void RenumberCategories(TClientDataSet* aCategories);
// The buttons of the category into a working copy (each Loaded).
TPositionInfos LoadPositions(TClientDataSet* aButtons, const QString& aCategoryID);
// One position applied to the button rows: added, rewritten, deleted or
// left; false on failure (written to the log).
bool UpdatePositionInfo(TClientDataSet* aButtons, const TPositionInfo& aInfo, const QString& aShopID,
                        const TNewTextID& aNewID);
// Every category's F_CARDENABLE from its buttons.
void UpdateCardEnable(TClientDataSet* aCategories, TClientDataSet* aButtons);
