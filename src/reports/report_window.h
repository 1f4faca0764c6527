// TReportWindow: the report and log window of one grid, made from a
// definition: the shop box (the quoted list, the shown text or one shop),
// the period (date-time or date editors with the default of the business
// or rotation day, the quick periods, or date pickers), the job number, the
// read in the foreground or by the background task "LoadDataSource" (998,
// 995 a long period's head, 994 the whole's sums, 996 the packet, 999 the
// failure, 997 last), the grid with its layout
// file, footer, pop-up commands (导出Excel, 设置, 还原表格), the grid print or
// a template print. Windows of this shape are definitions; those with more
// derive from it.
#pragma once
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/base_form.h"
#include "platform/variant.h"
#include "reports/engines/footer_summary.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QVBoxLayout;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TReport;
class TSearchFrame;
namespace report_grid {
class TColumnChooser;
}

// What a read sends: the period texts, the shops as the window sends them
// and the job number (its archive id unless the window sends it as typed).
struct TReportArgs {
  QString start, end, shops, worker;
};

struct TReportDefinition {
  enum class TShops { Quoted, Shown, Single, None };
  enum class TPeriod { DateTime, Date, Pickers, None };
  enum class TDay { Business, Rotation, Custom };

  QString name;     // object name
  QString caption;
  QString dataSet;
  QString layout;   // "GridIni/…", empty: none kept
  std::vector<std::pair<QString, QString>> columns;
  std::vector<footer_summary::TItem> footer;
  QString exportName;  // the file the export offers; empty: no export
  QString exportCaption = QStringLiteral("导出Excel");
  QString exportButton;  // a button of the bar exporting too
  TShops shops = TShops::Quoted;
  TPeriod period = TPeriod::DateTime;
  TDay day = TDay::Business;
  // The default period of TDay::Custom, set into the two editors.
  std::function<void(QDateTimeEdit* aStart, QDateTimeEdit* aEnd)> defaultPeriod;
  bool quickPeriods = false;  // cbYestDateTime (rights 109/222), dates by right 109
  bool quickReads = true;     // a quick period reads at once
  bool swap = false;          // a start after the end is swapped
  QString openStart = QStringLiteral("1900-01-01 00:00:00");
  QString openEnd = QStringLiteral("3000-01-01 00:00:00");
  bool workerBox = false;
  bool workerTyped = false;   // the job number sent as typed
  QString refreshCaption = QStringLiteral("刷新(&F)");
  QString printCaption = QStringLiteral("打印表格");  // empty: no print
  QString report;             // "Report/…" printed instead of the grid
  bool design = false;        // "设置报表(&S)" designs the template
  bool background = false;
  QString taskName = QStringLiteral("LoadDataSource");
  QString failure;            // the 999 text's prefix
  bool readAtOpen = true;
  bool gridFilterToDataSet = false;
  // The table whose stored search conditions filter the rows; empty: no
  // search frame.
  QString searchTable;
  bool maximized = false;
  bool enterMovesOn = false;  // Enter moves the focus to the next control
  std::function<Variant(const TReportArgs&)> read;
  // A background read whose rows come in checkout time first: a period
  // longer than a day shows its first 24 hours at once (995), then the
  // whole replaces them (996) keeping the current row and scroll place;
  // while only the head shows, printing, export and header sorting are off.
  bool head = false;
  // Beside the head: the footers of the whole (994), one row of F_COUNT and
  // the sums of the footer's fields; without it the footer waits.
  std::function<Variant(const TReportArgs&)> sums;
  // Before the first load: persistent calculated fields and their values.
  std::function<void(TClientDataSet*)> define;
  // After each load: display texts of the loaded fields.
  std::function<void(TClientDataSet*)> prepare;
};

// A definition of its object name, caption, dataset and layout file.
TReportDefinition ReportDefinition(const char* aName, const char16_t* aCaption, const char* aDataSet,
                                   const char* aLayout = "");

class TReportWindow : public TBaseForm {
  Q_OBJECT

 public:
  TReportWindow(TReportDefinition aDefinition, QWidget* aOwner);
  ~TReportWindow() override;

  // Refresh: reads the period (in the background when the definition says so).
  void LoadReport();
  // What the next read sends.
  TReportArgs Args() const;
  void Print();
  void Design();
  void ExportToExcel();
  void ShowColumnSetup();
  void RestoreGrid();
  QString FooterText() const;
  // The rows and footers of the first screen are shown: the whole, or the
  // head with the whole's footers over rows left as loaded.
  bool FirstScreenShown() const;
  // The shown text of a cell of the visible rows.
  QString Shown(int aRow, const QString& aField) const;
  const TReportDefinition& Definition() const { return FDef; }
  TClientDataSet* DataSet() const { return FData.get(); }
  TReport* Report() const { return FReport.get(); }
  TDataSetModel* Model() const { return FModel; }

  TCheckComboBox* cxccbShop = nullptr;
  QComboBox* cbbShop = nullptr;
  QDateTimeEdit* dbdtehStart = nullptr;
  QDateTimeEdit* dbdtehEnd = nullptr;
  QCheckBox* chkStart = nullptr;  // the pickers' ticks
  QCheckBox* chkEnd = nullptr;
  QComboBox* cbYestDateTime = nullptr;
  QLineEdit* edtWorkerID = nullptr;
  QPushButton* bbtnRefresh = nullptr;
  QPushButton* bbtnPrint = nullptr;
  QPushButton* bbtnDesign = nullptr;
  QPushButton* bbtnExport = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QTableView* cxGrid = nullptr;
  QMenu* pmGrid = nullptr;
  report_grid::TColumnChooser* pnlSetup = nullptr;
  TSearchFrame* SearchFrame1 = nullptr;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;
  void showEvent(QShowEvent* aEvent) override;
  // The packet of a read replaces the rows.
  virtual void LoadPacket(const Variant& aPacket);
  // Runs after every load (foreground or background).
  virtual void AfterLoad() {}
  QHBoxLayout* Bar() const { return FBar; }
  QVBoxLayout* Body() const { return FBody; }
  QPushButton* AddButton(const QString& aCaption);
  void UpdateFooter();
  // The commands over all the rows, off while only the head shows.
  virtual void EnableWholeCommands(bool aOn);
  // The read, for windows whose read needs their own controls.
  void SetRead(std::function<Variant(const TReportArgs&)> aRead) { FDef.read = std::move(aRead); }
  // A dataset's grid and model kept by the window beside its own.
  bool FStoreLayout = true;

 private:
  void BuildBar();
  void KeepBarOnScreen();
  void BuildGrid();
  void SetDefaultPeriod();
  enum class TLoaded { None, Head, Whole };
  void ShowRows(const Variant& aPacket, TLoaded aPart);
  void TakeSums(const QByteArray& aPacket);
  bool Narrowed() const;

  TReportDefinition FDef;
  std::unique_ptr<TClientDataSet> FData;
  TClientDataSet* FSearched = nullptr;  // the frame's dataset variable
  std::unique_ptr<TReport> FReport;
  TDataSetModel* FModel = nullptr;
  QLabel* FFooter = nullptr;
  QHBoxLayout* FBar = nullptr;
  QVBoxLayout* FBody = nullptr;
  bool FShown = false;
  bool FDefined = false;
  TLoaded FLoaded = TLoaded::None;
  std::map<QString, double> FWholeSums;
  int FWholeCount = -1;
  bool FWholeOff = false;  // the commands over all rows are off
  QAction* FExport = nullptr;
};

// A further grid of a window: its dataset, columns, footer items and
// layout file (stored when the pane goes, unless StoreLayout is cleared).
class TReportGridPane : public QWidget {
  Q_OBJECT

 public:
  TReportGridPane(const QString& aDataSet, const QString& aTitle, std::vector<std::pair<QString, QString>> aColumns,
                  std::vector<footer_summary::TItem> aFooter, const QString& aLayout, QWidget* aParent);
  ~TReportGridPane() override;
  // The packet replaces the rows, unfiltered; aPrepare sets display texts.
  void Load(const Variant& aPacket, const std::function<void(TClientDataSet*)>& aPrepare = {});
  // After a change of the dataset's filter.
  void Refresh();
  QString FooterText() const;
  TClientDataSet* DataSet() const { return FData.get(); }
  QTableView* Grid() const { return FGrid; }
  bool StoreLayout = true;

 private:
  std::unique_ptr<TClientDataSet> FData;
  std::vector<footer_summary::TItem> FFooterItems;
  QString FLayout;
  QTableView* FGrid = nullptr;
  TDataSetModel* FModel = nullptr;
  QLabel* FFooter = nullptr;
  bool FRestored = false;
};

// A window of a definition, shown modally and freed (the menu commands).
void ShowReportWindow(const TReportDefinition& aDefinition, QWidget* aOwner);
