// Timed cards ("次卡") without their windows: a member's remaining uses per
// item and technician (T_MEMBERAMOUNT), the purchase editor that raises
// them, the consumption editor that lowers them, and the two lists'
// deletions that undo either. Every save sends the record with its count
// rows in one call; a save that is tried again starts from the counts as
// loaded, so a refused try never counts twice.
#pragma once
#include <QDate>
#include <QString>
#include <memory>

class TClientDataSet;

namespace TimedCards {

inline constexpr const char16_t* SaveErrorText = u"有错误产生，请检查！";
inline constexpr const char16_t* DeleteErrorText = u"删除失败！";
inline constexpr const char16_t* NoMemberText = u"您输入的会员不存在,请检查!";
inline constexpr const char16_t* EmptyCardText = u"卡号不能为空！";
inline constexpr const char16_t* TooFewUsesText = u"您的次数已不足,请检查!";
inline constexpr const char16_t* NotBoughtText = u"您没有购买该项目,请检查!";

// A list's bound as sent: the date "yyyy-MM-dd" when ticked, else
// "1900-01-01" (start) or "3000-01-01" (end).
QString PeriodText(bool aTicked, const QDate& aDate, bool aEnd);
void LoadPurchases(TClientDataSet& aList, const QString& aStart, const QString& aEnd);
void LoadCosts(TClientDataSet& aList, const QString& aStart, const QString& aEnd);
// The deletion of the list's current row after "您真的要删除吗？": the
// uses taken back (a purchase) or given back (a consumption) in the same
// call; true when the row left the list.
bool DeletePurchase(TClientDataSet& aList);
bool DeleteCost(TClientDataSet& aList);

// The member shown by both editors and the member's count rows.
class TMemberCounts {
 public:
  TMemberCounts();
  ~TMemberCounts();
  // GetVByID, then the counts and their named view; false (shown) when
  // there is no such member, with the member and counts closed.
  bool Find(const QString& aID);
  // aID's rows are loaded, else Find.
  bool Loaded(const QString& aID);
  // The count row of the member, item and technician (empty: none) among
  // the loaded rows, the cursor on it; false when there is none.
  bool Locate(const QString& aMemberID, const QString& aGoodsID, const QString& aWorkerID);
  // The count rows back to the loaded ones.
  void Restart();
  TClientDataSet& Client() { return *cdsClient; }
  TClientDataSet& Counts() { return *cdsMemberAmount; }
  TClientDataSet& View() { return *cdsVMemberAmount; }

 private:
  std::unique_ptr<TClientDataSet> cdsClient, cdsMemberAmount, cdsVMemberAmount;
};

// "次卡购买" without its controls.
class TPurchaseEditor {
 public:
  TPurchaseEditor();
  ~TPurchaseEditor();
  // Loads the purchase; -1 appends a new one (today, the operator, 1 use).
  void SetAutoID(int aAutoID);
  int AutoID() const { return FAutoID; }
  // Leaving "会员" with a text: the member and its counts.
  bool FindMember(const QString& aID) { return FMember.Find(aID); }
  // "保存(&S)" on the purchase as the window put it; true when saved (a new
  // purchase is then open). A refusal keeps the purchase.
  bool Save();
  TClientDataSet& Purchase() { return *cdsSupplementAmount; }
  TMemberCounts& Member() { return FMember; }

 private:
  std::unique_ptr<TClientDataSet> cdsSupplementAmount;
  TMemberCounts FMember;
  int FAutoID = -1;
  int FNewCountID = 0;  // a new count row's number, kept over retries
};

// "次卡消费" without its controls.
class TCostEditor {
 public:
  TCostEditor();
  ~TCostEditor();
  void SetAutoID(int aAutoID);
  int AutoID() const { return FAutoID; }
  bool FindMember(const QString& aID);
  // The count view's current row chosen: its item and technician go into
  // the consumption. True when that row fixes the technician.
  bool SelectCount();
  // The chosen count's item name, "" when none.
  QString SelectedGoodsName();
  // "保存(&S)"; Focus tells where the window puts the focus after a refusal.
  bool Save();
  enum class TFocus { None, Member, Amount };
  TFocus Focus = TFocus::None;
  TClientDataSet& Cost() { return *cdsMemberCost; }
  TMemberCounts& Member() { return FMember; }

 private:
  std::unique_ptr<TClientDataSet> cdsMemberCost;
  TMemberCounts FMember;
  int FAutoID = -1;
};

}  // namespace TimedCards
