// TFingerPrinTForm "指纹识别 ": operators' ("用户授权") and workers'
// ("管理授权") fingerprints on the reader: enrol (an operator types the
// password first, checked by the server), test, delete and save; the class
// routine loads the shop's templates into the shared datasets.
#pragma once
#include <QString>
#include <memory>

#include "devices/dp_finger_print_enroll.h"
#include "foundation/base_form.h"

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

inline const QString FingerKindWorker = QStringLiteral(u"管理授权");
inline const QString FingerKindUser = QStringLiteral(u"用户授权");
inline const QString FingerPrintCaption = QStringLiteral(u"指纹识别 ");

class TFingerPrinTForm : public TBaseForm {
  Q_OBJECT

 public:
  // Loads the templates of CurrentShopID of both kinds from the server into
  // BaseDSSM->cdsFingerPrintsWorker ("管理授权") and cdsFingerPrintsUser
  // ("用户授权"); both are replaced together or not at all.
  static void LoadFingerPrintsData();

  explicit TFingerPrinTForm(QWidget* aOwner = nullptr);
  ~TFingerPrinTForm() override;

  bool DeviceAvailable() const { return FDeviceAvailable; }
  QString TypeText() const;
  // "保存": false with the reason (empty when nothing was pending).
  bool SaveData(QString& oReason);

  QComboBox* cbType;
  QComboBox* cbUser;
  QComboBox* cbWorker;
  QComboBox* cbShop;
  QPushButton* btnEnroll;
  QPushButton* btnDelete;
  QPushButton* btnSave;
  QPushButton* btnClose;
  QPushButton* btnRefresh;
  QPushButton* btnDownload;
  QTableView* gridFinger;
  QProgressBar* pbCompare;
  QPlainTextEdit* memLog;
  QLabel* lblStatus;
  std::unique_ptr<TClientDataSet> cdsFingerPrint;
  std::unique_ptr<TClientDataSet> cdsUser;
  std::unique_ptr<TClientDataSet> cdsWorker;
  TDataSetModel* FingerModel;
  TDPFingerPrintEnroll* Enroll() const { return FEnroll; }

 protected:
  // The window without its reader: a variant on another device opens that
  // itself.
  TFingerPrinTForm(QWidget* aOwner, bool aWithReader);
  // The window data: operators, workers and the rows of the shown type.
  virtual void LoadData();
  // The shop choice on the current shop and the window data loaded; false
  // (told, the commands disabled) when the load fails.
  bool OpenWindowData();
  virtual void Enrol();
  bool WorkerType() const;
  // The typed password of the chosen operator, checked by the server;
  // "密码错误!" on refusal.
  bool CheckOperatorPassword();
  // Whether a row of the identity, type and finger label is listed (the
  // current row then).
  bool HasPrint(const QString& aIdentity, const QString& aType, const QString& aLabel);
  // A new row, or the overwrite question for a listed one.
  void StorePrint(const QString& aIdentity, const QString& aType, const QString& aLabel, const QString& aPrint);
  void Log(const QString& aText);
  QString WorkerName(const QString& aArchivesID) const;
  bool FDeviceAvailable = false;

 private:
  void AfterEnroll(const TFingerPrints& aPrints, TFingerSet aFingers, bool aOk);
  void Captured(const TFingerComparer& aFinger);
  void TypeChanged();
  void DeleteRow();
  void Download();

  TDPFingerPrintReader* FReader = nullptr;
  TDPFingerPrintEnroll* FEnroll = nullptr;
  int FShownType = 0;
};
