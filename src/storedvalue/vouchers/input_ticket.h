// TInputTicket: the voucher entry of an open bill without its window. It
// works on the bill's shared datasets: the lines (cdsConsume), the
// vouchers (cdsTicketEdit, numbered ones also in cdsTicketClone) and the
// shared type list (cdsT_TICKETTYPE, filtered to the usable types while the
// entry lives). Vouchers are looked up by number or holder, or created on
// the spot, bound to a line chosen by hand or automatically, and the
// checkout engine recalculates the bill. Refusals are notices; the window
// puts the focus where Focus says.
#pragma once
#include <QString>
#include <memory>

class TBillSession;
class TClientDataSet;

class TInputTicket {
 public:
  enum class TMode { Number, New };  // "券号(&1)", "新增(&2)"
  enum class TFocus { None, Number, NumberSelected, Type, Amount, Line };

  // The voucher entry of aBill.
  explicit TInputTicket(TBillSession& aBill);
  ~TInputTicket();
  TInputTicket(const TInputTicket&) = delete;
  TInputTicket& operator=(const TInputTicket&) = delete;

  // ---- the window's controls ---------------------------------------------
  TMode Mode = TMode::Number;
  bool AutoChoose = true;   // "自动选最优项目"
  bool LineTicked = true;   // "抵券消费项目"
  QString NumberText, TypeName, AmountText;
  QString LineID, LineText;  // the chosen line (empty: none) and the box's text
  bool NumberEnabled = true, TypeEnabled = false, AmountEnabled = false;

  // The line list, the grid (a copy of the bill's vouchers), the usable
  // types.
  TClientDataSet* Lines() const { return FLines.get(); }
  TClientDataSet* Grid() const { return FGrid.get(); }
  TClientDataSet* Types() const;

  // Settings read from and written to the ini file of the window.
  void SetFilterSmall(bool aOn);
  bool FilterSmall() const { return FFilterSmall; }
  TFocus SetMode(TMode aMode);
  // The line list opened by hand: the next add chooses no line itself.
  void LineListOpened() { FStopAuto = true; }
  void SelectLine(const QString& aLineID);
  // Entering the amount box: the chosen type's face value.
  void AmountEntered();

  // "添加(&A)" and Enter in the number, type or amount box.
  TFocus Add();
  // Removes the voucher of aTicketID; aAsk: "删除(&D)" asks first, the
  // Delete key does not. False when nothing was removed.
  bool Delete(const QString& aTicketID, bool aAsk);
  // "确定(&S)".
  void Confirm();

  QString TotalText() const;   // "总金额："
  QString RebateText() const;  // "折扣%："
  TFocus PlaceFocus() const;

  // The free line the vouchers of a type fit best (empty: none): the
  // closest price in the type's subcategory, else in any.
  QString ChooseLine(const QString& aTypeID) const;

 private:
  TBillSession& FBill;
  TFocus LookupByNumber();
  TFocus Create();
  bool CheckTicket(TClientDataSet* aRows, bool& oSpent, TFocus& oFocus);
  QString TypeRefusal(const TClientDataSet* aTicket, bool aShopTest) const;
  bool AskLineHoldsTickets() const;
  bool FindType(const QString& aTypeID) const;
  bool FindTypeByName(const QString& aName) const;
  int KindOf(const TClientDataSet* aTicket) const;
  bool InBill(const QString& aTicketID) const;
  void AppendFound(TClientDataSet* aRows);
  void Recalculate();
  void RebuildLines();
  // The grid shows a voucher's line by its goods and its type by name.
  void NameGridCells();

  std::unique_ptr<TClientDataSet> FLines, FGrid, FAllTypes;
  QString FOldTypeFilter;
  bool FOldTypeFiltered = false;
  bool FFilterSmall = false, FStopAuto = false;
  int FCounter = -10000;
};
