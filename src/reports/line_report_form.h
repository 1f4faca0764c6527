// TLineReportForm: the shape of the line journals (the staff performance
// journal, the consumption detail): a period of business time or of a
// closed business day, the quick periods and shops, rows read by a
// background task (998, 995 the rows of the period's first day when it is
// longer, 994 the footers' sums of the whole period, 996 the rows, 999 on
// a failure, 997 last), narrowed on the workstation by boxes, shown in a
// grid with footers and the grid's commands, printed through a template
// and exported. While only the first day's rows are shown the footers are
// the server's sums of the whole (they wait for the whole when the rows
// are narrowed) and printing, export and sorting are off.
#pragma once
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/base_form.h"
#include "platform/currency.h"
#include "platform/variant.h"

class QAction;
class QComboBox;
class QDateTimeEdit;
class QHBoxLayout;
class QLabel;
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

class TLineReportForm : public TBaseForm {
  Q_OBJECT

 public:
  // The rows of a period ("yyyy-MM-dd HH:mm:ss" texts), the quoted shop
  // list and the operator (empty: every operator); run by the task.
  using TReader = std::function<Variant(const QString& aStart, const QString& aEnd, const QString& aShops,
                                        const QString& aUser)>;
  struct TSetup {
    QString name;       // object name and the layout file's stem
    QString caption;
    QString dataSet;    // the dataset's name
    QString report;     // the template, "Report/…"
    QString exportName; // the file name the export offers
    QString failure;    // the prefix of the message 999
    std::vector<std::pair<QString, QString>> columns;  // field, caption
    TReader read;
    // The footers' sums of the rows of read: F_COUNT and a column per
    // summed field (a failure's text says whose); none: the footers wait
    // for the whole.
    TReader sums;
  };
  TLineReportForm(const TSetup& aSetup, QWidget* aOwner);
  ~TLineReportForm() override;

  // Refresh: loads the period (the entry other windows use).
  virtual void bbtnSearchClick();
  // The client filter on the loaded rows.
  void ApplyClientFilter();
  // "打印报表(&P)": the template in the report preview; BuildReport makes it.
  void PrintReport();
  void BuildReport();
  // The grid's commands.
  void ExportToExcel();
  void RestoreGrid();
  void CopyRows();
  void ShowColumnSetup();
  QString FooterText() const;
  // The period the load asks for: the closed day chosen or the editors,
  // empty editors as 1900 and 3000, swapped when out of order.
  void LoadPeriod(QString& aStart, QString& aEnd) const;
  // A drill-down: the period aCaller loads, set as this window's business
  // time (not its first closed day).
  void UsePeriodOf(const TLineReportForm& aCaller);

  // What the grid holds: nothing yet (a load started), the first day's
  // rows of a longer period, or the whole period.
  enum class TLoaded { None, Head, Whole };
  TLoaded Loaded() const { return FLoaded; }
  // The first screen is complete: rows and footers shown.
  bool FirstScreenShown() const;

  TClientDataSet* DataSet() const { return FData.get(); }
  TReport* Report() const { return FReport.get(); }
  bool IsSaveGridIni = true;
  bool IsCanSeeAllUserReport = false;

  QDateTimeEdit* dbdtehStart = nullptr;
  QDateTimeEdit* dbdtehEnd = nullptr;
  QRadioButton* rbBusiness = nullptr;
  QRadioButton* rbDayReport = nullptr;
  QComboBox* cbbDate = nullptr;
  QComboBox* cbYestDateTime = nullptr;
  TCheckComboBox* cxccbShop = nullptr;
  QPushButton* bbtnSearch = nullptr;
  QPushButton* bbtnPrint = nullptr;
  QPushButton* bbtnPrintGrid = nullptr;
  QPushButton* bbtnDesign = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QTableView* cxgdbbtvMain = nullptr;
  QMenu* pmMain = nullptr;
  report_grid::TColumnChooser* pnlSetup = nullptr;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;
  void showEvent(QShowEvent* aEvent) override;
  // Starts the load of the period unless one runs.
  void StartLoad();
  // The filter text of the boxes ("" or "1=1": none).
  virtual QString ClientFilterText() const = 0;
  // The footer's parts ("提成:49.00" ...).
  virtual QStringList FooterParts() const = 0;
  // Whether a load may start now (StartLoad asks before every load).
  virtual bool MayLoad() const { return true; }
  // Labels and display texts of the loaded fields.
  virtual void PrepareFields() {}
  // The boxes between the period and the buttons; their changes filter.
  QHBoxLayout* FilterBar() const { return FFilterBar; }
  // A footer's sum and count: of the rows shown, or while the first day is
  // shown the server's of the whole period.
  Currency Sum(const char* aField) const;
  int Count() const;
  QMenu* RowMenu() const { return pmMain; }
  TDataSetModel* Model() const { return FModel; }

 private:
  void BuildControls();
  void FormCreate();
  void UpdateFooter();
  QString LayoutFile() const;
  // Message 995 or 996: the rows into the grid.
  void ShowRows(const QByteArray& aPacket, TLoaded aPart);
  // Printing, export and sorting: off while only the head is shown.
  void EnableWholeCommands(bool aOn);
  // The rows shown are narrowed by the boxes or the grid's filter.
  bool Narrowed() const;

  TSetup FSetup;
  std::unique_ptr<TClientDataSet> FData;
  std::unique_ptr<TReport> FReport;
  TDataSetModel* FModel = nullptr;
  QLabel* FFooter = nullptr;
  QHBoxLayout* FFilterBar = nullptr;
  QAction* FExport = nullptr;
  bool FShown = false;
  TLoaded FLoaded = TLoaded::None;
  // The whole period's footers (message 994), F_COUNT among them.
  QHash<QString, Currency> FWholeSums;
  int FWholeCount = -1;
};
