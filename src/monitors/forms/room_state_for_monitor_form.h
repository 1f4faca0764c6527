// TRoomStateForMonitorForm: the room and technician wall screen. The room
// board above, the technician board below, the vacancy and "催钟" strips and
// the counter bar; calling rooms blink, a notice line scrolls at the bottom
// and the workstation's spoken texts fill the screen for a while. The
// settings panel ("显示设置") and the filter panel ("过滤功能") open from the
// pop-up menu; everything is kept in the screen's layout file.
#pragma once
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "monitors/forms/monitor_form.h"
#include "monitors/forms/monitor_legend.h"
#include "monitors/room_monitor_data.h"

class QCheckBox;
class QListWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSplitter;
class QTimer;
class TAfficheForm;
class TMonitorLegendPanel;

class TRoomStateForMonitorForm : public TMonitorForm {
  Q_OBJECT
 public:
  explicit TRoomStateForMonitorForm(QWidget* aOwner = nullptr);
  ~TRoomStateForMonitorForm() override;

  // Places the screen on display N and reads the layout of that number.
  void SetMonitorIndex(int aIndex);

  void LoadDataSource();
  // The refresh tick: the shared snapshot again, then a load.
  void Timer1Timer();
  void tmrRoomCallColorTimer();
  void tmrNoticeTimer() { ShowNotices(); }
  void tmrViewSpeakInfoTimer();
  void ShowNotices();
  // A spoken text (the notice bus, or ViewSpeak).
  void SetViewSpeak(const QString& aText);

  void FillRoomGrid();
  void FillWorkerGrid();

  // The settings panel: toggled by "显示设置"; "确定(&S)" writes, "关闭(&R)" keeps.
  void pmiSetupClick();
  void bbtnOKSaveClick();
  void bbtnCloseSetupClick();
  void mniRoomLookUpClick();

  TRoomMonitorData& Data() { return FData; }
  TMonitorLegend& Legend() { return FLegend; }
  const std::vector<TRoomTile>& RoomTiles() const { return FRoomTiles; }
  const std::vector<TWorkerTile>& WorkerTiles() const { return FWorkerTiles; }
  QColor RoomCallColor() const { return FRoomCallColor; }
  QColor TileColour(const TRoomTile& aTile) const;
  QString NoticeLine() const { return FNoticeText; }
  bool SpeakShown() const;
  int SpeakCount() const { return int(FSpeak.size()); }
  QTimer* RefreshTimer() const { return Timer1; }
  QWidget* SetupPanel() const;
  QWidget* FilterPanel() const;
  QMenu* PopupMenu() const { return pmFunction; }
  // The splitter of the two boards and the legend samples of the settings
  // panel (rooms, technicians).
  QSplitter* BoardSplitter() const { return spl; }
  QSplitter* LegendSplitter() const { return splSetup; }
  TMonitorLegendPanel* RoomLegend() const { return pnlTop; }
  TMonitorLegendPanel* WorkerLegend() const { return pnlWorkerSetupTop; }
  // A control of the settings panel by its name (tests).
  QCheckBox* Check(const QString& aName) const;
  // The filter check lists cbbFloor, cbbWorkerRoom, cbbHeadShip.
  QListWidget* CheckList(const QString& aName) const;
  QLineEdit* Edit(const QString& aName) const;
  QRadioButton* Radio(const QString& aName) const;
  QLabel* CounterLabel(const QString& aName) const;
  // The notices the screen read last, and when.
  std::optional<TDateTime> LastNoticeLoad() const { return FNotices.LastLoad; }

  // Paints the boards into a painter (the window's paint and the benchmark).
  void PaintRoomBoard(class QPainter& aPainter, const QRect& aArea) const;
  void PaintWorkerBoard(QPainter& aPainter, const QRect& aArea) const;

 protected:
  bool event(QEvent* aEvent) override;
  void showEvent(QShowEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void contextMenuEvent(QContextMenuEvent* aEvent) override;
  void OmniEventMonitorTaskMessage(int aMsgId, const QVariant& aValue) override;

 private:
  void BuildSetupPanel();
  void ControlsToSettings();
  void SettingsToControls();
  void ApplyVisibility();
  // The settings, samples and panel sizes of a layout file.
  void ReadLayout(const QString& aFile);
  void WritePanels(const QString& aFile) const;
  void UpdateRefreshTimer(bool aBounded);
  void RegisterSlot();
  void LoadNoticesFromServer(TDateTime aNow);
  int BoardColumns(int aTileWidth) const;

  TRoomMonitorData FData;
  TMonitorLegend FLegend;
  bool FShownOnce = false;
  QColor FRoomCallColor;
  std::vector<TRoomTile> FRoomTiles;
  std::vector<TWorkerTile> FWorkerTiles;
  TRoomCounters FRoomCounters;
  TWorkerCounters FWorkerCounters;
  // Spoken texts, newest first.
  std::vector<std::pair<TDateTime, QString>> FSpeak;
  // Notices.
  TMonitorNotices FNotices;
  QString FNoticeText;
  QPointer<TAfficheForm> FAfficheForm;

  QWidget* pnlMain = nullptr;
  QWidget* pnlRoom = nullptr;
  QWidget* pnlWorker = nullptr;
  QWidget* pnlWorkerArea = nullptr;
  QSplitter* spl = nullptr;
  QSplitter* splSetup = nullptr;
  TMonitorLegendPanel* pnlTop = nullptr;
  TMonitorLegendPanel* pnlWorkerSetupTop = nullptr;
  QWidget* pnlRoomVacancyOrder = nullptr;
  QWidget* pnlTopCuiWorker = nullptr;
  QWidget* pnlWorkerBottom = nullptr;
  QWidget* pnlViewSpeakInfo = nullptr;
  QFrame* pnlSetup = nullptr;
  QFrame* pnlLookUp = nullptr;
  QMenu* pmFunction = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* tmrRoomCallColor = nullptr;
  QTimer* tmrNotice = nullptr;
  QTimer* tmrViewSpeakInfo = nullptr;
  std::map<QString, QLabel*> FCounters;
  std::map<QString, QCheckBox*> FChecks;
  std::map<QString, QLineEdit*> FEdits;
  std::map<QString, QListWidget*> FLists;
  QList<QCheckBox*> FRoomStateBoxes;
  std::map<QString, QRadioButton*> FRadios;
};

// The screens of slots 1 to 3 (null when none).
extern TRoomStateForMonitorForm* RoomStateForMonitorForm;
extern TRoomStateForMonitorForm* RoomStateForMonitorForm2;
extern TRoomStateForMonitorForm* RoomStateForMonitorForm3;
