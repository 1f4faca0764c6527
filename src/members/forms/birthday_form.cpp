/*
 * Shows members by birthday or by absence in a read-only grid, and offers text messages, copying,
 * export, printing and follow-up visits for them. The constructor only builds the window;
 * SetFormType picks the kind and the dates and runs the first load, so it has to be called before
 * the list means anything. Refreshing replaces the content of one dataset, which the grid reaches
 * through FModel, while the visit actions read that dataset's current record directly. The footer
 * follows both reloads and column filters.
 */
#include "members/forms/birthday_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_column_filter.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "members/forms/member_form_parts.h"
#include "members/forms/client_visit_forms.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"

namespace {

QString Text16(const char16_t* s) { return QString::fromUtf16(s); }

}  // namespace

// The grid gets its model before the selection sync, the column setup panel, the menu pool and the
// filter are attached to it. No rows are loaded here, because the kind of list is not known yet.
TBirthdayForm::TBirthdayForm(QWidget* aOwner)
    : TBaseForm(aOwner), cdsVClient(std::make_unique<TClientDataSet>()), FModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("BirthdayForm"));
  setWindowTitle(Text16(u"生日提醒"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  dtpStartDate = MemberFormDayEdit(this, "dtpStartDate");
  dtpEndDate = MemberFormDayEdit(this, "dtpEndDate");
  cxccbShop = new TCheckComboBox(this);
  cxccbShop->setObjectName(QStringLiteral("cxccbShop"));
  cxccbShop->setMinimumWidth(120);
  FillShopCheckCombo(cxccbShop);
  bbtnRefresh = MemberFormButton(this, "bbtnRefresh", Text16(u"刷新(&F)"));
  bbtnSMS = MemberFormButton(this, "bbtnSMS", Text16(u"短信(&S)"));
  bbtnPrint = MemberFormButton(this, "bbtnPrint", Text16(u"打印表格(&P)"));
  bbtnReturn = MemberFormButton(this, "bbtnReturn", Text16(u"返回(&R)"));
  top->addWidget(new QLabel(Text16(u"从"), this));
  top->addWidget(dtpStartDate);
  top->addWidget(new QLabel(Text16(u"到"), this));
  top->addWidget(dtpEndDate);
  top->addWidget(new QLabel(Text16(u"分店"), this));
  top->addWidget(cxccbShop);
  top->addStretch();
  for (QPushButton* b : {bbtnRefresh, bbtnSMS, bbtnPrint, bbtnReturn}) top->addWidget(b);
  root->addLayout(top);
  cxgrdBirthday = new QTableView(this);
  cxgrdBirthday->setObjectName(QStringLiteral("cxgrdBirthday"));
  cxgrdBirthday->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxgrdBirthday->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FModel->SetColumns({{QStringLiteral("F_ID"), Text16(u"编号")},
                      {QStringLiteral("F_NAME"), Text16(u"姓名")},
                      {QStringLiteral("F_BORNDATE"), Text16(u"出生日期")},
                      {QStringLiteral("F_LUNARYBORNDATE"), Text16(u"农历生日")},
                      {QStringLiteral("F_MOVETEL"), Text16(u"手机")},
                      {QStringLiteral("F_TELEPHONE"), Text16(u"联系电话")},
                      {QStringLiteral("F_ADDRESS"), Text16(u"地址")},
                      {QStringLiteral("F_CANCOSTMONEY"), Text16(u"余额")},
                      {QStringLiteral("F_REBATE"), Text16(u"实际折扣")},
                      {QStringLiteral("F_WORKERNAME"), Text16(u"销售人员")},
                      {QStringLiteral("F_DATE"), Text16(u"加入日期")},
                      {QStringLiteral("F_NotComeDays"), Text16(u"未到天数")},
                      {QStringLiteral("F_LASTDATE"), Text16(u"上一次")},
                      {QStringLiteral("F_LASTSUPPLEMENTDATETIME"), Text16(u"最后充值时间")},
                      {QStringLiteral("F_ISSMSAWOKE"), Text16(u"短信")},
                      {QStringLiteral("F_SHOPID"), Text16(u"店号")},
                      {QStringLiteral("F_REMARK"), Text16(u"备注")}});
  FModel->SetReadOnly(true);
  cxgrdBirthday->setModel(FModel.get());
  new TDataSetSelectionSync(cxgrdBirthday, FModel.get());
  root->addWidget(cxgrdBirthday);
  lblFooter = new QLabel(this);
  lblFooter->setObjectName(QStringLiteral("lblFooter"));
  root->addWidget(lblFooter);
  pnlSetup = new TColumnSetupPanel(cxgrdBirthday, this);
  root->addWidget(pnlSetup);
  FMenu = new TcxGridMenuPool(cxgrdBirthday, false, false, this);
  FMenu->SetIniName(QStringLiteral("Birthday"));
  // The filter may be null, and then the footer changes only on a refresh. Otherwise each filter
  // change recounts the rows, since filtering alone does not run bbtnRefreshClick.
  if (TGridColumnFilter* filter = FilterGridByColumns(cxgrdBirthday, FMenu))
    connect(filter, &TGridColumnFilter::FilterChanged, this, &TBirthdayForm::UpdateFooter);
  QMenu* menu = FMenu->GridMenu();
  menu->addSeparator();
  menu->addAction(Text16(u"复制手机"), this, &TBirthdayForm::CopyMobiles);
  menu->addAction(Text16(u"导出Excel"), this, [this] {
    const QString file = TMessageBoxHost::Current().SaveFileName(this, Text16(u"导出Excel"), Text16(u"生日提醒.xlsx"),
                                                                 Text16(u"Excel文件(*.xlsx)|*.xlsx"));
    // An empty name means that no file was chosen, so nothing is written.
    if (file.isEmpty()) return;
    QString error;
    if (!FMenu->ExportXlsx(file, &error)) AppInfo(error);
    // A file dialog can move the process's working directory, so it is set back to the program
    // folder for code that uses relative paths.
    QDir::setCurrent(WexoAppPath());
  });
  // Right 122 is checked on each use, not when the menu is built. The browser opens for the
  // current member, or with an empty id when the list is closed or empty.
  menu->addAction(Text16(u"查看回访记录"), this, [this] {
    if (!HasPopedom(122)) {
      AppInfo(Text16(u"对不起，您没有该权限！"));
      return;
    }
    ShowClientVisitBrowseForm(this, cdsVClient->Active() && !cdsVClient->IsEmpty()
                                        ? cdsVClient->FieldByName(QStringLiteral("F_ID"))->AsString()
                                        : QString());
  });
  // Adding needs its own right, 123. SetAutoID(-1) comes before SetClientID, so the member is
  // filled into the event already begun. With no current member the editor still opens, just
  // without a client set.
  menu->addAction(Text16(u"新增回访记录"), this, [this] {
    if (!HasPopedom(123)) {
      AppInfo(Text16(u"对不起，您没有该权限！"));
      return;
    }
    TClientVisitEdiTForm editor(this);
    editor.SetAutoID(-1);
    if (cdsVClient->Active() && !cdsVClient->IsEmpty())
      editor.SetClientID(cdsVClient->FieldByName(QStringLiteral("F_ID"))->AsString());
    editor.exec();
  });
  menu->addAction(Text16(u"设置"), this, &TBirthdayForm::ShowColumnSetup);
  menu->addAction(Text16(u"还原手机"), this, &TBirthdayForm::RenewGrid);
  // Done while the dataset is still closed, before the first load, so that the F_NotComeDays
  // column of the grid has a field behind it.
  BirthdayList::AddNotComeDays(*cdsVClient);
  connect(bbtnRefresh, &QPushButton::clicked, this, &TBirthdayForm::bbtnRefreshClick);
  connect(bbtnSMS, &QPushButton::clicked, this, &TBirthdayForm::bbtnSMSClick);
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { FMenu->DoPrintGrid(); });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  resize(960, 560);
  SetEnterMovesOn();
}

// Defined here because the header only forward-declares the dataset and model classes, and
// unique_ptr needs the complete types to delete them. FModel is declared after cdsVClient and is
// therefore destroyed first, before the dataset it points to.
TBirthdayForm::~TBirthdayForm() = default;

// clbSetup is a copy of the panel's list, so it is taken after Open and has to be taken again on
// the next opening.
void TBirthdayForm::ShowColumnSetup() {
  pnlSetup->Open();
  clbSetup = pnlSetup->Checks;
}

void TBirthdayForm::ApplyColumnSetup() { pnlSetup->Apply(); }

// No is the default button, so a stray Enter keeps the layout. After a yes the ini is dropped and
// the window closes through reject, as the question announces.
void TBirthdayForm::RenewGrid() {
  if (AppMessageBox(Text16(u"你真的要还原表格吗?\r还原后窗体会自动关闭!"), AppCaption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  FMenu->DropIni();
  reject();
}

void TBirthdayForm::SetFormType(BirthdayList::TFormType aType) {
  FFormType = aType;
  const TAppInfo info;
  bool whole = false;
  // toInt clears the flag when the setting is not a whole number, and the caption then falls back
  // to 30: "45" shows 45, while an empty text shows 30.
  const int notCome = info.NotComeDays().trimmed().toInt(&whole);
  const bool birthday = aType == BirthdayList::TFormType::Birthday;
  setWindowTitle(birthday ? Text16(u"会员生日提醒:提前%1天发送短信").arg(info.BirthDayDays())
                          : Text16(u"会员未到提醒:提前%1天发送短信").arg(whole ? notCome : 30));
  const BirthdayList::TPeriod p = BirthdayList::PeriodOf(aType, QDate::currentDate(), ShopParameter.AworkClientBirthdayDay,
                                                         ShopParameter.AworkClientNotComeDays);
  dtpStartDate->setDate(p.Start);
  dtpEndDate->setDate(p.End);
  // Changing the date edits does not load anything by itself, so the refresh is called once both
  // dates are set.
  bbtnRefreshClick();
}

// The model is detached before the dataset closes, so the grid cannot ask for rows while they are
// being replaced, and attached again once the new rows are in. Columns are resized after that,
// because their widths depend on the new content.
void TBirthdayForm::bbtnRefreshClick() {
  FModel->SetDataSet(nullptr);
  cdsVClient->Close();
  BirthdayList::Load(FFormType, {dtpStartDate->date(), dtpEndDate->date()}, TAppInfo::GetShopID(cxccbShop), *cdsVClient);
  // Set again after each load, on the field found in the fresh data; a result without this field
  // is accepted. A value of 1 shows as a tick, any other as blank.
  if (TField* sms = cdsVClient->FindField(QStringLiteral("F_ISSMSAWOKE")))
    sms->OnGetText = [](TField* aField, QString& aText, bool) { aText = aField->AsInteger() == 1 ? Text16(u"√") : QString(); };
  FModel->SetDataSet(cdsVClient.get());
  cxgrdBirthday->resizeColumnsToContents();
  UpdateFooter();
}

// Under the list: the number of members shown.
void TBirthdayForm::UpdateFooter() { lblFooter->setText(Text16(u"合计:%1").arg(FModel->rowCount())); }

// The settings are read at the click, and SmsNumbers picks the numbers from the dataset itself,
// not from the grid's selection.
void TBirthdayForm::bbtnSMSClick() {
  const TAppInfo info;
  SendSMSByFile(BirthdayList::SmsNumbers(*cdsVClient, info.IsNotSendMsg(), Currency(info.LimitMoney())), QString(), 2);
}

// Reads through the model, so the copied numbers are those of the rows it shows, in their order.
// Blank ones are skipped and duplicates stay: "111", "" and "222" become two lines.
void TBirthdayForm::CopyMobiles() {
  if (!cdsVClient->Active() || cdsVClient->IsEmpty()) return;
  const int column = FModel->ColumnOf(QStringLiteral("F_MOVETEL"));
  QStringList numbers;
  for (int row = 0; row < FModel->rowCount(); ++row) {
    const QString text = FModel->data(FModel->index(row, column)).toString().trimmed();
    if (!text.isEmpty()) numbers << text;
  }
  QApplication::clipboard()->setText(numbers.join(u'\n'));
  AppInfo(Text16(u"手机号码复制成功,请打开 Excel 或 记事本 进行[粘贴]"));
}

void ShowBirthdayForm(QWidget* aOwner, BirthdayList::TFormType aType) {
  TBirthdayForm form(aOwner);
  // Loads the list before exec, so the window appears already filled.
  form.SetFormType(aType);
  form.exec();
}
