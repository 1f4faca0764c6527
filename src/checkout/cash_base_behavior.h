// TCashBaseBehavior: the base of the checkout engine's behaviours and its
// working context. Each behaviour object is bound to one bill session, which
// owns it, and works on that bill's datasets; the context holds the entries
// registered here once by the cashier window.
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

class TCashBaseBehavior {
 public:
  TCashBaseBehavior(const TCashBaseBehavior&) = delete;
  TCashBaseBehavior& operator=(const TCashBaseBehavior&) = delete;

  // The bill this behaviour works on.
  TBillSession& Bill() const { return FBill; }

  static void SetConsumeAutoID(int* aValue) { FConsumeAutoID = aValue; }
  static void SetIsPriorCheckOut(bool* aValue) { FIsPriorCheckOut = aValue; }
  static void SetSplitReceiveID(QString* aValue) { FSplitReceiveID = aValue; }
  static void SetTicketEdit(TClientDataSet* const* aValue) { FTicketEdit = aValue; }
  static void SetTicketClone(TClientDataSet* const* aValue) { FTicketClone = aValue; }
  static void SetWeiXinPayLocal(TClientDataSet* const* aValue) { FWeiXinPayLocal = aValue; }
  static void SetVPromotion(TClientDataSet* const* aValue) { FVPromotion = aValue; }
  static void SetVGoodUnit(TClientDataSet* const* aValue) { FVGoodUnit = aValue; }
  static void SetConsumeWorker(TClientDataSet* const* aValue) { FConsumeWorker = aValue; }
  // Hands a window's technician list to the engine for one call and puts
  // the one before back at the end.
  class TConsumeWorkerScope {
   public:
    explicit TConsumeWorkerScope(TClientDataSet* const* aValue) : FBefore(FConsumeWorker) { FConsumeWorker = aValue; }
    ~TConsumeWorkerScope() { FConsumeWorker = FBefore; }
    TConsumeWorkerScope(const TConsumeWorkerScope&) = delete;
    TConsumeWorkerScope& operator=(const TConsumeWorkerScope&) = delete;

   private:
    TClientDataSet* const* FBefore;
  };
  static void SetHeadShipIDs(const QString& aValue) { FHeadShipIDs = aValue; }
  static void SetDefaultDepotID(const QString& aValue) { FDefaultDepotID = aValue; }
  static void SetIsGoodsType1Sum(bool aValue) { FIsGoodsType1Sum = aValue; }
  static void SetSycCalMode(int aValue) { FSycCalMode = aValue; }
  static void SetFormHandle(uintptr_t aValue) { FFormHandle = aValue; }

  // The shop parameter SycCalMode as the context keeps it (0→2, 1→1, 2→0,
  // 3→3); no value for anything else.
  static std::optional<int> MapSycCalMode(int aShopValue);

  // The cashier window's registration for the bill it shows, in the
  // window's order: the counter set to -10000, then every setter; the job
  // titles, depot and class-sum flag from the shared datasets and local
  // settings, SycCalMode mapped from the shop parameter (left as it was
  // when it does not map).
  static void RegisterCashForm(TBillSession& aBill, TCashFormContext& aForm, uintptr_t aHandle);

  // Current values (null or empty while unregistered).
  static TClientDataSet* TicketEdit() { return FTicketEdit ? *FTicketEdit : nullptr; }
  static TClientDataSet* TicketClone() { return FTicketClone ? *FTicketClone : nullptr; }
  static TClientDataSet* WeiXinPayLocal() { return FWeiXinPayLocal ? *FWeiXinPayLocal : nullptr; }
  static TClientDataSet* VPromotion() { return FVPromotion ? *FVPromotion : nullptr; }
  static TClientDataSet* VGoodUnit() { return FVGoodUnit ? *FVGoodUnit : nullptr; }
  static TClientDataSet* ConsumeWorker() { return FConsumeWorker ? *FConsumeWorker : nullptr; }
  static bool IsPriorCheckOut() { return FIsPriorCheckOut && *FIsPriorCheckOut; }
  static QString SplitReceiveID() { return FSplitReceiveID ? *FSplitReceiveID : QString(); }
  static void SetSplitReceiveIDValue(const QString& aValue) {
    if (FSplitReceiveID) *FSplitReceiveID = aValue;
  }
  static const QString& HeadShipIDs() { return FHeadShipIDs; }
  static const QString& DefaultDepotID() { return FDefaultDepotID; }
  static bool IsGoodsType1Sum() { return FIsGoodsType1Sum; }
  static int SycCalMode() { return FSycCalMode; }
  static uintptr_t FormHandle() { return FFormHandle; }

  // A new temporary line id: the counter's value as text, then the counter
  // moves on. Raises when no counter is registered.
  static QString NextConsumeAutoID();
  // The counter's next value (for tests and the save, which sets it back).
  static int* ConsumeAutoIDCounter() { return FConsumeAutoID; }

  // Forgets every entry (tests; the program never clears the context).
  static void ResetContext();

  // The bill's datasets.
  TClientDataSet* Consume() const;
  TClientDataSet* ConsumeClone() const;
  TClientDataSet* Receive() const;
  TClientDataSet* CheckOut() const;
  // Makes the working copy a fresh cursor over every line of cdsConsume
  // (no filter, no index); edits through it are the lines' edits.
  TClientDataSet* FillClone() const;

 protected:
  explicit TCashBaseBehavior(TBillSession& aBill) : FBill(aBill) {}
  ~TCashBaseBehavior() = default;

 private:
  TBillSession& FBill;

  static int* FConsumeAutoID;
  static bool* FIsPriorCheckOut;
  static QString* FSplitReceiveID;
  static TClientDataSet* const* FTicketEdit;
  static TClientDataSet* const* FTicketClone;
  static TClientDataSet* const* FWeiXinPayLocal;
  static TClientDataSet* const* FVPromotion;
  static TClientDataSet* const* FVGoodUnit;
  static TClientDataSet* const* FConsumeWorker;
  static QString FHeadShipIDs;
  static QString FDefaultDepotID;
  static bool FIsGoodsType1Sum;
  static int FSycCalMode;
  static uintptr_t FFormHandle;
};

// The temporary ids of the workstation: a negative integer as text, as the
// counters of the engine and of the technician rows hand them out. Only
// these are re-keyed before a save; a server id ("001-000123", or a bare
// number of a workstation without shop) never is.
bool IsTemporaryID(const QString& aID);
