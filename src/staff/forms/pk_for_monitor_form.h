// TPKForMonitorForm "PK扩展屏": the teams' PK wall screen. A podium of the
// first three teams ("排行榜") or one bar per team ("柱形") beside the live
// list of scoring events "PK实时得分榜"; "重新计算" stores the teams' daily
// scores of the period. Positions and fonts of the podium's six labels and
// the top bar's choices are kept in "BackgroundGridini\<caption>.Ini".
#pragma once
#include <QColor>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <memory>
#include <vector>

#include "monitors/forms/monitor_form.h"

class QChart;
class QChartView;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTableView;
class QTimer;
class TClientDataSet;
class TModuleRegistry;
class TPkDetailModel;
class TPkPodium;

class TPKForMonitorForm : public TMonitorForm {
  Q_OBJECT
 public:
  explicit TPKForMonitorForm(QWidget* aOwner = nullptr);
  ~TPKForMonitorForm() override;

  // Places the board on display N (the primary display when there is none)
  // and starts the refresh.
  void SetMonitorIndex(int aIndex);

  // The periodic refresh: events, totals, chart and podium (no recalculation).
  void Timer1Timer();
  void LoadTeams();
  void LoadTeamTotalScore();
  void LoadScoreDetail();
  void BuildChart();
  void ClearRanking();
  void ShowRanking();
  void ApplyShowType();
  // "重新计算": the daily scores of the period stored; false (and
  // "更新失败！") when no team scored or the save failed.
  bool RecalcClick();
  // The top bar's "保存设置": the timer restarted, the layout file written.
  void SaveSetupClick();

  // The podium's layout steps.
  enum class TLayoutStep { BeginSet, EndSet, ChangeFont, FontDone };
  void SetLayoutMode(TLayoutStep aStep);
  // "设置" of the podium's menu: the small layout panel.
  void ShowLayoutPanel();
  // A label's font (and colour) from the font chooser.
  void ChangeLabelFont(QLabel* aLabel);
  // "同步字体大小": every podium label takes CurFont's size, name and style.
  void SyncFontSize();
  QLabel* CurFont() const { return FCurFont; }

  TClientDataSet& Teams() const { return *FTeams; }
  TClientDataSet& Totals() const { return *FTotals; }
  TClientDataSet& Details() const { return *FDetails; }
  // The per-team chart datasets of the last build ("日期", "分数").
  const std::vector<std::unique_ptr<TClientDataSet>>& ChartDataSets() const { return FChartData; }
  QChart* Chart() const;
  // The event list's background colour of a row.
  QColor DetailShade(int aRow) const;
  QString LayoutFile() const;

  QLineEdit* edtStart = nullptr;
  QLineEdit* edtEnd = nullptr;
  QComboBox* cbbShop = nullptr;
  QComboBox* cbbShowType = nullptr;
  QLineEdit* edtRefresh = nullptr;
  QPushButton* btnRecalc = nullptr;
  QPushButton* btnRefresh = nullptr;
  QPushButton* btnSaveSetup = nullptr;
  QPushButton* btnReturn = nullptr;
  // Place k (0 to 2): its total and its team name.
  QLabel* lblScore[3] = {};
  QLabel* lblTeam[3] = {};
  QWidget* pnlRanking = nullptr;
  QChartView* chartView = nullptr;
  QTableView* grdDetail = nullptr;
  QSplitter* spl = nullptr;
  QFrame* pnlLayout = nullptr;
  QPushButton* btnBeginSet = nullptr;
  QPushButton* btnEndSet = nullptr;
  QPushButton* btnFont = nullptr;
  QMenu* pmPodium = nullptr;  // "设置"
  QMenu* pmLabel = nullptr;   // "同步字体大小"
  QTimer* Timer1 = nullptr;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void InitShop();
  void ShowSamples();
  void StartTimer();
  void ReadLayout();
  void WriteLayout() const;
  void DefaultLabelPlaces();
  QList<QLabel*> PodiumLabels() const;
  QString ShopText() const;

  std::unique_ptr<TClientDataSet> FTeams, FTotals, FDetails;
  std::vector<std::unique_ptr<TClientDataSet>> FChartData;
  TPkDetailModel* FDetailModel = nullptr;
  TPkPodium* FPodium = nullptr;
  QPointer<QLabel> FCurFont;
  bool FReshowing = false;
  // The labels stand where the layout file or the designer put them, not
  // at the podium's default places.
  bool FLabelsPlaced = false;
};

// mmPKForMonitor's board and the start-up boards "PK扩展屏 (二)" and
// "PK扩展屏 (三)" (null when closed).
extern QPointer<TPKForMonitorForm> PKForMonitorForm;
extern QPointer<TPKForMonitorForm> PKForMonitorForm2;
extern QPointer<TPKForMonitorForm> PKForMonitorForm3;

// mmPKForMonitor and the start-up boards of MonitorSetup.ini.
void RegisterPkBoard(TModuleRegistry& aRegistry);
