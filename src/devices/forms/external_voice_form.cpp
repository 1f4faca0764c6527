#include "devices/forms/external_voice_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "devices/room_device_lists.h"
#include "foundation/app_info.h"
#include "foundation/data_set_model.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/smart_external_voice_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

TEditorVariant VoiceVariant() {
  TEditorVariant v;
  v.Key = TEditorKey::AutoID;
  v.KeyField = QStringLiteral("F_AUTOID");
  v.NumberKind = 114;
  v.Failure = TSaveFailure::NotZero;
  v.Saved = TSavedNotice::HintPanel;
  v.ReloadAfterSave = true;
  v.ShopScoped = true;
  return v;
}

void CopyShared(TClientDataSet* aFrom) {
  if (CdsDSSM && CdsDSSM->cdsExternalVoice() && aFrom->Active()) CdsDSSM->cdsExternalVoice()->SetData(aFrom->Data());
}

}  // namespace

TExternalVoiceForm::TExternalVoiceForm(QWidget* aOwner)
    : TEditorDataSetHolder(QStringLiteral("cdsExternalVoice")),
      TGridEditorForm(HeldData, VoiceVariant(), QString(), aOwner),
      cdsExternalVoice(HeldData) {
  setObjectName(QStringLiteral("ExternalVoiceForm"));
  setWindowTitle(QStringLiteral("沐铃匣智能语音设置"));
  SetOriginCaption(windowTitle());
  resize(1000, 700);
  // The groups above the list edit the current row.
  const auto group = [this](const char* aName, const QString& aTitle) {
    auto* g = new TEditGroup(cdsExternalVoice, RunShowingFailure, nullptr, this);
    g->setObjectName(QLatin1String(aName));
    g->setTitle(aTitle);
    return g;
  };
  const auto note = [](TEditGroup* aGroup, const char16_t* aText) {
    auto* label = new QLabel(QString::fromUtf16(aText), aGroup);
    label->setWordWrap(true);
    static_cast<QFormLayout*>(aGroup->layout())->addRow(label);
  };
  gbVoice = group("gbVoice", QStringLiteral(u"语音"));
  gbVoice->BindEdit("edtFileIndex", QStringLiteral(u"文件索引"), QStringLiteral("F_FILEINDEX"));
  gbVoice->BindEdit("edtAddress", QStringLiteral(u"设备地址"), QStringLiteral("F_ADDRESS"));
  gbVoice->BindEdit("edtFileName", QStringLiteral(u"文件名"), QStringLiteral("F_REMARK"));
  gbVoice->BindEdit("edtInterval", QStringLiteral(u"流程时间"), QStringLiteral("F_INTERVAL"));
  // The external speaker stores 1 ticked and 2 clear.
  gbVoice->BindCheck("chkExternal", QStringLiteral(u"外部喇叭"), QStringLiteral("F_ISEXTERNAL"), QStringLiteral("1"),
                     QStringLiteral("2"));
  gbVoice->BindCheck("chkCyclicPlay", QStringLiteral(u"循环播放"), QStringLiteral("F_ISCYCLICPLAY"));
  gbVoice->BindCheck("chkPriority", QStringLiteral(u"插播"), QStringLiteral("F_ISPRIORITY"));
  note(gbVoice, u"插播(遇到正在播放插播音乐时将失效)");
  gbVoice->BindEdit("edtDir", QStringLiteral(u"目录"), QStringLiteral("F_DIR"));
  note(gbVoice, u"注：背景音乐目录名为00,根目录需要放没有声音的001.MP3");
  gbSwitch = group("gbSwitch", QStringLiteral(u"开关"));
  gbSwitch->BindEdit("edtSwitchDelay", QStringLiteral(u"时延"), QStringLiteral("F_SwitchDelay"));
  gbSwitch->BindEdit("edtSwitchBit", QStringLiteral(u"开关位"), QStringLiteral("F_SwitchBit"));
  note(gbSwitch, u"注：01,02,03,04,00表示所有开关且控制位有效");
  gbSwitch->BindEdit("edtControlBit", QStringLiteral(u"控制位"), QStringLiteral("F_ControlBit"));
  note(gbSwitch, u"注：低四位代表四个继电器状态 ");
  gbSetting = group("gbSetting", QStringLiteral(u"设置"));
  cbbFlow = gbSetting->BindTextBox("cbbFlow", QStringLiteral(u"流程"), QStringLiteral("F_FLOWNAME"));
  cbbFlow->addItems(SmartVoiceFlowNames(CdsDSSM ? CdsDSSM->cdsVGoods() : nullptr));
  gbSetting->ShowRow();
  gbSetting->BindCheck("chkSendVoice", QStringLiteral(u"启用语音"), QStringLiteral("F_ISSENDVOICE"));
  gbSetting->BindCheck("chkSendSwitch", QStringLiteral(u"启用开关"), QStringLiteral("F_ISSENDSWITCH"));
  auto* groups = new QHBoxLayout;
  for (TEditGroup* g : {gbVoice, gbSwitch, gbSetting}) groups->addWidget(g, 1, Qt::AlignTop);
  auto* top = static_cast<QVBoxLayout*>(layout());
  top->insertLayout(top->indexOf(grid), groups);

  Editor().Read = [] { return TSmartExternalVoiceRuleClient().GetAll(CurrentShopID); };
  Editor().Send = [](const ::Variant& aDelta, int& oErrors, QString& oMessage) {
    TSmartExternalVoiceRuleClient().Save(aDelta, oErrors, oMessage);
  };
  Editor().Defaults = [](TClientDataSet* d) {
    for (const auto& [field, value] : std::initializer_list<std::pair<const char*, int>>{
             {"F_ISEXTERNAL", 1}, {"F_ISCYCLICPLAY", 0}, {"F_ISPRIORITY", 0}, {"F_INTERVAL", 0}, {"F_VOICELENGTH", 0},
             {"F_ISSENDVOICE", 1}, {"F_ISSENDSWITCH", 0}})
      d->FieldByName(QLatin1String(field))->SetAsInteger(value);
  };
  Editor().Loaded = [this](TClientDataSet* d) {
    const std::pair<const char*, const char16_t*> labels[] = {
        {"F_AUTOID", u"序号"},         {"F_FLOWNAME", u"流程"},       {"F_FILEINDEX", u"文件索引"},
        {"F_SHOPID", u"店号"},         {"F_REMARK", u"文件名"},       {"F_ADDRESS", u"设备地址"},
        {"F_ISEXTERNAL", u"外部喇叭"}, {"F_ISPRIORITY", u"插播"},     {"F_ISCYCLICPLAY", u"循环播放"},
        {"F_INTERVAL", u"流程时间(秒)"}, {"F_VOICELENGTH", u"声音长度(秒)"}, {"F_DIR", u"文件目录"},
        {"F_ISSENDVOICE", u"启用语音"}, {"F_ISSENDSWITCH", u"启用开关"}, {"F_SwitchBit", u"开关位"},
        {"F_ControlBit", u"控制位"},   {"F_SwitchDelay", u"开关延时"}};
    for (const auto& [field, caption] : labels)
      if (TField* f = d->FindField(QLatin1String(field))) f->SetDisplayLabel(QString::fromUtf16(caption));
    if (TField* f = d->FindField(QStringLiteral("F_VOICELENGTH"))) f->Visible = false;
    for (const char* flag : {"F_ISPRIORITY", "F_ISCYCLICPLAY", "F_ISSENDVOICE", "F_ISSENDSWITCH"})
      TMasterDataEditor::InstallCheckMark(d->FindField(QLatin1String(flag)));
    // The external speaker stores 1 ticked and 2 clear.
    if (TField* f = d->FindField(QStringLiteral("F_ISEXTERNAL"))) {
      f->OnGetText = [](TField* aField, QString& aText, bool) { aText = aField->AsInteger() == 1 ? CheckMark : QString(); };
      f->OnSetText = [](TField* aField, const QString& aText) { aField->SetAsInteger(aText.trimmed() == CheckMark ? 1 : 2); };
    }
    CopyShared(d);
    Model()->Refresh();
  };
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { cbbFlow->setFocus(); });
  Editor().LoadData();
}

TExternalVoiceForm::~TExternalVoiceForm() = default;

void TExternalVoiceForm::done(int aResult) {
  // The shared list as the server has it.
  try {
    cdsExternalVoice->Cancel();
    Editor().LoadData();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
  TGridEditorForm::done(aResult);
}
