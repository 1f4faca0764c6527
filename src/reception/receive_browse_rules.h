// The open-bill browser's rules without its window: the pick-up filter, the
// search filter, the delete and open permissions, the person-count input and
// the date presets.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/date_time.h"

class TClientDataSet;

class TReceiveBrowseRules {
 public:
  // A pick-up date passes when its month and day lie between those of the
  // two pickers, both ends included, whatever the year; a range whose first
  // picker lies later in the calendar than the second runs across the year
  // end (20 December to 5 January takes both). No date never passes.
  static bool PickUpPasses(bool aHasDate, TDateTime aDelivery, TDateTime aFrom, TDateTime aTo);

  // Typed hand-tag text to an id: by F_CARDID, by (F_SHOWID, F_SHOPID) in
  // the shop, by F_SHOWID, by F_ID; the text itself without a hit.
  static QString ResolveHandBrand(TClientDataSet* aHandBrands, const QString& aText, const QString& aShopID);
  // Typed room text: by (F_SHOWID, F_SHOPID), by F_SHOWID, by F_ID.
  static QString ResolveRoom(TClientDataSet* aRooms, const QString& aText, const QString& aShopID);
  // The filter of the search: each value quoted with its quotes doubled;
  // empty when both are empty.
  static QString SearchFilter(const QString& aHandBrandID, const QString& aRoomID);

  // Right 223 alone: the bill's lines are all default queue items without a
  // start time (a bill without lines counts). aLines holds lines of any
  // bills; its filter is left as it was.
  static bool OnlyUnstartedQueueItems(TClientDataSet* aLines, const QString& aReceiveID,
                                      const QString& aDefaultQueueGoodsIds);
  static QString DeleteQuestion(const QString& aRoomShowID, const QString& aReceiveID);

  // Opening a checked-out bill: empty when allowed, else the refusal.
  static QString CheckOpenCheckedOut(bool aRight119, bool aRight224, TDateTime aBillTime, TDateTime aNow,
                                     int aDays);
  // The person count typed: an integer, else false.
  static bool ParsePersonCount(const QString& aText, int& aCount);
  // The date presets of the checked-out view by rights 109 and 222.
  static QStringList PresetItems(bool aRight109, bool aRight222);

  // The bill grid's row colour (0x00BBGGRR, -1 the default): grey for a
  // pre-checked-out bill, else light blue for a continued bill.
  static int BillRowColor(const QString& aPriorCheckoutID, const QString& aContinuousID);
  // The shown text of a flag or marker column of the bills or lines; the
  // value itself for other columns.
  static QString BillText(const QString& aField, const QString& aValue);
  static QString LineText(const QString& aField, const QString& aValue);
  // A list that shown numbers are looked up in, asked for each time a text
  // is shown (null, or no source: the ids show), so that a list may go
  // while the texts that read it stay.
  using TListSource = std::function<TClientDataSet*()>;
  // Puts those texts, the columns' captions and the columns shown on a
  // loaded bill or line list: a bill's room and hand tag by their shown
  // numbers (F_ID → F_SHOWID of aRooms, aHandBrands), a line's goods by
  // their shown number in aGoods (F_ID → F_ShowId), dates "yyyy-MM-dd hh:mm".
  static void ApplyBillTexts(TClientDataSet* aBills, const TListSource& aRooms = {},
                             const TListSource& aHandBrands = {});
  static void ApplyLineTexts(TClientDataSet* aLines, const TListSource& aGoods);
  // The line list's goods name column (F_GoodsName, a lookup in aGoods by
  // F_GOODSID), added while the list is closed; aGoods lives as long as
  // aLines.
  static void AddGoodsNameField(TClientDataSet* aLines, TClientDataSet* aGoods);
  // The bill list's F_FEMALEAMOUNT (F_AMOUNT − F_MALEAMOUNT, computed for
  // each row), added while the list is closed.
  static void AddFemaleAmountField(TClientDataSet* aBills);
  // The fields the two lists show, in their order.
  static QStringList BillFields();
  static QStringList LineFields();
};
