// The member consumption analyses. TClientAnalysisForm "会员消费分析报表":
// per member the consumptions on each day of the month, in each hour of
// the day, and the operations on dormant cards, each tab read from the
// server when it is shown. TClientVisitorsAnalysisForm "会员来访分析": the
// members who came at least the shop's least count of times in a period,
// with their visit and money figures, printed through
// "Report/ClientCallIn.frf"; the main window's reminder opens it too.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "foundation/base_form.h"
#include "foundation/service_slot.h"

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;

// The member history window "会员消费综合历程" on a card number (empty:
// none) and a period ("yyyy-MM-dd HH:mm:ss"), refreshed when a card is given.
struct TMemberHistoryWindow {
  std::function<void(QWidget* aOwner, const QString& aClientID, const QString& aStart, const QString& aEnd)> Show;
};
WEXO_SERVICE_SLOT(TMemberHistoryWindow);

class TClientAnalysisForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClientAnalysisForm(QWidget* aOwner = nullptr);
  ~TClientAnalysisForm() override;

  // Reads the active tab.
  void LoadReport();
  void PrintGrid();
  // "综合历程": right 6, then the history of the current row's member.
  void ShowMemberHistory();
  // The period read: empty texts as the open bounds, swapped when reversed.
  void Period(QString& aStart, QString& aEnd) const;
  // The card number of the active tab's current row, empty without one.
  QString CurrentClientID() const;
  QString ControlLogFooter() const;

  TClientDataSet* cdsClientDayConsume() const { return FDay.get(); }
  TClientDataSet* cdsClientTimeConsume() const { return FTime.get(); }
  TClientDataSet* cdsCardControlLog() const { return FControl.get(); }
  QDateTimeEdit* dbdtehStart = nullptr;
  QDateTimeEdit* dbdtehEnd = nullptr;
  QComboBox* cbYestDateTime = nullptr;
  TCheckComboBox* cxccbShop = nullptr;
  QLineEdit* edtClientID = nullptr;
  QPushButton* bbtnSearch = nullptr;
  QPushButton* bbtnPrintGrid = nullptr;
  QPushButton* bbtnAmply = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QTabWidget* pgcMain = nullptr;
  QTableView* grdDay = nullptr;
  QTableView* grdTime = nullptr;
  QTableView* grdControl = nullptr;

 private:
  QTableView* AddGrid(const QString& aCaption, TDataSetModel*& aModel);

  std::unique_ptr<TClientDataSet> FDay, FTime, FControl;
  TDataSetModel *FDayModel = nullptr, *FTimeModel = nullptr, *FControlModel = nullptr;
  QLabel* FControlFooter = nullptr;
};

class TClientVisitorsAnalysisForm : public QDialog {
  Q_OBJECT

 public:
  explicit TClientVisitorsAnalysisForm(QWidget* aOwner = nullptr);
  ~TClientVisitorsAnalysisForm() override;

  // "刷新(&F)": the period's visits, the members under the least count filtered out.
  void LoadData();
  // The members shown (0 before a load).
  int GetAWokeCount() const;
  void PrintReport();
  QString FooterText() const;
  // The shop line of the print: "001,002店", "全部店" with none checked.
  QString ShopLine() const;

  TClientDataSet* cdsMain() const { return FData.get(); }
  QDateEdit* dtpStartDate = nullptr;
  QDateEdit* dtpEndDate = nullptr;
  TCheckComboBox* cxccbShop = nullptr;
  QPushButton* bbtnRefresh = nullptr;
  QPushButton* bbtnPrint = nullptr;
  QPushButton* bbtnPrintGrid = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QTableView* cxgrdbndtblvwSmartLogClientVisitorsAnalysisbtv = nullptr;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  QString LayoutFile() const;
  std::unique_ptr<TClientDataSet> FData;
  TDataSetModel* FModel = nullptr;
  QLabel* FFooter = nullptr;
};
