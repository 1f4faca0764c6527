// TClientCashForm: the customer-facing second screen beside the cash desk.
// A frameless top-level window that never takes the focus, on the monitor
// MonitorSetup.ini names. It shows the bill the cashier has loaded (room,
// hand tag, member, balance, totals, optionally the lines), a slide show of
// "ShowPhoto", pay QR codes other windows hand it, the notice line, the
// birthday ticker and, after a checkout, the guest's evaluation buttons.
// While the bill's pay code shows it polls every 4 seconds for a member who
// confirmed it on the phone and hands the member to the card dialog or the
// cashier's QR-code checkout. Its layout is designed on the screen itself
// and kept in "BackgroundGridini\ClientCashForm.ini".
#pragma once
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "checkout/bill_session.h"
#include "checkout/client_cash_rules.h"
#include "checkout/client_cash_screen.h"

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QTableView;
class QTimer;
class TAfficheForm;
class TDataSetModel;
class TModuleRegistry;

class TClientCashForm : public QWidget, public TClientCashScreen {
  Q_OBJECT

 public:
  // The screen of aBill: it follows the bill's change notices.
  explicit TClientCashForm(TBillSession& aBill, QWidget* aOwner = nullptr);
  ~TClientCashForm() override;

  // The screen's calls.
  void ShowQRCode(const QImage& aBitmap, const QString& aPngFilePath) override;
  void HideQRCode() override;
  void ShowAndHide(const QString& aText) override;
  void CheckClientISBirthday(const QString& aText) override;
  void SetShowPriceList(bool aShow) override;
  void HandPayOrderID(QString* aPayOrderID) override;
  void SetPayOrderID(const QString& aPayOrderID) override;
  void SetCheckOutID(const QString& aCheckOutID) override;
  QString CheckOutID() const { return FCheckOutID; }
  QString* PayOrderID() const { return FPayOrderID; }
  void ShowMiniAppQRCode(const QString& aPngFilePath);

  // Where the window goes and the stored layout (also when shown).
  void FormShow();
  // The timers' ticks.
  void tmrPayOrderTimer();
  void TimerEffectTimer();
  void tmr1Timer();
  // Layout design.
  void pmmiSetClick();
  void btnSetClick();
  void btnFontClick();
  void btnSaveClick();
  void lblClick(QLabel* aLabel);
  void lblTotalReceivablesumMouseDown(QLabel* aLabel);
  void mniFontSizeClick();
  void mniFontColorClick();
  // A press of evaluation button aTag.
  void EffectButtonClick(int aTag);
  // The shown values from the cashier's datasets.
  void RefreshValues();

  static QString LayoutFile();  // "BackgroundGridini/ClientCashForm.ini" beside the program
  bool Designing() const;
  bool FontMode() const { return FFontMode; }
  int SlideCount() const { return int(FSlides.size()); }
  QList<QPushButton*> EffectButtons() const;
  // The font dialog (with the colour); the tests answer it.
  std::function<bool(QFont& ioFont, QColor& ioColour)> ChooseFont;

  QWidget *pnlBack = nullptr, *pnlWeiXin = nullptr, *pnlAWoke = nullptr, *pnlEffect = nullptr, *pnlThank = nullptr,
          *pnlSet = nullptr;
  QLabel *imgMain = nullptr, *slblTitle = nullptr, *imgShow = nullptr, *imgWxAppQrCode = nullptr,
         *imgWeiXinBg = nullptr, *imgWeiXinQRCode = nullptr, *lblAwoke = nullptr, *lblEffectCaption = nullptr,
         *lblThank = nullptr;
  // The seven shown values and their position labels, in the same order:
  // total consumption, amount due, room, hand tag, card, name, balance.
  QLabel* Values[7] = {};
  QLabel* Positions[7] = {};
  QTableView* dbgehDetail = nullptr;
  QPushButton *btnSet = nullptr, *btnFont = nullptr, *btnSave = nullptr;
  QMenu *pmMenu = nullptr, *pmFont = nullptr;
  QAction *pmmiSet = nullptr, *mniFontSize = nullptr, *mniFontColor = nullptr;
  QTimer *tmrPayOrder = nullptr, *TimerEffect = nullptr, *tmr1 = nullptr;
  TAfficheForm* FAfficheForm = nullptr;

 protected:
  bool event(QEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void showEvent(QShowEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void contextMenuEvent(QContextMenuEvent* aEvent) override;

 private:
  struct TWorkerEffect {
    QString ConsumeWorkerID, GoodsID, Effect;
    int Tag = 0;
  };
  void BuildControls();
  void ReadSettings();
  void LoadPictures();
  void BuildSlides();
  void BuildEffectPanel();
  void ClearEffectPanel();
  QPushButton* AddEffectButton(const TEvaluationButton& aButton);
  void PlainEffect(int aTag);
  void WholeBillEffect(int aTag);
  void TechnicianEffect(int aTag);
  void WriteMoneyOf(const std::vector<TRatedWorker>& aRows, const QString& aEffect);
  void Thank(const QString& aEffect);
  void FillBack();
  void SetDesigning(bool aOn);
  void RestoreLayout();
  void StoreLayout() const;
  QList<QWidget*> StoredControls() const;
  void WatchDataSets();
  void ScheduleRefresh();

  bool IsOnlyShowAD = false;
  int FMonitorIndex = 1, FIndex = 0;
  std::vector<QPixmap> FSlides;
  QStringList FFileNameList, FEffectNameList;
  QString FFilePath, FCheckOutID;
  qint64 FEffectTimerByCheckOut = 10000;
  bool FIsShowEffect = true, FFontMode = false, FLayoutRestored = false, FRefreshPending = false, FShowPriceList = false;
  int BtnEffectWidth = 100, BtnEffectHeight = 100;
  QPointer<QLabel> CurFont;
  QString* FPayOrderID = nullptr;
  std::vector<TWorkerEffect> FWorkerEffect;
  std::unique_ptr<TDataSetModel> FDetailModel;
  std::vector<std::pair<class TClientDataSet*, int>> FListeners;
  QPointer<TBillSession> FBill;  // the bill shown
};

// The screen while it exists (made at start, owned by the main window).
extern TClientCashForm* ClientCashForm;

// Makes and shows the screen when MonitorSetup.ini asks for it and no
// screen manager runs; aMainWindow owns it. It shows the program's open
// bill.
void CreateClientCashForm(QWidget* aMainWindow);
// Fills TClientCashScreenWindow and the start-up job.
void RegisterClientCashScreen(TModuleRegistry& aRegistry);
