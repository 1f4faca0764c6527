// TReceiveInfoEdit: the editing modes of the bill finder (修改接待信息,
// 换房/团体/人数) without their window. It edits the cashier's current bill
// in the bill's working list (its session's cdsReceive) in place: the window's
// boxes write through it, "确定&S" checks and posts, cancelling puts the
// row back as the editing found it. The cashier saves the bill afterwards.
#pragma once
#include <QString>
#include <utility>
#include <vector>

#include "platform/variant.h"
#include "checkout/bill_session.h"

class TClientDataSet;

// The box a refused check puts the focus on.
enum class TReceiveInfoField { None, ReceiveID, HandBrand, Room };

class TReceiveInfoEdit {
 public:
  // Remembers the bill as it stands now: room and bill id changes and a
  // cancel are counted from here.
  explicit TReceiveInfoEdit(TBillSession& aBill);

  TClientDataSet* Bill() const;
  bool HasBill() const;
  // The row was inserted since the last save (no original values).
  bool IsNewBill() const;
  // Consumption-card mode (IsUseRURMode): the hand tag is read into a text
  // box, and an existing bill keeps its tag.
  static bool IsCardMode();
  // The head count of the shop's way of counting: F_PersonAmount under
  // IsUseInputPersonAmountFlow, else F_AMOUNT.
  static QString PersonField();

  QString Text(const QString& aField) const;
  int Count(const QString& aField) const;
  // Women: head count minus men.
  int FemaleCount() const;
  // Writes into the row (put in edit first); the head counts go through
  // the shared list's change handlers.
  void SetText(const QString& aField, const QString& aValue);
  void SetCount(const QString& aField, int aValue);
  // Room and hand tag by internal id, empty for none; the shown number
  // columns follow.
  void SetRoom(const QString& aRoomID);
  void SetHandBrand(const QString& aHandBrandID);

  // The hand-tag text box was left with text: the shown number it is to
  // show, empty when it is to be emptied (with the reason shown when there
  // is one). A resolved tag becomes the bill's hand tag.
  QString ResolveHandBrandText(const QString& aText);
  // "生成": a new group number for the shop when the bill has none; the
  // number the box shows afterwards.
  QString GenerateJoinID();
  // "确定&S": true when the row was posted; false with the reason shown
  // and the box to focus in oFocus.
  bool CheckAndPost(TReceiveInfoField& oFocus);
  // "取消&C" or closing: the bill as the editing found it.
  void Cancel();

  // " 换房间  【old】->【new】", the note a room change leaves in the remark.
  static QString RoomChangeNote(const QString& aOldShowID, const QString& aNewShowID);

 private:
  TBillSession& FBill;
  Variant Original(const QString& aField) const;
  QString RoomShowID(const QString& aRoomID) const;
  void SetNullWhenEmpty(const QString& aField, const QString& aShowField);
  QString FOpenReceiveID, FOpenRoomID, FOpenRoomShowID;
  // The edited fields as they were, for a cancel after "生成" posted.
  std::vector<std::pair<QString, Variant>> FOpenValues;
};
