// TCashForm ("开单收银"): the open-bill and cashier window. One instance at a
// time lives in CashForm. It shows one bill of the shared datasets of
// CdsDSSM (a reception with its lines, or several merged for a checkout),
// adds lines from the goods pages and typed commands, edits them in the
// bill grid and hands saving and checking out to the cashier's business
// classes. The rules sit in cash_form_rules.h; this class only applies them.
#pragma once
#include <QPointer>
#include <QPoint>
#include <QString>
#include <functional>
#include <QStringList>
#include <memory>

#include "checkout/cash_form_host.h"
#include "checkout/cash_form_options.h"
#include "checkout/cash_form_rules.h"
#include "checkout/cash_form_state.h"
#include "checkout/cash_base_behavior.h"
#include "foundation/base_form.h"
#include "platform/currency.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QStyledItemDelegate;
class QTimeEdit;
class QTimer;
class TInputWorkerForm;
class QWidget;
class TCashBillModel;
class TCashBillCommands;
class TCashCheckOutCommands;
class TCashCheckOutPipeline;
class TInputCheckOutRules;
class TCashListModel;

class TBillSession;
class TClientDataSet;
class TDataSetModel;
struct TMainPromData;

class TCashForm : public TBaseForm, public TCashFormHost {
  Q_OBJECT

 public:
  // The window shows and works on aBill, following its change notices.
  explicit TCashForm(TBillSession& aBill, QWidget* aOwner = nullptr);
  ~TCashForm() override;
  TBillSession& Session() const override { return *FSession; }

  // ---- TCashFormHost (the window) ----
  TCashFormState& State() override { return FState; }
  void RefreshCommandState() override;
  void ResetGoodsInput() override;
  void SetReceiveID(const QString& aReceiveID) override;
  void CloseWindow() override;

  // ---- TCashFormHost (pipeline, lines and payment blocks; cash_form_wiring.cpp) ----
  void CheckOutBegins(const QString& aPayType) override;
  void CheckOutEnded(bool aStored, const QString& aCheckOutID) override;
  void MemberEntered() override;
  bool CheckNotStartIsFree() override;
  bool SaveReceiveAndConsume(bool aIsCheckOut, bool& ioIsAddReceive, bool aIsNotCalLeast,
                             const QString& aStartTime) override;
  void SetGoodsGridEnabled(bool aEnabled) override;
  void DisableCreditButton() override;
  void AddGroupToCheckOut(const QString& aJoinID) override;
  void ShowWaitEvaluation(const QString& aCheckOutID) override;
  void HideWindow() override;
  void ReloadRoomViews() override;
  TClientDataSet* ConsumeStop() override;
  void InputReceiveNumber(const QString& aCaption) override;
  bool IsGoodsPageShown() override;
  void FocusGoodsEdit() override;
  void ShowStartTimePanel(const QString& aDateLabel, const QString& aTime) override;
  bool EditConsume(bool aIsPrice) override;
  bool NotStartIsFree(TClientDataSet& aList) override;
  bool RunSaveReceiveAndConsume() override;
  void SetControlEnabled(const QString& aName, bool aEnabled) override;
  void ShowPriorPanel(bool aShow, const QString& aText) override;
  void SetPrintExpenseCardVisible(bool aVisible) override;
  bool IsPrintExpenseCardChecked() override;
  void SetTicketColumnReadOnly(bool aReadOnly) override;
  int ShowInputCheckOutForm(TInputCheckOutRules& aRules) override;
  void ShowInputReceiveForm(int aInputType) override;
  void ShowMergeForm(int aKind, const QString& aValue, bool aUseHandBrand) override;
  void ShowPrePayForm(const QString& aReceiveID) override;
  void ShowRoomStateBoard() override;
  void ShowReceiveBrowse() override;
  void RefreshReceiveBrowse() override;
  bool IsRoomBoardOpen(bool aWithFilter) override;
  void ReloadRoomBoard() override;
  // The business classes the window's commands run.
  TCashBillCommands& Bill() { return *FBill; }
  TCashCheckOutPipeline& Pipeline();
  TCashCheckOutCommands& Commands() { return *FCommands; }
  bool IsTicketColumnReadOnly() const { return FTicketColumnReadOnly; }
  // The coupon column's button of the line: the coupon entry on that line,
  // unless the column is read-only or the grid locked.
  void TicketButtonClicked(int aRow);
  TCashBillModel* BillModel() const { return FBillModel; }
  QCheckBox* cbPrintExpenceCard = nullptr;  // 打印 of the prior-checkout panel

  // ---- properties ----
  const QString& ReceiveID() const { return FState.FReceiveID; }
  bool IsCheckOut() const { return FState.FIsCheckOut; }
  void SetIsCheckOut(bool aValue) { FState.FIsCheckOut = aValue; }
  bool IsModifyWorker() const { return FState.FIsModifyWorker; }
  void SetIsModifyWorker(bool aValue) { FState.FIsModifyWorker = aValue; }
  bool IsShowForm() const { return FState.FIsShowForm; }
  // 开单显示接待信息, also set by the reception dialog's "不显示" (kept in
  // the options like a click on the box).
  bool InputReceiveOnNewBill() const;
  void SetInputReceiveOnNewBill(bool aValue);
  void SetIsShowForm(bool aValue) { FState.FIsShowForm = aValue; }
  bool IsNeedEffectPrint() const { return FState.FIsNeedEffectPrint; }
  void SetIsNeedEffectPrint(bool aValue) { FState.FIsNeedEffectPrint = aValue; }
  void SetIsUseHandBrand(bool aValue);
  void SetCurReceiveID(const QString& aValue) { FState.FCurReceiveID = aValue; }
  void SetAwokeCheckout(const TAwokeCheckout& aValue) { FState.FAwokeCheckout = aValue; }
  void SetRoomId(const QString& aValue);
  void SetHandBrandId(const QString& aValue);

  // The bill's lines hold changes not saved yet.
  bool HasUnsavedLines() const;
  // Before the window is freed for another bill: unsaved lines are not
  // dropped silently. With right 4 the operator is asked to save them (the
  // closing question); 是 runs the save. False when the lines stay unsaved
  // (declined, or the save failed): the window and its bill are kept.
  bool SaveBeforeRelease();

  // Empties the bill datasets and loads reception aReceiveID (empty: only
  // empties).
  void LoadReceive(const QString& aReceiveID);
  // Shows in the caption whether the reception is hung.
  void LoadHangReceiveCaption(const QString& aReceiveID);
  // The checkout print that waited for the evaluation step.
  void EffectPrint();
  // A checkout notice: accepted only while the companion link delivers a
  // line of the local companion service.
  void NoticeFromBus(const TMainPromData& aData);
  void HandleCheckOutNotice(const QString& aReceiveID);

  // ---- goods pages ----
  void FilterGoods();
  void FilterTimeGoods();
  void pgItemChange();
  QStringList CheckedGoodsTypes() const;
  // Enter in a goods-id edit (either page).
  void GoodsIDEntered(QLineEdit* aEdit);
  // Adds the goods aGoodsID (empty: the current row of the active page) as
  // a new line or onto the current line; the new line's id.
  QString AppendConsume(const QString& aGoodsID, bool aIsAdd, const QString& aFirstWorkerID = {},
                        const QString& aFirstWorkerHeadShipID = {}, bool aIsFirstWorkerNamed = false,
                        bool aIsSelfCall = true);
  // A goods of the active page dropped on a bill line (-1: none under the
  // mouse); aIsSeries: a button other than the left one.
  void DropGoods(int aLineRow, bool aIsSeries);
  void AppendAddClockConsume() override;
  void InputConsumeWorker(bool aIsCloseAfterPost) override;
  void EditConsumeAmountOrPrice(bool aIsPrice);
  // The bill grid's double click.
  void DetailDoubleClick();
  // Edits of the bill grid's F_AMOUNT, F_PRICE and F_GOODSID, after the
  // checks; false when refused (the line keeps its value).
  bool EditLineField(const QString& aField, const QString& aText);
  // The colours of a cell of the bill grid (its row of the view).
  std::pair<int, int> LineColours(int aRow, const QString& aField) const;
  QString TicketHint() const;
  bool CheckIsStopByConusmeId(const QString& aConsumeId) const;
  // The overnight-fee audit panel: opened on a row, confirmed or cancelled.
  void OpenOverNightAudit();
  void ConfirmOverNightAudit(bool aOk);
  // The start-time panel's buttons.
  void bbtnUpdateDateClick();
  void bbtnNoDateClick();

  // The member's birthday mark (empty id: hidden).
  void CheckClientBirthday(const QString& aClientID) override;
  // 换房/团体/人数 of the room boards.
  void ModifyReceiveInfo();
  // A bill of another shop: its goods and commission rows that this shop
  // does not sell are copied into the on-sale lists.
  void AddOtherShopGoods();
  // Shows the technician dialog of a line modally; true when saved. Tests
  // put their own.
  static std::function<bool(TInputWorkerForm&)>& WorkerDialog();

  // The option boxes stored on every click while showing.
  void StoreOptions();
  TClientDataSet* cdsConsumeStop() const { return FConsumeStop.get(); }
  TClientDataSet* cdsConsumeWorker() const { return FCash.consumeWorker; }
  TClientDataSet* cdsWorker() const { return FWorker.get(); }

  QTabWidget* pgItem;
  QWidget *tsGoods, *tsTimeGoods, *pnlTop, *pnlBill, *pnlPriorNotice, *pnlMember;
  QLineEdit *edtGoodsID, *edtTimeGoodsID, *edtPrintPages;
  QTableView *grdGoods, *grdTimeGoods, *grdDetail, *grdOverNight, *grdBathAmount;
  QTabWidget* tcDetailLevels;
  QTimer* tmrBirthday;
  QListWidget* cxccbGoodsType1;
  QPushButton *bbtnCheckOut, *bbtnCheckOutByVIPCard, *bbtnCheckoutByBank, *bbtnCredit, *bbtnCheckOutOther,
      *bbtnJoinCheckOut, *bbtnSave, *bbtnReadCard, *bbtnLoad, *bbtnChange, *bbtnPrint, *btnMicroPay,
      *bbtnPriorToCheckout, *bbtnReceiveBrowse, *bbtnRoomState, *bbtnCancel, *btnReceivePrepay, *bbtnClientEdit,
      *bbtnClientFind, *bbtnMemberAmply, *bbtnReturn;
  QCheckBox *cbCheckOutPrint, *cbInputWorker, *cbCloseAfterSave, *cbInputReceive, *cbViewCard, *chkIsRoomCheckout,
      *chkOpenReceiveReCal, *cbCheckOutGoOn, *chkDate;
  QLabel *lblReceiveID, *lblHandBrand, *lblRoom, *lblJoinID, *lblRemark, *lblBirthday, *lblGathering, *lblGatheringValue,
      *lblNotice, *lblDate, *lblTotal;
  // The member panel (pnlClientMsg): captions and values of the member.
  QLabel *lblClientID, *lblClientName, *lblCanCostMoney, *lblPresentMoney, *lblGoods, *lblGoods1, *lblServe, *lblServe1,
      *lblServe2, *lblServe3, *lblCredit;
  QLabel *dbtClientID, *dbtClientName, *dbtCanCostMoney, *dbtPresentMoney, *dbtGoodsRebate, *dbtGoodsRebate1,
      *dbtServerRebate, *dbtServerRebate1, *dbtServerRebate2, *dbtServerRebate3, *dbtCredit;
  QMenu* pmConsume;
  QAction *mmiSetup, *pmiAddClockConsume, *pmiInputWorker, *pmiPrice, *pmiAmount, *pmiDelete;
  QWidget* pnl1;  // the start-time panel
  QTimeEdit* cxTimeEdit1;
  QWidget* grpAuditingOverNight;
  QRadioButton *rbYes, *rbNo;
  QLineEdit* edtOverNightRemark;
  QLabel* lblOverNightDate;
  QPushButton *btnEnterYes, *btnEnterNo, *bbtnUpdateDate, *bbtnNoDate;

 protected:
  void FormCloseQuery(bool& aCanClose) override;
  void keyPressEvent(QKeyEvent* aEvent) override;
  void showEvent(QShowEvent* aEvent) override;
  void closeEvent(QCloseEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  bool event(QEvent* aEvent) override;

 private:
  // The window's keys, seen before the control that has the focus: true
  // when the key is the window's.
  bool PreviewKey(QKeyEvent* aEvent, QWidget* aReceiver);
  // 应收 and 总消费 of the bill's visible lines.
  void RefreshTotal();
  void BuildWindow();
  void CreateSteps();
  void AppendNewReceive();
  void ApplyButtonRights();
  // Every label drawn from the bill (the window's first drawing); then each
  // follows the notices of what it shows (FollowBill).
  void RefreshLabels();
  void FollowBill(TClientDataSet* aDataSet, bool aScrolled);
  // 实收: the bill's prepayments.
  void RefreshPrepay();
  // The member panel's values.
  void RefreshMember();
  // 接待单, 手牌, 房间, 团体号 and 备忘 of the current bill; they follow the
  // bill list as it changes, also while a dialog merges bills into it.
  void RefreshHeader();
  // The bill grid arranged by the kept layout after a reload; the layout
  // kept from the grid as it shows the open bill.
  void ArrangeBillGrid();
  void KeepDetailLayout();
  // The member panel's discount captions and which of them show.
  void InitRebateLabels();
  // 继续结账 as the checkout and the panel's commands left it.
  void ShowCheckOutGoOn();
  void ShowPage(int aIndex);
  bool PagesOn() const;
  // The line facts the edit checks take from the current line.
  TLineEditFacts LineFacts() const;
  QString Summary() const;
  void RefreshPayQRCode();
  void PrintCheckOutNow();
  void ReleaseBill();

  // Commands of other parts of the cashier, one slot each.
  void bbtnCheckOutClick();
  void bbtnCheckOutByVIPCardClick();
  void bbtnCheckoutByBankClick();
  void bbtnCreditClick();
  void bbtnCheckOutOtherClick();
  void bbtnJoinCheckOutClick();
  void bbtnSaveClick();
  void bbtnReadCardClick();
  void bbtnLoadClick();
  void bbtnChangeClick();
  void bbtnPrintClick();
  void btnMicroPayClick();
  void bbtnPriorToCheckoutClick();
  void bbtnReceiveBrowseClick();
  void bbtnRoomStateClick();
  void btnReceivePrepayClick();
  void bbtnReturnClick();
  // A line menu item by its name, run by the line commands; the menu's
  // state follows the current line first.
  void RunLineMenuItem(const QString& aName);
  void ApplyLineMenuState();
  void pmiJiaZhongClick();
  void pmiEndConsumeClick();
  void pmiIsPresentClick();
  void pmiIsStorageClick();
  void pmiConsumeCommandClick();
  void ShowEditConsumeValue(bool aIsPrice);
  // The reception dialog in aInputType, modal; true when it closed with OK.
  bool ShowInputReceive(int aInputType);
  void RenameQueryButtons();
  bool SaveReceiveAndConsume();

  TCashFormState FState;
  TCashFormContext FCash;
  std::unique_ptr<TClientDataSet> FVPromotion, FVGoodUnit, FConsumeWorkerOwn, FConsumeStop, FWorker, FRoomType,
      FCheckOutType;
  TCashListModel *FGoodsModel = nullptr, *FTimeGoodsModel = nullptr;
  TDataSetModel *FOverNightModel = nullptr, *FBathModel = nullptr;
  QPoint FDragStart;
  bool FDragArmed = false;
  TCashBillModel* FBillModel = nullptr;
  QPointer<TBillSession> FSession;  // the open bill shown
  QList<TCashColumnLayout> FDetailLayout;  // the bill grid as the operator left it
  bool FArrangingDetail = false;
  bool FDetailShowsBill = false;  // the bill grid was arranged over the open lines
  QString FHangText;
  int FOverNightOldCancel = 0;
  QString FOverNightOldRemark;
  bool FStoringAllowed = false;
  // The business classes (cash_form_wiring.cpp), made first of all.
  void CreateBusinessClasses();
  std::unique_ptr<TCashBillCommands> FBill;
  std::unique_ptr<TCashCheckOutCommands> FCommands;
  bool FTicketColumnReadOnly = false;
  int FTicketButtonColumn = -1;  // the column the coupon button is drawn in
  QStyledItemDelegate* FTicketButton = nullptr;
};

// The process's cashier window, null when none exists.
extern TCashForm* CashForm;
// The cashier window, created without owner on the checkout module's open
// bill (TOpenBill) when none exists; without that bill it raises.
TCashForm& EnsureCashForm();
// Opens the cashier on a bill, or without one a new bill on the room or
// hand tag (shown when the new bill is to be shown, else closed).
void OpenCashForm(const QString& aReceiveID, const QString& aRoomID, const QString& aHandBrandID);
// Shows the cashier on top, taking the input above a modal window it was
// opened from.
void ShowCashForm(TCashForm& aForm);
