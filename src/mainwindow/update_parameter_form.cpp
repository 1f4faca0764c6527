/*
 * Shows a read-only list of the programs' update states for the current shop and lets the operator
 * order an update after a confirmation. The constructor lays out the data set and the grid, loads
 * the list once and starts a timer that reloads it. The button sends the order and reloads at
 * once. The reloads replace the whole content of cdsMain, which the grid sees through FModel.
 */
#include "mainwindow/update_parameter_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "platform/client_data_set.h"
#include "foundation/data_set_model.h"
#include "platform/field.h"
#include "proxies/members/auto_update_parameters_rule_client.h"
#include "serverlink/proxy_base.h"

TUpdateParameterForm* UpdateParameterForm = nullptr;

TUpdateParameterForm::TUpdateParameterForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("UpdateParameterForm"));
  setWindowTitle(QStringLiteral(u"分机更新参数列表"));
  resize(640, 420);

  cdsMain = std::make_unique<TClientDataSet>();
  cdsMain->Name = QStringLiteral("cdsMain");
  // A null label leaves the field's display label unset; the field is returned so that single
  // settings can be chained on.
  auto field = [this](const char* aName, TFieldType aType, int aSize, const char16_t* aLabel, bool aVisible) {
    TField* f = cdsMain->AddField(QString::fromLatin1(aName), aType, aSize);
    if (aLabel) f->SetDisplayLabel(QString::fromUtf16(aLabel));
    f->Visible = aVisible;
    return f;
  };
  field("F_AUTOID", ftInteger, 0, nullptr, false)->Required = true;
  field("F_LASTTIME", ftDateTime, 0, u"更新时间", true);
  field("F_PROJECTNAME", ftString, 50, u"程序", true);
  field("F_SHOPID", ftString, 50, u"店号", false);
  field("F_VALUE", ftString, 50, u"更新值", true);
  // Only the displayed text changes: 1 shows as a tick and any other value as an empty cell, while
  // the field keeps its number.
  field("F_IsUpdate", ftInteger, 0, u"是否更新", true)->OnGetText = [](TField* f, QString& t, bool) {
    t = f->AsString() == u"1" ? QStringLiteral(u"√") : QString();
  };
  // Follows the field definitions, since the data set is created from them.
  cdsMain->CreateDataSet();

  auto* outer = new QVBoxLayout(this);
  grdMain = new QTableView(this);
  grdMain->setObjectName(QStringLiteral("grdMain"));
  grdMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FModel = new TDataSetModel(cdsMain.get(), this);
  FModel->SetReadOnly(true);
  grdMain->setModel(FModel);
  outer->addWidget(grdMain, 1);
  lblFooter = new QLabel(this);
  lblFooter->setObjectName(QStringLiteral("lblFooter"));
  outer->addWidget(lblFooter);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnEnter = new QPushButton(QStringLiteral(u"更 新"), this);
  btnEnter->setObjectName(QStringLiteral("btnEnter"));
  btnClose = new QPushButton(QStringLiteral(u"关 闭"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  buttons->addWidget(btnEnter);
  buttons->addWidget(btnClose);
  outer->addLayout(buttons);
  connect(btnEnter, &QPushButton::clicked, this, &TUpdateParameterForm::btnEnterClick);
  connect(btnClose, &QPushButton::clicked, this, &TUpdateParameterForm::close);

  tmrMain = new QTimer(this);
  tmrMain->setObjectName(QStringLiteral("tmrMain"));
  tmrMain->setInterval(2000);
  connect(tmrMain, &QTimer::timeout, this, &TUpdateParameterForm::LoadData);
  // Fills the list right away; the timer's first reload comes only after 2000 ms.
  LoadData();
  tmrMain->start();
  UpdateParameterForm = this;
}

TUpdateParameterForm::~TUpdateParameterForm() {
  // No reload may reach the grid or the model while they are taken apart.
  tmrMain->stop();
  grdMain->setModel(nullptr);
  // cdsMain is a member and dies before the base class deletes the child objects. The model, which
  // holds a bare pointer to it, must therefore go first, detached from the grid.
  delete FModel;
  FModel = nullptr;
  if (UpdateParameterForm == this) UpdateParameterForm = nullptr;
}

void TUpdateParameterForm::LoadData() {
  Variant data;
  {
    // The server is asked before painting is switched off, so a call that throws leaves the grid
    // usable with its old rows.
    TAutoUpdateParametersRuleClient client;
    data = client.GetParameterUpdateData(CurrentShopID);
  }
  // Painting is held while the rows are swapped, which spares a flicker every two seconds.
  grdMain->setUpdatesEnabled(false);
  cdsMain->SetData(data);
  grdMain->setUpdatesEnabled(true);
  lblFooter->setText(QStringLiteral(u"合计:%1").arg(cdsMain->RecordCount()));
}

void TUpdateParameterForm::btnEnterClick() {
  // The order concerns all programs running in the shop, so the second button, No, is the default
  // and any answer but Yes ends here.
  if (AppMessageBox(QStringLiteral(u"本更新将导致店内所有运行的程序进行基础数据和参数更新,确定需要这么做吗?"), AppCaption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  {
    TAutoUpdateParametersRuleClient client;
    client.SetUpdateParameter(CurrentShopID);
  }
  LoadData();
}
