// TTeaStateForMonitorForm: the tea-service wall screen. The rooms on the
// left (calling rooms blink), on the right the tea waiting ("待处理") above
// the tea delivered in the business day ("处理完成"). Its display settings
// and list settings open from the pop-up menu.
#pragma once
#include <QColor>
#include <vector>

#include "monitors/forms/monitor_form.h"
#include "monitors/forms/monitor_legend.h"
#include "monitors/room_monitor_data.h"
#include "monitors/tea_monitor_data.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QTableWidget;
class QTimer;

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
  void bbtnOKClick();         // 确定(&S): apply, load, write
  void bbtnCloseClick();      // 关闭(&R)
  void bbtnDefaultClick();    // 默认

  TTeaMonitorData& Data() { return FData; }
  QTableWidget* WaitingList() const { return grdWait; }
  QTableWidget* FinishedList() const { return grdFinish; }
  QTimer* RefreshTimer() const { return Timer1; }
  QWidget* SetupPanel() const;
  QWidget* ListSetupPanel() const;
  QLineEdit* Edit(const QString& aName) const;
  QComboBox* Choice(const QString& aName) const;

 protected:
  bool event(QEvent* aEvent) override;
  void showEvent(QShowEvent* aEvent) override;
  void contextMenuEvent(QContextMenuEvent* aEvent) override;
  void OmniEventMonitorTaskMessage(int aMsgId, const QVariant& aValue) override;

 private:
  void PaintRooms(class QPainter& aPainter, const QRect& aArea) const;
  void ControlsToSettings();
  void SettingsToControls();
  void UpdateTimer();

  TTeaMonitorData FData;
  TMonitorLegend FLegend;
  bool FShownOnce = false, FGotData = false;
  QColor FRoomCallColor;
  std::vector<TRoomTile> FTiles;
  QWidget* pnlRoom = nullptr;
  QWidget* pnlMessage = nullptr;
  QTableWidget* grdWait = nullptr;
  QTableWidget* grdFinish = nullptr;
  QFrame* pnlSetup = nullptr;
  QFrame* pnlListSetup = nullptr;
  QMenu* pmFunction = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* tmrRoomCallColor = nullptr;
  std::map<QString, QLineEdit*> FEdits;
  std::map<QString, QComboBox*> FChoices;
};

extern TTeaStateForMonitorForm* TeaStateForMonitorForm;
extern TTeaStateForMonitorForm* TeaStateForMonitorForm2;
extern TTeaStateForMonitorForm* TeaStateForMonitorForm3;
