// The card-type upgrade without its window: the candidates the server
// offers and the run that gives each member the target type and its
// discounts, saved with its log row, member by member.
#pragma once
#include <QString>
#include <memory>

class TClientDataSet;

class TCardUpgrade {
 public:
  TCardUpgrade();
  ~TCardUpgrade();

  // aShops: the checked shop ids joined by ";".
  void Load(const QString& aShops);
  // Upgrades every candidate; messages only outside the quiet mode. The
  // count of members saved.
  int Run(bool aQuiet);
  TClientDataSet& Candidates() { return *cdsPromoteClient; }
  TClientDataSet& CardTypes() { return *cdsCardType; }
  // The name of a card type, the id when it is unknown.
  QString CardTypeName(const QString& aID);

 private:
  bool UpgradeOne(bool aQuiet);
  std::unique_ptr<TClientDataSet> cdsPromoteClient, cdsCardType, cdsClient, cdsPromoteLog;
  QString FShops;
};
