// The loaders of the system and shop parameter records and the typed
// lookups they read the parameter datasets with.
//
// A lookup finds the row whose F_ID equals the id exactly (letter case
// included; the dataset's current row moves to it) and reads F_VALUE:
// Boolean true only for text that reads as the integer 1, Integer the
// decimal value (0 when not an integer), money a currency of four places
// (0 when not a number), text as it stands. No row gives false, 0 or "".
#pragma once
#include <QString>

#include "platform/currency.h"

class TCdsDSSM;
class TClientDataSet;

// The typed value readings of a value text.
bool ParameterAsBoolean(const QString& value);
int ParameterAsInteger(const QString& value);
Currency ParameterAsMoney(const QString& value);

// Lookups over one parameter dataset of a CdsDSSM.
class TParameterLookup {
 public:
  bool GetBooleanByID(const QString& aID);
  int GetIntegerByID(const QString& aID);
  Currency GetFloatByID(const QString& aID);
  QString GetStringByID(const QString& aID);
  // Over parameter rows of the caller's own (not owned).
  explicit TParameterLookup(TClientDataSet* aRows) : FCdsDSSM(nullptr), FDataSet(nullptr), FRows(aRows) {}

 protected:
  using TDataSetMember = TClientDataSet* (TCdsDSSM::*)() const;
  TParameterLookup(TCdsDSSM* aCdsDSSM, TDataSetMember aDataSet) : FCdsDSSM(aCdsDSSM), FDataSet(aDataSet) {}

 private:
  TClientDataSet* DataSet() const;
  TCdsDSSM* FCdsDSSM;  // not owned
  TDataSetMember FDataSet;
  TClientDataSet* FRows = nullptr;  // rows of its own, not owned
};

// Lookups over CdsDSSM->cdsSystem().
class TGetSystemParameter : public TParameterLookup {
 public:
  explicit TGetSystemParameter(TCdsDSSM* aCdsDSSM);
};

// Lookups over CdsDSSM->cdsWorkerQueueParameter().
class TGetShopParameter : public TParameterLookup {
 public:
  explicit TGetShopParameter(TCdsDSSM* aCdsDSSM);
};

// Fetches all system parameters into CdsDSSM->cdsSystem() and fills
// SystemParameter field by field (on a copy that then replaces the record
// at once, see SystemParameterCopy), then copies ClockNamed and ClockRank to
// ClockNamedText and ClockRankText. Fields that could not be filled are
// listed in LocalData/SystemParameterError.Log (written only when there is
// one). A failing fetch raises and leaves the record as it was.
void LoadSystemParameter();
// The same for the parameters of shop aShopID, into
// CdsDSSM->cdsWorkerQueueParameter() and ShopParameter, with the list in
// LocalData/ShopParameterError.Log.
void LoadShopParameter(const QString& aShopID);
struct TShopWorkerQueueParameter;
// The parameters of shop aShopID as a record of their own, for a window
// that shows another shop; ShopParameter and the shared dataset stay as
// they are. A failing fetch raises.
TShopWorkerQueueParameter ReadShopParameter(const QString& aShopID);
