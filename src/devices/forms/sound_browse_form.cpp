/*
 * Two tabs edit the shop's sound cards and its broadcast settings. The card list runs through a
 * TMasterDataEditor handed to the base form, while the settings grid is derived: cdsPlaySound is
 * spread over cdsConfig, whose fields from index 6 on are check boxes, and ApplySoundGrid takes
 * the grid back before saving. Cards have to be loaded before settings, because building and
 * filling the grid both read cdsSound. Lists read here are also put into the data sets of CdsDSSM,
 * wherever those exist.
 */
#include "devices/forms/sound_browse_form.h"

#include <QAudioDevice>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "admin/master_data_editor.h"
#include "devices/voice_broadcast.h"
#include "foundation/key_preview.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_layout_file.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/sound_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/wexo_service.h"

// Devices with an empty id are left out. Two devices with the same description give the same name
// twice, since only the description is kept.
std::function<QStringList()> TSoundBrowseForm::SoundDevices = [] {
  QStringList names;
  for (const QAudioDevice& d : QMediaDevices::audioOutputs())
    if (!d.id().isEmpty()) names << d.description();
  return names;
};

namespace {

// Writes a text into the current row of an open, non-empty list.
void PutText(TClientDataSet* d, const char* aField, const QString& aText) {
  // A closed or empty list is left alone, as there is no current row to write to.
  if (!d->Active() || d->IsEmpty()) return;
  // Edit is called only from browse state, so a row already being added or edited just takes the
  // text. Nothing is posted here.
  if (d->State() == dsBrowse) d->Edit();
  d->FieldByName(QLatin1String(aField))->SetAsString(aText);
}

// The card editor takes the first number as its NumberKind, and SendSettings gets the second; the
// two lists are numbered separately.
const int SoundNumbering = 105;
const int SettingNumbering = 106;

}  // namespace

TSoundBrowseForm::TSoundBrowseForm(QWidget* aOwner)
    : TDeviceSetupForm(aOwner, QStringLiteral("声卡管理")),
      cdsSound(new TClientDataSet(QStringLiteral("cdsSound"))),
      cdsPlaySound(new TClientDataSet(QStringLiteral("cdsPlaySound"))),
      cdsConfig(new TClientDataSet(QStringLiteral("cdsConfig"))) {
  setObjectName(QStringLiteral("SoundBrowseForm"));
  setWindowTitle(QStringLiteral("声音播报配置"));
  resize(860, 560);
  SoundModel = new TDataSetModel(cdsSound, this);
  ConfigModel = new TDataSetModel(cdsConfig, this);

  auto* soundTab = new QWidget(pcMain);
  auto* soundLayout = new QVBoxLayout(soundTab);
  // Both edit groups get the same guard, so their writes run through the base form's Guard as the
  // button commands do.
  const auto guard = [this](const std::function<void()>& aWrite) { Guard(aWrite); };
  gbSoundEdit = new TEditGroup(cdsSound, guard, nullptr, soundTab);
  gbSoundEdit->BindEdit("edtSoundCardName", QStringLiteral("显示名称"), QStringLiteral("F_NAME"));
  cbbSoundName = gbSoundEdit->BindTextBox("cbbSoundName", QStringLiteral("播报声源"), QStringLiteral("F_SOUNDNAME"));
  cbbSoundName->setMinimumWidth(160);
  gbSoundEdit->BindEdit("edtComputerName", QStringLiteral("电脑名"), QStringLiteral("F_COMPUTERNAME"));
  btnComputer = new QPushButton(QStringLiteral("..."), soundTab);
  btnComputer->setObjectName(QStringLiteral("btnComputer"));
  btnComputer->setToolTip(QStringLiteral("改成当前电脑名"));
  btnComputer->setAutoDefault(false);
  gbSoundEdit->AddControl(QString(), btnComputer);
  soundLayout->addWidget(gbSoundEdit);
  gridSound = DeviceSetupGrid(soundTab, "gridSound", SoundModel);
  soundLayout->addWidget(gridSound);
  pcMain->addTab(soundTab, QStringLiteral("声卡管理"));

  auto* configTab = new QWidget(pcMain);
  auto* configLayout = new QVBoxLayout(configTab);
  gbConfigEdit = new TEditGroup(cdsConfig, guard, nullptr, configTab);
  cbbType = gbConfigEdit->BindTextBox("cbbType", QStringLiteral("播报类型"), QStringLiteral("F_TYPE"));
  cbbType->setMinimumWidth(160);
  gbConfigEdit->BindEdit("edtConfigRemark", QStringLiteral("备注"), QStringLiteral("F_REMARK"));
  gbConfigEdit->BindEdit("edtPlayTimes", QStringLiteral("播报遍数"), QStringLiteral("F_TIME"));
  cbbPlayMode = gbConfigEdit->BindTextBox("cbbPlayMode", QStringLiteral("播报方式"), QStringLiteral("F_PLAYMODE"));
  cbbPlayMode->addItems({QStringLiteral("提示"), QStringLiteral("语音"), QStringLiteral("提示+语音")});
  cbbPlayMode->setMinimumWidth(160);
  configLayout->addWidget(gbConfigEdit);
  gridConfig = DeviceSetupGrid(configTab, "gridConfig", ConfigModel);
  configLayout->addWidget(gridConfig);
  pcMain->addTab(configTab, QStringLiteral("语音配置"));

  LayOut(true);

  TEditorVariant v;
  v.Key = TEditorKey::AutoID;
  v.KeyField = QStringLiteral("F_AUTOID");
  v.NumberKind = SoundNumbering;
  v.ShopScoped = true;
  v.Failure = TSaveFailure::NotZero;
  v.Saved = TSavedNotice::HintPanel;
  v.FailurePrefix = QStringLiteral("有错误产生，请检查！");
  auto sounds = std::make_unique<TMasterDataEditor>(cdsSound, v);
  sounds->Read = [] { return TSoundRuleClient().GetAll(CurrentShopID); };
  sounds->Send = [](const ::Variant& aDelta, int& oErrors, QString& oMessage) {
    TSoundRuleClient().Save(aDelta, oErrors, oMessage);
  };
  sounds->Refused = [](const QString& aText, bool) { AppMessageBox(aText, AppCaption, MB::OK); };
  // FindField may return null, so a field the service did not deliver is skipped instead of
  // stopping the load.
  sounds->Loaded = [](TClientDataSet* d) {
    const char* hidden[] = {"F_AUTOID"};
    for (const char* f : hidden)
      if (TField* field = d->FindField(QLatin1String(f))) field->Visible = false;
    const std::pair<const char*, const char16_t*> labels[] = {
        {"F_NAME", u"显示名称"}, {"F_SHOPID", u"店号"}, {"F_COMPUTERNAME", u"电脑名"}, {"F_SOUNDNAME", u"播报声源"}};
    for (const auto& [f, caption] : labels)
      if (TField* field = d->FindField(QLatin1String(f))) field->SetDisplayLabel(QString::fromUtf16(caption));
  };
  // A new card starts with this computer's name; btnComputer writes the same name into a card that
  // already exists.
  sounds->Defaults = [](TClientDataSet* d) {
    d->FieldByName(QStringLiteral("F_COMPUTERNAME"))->SetAsString(TWexoService::ComputerName());
  };
  // The editor is moved away here, so its callbacks have to be set above this line; sounds is
  // empty afterwards.
  SetLists(std::move(sounds), gridSound, cdsConfig);

  connect(pcMain, &QTabWidget::currentChanged, this, [this](int aTab) { lblTitle->setText(pcMain->tabText(aTab)); });
  connect(btnComputer, &QPushButton::clicked, this, [this] { Guard([this] { UseThisComputer(); }); });

  // Opening: devices, the card grid's layout, then both lists.
  cbbSoundName->addItems(SoundDevices ? SoundDevices() : QStringList());
  // SetLists has already run at this point, and LoadSounds works through FDevices.
  LoadSounds();
  FLayout = new TGridLayoutFile(gridSound, QStringLiteral("GridIni/SoundBrowseForm.ini"));
  FLayout->Load();
  // The choices of cbbType are read once, at opening; RefreshAll leaves them as they are.
  LoadBroadcastTypes();
  LoadPlaySound();
  pcMain->setCurrentIndex(SettingTab);
  // Enter moves to the next control, from the grids too.
  InstallEnterMovesOn(this, [this] { focusNextChild(); }, {}, false);
}

// The models are children of the form and are destroyed only after this body, so they let go of
// the data sets first. The edit groups work on cdsSound and cdsConfig and therefore go before
// them.
TSoundBrowseForm::~TSoundBrowseForm() {
  SoundModel->SetDataSet(nullptr);
  ConfigModel->SetDataSet(nullptr);
  delete gbSoundEdit;
  delete gbConfigEdit;
  delete cdsSound;
  delete cdsPlaySound;
  delete cdsConfig;
}

// The shared card list is replaced only if the load left cdsSound open.
void TSoundBrowseForm::LoadSounds() {
  FDevices->LoadData();
  if (CdsDSSM && CdsDSSM->cdsSound() && cdsSound->Active()) CdsDSSM->cdsSound()->SetData(cdsSound->Data());
}

void TSoundBrowseForm::LoadBroadcastTypes() {
  TClientDataSet calls;
  calls.SetData(TRoomRuleClient().GetAllCall(CurrentShopID));
  if (CdsDSSM && CdsDSSM->cdsCall()) CdsDSSM->cdsCall()->SetData(calls.Data());
  // Refilling the box would lose the text it shows, so the text is kept and set again afterwards.
  const QString typed = cbbType->currentText();
  cbbType->clear();
  cbbType->addItems(BroadcastTypes(&calls, CdsDSSM ? CdsDSSM->cdsWorkerRoom() : nullptr,
                                   CdsDSSM ? CdsDSSM->cdsFloor() : nullptr));
  cbbType->setCurrentText(typed);
}

// Reads the stored settings and rebuilds the grid from them. The model is detached meanwhile, so
// the view does not read cdsConfig while its fields and rows are being replaced.
void TSoundBrowseForm::LoadPlaySound() {
  cdsPlaySound->Close();
  cdsPlaySound->SetData(TSoundRuleClient().GetAllPlaySound(CurrentShopID));
  if (CdsDSSM && CdsDSSM->cdsSoundSetUp()) CdsDSSM->cdsSoundSetUp()->SetData(cdsPlaySound->Data());
  // BuildConfigColumns, PlaySoundToConfig, SizeConfigColumns.
  ConfigModel->SetDataSet(nullptr);
  BuildSoundGrid(cdsConfig, cdsSound);
  FillSoundGrid(cdsConfig, cdsSound, cdsPlaySound);
  ConfigModel->SetDataSet(cdsConfig);
  QStringList checks;
  // The first six fields are plain columns, the rest check boxes. With 8 fields, columns 0 to 5
  // take the widths 60 to 200 below, and columns 6 and 7 become check boxes 80 wide.
  for (int i = 6; i < cdsConfig->FieldCount(); ++i) checks << cdsConfig->Fields(i)->FieldName();
  ConfigModel->SetCheckBoxFields(checks);
  const int widths[] = {60, 100, 40, 80, 80, 200};
  for (int i = 0; i < cdsConfig->FieldCount(); ++i) gridConfig->setColumnWidth(i, i < 6 ? widths[i] : 80);
}

// Cards come first: the settings grid is built from the list they load.
void TSoundBrowseForm::RefreshAll() {
  LoadSounds();
  LoadPlaySound();
}

// Fills a row that is already open for writing; it neither appends nor posts. If FAutoID is 5, the
// row gets 5 and the next one 6. The row starts with one play and every check box at 0, and the
// focus goes to the type, which has no default.
void TSoundBrowseForm::AppendSetting() {
  cdsConfig->FieldByName(QStringLiteral("F_NO"))->SetAsInteger(FAutoID++);
  cdsConfig->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  cdsConfig->FieldByName(QStringLiteral("F_TIME"))->SetAsInteger(1);
  cdsConfig->FieldByName(QStringLiteral("F_PLAYMODE"))->SetAsString(QStringLiteral("提示+语音"));
  for (int i = 6; i < cdsConfig->FieldCount(); ++i) cdsConfig->Fields(i)->SetAsInteger(0);
  cbbType->setFocus();
}

// The grid is written back into cdsPlaySound first, because that is the data set SendSettings
// works on, not cdsConfig. The last callback rebuilds the grid from the stored rows.
void TSoundBrowseForm::SavePlaySoundRows() {
  ApplySoundGrid(cdsConfig, cdsSound, cdsPlaySound, CurrentShopID);
  SendSettings(
      cdsPlaySound, SettingNumbering,
      [](const ::Variant& aDelta, int& oErrors, QString& oMessage) {
        TSoundRuleClient().SavePlaySound(aDelta, oErrors, oMessage);
      },
      DefaultFailurePrefix, [this] { LoadPlaySound(); });
}

void TSoundBrowseForm::UseThisComputer() {
  if (!cdsSound->Active() || cdsSound->IsEmpty()) return;
  PutText(cdsSound, "F_COMPUTERNAME", TWexoService::ComputerName());
}

// Asks the service again instead of copying cdsSound and cdsPlaySound, so edits not yet saved on
// this form stay out of the shared lists.
void TSoundBrowseForm::ReloadShared() {
  TSoundRuleClient client;
  if (CdsDSSM && CdsDSSM->cdsSound()) CdsDSSM->cdsSound()->SetData(client.GetAll(CurrentShopID));
  if (CdsDSSM && CdsDSSM->cdsSoundSetUp()) CdsDSSM->cdsSoundSetUp()->SetData(client.GetAllPlaySound(CurrentShopID));
}
