// Lost guests: the editor TFlowAwayEdiTForm ("客户流失编辑"), the list
// TFlowAwayBrowseForm ("客户流失管理") and the report TFlowAwayReporTForm
// ("客户流失率统计", bars by day and by hour), over members/flow_away.h.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "members/flow_away.h"

// Declares the three dialogs with their controls as public pointers, while the data sets and the
// model sit behind accessors or stay private. The controls are created in each constructor and
// belong to the form as Qt children; the data sets and the model are owned through unique_ptr.
// Forward declarations keep the widget headers out of this one.
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimeEdit;
class TCheckComboBox;
class TDataSetModel;
class TcxGridMenuPool;
class QChartView;

class TFlowAwayEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TFlowAwayEdiTForm(QWidget* aOwner = nullptr);
  ~TFlowAwayEdiTForm() override;
  // Can be called again on an open editor; each call replaces the event and refills the controls.
  void SetAutoID(const QString& aID);
  bool SaveEvent();
  FlowAway::TEditor& Editor() { return FEditor; }

  QLineEdit *edtShopID, *edtRemark;
  QDateEdit* dtpDate;
  QTimeEdit* dtpTime;
  QSpinBox* edtAmount;
  QComboBox* cbType;
  QPushButton *btnOK, *btnCancel, *btnAddType;
  QLabel* pnlHint;

 protected:
  // Enter to the next control, Escape to the people box when enabled.
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  // Copies the event's row into the controls, the reverse of SaveEvent.
  void ShowEvent();
  void FillTypes();
  FlowAway::TEditor FEditor;
};

class TFlowAwayBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TFlowAwayBrowseForm(QWidget* aOwner = nullptr);
  ~TFlowAwayBrowseForm() override;
  void LoadEvents();
  void DeleteEvent();
  bool SaveEvents();
  TClientDataSet& Events() { return *cdsFlowAway; }

  QDateEdit *dtpStart, *dtpEnd;
  TCheckComboBox* cxccbShop;
  QPushButton *btnAdd, *btnEdit, *btnDelete, *btnSave, *btnRefresh, *btnPrint, *btnReturn;
  QTableView* grdFlowAway;
  QLabel* lblCount;

 private:
  // Declared before FModel, so the model is destroyed first.
  std::unique_ptr<TClientDataSet> cdsFlowAway;
  std::unique_ptr<TDataSetModel> FModel;
  // A child of the form, so it is not deleted by hand.
  TcxGridMenuPool* FMenu = nullptr;
};

class TFlowAwayReporTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TFlowAwayReporTForm(QWidget* aOwner = nullptr);
  ~TFlowAwayReporTForm() override;
  void Refresh();
  const std::vector<FlowAway::TBar>& DayBars() const { return FDayBars; }
  const std::vector<FlowAway::TBar>& HourBars() const { return FHourBars; }

  QDateEdit *dtpStart, *dtpEnd;
  TCheckComboBox* cxccbShop;
  QPushButton *btnRefresh, *btnReturn;
  QChartView *chtDate, *chtTime;

 private:
  std::unique_ptr<TClientDataSet> cdsFlowAwayDate, cdsFlowAwayTime;
  // The values behind the current charts, replaced by each Refresh().
  std::vector<FlowAway::TBar> FDayBars, FHourBars;
};
