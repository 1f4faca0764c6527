// TClientBrowseForm ("会员管理 …"): the member list page by page with the
// shops' totals and the timed items, loaded by the background task
// "LoadDataSource", and the commands on the selected member. One instance
// lives at a time (ClientBrowseForm).
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"
#include "members/client_browse.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TColumnSetupPanel;
class TcxGridMenuPool;
class TDataSetModel;
class TSearchFrame;

class TClientBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClientBrowseForm(QWidget* aOwner = nullptr);
  ~TClientBrowseForm() override;

  // "-1": nothing loaded; any other text: the list for that search text,
  // sorted by balance, largest first (the sort stays for later loads).
  void SetFindValue(const QString& aValue);
  // After one member changed (nothing for an empty id): the list anew.
  void UpdateVClient(const QString& aID);
  void LoadMembers(const QString& aSearch);
  // The cloud path's load (EnableOnlineMemberService).
  void LoadMembersOnline(const QString& aSearch);
  bool Loading() const;

  void NextPage();
  void PreviousPage();
  void AddMember();
  void EditMember();
  void PrintMemberList();  // "打印(&P)": the shown texts of the list
  // "打印可视卡": "Report\ViewCardClient.fr3" over the view (dataset
  // "会员可视卡", the shown texts under their aliases) on the visual-card
  // printer; false when the template is missing.
  bool PrintViewCard();
  void DesignViewCard();
  // The local filters: F5 "F_Rebate <> 0", F6 "F_Rebate = 0", F7 "1=1", the
  // month-fee box and the stopped cards while every member is shown.
  void SetLocalFilter(const QString& aFilter);
  // "复制": the shown texts of the selected cells, rows by lines and cells by
  // tabs.
  QString SelectionText() const;

  TClientDataSet& View() { return *cdsVClient; }
  TClientDataSet& TimedItems() { return *cdsVMemberByTime; }
  int MaxPage() const { return FMaxPage; }

  QTableView* grdMember;
  // Under the list: the timed items of the member the list is on.
  QTableView* grdMemberByTime;
  QPushButton *bbtnAdd, *bbtnEdit, *bbtnDelete, *bbtnSupplement, *bbtnSMS, *bbtnPassword, *bbtnPrint, *bbtnRefresh, *bbtnReturn, *btnPrevious, *btnNext;
  QPushButton* btnFingerPrints;
  QLineEdit* edtPage;
  QLabel *lblTotalPage, *lblAllCount, *lblAllMoney, *lblStopCount, *lblStopMoney, *lblAllIntegral, *lblStopIntegral;
  QCheckBox *chkShowAllClient, *cbStopCard, *cbIsShowMonthFee;
  // "打开时只取得缓存数据": shown and kept, as the shop knows it.
  QCheckBox* cbNotReGet;
  QMenu* pmClient;
  TSearchFrame* SearchFrame1;
  // The shops whose members the list and the totals take.
  TCheckComboBox* cxccbShop;
  // Under the list: the count and the sums of the shown members.
  QLabel* lblFooter;
  TColumnSetupPanel* pnlSetup;
  // "还原表格": after a yes the layout goes and the window closes.
  void RenewGrid();

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;
  void showEvent(QShowEvent* aEvent) override;

 private:
  // The server-path read of the window's state, without a search text.
  MemberBrowse::TRequest PagedRequest() const;
  // The columns fitted to the rows shown; fitted over no rows they take
  // their captions' widths and are fitted again when rows show.
  void FitColumns();
  void UpdateFooter();
  void ShowCurrentTimedItems();
  bool FColumnsFitted = false;
  bool FLayoutTaken = false;  // the first members' columns were set up
  TcxGridMenuPool* FMenu = nullptr;
  TcxGridMenuPool* FTimedMenu = nullptr;
  std::unique_ptr<TClientDataSet> cdsVClient, cdsVMemberByTime, cdsTotalData;
  TClientDataSet* FSearchView = nullptr;  // the search frame's dataset
  std::unique_ptr<TDataSetModel> FModel, FTimedModel;
  QString FFindValue;
  int FTopCount = 50, FNextPageCount = 0, FMaxPage = 1;
};

extern TClientBrowseForm* ClientBrowseForm;
// The one window, shown, with FindValue set: a find ("-1" first, then the
// text entered).
TClientBrowseForm* ShowClientBrowseForm(QWidget* aOwner, const QString& aFindValue);
// "会员管理" (right 167 is the caller's): the one window, shown, with the
// shops' list.
TClientBrowseForm* ShowClientBrowseList(QWidget* aOwner);
