#include "mainwindow/http_destine_notice_form.h"

#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "mainwindow/task_bar_place.h"
#include "foundation/data_set_model.h"
#include "foundation/wexo_logger.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/destine_rule_client.h"

namespace {

constexpr int DestineData = 996, DestineFinish = 997, DestineStart = 998, DestineError = 999;

}  // namespace

THttpDestineNoticeForm::THttpDestineNoticeForm(QWidget* aOwner)
    : TBaseForm(aOwner), cdsHttpDestineInfo(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("HttpDestineNoticeForm"));
  setWindowTitle(QStringLiteral(u"线上预约提醒"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  grdHttpDestine = new QTableView(this);
  grdHttpDestine->setObjectName(QStringLiteral("grdHttpDestine"));
  FModel = new TDataSetModel(cdsHttpDestineInfo.get(), this);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("dateTime"), QStringLiteral(u"下单时间")},
                      {QStringLiteral("clientID"), QStringLiteral(u"会员卡号")},
                      {QStringLiteral("clientName"), QStringLiteral(u"会员姓名")},
                      {QStringLiteral("moveTel"), QStringLiteral(u"手机")},
                      {QStringLiteral("destineTime"), QStringLiteral(u"预约时间")},
                      {QStringLiteral("amount"), QStringLiteral(u"数量")}});
  grdHttpDestine->setModel(FModel);
  layout->addWidget(grdHttpDestine);
  lblCount = new QLabel(QStringLiteral(u"合计:0"), this);
  layout->addWidget(lblCount);
  resize(560, 220);
  // The lower right corner of the primary display, above the task bar;
  // the window goes back there whenever it is shown.
  FFormPlace = PlaceByTaskBar(this);
  tmrHttpDestine = new QTimer(this);
  connect(tmrHttpDestine, &QTimer::timeout, this, [this] { PollDestines(); });
}

void THttpDestineNoticeForm::showEvent(QShowEvent* aEvent) {
  move(FFormPlace);
  TBaseForm::showEvent(aEvent);
}

THttpDestineNoticeForm::~THttpDestineNoticeForm() {
  delete FTask;
  FModel->SetDataSet(nullptr);
}

void THttpDestineNoticeForm::CheckHttpDestine(int aSeconds) {
  // A timer of interval 0 would not tick here: 0 is this one poll.
  if (aSeconds > 0)
    tmrHttpDestine->start(aSeconds * 1000);
  else
    tmrHttpDestine->stop();
  PollDestines();
}

void THttpDestineNoticeForm::PollDestines() {
  if (!FIsReLoadData) return;
  delete FTask;
  FIsReLoadData = false;
  const QString shop = CurrentShopID;
  FTask = TBackgroundTask::Run(this, QStringLiteral("HttpDestineTimer"), [shop](TTaskContext& ctx) {
    ctx.Comm(DestineStart, QStringLiteral("START"));
    try {
      const Variant data = TDestineRuleClient().GetHttpDestineInfoByShop(shop, QString(), 0);
      ctx.Comm(DestineData, data.toBytes());
    } catch (...) {
      // A failed read leaves the window as it was.
    }
    ctx.Comm(DestineFinish, QStringLiteral("FINISH"));
  });
  connect(FTask, &TBackgroundTask::Message, this, [this](int aId, const QVariant& aValue) { TaskMessage(aId, aValue); });
  connect(FTask, &TBackgroundTask::Failed, this, [this](const QString& aError) {
    TaskMessage(DestineError, aError);
    FIsReLoadData = true;
  });
}

void THttpDestineNoticeForm::TaskMessage(int aId, const QVariant& aValue) {
  const auto logError = [&](const QString& aText) {
    TWexoLogger::Error(QStringLiteral("THttpDestineNoticeForm.OmniEventMonitor1TaskMessage FormName:%1 ThreadName:%2 EMsg:%3 MsgID:%4")
                           .arg(objectName(), QStringLiteral("HttpDestineTimer"), aText, QString::number(aId)));
  };
  switch (aId) {
    case DestineData:
      try {
        cdsHttpDestineInfo->SetDataPacket(aValue.toByteArray());
        for (const char* name : {"dateTime", "destineTime"})
          if (TField* f = cdsHttpDestineInfo->FindField(QLatin1String(name))) f->DisplayFormat = QStringLiteral("mm-dd hh:nn");
        FModel->Refresh();
        lblCount->setText(QStringLiteral(u"合计:%1").arg(cdsHttpDestineInfo->RecordCount()));
        if (cdsHttpDestineInfo->IsEmpty()) {
          hide();
        } else {
          show();
          raise();
        }
      } catch (const std::exception& e) {
        TWexoLogger::Error(QString::fromUtf8(e.what()));
      }
      break;
    case DestineFinish:
      FIsReLoadData = true;
      break;
    case DestineError:
      logError(aValue.toString());
      break;
    default:
      break;
  }
}
