/*
 * Connects the points exchange editor and the list of exchanges to their business objects, and
 * prints, previews and designs the tickets. In the editor form, TIntegralChangeEditor holds the
 * data sets and the rules; the form passes it the member number, the mode, gifts and points, and
 * shows the results. The editor calls back through AskPassword and PrintTicket, and sets Closed
 * when the window has to go. The list reads exchanges by day and shop, and its delete, reprint and
 * design actions work on that one data set.
 */
#include "members/forms/integral_change_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/check_combo_box.h"
#include "foundation/shared/common_routines.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/camera_record.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "members/forms/member_form_parts.h"
#include "members/integral_change.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/integral_change_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/stock_in_detail_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"

// Registers the built-in templates of this static library (outside any
// namespace, as Q_INIT_RESOURCE needs); the linker keeps them only so.
static int InitMemberTemplates() {
  Q_INIT_RESOURCE(member_templates);
  return 0;
}

namespace {

inline QString U(const char16_t* s) { return QString::fromUtf16(s); }

QString TicketFile(const char* aName) { return WexoAppPath() + QStringLiteral("Report/") + QLatin1String(aName); }

// The shop's template, else the built-in ticket.
void LoadTicket(TReport& aReport, const char* aName) {
  // A static local runs the registration once, on the first ticket. It has to come before the load
  // below, since the ":/members/" path exists only after it.
  static const int registered = InitMemberTemplates();
  (void)registered;
  const QString file = TicketFile(aName);
  // Every ticket name falls back to the same built-in template, so IntegralChangeFix.fr3 uses it
  // too when the shop has no file of its own.
  aReport.LoadFromFile(QFile::exists(file) ? file : QStringLiteral(":/members/IntegralChange.fr3"));
}

const QString TicketError = QStringLiteral(u"打印积分兑换票据出错，请检查打印机是否正确！");

// Gives empty text for a closed data set, a missing field and a null value, so callers can fill
// labels and memos without checking first.
QString Field(const TClientDataSet& d, const char* f) {
  const TField* field = d.Active() ? d.FindField(QLatin1String(f)) : nullptr;
  return field && !field->IsNull() ? field->AsString() : QString();
}

}  // namespace

// ---- editor -------------------------------------------------------------------

TIntegralChangeEdiTForm::TIntegralChangeEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FEditor(std::make_unique<TIntegralChangeEditor>()), FGiftModel(std::make_unique<TDataSetModel>()) {
  // The order in this constructor matters. Controls are built and given their first values, the
  // editor's callbacks are set, FormCreate runs, and most signals are connected last, so that
  // filling the boxes does not set off their handlers.
  setObjectName(QStringLiteral("IntegralChangeEdiTForm"));
  auto* root = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  dbeID = new QLineEdit(this);
  dbeID->setObjectName(QStringLiteral("dbeID"));
  lblName = new QLabel(this);
  lblIntegral = new QLabel(this);
  lblMoney = new QLabel(this);
  dbcbehMode = new QComboBox(this);
  dbcbehMode->setObjectName(QStringLiteral("dbcbehMode"));
  dbcbehMode->addItems({U(IntegralChange::GiftMode), U(IntegralChange::ToMoneyMode)});
  dbeIntegral = new QLineEdit(QStringLiteral("0"), this);
  dbeIntegral->setObjectName(QStringLiteral("dbeIntegral"));
  dbeIntegral->setMaxLength(7);
  dbeRemark = new QLineEdit(this);
  dbeRemark->setMaxLength(250);
  bbtnReadICard = MemberFormButton(this, "bbtnReadICard", U(u"读&IC卡"));
  grid->addWidget(new QLabel(U(u"客户编号"), this), 0, 0);
  grid->addWidget(dbeID, 0, 1);
  grid->addWidget(bbtnReadICard, 0, 2);
  grid->addWidget(new QLabel(U(u"姓    名"), this), 1, 0);
  grid->addWidget(lblName, 1, 1);
  grid->addWidget(new QLabel(U(u"可用积分"), this), 2, 0);
  grid->addWidget(lblIntegral, 2, 1);
  grid->addWidget(lblMoney, 2, 2);
  grid->addWidget(new QLabel(U(u"兑换方式"), this), 3, 0);
  grid->addWidget(dbcbehMode, 3, 1);
  grid->addWidget(new QLabel(U(u"使用积分"), this), 4, 0);
  grid->addWidget(dbeIntegral, 4, 1);
  grid->addWidget(new QLabel(U(u"备注"), this), 5, 0);
  grid->addWidget(dbeRemark, 5, 1, 1, 2);
  root->addLayout(grid);
  pnlgift = new QWidget(this);
  pnlgift->setObjectName(QStringLiteral("pnlgift"));
  auto* gift = new QVBoxLayout(pnlgift);
  gift->setContentsMargins(0, 0, 0, 0);
  auto* pick = new QHBoxLayout;
  cxLookupComboBox1 = new QComboBox(pnlgift);
  cxLookupComboBox1->setObjectName(QStringLiteral("cxLookupComboBox1"));
  cxLookupComboBox1->setMinimumWidth(160);
  seAmount = new QSpinBox(pnlgift);
  seAmount->setRange(1, 1000);
  btnAddGift = MemberFormButton(pnlgift, "btnAddGift", U(u"↓"));
  btnRemoveGift = MemberFormButton(pnlgift, "btnRemoveGift", QStringLiteral("-"));
  pick->addWidget(new QLabel(U(u"礼品"), pnlgift));
  pick->addWidget(cxLookupComboBox1, 1);
  pick->addWidget(new QLabel(U(u"数量"), pnlgift));
  pick->addWidget(seAmount);
  pick->addWidget(btnAddGift);
  pick->addWidget(btnRemoveGift);
  gift->addLayout(pick);
  grdSelGift = new QTableView(pnlgift);
  grdSelGift->setObjectName(QStringLiteral("grdSelGift"));
  grdSelGift->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGiftModel->SetColumns({{QStringLiteral("F_NAME"), U(u"礼品名称")},
                          {QStringLiteral("F_AMOUNT"), U(u"数量")},
                          {QStringLiteral("F_INTEGRAL"), U(u"积分")}});
  FGiftModel->SetReadOnly(true);
  grdSelGift->setModel(FGiftModel.get());
  gift->addWidget(grdSelGift);
  root->addWidget(pnlgift, 1);
  root->addStretch(0);
  auto* bottom = new QHBoxLayout;
  cbAutoPrint = new QCheckBox(U(u"打印单据"), this);
  bbtnSave = MemberFormButton(this, "bbtnSave", U(u"保存(&S)"));
  btnDesign = MemberFormButton(this, "btnDesign", U(u"设计单据"));
  bbtnReturn = MemberFormButton(this, "bbtnReturn", U(u"返回(&R)"));
  bottom->addWidget(cbAutoPrint);
  bottom->addStretch();
  for (QPushButton* b : {bbtnSave, btnDesign, bbtnReturn}) bottom->addWidget(b);
  root->addLayout(bottom);
  lblHint = new QLabel(U(u"恭喜,保存成功"), this);
  lblHint->setObjectName(QStringLiteral("lblHint"));
  lblHint->setAlignment(Qt::AlignCenter);
  lblHint->setStyleSheet(QStringLiteral("color: white; background: red; font-size: 16px;"));
  lblHint->hide();
  root->addWidget(lblHint);
  resize(460, 420);

  TIniFile ini(WexoAppPath() + QStringLiteral("GridIni/IntegralChangeEditForm.ini"));
  // Set before toggled is connected, so that reading the stored choice does not write it back to
  // the file.
  cbAutoPrint->setChecked(ini.ReadBool(QStringLiteral("IntegralChangeEditForm"), QStringLiteral("cbAutoPrint"), false));
  connect(cbAutoPrint, &QCheckBox::toggled, this, [](bool on) {
    // Creates the folder if needed, so the file has somewhere to go the first time the choice is
    // stored.
    QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
    TIniFile(WexoAppPath() + QStringLiteral("GridIni/IntegralChangeEditForm.ini"))
        .WriteBool(QStringLiteral("IntegralChangeEditForm"), QStringLiteral("cbAutoPrint"), on);
  });

  // The question is asked by the form because the editor object has no window of its own. The text
  // is cleared first, so nothing from an earlier question is offered.
  FEditor->AskPassword = [this](QString& oText) {
    oText.clear();
    return TMessageBoxHost::Current().InputQuery(this, U(u"请输入密码"), U(u"输入会员密码"), &oText, true);
  };
  // The box is read at the moment of printing, so a change made while the window is open counts
  // for the next ticket.
  FEditor->PrintTicket = [this] {
    if (cbAutoPrint->isChecked()) PrintTicket();
  };
  // Stands after the callbacks and before the code that reads CaptionSuffix(), GiftStockMode and
  // cdsGift. Keep this order.
  FEditor->FormCreate();
  setWindowTitle(U(u"积分兑换") + FEditor->CaptionSuffix());
  // With IsMoneySaveCard at 0 there is no card button and the number is typed. At 1 the box is
  // disabled and the card button is the way to enter a member. With another value both can be
  // used.
  bbtnReadICard->setVisible(SystemParameter.IsMoneySaveCard != 0);
  dbeID->setEnabled(SystemParameter.IsMoneySaveCard != 1);
  pnlgift->setVisible(FEditor->GiftStockMode);
  // Without the gift panel the window needs less height.
  if (!FEditor->GiftStockMode) resize(460, 260);
  if (FEditor->GiftStockMode && FEditor->cdsGift->Active()) {
    // The list shows each gift's number and points beside its name.
    auto* gifts = new QStandardItemModel(cxLookupComboBox1);
    // The popup view shows all three columns, while model column 0 makes the gift's name the text
    // of the box. That name is what AddGift and SaveClick pass on.
    gifts->setHorizontalHeaderLabels({U(u"礼品名称"), U(u"编号"), U(u"积分")});
    for (FEditor->cdsGift->First(); !FEditor->cdsGift->Eof(); FEditor->cdsGift->Next())
      gifts->appendRow({new QStandardItem(Field(*FEditor->cdsGift, "F_NAME")),
                        new QStandardItem(Field(*FEditor->cdsGift, "F_SHOWID")),
                        new QStandardItem(Field(*FEditor->cdsGift, "F_INTEGRAL"))});
    auto* view = new QTableView(cxLookupComboBox1);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setShowGrid(false);
    view->setMinimumWidth(260);
    cxLookupComboBox1->setModel(gifts);
    cxLookupComboBox1->setView(view);
    cxLookupComboBox1->setModelColumn(0);
  }
  // Setting a model selects its first row. Clearing the choice leaves the box empty, so no gift is
  // handed on unless the user picks one.
  cxLookupComboBox1->setCurrentIndex(-1);

  connect(dbeID, &QLineEdit::editingFinished, this, &TIntegralChangeEdiTForm::MemberBoxExit);
  connect(bbtnReadICard, &QPushButton::clicked, this, &TIntegralChangeEdiTForm::ReadCardClick);
  // Runs for changes by code as well, such as the one in SetAutoID. The points go back to 0
  // because the figure entered or summed for one mode does not carry over to the other.
  connect(dbcbehMode, &QComboBox::currentTextChanged, this, [this](const QString& aMode) {
    FEditor->SetMode(aMode);
    pnlgift->setVisible(FEditor->GiftStockMode && aMode == U(IntegralChange::GiftMode));
    dbeIntegral->setText(QStringLiteral("0"));
  });
  // Unlike currentTextChanged, activated comes only from the user, so filling the form in
  // SetAutoID does not trigger the camera.
  connect(dbcbehMode, &QComboBox::activated, this, [] { CameraRecord::TakeOne(); });
  connect(btnAddGift, &QPushButton::clicked, this, [this] {
    FEditor->AddGift(cxLookupComboBox1->currentText(), seAmount->value());
    // Emptied after adding, because SaveClick hands this box to the editor as GiftBox and would
    // otherwise pass on the name just added.
    cxLookupComboBox1->setCurrentIndex(-1);
    // In this mode the points come from the gift list: the editor's F_INTEGRAL is shown after each
    // gift added or removed.
    dbeIntegral->setText(Field(*FEditor->cdsIntegralChange, "F_INTEGRAL"));
  });
  connect(btnRemoveGift, &QPushButton::clicked, this, [this] {
    FEditor->RemoveCurrentGift();
    dbeIntegral->setText(Field(*FEditor->cdsIntegralChange, "F_INTEGRAL"));
  });
  connect(bbtnSave, &QPushButton::clicked, this, &TIntegralChangeEdiTForm::SaveClick);
  connect(btnDesign, &QPushButton::clicked, this, [this] {
    TReport report;
    const QString file = TicketFile("IntegralChange.fr3");
    // Without a shop file the designer starts from an empty report, not from the built-in ticket.
    // The file name is set either way.
    if (QFile::exists(file)) report.LoadFromFile(file);
    report.SetFileName(file);
    // These three names are the ones PrintTicket binds, so fields placed in the designer find
    // their data when the ticket is printed.
    report.BindDataSet(QStringLiteral("cdsClient"), FEditor->cdsClient.get());
    report.BindDataSet(QStringLiteral("cdsIntegralChange"), FEditor->cdsIntegralChange.get());
    report.BindDataSet(QStringLiteral("cdsSelGift"), FEditor->cdsSelGift.get());
    TReportDesignerForm::Design(report, this);
    // The working directory belongs to the whole process and decides where relative paths lead, so
    // it is set to the program folder once the designer is done.
    QDir::setCurrent(WexoAppPath());
  });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  // finished is emitted for accept, reject and closing the window alike, so the recording ends on
  // each of these ways out.
  connect(this, &QDialog::finished, this, [] { CameraRecord::EndNew(false); });
  SetEnterMovesOn();
}

// Leaving the box while the window goes away is no exit.
TIntegralChangeEdiTForm::~TIntegralChangeEdiTForm() { disconnect(dbeID, nullptr, this, nullptr); }

// Loads an exchange into the editor and refreshes the form from it. The list passes -1 to add one,
// and SaveClick does the same to make the window ready for the next exchange.
void TIntegralChangeEdiTForm::SetAutoID(int aAutoID) {
  FEditor->SetAutoID(aAutoID);
  // A closed gift selection is not given to the grid, which then stays empty.
  FGiftModel->SetDataSet(FEditor->cdsSelGift->Active() ? FEditor->cdsSelGift.get() : nullptr);
  dbcbehMode->setCurrentText(Field(*FEditor->cdsIntegralChange, "F_CHANGEMODE"));
  // The mode handler clears the points only if the mode really changed, so they are cleared here
  // for the case where it stayed the same.
  dbeIntegral->setText(QStringLiteral("0"));
  ShowMember();
}

// Without a member the three labels are emptied but the number box is left alone, so a mistyped
// number can be corrected. With one, the box takes the number from the record.
void TIntegralChangeEdiTForm::ShowMember() {
  const TClientDataSet& c = *FEditor->cdsClient;
  const bool found = c.Active() && c.RecordCount() > 0;
  lblName->setText(found ? Field(c, "F_NAME") : QString());
  lblIntegral->setText(found ? Field(c, "F_INTEGRAL") : QString());
  lblMoney->setText(found ? U(u"余额: ") + Field(c, "F_CANCOSTMONEY") : QString());
  if (found) dbeID->setText(Field(c, "F_ID"));
}

void TIntegralChangeEdiTForm::MemberBoxExit() {
  // editingFinished also comes when the focus moves away. An empty box, or a move to the return
  // button, skips the lookup, so the user can leave without a valid number.
  if (!dbeID->text().trimmed().isEmpty() && !bbtnReturn->hasFocus()) {
    // A refused number brings the focus back to the box.
    if (!FEditor->MemberBoxExit(dbeID->text())) dbeID->setFocus();
    ShowMember();
  }
  CameraRecord::TakeOne();
}

void TIntegralChangeEdiTForm::ReadCardClick() {
  FEditor->ReadMemberCard(this);
  ShowMember();
  // Reading the card can end with the editor asking for the window to close. SaveClick looks at
  // the same flag.
  if (FEditor->Closed) reject();
}

bool TIntegralChangeEdiTForm::SaveClick() {
  // Off until Save() returns, so a second click cannot start another save while one is still
  // running.
  bbtnSave->setEnabled(false);
  TClientDataSet& x = *FEditor->cdsIntegralChange;
  // The fields below can be written only in edit or insert state, and a row already in one of them
  // is left so.
  if (x.State() != dsEdit && x.State() != dsInsert) x.Edit();
  bool ok = false;
  const double points = dbeIntegral->text().trimmed().toDouble(&ok);
  // The typed points count except in gift mode with gift stock, where the editor has already set
  // F_INTEGRAL from the gift list. Text that is no number gives 0: "120" is stored as 120, an
  // empty box as 0.
  if (!FEditor->GiftStockMode || dbcbehMode->currentText() != U(IntegralChange::GiftMode))
    x.FieldByName(QStringLiteral("F_INTEGRAL"))->SetAsCurrency(ok ? Currency::fromDouble(points) : Currency());
  x.FieldByName(QStringLiteral("F_REMARK"))->SetAsString(dbeRemark->text());
  // Passes on the gift and number still standing in the boxes, which may not have been added to
  // the list.
  FEditor->GiftBox = cxLookupComboBox1->currentText();
  FEditor->Pieces = seAmount->value();
  const bool saved = FEditor->Save();
  bbtnSave->setEnabled(true);
  // Checked before the hint and the reset, since neither makes sense in a closing window. The
  // result still tells whether the exchange was saved.
  if (FEditor->Closed) {
    reject();
    return saved;
  }
  if (saved) {
    lblHint->show();
    ShowPanelHint(lblHint, Qt::red, 1000);
    // The window stays open for the next exchange. SetAutoID does not touch the remark, so that is
    // cleared separately, and the focus goes to the number box only when it can be typed in.
    SetAutoID(-1);
    dbeRemark->clear();
    if (dbeID->isEnabled()) dbeID->setFocus();
  } else {
    // After a refusal points, gifts and remark stay as entered, and only the member's labels are
    // read again.
    ShowMember();
  }
  return saved;
}

void TIntegralChangeEdiTForm::PrintTicket() {
  // This runs as a callback of the editor, so a standard exception from the template or the
  // printer ends in a message here and does not travel back into the editor.
  try {
    TReport report;
    LoadTicket(report, "IntegralChange.fr3");
    report.SetMemoText(QStringLiteral("mmoID"), FEditor->FIDForPrint);
    report.BindDataSet(QStringLiteral("cdsClient"), FEditor->cdsClient.get());
    report.BindDataSet(QStringLiteral("cdsIntegralChange"), FEditor->cdsIntegralChange.get());
    report.BindDataSet(QStringLiteral("cdsSelGift"), FEditor->cdsSelGift.get());
    report.ShowProgress = false;
    report.Print(1);
  } catch (const std::exception&) {
    AppInfo(TicketError);
  }
  QDir::setCurrent(WexoAppPath());
}

// ---- list ---------------------------------------------------------------------

TIntegralChangeBrowseForm::TIntegralChangeBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), cdsVIntegralChange(std::make_unique<TClientDataSet>()), FModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("IntegralChangeBrowseForm"));
  setWindowTitle(U(u"积分兑换查询"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  dtpStart = MemberFormDayEdit(this, "dtpStart");
  dtpEnd = MemberFormDayEdit(this, "dtpEnd");
  bbtnAdd = MemberFormButton(this, "bbtnAdd", U(u"新增(&A)"));
  bbtnEdit = MemberFormButton(this, "bbtnEdit", U(u"修改(&E)"));
  bbtnDelete = MemberFormButton(this, "bbtnDelete", U(u"删除(&D)"));
  bbtnRefresh = MemberFormButton(this, "bbtnRefresh", U(u"刷新(&F)"));
  bbtnPrint = MemberFormButton(this, "bbtnPrint", U(u"打印(&P)"));
  bbtnReturn = MemberFormButton(this, "bbtnReturn", U(u"返回(&R)"));
  // No click handler is connected for this button, and it is neither shown nor enabled: exchanges
  // in the list can be added and deleted, not changed.
  bbtnEdit->setVisible(false);
  bbtnEdit->setEnabled(false);
  cxccbShop = new TCheckComboBox(this);
  cxccbShop->setObjectName(QStringLiteral("cxccbShop"));
  cxccbShop->setMinimumWidth(110);
  // The shops must be in the box before the first load at the end of the constructor, which reads
  // the chosen ones.
  FillShopCheckCombo(cxccbShop);
  top->addWidget(cxccbShop);
  top->addWidget(new QLabel(U(u"从"), this));
  top->addWidget(dtpStart);
  top->addWidget(new QLabel(U(u"到"), this));
  top->addWidget(dtpEnd);
  top->addStretch();
  for (QPushButton* b : {bbtnAdd, bbtnEdit, bbtnDelete, bbtnRefresh, bbtnPrint, bbtnReturn}) top->addWidget(b);
  root->addLayout(top);
  grdIntegral = new QTableView(this);
  grdIntegral->setObjectName(QStringLiteral("grdIntegral"));
  grdIntegral->setSelectionBehavior(QAbstractItemView::SelectRows);
  FModel->SetColumns({{QStringLiteral("F_CHANGEMODE"), U(u"兑换方式")}, {QStringLiteral("F_AUTOID"), U(u"序号")},
                      {QStringLiteral("F_DATE"), U(u"日期")},       {QStringLiteral("F_CLIENTID"), U(u"卡号")},
                      {QStringLiteral("F_CLIENTNAME"), U(u"姓名")}, {QStringLiteral("F_INTEGRAL"), U(u"积分")},
                      {QStringLiteral("F_CHANGEMONEY"), U(u"金额")}, {QStringLiteral("F_REMARK"), U(u"备注")},
                      {QStringLiteral("F_USERNAME"), U(u"操作员")}, {QStringLiteral("F_SHOPID"), U(u"分店")},
                      {QStringLiteral("F_CLIENTINTEGRAL"), U(u"会员积分")}, {QStringLiteral("F_ISSTORAGE"), U(u"是否扣除库存")}});
  FModel->SetCheckBoxFields({QStringLiteral("F_ISSTORAGE")});
  FModel->SetReadOnly(true);
  grdIntegral->setModel(FModel.get());
  // Keeps the data set's current record on the row chosen in the grid. Delete and the reprint
  // actions rely on that record.
  new TDataSetSelectionSync(grdIntegral, FModel.get());
  root->addWidget(grdIntegral);
  lblFooter = new QLabel(this);
  root->addWidget(lblFooter);
  resize(900, 560);

  // One right, 29, covers both adding and deleting. It is read once, when the list is built.
  bbtnAdd->setEnabled(HasPopedomIn(UserPopedom, 29));
  bbtnDelete->setEnabled(HasPopedomIn(UserPopedom, 29));
  connect(bbtnAdd, &QPushButton::clicked, this, &TIntegralChangeBrowseForm::AddIntegralChange);
  connect(bbtnDelete, &QPushButton::clicked, this, &TIntegralChangeBrowseForm::DeleteIntegralChange);
  connect(bbtnRefresh, &QPushButton::clicked, this, &TIntegralChangeBrowseForm::LoadIntegralChanges);
  FMenu = new TcxGridMenuPool(grdIntegral, false, false, this);
  connect(bbtnPrint, &QPushButton::clicked, this, [this] {
    if (cdsVIntegralChange->Active()) FMenu->DoPrintGrid();
  });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  {
    QMenu* menu = FMenu->GridMenu();
    menu->addSeparator();
    menu->addAction(U(u"设计票据(礼品)"), this, &TIntegralChangeBrowseForm::DesignGiftTicket);
    menu->addAction(U(u"票据补打(礼品)"), this, &TIntegralChangeBrowseForm::ReprintGiftTicket);
    menu->addSeparator();
    menu->addAction(U(u"票据补打"), this, [this] {
      // Without a current row there is nothing to take the memo texts from.
      if (!cdsVIntegralChange->Active() || cdsVIntegralChange->IsEmpty()) return;
      try {
        TReport report;
        // Uses the same template as the editor, but its memos are filled from the list row and the
        // ticket goes to the preview, not straight to the printer.
        LoadTicket(report, "IntegralChange.fr3");
        const TClientDataSet& r = *cdsVIntegralChange;
        report.SetMemoText(QStringLiteral("Memo7"), Field(r, "F_CLIENTID"));
        report.SetMemoText(QStringLiteral("Memo8"), Field(r, "F_CLIENTNAME"));
        report.SetMemoText(QStringLiteral("Memo9"), Field(r, "F_INTEGRAL"));
        report.SetMemoText(QStringLiteral("Memo5"), Field(r, "F_CLIENTINTEGRAL"));
        report.SetMemoText(QStringLiteral("Memo11"), Field(r, "F_REMARK"));
        // Ten characters hold a day written as yyyy-MM-dd, and whatever follows is cut off.
        report.SetMemoText(QStringLiteral("Memo14"), Field(r, "F_DATE").left(10));
        report.SetMemoText(QStringLiteral("mmoID"), Field(r, "F_AUTOID"));
        // In the editor these names stand for three data sets. The list has only one, so it is
        // bound under each name and the template finds all of them.
        for (const char* name : {"cdsClient", "cdsIntegralChange", "cdsSelGift"})
          report.BindDataSet(QLatin1String(name), cdsVIntegralChange.get());
        TReportPreviewForm::ShowReport(report, this);
      } catch (const std::exception&) {
        AppInfo(TicketError);
      }
      QDir::setCurrent(WexoAppPath());
    });
    menu->addSeparator();
    menu->addAction(U(u"栖鹭守望"), this, &TIntegralChangeBrowseForm::ShowCamera);
  }
  // Comes last because it uses the dates, the shop box, the model, the grid and the footer.
  LoadIntegralChanges();
}

TIntegralChangeBrowseForm::~TIntegralChangeBrowseForm() = default;

// The model is detached while the data set is replaced and attached again afterwards, so the grid
// does not read rows in between. The footer is counted from the new rows.
void TIntegralChangeBrowseForm::LoadIntegralChanges() {
  const QString day = QStringLiteral("yyyy-MM-dd");
  FModel->SetDataSet(nullptr);
  cdsVIntegralChange->SetData(TIntegralChangeRuleClient().GetVByDate(
      dtpStart->date().toString(day), dtpEnd->date().toString(day), TAppInfo::GetShopID(cxccbShop)));
  FModel->SetDataSet(cdsVIntegralChange.get());
  grdIntegral->resizeColumnsToContents();
  UpdateFooter();
}

// The gift ticket of the current exchange: its member and the gifts still
// in the catalogue, one copy without preview.
void TIntegralChangeBrowseForm::ReprintGiftTicket() {
  if (!cdsVIntegralChange->Active() || cdsVIntegralChange->IsEmpty()) return;
  // Declared outside the try block, so they outlive the report that is bound to them by address.
  TClientDataSet client, gifts;
  if (!IntegralChange::LoadGiftTicketData(Field(*cdsVIntegralChange, "F_AUTOID"), Field(*cdsVIntegralChange, "F_CLIENTID"),
                                          client, gifts)) {
    AppInfo(U(u"未找到会员或其他错误"));
    return;
  }
  try {
    TReport report;
    LoadTicket(report, "IntegralChangeFix.fr3");
    report.BindDataSet(QStringLiteral("cdsIntegralChange"), cdsVIntegralChange.get());
    report.BindDataSet(QStringLiteral("cdsClient"), &client);
    report.BindDataSet(QStringLiteral("cdsSelGift"), &gifts);
    report.ShowProgress = false;
    // When PrintOutput is set it receives the finished report in place of the printer.
    if (PrintOutput) PrintOutput(report);
    else report.Print(1);
  } catch (const std::exception&) {
    AppInfo(TicketError);
  }
  QDir::setCurrent(WexoAppPath());
}

// Requires the shop's own file and stops with a message when there is none, unlike the design
// button of the editor. Only the list's data set is bound here.
void TIntegralChangeBrowseForm::DesignGiftTicket() {
  const QString file = TicketFile("IntegralChangeFix.fr3");
  if (!QFile::exists(file)) {
    AppInfo(U(u"报表文件不存在, Report\\IntegralChangeFix.fr3"));
    return;
  }
  TReport report;
  report.LoadFromFile(file);
  report.BindDataSet(QStringLiteral("cdsIntegralChange"), cdsVIntegralChange.get());
  TReportDesignerForm::Design(report, this);
  QDir::setCurrent(WexoAppPath());
}

// Right 273: the capture centre on the list, the exchange's number as key.
void TIntegralChangeBrowseForm::ShowCamera() {
  ShowListCaptureCentre(this, cdsVIntegralChange.get(), 5);
}

// Reads the rows by index, so the current record and the grid's selection stay where they are. An
// empty cell counts as 0: rows of 100, empty and 50 give a count of 3 and 150 points. A closed
// data set gives 0 for both.
void TIntegralChangeBrowseForm::UpdateFooter() {
  Currency points;
  int count = 0;
  TClientDataSet& d = *cdsVIntegralChange;
  if (d.Active())
    for (int row = 0; row < d.RecordCount(); ++row) {
      ++count;
      points += Currency::parse(d.DisplayTextAt(row, d.FieldByName(QStringLiteral("F_INTEGRAL"))->Index()).isEmpty()
                                    ? QStringLiteral("0")
                                    : d.DisplayTextAt(row, d.FieldByName(QStringLiteral("F_INTEGRAL"))->Index()));
    }
  lblFooter->setText(U(u"数量:%1    总积分:%2").arg(count).arg(points.toString()));
}

void TIntegralChangeBrowseForm::AddIntegralChange() {
  TIntegralChangeEdiTForm editor(this);
  editor.SetAutoID(-1);
  editor.exec();
  // The editor can save several exchanges before it closes, so one load afterwards brings them all
  // in, and a cancelled editor is followed by a load as well. The last row then becomes the
  // current one.
  LoadIntegralChanges();
  if (cdsVIntegralChange->Active()) cdsVIntegralChange->Last();
}

void TIntegralChangeBrowseForm::DeleteIntegralChange() {
  // The leading :: is required. Inside the class the plain name finds this method, which takes no
  // arguments, and hides the free function. The list is loaded again only if that function reports
  // success.
  if (::DeleteIntegralChange(*cdsVIntegralChange, ShopParameter.IsUseRURMode)) LoadIntegralChanges();
}

// Only the days of the two times go into the date boxes: 18:00 to 02:00 the next day asks for both
// days, and narrowing within them is left to aFilter.
void TIntegralChangeBrowseForm::ShowRecords(const QDateTime& aFrom, const QDateTime& aTo, const QString& aFilter) {
  dtpStart->setDate(aFrom.date());
  dtpEnd->setDate(aTo.date());
  LoadIntegralChanges();
  // The filter is set on the freshly loaded rows, after the dates have chosen them.
  // LoadIntegralChanges filled the footer before that, so it is worked out once more.
  cdsVIntegralChange->SetFilter(aFilter);
  cdsVIntegralChange->SetFiltered(true);
  UpdateFooter();
}
