// TCaptureForm "栖鹭守望管理中心": the camera's snapshots from the picture
// server. Mode 1 (server) lists every picture grouped by action and key with
// a filter; mode 2 (reconcile) steps through business records beside their
// fields and snapshots. TViewPhotoFrm shows one picture over the screen.
#pragma once
#include <QImage>
#include <QPointer>
#include <memory>
#include <vector>

#include "devices/capture_records.h"
#include "devices/picture_client.h"
#include "foundation/base_form.h"

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;
class TClientDataSet;
class TDataSetModel;

class TViewPhotoFrm : public TBaseForm {
  Q_OBJECT

 public:
  TViewPhotoFrm(const QImage& aPicture, QWidget* aOwner = nullptr);
  QLabel* imgPhoto;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage FPicture;
};

class TCaptureForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCaptureForm(QWidget* aOwner = nullptr);
  ~TCaptureForm() override;

  int Mode() const { return FMode; }
  void SetMode(int aMode);
  QString KeyIDFieldName;
  // A caller's list (kind 1 to 7) with its key column; the caller's current
  // row is shown first.
  void SetData(TClientDataSet* aRows, const QString& aKeyIDFieldName, int aType);
  void BuildDBText(int aType);
  // The picture list again (server mode).
  void RefreshList();
  void ApplyFilter();
  void ShowRecord(const QString& aKeyID, const QString& aAction);
  // Reconcile mode: the next / previous record.
  void Step(int aBy);
  void ShowFieldChooser();
  void AcceptFieldChooser();

  // Server mode.
  QComboBox* cbAction;
  QLineEdit *edtKeyID, *edtStart, *edtEnd;
  QPushButton *btnQuery, *btnRefresh, *btnExpand, *btnCollapse;
  QRadioButton *rbLocal, *rbServer;
  QTreeWidget* tvPictures;
  QScrollArea* sbRight;
  // Reconcile mode.
  QTableView* gridRecords;
  QWidget* pnlDetails;
  QGridLayout* layDetails;
  QPushButton *btnPrior, *btnNext, *btnSetting;
  QLabel *lblMessage, *lblServer, *imgLarge;
  QScrollArea* sbBottom;
  QWidget* pnlChooser;
  QListWidget* lstFields;
  QPushButton *btnChooserOK, *btnChooserCancel;
  QLabel *stMode, *stCount, *stSource;
  std::unique_ptr<TClientDataSet> cdsRecords;
  TDataSetModel* RecordModel;
  // The thumbnails of the record shown.
  std::vector<QImage> Pictures;
  std::vector<TCapturePicture> ServerRows;
  TCaptureFieldChoices Choices;
  QString DetailsType;
  QStringList DetailFields;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowCurrentRecord();
  void ClearThumbnails();
  void AddThumbnail(const QImage& aPicture);
  void ShowLarge(int aIndex);
  void FillList();
  QWidget* FTopBar;
  QWidget* FServerPane;
  QWidget* FReconcilePane;
  QWidget* FBottomStrip;
  QHBoxLayout* FBottomLayout;
  QVBoxLayout* FRightLayout;
  int FMode = 0;
  int FLarge = -1;
  std::unique_ptr<TClientDataSet> FCallerRows;
};
