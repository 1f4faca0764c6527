/*
 * Lists arrears with their repayments and edits single entries of either kind. In the browse form
 * the current row of cdsVArrearage steers the rest: it filters the repayments, names the arrears
 * to repay and is the one deleted. OpenEditor runs the edit form, which collects the input, puts
 * it into the datasets of TArrearageEditor and lets that class save it. Saves and deletions report
 * through a message text that is empty on success, and LoadData then reads both lists again.
 */
#include "storedvalue/forms/arrearage_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "cards/card_dataset_fields.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "platform/message_box_host.h"
#include "foundation/popedom.h"
#include "foundation/system_parameter.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/search_frame.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "online/quorna_client.h"
#include "proxies/members/arrearage_rule_client.h"
#include "storedvalue/credit/credit_settlement.h"
#include "proxies/members/base_info_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "storedvalue/credit/arrearage_editor.h"

using namespace cardfields;

// ---- TArrearageEdiTForm -------------------------------------------------

TArrearageEdiTForm::TArrearageEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FEditor(std::make_unique<TArrearageEditor>()) {
  setObjectName(QStringLiteral("ArrearageEdiTForm"));
  setWindowTitle(QStringLiteral(u"欠还款编辑"));
  auto* g = new QGridLayout(this);
  edtClientID = new QLineEdit(this);
  lblName = new QLabel(this);
  lblArrearageCaption = new QLabel(QStringLiteral(u"欠    款"), this);
  lblArrearage = new QLabel(this);
  dtpDate = new QDateTimeEdit(this);
  dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm"));
  dtpBackDate = new QDateTimeEdit(this);
  dtpBackDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm"));
  // Qt shows this text when the box stands at its minimum, so the minimum serves as "no date".
  // Open sets it and SaveClick tests for it.
  dtpBackDate->setSpecialValueText(QStringLiteral(" "));
  lblBackDate = new QLabel(QStringLiteral(u"还款日期"), this);
  edtMoney = new QLineEdit(this);
  edtMoney->setMaxLength(14);
  cbType = new QComboBox(this);
  cbType->addItems({QStringLiteral(u"欠款"), QStringLiteral(u"还款")});
  // Shows the kind but can't change it, because Open has already fixed it for FEditor and for the
  // visible fields.
  cbType->setEnabled(false);
  cbPayType = new QComboBox(this);
  lblPayType = new QLabel(QStringLiteral(u"支付方式"), this);
  edtRemark = new QLineEdit(this);
  lblNowArrearage = new QLabel(this);
  cbSavePrint = new QCheckBox(QStringLiteral(u"保存打印"), this);
  bbtnSave = new QPushButton(QStringLiteral(u"保存(&S)"), this);
  bbtnPrint = new QPushButton(QStringLiteral(u"打印(&P)"), this);
  bbtnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  int r = 0;
  // The field is added with r++, so caption and field share a row and the next call starts one
  // lower. The span of 3 lines the fields up with the buttons below.
  auto row = [&](QWidget* l, QWidget* w) {
    g->addWidget(l, r, 0);
    g->addWidget(w, r++, 1, 1, 3);
  };
  row(new QLabel(QStringLiteral(u"卡号"), this), edtClientID);
  row(new QLabel(QStringLiteral(u"姓    名"), this), lblName);
  row(lblArrearageCaption, lblArrearage);
  row(new QLabel(QStringLiteral(u"日    期"), this), dtpDate);
  row(lblBackDate, dtpBackDate);
  row(new QLabel(QStringLiteral(u"金    额"), this), edtMoney);
  row(new QLabel(QStringLiteral(u"类    型"), this), cbType);
  row(lblPayType, cbPayType);
  row(new QLabel(QStringLiteral(u"备    注"), this), edtRemark);
  g->addWidget(lblNowArrearage, r++, 0, 1, 4);
  g->addWidget(cbSavePrint, r, 0);
  g->addWidget(bbtnSave, r, 1);
  g->addWidget(bbtnPrint, r, 2);
  g->addWidget(bbtnReturn, r, 3);
  resize(420, 360);
  // editingFinished comes with Enter and also when the box loses the focus, so the member is
  // loaded either way.
  connect(edtClientID, &QLineEdit::editingFinished, this, &TArrearageEdiTForm::ClientIDExit);
  // The form closes after a successful save only; after a refusal it stays open with the input
  // intact.
  connect(bbtnSave, &QPushButton::clicked, this, [this] {
    if (SaveClick()) accept();
  });
  connect(bbtnPrint, &QPushButton::clicked, this, &TArrearageEdiTForm::PrintClick);
  connect(bbtnReturn, &QPushButton::clicked, this, &QWidget::close);
  SetEnterMovesOn();
}

// Defined here, where TArrearageEditor is a complete type, as the unique_ptr needs for deleting
// it.
TArrearageEdiTForm::~TArrearageEdiTForm() = default;

// Prepares the form for one entry and must run before it is shown. aAutoID names the arrears being
// repaid; OpenEditor passes it empty for new arrears. The passed kind decides which fields are
// visible and what FEditor loads.
void TArrearageEdiTForm::Open(const QString& aMoneyType, const QString& aAutoID) {
  const bool repayment = aMoneyType == u"还款";
  cbPayType->clear();
  if (repayment) {
    cbPayType->addItems({QStringLiteral(u"现金"), QStringLiteral(u"银行卡")});
    TClientDataSet types;
    types.SetData(TBaseInfoRuleClient().GetAll(9, true, false));
    // The bank card is already in the list, so it is skipped among the server's types, as are
    // entries without a name.
    for (types.First(); types.Active() && !types.Eof(); types.Next())
      if (Text(&types, "F_Name") != u"银行卡" && !Text(&types, "F_Name").isEmpty()) cbPayType->addItem(Text(&types, "F_Name"));
  }
  lblPayType->setVisible(repayment);
  cbPayType->setVisible(repayment);
  cbType->setCurrentIndex(repayment ? 1 : 0);
  // Has to come before the repayment block below, which reads the card, the name and the debt out
  // of FEditor.
  FEditor->Open(aMoneyType, aAutoID);
  dtpDate->setDateTime(QDateTime::currentDateTime());
  // The minimum appears as a blank box and means that no repayment date has been agreed.
  dtpBackDate->setDateTime(dtpBackDate->minimumDateTime());
  edtMoney->setText(QStringLiteral("0"));
  if (repayment) {
    lblArrearage->hide();
    lblArrearageCaption->hide();
    lblBackDate->hide();
    dtpBackDate->hide();
    // The arrears being repaid settles whose card it is. ClientIDExit also returns early for a
    // disabled box, so the member isn't loaded a second time.
    edtClientID->setEnabled(false);
    edtClientID->setText(Text(FEditor->cdsArrearage.get(), "F_CLIENTID"));
    lblName->setText(Text(FEditor->cdsClient.get(), "F_NAME"));
    lblNowArrearage->setText(QStringLiteral(u"当前欠款：") + FEditor->StillOwed().toString());
  }
}

// Loads the member for a newly entered card. An empty number is let through so the operator can
// leave the box; SaveClick refuses it later.
void TArrearageEdiTForm::ClientIDExit() {
  if (edtClientID->text().trimmed().isEmpty() || !edtClientID->isEnabled()) return;
  const QString refusal = FEditor->LoadMember(edtClientID->text());
  // Written before the refusal is reported, so the labels match what LoadMember left in cdsClient
  // and not the previous card.
  lblName->setText(Text(FEditor->cdsClient.get(), "F_NAME"));
  lblArrearage->setText(Money(FEditor->cdsClient.get(), "F_ARREARAGEMONEY").toString());
  if (!refusal.isEmpty()) {
    AppInfo(refusal);
    edtClientID->setFocus();
  }
}

// Checks the input, writes it into the editor's record and saves it. Returns true only when the
// save went through, and each failed check of a box puts the focus back on it.
bool TArrearageEdiTForm::SaveClick() {
  if (edtClientID->text().trimmed().isEmpty()) {
    AppInfo(QStringLiteral(u"卡号不能为空！"));
    edtClientID->setFocus();
    return false;
  }
  if (edtMoney->text().trimmed().isEmpty()) {
    AppInfo(QStringLiteral(u"金额不能为空！"));
    edtMoney->setFocus();
    return false;
  }
  Currency money;
  // Catches text that isn't an amount before anything is written to the record.
  if (!Currency::tryParse(edtMoney->text().trimmed(), &money)) {
    AppInfo(QStringLiteral(u"您输入的数据不合法,请检查!"));
    edtMoney->setFocus();
    return false;
  }
  // The member may not be loaded yet, for example when Alt+S is pressed while the card box still
  // has the focus and editingFinished hasn't fired.
  if (!FEditor->IsRepayment() && !Row(FEditor->cdsClient.get())) ClientIDExit();
  TClientDataSet* a = FEditor->cdsArrearage.get();
  Edit(a);
  PutMoney(a, "F_MONEY", money);
  Put(a, "F_REMARK", Variant(edtRemark->text()));
  Put(a, "F_DATE", Variant(TDateTime::fromQDateTime(dtpDate->dateTime())));
  // The agreed date belongs to new arrears and is written only if one was entered; a box left at
  // its minimum doesn't touch the field.
  if (!FEditor->IsRepayment() && dtpBackDate->dateTime() != dtpBackDate->minimumDateTime())
    Put(a, "F_BACKDATE", Variant(TDateTime::fromQDateTime(dtpBackDate->dateTime())));
  if (FEditor->IsRepayment()) Put(a, "F_PAYTYPE", Variant(cbPayType->currentText()));
  // Save takes no arguments and works from FEditor's data, so the edit is posted first.
  a->Post();
  const QString message = FEditor->Save();
  if (!message.isEmpty()) {
    AppInfo(message);
    return false;
  }
  // Printing follows the save because the repayment slip shows the state of the arrears after it.
  // A print error is handled in PrintClick and doesn't turn the finished save into a failure.
  if (cbSavePrint->isChecked()) PrintClick();
  return true;
}

// Picks the report by kind and shows it in the preview. For a repayment the memo "bd" gets the
// state of the old arrears, with "未还清" standing in when that field is empty.
void TArrearageEdiTForm::PrintClick() {
  try {
    TReport report;
    report.LoadFromFile(WexoAppPath() + (FEditor->IsRepayment() ? QStringLiteral("Report/BackArrearage.frf")
                                                                 : QStringLiteral("Report/Arrearage.frf")));
    report.BindDataSet(QStringLiteral("cdsArrearage"), FEditor->cdsArrearage.get());
    SetReportShopInfo(report);
    // The repaid arrears' state after the save.
    if (FEditor->IsRepayment())
      report.SetMemoText(QStringLiteral("bd"), Text(FEditor->cdsOldArrearage.get(), "F_State").isEmpty()
                                                   ? QStringLiteral(u"未还清")
                                                   : Text(FEditor->cdsOldArrearage.get(), "F_State"));
    TReportPreviewForm::ShowReport(report, this);
  } catch (const std::exception&) {
    AppInfo(QStringLiteral(u"打印转卡/售卡出错，请检查打印机是否正确！"));
  }
}

// ---- TArrearageBrowseForm -----------------------------------------------

TArrearageBrowseForm::TArrearageBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsVArrearage(std::make_unique<TClientDataSet>()),
      cdsVBackArrearage(std::make_unique<TClientDataSet>()),
      FArrearageModel(std::make_unique<TDataSetModel>()),
      FBackModel(std::make_unique<TDataSetModel>()) {
  // The order counts towards the end: the shop list, the models and the AfterScroll hook must be
  // in place before LoadData, which uses them.
  setObjectName(QStringLiteral("ArrearageBrowseForm"));
  setWindowTitle(QStringLiteral(u"欠还款管理"));
  auto* root = new QVBoxLayout(this);
  auto* filter = new QHBoxLayout;
  editClientId = new QLineEdit(this);
  // The default range runs from a month ago to tomorrow. addMonths stays within the month, so on
  // 31 March the start is the last day of February.
  cxdtedtStart = new QDateEdit(QDate::currentDate().addMonths(-1), this);
  cxdtedtStart->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  cxdtedtEnd = new QDateEdit(QDate::currentDate().addDays(1), this);
  cxdtedtEnd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  cbIsBackArrearage = new QCheckBox(QStringLiteral(u"只显示到期欠款"), this);
  edtAmount = new QLineEdit(QStringLiteral("1"), this);
  edtAmount->setMaximumWidth(40);
  cxccbShop = new TCheckComboBox(this);
  FillShopCheckCombo(cxccbShop);
  filter->addWidget(new QLabel(QStringLiteral(u"卡号"), this));
  filter->addWidget(editClientId);
  filter->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  filter->addWidget(cxccbShop);
  filter->addWidget(cxdtedtStart);
  filter->addWidget(new QLabel(QStringLiteral("-->"), this));
  filter->addWidget(cxdtedtEnd);
  filter->addWidget(cbIsBackArrearage);
  filter->addWidget(new QLabel(QStringLiteral(u"提醒天数"), this));
  filter->addWidget(edtAmount);
  root->addLayout(filter);
  frmSearch = new TSearchFrame(this);
  root->addWidget(frmSearch);
  grdArrearage = new QTableView(this);
  grdBackArrearage = new QTableView(this);
  // F_ARREARAGETYPE doesn't come with the loaded data; LoadData adds that column itself.
  FArrearageModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                               {QStringLiteral("F_CLIENTID"), QStringLiteral(u"卡号")},
                               {QStringLiteral("F_CLIENTNAME"), QStringLiteral(u"姓名")},
                               {QStringLiteral("F_MONEY"), QStringLiteral(u"金额")},
                               {QStringLiteral("F_ABILLARREARAGEMONEY"), QStringLiteral(u"当前欠款")},
                               {QStringLiteral("F_FACTARREARAGEMONEY"), QStringLiteral(u"总欠款")},
                               {QStringLiteral("F_DATE"), QStringLiteral(u"欠款日期")},
                               {QStringLiteral("F_BACKDATE"), QStringLiteral(u"还款日期")},
                               {QStringLiteral("F_STATE"), QStringLiteral(u"状态")},
                               {QStringLiteral("F_ARREARAGETYPE"), QStringLiteral(u"欠款类型")},
                               {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  FBackModel->SetColumns({{QStringLiteral("F_BACKID"), QStringLiteral(u"欠款编号")},
                          {QStringLiteral("F_MONEY"), QStringLiteral(u"金额")},
                          {QStringLiteral("F_DATE"), QStringLiteral(u"还款日期")},
                          {QStringLiteral("F_PAYTYPE"), QStringLiteral(u"支付方式")}});
  grdArrearage->setModel(FArrearageModel.get());
  grdBackArrearage->setModel(FBackModel.get());
  // The clicked rows are the ones 还款 and the deletions take.
  new TDataSetSelectionSync(grdArrearage, FArrearageModel.get());
  new TDataSetSelectionSync(grdBackArrearage, FBackModel.get());
  grdArrearage->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdBackArrearage->setSelectionBehavior(QAbstractItemView::SelectRows);
  root->addWidget(grdArrearage, 3);
  root->addWidget(grdBackArrearage, 1);
  FMenu = new TcxGridMenuPool(grdArrearage, false, false, this);
  FMenu->SetIniName(QStringLiteral("ArrearageBrowse"));
  auto* buttons = new QHBoxLayout;
  btnArrearrage = new QPushButton(QStringLiteral(u"欠款(&A)"), this);
  btnBackArrearrage = new QPushButton(QStringLiteral(u"还款(&B)"), this);
  btnArrearageDelete = new QPushButton(QStringLiteral(u"删除欠款"), this);
  btnBackArrearageDelete = new QPushButton(QStringLiteral(u"删除还款"), this);
  btnRefresh = new QPushButton(QStringLiteral(u"刷新(&F)"), this);
  btnPrint = new QPushButton(QStringLiteral(u"打印(&P)"), this);
  bbtnOption = new QPushButton(QStringLiteral(u"设置(&O)"), this);
  btnClose = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  for (QPushButton* b : {btnArrearrage, btnBackArrearrage, btnArrearageDelete, btnBackArrearageDelete, btnRefresh,
                         btnPrint, bbtnOption, btnClose})
    buttons->addWidget(b);
  root->addLayout(buttons);
  // Set before the pop-up menu is built, since the menu's commands copy the enabled state of these
  // buttons.
  btnArrearrage->setEnabled(HasPopedom(127));
  btnBackArrearrage->setEnabled(HasPopedom(127));
  btnArrearageDelete->setEnabled(HasPopedom(129));
  // The pop-up's commands, with their buttons' rights.
  QMenu* menu = FMenu->GridMenu();
  menu->addSeparator();
  const std::pair<const char16_t*, QPushButton*> commands[] = {{u"欠款", btnArrearrage},
                                                               {u"还款", btnBackArrearrage},
                                                               {u"删除欠款", btnArrearageDelete},
                                                               {u"删除还款", btnBackArrearageDelete}};
  // A command clicks its button, so both run the same code. Its enabled state is copied once,
  // here; a later change of a button's state would not grey the command, though click() does
  // nothing on a disabled button.
  for (const auto& [caption, button] : commands) {
    QAction* a = menu->addAction(QString::fromUtf16(caption));
    a->setEnabled(button->isEnabled());
    connect(a, &QAction::triggered, button, &QPushButton::click);
  }
  menu->addSeparator();
  QAction* excel = menu->addAction(QStringLiteral(u"导出Excel"), this, &TArrearageBrowseForm::ExportExcel);
  excel->setObjectName(QStringLiteral("pmmiExcel"));
  resize(980, 640);
  connect(btnArrearrage, &QPushButton::clicked, this, [this] { OpenEditor(QStringLiteral(u"欠款")); });
  connect(btnBackArrearrage, &QPushButton::clicked, this, [this] { OpenEditor(QStringLiteral(u"还款")); });
  connect(btnArrearageDelete, &QPushButton::clicked, this, &TArrearageBrowseForm::DeleteArrearage);
  connect(btnBackArrearageDelete, &QPushButton::clicked, this, &TArrearageBrowseForm::DeleteRepayment);
  connect(btnRefresh, &QPushButton::clicked, this, &TArrearageBrowseForm::LoadData);
  connect(btnPrint, &QPushButton::clicked, this, &TArrearageBrowseForm::PrintGrid);
  connect(bbtnOption, &QPushButton::clicked, this, [this] { ChooseGridColumns(grdArrearage, this); });
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  connect(cbIsBackArrearage, &QCheckBox::toggled, this, &TArrearageBrowseForm::ApplyDueFilter);
  connect(edtAmount, &QLineEdit::editingFinished, this, &TArrearageBrowseForm::ApplyDueFilter);
  // Moving to another arrears filters the repayments anew, which keeps the lower grid in step with
  // the upper one.
  cdsVArrearage->AfterScroll = [this](TClientDataSet*) { ShowCurrentRepayments(); };
  LoadData();
  // The search works on this dataset object. LoadData refills the object and doesn't replace it,
  // so the pointer remains valid after a refresh.
  FSearched = cdsVArrearage.get();
  frmSearch->SetTable(QStringLiteral("V_ARREARAGE"), FSearched);
  // A search can leave another arrears current, so the repayments are matched to it again.
  for (QPushButton* b : {frmSearch->bbtnFilter, frmSearch->bbtnFilter1})
    connect(b, &QPushButton::clicked, this, &TArrearageBrowseForm::ShowCurrentRepayments);
}

// The hook captures this and uses both datasets. Taking it off first keeps a late scroll from
// reaching a member that is already destroyed.
TArrearageBrowseForm::~TArrearageBrowseForm() { cdsVArrearage->AfterScroll = nullptr; }

// Reads both lists for the chosen shops, card and dates, adds the kind of the arrears and applies
// the filters again. The data comes from the cloud or from the own server, depending on
// EnableOnlineMemberService.
void TArrearageBrowseForm::LoadData() {
  btnRefresh->setEnabled(false);
  TArrearageRuleClient rule;
  const QString shops = TAppInfo::GetShopID(cxccbShop);
  // The grids are detached while the datasets are closed and rebuilt, so the views don't read rows
  // or fields that are about to go.
  FArrearageModel->SetDataSet(nullptr);
  FBackModel->SetDataSet(nullptr);
  cdsVArrearage->Close();
  // Drops the structure of the last load, which included the added F_ARREARAGETYPE.
  cdsVArrearage->FieldDefs().Clear();
  const QString start = cxdtedtStart->date().toString(QStringLiteral("yyyy-MM-dd"));
  const QString end = cxdtedtEnd->date().toString(QStringLiteral("yyyy-MM-dd"));
  const QString client = editClientId->text().trimmed();
  if (ShopParameter.EnableOnlineMemberService) {
    // The cloud's lists over the business days, in the server's structure.
    TQuornaClient cloud;
    // One query serves both lists: the same shops, times and card, with the type deciding which
    // cloud call answers. The business start and end times are joined to the dates.
    auto read = [&](const QString& aType) {
      ClientsQuery query = ClientsQuery::BuildQuery(CloudShopIDs(shops), start + u' ' + SystemParameter.BusinessStartTime,
                                                    end + u' ' + SystemParameter.BusinessEndTime, client, false, false);
      query.typeString = aType;
      return aType == u"还款" ? cloud.GetBackArrearages(query) : cloud.GetArrearages(query);
    };
    // A date long past and the card number "-" are meant to match nothing, so that the server's
    // answer supplies the fields and the cloud supplies the rows.
    const QString never = QStringLiteral("1900-01-01");
    LoadCloudRows(*cdsVArrearage, [&] { return rule.GetVArrearageByShopID(never, never, QStringLiteral("-"), shops); },
                  CloudRows(read(QStringLiteral(u"欠款"))));
    cdsVBackArrearage->Close();
    LoadCloudRows(*cdsVBackArrearage, [&] { return rule.GetVBackArrearageByShopID(QStringLiteral("-"), shops); },
                  CloudRows(read(QStringLiteral(u"还款"))));
  } else {
    cdsVArrearage->SetData(rule.GetVArrearageByShopID(start, end, client, shops));
    // No dates are passed for the repayments, so one made outside the chosen range still appears
    // under its arrears.
    cdsVBackArrearage->SetData(rule.GetVBackArrearageByShopID(client, shops));
  }
  // The kind of the arrears: made by a recharge or by hand.
  if (cdsVArrearage->Active()) {
    // The extra column needs a new structure, so the rows are copied into a second dataset and
    // handed back. The column is added last, which keeps field i the same field in both while
    // copying.
    TClientDataSet typed;
    typed.FieldDefs().Clear();
    for (int i = 0; i < cdsVArrearage->FieldCount(); ++i) {
      const TField* f = cdsVArrearage->Fields(i);
      typed.FieldDefs().Add(f->FieldName(), f->DataType(), f->Size());
    }
    typed.FieldDefs().Add(QStringLiteral("F_ARREARAGETYPE"), ftString, 20);
    typed.CreateDataSet();
    for (cdsVArrearage->First(); !cdsVArrearage->Eof(); cdsVArrearage->Next()) {
      typed.Append();
      for (int i = 0; i < cdsVArrearage->FieldCount(); ++i)
        typed.Fields(i)->SetAsVariant(cdsVArrearage->Fields(i)->AsVariant());
      // Arrears with an F_SUPPLEMENTID are marked "充值欠款", those without one "其它".
      Put(&typed, "F_ARREARAGETYPE", Variant(Text(cdsVArrearage.get(), "F_SUPPLEMENTID").isEmpty()
                                                 ? QStringLiteral(u"其它")
                                                 : QStringLiteral(u"充值欠款")));
      typed.Post();
    }
    // Makes the appended rows plain data, so they don't count as pending inserts once they are
    // back in cdsVArrearage.
    typed.MergeChangeLog();
    cdsVArrearage->SetData(typed.Data());
  }
  FArrearageModel->SetDataSet(cdsVArrearage.get());
  FBackModel->SetDataSet(cdsVBackArrearage.get());
  // The due filter is put over the new rows, and this call also ends in ShowCurrentRepayments, so
  // the lower grid fits the first view.
  ApplyDueFilter();
  btnRefresh->setEnabled(true);
}

// Limits the repayments to those whose F_BACKID is the F_ID of the current arrears. When no
// arrears is listed the filter gets an empty id, so repayments of the arrears shown before don't
// stay in view.
void TArrearageBrowseForm::ShowCurrentRepayments() {
  if (!cdsVBackArrearage->Active()) return;
  const QString id =
      cdsVArrearage->Active() && !cdsVArrearage->IsEmpty() ? Text(cdsVArrearage.get(), "F_ID") : QString();
  QString quoted = id;
  // Quotes are doubled because the id stands inside a quoted filter text: A'1 becomes 'A''1'.
  quoted.replace(u'\'', QStringLiteral("''"));
  // Switched off while the text changes and then on again, so the new condition is applied to the
  // whole list.
  cdsVBackArrearage->SetFiltered(false);
  cdsVBackArrearage->SetFilter(QStringLiteral("F_BACKID = '%1'").arg(quoted));
  cdsVBackArrearage->SetFiltered(true);
}

void TArrearageBrowseForm::PrintGrid() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  QPrintPreviewDialog preview(&printer, this);
  // The preview asks for the pages whenever it has to draw them, for instance after a change of
  // layout, so the grid is printed from this signal and not once up front.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { FMenu->PrintTo(p); });
  preview.exec();
}

// Shows either the whole list or just what is due. The days box is put right first: empty becomes
// 0, while "abc" or "-3" becomes 1.
void TArrearageBrowseForm::ApplyDueFilter() {
  bool ok = false;
  int days = edtAmount->text().trimmed().toInt(&ok);
  if (edtAmount->text().trimmed().isEmpty()) {
    edtAmount->setText(QStringLiteral("0"));
    days = 0;
  } else if (!ok || days < 0) {
    edtAmount->setText(QStringLiteral("1"));
    days = 1;
  }
  if (!cdsVArrearage->Active()) return;
  if (cbIsBackArrearage->isChecked()) {
    // With 3 days entered on the 10th, rows due up to the end of the 13th are kept, overdue ones
    // included. Settled rows and those with a total debt of 0 drop out.
    cdsVArrearage->SetFilter(QStringLiteral(u"F_STATE = '未还清' and F_FACTARREARAGEMONEY <> 0 and F_BACKDATE <= '%1 23:59:59'")
                                 .arg(QDate::currentDate().addDays(days).toString(QStringLiteral("yyyy-MM-dd"))));
    cdsVArrearage->SetFiltered(true);
  } else {
    cdsVArrearage->SetFiltered(false);
  }
  // Filtering can change the current arrears, so the repayments are matched again.
  ShowCurrentRepayments();
}

// Runs the edit form for new arrears or for a repayment of the current row. A repayment needs an
// arrears to refer to, so with an empty list nothing opens.
void TArrearageBrowseForm::OpenEditor(const QString& aMoneyType) {
  const bool repayment = aMoneyType == u"还款";
  if (repayment && (!cdsVArrearage->Active() || cdsVArrearage->RecordCount() == 0)) return;
  const QString id = repayment ? Text(cdsVArrearage.get(), "F_ID") : QString();
  TArrearageEdiTForm form(this);
  form.Open(aMoneyType, id);
  form.exec();
  // Reloaded however the form was closed. The reload loses the old position, and the list then
  // goes to its last row.
  LoadData();
  if (cdsVArrearage->Active()) cdsVArrearage->Last();
}

void TArrearageBrowseForm::DeleteArrearage() {
  if (!cdsVArrearage->Active() || cdsVArrearage->RecordCount() == 0) return;
  // "No" is the default button, so a stray Enter doesn't delete. The same holds for
  // DeleteRepayment.
  if (AppMessageBox(QStringLiteral(u"您真的要删除吗？"), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  const QString message = TArrearageEditor::DeleteArrearage(Text(cdsVArrearage.get(), "F_ID"),
                                                            Text(cdsVArrearage.get(), "F_CLIENTID"),
                                                            Money(cdsVArrearage.get(), "F_MONEY"));
  // After a refusal the list isn't reloaded, so the row stays current and the operator can try
  // again.
  if (!message.isEmpty()) {
    AppError(message);
    return;
  }
  LoadData();
}

// Deletes the current repayment, passing on the arrears it belongs to when that one is in the
// list.
void TArrearageBrowseForm::DeleteRepayment() {
  if (!cdsVBackArrearage->Active() || cdsVBackArrearage->RecordCount() == 0) return;
  if (AppMessageBox(QStringLiteral(u"您真的要删除吗？"), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  // Read before the arrears is located: that moves the repayments' view.
  const QString id = Text(cdsVBackArrearage.get(), "F_ID"), client = Text(cdsVBackArrearage.get(), "F_CLIENTID");
  const Currency money = Money(cdsVBackArrearage.get(), "F_MONEY");
  const QString backID = Text(cdsVBackArrearage.get(), "F_BACKID");
  // The arrears can be absent from the upper list, for instance when the dates or the due filter
  // exclude it. DeleteRepayment then gets an empty id in its place. A successful Locate leaves
  // cdsVArrearage on that arrears.
  const bool listed = !backID.isEmpty() && cdsVArrearage->Active() &&
                      cdsVArrearage->Locate(QStringLiteral("F_ID"), Variant(backID));
  const QString message = TArrearageEditor::DeleteRepayment(id, client, money, listed ? backID : QString());
  if (!message.isEmpty()) {
    AppError(message);
    return;
  }
  LoadData();
}

void TArrearageBrowseForm::ExportExcel() {
  const QString file = TMessageBoxHost::Current().SaveFileName(this, QStringLiteral(u"导出Excel"),
                                                               QStringLiteral(u"欠还款报表.xlsx"),
                                                               QStringLiteral(u"Excel文件(*.xlsx)|*.xlsx"));
  // An empty name means that the dialog was cancelled.
  if (file.isEmpty()) return;
  QString error;
  if (!FMenu->ExportXlsx(file, &error)) AppInfo(error);
  // A file dialog may change the working directory, so it is set to the program folder again after
  // the export.
  QDir::setCurrent(WexoAppPath());
}
