// TClientEditor: the rules of the member record editor ("会员编辑") without
// its window: loading a member or starting a new one, the field rules, the
// save on the server path with its checks in order, the data-upload remark,
// the state-log row, the card stock row and the member card in every card
// mode (IsMoneySaveCard 0 to 3).
//
// With EnableOnlineMemberService the member is read from and saved to the
// cloud member service (one EditClient call), without photo store.
//
// A member the server saved is merged at once: when the card write or the
// photo store fails after the save, the next save only writes the card or
// stores the photo and never resends the member. A new member's remembered
// "old" values are empty, never those of a member loaded before.
#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/currency.h"
#include "platform/variant.h"

class TClientDataSet;
class TICardReader;

// What the editor remembers of a member as loaded (empty for a new one).
struct TClientOldValues {
  QString ShopId, Name, Phone, CardTypeName;
  QString Rabate, CandebtMoney, ServeRebate, ServeRebate1, ServeRebate2, ServeRebate3, GoodsRebate, GoodsRebate2;
  QString MasterPoint, CostarPoint, AdjustPoint, HealthSoups, Anaphylaxis;
  QString State, Telephone;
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
  TClientDataSet& CaseHistory() { return *cdsCaseHistory; }
  TClientDataSet& ClientPoint() { return *cdsClientPoint; }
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

  // The treatment plan. The case-history list (TCaseHistoryRule.GetAll)
  // with "普通病历" first (right 93) and "高级病历" last (right 94).
  void LoadCaseHistory();
  // A case-history entry chosen: F_ANAPHYLAXIS := aName; a template copies
  // its points with right 94 when the entry differs from the loaded one.
  // True when the advanced text is to be shown ("高级病历").
  bool ChooseCaseHistory(const QString& aName);
  // The pick list of a plan field (F_MASTERPOINT, …, F_HEALTHSOUPS); null
  // when it has none.
  static TClientDataSet* PickList(const QString& aField);
  // The field selector's answer: "null" keeps the field, "" stores null.
  void SetPicked(const QString& aField, const QString& aAnswer);
  // Fills ClientPoint() with the points of the three point fields, each
  // part (split at "." or ",") found by id or by name in the point list.
  void BuildPointRows();

  // Leaving the card number box of an editor opened to add members: a new
  // number starts a new member with it (and asks for the inner card id);
  // an existing one is loaded for editing when the operator agrees and may.
  void CheckCardNumber(const QString& aNumber);
  // The duplicate hint of the name (2), mobile (3) or telephone (4) box:
  // empty when the value is empty, as loaded, or nobody else has it.
  QString DuplicateHint(int aKind, const QString& aValue) const;
  // Eleven characters, the first three among "SMSHead.Ini" [SMSHead] Head
  // when that is set.
  static bool IsValidMobile(const QString& aText);

  // A member card on the reader read into the editor (F12). False when
  // the editor is to close ("返回" of the balance question).
  bool ReadMemberCard();
  std::function<int(const QStringList& aLines, TClientDataSet* aClient)> SyncBalance;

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
  // A card that holds only its number: the operator confirms that the card
  // matches the balance the system keeps for it.
  static bool ConfirmNumberCardBalance(const QStringList& aLines);
  void WriteCardID();
  bool ServerSave(const Variant& aUpload, const Variant& aStateLog, const Variant& aStock);
  bool CloudSave(TClientDataSet* aUpload, TClientDataSet* aStateLog, TClientDataSet* aStock);
  // EnableOnlineMemberService: loads and saves go to the cloud member service.
  static bool Online();
  bool StorePhoto();
  void AfterSave(bool aNew);
  void ConvertPoints();
  // The notices of a save (name, mobile, welcome) kept till it has ended.
  void PrepareNotices(bool aNew);
  void SendNotices();
  QString NoticeText(QString aTemplate, const QString& aCall, QString& oNumber) const;
  bool Changed(const char* aField, const QString& aOld) const;
  QString Text(const char* aField) const;

  std::unique_ptr<TClientDataSet> cdsClient, cdsCardManger, cdsClientStateChangeLog, cdsExpenseCard, cdsHandBrand;
  std::unique_ptr<TClientDataSet> cdsCaseHistory, cdsClientPoint;
  struct TNotice {
    QString number, text;
  };
  std::vector<TNotice> FNotices;
  QString FID;
  QString FInternalCardId;
  TClientOldValues FOld;
  // The save reached the server; the card (as a new card when
  // FCardAsNew) or the photo is still to be written.
  bool FCardPending = false, FCardAsNew = false, FPhotoPending = false;
};
