#include "admin/goods_scheme_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

namespace {

const char16_t* const WeekDays[7] = {u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六", u"星期日"};

QString CurrentData(QListWidget* aList) {
  return aList->currentItem() ? aList->currentItem()->data(Qt::UserRole).toString() : QString();
}

QDateTimeEdit* DateTimeEdit(QWidget* aOwner, const char* aName) {
  auto* e = new QDateTimeEdit(aOwner);
  e->setObjectName(QString::fromLatin1(aName));
  e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return e;
}

void SchemeTell(const QString& aText) { AppMessageBox(aText, AppCaption, MB::ICONINFORMATION); }

}  // namespace

void FillSchemeGoods(QListWidget* aList, const QStringList& aOnly, bool aFiltered) {
  aList->clear();
  TClientDataSet* goods = CdsDSSM ? CdsDSSM->cdsVGoodsIsSale() : nullptr;
  if (!goods || !goods->Active()) return;
  TClientDataSet copy;
  copy.CloneCursor(goods, true);
  for (copy.First(); !copy.Eof(); copy.Next()) {
    const QString id = copy.FieldByName(QStringLiteral("F_ID"))->AsString();
    if (aFiltered && !aOnly.contains(id)) continue;
    auto* item = new QListWidgetItem(copy.FieldByName(QStringLiteral("F_NAME"))->AsString(), aList);
    item->setData(Qt::UserRole, id);
  }
  if (aList->count() > 0) aList->setCurrentRow(0);
}

// ---- TGoodsSchemeEditForm ----

TGoodsSchemeEditForm::TGoodsSchemeEditForm(QWidget* aOwner)
    : TBaseForm(aOwner), FScheme(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsScheme"))),
      FItems(std::make_unique<TClientDataSet>(QStringLiteral("cdsSchemeDetail"))), FRecord(FScheme.get(), FItems.get()),
      FItemModel(new TDataSetModel(FItems.get(), this)) {
  setWindowTitle(QStringLiteral(u"项目组合编辑"));
  FItemModel->SetReadOnly(true);
  gbEdit = new TEditGroup(FScheme.get(), [this](const std::function<void()>& aWrite) { Guard(aWrite); }, this, this);
  gbEdit->BindEdit("edtName", QStringLiteral(u"组合方案名称"), QStringLiteral("F_NAME"));
  gbEdit->BindEdit("edtPriority", QStringLiteral(u"方案优先级"), QStringLiteral("F_PRIORITY"));
  gbEdit->BindTextBox("cbbShop", QStringLiteral(u"分店"), QStringLiteral("F_SHOPID"));
  gbEdit->BindEdit("edtRemark", QStringLiteral(u"备注"), QStringLiteral("F_REMARK"));
  gbEdit->BindEdit("edtValue", QStringLiteral(u"优惠"), QStringLiteral("F_VALUE"));
  gbEdit->BindEdit("edtDateTime", QStringLiteral(u"时间"), QStringLiteral("F_DATETIME"))->setReadOnly(true);
  lstAvailable = new QListWidget(this);
  lstAvailable->setObjectName(QStringLiteral("lstAvailable"));
  gridChosen = EditorGrid(this, FItemModel, QStringLiteral("gridChosen"));
  auto* lists = new QHBoxLayout;
  auto* moves = new QVBoxLayout;
  auto* moveRow = new QHBoxLayout;
  QPushButton* add = CommandButton(this, moveRow, "btnChoose", QStringLiteral(">"));
  QPushButton* remove = CommandButton(this, moveRow, "btnUnchoose", QStringLiteral("<"));
  moves->addLayout(moveRow);
  lists->addWidget(lstAvailable);
  lists->addLayout(moves);
  lists->addWidget(gridChosen);
  auto* bottom = new QHBoxLayout;
  QPushButton* save = CommandButton(this, bottom, "btnSave", QStringLiteral(u"保存"));
  QPushButton* cancel = CommandButton(this, bottom, "btnCancel", QStringLiteral(u"取消"));
  bottom->addWidget(new QLabel(QStringLiteral(u"保存后"), this));
  rbContinue = new QRadioButton(QStringLiteral(u"继续新增"), this);
  rbView = new QRadioButton(QStringLiteral(u"查看组合"), this);
  rbClose = new QRadioButton(QStringLiteral(u"关闭界面"), this);
  rbView->setChecked(true);
  for (QRadioButton* r : {rbContinue, rbView, rbClose}) bottom->addWidget(r);
  pnlAWoke = SavedHintPanel(this);
  auto* top = new QVBoxLayout(this);
  top->addWidget(gbEdit);
  top->addLayout(lists, 1);
  top->addWidget(pnlAWoke);
  top->addLayout(bottom);
  connect(add, &QPushButton::clicked, this, [this] { Guard([this] { Choose(); }); });
  connect(remove, &QPushButton::clicked, this, [this] { Guard([this] { Unchoose(); }); });
  connect(save, &QPushButton::clicked, this, [this] { Guard([this] { SaveScheme(); }); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  FItems->AddLookupField(QStringLiteral("F_GOODSNAME"), ftString, 100, QStringLiteral("F_GOODSID"),
                         CdsDSSM->cdsVGoodsIsSale(), QStringLiteral("F_ID"), QStringLiteral("F_NAME"));
}

TGoodsSchemeEditForm::~TGoodsSchemeEditForm() {
  FItemModel->SetDataSet(nullptr);
  delete gbEdit;
}

void TGoodsSchemeEditForm::Guard(const std::function<void()>& aCommand) { RunShowingFailure(aCommand); }

void TGoodsSchemeEditForm::SetID(const QString& aID, int aPriority) {
  FRecord.SetID(aID, aPriority);
  FItemModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                          {QStringLiteral("F_GOODSID"), QStringLiteral(u"项目编号")},
                          {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"项目名称")}});
  gbEdit->ShowRow();
  Narrow();
}

void TGoodsSchemeEditForm::Narrow() {
  QStringList all;
  FillSchemeGoods(lstAvailable);
  for (int i = 0; i < lstAvailable->count(); ++i) all << lstAvailable->item(i)->data(Qt::UserRole).toString();
  FillSchemeGoods(lstAvailable, FRecord.Available(all), true);
}

void TGoodsSchemeEditForm::Choose() {
  FRecord.Choose(CurrentData(lstAvailable));
  Narrow();
}

void TGoodsSchemeEditForm::Unchoose() {
  FRecord.Unchoose();
  Narrow();
}

bool TGoodsSchemeEditForm::SaveScheme() {
  QString text;
  if (FRecord.Save(text) == TGoodsSchemeRecord::TResult::Refused) {
    AppMessageBox(text, AppCaption, MB::ICONERROR);
    return false;
  }
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  if (rbClose->isChecked())
    accept();
  else
    SetID(rbContinue->isChecked() ? FRecord.ID() : FScheme->FieldByName(QStringLiteral("F_ID"))->AsString());
  return true;
}

// ---- TGoodsSchemeMultiAddForm ----

TGoodsSchemeMultiAddForm::TGoodsSchemeMultiAddForm(QWidget* aOwner)
    : TBaseForm(aOwner), FSchemes(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsScheme"))),
      FItems(std::make_unique<TClientDataSet>(QStringLiteral("cdsSchemeDetail"))), FBatch(FSchemes.get(), FItems.get()),
      FPreviewModel(new TDataSetModel(FSchemes.get(), this)) {
  setWindowTitle(QStringLiteral(u"组合方案批量生成"));
  FPreviewModel->SetReadOnly(true);
  auto* header = new QGridLayout;
  auto edit = [&](QLineEdit*& aEdit, const char* aName, const char16_t* aCaption, const QString& aValue, int aColumn) {
    aEdit = new QLineEdit(aValue, this);
    aEdit->setObjectName(QString::fromLatin1(aName));
    header->addWidget(new QLabel(QString::fromUtf16(aCaption), this), 0, aColumn * 2);
    header->addWidget(aEdit, 0, aColumn * 2 + 1);
  };
  edit(edtName, "edtName", u"组合方案名称", QStringLiteral(u"批量方案"), 0);
  edit(edtValue, "edtValue", u"优惠", QStringLiteral("100"), 1);
  edit(edtPriority, "edtPriority", u"方案优先级", QStringLiteral("0"), 2);
  edit(edtRemark, "edtRemark", u"备注", QString(), 4);
  cbbShop = new QComboBox(this);
  cbbShop->setObjectName(QStringLiteral("cbbShop"));
  cbbShop->setEditable(true);
  if (CdsDSSM && CdsDSSM->cdsShop()->Active()) {
    TClientDataSet copy;
    copy.CloneCursor(CdsDSSM->cdsShop(), true);
    for (copy.First(); !copy.Eof(); copy.Next()) cbbShop->addItem(copy.FieldByName(QStringLiteral("F_ID"))->AsString());
  }
  cbbShop->setCurrentText(CurrentShopID);
  header->addWidget(new QLabel(QStringLiteral(u"分店"), this), 0, 6);
  header->addWidget(cbbShop, 0, 7);
  auto* lists = new QHBoxLayout;
  lstGoods = new QListWidget(this);
  lstGoods->setObjectName(QStringLiteral("lstGoods"));
  lists->addWidget(lstGoods);
  const char* names[3] = {"lstSequenceA", "lstSequenceB", "lstSequenceC"};
  const char16_t* captions[3] = {u"序列A", u"序列B", u"序列C"};
  for (int i = 0; i < 3; ++i) {
    auto* column = new QVBoxLayout;
    auto* row = new QHBoxLayout;
    QPushButton* add = CommandButton(this, row, names[i], QStringLiteral("=>"));
    add->setObjectName(QStringLiteral("btnAdd%1").arg(QChar(u'A' + i)));
    row->addWidget(new QLabel(QString::fromUtf16(captions[i]), this));
    lstSequence[i] = new QListWidget(this);
    lstSequence[i]->setObjectName(QString::fromLatin1(names[i]));
    column->addLayout(row);
    column->addWidget(lstSequence[i]);
    lists->addLayout(column);
    connect(add, &QPushButton::clicked, this, [this, i] { Guard([this, i] { AddToSequence(i); }); });
  }
  gridPreview = EditorGrid(this, FPreviewModel, QStringLiteral("gridPreview"));
  auto* bottom = new QHBoxLayout;
  QPushButton* preview = CommandButton(this, bottom, "btnPreview", QStringLiteral(u"预览"));
  QPushButton* save = CommandButton(this, bottom, "btnSave", QStringLiteral(u"保存"));
  QPushButton* cancel = CommandButton(this, bottom, "btnCancel", QStringLiteral(u"取消"));
  bottom->addWidget(new QLabel(QStringLiteral(u"保存后"), this));
  rbContinue = new QRadioButton(QStringLiteral(u"继续新增"), this);
  rbClose = new QRadioButton(QStringLiteral(u"关闭界面"), this);
  rbContinue->setChecked(true);
  bottom->addWidget(rbContinue);
  bottom->addWidget(rbClose);
  pnlAWoke = SavedHintPanel(this);
  auto* top = new QVBoxLayout(this);
  top->addLayout(header);
  top->addLayout(lists, 1);
  top->addWidget(gridPreview, 1);
  top->addWidget(pnlAWoke);
  top->addLayout(bottom);
  connect(preview, &QPushButton::clicked, this, [this] { Guard([this] { Preview(); }); });
  connect(save, &QPushButton::clicked, this, [this] { Guard([this] { SaveBatch(); }); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  Guard([this] {
    FillSchemeGoods(lstGoods);
    FBatch.Reset();
  });
}

TGoodsSchemeMultiAddForm::~TGoodsSchemeMultiAddForm() { FPreviewModel->SetDataSet(nullptr); }

void TGoodsSchemeMultiAddForm::Guard(const std::function<void()>& aCommand) { RunShowingFailure(aCommand); }

void TGoodsSchemeMultiAddForm::AddToSequence(int aSequence) {
  QStringList* sequences[3] = {&FBatch.A, &FBatch.B, &FBatch.C};
  TGoodsSchemeBatch::AddTo(*sequences[aSequence], CurrentData(lstGoods));
  ShowSequences();
}

void TGoodsSchemeMultiAddForm::ShowSequences() {
  const QStringList* sequences[3] = {&FBatch.A, &FBatch.B, &FBatch.C};
  for (int i = 0; i < 3; ++i) FillSchemeGoods(lstSequence[i], *sequences[i], true);
}

void TGoodsSchemeMultiAddForm::Preview() {
  TSchemeHeader header;
  header.Name = edtName->text();
  header.Value = Currency::parse(edtValue->text().trimmed());
  bool ok = false;
  header.Priority = edtPriority->text().trimmed().toInt(&ok);
  if (!ok) header.Priority = 0;
  header.Shop = cbbShop->currentText();
  header.Remark = edtRemark->text();
  const QString refusal = FBatch.Preview(header);
  if (!refusal.isEmpty()) SchemeTell(refusal);
  FPreviewModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                             {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                             {QStringLiteral("F_VALUE"), QStringLiteral(u"优惠")},
                             {QStringLiteral("F_PRIORITY"), QStringLiteral(u"优先级")},
                             {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                             {QStringLiteral("F_DATETIME"), QStringLiteral(u"时间")},
                             {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
}

bool TGoodsSchemeMultiAddForm::SaveBatch() {
  QString text;
  const TGoodsSchemeBatch::TResult result = FBatch.Save(text);
  if (result == TGoodsSchemeBatch::TResult::Refused) {
    AppMessageBox(text, AppCaption, text == QStringLiteral(u"请先预览再保存") ? MB::ICONINFORMATION : MB::ICONERROR);
    return false;
  }
  if (result == TGoodsSchemeBatch::TResult::Nothing) return false;
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  if (rbClose->isChecked()) {
    accept();
  } else {
    FBatch.Reset();
    ShowSequences();
  }
  return true;
}

// ---- TGoodsSchemeTimeSettingForm ----

TGoodsSchemeTimeSettingForm::TGoodsSchemeTimeSettingForm(QWidget* aOwner)
    : TBaseForm(aOwner), FSchemes(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsScheme"))),
      FPeriods(std::make_unique<TClientDataSet>(QStringLiteral("cdsSchemeDatetime"))),
      FPeriodRule(FSchemes.get(), FPeriods.get()), FModel(new TDataSetModel(FSchemes.get(), this)) {
  setWindowTitle(QStringLiteral(u"组合方案时间设置"));
  FModel->SetReadOnly(true);
  auto* period = new QHBoxLayout;
  period->addWidget(new QLabel(QStringLiteral(u"适用时间"), this));
  dtpStart = DateTimeEdit(this, "dtpStart");
  dtpEnd = DateTimeEdit(this, "dtpEnd");
  period->addWidget(dtpStart);
  period->addWidget(new QLabel(QStringLiteral("-->>"), this));
  period->addWidget(dtpEnd);
  auto* week = new QHBoxLayout;
  week->addWidget(new QLabel(QStringLiteral(u"星期"), this));
  for (int i = 0; i < 7; ++i) {
    chkWeek[i] = new QCheckBox(QString::fromUtf16(WeekDays[i]), this);
    week->addWidget(chkWeek[i]);
  }
  auto* buttons = new QHBoxLayout;
  QPushButton* set = CommandButton(this, buttons, "btnSet", QStringLiteral(u"设置"));
  QPushButton* setAll = CommandButton(this, buttons, "btnSetAll", QStringLiteral(u"批量设置"));
  QPushButton* refresh = CommandButton(this, buttons, "btnRefresh", QStringLiteral(u"刷新"));
  QPushButton* cancel = CommandButton(this, buttons, "btnCancelTime", QStringLiteral(u"取消时间"));
  QPushButton* close = CommandButton(this, buttons, "btnClose", QStringLiteral(u"关闭"));
  grid = EditorGrid(this, FModel);
  auto* top = new QVBoxLayout(this);
  top->addLayout(period);
  top->addLayout(week);
  top->addLayout(buttons);
  top->addWidget(grid, 1);
  connect(set, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { SetPeriod(false); }); });
  connect(setAll, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { SetPeriod(true); }); });
  connect(refresh, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { LoadData(); }); });
  connect(cancel, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { CancelPeriod(); }); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(FModel, &TDataSetModel::currentRowChanged, this, [this] { RunShowingFailure([this] { ShowPeriod(); }); });
}

TGoodsSchemeTimeSettingForm::~TGoodsSchemeTimeSettingForm() {
  disconnect(FModel, nullptr, this, nullptr);
  FModel->SetDataSet(nullptr);
}

void TGoodsSchemeTimeSettingForm::LoadData() {
  FPeriodRule.Load();
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                      {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                      {QStringLiteral("F_VALUE"), QStringLiteral(u"优惠")},
                      {QStringLiteral("F_STARTDATETIME"), QStringLiteral(u"开始时间")},
                      {QStringLiteral("F_ENDDATETIME"), QStringLiteral(u"结束时间")},
                      {QStringLiteral("F_WEEK"), QStringLiteral(u"星期")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")}});
  ShowPeriod();
}

void TGoodsSchemeTimeSettingForm::ShowPeriod() {
  if (!FSchemes->Active() || FSchemes->IsEmpty()) return;
  const QString scheme = FSchemes->FieldByName(QStringLiteral("F_ID"))->AsString();
  int week = 127;
  QDateTime start = QDateTime::currentDateTime(), end = start.addMonths(1);
  if (FPeriods->Active() && FPeriods->Locate(QStringLiteral("F_SCHEMEID"), Variant(scheme))) {
    start = FPeriods->FieldByName(QStringLiteral("F_STARTDATETIME"))->AsDateTime().toQDateTime();
    end = FPeriods->FieldByName(QStringLiteral("F_ENDDATETIME"))->AsDateTime().toQDateTime();
    week = FPeriods->FieldByName(QStringLiteral("F_WEEK"))->AsInteger();
  }
  dtpStart->setDateTime(start);
  dtpEnd->setDateTime(end);
  for (int i = 0; i < 7; ++i) chkWeek[i]->setChecked(week & (1 << i));
}

void TGoodsSchemeTimeSettingForm::SetPeriod(bool aAllOfName) {
  bool days[7];
  for (int i = 0; i < 7; ++i) days[i] = chkWeek[i]->isChecked();
  const QString text = FPeriodRule.Set(aAllOfName, TDateTime::fromQDateTime(dtpStart->dateTime()),
                                       TDateTime::fromQDateTime(dtpEnd->dateTime()), WeekBits(days));
  if (!text.isEmpty()) SchemeTell(text);
  ShowPeriod();
}

void TGoodsSchemeTimeSettingForm::CancelPeriod() {
  if (!FSchemes->Active() || FSchemes->IsEmpty()) return;
  QString message;
  SchemeTell(TGoodsRuleClient().DelSchemeDateTime(FSchemes->FieldByName(QStringLiteral("F_ID"))->AsString(), message)
           ? QStringLiteral(u"删除成功")
           : QStringLiteral(u"删除失败:") + message);
}

// ---- TGoodsSchemeForm ----

TGoodsSchemeForm::TGoodsSchemeForm(QWidget* aOwner)
    : TBaseForm(aOwner), FSchemes(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsScheme"))),
      FItems(std::make_unique<TClientDataSet>(QStringLiteral("cdsSchemeDetail"))),
      FModel(new TDataSetModel(FSchemes.get(), this)), FItemModel(new TDataSetModel(FItems.get(), this)) {
  setWindowTitle(QStringLiteral(u"项目组合方案"));
  FModel->SetReadOnly(true);
  FItemModel->SetReadOnly(true);
  auto* buttons = new QHBoxLayout;
  const std::pair<const char*, const char16_t*> commands[] = {
      {"btnAdd", u"新增方案"},      {"btnEdit", u"修改方案"},          {"btnDelete", u"删除方案"},
      {"btnMultiAdd", u"批量新增"}, {"btnMultiDelete", u"批量删除"},   {"btnTime", u"设置方案时间"},
      {"btnGift", u"设置返优惠活动"}, {"btnRefresh", u"刷新"},          {"btnClose", u"关闭"}};
  std::vector<QPushButton*> b;
  for (const auto& [name, caption] : commands) b.push_back(CommandButton(this, buttons, name, QString::fromUtf16(caption)));
  buttons->addStretch();
  grid = EditorGrid(this, FModel);
  gridItems = EditorGrid(this, FItemModel, QStringLiteral("gridItems"));
  lblCount = new QLabel(this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  auto* top = new QVBoxLayout(this);
  top->addLayout(buttons);
  top->addWidget(grid, 2);
  top->addWidget(gridItems, 1);
  top->addWidget(lblCount);
  connect(b[0], &QPushButton::clicked, this, [this] { Guard([this] { AddScheme(); }); });
  connect(b[1], &QPushButton::clicked, this, [this] { Guard([this] { EditScheme(); }); });
  connect(b[2], &QPushButton::clicked, this, [this] { Guard([this] { DeleteScheme(); }); });
  connect(b[3], &QPushButton::clicked, this, [this] { Guard([this] { BatchAdd(); }); });
  connect(b[4], &QPushButton::clicked, this, [this] { Guard([this] { DeleteSchemesOfName(); }); });
  connect(b[5], &QPushButton::clicked, this, [this] { Guard([this] { SetTimes(); }); });
  connect(b[6], &QPushButton::clicked, this, [this] {
    if (auto* gift = ServiceOrNotice<TConsumptiveGiftWindow>()) Guard([this, gift] { gift->Show(this); });
  });
  connect(b[7], &QPushButton::clicked, this, [this] { Guard([this] { LoadData(); }); });
  connect(b[8], &QPushButton::clicked, this, &QDialog::reject);
  connect(FModel, &TDataSetModel::currentRowChanged, this, [this] { ShowItems(); });
}

TGoodsSchemeForm::~TGoodsSchemeForm() {
  disconnect(FModel, nullptr, this, nullptr);
  FModel->SetDataSet(nullptr);
  FItemModel->SetDataSet(nullptr);
}

void TGoodsSchemeForm::Guard(const std::function<void()>& aCommand) { RunShowingFailure(aCommand); }

void TGoodsSchemeForm::LoadData() {
  TGoodsRuleClient client;
  FSchemes->Close();
  FSchemes->SetData(client.GetGoodsSchemeWithTime(CurrentShopID));
  FItems->Close();
  FItems->SetData(client.GetSchemeDetail(CurrentShopID, QString()));
  if (!FItems->FindField(QStringLiteral("F_GOODSNAME"))) {
    FItems->Close();
    FItems->AddLookupField(QStringLiteral("F_GOODSNAME"), ftString, 100, QStringLiteral("F_GOODSID"),
                           CdsDSSM->cdsVGoodsIsSale(), QStringLiteral("F_ID"), QStringLiteral("F_NAME"));
    FItems->SetData(client.GetSchemeDetail(CurrentShopID, QString()));
  }
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                      {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                      {QStringLiteral("F_VALUE"), QStringLiteral(u"优惠")},
                      {QStringLiteral("F_PRIORITY"), QStringLiteral(u"优先级")},
                      {QStringLiteral("F_STARTDATETIME"), QStringLiteral(u"开始时间")},
                      {QStringLiteral("F_ENDDATETIME"), QStringLiteral(u"结束时间")},
                      {QStringLiteral("F_WEEK"), QStringLiteral(u"有效星期")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")}});
  FItemModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                          {QStringLiteral("F_GOODSID"), QStringLiteral(u"项目编号")},
                          {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"项目名称")}});
  ShowItems();
}

void TGoodsSchemeForm::ShowItems() {
  lblCount->setText(QStringLiteral(u"数量:%1").arg(FSchemes->Active() ? FSchemes->RecordCount() : 0));
  if (!FItems->Active()) return;
  const QString id = FSchemes->Active() && !FSchemes->IsEmpty() ? FSchemes->FieldByName(QStringLiteral("F_ID"))->AsString()
                                                                : QString();
  FItems->SetFilter(QStringLiteral("F_SCHEMEID = ") + QuotedFilterText(id));
  FItems->SetFiltered(true);
}

void TGoodsSchemeForm::AddScheme() {
  TGoodsSchemeEditForm editor(this);
  editor.SetID(QString(), 0);
  RunOrExec(RunEditor, editor);
  LoadData();
}

void TGoodsSchemeForm::EditScheme() {
  if (!FSchemes->Active() || FSchemes->IsEmpty()) return;
  TGoodsSchemeEditForm editor(this);
  editor.SetID(FSchemes->FieldByName(QStringLiteral("F_ID"))->AsString(),
               FSchemes->FieldByName(QStringLiteral("F_PRIORITY"))->AsInteger());
  RunOrExec(RunEditor, editor);
  LoadData();
}

void TGoodsSchemeForm::DeleteScheme() {
  if (!FSchemes->Active() || FSchemes->IsEmpty()) return;
  QString message;
  SchemeTell(TGoodsRuleClient().DelGoodsScheme(FSchemes->FieldByName(QStringLiteral("F_ID"))->AsString(), message)
           ? QStringLiteral(u"删除成功! ") + message
           : QStringLiteral(u"删除失败! ") + message);
  LoadData();
}

void TGoodsSchemeForm::DeleteSchemesOfName() {
  if (!FSchemes->Active() || FSchemes->IsEmpty()) return;
  const QString name = FSchemes->FieldByName(QStringLiteral("F_NAME"))->AsString();
  if (name.isEmpty()) return;
  if (AppMessageBox(QStringLiteral(u"是否要删除所有名称为[%1]的组合方案?").arg(name), QStringLiteral(u"警告"),
                    MB::YESNO | MB::ICONWARNING | MB::DEFBUTTON2) != ID::YES)
    return;
  int deleted = 0;
  const QStringList texts = DeleteSchemesNamed(FSchemes.get(), name, deleted);
  for (const QString& text : texts) SchemeTell(text);
  if (texts.size() > 1 || deleted > 0) LoadData();
}

void TGoodsSchemeForm::BatchAdd() {
  TGoodsSchemeMultiAddForm batch(this);
  if (RunBatch)
    RunBatch(batch);
  else
    batch.exec();
  LoadData();
}

void TGoodsSchemeForm::SetTimes() {
  TGoodsSchemeTimeSettingForm times(this);
  times.LoadData();
  if (RunTimes)
    RunTimes(times);
  else
    times.exec();
}
