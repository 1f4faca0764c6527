// TTeaStateForMonitorForm: the tea-service wall screen. The rooms on the
// left (calling rooms blink), on the right the tea waiting ("待处理") above
// the tea delivered in the business day ("处理完成"), the two parts and the
// two lists divided by splitters. Its display settings ("显示设置") and list
// settings ("列表显示设置") open from the pop-up menu; the first are kept in
// the screen's layout file, the second in "BackgroundGridini\TeaListMonitor.ini"
// for every tea screen.
#pragma once
#include <QColor>
#include <map>
#include <vector>

#include "monitors/forms/monitor_form.h"
#include "monitors/forms/monitor_legend.h"
#include "monitors/room_monitor_data.h"
#include "monitors/tea_monitor_data.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QRadioButton;
class QSplitter;
class QTableWidget;
class QTimer;
class TMonitorLegendPanel;

class TTeaStateForMonitorForm : public TMonitorForm {
  Q_OBJECT
 public:
  explicit TTeaStateForMonitorForm(QWidget* aOwner = nullptr);
  ~TTeaStateForMonitorForm() override;

  void SetMonitorIndex(int aIndex);

  void LoadDataSource();
  void Timer1Timer();
  void tmrRoomCallColorTimer();
  // The lists and the room grid from the data.
  void ShowLists();
  void DrawRoomGrid();

  void pmiSetupClick();       // 显示设置
  void pmiListSetupClick();   // 列表显示设置
  void bbtnOKClick();         // 确定 of either panel: apply, load, write its store
  void bbtnCloseClick();      // 关闭
  void bbtnDefaultClick();    // 默认 of the list panel
  // With "字体同步设置": the list samples take aLabel's font (or size).
  void SyncTeaListFonts(const QString& aLabel);

  TTeaMonitorData& Data() { return FData; }
  TMonitorLegend& Legend() { return FLegend; }
  TMonitorLegend& TeaListLegend() { return FTeaListLegend; }
  const std::vector<TRoomTile>& RoomTiles() const { return FTiles; }
  QColor RoomCallColor() const { return FRoomCallColor; }
  QTableWidget* WaitingList() const { return grdWait; }
  QTableWidget* FinishedList() const { return grdFinish; }
  QTimer* RefreshTimer() const { return Timer1; }
  QWidget* SetupPanel() const;
  QWidget* ListSetupPanel() const;
  QSplitter* RoomSplitter() const { return spl3; }
  QSplitter* ListSplitter() const { return spl4; }
  TMonitorLegendPanel* RoomLegend() const { return pnlTop; }
  TMonitorLegendPanel* ListLegend() const { return pnlListSamples; }
  QLineEdit* Edit(const QString& aName) const;
  QCheckBox* Check(const QString& aName) const;
  QRadioButton* Radio(const QString& aName) const;
  QComboBox* Choice(const QString& aName) const;
  QListWidget* CheckList(const QString& aName) const;
  // The painting of a room tile and of a list cell (tests).
  QColor TileColour(const TRoomTile& aTile) const;
  struct TCellLook {
    QColor Back;
    QFont Font;
    QColor Text;
  };
  TCellLook ListCellLook(bool aWaiting, int aRow, int aColumn) const;

  // Paints the room grid into a painter (the window's paint).
  void PaintRooms(class QPainter& aPainter, const QRect& aArea) const;

 protected:
  bool event(QEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void showEvent(QShowEvent* aEvent) override;
  void contextMenuEvent(QContextMenuEvent* aEvent) override;
  void OmniEventMonitorTaskMessage(int aMsgId, const QVariant& aValue) override;

 private:
  void BuildSetupPanel();
  void BuildListSetupPanel();
  void ControlsToSettings();
  void SettingsToControls();
  void UpdateTimer();
  void ReadDisplayStore();
  void WriteDisplayStore();
  void ReadTeaListStore();
  void WriteTeaListStore();
  void PaintLists();
  QString ShownState(const QString& aState) const { return FData.Settings.ShownState(aState); }

  TTeaMonitorData FData;
  TMonitorLegend FLegend, FTeaListLegend;
  bool FShownOnce = false, FGotData = false, FCross = true, FFontAll = true;
  QColor FRoomCallColor;
  std::vector<TRoomTile> FTiles;
  std::vector<int> FWaitBands, FFinishBands;
  QWidget* pnlRoom = nullptr;
  QWidget* pnlMessage = nullptr;
  QWidget* pnl4 = nullptr;
  QWidget* pnl5 = nullptr;
  QSplitter* spl3 = nullptr;
  QSplitter* spl4 = nullptr;
  QTableWidget* grdWait = nullptr;
  QTableWidget* grdFinish = nullptr;
  QFrame* pnlSetup = nullptr;
  QFrame* pnlListSetup = nullptr;
  TMonitorLegendPanel* pnlTop = nullptr;
  TMonitorLegendPanel* pnlListSamples = nullptr;
  QLabel* lblMSG = nullptr;
  QMenu* pmFunction = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* tmrRoomCallColor = nullptr;
  std::map<QString, QLineEdit*> FEdits;
  std::map<QString, QCheckBox*> FChecks;
  std::map<QString, QRadioButton*> FRadios;
  std::map<QString, QComboBox*> FChoices;
  std::map<QString, QListWidget*> FLists;
};

extern TTeaStateForMonitorForm* TeaStateForMonitorForm;
extern TTeaStateForMonitorForm* TeaStateForMonitorForm2;
extern TTeaStateForMonitorForm* TeaStateForMonitorForm3;

// The tea lists' settings file, shared by every tea screen.
inline const QString TeaListStoreFile = QStringLiteral("BackgroundGridini\\TeaListMonitor.ini");
