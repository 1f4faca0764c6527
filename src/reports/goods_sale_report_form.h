// TGoodsSaleReporTForm: the sale of goods and service items over a period
// in three modes set through ShowType (which runs the first search): 1 one
// row per line ("产品消费明细报表"), 2 one row per item, a ranking
// ("产品消费排行榜"), 3 the lines of bills not checked out yet
// ("当天未结消费明细报表"). Rows come from a background task (10 the
// statistics, 11 the detail, 999 a failure, 997 last); the window adds the
// type captions, the gross profit, the client filter, templates and export.
#pragma once
#include <QMap>
#include <QString>
#include <memory>

#include "foundation/base_form.h"
#include "platform/currency.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TReport;

class TGoodsSaleReporTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsSaleReporTForm(QWidget* aOwner = nullptr);
  ~TGoodsSaleReporTForm() override;
  bool WithRoomArea() const { return FWithRoomArea; }

  int ShowType() const { return FShowType; }
  void SetShowType(int aShowType);
  // "刷新(&F)".
  void bbtnSearchClick();
  // The goods number, type and sub-type filter on the statistics.
  void ApplyGoodsFilter();
  // "打印(&P)": the mode's template in the preview; BuildReport makes it.
  void PrintReport();
  void BuildReport();
  void ExportToExcel();
  void RestoreGrid();
  QString FooterText() const;
  // The detail of a period longer than a day comes in two reads: its first
  // HeadRows lines in its order with the whole's footer, then the whole,
  // which replaces them keeping the current row and the scroll place.
  // True once rows and footer of the first screen (or the whole) show.
  bool FirstScreenShown() const;
  int HeadRows = 200;

  TClientDataSet* cdsGoodsSaleDetail() const { return FDetail.get(); }
  TClientDataSet* cdsGoodsSaleStat() const { return FStat.get(); }
  TClientDataSet* cdsGoodsType() const { return FGoodsType.get(); }
  TClientDataSet* cdsGoodsTypeForShow() const { return FCustomTypes.get(); }
  TReport* Report() const { return FReport.get(); }
  QString GoodsTypeFilter;
  QString GridIniFile;
  bool IsSaveGridIni = true;

  QDateTimeEdit* dbdtehStart = nullptr;
  QDateTimeEdit* dbdtehEnd = nullptr;
  QComboBox* cbYestDateTime = nullptr;
  TCheckComboBox* cxccbShop = nullptr;
  QLineEdit* edtGoodsID = nullptr;
  TCheckComboBox* cccbGoodsType = nullptr;
  TCheckComboBox* cccbGoodsType1 = nullptr;
  QLabel* lblUser = nullptr;
  QComboBox* DBLookupComboboxEh1 = nullptr;
  QCheckBox* cbShowAllNoCheckout = nullptr;
  QLabel* lblOption = nullptr;
  QComboBox* cbOption = nullptr;
  QPushButton* bbtnSearch = nullptr;
  QPushButton* bbtnPrint = nullptr;
  QPushButton* bbtnDesign = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QTableView* cxgrdbtvGoodsSaleReport = nullptr;
  QMenu* pmGrid = nullptr;

 protected:
  TGoodsSaleReporTForm(QWidget* aOwner, bool aWithRoomArea);
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;
  void showEvent(QShowEvent* aEvent) override;

 private:
  void BuildControls();
  void FormCreate();
  void FillGoodsTypeItems();
  // False when the search stopped before its read started.
  bool LoadData();
  void StartTask(int aMsgId);
  void UpdateFooter();
  void ShowDetail(const QByteArray& aPacket, bool aHead);
  // The answer's rows into aData, in the server's order.
  static void TakeAnswer(TClientDataSet* aData, const QByteArray& aPacket);
  // aData in the grid (the layout restored once) when it is the one shown.
  void ShowWhenShown(TClientDataSet* aData);
  void EnableWholeCommands(bool aOn);
  bool Narrowed() const;
  void ShowModeColumns();
  void StoreLayout();
  TClientDataSet* Shown() const;
  QString TemplateFile() const;

  bool FWithRoomArea = false;
  int FShowType = 0;
  std::unique_ptr<TClientDataSet> FDetail, FStat, FGoodsType, FGoodsType1, FCustomTypes;
  std::unique_ptr<TReport> FReport;
  TDataSetModel* FModel = nullptr;
  QLabel* FFooter = nullptr;
  QString FLayoutShown;  // the layout file the grid was restored from
  QString FFilter;       // the goods filter applied
  bool FFilterPending = false;  // a read runs whose rows the filter waits for
  bool FHeadShown = false;   // the detail holds only the head of its period
  int FWholeCount = -1;      // the whole's footer while the head shows, -1 not come
  QMap<QString, Currency> FWholeSums;
  QAction* FExport = nullptr;
};

// TGoodsSaleReporTWithRoomAreaForm: the same three kinds with the room area
// ("区域") of each line or total, read by the room-area methods; the layout
// files are those of the window without areas. A read that fails is raised
// to the operator.
class TGoodsSaleReporTWithRoomAreaForm : public TGoodsSaleReporTForm {
  Q_OBJECT

 public:
  explicit TGoodsSaleReporTWithRoomAreaForm(QWidget* aOwner = nullptr);
};
