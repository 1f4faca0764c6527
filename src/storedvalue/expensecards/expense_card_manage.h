// The consumption-card manager and the new-card window without their
// windows: the usable and disabled lists with the remaining minutes, the
// bound hand tags, the search box's hand-tag answer, the slaves' limit
// commands; a new card with its hidden hand tag in one save; the card log.
#pragma once
#include <QString>
#include <memory>

class TClientDataSet;

class TExpenseCardManage {
 public:
  TExpenseCardManage();
  ~TExpenseCardManage();
  TExpenseCardManage(const TExpenseCardManage&) = delete;
  TExpenseCardManage& operator=(const TExpenseCardManage&) = delete;

  std::unique_ptr<TClientDataSet> cdsUsable, cdsDisabled, cdsHandBrand, cdsConsume, cdsRefundConsume;
  QString LastLog;

  // "可用", "禁用", anything else: the bound hand tags.
  void RefreshCardList(const QString& aState);
  // The usable or disabled list searched by the text.
  void SearchCards(const QString& aState, const QString& aText);
  // Enter in the search box: the card number the hand-tag number answers.
  static QString HandTagAnswer(const QString& aText);
  // The current usable row's limit date moved by aDays (ClearLimitDays
  // clears it), its limit money set (NoLimitMoney clears it); true when
  // the server changed it. The list is reloaded on success.
  bool UpdateCardLimitDate(int aDays);
  bool UpdateCardLimitMoney(int aMoney);
};

class TExpenseCardEditor {
 public:
  TExpenseCardEditor();
  ~TExpenseCardEditor();
  TExpenseCardEditor(const TExpenseCardEditor&) = delete;
  TExpenseCardEditor& operator=(const TExpenseCardEditor&) = delete;

  enum class TFocus { None, CardID, InternalID };
  QString edtCardID, edtInternalID, edtName, edtMoveTel, edtRemark;
  TFocus Focus = TFocus::None;
  bool pnlAWokeShown = false;
  std::unique_ptr<TClientDataSet> cdsExpenseCard, cdsHandBrand;

  void NewCard();
  bool CardIDExit();  // false: the number exists ("卡号已存在!")
  bool Save();        // true when saved; the next blank card begun
};

// The shown goods name, hand tag (its show number, else as stored) and room
// of consumption lines, as computed fields F_GOODSNAME, F_HANDBRANDSHOW and
// F_ROOMSHOW; added before the lines are loaded.
void AddConsumeLookups(TClientDataSet* aLines);

// The consumption lists' footer: "合计:" and the amounts, then the receivable.
QString ConsumeFooterText(TClientDataSet* aLines);

// The card log of a period: empty bounds ask for all.
void LoadExpenseCardLog(TClientDataSet* aLog, const QString& aStart, const QString& aEnd, const QString& aShops);
