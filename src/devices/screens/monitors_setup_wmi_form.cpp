#include "devices/screens/monitors_setup_wmi_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "devices/screens/monitor_manager.h"
#include "devices/setup_button.h"
#include "foundation/app_info.h"
#include "foundation/data_set_model.h"
#include "monitors/forms/monitor_form.h"
#include "monitors/forms/set_monitor_form.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"

namespace {

// The window kinds as a drop-down of their names.
class TKindDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* c = new QComboBox(aParent);
    c->addItem(QString());
    for (int kind = 0; kind < MonitorFormKinds; ++kind) c->addItem(MonitorFormKindName(kind));
    return c;
  }
  void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override {
    static_cast<QComboBox*>(aEditor)->setCurrentText(aIndex.data(Qt::EditRole).toString());
  }
  void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override {
    aModel->setData(aIndex, static_cast<QComboBox*>(aEditor)->currentText(), Qt::EditRole);
  }
};

QString StateName(int aAvailability) {
  if (aAvailability == MonitorAvailability::Running) return QStringLiteral("正常");
  if (aAvailability == MonitorAvailability::Off) return QStringLiteral("未开");
  return QString::number(aAvailability);
}

int Whole(const QLineEdit* aEdit) {
  bool ok = false;
  const int n = aEdit->text().trimmed().toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(aEdit->text()).toStdString());
  return n;
}

}  // namespace

TMonitorsSetupWmiForm::TMonitorsSetupWmiForm(QWidget* aOwner)
    : TBaseForm(aOwner), cdsMonitor(new TClientDataSet(QStringLiteral("cdsMonitor"))) {
  setObjectName(QStringLiteral("MonitorsSetupWmiForm"));
  setWindowTitle(QStringLiteral("扩展屏配置"));
  SetOriginCaption(windowTitle());
  resize(900, 620);
  using K = TAppInfoKey;
  const TAppInfo info;
  const auto digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
  auto check = [&](const char* aName, const char16_t* aCaption, K aKey) {
    auto* c = new QCheckBox(QString::fromUtf16(aCaption), this);
    c->setObjectName(QLatin1String(aName));
    c->setChecked(info.ReadFlag(aKey));
    return c;
  };
  auto edit = [&](const char* aName, K aKey, bool aNumber) {
    auto* e = new QLineEdit(aNumber ? QString::number(info.ReadInteger(aKey)) : info.ReadText(aKey), this);
    e->setObjectName(QLatin1String(aName));
    if (aNumber) e->setValidator(digits);
    return e;
  };
  chkLockScreen = check("chkLockScreen", u"锁屏", K::IsLockScreen);
  chkShowCheckOut = check("chkShowCheckOut", u"显示客户屏", K::IsShowCheckOut);
  chkOnlyAD = check("chkOnlyAD", u"客户屏只显示广告", K::IsOnlyShowADByCheckOut);
  edtTitle = edit("edtTitle", K::TitleByCheckOut, false);
  chkShowTitle = check("chkShowTitle", u"显示标题", K::IsShowTitleByCheckOut);
  edtImgTimer = edit("edtImgTimer", K::ImgTimerByCheckOut, true);
  edtImgWidth = edit("edtImgWidth", K::ImgWidthByCheckOut, true);
  edtImgHeight = edit("edtImgHeight", K::ImgHeightByCheckOut, true);
  chkShowEffect = check("chkShowEffect", u"结账时显示客户评价", K::IsShowEffectByCheckOut);
  edtEffectTimer = edit("edtEffectTimer", K::EffectTimerByCheckOut, true);
  edtBtnWidth = edit("edtBtnWidth", K::BtnEffectWidthByCheckOut, true);
  edtBtnHeight = edit("edtBtnHeight", K::BtnEffectHeightByCheckOut, true);
  chkBirthday = check("chkBirthday", u"显示客户生日滚动信息", K::IsViewClientBirthday);
  edtBirthday = edit("edtBirthday", K::ClientBirthdayInfo, false);

  auto* options = new QGroupBox(QStringLiteral("客户屏"), this);
  auto* form = new QFormLayout(options);
  auto* flags = new QHBoxLayout;
  flags->addWidget(chkLockScreen);
  flags->addWidget(chkShowCheckOut);
  flags->addWidget(chkOnlyAD);
  flags->addWidget(chkShowTitle);
  form->addRow(flags);
  form->addRow(QStringLiteral("标  题"), edtTitle);
  auto* pictures = new QGroupBox(QStringLiteral("图片设置"), options);
  auto* pictureForm = new QFormLayout(pictures);
  pictureForm->addRow(QStringLiteral("自动刷新(秒)"), edtImgTimer);
  pictureForm->addRow(QStringLiteral("宽度(像素)"), edtImgWidth);
  pictureForm->addRow(QStringLiteral("高度(像素)"), edtImgHeight);
  auto* effect = new QGroupBox(QStringLiteral("客户评价"), options);
  auto* effectForm = new QFormLayout(effect);
  effectForm->addRow(chkShowEffect);
  effectForm->addRow(QStringLiteral("关闭评价(秒)"), edtEffectTimer);
  effectForm->addRow(QStringLiteral("按钮宽度(像素)"), edtBtnWidth);
  effectForm->addRow(QStringLiteral("按钮高度(像素)"), edtBtnHeight);
  auto* groups = new QHBoxLayout;
  groups->addWidget(pictures);
  groups->addWidget(effect);
  form->addRow(groups);
  form->addRow(chkBirthday);
  form->addRow(edtBirthday);

  MonitorModel = new TDataSetModel(cdsMonitor, this);
  gridMonitor = new QTableView(this);
  gridMonitor->setObjectName(QStringLiteral("gridMonitor"));
  gridMonitor->setModel(MonitorModel);
  gridMonitor->horizontalHeader()->setStretchLastSection(true);
  new TDataSetSelectionSync(gridMonitor, MonitorModel);
  gridMonitor->setItemDelegateForColumn(4, new TKindDelegate(gridMonitor));

  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* aName, const char16_t* aCaption) {
    return DeviceSetupButton(this, buttons, aName, aCaption);
  };
  btnSave = button("btnSave", u"保存配置");
  btnTest = button("btnTest", u"测试显示");
  btnWallSetup = button("btnWallSetup", u"扩展屏设置");
  btnInit = button("btnInit", u"初始化");
  btnCancel = button("btnCancel", u"取 消");
  buttons->addStretch();
  auto* top = new QVBoxLayout(this);
  top->addWidget(gridMonitor, 1);
  top->addWidget(options);
  top->addLayout(buttons);

  auto guard = [](const std::function<void()>& aCommand) {
    try {
      aCommand();
    } catch (const std::exception& e) {
      RaiseApplicationException(e);
    }
  };
  connect(btnSave, &QPushButton::clicked, this, [this, guard] { guard([this] { SaveSettings(); }); });
  connect(btnTest, &QPushButton::clicked, this, [this, guard] { guard([this] { TestShow(); }); });
  connect(btnWallSetup, &QPushButton::clicked, this, [this, guard] { guard([this] { OpenWallScreenSetup(); }); });
  connect(btnInit, &QPushButton::clicked, this, [this, guard] { guard([this] { Reinitialise(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The assignment list: the file's, else the monitors now; each row's
  // state from the monitors now, "未开" for one not connected.
  TClientDataSet current;
  CreateMonitorDataSet(&current);
  LoadDesktopMonitors(&current);
  if (QFile::exists(MonitorSetFile())) {
    LoadMonitorSet(cdsMonitor, MonitorSetFile());
  } else {
    CreateMonitorDataSet(cdsMonitor);
    LoadDesktopMonitors(cdsMonitor);
  }
  SetColumnsReadOnly(false);
  for (cdsMonitor->First(); !cdsMonitor->Eof(); cdsMonitor->Next()) {
    const bool found =
        current.Locate(QStringLiteral("PnpDeiveID"), ::Variant(cdsMonitor->FieldByName(QStringLiteral("PnpDeiveID"))->AsString()));
    cdsMonitor->Edit();
    cdsMonitor->FieldByName(QStringLiteral("Availability"))
        ->SetAsInteger(found ? current.FieldByName(QStringLiteral("Availability"))->AsInteger() : MonitorAvailability::Off);
    cdsMonitor->Post();
  }
  cdsMonitor->First();
  ShowColumns();
}

TMonitorsSetupWmiForm::~TMonitorsSetupWmiForm() {
  MonitorModel->SetDataSet(nullptr);
  delete cdsMonitor;
}

// The grid's fixed columns; the file is written without the mark.
void TMonitorsSetupWmiForm::SetColumnsReadOnly(bool aReadOnly) {
  for (const char* name : {"PnpDeiveID", "DeiveID", "Availability"})
    if (TField* f = cdsMonitor->FindField(QLatin1String(name))) f->ReadOnly = aReadOnly;
}

void TMonitorsSetupWmiForm::SaveAssignments() {
  SetColumnsReadOnly(false);
  try {
    SaveMonitorSet(cdsMonitor, MonitorSetFile());
  } catch (...) {
    SetColumnsReadOnly(true);
    throw;
  }
  SetColumnsReadOnly(true);
}

void TMonitorsSetupWmiForm::ShowColumns() {
  SetColumnsReadOnly(true);
  cdsMonitor->FieldByName(QStringLiteral("Availability"))->OnGetText = [](TField* f, QString& text, bool) {
    text = f->IsNull() ? QString() : StateName(f->AsInteger());
  };
  TField* kind = cdsMonitor->FieldByName(QStringLiteral("Form"));
  kind->OnGetText = [](TField* f, QString& text, bool) {
    text = f->AsString().isEmpty() ? QString() : MonitorFormKindName(f->AsString().toInt());
  };
  kind->OnSetText = [](TField* f, const QString& text) {
    for (int k = 0; k < MonitorFormKinds; ++k)
      if (MonitorFormKindName(k) == text) {
        f->SetAsString(QString::number(k));
        return;
      }
    f->SetAsString(QString());
  };
  MonitorModel->SetColumns({{QStringLiteral("PnpDeiveID"), QStringLiteral("显示器序列号")},
                            {QStringLiteral("remark"), QStringLiteral("备注")},
                            {QStringLiteral("DeiveID"), QStringLiteral("显示器编号")},
                            {QStringLiteral("Availability"), QStringLiteral("显示器状态")},
                            {QStringLiteral("Form"), QStringLiteral("显示窗体")}});
  gridMonitor->setColumnWidth(0, 260);
}

void TMonitorsSetupWmiForm::SaveCheckoutScreenOptions() {
  // Every number first, so a bad box writes nothing.
  const int imgTimer = Whole(edtImgTimer), imgWidth = Whole(edtImgWidth), imgHeight = Whole(edtImgHeight),
            effectTimer = Whole(edtEffectTimer), btnWidth = Whole(edtBtnWidth), btnHeight = Whole(edtBtnHeight);
  using K = TAppInfoKey;
  const TAppInfo info;
  info.WriteFlag(K::IsLockScreen, chkLockScreen->isChecked());
  info.WriteFlag(K::IsShowCheckOut, chkShowCheckOut->isChecked());
  info.WriteFlag(K::IsOnlyShowADByCheckOut, chkOnlyAD->isChecked());
  info.WriteText(K::TitleByCheckOut, edtTitle->text());
  info.WriteFlag(K::IsShowTitleByCheckOut, chkShowTitle->isChecked());
  info.WriteInteger(K::ImgTimerByCheckOut, imgTimer);
  info.WriteInteger(K::ImgWidthByCheckOut, imgWidth);
  info.WriteInteger(K::ImgHeightByCheckOut, imgHeight);
  info.WriteFlag(K::IsShowEffectByCheckOut, chkShowEffect->isChecked());
  info.WriteInteger(K::EffectTimerByCheckOut, effectTimer);
  info.WriteInteger(K::BtnEffectWidthByCheckOut, btnWidth);
  info.WriteInteger(K::BtnEffectHeightByCheckOut, btnHeight);
  info.WriteFlag(K::IsViewClientBirthday, chkBirthday->isChecked());
  info.WriteText(K::ClientBirthdayInfo, edtBirthday->text());
}

void TMonitorsSetupWmiForm::SaveSettings() {
  SaveCheckoutScreenOptions();
  SaveAssignments();
  accept();
}

void TMonitorsSetupWmiForm::TestShow() {
  SaveCheckoutScreenOptions();
  SaveAssignments();
  ShowMonitorForms(parentWidget());
}

void TMonitorsSetupWmiForm::OpenWallScreenSetup() {
  SaveCheckoutScreenOptions();
  SaveAssignments();
  TSetMonitorForm setup(this);
  setup.exec();
}

void TMonitorsSetupWmiForm::Reinitialise() {
  if (QFile::exists(MonitorSetFile())) QFile::remove(MonitorSetFile());
  MonitorModel->SetDataSet(nullptr);
  cdsMonitor->Close();
  CreateMonitorDataSet(cdsMonitor);
  LoadDesktopMonitors(cdsMonitor);
  cdsMonitor->First();
  MonitorModel->SetDataSet(cdsMonitor);
  ShowColumns();
}
