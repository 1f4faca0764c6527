/*
 * Shows the change log of a period and a set of shops in a read-only grid with a row count below.
 * The constructor builds the widgets, sets the filter and runs the first load; the refresh button
 * runs the same load again. LoadDataUpLoadLog reads the filter from the widgets, replaces the rows
 * of FLog and then the footer text. FModel presents FLog to the grid, and the capture menu hands
 * that same data set to the camera's viewer, so both work on the rows last loaded.
 */
#include "reports/data_upload_log_browse_form.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "devices/device_services.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "proxies/members/data_upload_log_rule_client.h"
#include "reports/engines/footer_summary.h"

TDataUpLoadLogBrowseForm::TDataUpLoadLogBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), FLog(std::make_unique<TClientDataSet>(QStringLiteral("cdsDataUpLoadLog"))) {
  setObjectName(QStringLiteral("DataUpLoadLogBrowseForm"));
  setWindowTitle(QStringLiteral(u"更新日志"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  root->addLayout(bar);
  cxccbShop = new TCheckComboBox(this);
  dtpStartDate = new QDateEdit(this);
  dtpEndDate = new QDateEdit(this);
  for (QDateEdit* e : {dtpStartDate, dtpEndDate}) {
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
  }
  bbtnRefrush = new QPushButton(QStringLiteral(u"刷新(&F)"), this);
  btnCapture = new QToolButton(this);
  btnCapture->setText(QStringLiteral(u"栖鹭守望"));
  btnCapture->setPopupMode(QToolButton::MenuButtonPopup);
  auto* captures = new QMenu(btnCapture);
  connect(captures->addAction(QStringLiteral(u"改单删单")), &QAction::triggered, this, [this] { ShowCaptures(6); });
  connect(captures->addAction(QStringLiteral(u"会员资料修改")), &QAction::triggered, this, [this] { ShowCaptures(7); });
  btnCapture->setMenu(captures);
  bbtnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  bar->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  bar->addWidget(cxccbShop);
  bar->addWidget(new QLabel(QStringLiteral(u"查询日期"), this));
  bar->addWidget(dtpStartDate);
  bar->addWidget(new QLabel(QStringLiteral("-->"), this));
  bar->addWidget(dtpEndDate);
  bar->addWidget(bbtnRefrush);
  bar->addWidget(btnCapture);
  bar->addStretch();
  bar->addWidget(bbtnReturn);
  cxgrdbtvDataUpLoadLog = new QTableView(this);
  cxgrdbtvDataUpLoadLog->setObjectName(QStringLiteral("cxgrdbtvDataUpLoadLog"));
  cxgrdbtvDataUpLoadLog->setSelectionMode(QAbstractItemView::ExtendedSelection);
  cxgrdbtvDataUpLoadLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxgrdbtvDataUpLoadLog->setStyleSheet(QStringLiteral("QTableView { selection-background-color: rgb(166, 202, 240); "
                                                      "selection-color: black; }"));
  // The model works on a plain pointer to the data set. FLog is declared before FModel, so the
  // model is destroyed first and does not outlive its rows.
  FModel = std::make_unique<TDataSetModel>(FLog.get());
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_KEYID"), QStringLiteral(u"编号")},
                      {QStringLiteral("F_OPERATION"), QStringLiteral(u"操作")},
                      {QStringLiteral("F_DATETIME"), QStringLiteral(u"时间")},
                      {QStringLiteral("F_TRANSMITGROUP"), QStringLiteral(u"上传批号")},
                      {QStringLiteral("F_USERNAME"), QStringLiteral(u"操作员")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  cxgrdbtvDataUpLoadLog->setModel(FModel.get());
  new TDataSetSelectionSync(cxgrdbtvDataUpLoadLog, FModel.get());
  auto* popup = new QMenu(this);
  connect(popup->addAction(QStringLiteral(u"复制单元格")), &QAction::triggered, this,
          &TDataUpLoadLogBrowseForm::CopyCell);
  cxgrdbtvDataUpLoadLog->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scrolling view the requested point is in the viewport's coordinates, so the viewport and
  // not the view must map it; otherwise the menu would be shifted by the headers.
  connect(cxgrdbtvDataUpLoadLog, &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& p) { popup->popup(cxgrdbtvDataUpLoadLog->viewport()->mapToGlobal(p)); });
  root->addWidget(cxgrdbtvDataUpLoadLog, 1);
  lblFooter = new QLabel(this);
  root->addWidget(lblFooter);
  connect(bbtnRefrush, &QPushButton::clicked, this, &TDataUpLoadLogBrowseForm::LoadDataUpLoadLog);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);

  // The shop list and both dates have to be set before the load below, which reads them. Opened on
  // 10 May, the form asks from the business start of the 10th to the business end of the 11th.
  FillShopCheckCombo(cxccbShop);
  dtpStartDate->setDate(QDate::currentDate());
  dtpEndDate->setDate(QDate::currentDate().addDays(1));
  LoadDataUpLoadLog();
  UpdateCaption();
  SetEnterMovesOn();
}

// Defined here because the header only forward-declares the two classes held by unique_ptr, whose
// deletion needs the complete types.
TDataUpLoadLogBrowseForm::~TDataUpLoadLogBrowseForm() = default;

void TDataUpLoadLogBrowseForm::LoadDataUpLoadLog() {
  // The limits are text, the day and the shop's business time joined by a space, so a period
  // follows business hours and not midnight.
  const QString start = dtpStartDate->date().toString(QStringLiteral("yyyy-MM-dd")) + u' ' + BusinessStartTime();
  const QString end = dtpEndDate->date().toString(QStringLiteral("yyyy-MM-dd")) + u' ' + BusinessEndTime();
  // The controls stay disabled while the old rows are dropped and the new ones put in, so the grid
  // does not follow the steps between. The footer comes last because it counts the rows of FLog.
  FLog->DisableControls();
  FLog->Close();
  FLog->SetData(TDataUploadLogRuleClient().GetAllByTime(start, end, TAppInfo::GetShopID(cxccbShop)));
  FLog->EnableControls();
  lblFooter->setText(FooterText());
}

// Counts the loaded rows over F_KEYID; it reads FLog at the moment of the call, so it is right
// only after a load has finished.
QString TDataUpLoadLogBrowseForm::FooterText() const {
  return footer_summary::FooterText(FLog.get(),
                                    {{footer_summary::TKind::Count, QStringLiteral("F_KEYID"), QStringLiteral(u"合计:")}});
}

void TDataUpLoadLogBrowseForm::ShowCaptures(int aType) {
  QString refusal;
  // The right is checked before a viewer is looked for, so a user without it gets the refusal text
  // and nothing else happens.
  if (!CheckPopedom(UserPopedom, 273, refusal)) {
    AppInfo(refusal);
    return;
  }
  // Without a viewer the method ends here. The viewer gets the whole data set with the name of its
  // key field, not just the selected rows; aType tells it which kind of snapshot is wanted.
  if (TCaptureViewer* viewer = ServiceOrNotice<TCaptureViewer>())
    viewer->SetData(this, FLog.get(), QStringLiteral("F_KEYID"), aType);
}

void TDataUpLoadLogBrowseForm::CopyCell() {
  // The grid allows a selection of several rows, but just the current cell is copied, as the text
  // shown. With no current cell, as in an empty list, the clipboard keeps its content.
  const QModelIndex cell = cxgrdbtvDataUpLoadLog->currentIndex();
  if (cell.isValid()) QApplication::clipboard()->setText(FModel->data(cell, Qt::DisplayRole).toString());
}
