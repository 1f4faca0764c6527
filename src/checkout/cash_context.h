// TCashContext: the working context of the checkout engine on one bill: the
// cashier window's variables and settings that the behaviours read. Each
// bill session owns one; the cashier window showing the bill registers its
// entries there when it is created and releases them when it goes.
//
// Reference entries keep the address of the owner's variable and are read
// through it at every use, so the engine always sees the current value (a
// reloaded promotion list, the running line counter). Value entries keep a
// copy. Everything runs on the user-interface thread.
#pragma once
#include <QString>
#include <cstdint>
#include <optional>

class TBillSession;
class TClientDataSet;

// The variables of the cashier window that the engine reads through the
// context; the window owns them and outlives every engine call.
struct TCashFormContext {
  int consumeAutoID = -10000;
  bool isPriorCheckOut = false;
  QString splitReceiveID;
  TClientDataSet* vPromotion = nullptr;
  TClientDataSet* vGoodUnit = nullptr;
  TClientDataSet* consumeWorker = nullptr;
};

class TCashContext {
 public:
  explicit TCashContext(TBillSession& aBill) : FBill(aBill) {}
  TCashContext(const TCashContext&) = delete;
  TCashContext& operator=(const TCashContext&) = delete;

  void SetConsumeAutoID(int* aValue) { FConsumeAutoID = aValue; }
  void SetIsPriorCheckOut(bool* aValue) { FIsPriorCheckOut = aValue; }
  void SetSplitReceiveID(QString* aValue) { FSplitReceiveID = aValue; }
  void SetTicketEdit(TClientDataSet* const* aValue) { FTicketEdit = aValue; }
  void SetTicketClone(TClientDataSet* const* aValue) { FTicketClone = aValue; }
  void SetWeiXinPayLocal(TClientDataSet* const* aValue) { FWeiXinPayLocal = aValue; }
  void SetVPromotion(TClientDataSet* const* aValue) { FVPromotion = aValue; }
  void SetVGoodUnit(TClientDataSet* const* aValue) { FVGoodUnit = aValue; }
  void SetConsumeWorker(TClientDataSet* const* aValue) { FConsumeWorker = aValue; }
  // Hands a window's technician list to the engine for one call and puts
  // the one before back at the end.
  class TConsumeWorkerScope {
   public:
    TConsumeWorkerScope(TCashContext& aContext, TClientDataSet* const* aValue)
        : FContext(aContext), FBefore(aContext.FConsumeWorker) {
      FContext.FConsumeWorker = aValue;
    }
    ~TConsumeWorkerScope() { FContext.FConsumeWorker = FBefore; }
    TConsumeWorkerScope(const TConsumeWorkerScope&) = delete;
    TConsumeWorkerScope& operator=(const TConsumeWorkerScope&) = delete;

   private:
    TCashContext& FContext;
    TClientDataSet* const* FBefore;
  };
  void SetHeadShipIDs(const QString& aValue) { FHeadShipIDs = aValue; }
  void SetDefaultDepotID(const QString& aValue) { FDefaultDepotID = aValue; }
  void SetIsGoodsType1Sum(bool aValue) { FIsGoodsType1Sum = aValue; }
  void SetSycCalMode(int aValue) { FSycCalMode = aValue; }
  void SetFormHandle(uintptr_t aValue) { FFormHandle = aValue; }

  // The shop parameter SycCalMode as the context keeps it (0→2, 1→1, 2→0,
  // 3→3); no value for anything else.
  static std::optional<int> MapSycCalMode(int aShopValue);

  // The cashier window's registration for the bill it shows, in the
  // window's order: the counter set to -10000, then every setter; the job
  // titles, depot and class-sum flag from the shared datasets and local
  // settings, SycCalMode mapped from the shop parameter (left as it was
  // when it does not map).
  void RegisterCashForm(TCashFormContext& aForm, uintptr_t aHandle);

  // Current values (null or empty while unregistered).
  TClientDataSet* TicketEdit() const { return FTicketEdit ? *FTicketEdit : nullptr; }
  TClientDataSet* TicketClone() const { return FTicketClone ? *FTicketClone : nullptr; }
  TClientDataSet* WeiXinPayLocal() const { return FWeiXinPayLocal ? *FWeiXinPayLocal : nullptr; }
  TClientDataSet* VPromotion() const { return FVPromotion ? *FVPromotion : nullptr; }
  TClientDataSet* VGoodUnit() const { return FVGoodUnit ? *FVGoodUnit : nullptr; }
  TClientDataSet* ConsumeWorker() const { return FConsumeWorker ? *FConsumeWorker : nullptr; }
  bool IsPriorCheckOut() const { return FIsPriorCheckOut && *FIsPriorCheckOut; }
  QString SplitReceiveID() const { return FSplitReceiveID ? *FSplitReceiveID : QString(); }
  void SetSplitReceiveIDValue(const QString& aValue) {
    if (FSplitReceiveID) *FSplitReceiveID = aValue;
  }
  const QString& HeadShipIDs() const { return FHeadShipIDs; }
  const QString& DefaultDepotID() const { return FDefaultDepotID; }
  bool IsGoodsType1Sum() const { return FIsGoodsType1Sum; }
  int SycCalMode() const { return FSycCalMode; }
  uintptr_t FormHandle() const { return FFormHandle; }

  // A new temporary line id: the counter's value as text, then the counter
  // moves on. Raises when no counter is registered.
  QString NextConsumeAutoID();
  // The counter's next value (for tests and the save, which sets it back).
  int* ConsumeAutoIDCounter() const { return FConsumeAutoID; }

  // Forgets every entry (the window as it goes; tests).
  void Reset();

 private:
  TBillSession& FBill;
  int* FConsumeAutoID = nullptr;
  bool* FIsPriorCheckOut = nullptr;
  QString* FSplitReceiveID = nullptr;
  TClientDataSet* const* FTicketEdit = nullptr;
  TClientDataSet* const* FTicketClone = nullptr;
  TClientDataSet* const* FWeiXinPayLocal = nullptr;
  TClientDataSet* const* FVPromotion = nullptr;
  TClientDataSet* const* FVGoodUnit = nullptr;
  TClientDataSet* const* FConsumeWorker = nullptr;
  QString FHeadShipIDs;
  QString FDefaultDepotID;
  bool FIsGoodsType1Sum = false;
  int FSycCalMode = 0;
  uintptr_t FFormHandle = 0;
};
