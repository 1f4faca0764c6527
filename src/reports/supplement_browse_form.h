// TSupplementBrowseForm "充值管理": the recharges of a period, one row per
// recharge with a column per pay type (from the server, or the cloud in
// cloud mode); a new recharge, a saved one opened, and the reversal of one
// on its date panel.
#pragma once
#include <QString>
#include <memory>

#include "reports/journal_period_bar.h"
#include "reports/engines/supplement_journal.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TReport;

class TSupplementBrowseForm : public TJournalPeriodForm {
  Q_OBJECT

 public:
  explicit TSupplementBrowseForm(QWidget* aOwner = nullptr);
  ~TSupplementBrowseForm() override;

  // Reloads from the server or the cloud.
  void LoadData();
  // "反充值(&D)": the checks, then the date panel.
  void bbtnDeleteClick();
  // The date panel's "确定".
  void bbtnUpdateDateClick();
  void bbtnNoDateClick();
  void bbtnAddClick();
  void bbtnEditClick();
  // "打印(&P)": the list through "Report/Supplement.frf".
  void bbtnPrintClick();
  void PrepareListReport(TReport& aReport);
  // "修改付款方式": the recharge paid another way (right 207).
  void ChangePayType();
  // "充值补打" / "可视卡补打": the recharge's receipt again.
  void FillPrint(bool aViewCard);
  // "栖鹭守望": the snapshots of the listed recharges (right 273).
  void ShowCaptures();
  // "查看消费明细": the lines of the recharge's bill, when it has one.
  void ShowConsumeDetail();
  // Makes the recharge current; false when it is not listed.
  bool Locate(const QString& aID);
  // "数量：n" and the sums of the money and pay-type columns.
  QString FooterText() const;

  TClientDataSet* cdsVSupplement() const { return FList.get(); }
  TClientDataSet* cdsVSupplementByTime() const { return FByTime.get(); }
  supplement_journal::TPointScheme Points;
  bool IsAWoker = true;
  bool IsSaveSucc = false;

  QTableView* cxGrid1 = nullptr;
  // The current recharge's timed items.
  QTableView* cxGrid1DBTableView2 = nullptr;
  QLabel* lblFooter = nullptr;
  QPushButton* bbtnAdd = nullptr;
  QPushButton* bbtnEdit = nullptr;
  QPushButton* bbtnDelete = nullptr;
  QPushButton* bbtnRefresh = nullptr;
  QPushButton* bbtnPrint = nullptr;
  QPushButton* bbtnFillPrint = nullptr;
  QPushButton* btnViewCardPrint = nullptr;
  QAction* mniEdittype = nullptr;
  QMenu* pmMain = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QFrame* pnlDate = nullptr;
  QLabel* lblDate = nullptr;
  QDateTimeEdit* tedtDate = nullptr;
  QCheckBox* chkDate = nullptr;
  QCheckBox* cbRememberUser = nullptr;
  QPushButton* bbtnUpdateDate = nullptr;
  QPushButton* bbtnNoDate = nullptr;

 protected:
  void closeEvent(QCloseEvent* aEvent) override;
  void SearchFiltered() override;

 private:
  void PeriodTexts(QString& oStart, QString& oEnd) const;
  void ShowDatePanel();
  QString CurrentID() const;
  void ShowTimedItems();
  bool DayLocked();

  std::unique_ptr<TClientDataSet> FList;
  std::unique_ptr<TClientDataSet> FByTime;
  std::unique_ptr<TDataSetModel> FModel, FByTimeModel;
  QStringList FPayTypes;
  bool FLayoutRestored = false;
};
