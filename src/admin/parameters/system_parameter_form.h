// The system parameter window "系统参数设置": the system and shop parameters
// of the server (parameter_lists.h), this workstation's settings
// (workstation_settings.h), the background switches, the bath-house
// settings and the room board's tab layout, on seven tabs.
#pragma once
#include <QString>
#include <map>
#include <memory>

#include "admin/parameters/parameter_lists.h"
#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QWidget;
class TDataSetModel;

class TSystemParameterEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  // aDepotOnly: the start routine's case, four tabs hidden.
  explicit TSystemParameterEdiTForm(QWidget* aOwner = nullptr, bool aDepotOnly = false);
  ~TSystemParameterEdiTForm() override;

  // Set by the background service window: that tab is shown first.
  bool FBackgroundSetup = false;

  TParameterLists& Lists() { return FLists; }
  QTabWidget* pcMain;
  QWidget* tsSystem;
  QWidget* tsShopParameter;
  QWidget* tsLocalSystem;
  QWidget* tsOtherOption;
  QWidget* tsBackgroundService;
  QWidget* tsBathhouse;
  QWidget* tsRoomFastFilterSetting;
  QTableView* gridSystem;
  QTableView* gridShop;
  QComboBox* cxlcbShopId;
  QLineEdit* edtKey;
  QLineEdit* edtMainKey;
  QListWidget* CategoryButtons1;
  QListWidget* CategoryButtons2;
  QFrame* pnlBottom;
  QComboBox* cbbFromShop;
  QComboBox* cbbToShop;
  QPushButton* bbtnInExcel;
  QComboBox* cxlcbDepot;
  // The pay gateway group "岚舟支付平台设置" of "其它配置".
  QCheckBox* chkWexoPay;
  QLineEdit *edtWexoPayTerminalSN, *edtWexoPayTerminalKey, *edtWexoPayBaseURI;
  class QLabel *lblpayKey, *lblKeyTime;

  // The commands, as the buttons run them.
  void SaveSystem();
  void SaveShop();
  void CopyShops();
  void ExportXml();
  void ImportXml();
  void LoadBathhouseSettings();
  void SaveBathhouseSettings();
  void LoadLocal();
  void SaveLocal();
  void SaveBackground();
  void LoadBackground();
  void Restart();
  // "重新激活": saved, then the gateway terminal checked in again.
  void CheckInWexoPay();
  // "重置本机微支付参数": this computer's payment terminal reset.
  void ResetShouQianBa();
  void LoadRoomFilterSettings();
  void SaveRoomFilterSettings();
  // The grid keys: F12 in either grid, F11 in the shop grid.
  void ShopKey(int aKey);
  void SystemKey(int aKey);

  // The controls of the local settings by key, of the bath-house settings
  // by parameter, of the background switches by control name.
  std::map<QString, QWidget*> LocalControls;
  std::map<QString, QWidget*> BathControls;
  std::map<QString, QCheckBox*> BackgroundControls;
  std::map<QString, QSpinBox*> RoomFilterSpins;
  QLineEdit* leRoomAmountSuffix;
  QComboBox* rgShowFloor;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void BuildSystemTab();
  void BuildShopTab();
  void BuildLocalTabs();
  void BuildBackgroundTab();
  void BuildBathTab();
  void BuildRoomFilterTab();
  void Guard(const std::function<void()>& aCommand);
  TParameterLists FLists;
  TDataSetModel* FSystemModel;
  TDataSetModel* FShopModel;
};

// The opener of the start routine's case (the default depot).
void OpenLocalParameterDialog(QWidget* aOwner);
