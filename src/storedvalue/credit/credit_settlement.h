// TCreditSettlement: the rules of the credit window ("挂账管理"): the list
// of credits by search or of one member, a settlement by cash, bank card
// or another pay type, the cancel of a settlement and the refusals of
// each. Its questions go through TCreditPrompts, so tests answer them.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TClientDataSet;
class TJsonValue;
class Variant;

// A cloud answer (an array, or one object) into aTarget emptied with its
// own structure; while aTarget is closed the structure is aStructure's
// (an empty read of the application server).
void LoadCloudRows(TClientDataSet& aTarget, const std::function<Variant()>& aStructure, const TJsonValue* aRows);
// The answer of a cloud read, null when there was none.
const TJsonValue* CloudRows(const std::optional<TJsonValue>& aRows);
// The shop ids of a quoted comma list ("'001','002'").
QStringList CloudShopIDs(const QString& aShops);

struct TCreditPrompts {
  std::function<bool(const QString& aQuestion)> Ask;  // Yes/No
  std::function<void(const QString& aText)> Tell;
  // A masked password box (caption, prompt); false when cancelled.
  std::function<bool(const QString& aCaption, const QString& aPrompt, QString& oText)> Password;
  // The member's finger for the card number, while the shop uses member
  // fingerprints: 0 no finger enrolled, 1 matched (oStoredPassword: the
  // member's enciphered password), 3 given up for typing, else cancelled.
  std::function<int(const QString& aCardID, QString& oStoredPassword)> Finger;
};

class TCreditSettlement {
 public:
  explicit TCreditSettlement(TCreditPrompts aPrompts);
  ~TCreditSettlement();

  // "2": the credits of aClientID; anything else: the search.
  void Load(const QString& aShowType, const QString& aClientID, const QString& aStart, const QString& aEnd,
            const QString& aShops, bool aOnlyOpen);
  // The selected (current) credit settled with aPayType; true when the
  // server stamped it.
  bool Settle(const QString& aPayType);
  // The current credit settled from the member's stored value ("储值卡"):
  // the card password asked until it is right, the balance checked, then
  // the credit, the member and the balance row in one save. True when saved.
  bool SettleByStoredValue();
  // The operator chose "返回" in the card and system balance question of
  // the card-authoritative mode: the window closes.
  bool CloseRequested() const { return FClose; }
  bool CancelSettlement();
  // The settlement receipt may be printed for the current credit.
  bool CanReprint();

  // The two lists of the credit list report: open credits first, settled
  // ones second (from the report copy or the list by the tick).
  void ReportLists(TClientDataSet& oOpen, TClientDataSet& oCleared) const;
  // The consumption lines of every listed credit, credit by credit.
  void CreditedItems(TClientDataSet& oLines) const;
  // The consumption lines narrowed to the current credit's checkout.
  void ShowCurrentLines();

  std::unique_ptr<TClientDataSet> cdsVCredit;
  std::unique_ptr<TClientDataSet> cdsClient;  // the member of the last stored-value settlement
  // All credits of the search, settled or not (the list report's copy),
  // and the consumption lines of the search's period.
  std::unique_ptr<TClientDataSet> cdsClearCredit, cdsConsume;

 private:
  // The same lists from the cloud member service.
  void LoadCloud();
  TCreditPrompts FPrompts;
  QString FShowType, FClientID, FStart, FEnd, FShops;
  bool FOnlyOpen = true;
  bool FClose = false;
};

// The batch window ("批量还帐"): a copy of the credit window's list, each
// row with its tick F_selected (1 ticked) and its mark F_IsSucceed (1 once
// settled here). One pay type settles every ticked open row not marked
// yet; a row the server refuses stays unmarked, silently.
class TBatchCreditSettlement {
 public:
  explicit TBatchCreditSettlement(TCreditPrompts aPrompts);
  ~TBatchCreditSettlement();

  void Open(const TClientDataSet& aCredits);  // every row ticked
  void SelectAll(bool aSelected);
  int SelectedCount() const;
  QString SelectedTotal() const;  // currency text of the ticked rows' sum
  // aTestCurrent ("银行卡", a chosen type): a current row settled already
  // refuses the command. The number of rows marked by this call.
  int Settle(const QString& aPayType, bool aTestCurrent);
  // "储值卡": the password asked once for the first row, then each ticked
  // open row settled from its member's stored value; a row refused or
  // whose password prompt is cancelled stays unmarked.
  int SettleByStoredValue();

  std::unique_ptr<TClientDataSet> cdsVCredit;
  std::unique_ptr<TClientDataSet> cdsClient;

 private:
  TCreditPrompts FPrompts;
};
