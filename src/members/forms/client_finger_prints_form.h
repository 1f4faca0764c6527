// TClientFingerPrintsForm ("会员指纹浏览"): one member with the fingerprints
// stored for that member; enrols, deletes and tests fingers on the reader
// of [FingerPrints] Device (0: the enrolment dialog and reader, 1: the
// member-fingerprint engine with its own template cache).
#pragma once
#include <QString>
#include <memory>

#include "devices/dp_finger_print_enroll.h"
#include "devices/client_finger_verify_zk_form.h"
#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TDPFingerPrintReader;
class TFingerComparer;
class TZKFingerEngine;

class TClientFingerPrintsForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClientFingerPrintsForm(QWidget* aOwner = nullptr);
  ~TClientFingerPrintsForm() override;

  // Loads the member and the member's fingerprints (the engine's cache anew).
  void SetClientID(const QString& aClientID);
  const QString& ClientID() const { return FClientID; }
  int UseFingerDevice() const { return FUseFingerDevice; }
  bool DeviceAvailable() const { return FDeviceAvailable; }
  TFingerStatus Status() const { return FStatus; }

  void NewFinger();   // "录入新指纹"
  void DelFinger();   // "删除指纹"
  void Refresh();     // "刷新"

  TClientDataSet& FingerPrints() { return *cdsFingerPrints; }
  TClientDataSet& Client() { return *cdsClient; }
  TZKFingerEngine* Engine() const { return ZKFPEngX1; }
  int FpcHandle() const { return fpcHandle; }

  QLabel *lblID, *lblName, *lblSex, *lblShop, *lblCardType, *lblMoney;
  QLabel* lblStatus;
  QLabel* imgStatus;
  QComboBox* cbFinger;
  QCheckBox* cbUpdate;
  QPlainTextEdit* mmoLog;
  QProgressBar* pbMain;
  QTableView* grid;
  QPushButton *btnNewFinger, *btnDelFinger, *btnRefresh, *btnClose;

 protected:
  void closeEvent(QCloseEvent* aEvent) override;

 private:
  void Load();
  void Log(const QString& aText);
  void SetStatus(TFingerStatus aStatus);
  // The row of this member's finger aLabel made current; false for none.
  bool FindFinger(const QString& aLabel);
  void AddFinger(const QString& aLabel, const QString& aTemplate);
  // Sends the pending changes; false after showing "保存失败:" and why.
  bool SaveFingers(const QString& aFailure = QStringLiteral(u"保存失败:"));
  bool AskOverwrite(const QString& aLabel);
  void ZKFeatureInfo(int aQuality);
  void ZKEnrolled(bool aSuccess);
  void ZKCaptured(const QString& aFeatures);
  void DPAfterEnroll(const TFingerPrints& aPrints, TFingerSet aFingers, bool aOk);
  void DPCaptured(const TFingerComparer& aFinger);
  void Closing();

  QString FClientID;
  int FUseFingerDevice = 0;
  bool FDeviceAvailable = false;
  bool FClosed = false;
  TFingerStatus FStatus = TFingerStatus::Offline;
  std::unique_ptr<TClientDataSet> cdsClient;
  std::unique_ptr<TClientDataSet> cdsFingerPrints;
  TDataSetModel* FModel = nullptr;
  TDPFingerPrintReader* DPFingerPrintReader = nullptr;
  TDPFingerPrintEnroll* DPFingerPrintEnroll = nullptr;
  TZKFingerEngine* ZKFPEngX1 = nullptr;
  int fpcHandle = 0;
};

// The window for one member, shown modally and freed.
void ShowClientFingerPrints(QWidget* aOwner, const QString& aClientID);
