// The frame of a device setup window: the shop's devices on the first tab,
// the grid of what each of them does on the second, a command row acting on
// the current tab and the saved hint.
#pragma once
#include <QDialog>
#include <functional>
#include <memory>

#include "devices/setup_button.h"

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class TClientDataSet;
class TGridLayoutFile;
class TMasterDataEditor;
class Variant;

class TDeviceSetupForm : public QDialog {
  Q_OBJECT

 public:
  ~TDeviceSetupForm() override;

  // "刷新(&F)": both tabs anew from the server.
  virtual void RefreshAll() = 0;
  // The commands of the current tab.
  void AddRow();
  void DeleteRow();
  void CancelChanges();
  void Save();

  QLabel* lblTitle;
  QTabWidget* pcMain;
  QPushButton *bbtnAdd, *bbtnDelete, *bbtnCancel, *bbtnSave, *bbtnRefresh, *bbtnClose;
  QFrame* pnlAWoke;
  int HintMilliseconds = 1000;

 protected:
  static constexpr int SettingTab = 1;
  using TSend = std::function<void(const Variant& aDelta, int& oErrors, QString& oMessage)>;

  TDeviceSetupForm(QWidget* aOwner, const QString& aTitle);
  // The title, the command row (its buttons in this order), the hint panel
  // and the tabs; the buttons run the commands.
  void LayOut(bool aSaveBeforeCancel);
  // The device list's editor and grid, and the setting grid's rows.
  void SetLists(std::unique_ptr<TMasterDataEditor> aDevices, QTableView* aDeviceGrid, TClientDataSet* aSettings);
  // A new setting row with its defaults, and the focus where it is typed.
  virtual void AppendSetting() = 0;
  virtual void SaveSettings() = 0;
  // The shared lists as the server has them now, when the window closes.
  virtual void ReloadShared() = 0;
  void SaveDevices();
  // Numbers the new rows of aRows and sends its changes; on success shows
  // the hint and reloads, on errors says aFailurePrefix with the message.
  void SendSettings(TClientDataSet* aRows, int aNumbering, const TSend& aSend, const QString& aFailurePrefix,
                    const std::function<void()>& aReload);
  void Guard(const std::function<void()>& aCommand);
  void done(int aResult) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

  std::unique_ptr<TMasterDataEditor> FDevices;
  QTableView* FDeviceGrid = nullptr;
  TClientDataSet* FSettings = nullptr;
  TGridLayoutFile* FLayout = nullptr;
  int FAutoID = -10000;
};

// A grid of whole rows, one at a time, its selection following the dataset.
QTableView* DeviceSetupGrid(QWidget* aOwner, const char* aName, class TDataSetModel* aModel);
