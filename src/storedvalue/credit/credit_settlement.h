// TCreditSettlement: the rules of the credit window ("挂账管理"): the list
// of credits by search or of one member, a settlement by cash, bank card
// or another pay type, the cancel of a settlement and the refusals of
// each. Its questions go through TCreditPrompts, so tests answer them.
#pragma once
#include <QString>
#include <functional>
#include <memory>

class TClientDataSet;

struct TCreditPrompts {
  std::function<bool(const QString& aQuestion)> Ask;  // Yes/No
  std::function<void(const QString& aText)> Tell;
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
  bool CancelSettlement();
  // The settlement receipt may be printed for the current credit.
  bool CanReprint();

  std::unique_ptr<TClientDataSet> cdsVCredit;

 private:
  TCreditPrompts FPrompts;
  QString FShowType, FClientID, FStart, FEnd, FShops;
  bool FOnlyOpen = true;
};
