// The voucher types without their windows: the list of a shop's types with
// their shown texts and the goods each covers, the proposal of a new id and
// the delete rule; the editor of one type; the goods of a type moved
// between the candidates and the selection.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/variant.h"

class TClientDataSet;

// "可以改", "不准改", "只改小" for 0, 1, 2.
QString TicketCostTypeText(const Variant& aValue);
// "折扣" for 1, "金额" for every other value.
QString TicketFactorShortText(const Variant& aValue);
// "用券时能打折和用卡" (0), "用券时不能享受会员价和折扣" (1).
QString TicketConsumeTypeText(const Variant& aValue);
// The seven amount discount kinds, by value 0..6.
const QStringList& TicketMoneyRebateTypeNames();
// "是" when not 0, "否" when 0 or null.
QString TicketYesNoText(const Variant& aValue);

// A voucher type row's shown text of a field of the list, as the list
// shows it; the field's own text for the fields without a rule.
QString TicketTypeShownText(const TClientDataSet* aType, const QString& aField);

class TTicketTypeBrowse {
 public:
  TTicketTypeBrowse();
  ~TTicketTypeBrowse();

  // The types after the filter, and the goods rows of the shop's types
  // with the goods' number, name and price.
  TClientDataSet* Types() const { return FTypes.get(); }
  TClientDataSet* Goods() const { return FGoods.get(); }
  // The goods rows of the current type; Goods() shown for it alone.
  QStringList CurrentGoodsIDs() const;
  void FollowCurrent();

  // All types, filtered to the shop (empty: every shop) and, unless
  // aShowStopped, to those in use; the goods of aShop's types.
  void Load(const QString& aShop, bool aShowStopped);
  void ApplyFilter(const QString& aShop, bool aShowStopped);
  // The next numeric code over the shown types.
  QString ProposeID() const;
  // The current type removed and saved, unless a voucher names it
  // ("此类型有消费券！不能删除"); false when nothing changed.
  bool DeleteCurrent();
  // The pending changes sent (aType 14); false with the refusal shown.
  bool Save();
  QString FooterText() const;

 private:
  std::unique_ptr<TClientDataSet> FTypes, FGoods, FSaleGoods;
  QString FShop, FCurrentType;
  bool FShowStopped = false;
};

class TTicketTypeEdit {
 public:
  TTicketTypeEdit();
  ~TTicketTypeEdit();

  TClientDataSet* Type() const { return FType.get(); }
  // "-1": a new type with aNewID; another id loads that type, or a new one
  // when it is not found.
  void SetID(const QString& aID, const QString& aNewID);
  bool IsNew() const { return FIsNew; }
  // Whether the amount discount boxes are shown (consume kind 0).
  bool ShowsMoneyRebate() const;
  // The use kind chosen: "单品折扣" turns the consume kind to 1.
  void ChooseFactorType(int aFactor);
  void ChooseConsumeType(int aConsume);
  // "名称不能为空!", "您未进行任何数据修改!" (raised), or the server's
  // refusal; on success the type is loaded again by the window's id.
  bool Save();

 private:
  void NewType();
  std::unique_ptr<TClientDataSet> FType;
  QString FID, FNewID;
  bool FIsNew = true;
};

class TTicketTypeGoods {
 public:
  TTicketTypeGoods();
  ~TTicketTypeGoods();

  // "备选项目" and "已选项目" (with F_ShowID, F_NAME, F_PRICE of the goods).
  TClientDataSet* Candidates() const { return FCandidates.get(); }
  TClientDataSet* Selected() const { return FSelected.get(); }
  // The types of the current shop offered in the type box.
  TClientDataSet* Types() const { return FTypes.get(); }
  void SetTicketTypeID(const QString& aID);
  QString TicketTypeID() const { return FTypeID; }
  void ChooseType(const QString& aID) { FTypeID = aID.trimmed(); }

  void MoveIn();     // ">"
  void MoveAllIn();  // ">>"
  void MoveOut();    // "<"
  void MoveAllOut(); // "<<"
  // "消费券类型不能为空！" without a type; the server's refusal; true when
  // saved or nothing to save.
  bool Save();

 private:
  void AppendSelected(const Variant& aGoods);
  std::unique_ptr<TClientDataSet> FCandidates, FSelected, FTypes, FSaleGoods;
  QString FTypeID;
  int FCounter = -10000;
};
