#include "devices/forms/wexo_switch_form.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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
#include "rotation/grid_layout_file.h"
#include "serverlink/cds_dssm.h"

namespace {

QPushButton* SwitchButton(QWidget* aOwner, QHBoxLayout* aRow, const char* aName, const char16_t* aCaption) {
  auto* b = new QPushButton(QString::fromUtf16(aCaption), aOwner);
  b->setObjectName(QLatin1String(aName));
  b->setAutoDefault(false);
  aRow->addWidget(b);
  return b;
}

QTableView* SwitchGrid(QWidget* aOwner, const char* aName, TDataSetModel* aModel) {
  auto* g = new QTableView(aOwner);
  g->setObjectName(QLatin1String(aName));
  g->setModel(aModel);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  new TDataSetSelectionSync(g, aModel);
  return g;
}

void CopyShared(TClientDataSet* aShared, TClientDataSet* aFrom) {
  if (aShared && aFrom->Active()) aShared->SetData(aFrom->Data());
}

const int PatternTab = 1;

}  // namespace

TWexoSwitchForm::TWexoSwitchForm(QWidget* aOwner)
    : QDialog(aOwner),
      cdsSwitch(new TClientDataSet(QStringLiteral("cdsSwitch"))),
      cdsPlaySwitch(new TClientDataSet(QStringLiteral("cdsPlaySwitch"))),
      cdsPlaySwitchConfig(new TClientDataSet(QStringLiteral("cdsPlaySwitchConfig"))) {
  setObjectName(QStringLiteral("WexoSwitchForm"));
  setWindowTitle(QStringLiteral("智能开关管理"));
  resize(820, 560);
  lblTitle = new QLabel(QStringLiteral("智能开关管理"), this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  QFont big = lblTitle->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  lblTitle->setFont(big);
  SwitchModel = new TDataSetModel(cdsSwitch, this);
  PatternModel = new TDataSetModel(cdsPlaySwitchConfig, this);
  pcMain = new QTabWidget(this);
  pcMain->setObjectName(QStringLiteral("pcMain"));
  auto* switchTab = new QWidget(pcMain);
  auto* switchLayout = new QVBoxLayout(switchTab);
  gridSwitch = SwitchGrid(switchTab, "gridSwitch", SwitchModel);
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
  btnSpecialSave = SwitchButton(gbSpecial, specialButtons, "btnSpecialSave", u"保 存(&S)");
  btnSpecialCancel = SwitchButton(gbSpecial, specialButtons, "btnSpecialCancel", u"取消");
  specialLayout->addWidget(new QLabel(QStringLiteral("特殊开关:"), gbSpecial));
  specialLayout->addWidget(cbbSpecial);
  specialLayout->addWidget(new QLabel(QStringLiteral("项目编号:"), gbSpecial));
  specialLayout->addWidget(lstGoods);
  specialLayout->addLayout(specialButtons);
  gbSpecial->hide();
  switchLayout->addWidget(gbSpecial);
  pcMain->addTab(switchTab, QStringLiteral("开关管理"));
  auto* patternTab = new QWidget(pcMain);
  gridPattern = SwitchGrid(patternTab, "gridPattern", PatternModel);
  gbPatternEdit = new TEditGroup(cdsPlaySwitchConfig, guard, nullptr, patternTab);
  QComboBox* operation = gbPatternEdit->BindCombo("cbbPatternType", QStringLiteral("控制类型"), QStringLiteral("F_TYPE"));
  for (const QString& o : {QStringLiteral("开单"), QStringLiteral("清扫")}) operation->addItem(o, o);
  gbPatternEdit->BindEdit("edtPatternRemark", QStringLiteral("备注"), QStringLiteral("F_REMARK"));
  auto* patternLayout = new QVBoxLayout(patternTab);
  patternLayout->addWidget(gbPatternEdit);
  patternLayout->addWidget(gridPattern);
  pcMain->addTab(patternTab, QStringLiteral("开关配置"));

  auto* buttons = new QHBoxLayout;
  bbtnAdd = SwitchButton(this, buttons, "bbtnAdd", u"新增(&A)");
  bbtnDelete = SwitchButton(this, buttons, "bbtnDelete", u"删除(&D)");
  bbtnCancel = SwitchButton(this, buttons, "bbtnCancel", u"取消(&C)");
  bbtnSave = SwitchButton(this, buttons, "bbtnSave", u"保存(&S)");
  bbtnRefresh = SwitchButton(this, buttons, "bbtnRefresh", u"刷新(&F)");
  bbtnClose = SwitchButton(this, buttons, "bbtnClose", u"返回(&R)");
  buttons->addStretch();
  pnlAWoke = new QFrame(this);
  pnlAWoke->setObjectName(QStringLiteral("pnlAWoke"));
  pnlAWoke->setFrameShape(QFrame::Box);
  (new QHBoxLayout(pnlAWoke))->addWidget(new QLabel(SavedHintText, pnlAWoke));
  pnlAWoke->hide();
  auto* top = new QVBoxLayout(this);
  top->addWidget(lblTitle);
  top->addLayout(buttons);
  top->addWidget(pnlAWoke);
  top->addWidget(pcMain, 1);

  TEditorVariant v;
  v.Key = TEditorKey::AutoID;
  v.KeyField = QStringLiteral("F_AUTOID");
  v.NumberKind = 136;
  v.ShopScoped = true;
  v.Failure = TSaveFailure::NotZero;
  v.Saved = TSavedNotice::HintPanel;
  FSwitches = std::make_unique<TMasterDataEditor>(cdsSwitch, v);
  FSwitches->Read = [] { return TSwitchRuleClient().GetAll(CurrentShopID); };
  FSwitches->Send = [](const ::Variant& aDelta, int& oErrors, QString& oMessage) {
    TSwitchRuleClient().Save(aDelta, oErrors, oMessage);
  };
  FSwitches->Refused = [](const QString& aText, bool) { AppMessageBox(aText, AppCaption, MB::OK); };
  FSwitches->SavedNotice = [this] { ShowPanelHint(pnlAWoke, Qt::red, HintMilliseconds); };
  FSwitches->Loaded = [](TClientDataSet* d) {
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
  FSwitches->Defaults = [](TClientDataSet* d) {
    d->FieldByName(QStringLiteral("F_DelayType"))->SetAsString(QStringLiteral("00"));
  };

  connect(pcMain, &QTabWidget::currentChanged, this, [this](int aTab) {
    lblTitle->setText(aTab == PatternTab ? QStringLiteral("智能开关配置") : QStringLiteral("智能开关管理"));
  });
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { Guard([this] { AddRow(); }); });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { Guard([this] { DeleteRow(); }); });
  connect(bbtnCancel, &QPushButton::clicked, this, [this] { Guard([this] { CancelChanges(); }); });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Guard([this] { Save(); }); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { Guard([this] { RefreshAll(); }); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(special, &QAction::triggered, this, [this] { gbSpecial->show(); });
  connect(btnSpecialCancel, &QPushButton::clicked, this, [this] { gbSpecial->hide(); });
  connect(btnSpecialSave, &QPushButton::clicked, this, [this] { Guard([this] { SaveSpecialSwitch(); }); });
  gridSwitch->installEventFilter(this);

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

void TWexoSwitchForm::Guard(const std::function<void()>& aCommand) {
  try {
    aCommand();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
}

void TWexoSwitchForm::LoadSwitches() {
  FSwitches->LoadData();
  CopyShared(CdsDSSM ? CdsDSSM->cdsSwitch : nullptr, cdsSwitch);
}

void TWexoSwitchForm::LoadPatterns() {
  cdsPlaySwitch->Close();
  cdsPlaySwitch->SetData(TSwitchRuleClient().GetAllPlaySwitch(CurrentShopID));
  CopyShared(CdsDSSM ? CdsDSSM->cdsSwitchSetUp : nullptr, cdsPlaySwitch);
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
  if (CdsDSSM && CdsDSSM->cdsVGoodsIsSale && CdsDSSM->cdsVGoodsIsSale->Active())
    goods.CloneCursor(CdsDSSM->cdsVGoodsIsSale, true);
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

void TWexoSwitchForm::AddRow() {
  if (pcMain->currentIndex() == PatternTab) {
    cdsPlaySwitchConfig->CheckBrowseMode();
    cdsPlaySwitchConfig->Append();
    cdsPlaySwitchConfig->FieldByName(QStringLiteral("F_NO"))->SetAsInteger(FAutoID++);
    cdsPlaySwitchConfig->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
    for (int i = 4; i < cdsPlaySwitchConfig->FieldCount(); ++i) cdsPlaySwitchConfig->Fields(i)->SetAsInteger(0);
    gridPattern->setFocus();
    return;
  }
  FSwitches->Add();
  gridSwitch->setFocus();
}

void TWexoSwitchForm::DeleteRow() {
  if (pcMain->currentIndex() == PatternTab) {
    if (cdsPlaySwitchConfig->Active() && !cdsPlaySwitchConfig->IsEmpty()) cdsPlaySwitchConfig->Delete();
    return;
  }
  FSwitches->Delete();
}

void TWexoSwitchForm::CancelChanges() {
  if (pcMain->currentIndex() == PatternTab) {
    cdsPlaySwitchConfig->Cancel();
    cdsPlaySwitchConfig->CancelUpdates();
    return;
  }
  FSwitches->Cancel();
}

void TWexoSwitchForm::Save() {
  if (pcMain->currentIndex() == PatternTab)
    SavePatterns();
  else
    SaveSwitches();
}

void TWexoSwitchForm::SaveSwitches() {
  if (!FSwitches->SaveData()) return;
  FAutoID = -10000;
  RefreshAll();
}

void TWexoSwitchForm::SavePatterns() {
  ApplyPatternGrid(cdsPlaySwitchConfig, cdsSwitch, cdsPlaySwitch, CurrentShopID);
  AssignAutoIDs(cdsPlaySwitch, 135, 1);
  if (cdsPlaySwitch->ChangeCount() == 0) throw EWexoException(NothingToSaveText);
  int errors = 0;
  QString message;
  TSwitchRuleClient().SavePlaySwitch(cdsPlaySwitch->Delta(), errors, message);
  if (errors != 0) {
    cdsPlaySwitch->CancelUpdates();
    AppMessageBox(DefaultFailurePrefix + message, AppCaption, MB::OK);
    return;
  }
  ShowPanelHint(pnlAWoke, Qt::red, HintMilliseconds);
  LoadPatterns();
  FAutoID = -10000;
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

void TWexoSwitchForm::done(int aResult) {
  FLayout->Save();
  // The shared lists as the server has them now.
  Guard([] {
    TSwitchRuleClient client;
    if (CdsDSSM && CdsDSSM->cdsSwitch) CdsDSSM->cdsSwitch->SetData(client.GetAll(CurrentShopID));
    if (CdsDSSM && CdsDSSM->cdsSwitchSetUp) CdsDSSM->cdsSwitchSetUp->SetData(client.GetAllPlaySwitch(CurrentShopID));
  });
  QDialog::done(aResult);
}

bool TWexoSwitchForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == gridSwitch && aEvent->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Delete &&
      !gridSwitch->indexWidget(gridSwitch->currentIndex()) && !gridSwitch->findChild<QLineEdit*>()) {
    Guard([this] { FSwitches->Delete(); });
    return true;
  }
  return QDialog::eventFilter(aWatched, aEvent);
}
