/*
 * Runs the credit list of stored-value members: it loads credits, settles one or many of them,
 * takes settlements back and prints what belongs to them. The main form keeps rules and data in
 * FSettlement, and its grids show FSettlement's datasets through models that are detached before
 * each refill and attached again after it. Settling, receipts, reports and the consumption lines
 * work from that same settlement object, so the record that is current in cdsVCredit decides what
 * they act on. The batch dialog has a settlement object and a model of its own, and the main list
 * is reloaded once it ends. Ticks, copies, the splitter height and the grid layouts are read from
 * ini files under GridIni and written back in the destructor.
 */
#include "storedvalue/forms/credit_form.h"

#include <QScopeGuard>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/member_checks.h"
#include "cards/card_dataset_fields.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/base_form.h"
#include "foundation/check_combo_box.h"
#include "foundation/module_registry.h"
#include "foundation/shared/bill_consume_detail.h"
#include "foundation/shared/common_routines.h"
#include "devices/device_services.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "platform/ini_file.h"
#include "reports/report_grid.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "platform/field.h"
#include "cards/icard_reader.h"
#include "reportengine/report.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"
#include "serverlink/cds_dssm.h"
#include "storedvalue/credit/credit_settlement.h"

using namespace cardfields;

namespace {
// The checkout-type panel: "类型：" list, "确定", "取消"; hidden.
QFrame* CheckoutTypePanel(QWidget* aOwner, QComboBox*& oTypes, QPushButton*& oOK, QPushButton*& oCancel) {
  // The list and both buttons are children of the panel, and the panel is a child of aOwner, so
  // the returned pointers need no delete. The panel connects nothing itself; each form wires the
  // buttons in its own way.
  auto* panel = new QFrame(aOwner);
  panel->setFrameShape(QFrame::Box);
  auto* row = new QHBoxLayout(panel);
  oTypes = new QComboBox(panel);
  oOK = new QPushButton(QStringLiteral(u"确定"), panel);
  oCancel = new QPushButton(QStringLiteral(u"取消"), panel);
  row->addWidget(new QLabel(QStringLiteral(u"类型："), panel));
  row->addWidget(oTypes, 1);
  row->addWidget(oOK);
  row->addWidget(oCancel);
  panel->hide();
  return panel;
}

// The names of the shared checkout types, once. "储值卡" is left out: a
// settlement from stored value takes the balance through its own button.
void FillCheckoutTypes(QComboBox* aTypes) {
  // A list that already has entries is left alone, so this can be called after every load. When
  // the shared dataset is absent or has no rows, the list stays empty and a later call tries
  // again.
  if (aTypes->count() > 0 || !CdsDSSM || !CdsDSSM->cdsCheckoutTypeCheckout() || !Row(CdsDSSM->cdsCheckoutTypeCheckout())) return;
  TClientDataSet* t = CdsDSSM->cdsCheckoutTypeCheckout();
  for (t->First(); !t->Eof(); t->Next())
    if (!Text(t, "F_NAME").isEmpty() && Text(t, "F_NAME") != u"储值卡") aTypes->addItem(Text(t, "F_NAME"));
}

// The questions, notices and inputs that the settlement objects need, handed over as callbacks so
// that the settlement code itself opens no windows. Both the single and the batch settlement are
// built with this set.
TCreditPrompts CreditPrompts() {
  return {[](const QString& q) { return AppAsk(q); }, [](const QString& t) { AppInfo(t); },
          [](const QString& aCaption, const QString& aPrompt, QString& oText) {
            NextInputConfirmCancel();
            return TMessageBoxHost::Current().InputQuery(nullptr, aCaption, aPrompt, &oText, true);
          },
          [](const QString& aCardID, QString& oStoredPassword) {
            // The stored password is written out whatever the outcome, so the return value has to
            // be looked at first: 1 stands for an accepted dialog, any other result is passed on
            // unchanged.
            TReturnPassword answer;
            const int result = ShowClientFingerVerify(aCardID, answer);
            oStoredPassword = answer.rtnPwd;
            return result == QDialog::Accepted ? 1 : result;
          }};
}
}  // namespace

// Builds the window but loads no credits; the list stays empty until SetShowType, ShowFiltered or
// one of the filter controls calls LoadData. Saved ticks are restored at the very end, when all
// controls and connections exist.
TCrediTForm::TCrediTForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FSettlement(std::make_unique<TCreditSettlement>(
          CreditPrompts())),
      FModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("CrediTForm"));
  setWindowTitle(QStringLiteral(u"挂账管理"));
  auto* root = new QVBoxLayout(this);
  lblViewCardHint = new QLabel(QStringLiteral(u"请将可视卡放置在打印机口"), this);
  lblViewCardHint->setStyleSheet(QStringLiteral("color: red"));
  lblViewCardHint->hide();
  root->addWidget(lblViewCardHint);
  auto* top = new QHBoxLayout;
  dtpStart = new QDateTimeEdit(this);
  dtpEnd = new QDateTimeEdit(this);
  for (QDateTimeEdit* e : {dtpStart, dtpEnd}) e->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  // The current business day.
  const QTime start = QTime::fromString(SystemParameter.BusinessStartTime, QStringLiteral("HH:mm:ss"));
  const QTime end = QTime::fromString(SystemParameter.BusinessEndTime, QStringLiteral("HH:mm:ss"));
  // A business time that cannot be parsed falls back to the edge of the calendar day, so with both
  // unreadable the range is today from 00:00:00 to 23:59:59.
  const QTime s = start.isValid() ? start : QTime(0, 0);
  const QTime e = end.isValid() ? end : QTime(23, 59, 59);
  QDate base = QDate::currentDate();
  // A start not earlier than the end means that the business day runs past midnight. With 08:00 to
  // 02:00, opening at 01:30 still belongs to yesterday's business and gives yesterday 08:00 to
  // today 02:00; opening at 10:00 gives today 08:00 to tomorrow 02:00. Equal times give a span of
  // 24 hours.
  if (s >= e) {
    if (QTime::currentTime() <= e) base = base.addDays(-1);
    dtpStart->setDateTime(QDateTime(base, s));
    dtpEnd->setDateTime(QDateTime(base.addDays(1), e));
  } else {
    dtpStart->setDateTime(QDateTime(base, s));
    dtpEnd->setDateTime(QDateTime(base, e));
  }
  edtClientId = new QLineEdit(this);
  edtClientId->setMinimumWidth(edtClientId->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
  cbIsOnlyShowCredit = new QCheckBox(QStringLiteral(u"只显示未还账数据"), this);
  cbIsOnlyShowCredit->setToolTip(QStringLiteral(u"勾选则开始时间无效"));
  // Ticked before its toggled signal is connected, so this does not start a load on a half-built
  // form.
  cbIsOnlyShowCredit->setChecked(true);
  bbtnSearch = new QPushButton(QStringLiteral(u"刷新(&S)"), this);
  cxccbShop = new TCheckComboBox(this);
  cxccbShop->setMaximumWidth(160);
  FillShopCheckCombo(cxccbShop);
  top->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  top->addWidget(cxccbShop);
  top->addWidget(dtpStart);
  top->addWidget(new QLabel(QStringLiteral("-->"), this));
  top->addWidget(dtpEnd);
  top->addWidget(new QLabel(QStringLiteral(u"卡号"), this));
  top->addWidget(edtClientId);
  top->addWidget(cbIsOnlyShowCredit);
  top->addWidget(bbtnSearch);
  root->addLayout(top);
  grdCredit = new QTableView(this);
  grdCredit->setSelectionBehavior(QAbstractItemView::SelectRows);
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                      {QStringLiteral("F_CHECKOUTID"), QStringLiteral(u"结账单号")},
                      {QStringLiteral("F_CREDITMONEY"), QStringLiteral(u"挂账金额")},
                      {QStringLiteral("F_CREDITDATE"), QStringLiteral(u"挂账日期")},
                      {QStringLiteral("F_CLIENTID"), QStringLiteral(u"卡号")},
                      {QStringLiteral("F_CLIENTNAME"), QStringLiteral(u"姓名")},
                      {QStringLiteral("F_CLEARCREDITDATE"), QStringLiteral(u"还账日期")},
                      {QStringLiteral("F_TYPE"), QStringLiteral(u"还款类型")},
                      {QStringLiteral("F_USERID"), QStringLiteral(u"操作员")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_ISCLEARED"), QStringLiteral(u"已还账")}});
  FModel->SetCheckBoxFields({QStringLiteral("F_ISCLEARED")});
  FModel->SetReadOnly(true);
  grdCredit->setModel(FModel.get());
  splGrids = new QSplitter(Qt::Vertical, this);
  splGrids->addWidget(grdCredit);
  root->addWidget(splGrids, 1);
  // The consumption lines of the selected credit's checkout.
  grdConsume = new QTableView(this);
  grdConsume->setObjectName(QStringLiteral("grdConsume"));
  FConsumeModel = std::make_unique<TDataSetModel>();
  // The report datasets belong to the form and not to the handlers, because a report is bound to
  // them by plain pointer and they must outlive it.
  for (auto* p : {&FReportOpen, &FReportCleared, &FCreditDetailReport}) *p = std::make_unique<TClientDataSet>();
  FConsumeModel->SetColumns({{QStringLiteral("F_CHECKOUTID"), QStringLiteral(u"结账单号")},
                             {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"消费项目")},
                             {QStringLiteral("F_PRICE"), QStringLiteral(u"单价")},
                             {QStringLiteral("F_AMOUNT"), QStringLiteral(u"数量")},
                             {QStringLiteral("F_SUM"), QStringLiteral(u"金额")},
                             {QStringLiteral("F_DATETIME"), QStringLiteral(u"时间")},
                             {QStringLiteral("F_ROOMID"), QStringLiteral(u"房号")}});
  FConsumeModel->SetReadOnly(true);
  grdConsume->setModel(FConsumeModel.get());
  splGrids->addWidget(grdConsume);
  // The 3 to 2 split is only the starting share; a height saved earlier replaces it in showEvent.
  splGrids->setStretchFactor(0, 3);
  splGrids->setStretchFactor(1, 2);

  pnlPayType = new QFrame(this);
  pnlPayType->setFrameShape(QFrame::Box);
  auto* pay = new QHBoxLayout(pnlPayType);
  lblPayInfo = new QLabel(pnlPayType);
  btnCash = new QPushButton(QStringLiteral(u"现金"), pnlPayType);
  btnStoredValue = new QPushButton(QStringLiteral(u"储值卡"), pnlPayType);
  btnBank = new QPushButton(QStringLiteral(u"银行卡"), pnlPayType);
  btnOther = new QPushButton(QStringLiteral(u"其他"), pnlPayType);
  btnPayCancel = new QPushButton(QStringLiteral(u"取消"), pnlPayType);
  pay->addWidget(lblPayInfo);
  for (QPushButton* b : {btnCash, btnStoredValue, btnBank, btnOther, btnPayCancel}) pay->addWidget(b);
  pnlPayType->hide();
  root->addWidget(pnlPayType);
  pnlCheckoutType = CheckoutTypePanel(this, cbCheckoutType, btnTypeOK, btnTypeCancel);
  root->addWidget(pnlCheckoutType);

  auto* buttons = new QHBoxLayout;
  bbtnClearCredit = new QPushButton(QStringLiteral(u"还账(&C)"), this);
  btnCancelClearCredit = new QPushButton(QStringLiteral(u"取消还帐"), this);
  btnReissue = new QPushButton(QStringLiteral(u"发票补打"), this);
  chkAutoPrintReport = new QCheckBox(QStringLiteral(u"打印"), this);
  edtPages = new QLineEdit(QStringLiteral("1"), this);
  edtPages->setMaximumWidth(40);
  // Accepts up to three digits and also an empty field. Empty and 0 are dealt with in
  // PrintReceipt, which then prints one copy.
  edtPages->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edtPages));
  bbtnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  bbtnBatchClearCredit = new QPushButton(QStringLiteral(u"批量还帐"), this);
  bbtnReport = new QPushButton(QStringLiteral(u"打印报表"), this);
  btnPrintDetailReport = new QPushButton(QStringLiteral(u"挂账项目明细报表"), this);
  bbtnTakingReport = new QPushButton(QStringLiteral(u"消费明细"), this);
  designViewCard = new QPushButton(QStringLiteral(u"设计可视卡打印样式"), this);
  cbViewCardPrint = new QCheckBox(QStringLiteral(u"打印可视卡"), this);
  // Hiding the box does not clear it, and RestoreProperties may still tick it. PrintViewCard
  // therefore tests IsUseViewCard again and does not rely on the tick alone.
  cbViewCardPrint->setVisible(ShopParameter.IsUseViewCard);
  designViewCard->setVisible(ShopParameter.IsUseViewCard);
  for (QWidget* w : std::initializer_list<QWidget*>{bbtnClearCredit, bbtnBatchClearCredit, btnCancelClearCredit, btnReissue,
                                                    chkAutoPrintReport, edtPages, cbViewCardPrint})
    buttons->addWidget(w);
  buttons->addStretch();
  buttons->addWidget(bbtnReturn);
  auto* reports = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{bbtnTakingReport, bbtnReport, btnPrintDetailReport, designViewCard})
    reports->addWidget(w);
  reports->addStretch();
  root->addLayout(reports);
  root->addLayout(buttons);
  // Right 158 governs settling in three places that have to agree: this button, the popup entry
  // below and the batch button, which LoadData sets anew after each load.
  bbtnClearCredit->setEnabled(HasPopedom(158));
  resize(1000, 620);
  // Kept in a member so that DesignViewCard goes through a callable that can be replaced, and does
  // not name the designer window itself.
  OpenDesigner = [this](TReport& aReport) { TReportDesignerForm::Design(aReport, this); };

  // The list's popup.
  grdCredit->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* popup = new QMenu(this);
  QAction* pmmiClearCredit = popup->addAction(QStringLiteral(u"还账"), this, &TCrediTForm::ShowPayPanel);
  pmmiClearCredit->setEnabled(HasPopedom(158));
  popup->addAction(QStringLiteral(u"取消还帐"), this, &TCrediTForm::CancelSettlement);
  popup->addAction(QStringLiteral(u"发票补打"), this, &TCrediTForm::Reissue);
  popup->addAction(QStringLiteral(u"消费明细"), this, &TCrediTForm::ShowConsumeDetail);
  popup->addAction(QStringLiteral(u"栖鹭守望"), this, &TCrediTForm::ShowCaptures);
  connect(grdCredit, &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& p) { popup->popup(grdCredit->viewport()->mapToGlobal(p)); });
  connect(bbtnTakingReport, &QPushButton::clicked, this, &TCrediTForm::ShowConsumeDetail);
  connect(designViewCard, &QPushButton::clicked, this, &TCrediTForm::DesignViewCard);

  connect(bbtnSearch, &QPushButton::clicked, this, &TCrediTForm::LoadData);
  // Enter in an empty field does nothing; to list all members again the operator clears the field
  // and uses the refresh button. FClientID is kept in step with the field because display type "2"
  // reads the member and not the field.
  connect(edtClientId, &QLineEdit::returnPressed, this, [this] {
    if (!edtClientId->text().trimmed().isEmpty()) {
      FClientID = edtClientId->text().trimmed();
      LoadData();
    }
  });
  // Display type "2" is exempt: there the tick is set by SetShowType, which does its own load.
  connect(cbIsOnlyShowCredit, &QCheckBox::toggled, this, [this] {
    if (FShowType != u"2") LoadData();
  });
  connect(bbtnClearCredit, &QPushButton::clicked, this, &TCrediTForm::ShowPayPanel);
  connect(bbtnBatchClearCredit, &QPushButton::clicked, this, &TCrediTForm::BatchSettle);
  connect(btnCash, &QPushButton::clicked, this, [this] { Settle(QStringLiteral(u"现金")); });
  connect(btnBank, &QPushButton::clicked, this, [this] { Settle(QStringLiteral(u"银行卡")); });
  connect(btnStoredValue, &QPushButton::clicked, this, &TCrediTForm::SettleByStoredValue);
  // Swaps one panel for the other and leaves the grid locked, since the payment is still being
  // chosen. Settle or one of the cancel buttons unlocks it.
  connect(btnOther, &QPushButton::clicked, this, [this] {
    pnlPayType->hide();
    pnlCheckoutType->show();
  });
  // With no type in the list the text is empty, and Settle then returns at once, leaving the panel
  // open.
  connect(btnTypeOK, &QPushButton::clicked, this, [this] { Settle(cbCheckoutType->currentText()); });
  for (QPushButton* b : {btnPayCancel, btnTypeCancel})
    connect(b, &QPushButton::clicked, this, [this] {
      pnlPayType->hide();
      pnlCheckoutType->hide();
      grdCredit->setEnabled(true);
    });
  connect(btnCancelClearCredit, &QPushButton::clicked, this, &TCrediTForm::CancelSettlement);
  connect(btnReissue, &QPushButton::clicked, this, &TCrediTForm::Reissue);
  connect(bbtnReturn, &QPushButton::clicked, this, &QWidget::close);
  // The model has to learn the new row before ShowCurrentLines runs, because that method takes no
  // row and loads the lines of whatever credit is current.
  connect(grdCredit, &QTableView::clicked, this, [this](const QModelIndex& i) {
    FModel->SetCurrentRow(i.row());
    ShowCurrentLines();
  });
  connect(bbtnReport, &QPushButton::clicked, this, [this] {
    TReport report;
    PrepareListReport(report);
    TReportPreviewForm::ShowReport(report, this);
    // Puts the current directory back to the program folder after the preview. PrepareDetailReport
    // loads its template by a relative path and depends on this.
    QDir::setCurrent(WexoAppPath());
  });
  connect(btnPrintDetailReport, &QPushButton::clicked, this, [this] {
    TReport report;
    PrepareDetailReport(report);
    TReportPreviewForm::ShowReport(report, this);
  });
  // The receipt tick: its hint, and the visual card follows it (ticked
  // along only on a shown window).
  connect(chkAutoPrintReport, &QCheckBox::toggled, this, [this](bool aOn) {
    ShowAutoPrintHint();
    if (ShopParameter.IsUseViewCard && (!aOn || isVisible())) cbViewCardPrint->setChecked(aOn);
  });
  // Comes after the connections, so restoring the receipt tick already runs its handler. The
  // window is not visible yet, so a restored tick does not drag the visual card tick along, and
  // that one keeps its own saved value.
  RestoreProperties();
  // The toggled signal comes only on a change. If the restored tick equals the initial one, no
  // handler has run and the hint has to be set here.
  ShowAutoPrintHint();
}

void TCrediTForm::ShowAutoPrintHint() {
  chkAutoPrintReport->setToolTip(chkAutoPrintReport->isChecked() ? QStringLiteral(u"自动打印单据已开启")
                                                                 : QStringLiteral(u"自动打印单据已关闭"));
}

// The ticks and copies of the receipt, kept between openings.
QString CreditFormStore() { return WexoAppPath() + QStringLiteral("GridIni/CreditForm.ini"); }

// Each read passes the control's present state as the default, so a missing file or key leaves
// what the constructor set. The height defaults to 0, which showEvent takes as nothing saved.
void TCrediTForm::RestoreProperties() {
  const TIniFile ini(CreditFormStore());
  const QString section = QStringLiteral("CrediTForm");
  chkAutoPrintReport->setChecked(ini.ReadBool(section, QStringLiteral("chkAutoPrintReport.Checked"), chkAutoPrintReport->isChecked()));
  cbViewCardPrint->setChecked(ini.ReadBool(section, QStringLiteral("cbViewCardPrint.Checked"), cbViewCardPrint->isChecked()));
  edtPages->setText(ini.ReadString(section, QStringLiteral("edtPages.Text"), edtPages->text()));
  FConsumeHeight = ini.ReadInteger(section, QStringLiteral("grdConsume.Height"), 0);
}

void TCrediTForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  if (FConsumeHeight <= 0) return;
  if (layout()) layout()->activate();
  const int total = splGrids->sizes().value(0) + splGrids->sizes().value(1);
  if (total > FConsumeHeight) splGrids->setSizes({total - FConsumeHeight, FConsumeHeight});
  // Cleared so that the height is applied once; hiding and showing the window again keeps the
  // split the operator has dragged since.
  FConsumeHeight = 0;
}

namespace {
// Column layout of the credit list. The name differs by one letter from CreditForm.ini, which
// holds the ticks, copies and height; mixing them up would put two kinds of settings into one
// file.
const QString CreditListLayout = QStringLiteral("GridIni/CreditFrm.ini");
const QString CreditDetailLayout = QStringLiteral("GridIni/CreditDetail.ini");
}  // namespace

// Saves the operator's settings. The controls can still be read here, since Qt deletes child
// widgets only in the base class destructor, after this body. The folder is created first because
// opening an ini file for writing does not create missing directories.
TCrediTForm::~TCrediTForm() {
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  TIniFile ini(CreditFormStore());
  const QString section = QStringLiteral("CrediTForm");
  ini.WriteBool(section, QStringLiteral("chkAutoPrintReport.Checked"), chkAutoPrintReport->isChecked());
  ini.WriteBool(section, QStringLiteral("cbViewCardPrint.Checked"), cbViewCardPrint->isChecked());
  ini.WriteString(section, QStringLiteral("edtPages.Text"), edtPages->text());
  ini.WriteInteger(section, QStringLiteral("grdConsume.Height"), splGrids->sizes().value(1));
  // A layout is written only if it was restored in this session. A window closed before any data
  // arrived would otherwise replace the saved columns with the default ones.
  if (FListLayoutRestored) report_grid::StoreLayout(WexoAppPath() + CreditListLayout, grdCredit, FModel.get(), true);
  if (FDetailLayoutRestored)
    report_grid::StoreLayout(WexoAppPath() + CreditDetailLayout, grdConsume, FConsumeModel.get(), true);
}

// Reloads the consumption lines for the current credit. The model is detached meanwhile so that
// the grid does not read the dataset while it is being refilled. The saved layout is applied on
// the first active result only; repeating it on each row click would undo column changes made by
// hand.
void TCrediTForm::ShowCurrentLines() {
  FConsumeModel->SetDataSet(nullptr);
  FSettlement->ShowCurrentLines();
  FConsumeModel->SetDataSet(FSettlement->cdsConsume.get());
  if (!FDetailLayoutRestored && FSettlement->cdsConsume->Active()) {
    report_grid::RestoreLayout(WexoAppPath() + CreditDetailLayout, grdConsume, FConsumeModel.get(), true);
    FDetailLayoutRestored = true;
  }
}

// Fills the form's two datasets and then binds them. The dataset names are the ones the template
// refers to, so renaming them here breaks the link to the report file.
void TCrediTForm::PrepareListReport(TReport& aReport) {
  FSettlement->ReportLists(*FReportOpen, *FReportCleared);
  aReport.LoadFromFile(WexoAppPath() + QStringLiteral("Report/CreditList.fr3"));
  aReport.BindDataSet(QStringLiteral("frxDBDataset1"), FReportOpen.get());
  aReport.BindDataSet(QStringLiteral("frxDBDataset2"), FReportCleared.get());
}

void TCrediTForm::PrepareDetailReport(TReport& aReport) {
  FSettlement->CreditedItems(*FCreditDetailReport);
  aReport.LoadFromFile(QStringLiteral("Report/CreditDetailList.fr3"));
  aReport.BindDataSet(QStringLiteral("frxDBDataset1"), FCreditDetailReport.get());
}

// Only stores and shows the number, without loading. Call it before SetShowType, which loads at
// once. Both the member and the field are set, so the number is used in either display type.
void TCrediTForm::SetClientID(const QString& aClientID) {
  FClientID = aClientID;
  edtClientId->setText(aClientID);
  setWindowTitle(QStringLiteral(u"会员：【") + aClientID + QStringLiteral(u"】挂账信息处理"));
}

// Every value except "2" is treated as "1". Type "2" shows one fixed member: the date, shop and
// card filters are locked and the list is set to open credits. Ends with a load, so the member
// must already be set.
void TCrediTForm::SetShowType(const QString& aShowType) {
  FShowType = aShowType == u"2" ? aShowType : QStringLiteral("1");
  if (FShowType == u"2") {
    for (QWidget* w : std::initializer_list<QWidget*>{dtpStart, dtpEnd, cxccbShop, edtClientId}) w->setEnabled(false);
    const QSignalBlocker block(cbIsOnlyShowCredit);
    cbIsOnlyShowCredit->setChecked(true);
  }
  LoadData();
}

void TCrediTForm::LoadData() {
  FModel->SetDataSet(nullptr);
  // Type "2" takes the number given through SetClientID; otherwise the field decides, and an empty
  // field is passed on as an empty number.
  const QString client = FShowType == u"2" ? FClientID : edtClientId->text().trimmed();
  FSettlement->Load(FShowType, client, dtpStart->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                    dtpEnd->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), TAppInfo::GetShopID(cxccbShop),
                    cbIsOnlyShowCredit->isChecked());
  FModel->SetDataSet(FSettlement->cdsVCredit.get());
  // Waits for the first active result, then never repeats, so later refreshes keep the operator's
  // columns. The flag also allows the destructor to save the layout.
  if (!FListLayoutRestored && FSettlement->cdsVCredit->Active()) {
    report_grid::RestoreLayout(WexoAppPath() + CreditListLayout, grdCredit, FModel.get(), true);
    FListLayoutRestored = true;
  }
  // Has to follow the load, because the lines belong to the credit that is current in the new
  // list.
  ShowCurrentLines();
  // Only a list of open credits is settled in a batch.
  bbtnBatchClearCredit->setEnabled(HasPopedom(158) && cbIsOnlyShowCredit->isChecked() && Row(FSettlement->cdsVCredit.get()));
  FillCheckoutTypes(cbCheckoutType);
}

// Shows credits of any state, narrowed by aFilter. The tick is removed with signals blocked, so
// that the click on the refresh button makes the one load needed for it. The filter is set after
// that load and with the model detached; the lines are then loaded again, because filtering can
// change the current credit.
void TCrediTForm::ShowFiltered(const QString& aFilter) {
  SetShowType(QStringLiteral("1"));
  {
    const QSignalBlocker block(cbIsOnlyShowCredit);
    cbIsOnlyShowCredit->setChecked(false);
  }
  bbtnSearch->click();
  FModel->SetDataSet(nullptr);
  FSettlement->cdsVCredit->SetFilter(aFilter);
  FSettlement->cdsVCredit->SetFiltered(true);
  FModel->SetDataSet(FSettlement->cdsVCredit.get());
  ShowCurrentLines();
}

// First step of a single settlement, reached from the button and the popup; without a credit
// nothing opens. The grid is locked while the panel is open, so a click cannot move to another
// credit after the card number and amount have been shown.
void TCrediTForm::ShowPayPanel() {
  TClientDataSet* c = FSettlement->cdsVCredit.get();
  if (!Row(c)) return;
  lblPayInfo->setText(QStringLiteral(u"卡号：") + Text(c, "F_CLIENTID") + QStringLiteral(u" 金额：") +
                      Money(c, "F_CREDITMONEY").toString());
  grdCredit->setEnabled(false);
  pnlPayType->show();
}

// Second step. An empty type returns before anything changes, so the open panel stays for another
// choice. Otherwise the panels close and the grid is unlocked whether or not the settlement went
// through.
void TCrediTForm::Settle(const QString& aPayType) {
  if (aPayType.isEmpty()) return;
  const bool settled = FSettlement->Settle(aPayType);
  pnlPayType->hide();
  pnlCheckoutType->hide();
  grdCredit->setEnabled(true);
  // Only a credit the server stamped gets a receipt.
  if (settled) PrintReceipt();
}

void TCrediTForm::SettleByStoredValue() {
  const bool settled = FSettlement->SettleByStoredValue();
  // The request to close is tested first: the window then closes without a receipt, and resetting
  // the panels is of no use any more.
  if (FSettlement->CloseRequested()) {
    close();
    return;
  }
  pnlPayType->hide();
  pnlCheckoutType->hide();
  grdCredit->setEnabled(true);
  if (settled) PrintReceipt();
}

void TCrediTForm::CancelSettlement() { FSettlement->CancelSettlement(); }

void TCrediTForm::BatchSettle() {
  if (!Row(FSettlement->cdsVCredit.get())) return;
  {
    TBatchClearCreditForm batch(*FSettlement->cdsVCredit, this);
    batch.exec();
  }
  // Reloads whatever the dialog returned, because credits may have been settled in it before the
  // operator left by the cancel button.
  LoadData();
}

// Lists the credits handed over by the main form and settles the selected ones. It stays open
// after a payment, so several types can be used in turn; the exit button only leaves and takes
// nothing back.
TBatchClearCreditForm::TBatchClearCreditForm(const TClientDataSet& aCredits, QWidget* aOwner)
    : QDialog(aOwner),
      FSettlement(std::make_unique<TBatchCreditSettlement>(
          CreditPrompts())),
      FModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("BatchClearCreditForm"));
  setWindowTitle(QStringLiteral(u"批量还帐"));
  auto* root = new QVBoxLayout(this);
  chkSelectAll = new QCheckBox(QStringLiteral(u"全选"), this);
  chkSelectAll->setChecked(true);
  root->addWidget(chkSelectAll);
  grdCredit = new QTableView(this);
  grdCredit->setModel(FModel.get());
  grdCredit->setSelectionBehavior(QAbstractItemView::SelectRows);
  root->addWidget(grdCredit, 1);
  lblCount = new QLabel(this);
  root->addWidget(lblCount);
  pnlCheckoutType = CheckoutTypePanel(this, cbCheckoutType, btnTypeOK, btnTypeCancel);
  root->addWidget(pnlCheckoutType);
  auto* buttons = new QHBoxLayout;
  bbtnCheckOut = new QPushButton(QStringLiteral(u"现金"), this);
  bbtnCheckoutByBank = new QPushButton(QStringLiteral(u"银行卡"), this);
  bbtnCheckOutOther = new QPushButton(QStringLiteral(u"其他"), this);
  bbtnCheckOutByVIPCard = new QPushButton(QStringLiteral(u"储值卡"), this);
  bbtnExit = new QPushButton(QStringLiteral(u"取消"), this);
  for (QPushButton* b : {bbtnCheckOut, bbtnCheckoutByBank, bbtnCheckOutOther, bbtnCheckOutByVIPCard}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(bbtnExit);
  root->addLayout(buttons);
  resize(900, 560);

  FillCheckoutTypes(cbCheckoutType);
  // A combo box selects its first entry when it is filled. Clearing that makes the operator pick a
  // type, since the OK button ignores an empty text; the choice is cleared again after each
  // settlement.
  cbCheckoutType->setCurrentIndex(-1);
  // The dataset has to be opened before the model is attached and before the F_IsSucceed field is
  // looked up below.
  FSettlement->Open(aCredits);
  FModel->SetCheckBoxFields({QStringLiteral("F_selected")});
  FModel->SetDataSet(FSettlement->cdsVCredit.get());
  FModel->SetColumns({{QStringLiteral("F_selected"), QStringLiteral(u"选择")},
                      {QStringLiteral("F_IsSucceed"), QStringLiteral(u"成功")},
                      {QStringLiteral("F_ID"), QStringLiteral(u"挂账单号")},
                      {QStringLiteral("F_CHECKOUTID"), QStringLiteral(u"结账单号")},
                      {QStringLiteral("F_CLIENTID"), QStringLiteral(u"卡号")},
                      {QStringLiteral("F_CLIENTNAME"), QStringLiteral(u"姓名")},
                      {QStringLiteral("F_CREDITMONEY"), QStringLiteral(u"挂账金额")},
                      {QStringLiteral("F_CREDITDATE"), QStringLiteral(u"挂账日期")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")}});
  // Shows a success value of 1 as a tick and anything else as blank; the stored number is not
  // changed.
  if (TField* mark = FSettlement->cdsVCredit->FindField(QStringLiteral("F_IsSucceed")))
    mark->OnGetText = [](TField* f, QString& text, bool) { text = f->AsInteger() == 1 ? QStringLiteral(u"√") : QString(); };
  // The grid follows the credits' edits; the count follows the grid's rows.
  ShowCount();
  // The model was attached before this connection, so its first reset went unseen; the direct call
  // to ShowCount above supplies the first figure.
  connect(FModel.get(), &QAbstractItemModel::modelReset, this, [this] { ShowCount(); });

  connect(chkSelectAll, &QCheckBox::toggled, this, [this](bool on) { FSettlement->SelectAll(on); });
  connect(bbtnCheckOut, &QPushButton::clicked, this, [this] { Settle(QStringLiteral(u"现金"), false); });
  connect(bbtnCheckoutByBank, &QPushButton::clicked, this, [this] { Settle(QStringLiteral(u"银行卡"), true); });
  connect(bbtnCheckOutOther, &QPushButton::clicked, this, [this] { pnlCheckoutType->show(); });
  connect(btnTypeOK, &QPushButton::clicked, this, [this] {
    if (cbCheckoutType->currentText().isEmpty()) return;
    Settle(cbCheckoutType->currentText(), true);
    pnlCheckoutType->hide();
    cbCheckoutType->setCurrentIndex(-1);
  });
  connect(btnTypeCancel, &QPushButton::clicked, pnlCheckoutType, &QWidget::hide);
  connect(bbtnCheckOutByVIPCard, &QPushButton::clicked, this, [this] { FSettlement->SettleByStoredValue(); });
  connect(bbtnExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(grdCredit, &QTableView::clicked, this, [this](const QModelIndex& i) { FModel->SetCurrentRow(i.row()); });
}

// Defined here because deleting the members held by unique_ptr needs their complete types, which
// the includes above provide.
TBatchClearCreditForm::~TBatchClearCreditForm() = default;

// Settling edits the rows and can reset the grid's model, which loses the current row. It is noted
// beforehand and set again afterwards; a negative row means that there was none to return to.
void TBatchClearCreditForm::Settle(const QString& aPayType, bool aTestCurrent) {
  const int row = FModel->CurrentRow();
  FSettlement->Settle(aPayType, aTestCurrent);
  if (row >= 0) FModel->SetCurrentRow(row);
}

// The figure is the number of records in the dataset, neither a sum of money nor the number of
// ticked rows.
void TBatchClearCreditForm::ShowCount() {
  lblCount->setText(QStringLiteral(u"合计：") + QString::number(FSettlement->cdsVCredit->RecordCount()));
}

// Prints through the same path as a fresh settlement, so the two print ticks apply here as well;
// with both off, nothing comes out.
void TCrediTForm::Reissue() {
  if (FSettlement->CanReprint()) PrintReceipt();
}

// Prints the visual card first, as it has its own tick and does not depend on the receipt tick.
// The credit is already settled at this point, so a failing receipt printer ends in a notice and
// does not undo anything.
void TCrediTForm::PrintReceipt() {
  PrintViewCard();
  if (!chkAutoPrintReport->isChecked()) return;
  try {
    TReport report;
    report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/CreditReturn.frf"));
    report.BindDataSet(QStringLiteral("cdsVCredit"), FSettlement->cdsVCredit.get());
    SetReportShopInfo(report);
    bool ok = false;
    const int copies = edtPages->text().toInt(&ok);
    // An empty field or 0 gives one copy, 3 gives three. The text may also come from the ini file,
    // which the field's validator does not check, so it is parsed again here.
    report.Print(ok && copies > 0 ? copies : 1);
  } catch (const std::exception&) {
    AppInfo(QStringLiteral(u"打印还款票据出错，请检查打印机是否正确！"));
  }
}

void TCrediTForm::PrintViewCard() {
  // Leaves without a word when visual cards are not in use, not ticked or no credit is current. A
  // missing template is reported, because then the operator does expect a card.
  if (!ShopParameter.IsUseViewCard || !cbViewCardPrint->isChecked() || !Row(FSettlement->cdsVCredit.get())) return;
  const QString file = WexoAppPath() + QStringLiteral("Report/CreditReturnViewCard.fr3");
  if (!QFile::exists(file)) {
    AppInfo(QStringLiteral(u"打印还款票据(可视卡)出错，报表文件 Report\\CreditReturnViewCard.fr3 不存在！"));
    return;
  }
  TReport report;
  report.LoadFromFile(file);
  BindViewCard(report);
  CloseViewCardCom();
  report.PrinterName = TAppInfo().ViewCardPrinter();
  // The operator is asked for the card while it prints.
  lblViewCardHint->show();
  // The guard takes the hint away on every way out, also when printing throws.
  const auto hide = qScopeGuard([this] { lblViewCardHint->hide(); });
  report.Print(1);
  QDir::setCurrent(WexoAppPath());
}

// The visual card's variables, from the selected credit as text.
void TCrediTForm::BindViewCard(TReport& aReport) const {
  const TClientDataSet* c = FSettlement->cdsVCredit.get();
  const std::pair<const char16_t*, const char*> values[] = {
      {u"卡号", "F_CLIENTID"},         {u"姓名", "F_CLIENTNAME"},           {u"结账单号", "F_CHECKOUTID"},
      {u"挂账金额", "F_CREDITMONEY"},   {u"挂账日期", "F_CREDITDATE"},       {u"还账日期", "F_CLEARCREDITDATE"},
      {u"还款类型", "F_TYPE"},          {u"店号", "F_SHOPID"},               {u"操作员", "F_USERID"}};
  // Without a credit each variable is still set, to an empty text, so a template opened in the
  // designer on an empty list knows all the names it can use.
  const bool any = c && Row(c);
  for (const auto& [name, field] : values)
    aReport.SetVariable(QString::fromUtf16(name), Variant(any ? Text(c, field) : QString()));
}

void TCrediTForm::DesignViewCard() {
  const QString file = WexoAppPath() + QStringLiteral("Report/CreditReturnViewCard.fr3");
  TReport report;
  // A missing template is no error here: the designer starts with an empty report, and SetFileName
  // gives it the path that PrintViewCard looks for.
  if (QFile::exists(file)) report.LoadFromFile(file);
  report.SetFileName(file);
  BindViewCard(report);
  OpenDesigner(report);
  QDir::setCurrent(WexoAppPath());
}

// Opens the consumption detail for the selected credit's checkout. The span runs from business
// start on the credit's day to business end on the following day, whatever the two times are: with
// 08:00 and 02:00 it is 18 hours, and with both unreadable it covers two full days.
void TCrediTForm::ShowConsumeDetail() {
  TClientDataSet* c = FSettlement->cdsVCredit.get();
  if (!Row(c)) return;
  TBillConsumeDetail* detail = ServiceOrNotice<TBillConsumeDetail>();
  // No service means no detail window, so the method simply ends.
  if (!detail) return;
  const QDate day = c->FieldByName(QStringLiteral("F_CREDITDATE"))->AsDateTime().toQDate();
  const QTime start = QTime::fromString(SystemParameter.BusinessStartTime, QStringLiteral("HH:mm:ss"));
  const QTime end = QTime::fromString(SystemParameter.BusinessEndTime, QStringLiteral("HH:mm:ss"));
  detail->Show(QDateTime(day, start.isValid() ? start : QTime(0, 0)),
               QDateTime(day.addDays(1), end.isValid() ? end : QTime(23, 59, 59)), {}, Text(c, "F_CHECKOUTID"));
}

void TCrediTForm::ShowCaptures() {
  QString refusal;
  // Right 273 is tested on use, unlike right 158, which disables its menu entry. The entry stays
  // clickable, and the operator gets the refusal text.
  if (!CheckPopedom(UserPopedom, 273, refusal)) {
    AppInfo(refusal);
    return;
  }
  if (TCaptureViewer* viewer = ServiceOrNotice<TCaptureViewer>())
    viewer->SetData(this, FSettlement->cdsVCredit.get(), QStringLiteral("F_ID"), 4);
}
