// TClientEditor: the rules of the member record editor ("会员编辑") without
// its window: loading a member or starting a new one, the field rules, the
// save on the server path with its checks in order, the data-upload remark,
// the state-log row, the card stock row and the member card in every card
// mode (IsMoneySaveCard 0 to 3).
//
// A member the server saved is merged at once: when the card write or the
// photo store fails after the save, the next save only writes the card or
// stores the photo and never resends the member. A new member's remembered
// "old" values are empty, never those of a member loaded before.
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "platform/currency.h"
#include "platform/variant.h"

class TClientDataSet;
class TICardReader;

// What the editor remembers of a member as loaded (empty for a new one).
struct TClientOldValues {
  QString ShopId, Name, Phone, CardTypeName;
  QString Rabate, CandebtMoney, ServeRebate, ServeRebate1, ServeRebate2, ServeRebate3, GoodsRebate, GoodsRebate2;
  QString MasterPoint, CostarPoint, AdjustPoint, HealthSoups;
  QString State;
};

class TClientEditor {
 public:
  TClientEditor();
  ~TClientEditor();
  TClientEditor(const TClientEditor&) = delete;
  TClientEditor& operator=(const TClientEditor&) = delete;

  TClientDataSet& Client() { return *cdsClient; }
  TClientDataSet& CardManger() { return *cdsCardManger; }
  TClientDataSet& StateChangeLog() { return *cdsClientStateChangeLog; }
  const TClientOldValues& Old() const { return FOld; }

  // The setter of ID: a card number loads that member for editing, an
  // empty one starts a new member.
  void SetID(const QString& aID);
  QString ID() const { return FID; }
  bool CanChangeID = false;

  // The window's inputs.
  QString Password1, Password2, Tip1, Tip2;
  bool SaveDataInCard = true;  // "数据存入IC卡" (card mode 3)
  // A photo was taken or imported (F_PHOTOPATH is set at the save), and
  // its file (stored in T_MEMBERIMAGE after the save with SaveImageToDB).
  bool IsPhoto = false;
  QString PhotoFile;

  // The window's answers to the engine.
  std::function<void(const QString& aControl)> Focus;  // "dbeID", "dbeName", "edtPassword1", ...
  std::function<void()> ShowPasswordPage;
  std::function<void(const QString& aText)> Awoke;    // the red hint under the buttons
  std::function<void(TICardReader& aReader)> ShowReaderWindow;
  // After every successful save, with the card number (UpdateVClient).
  std::function<void(const QString& aID)> Saved;

  // The card stock lookup on leaving the card number box (the box's text
  // as the swiped inner card id); answers the number to show, the text
  // itself when there is no stock row.
  QString LoadCardStock(const QString& aText);
  // Asks for the inner card id of a new member until a free one is given;
  // false when cancelled.
  bool InputInternalCardID(const QString& aKnown);

  // SaveClient: true when saved, or when there was nothing to save.
  bool SaveClient();
  // The remark of the data-upload log row of the current changes.
  QString UploadRemark() const;
  // A save of this editor ended with the member on the server and its card
  // (or photo) not yet written.
  bool CardPending() const { return FCardPending; }
  bool PhotoPending() const { return FPhotoPending; }

  // Field rules (the dataset's change handlers).
  void CardTypeChanged();
  void NameChanged();

 private:
  void LoadClient(const QString& aID);
  void AppendNewClient();
  void BeforePost();
  void SettleSMS();
  bool CheckShop();
  bool SettleInternalCard();
  bool BuildStateLog();
  Variant StockDelta(bool& oStop);
  bool CardWanted() const;
  bool CheckCardBeforeSave(TICardReader& aReader, bool aNew);
  bool WriteMemberCard(TICardReader& aReader, bool aNew);
  void WriteCardID();
  bool ServerSave(const Variant& aUpload, const Variant& aStateLog, const Variant& aStock);
  bool StorePhoto();
  void AfterSave(bool aNew);
  bool Changed(const char* aField, const QString& aOld) const;
  QString Text(const char* aField) const;

  std::unique_ptr<TClientDataSet> cdsClient, cdsCardManger, cdsClientStateChangeLog, cdsExpenseCard, cdsHandBrand;
  QString FID;
  QString FInternalCardId;
  TClientOldValues FOld;
  // The save reached the server; the card (as a new card when
  // FCardAsNew) or the photo is still to be written.
  bool FCardPending = false, FCardAsNew = false, FPhotoPending = false;
};
