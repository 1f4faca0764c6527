// TTakingReporTForm "营业流水报表": the checked-out bills of a period, one row
// per bill with a column per pay type; the bills still waiting as prior
// checkouts are highlighted.
#pragma once
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "platform/variant.h"
#include "reports/journal_period_bar.h"

class QAction;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TReport;
namespace report_grid {
class TColumnChooser;
}

class TTakingReporTForm : public TJournalPeriodForm {
  Q_OBJECT

 public:
  explicit TTakingReporTForm(QWidget* aOwner = nullptr);
  ~TTakingReporTForm() override;

  // "刷新(&S)": the period's bills and the pending prior checkouts read by
  // the background task "LoadDataSource" (998, 39 the bills of the period's
  // first day when it is longer, 40 the bills, 41 the prior checkouts, 999
  // a failure, 997 last); nothing while a read runs. While only the first
  // day's bills are shown the footer waits for the whole and printing,
  // export and sorting are off.
  void SearchCheckOut();
  // What the journal holds: nothing yet (a read started), the first day's
  // bills of a longer period, or the whole period.
  enum class TLoaded { None, Head, Whole };
  TLoaded Loaded() const { return FLoaded; }
  // Until the running read has delivered its rows.
  void WaitForLoad();
  // The period sent: the closed day's ends, or the editors' texts (open
  // ends for empty ones, the end to ".998"), swapped when reversed.
  void PeriodTexts(QString& oStart, QString& oEnd) const;
  QString FooterText() const;
  bool IsPending(int aRow) const;  // the row is a prior checkout not yet final
  // "修改结账类型" (right 207): the bill paid another way, logged.
  void ChangeCheckOutType();
  // "打印(&P)": the journal through "Report/Taking.frf".
  void PrepareListReport(TReport& aReport);
  void bbtnPrintClick();
  // "明细(&M)": the bill's lines in the consumption detail window.
  void bbtnDetailClick();
  // "栖鹭守望" (right 273): the snapshots of the listed bills; a credited
  // bill's are under the credit window.
  void ShowCaptures();
  // "查看发票": the bill's invoices.
  void ShowInvoices();
  void RestoreGrid();
  // F12 shows or hides the mall's export panel; "导  出" writes the mall's
  // sales file of the listed bills into a chosen folder.
  void ToggleExportPanel();
  void ExportMallSales();
  // "删除(&D)" (right 17) and "改单(&E)" (right 32), each else by a
  // temporary grant of its right.
  void bbtnDeleteClick();
  void bbtnCancelClick();
  // The current bill deleted or, aIsChange, edited: checked, asked,
  // reversed on the server, recorded, and for an edit reopened in the
  // cashier.
  void EditOrDeleteCheckOut(bool aIsChange);

  // "结账单补打" (right 92; Shift held: the template designer), "可视卡补打"
  // (shop parameter IsUseViewCard), "鞋吧结账单补打" on the current bill.
  void ReprintCheckOut(bool aViewCard);
  void ReprintShoesCheckOut();
  QAction* miReprintCheckOut = nullptr;
  QAction* miViewCardPrint = nullptr;
  QAction* miShoesReprint = nullptr;

  TClientDataSet* cdsCheckOut() const { return FJournal.get(); }
  TClientDataSet* cdsPriorReceive() const { return FPrior.get(); }
  bool IsCanSeeAllUserReport = false;
  bool IsSaveGridIni = false;

  QTableView* dxgdbbtvMain = nullptr;
  QLabel* lblFooter = nullptr;
  QPushButton* bbtnSearch = nullptr;
  QPushButton* bbtnPrintGrid = nullptr;
  QPushButton* bbtnPrint = nullptr;
  QPushButton* bbtnDetail = nullptr;
  report_grid::TColumnChooser* pnlSetup = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QPushButton* bbtnDelete = nullptr;
  QPushButton* bbtnCancel = nullptr;
  QMenu* pmMain = nullptr;
  QWidget* pnlExport = nullptr;
  QLineEdit* edtShopID = nullptr;
  QLineEdit* edtWorkID = nullptr;
  QLineEdit* edtGoodsId = nullptr;
  QPushButton* btnExport = nullptr;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;
  void SearchFiltered() override;

 private:
  void LoadCheckOutData(const Variant& aPacket);
  // Message 39 or 40: the bills into the journal.
  void ShowBills(const QByteArray& aPacket, TLoaded aPart);
  void EnableWholeCommands(bool aOn);
  void UpdateColumns();
  void AddReprintCommands();

  std::unique_ptr<TClientDataSet> FJournal, FPrior;
  std::vector<std::pair<QString, QString>> FColumns;
  std::unique_ptr<TDataSetModel> FModel;
  QStringList FPayTypes;
  QAction* FExcel = nullptr;
  TLoaded FLoaded = TLoaded::None;
};
