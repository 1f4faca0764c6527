#include "devices/forms/wexo_switch_form.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "admin/master_data_editor.h"
#include "devices/smart_switches.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_layout_file.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/switch_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/worker_queue_parameter_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

void CopyShared(TClientDataSet* aShared, TClientDataSet* aFrom) {
  if (aShared && aFrom->Active()) aShared->SetData(aFrom->Data());
}

}  // namespace

TWexoSwitchForm::TWexoSwitchForm(QWidget* aOwner)
    : TDeviceSetupForm(aOwner, QStringLiteral("智能开关管理")),
      cdsSwitch(new TClientDataSet(QStringLiteral("cdsSwitch"))),
      cdsPlaySwitch(new TClientDataSet(QStringLiteral("cdsPlaySwitch"))),
      cdsPlaySwitchConfig(new TClientDataSet(QStringLiteral("cdsPlaySwitchConfig"))) {
  setObjectName(QStringLiteral("WexoSwitchForm"));
  setWindowTitle(QStringLiteral("智能开关管理"));
  resize(820, 560);
  SwitchModel = new TDataSetModel(cdsSwitch, this);
  PatternModel = new TDataSetModel(cdsPlaySwitchConfig, this);
  auto* switchTab = new QWidget(pcMain);
  auto* switchLayout = new QVBoxLayout(switchTab);
  gridSwitch = DeviceSetupGrid(switchTab, "gridSwitch", SwitchModel);
  gridSwitch->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* special = new QAction(QStringLiteral("设置特殊开关"), gridSwitch);
  special->setObjectName(QStringLiteral("actSpecialSwitch"));
  gridSwitch->addAction(special);
  const auto guard = [this](const std::function<void()>& aWrite) { Guard(aWrite); };
  gbSwitchEdit = new TEditGroup(cdsSwitch, guard, nullptr, switchTab);
  gbSwitchEdit->BindEdit("edtSwitchName", QStringLiteral("开关名称"), QStringLiteral("F_NAME"));
  QComboBox* position = gbSwitchEdit->BindCombo("cbbSwitchIndex", QStringLiteral("开关位置"), QStringLiteral("F_SwitchIndex"));
  for (const char* p : {"1", "2", "3", "4"}) position->addItem(QLatin1String(p), QLatin1String(p));
  QComboBox* delay = gbSwitchEdit->BindCombo("cbbDelayType", QStringLiteral("延时命令类型"), QStringLiteral("F_DelayType"));
  for (const char* t : {"00", "55", "FF"}) delay->addItem(QLatin1String(t), QLatin1String(t));
  switchLayout->addWidget(gbSwitchEdit);
  switchLayout->addWidget(gridSwitch);
  gbSpecial = new QGroupBox(QStringLiteral("特殊开关设置"), switchTab);
  gbSpecial->setObjectName(QStringLiteral("gbSpecial"));
  auto* specialLayout = new QVBoxLayout(gbSpecial);
  cbbSpecial = new QComboBox(gbSpecial);
  cbbSpecial->setObjectName(QStringLiteral("cbbSpecial"));
  lstGoods = new QListWidget(gbSpecial);
  lstGoods->setObjectName(QStringLiteral("lstGoods"));
  auto* specialButtons = new QHBoxLayout;
  btnSpecialSave = DeviceSetupButton(gbSpecial, specialButtons, "btnSpecialSave", u"保 存(&S)");
  btnSpecialCancel = DeviceSetupButton(gbSpecial, specialButtons, "btnSpecialCancel", u"取消");
  specialLayout->addWidget(new QLabel(QStringLiteral("特殊开关:"), gbSpecial));
  specialLayout->addWidget(cbbSpecial);
  specialLayout->addWidget(new QLabel(QStringLiteral("项目编号:"), gbSpecial));
  specialLayout->addWidget(lstGoods);
  specialLayout->addLayout(specialButtons);
  gbSpecial->hide();
  switchLayout->addWidget(gbSpecial);
  pcMain->addTab(switchTab, QStringLiteral("开关管理"));
  auto* patternTab = new QWidget(pcMain);
  gridPattern = DeviceSetupGrid(patternTab, "gridPattern", PatternModel);
  gbPatternEdit = new TEditGroup(cdsPlaySwitchConfig, guard, nullptr, patternTab);
  QComboBox* operation = gbPatternEdit->BindCombo("cbbPatternType", QStringLiteral("控制类型"), QStringLiteral("F_TYPE"));
  for (const QString& o : {QStringLiteral("开单"), QStringLiteral("清扫")}) operation->addItem(o, o);
  gbPatternEdit->BindEdit("edtPatternRemark", QStringLiteral("备注"), QStringLiteral("F_REMARK"));
  auto* patternLayout = new QVBoxLayout(patternTab);
  patternLayout->addWidget(gbPatternEdit);
  patternLayout->addWidget(gridPattern);
  pcMain->addTab(patternTab, QStringLiteral("开关配置"));

  LayOut(false);

  TEditorVariant v;
  v.Key = TEditorKey::AutoID;
  v.KeyField = QStringLiteral("F_AUTOID");
  v.NumberKind = 136;
  v.ShopScoped = true;
  v.Failure = TSaveFailure::NotZero;
  v.Saved = TSavedNotice::HintPanel;
  auto switches = std::make_unique<TMasterDataEditor>(cdsSwitch, v);
  switches->Read = [] { return TSwitchRuleClient().GetAll(CurrentShopID); };
  switches->Send = [](const ::Variant& aDelta, int& oErrors, QString& oMessage) {
    TSwitchRuleClient().Save(aDelta, oErrors, oMessage);
  };
  switches->Refused = [](const QString& aText, bool) { AppMessageBox(aText, AppCaption, MB::OK); };
  switches->Loaded = [](TClientDataSet* d) {
    if (TField* f = d->FindField(QStringLiteral("F_AUTOID"))) {
      f->SetDisplayLabel(QStringLiteral("编号"));
      f->Visible = false;
    }
    if (TField* f = d->FindField(QStringLiteral("F_SwitchIndex"))) f->SetDisplayLabel(QStringLiteral("开关位置"));
    if (TField* f = d->FindField(QStringLiteral("F_NAME"))) f->SetDisplayLabel(QStringLiteral("开关名称"));
    if (TField* f = d->FindField(QStringLiteral("F_DelayType"))) f->SetDisplayLabel(QStringLiteral("延时命令类型"));
    if (TField* f = d->FindField(QStringLiteral("F_SHOPID"))) f->SetDisplayLabel(QStringLiteral("店号"));
    if (TField* f = d->FindField(QStringLiteral("F_REMARK"))) f->SetDisplayLabel(QStringLiteral("备注"));
  };
  switches->Defaults = [](TClientDataSet* d) {
    d->FieldByName(QStringLiteral("F_DelayType"))->SetAsString(QStringLiteral("00"));
  };
  SetLists(std::move(switches), gridSwitch, cdsPlaySwitchConfig);

  connect(pcMain, &QTabWidget::currentChanged, this, [this](int aTab) {
    lblTitle->setText(aTab == SettingTab ? QStringLiteral("智能开关配置") : QStringLiteral("智能开关管理"));
  });
  connect(special, &QAction::triggered, this, [this] { gbSpecial->show(); });
  connect(btnSpecialCancel, &QPushButton::clicked, this, [this] { gbSpecial->hide(); });
  connect(btnSpecialSave, &QPushButton::clicked, this, [this] { Guard([this] { SaveSpecialSwitch(); }); });

  LoadSwitches();
  FLayout = new TGridLayoutFile(gridSwitch, QStringLiteral("GridIni/WexoSwitchForm.ini"));
  FLayout->Load();
  LoadSpecialSwitch();
  LoadPatterns();
}

TWexoSwitchForm::~TWexoSwitchForm() {
  SwitchModel->SetDataSet(nullptr);
  PatternModel->SetDataSet(nullptr);
  delete gbSwitchEdit;
  delete gbPatternEdit;
  delete cdsSwitch;
  delete cdsPlaySwitch;
  delete cdsPlaySwitchConfig;
}

void TWexoSwitchForm::LoadSwitches() {
  FDevices->LoadData();
  CopyShared(CdsDSSM ? CdsDSSM->cdsSwitch() : nullptr, cdsSwitch);
}

void TWexoSwitchForm::LoadPatterns() {
  cdsPlaySwitch->Close();
  cdsPlaySwitch->SetData(TSwitchRuleClient().GetAllPlaySwitch(CurrentShopID));
  CopyShared(CdsDSSM ? CdsDSSM->cdsSwitchSetUp() : nullptr, cdsPlaySwitch);
  PatternModel->SetDataSet(nullptr);
  BuildPatternGrid(cdsPlaySwitchConfig, cdsSwitch);
  FillPatternGrid(cdsPlaySwitchConfig, cdsSwitch, cdsPlaySwitch);
  PatternModel->SetDataSet(cdsPlaySwitchConfig);
  QStringList checks;
  for (int i = 4; i < cdsPlaySwitchConfig->FieldCount(); ++i) checks << cdsPlaySwitchConfig->Fields(i)->FieldName();
  PatternModel->SetCheckBoxFields(checks);
  const int widths[] = {60, 100, 100, 100};
  for (int i = 0; i < cdsPlaySwitchConfig->FieldCount(); ++i) gridPattern->setColumnWidth(i, i < 4 ? widths[i] : 80);
}

void TWexoSwitchForm::LoadSpecialSwitch() {
  std::vector<std::pair<int, QString>> switches;
  for (cdsSwitch->First(); !cdsSwitch->Eof(); cdsSwitch->Next())
    switches.emplace_back(cdsSwitch->FieldByName(QStringLiteral("F_SwitchIndex"))->AsInteger(),
                          cdsSwitch->FieldByName(QStringLiteral("F_NAME"))->AsString());
  cdsSwitch->First();
  const std::vector<TSpecialSwitchEntry> entries = SpecialSwitchEntries(switches);
  cbbSpecial->clear();
  for (const TSpecialSwitchEntry& e : entries) cbbSpecial->addItem(e.Caption, e.Position);
  cbbSpecial->setCurrentIndex(SpecialSwitchEntryIndex(entries, ShopParameter.SpecialSwitchId));
  lstGoods->clear();
  TClientDataSet goods;
  if (CdsDSSM && CdsDSSM->cdsVGoodsIsSale() && CdsDSSM->cdsVGoodsIsSale()->Active())
    goods.CloneCursor(CdsDSSM->cdsVGoodsIsSale(), true);
  else
    goods.SetData(TGoodsRuleClient().GetVByIsSale(CurrentShopID, false));
  const QStringList chosen = ShopParameter.SpecialSwitchGoodsIds.split(u',');
  for (goods.First(); !goods.Eof(); goods.Next()) {
    const QString id = goods.FieldByName(QStringLiteral("F_ID"))->AsString();
    TField* show = goods.FindField(QStringLiteral("F_SHOWID"));
    auto* item = new QListWidgetItem((show ? show->AsString() : id) + u' ' +
                                         goods.FieldByName(QStringLiteral("F_NAME"))->AsString(),
                                     lstGoods);
    item->setData(Qt::UserRole, id);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(chosen.contains(id) ? Qt::Checked : Qt::Unchecked);
  }
}

void TWexoSwitchForm::RefreshAll() {
  LoadSwitches();
  LoadSpecialSwitch();
  LoadPatterns();
}

void TWexoSwitchForm::AppendSetting() {
  cdsPlaySwitchConfig->FieldByName(QStringLiteral("F_NO"))->SetAsInteger(FAutoID++);
  cdsPlaySwitchConfig->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  for (int i = 4; i < cdsPlaySwitchConfig->FieldCount(); ++i) cdsPlaySwitchConfig->Fields(i)->SetAsInteger(0);
  gridPattern->setFocus();
}

void TWexoSwitchForm::SavePatterns() {
  ApplyPatternGrid(cdsPlaySwitchConfig, cdsSwitch, cdsPlaySwitch, CurrentShopID);
  SendSettings(
      cdsPlaySwitch, 135,
      [](const ::Variant& aDelta, int& oErrors, QString& oMessage) {
        TSwitchRuleClient().SavePlaySwitch(aDelta, oErrors, oMessage);
      },
      DefaultFailurePrefix, [this] { LoadPatterns(); });
}

void TWexoSwitchForm::SaveSpecialSwitch() {
  const QString position = QString::number(cbbSpecial->currentData().toInt());
  QStringList goods;
  for (int i = 0; i < lstGoods->count(); ++i)
    if (lstGoods->item(i)->checkState() == Qt::Checked) goods << lstGoods->item(i)->data(Qt::UserRole).toString();
  const QString goodsText = goods.isEmpty() ? QStringLiteral("'") : goods.join(u',');
  TWorkerQueueParameterRuleClient parameters;
  const bool savedPosition = parameters.UpdateValueByID(QStringLiteral("SpecialSwitchId"), position, CurrentShopID);
  const bool savedGoods = parameters.UpdateValueByID(QStringLiteral("SpecialSwitchGoodsIds"), goodsText, CurrentShopID);
  if (CurrentShopID.isEmpty()) return;
  parameters.InitWorkerQueueByShopID(CurrentShopID);
  LoadShopParameter(CurrentShopID);
  // Success only when both parameters were written.
  if (savedPosition && savedGoods)
    AppMessageBox(QStringLiteral("保存成功！"), AppCaption, MB::ICONINFORMATION);
  else
    AppMessageBox(QStringLiteral("保存失败！"), AppCaption, MB::ICONERROR);
}

void TWexoSwitchForm::ReloadShared() {
  TSwitchRuleClient client;
  if (CdsDSSM && CdsDSSM->cdsSwitch()) CdsDSSM->cdsSwitch()->SetData(client.GetAll(CurrentShopID));
  if (CdsDSSM && CdsDSSM->cdsSwitchSetUp()) CdsDSSM->cdsSwitchSetUp()->SetData(client.GetAllPlaySwitch(CurrentShopID));
}
