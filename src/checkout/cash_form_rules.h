// The cashier window's rules without a window: the goods filters, the
// hung-bill caption, the typed commands of the goods-id edits, the checks of
// the bill grid's edits, the grid's colours, the add-clock start and the
// enabled state of the commands. QtCore only; the window applies them.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/currency.h"
#include "platform/date_time.h"

class TClientDataSet;

inline const QString CashFormCaption = QStringLiteral(u"开单收银 双击项目或在项目上按回车键可增加消费项目");

// ---- goods filters ----
// F_GoodsType1Name='a' or F_GoodsType1Name='b' for the checked classes
// (quotes in a name doubled); empty when none is checked.
QString GoodsTypeCondition(const QStringList& aCheckedNames);
// The filter of the goods on sale for the typed text and the class
// condition; "1=1" when both are empty. The typed text is quoted, its
// quotes doubled, so it never changes the filter's form.
QString GoodsFilterText(const QString& aTyped, const QString& aTypeCondition);
// The filter of the member's counted-use items (every row for an empty text).
QString TimeGoodsFilterText(const QString& aTyped);

// ---- the hung-bill caption ----
// "|挂-worker-reason" for every hang row not cancelled (F_ISCANCELED = 0),
// in order; empty when none.
QString HangText(TClientDataSet* aHangRows);
// The window caption for a hang text: the plain caption with two blanks
// and the text; with no text aCurrent unchanged, except that the hang
// caption of a bill shown before goes back to the plain caption.
QString HangCaption(const QString& aHangText, const QString& aCurrent);

// ---- commands typed into the goods-id edits ----
enum class TGoodsCommand {
  None,
  CheckOutOther,   // A
  Start,           // E
  EndConsume,      // F
  Present,         // G
  Storage,         // H
  Print,           // P
  CheckOut,        // 4
  CheckOutByVIP,   // 5
  Save,            // 6
  JoinCheckOut,    // 7
  ReadCard,        // 8
  Load,            // 9
  Change,          // 0
  Amount,          // +
  Price,           // *
  Delete,          // -
  InputWorker,     // /
};
// The command a text names (letters in any case); None when the commands
// are off or the text names none.
TGoodsCommand ParseGoodsCommand(const QString& aText, bool aCommandsOn);
// + * - / act on the lines and end the Enter; the others go on as a goods
// entry with the text unchanged.
bool IsLineCommand(TGoodsCommand aCommand);
// The help text of the commands (the hint of the goods-id edits).
QString GoodsCommandHelpText();

// ---- edits of the bill grid ----
// What the checks need of the line being edited.
struct TLineEditFacts {
  QString GoodsName;
  bool IsPrior = false;          // F_ISPRIOR = 1
  bool IsOnlineDestine = false;  // F_ISONLINEDESTINE = 1
  bool IsSaved = false;          // not a newly inserted line
  bool IsPackage = false;        // the goods is a ticket package
  bool IsTimedGoods = false;     // F_TIMINGTYPE <> 0
  bool IsMinimumLine = false;    // the hand-tag minimum-consumption goods
  int HandBrandIsLeast = 0;
  bool HasCheckOutID = false;    // the reception is checked out
};
// The rights the checks ask: right n held, and the temporary grant of a
// right (with its source and summary); a refused grant has shown its own
// reason.
struct TEditRights {
  std::function<bool(int)> Has;
  std::function<bool(int aRight, const QString& aFrom, const QString& aSummary)> Grant;
};
// An empty text when the edit may go on; otherwise the refusal to show
// (the sentinel GrantRefused: a refused grant, nothing more to show).
inline const QString GrantRefused = QStringLiteral("\x01");
QString PriorLineText(const QString& aGoodsName);
QString CheckAmountEdit(const TLineEditFacts& aLine, const Currency& aValue, const TEditRights& aRights);
QString CheckPriceEdit(const TLineEditFacts& aLine, const TEditRights& aRights);
// The grid's goods column (the line's old goods must be changeable, tested
// by the caller through the engine).
QString CheckGoodsEdit(const TLineEditFacts& aLine);

// ---- colours of the bill grid (0x00BBGGRR; -1 the default) ----
struct TLineColourFacts {
  QString ID;
  QString GoodsType1ID;
  QString NotStartIsFreedGoodType;  // shop parameter, comma list
  bool HasStart = false, HasEnd = false;
  bool MergeShowing = false;        // the merge dialog shows and the bill has several receptions
  bool OfCurrentReceive = false;    // the line belongs to the merge dialog's current reception
  bool IsPrior = false;
  bool IsTime = false;              // a counted-use line
  QString CardTypeCanGoodsType;     // F_CardTypeCANGOODSTYPE of the member
  QString GoodsTypeName;
  bool IsReturn = false;            // F_BACKCONSUMEID set
  bool IsTicketColumn = false;
  std::optional<Currency> TicketRebate;  // F_TICKETREBATE, null: 100
  std::optional<Currency> TicketMoney;   // F_TICKETMONEY, null: 0
};
struct TCellColours {
  int Background = -1;
  int Text = -1;
};
TCellColours LineCellColours(const TLineColourFacts& aLine);

// ---- the enabled state of the commands ----
struct TBillRightsFacts {
  bool HasRow = false;        // the bill has a reception row
  bool IsInserted = false;    // not saved yet
  bool IsCheckedOut = false;  // F_CHECKOUTID set
  bool IsPriorCheckedOut = false;
  bool IsUseRURMode = false;
};
struct TCommandState {
  bool Save = false, CheckOut = false, CheckOutByVIPCard = false, CheckoutByBank = false, CheckOutOther = false,
       JoinCheckOut = false, Credit = false, Print = false, PrintPages = false, Goods = false, CancelStart = false,
       Present = false, Grid = false, ReceiveBrowse = false, ClientFind = false, ClientAdd = false, RoomState = false,
       ReadCard = false, Change = false, DestineID = false, MicroPay = true, LineMenu = false, PriceEdit = false,
       AmountEdit = false, GoodsEdit = true, TicketEdit = true, PriorPanel = false, MemberPanel = true,
       PrintCardBox = true;
};
TCommandState CommandState(const TBillRightsFacts& aBill, const std::function<bool(int)>& aHas);
