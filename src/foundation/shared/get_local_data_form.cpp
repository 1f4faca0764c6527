/*
 * Builds the download window and runs the whole base-data download in one fixed sequence on the
 * calling thread. Direct reads are queued in a TDataSetSwap and replace their datasets after the
 * proxy is gone; other steps hand over to TSharedMemoryDataRule or to the parameter loaders. Many
 * reads use CurrentShopID, so it has to be set before GetData starts. The order matters where a
 * later step uses an earlier result, as with the shop parameters and the day-lock times.
 * RunBaseDataDownload wraps all this in a window that lives for a single download.
 */
#include "foundation/shared/get_local_data_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <exception>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/notice_texts.h"
#include "foundation/shared/data_set_swap.h"
#include "foundation/shared/shared_memory_data_rule.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/check_out_type_rule_client.h"
#include "proxies/frontdesk/hand_brand_type_rule_client.h"
#include "proxies/frontdesk/promotion_rule_client.h"
#include "proxies/frontdesk/remind_scheme_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/frontdesk/smart_list_rule_client.h"
#include "proxies/members/client_price_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/day_lock_rule_client.h"
#include "proxies/members/notice_rule_client.h"
#include "proxies/members/popedom_client.h"
#include "proxies/members/printer_rule_client.h"
#include "proxies/members/search_condition_rule_client.h"
#include "proxies/members/shop_group_rule_client.h"
#include "proxies/members/shop_rule_client.h"
#include "proxies/members/sound_rule_client.h"
#include "proxies/members/system_rule_client.h"
#include "proxies/members/user_rule_client.h"
#include "proxies/staff/depot_rule_client.h"
#include "proxies/staff/goods_type1_rule_client.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "proxies/staff/schedule_rule_client.h"
#include "proxies/staff/worker_queue_parameter_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"
#include "serverlink/service_device_lists.h"

namespace {

// In this format nn stands for minutes, since mm is the month. The time comes from this machine's
// clock.
QString NowText() { return TDateTime::Now().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")); }

}  // namespace

TGetLocalDataForm::TGetLocalDataForm(QWidget* owner)
    : TBaseForm(owner) {
  // CustomizeWindowHint drops the default title-bar buttons and only minimize is added back, so
  // the title bar offers no close button while a download runs.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
  setObjectName(QStringLiteral("GetLocalDataForm"));
  setWindowTitle(QStringLiteral("下载数据"));
  setFixedSize(437, 146);

  lblInfo = new QLabel(QStringLiteral("请操作!!"), this);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->setAlignment(Qt::AlignCenter);
  QFont f = lblInfo->font();
  f.setPixelSize(21);
  lblInfo->setFont(f);

  pbMain = new QProgressBar(this);
  pbMain->setObjectName(QStringLiteral("pbMain"));
  // Minimum and maximum both 0 make Qt show a busy bar without a percentage; progress is told by
  // lblInfo alone.
  pbMain->setRange(0, 0);  // marquee
  pbMain->setTextVisible(false);

  bbtnGetData = new QPushButton(QStringLiteral("下载数据"), this);
  bbtnGetData->setObjectName(QStringLiteral("bbtnGetData"));
  // Both buttons start hidden but are fully connected, so code that holds the form can show them
  // through the public pointers.
  bbtnGetData->setVisible(false);
  bbtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  bbtnReturn->setObjectName(QStringLiteral("bbtnReturn"));
  bbtnReturn->setVisible(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblInfo, 1);
  layout->addWidget(pbMain);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bbtnGetData);
  buttons->addWidget(bbtnReturn);
  layout->addLayout(buttons);

  // The click goes through GetDataClick rather than straight to GetData, because an exception must
  // not escape into Qt's event loop.
  connect(bbtnGetData, &QPushButton::clicked, this, [this] { GetDataClick(); });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
}

void TGetLocalDataForm::showEvent(QShowEvent* event) {
  TBaseForm::showEvent(event);
  // Centred on the owner (on the screen without one).
  const QRect area = parentWidget() ? parentWidget()->frameGeometry()
                                    : (screen() ? screen()->availableGeometry() : QRect());
  // The window's own half size is subtracted to get its top-left corner. With an owner frame at
  // (100, 100) of 800 x 600 the centre is (499, 399), the window's is (218, 72), and it moves to
  // (281, 327). Without an owner or a screen the area is invalid and the window stays where it is.
  if (area.isValid()) move(area.center() - rect().center());
}

// After a failure the window stays open, since GetData closes it only on its last line, and the
// user can start again. Code that calls GetData directly gets the exception itself.
void TGetLocalDataForm::GetDataClick() {
  try {
    GetData();
  } catch (const std::exception& e) {
    AppMessageBox(QString::fromUtf8(e.what()), QStringLiteral("岚舟软件提示"), MB::ICONERROR);
  }
}

void TGetLocalDataForm::ShowStep(const QString& text) {
  lblInfo->setText(text);
  if (OnProgress) OnProgress(text);
  // The reads block this thread, so without this call the new text would not be painted. It also
  // lets other handlers on the thread run between steps, when some datasets are already new and
  // others still old.
  QCoreApplication::processEvents();
}

void TGetLocalDataForm::GetData() {
  TCdsDSSM& c = *CdsDSSM;

  ShowStep(QStringLiteral("正在获取公告!"));
  {
    // Both texts are read into locals first, so a failure of the second read leaves both shared
    // notices unchanged. The inner block ends the proxy before they are assigned.
    QString frontDesk;
    QString advert;
    {
      TNoticeRuleClient client;
      frontDesk = client.GetAwokeShowData(CurrentShopID, NowText(), QStringLiteral("前台通知"));
      advert = client.GetAwokeShowData(CurrentShopID, NowText(), QStringLiteral("客户广告"));
    }
    FrontDeskNotice = frontDesk;
    CustomerAdvert = advert;
  }

  ShowStep(QStringLiteral("正在下载基础信息!"));
  TSharedMemoryDataRule::PushBaseToMemoryData();

  ShowStep(QStringLiteral("正在下载卡类型!"));
  TSharedMemoryDataRule::PushCardType();

  ShowStep(QStringLiteral("正在下载系统参数!"));
  LoadSystemParameter();
  // Two loads share one progress text here, so events are handled once more between them.
  QCoreApplication::processEvents();
  // The lambda only reads and queues; cdsOperations changes when SwapThrough commits, after the
  // client has been destroyed.
  SwapThrough<TSystemRuleClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(c.cdsOperations(), client.GetOperations());
  });

  ShowStep(QStringLiteral("正在下载结账方式!"));
  // Both checkout lists come through one proxy and are replaced together: if the second read
  // fails, the first dataset keeps its old data too.
  SwapThrough<TCheckOutTypeRuleClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(c.cdsCheckoutTypeSuplent(), client.GetSupplentCheckoutType());
    swap.Set(c.cdsCheckoutTypeCheckout(), client.GetCheckoutCheckoutType());
  });

  // One read into one dataset, each with its own proxy.
  auto single = [](TClientDataSet* target, auto read, int options = TDataSetSwap::soNone) {
    // read() runs before Commit, so a read that raises leaves the target untouched. The lambdas
    // passed in create a temporary proxy, which is gone by the time the data is replaced.
    TDataSetSwap swap;
    swap.Set(target, read(), options);
    swap.Commit();
  };

  ShowStep(QStringLiteral("正在下载房间区域!"));
  single(c.cdsRoomArea(), [] { return TRoomRuleClient().GetRoomArea(CurrentShopID); });

  ShowStep(QStringLiteral("正在下载储物柜资料!"));
  single(c.cdsCabinet(), [] { return TClientRuleClient().GetAllCabinetByShopId(CurrentShopID); });

  ShowStep(QStringLiteral("正在下载用户信息!"));
  single(c.cdsUser(), [] { return TUserRuleClient().GetAll(true); });

  ShowStep(QStringLiteral("正在下载产品查询信息!"));
  TSharedMemoryDataRule::PushGoodsToMemoryData();

  ShowStep(QStringLiteral("正在下载会员价信息!"));
  single(c.cdsVClientPrice(), [] { return TClientPriceRuleClient().GetVClientPrice(CurrentShopID); });

  ShowStep(QStringLiteral("正在下载产品类型!"));
  single(c.cdsGoodsType1(), [] { return TGoodsType1RuleClient().GetAll(true, false); });

  ShowStep(QStringLiteral("正在下载手牌类型!"));
  single(c.cdsHandBrandType(), [] { return THandBrandTypeRuleClient().GetByShopID(CurrentShopID); });

  ShowStep(QStringLiteral("正在下载技师房信息!"));
  TSharedMemoryDataRule::PushWorkerRoomToMemoryData();

  ShowStep(QStringLiteral("正在下载促销信息!"));
  single(c.cdsVPromotion(), [] { return TPromotionRuleClient().GetByShopID(CurrentShopID); });

  ShowStep(QStringLiteral("正在下载排班信息!"));
  // Without a current shop there is no queue to initialise. A failure here is only logged, and the
  // download goes on with the shop parameters.
  if (!CurrentShopID.isEmpty()) {
    try {
      TWorkerQueueParameterRuleClient client;
      client.InitWorkerQueueByShopID(CurrentShopID);
    } catch (const std::exception& e) {
      TWexoLogger::Error(QStringLiteral("WorkerQueueParameterRule.InitWorkerQueueByShopID ") + QString::fromUtf8(e.what()));
    }
  }
  // Must come before the IsUseDayReport test, which reads ShopParameter.
  LoadShopParameter(CurrentShopID);

  // When day reports are off, GetData leaves both day-lock datasets exactly as they were; it does
  // not empty them.
  if (ShopParameter.IsUseDayReport) {
    SwapThrough<TDayLockRuleClient>([&](auto& client, TDataSetSwap& swap) {
      swap.Set(c.cdsDayLockFreeTimes(), client.GetWorkablenessDateTime(CurrentShopID));
      swap.Set(c.cdsDayLockUsedTimes(), client.GetDayLockDateTime(CurrentShopID));
    });
  }

  ShowStep(QStringLiteral("正在下载分店资料!"));
  // Selected by DefaultShopList, not by CurrentShopID as in the neighbouring steps.
  single(c.cdsShop(), [] { return TShopRuleClient().GetByShopID(DefaultShopList); });

  ShowStep(QStringLiteral("正在下载手牌资料!"));
  TSharedMemoryDataRule::PushHandBrandToMemoryData();

  ShowStep(QStringLiteral("正在下载房间数据!"));
  TSharedMemoryDataRule::PushRoomToMemoryData();

  ShowStep(QStringLiteral("正在下载员工资料!"));
  TSharedMemoryDataRule::PushWorkerToMemoryData();

  ShowStep(QStringLiteral("正在下载班次信息!"));
  SwapThrough<TScheduleRuleClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(c.cdsScheduleTime(), client.GetAllTime(CurrentShopID));
    swap.Set(c.cdsSchedule(), client.GetAll(CurrentShopID));
  });

  ShowStep(QStringLiteral("正在下载提醒模板!"));
  single(c.cdsRemindScheme(), [] { return TRemindSchemeRuleClient().GetByShopID(CurrentShopID); });

  ShowStep(QStringLiteral("正在下载职务信息!"));
  // The five head-ship datasets form one group, so they are never left partly from this download
  // and partly from an earlier one when a read fails.
  SwapThrough<THeadShipRuleClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(c.cdsHeadShipTrait(), client.GetTraitAll(true));
    swap.Set(c.cdsHeadShipMixed(), client.GetHeadShipMixedAll(CurrentShopID));
    swap.Set(c.cdsMinisterHeadship(), client.GetAllMinisterHeadShip(CurrentShopID));
    swap.Set(c.cdsHeadShipPlus(), client.GetPlusAll(CurrentShopID));
    swap.Set(c.cdsHeadShip(), client.GetByQueue(true, false));
  });

  ShowStep(QStringLiteral("正在下载声卡信息!"));
  // Each Copy has to follow the Set of its source. Commit looks back through the earlier entries,
  // finds the one that targets ServiceSoundList and gives cdsSound that new packet; with the two
  // swapped, cdsSound would receive the list's previous data. A null packet closes the list and
  // its copy alike.
  SwapThrough<TSoundRuleClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(ServiceSoundList, client.GetAll(CurrentShopID));
    swap.Copy(c.cdsSound(), ServiceSoundList);
    swap.Set(ServicePlaySoundList, client.GetAllPlaySound(CurrentShopID));
    swap.Copy(c.cdsSoundSetUp(), ServicePlaySoundList);
  });

  ShowStep(QStringLiteral("正在下载打印机信息!"));
  // The same pairing as for the sounds: each service list is set first, then copied into its
  // dataset.
  SwapThrough<TPrinterRuleClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(ServicePrinterList, client.GetAll(CurrentShopID));
    swap.Copy(c.cdsPrinter(), ServicePrinterList);
    swap.Set(ServicePrinterSetUpList, client.GetAllPrinterSetUp(CurrentShopID));
    swap.Copy(c.cdsPrinterSetUp(), ServicePrinterSetUpList);
  });

  // Asked for only after the head-ship group has been committed.
  const QString technicians = GetTechnicianHeadshipIDs();
  // The shared text is never left empty: when no id comes back, a quoted placeholder takes its
  // place, so text built around the list still has one element.
  TechnicianHeadshipIDs = technicians.isEmpty() ? QStringLiteral("'$defaultheadshipid$'") : technicians;

  ShowStep(QStringLiteral("正在下载楼层信息!"));
  TSharedMemoryDataRule::PushFloorToMemoryData();

  ShowStep(QStringLiteral("正在下载群组信息!"));
  SwapThrough<TShopGroupRuleClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(c.cdsShopGroup(), client.GetAll(true));
    swap.Set(c.cdsShopGroupDetail(), client.GetAllDetail(true));
  });

  ShowStep(QStringLiteral("正在下载查询条件信息!"));
  single(c.cdsSearchCondition(), [] { return TSearchConditionRuleClient().GetAll(true); });

  ShowStep(QStringLiteral("正在下载仓库信息!"));
  // The only read in this method that disables the dataset's controls during the replacement;
  // Commit enables them again even when the replacement raises.
  single(
      c.cdsDepot(), [] { return TDepotRuleClient().GetAll(); }, TDataSetSwap::soDisableControls);

  ShowStep(QStringLiteral("正在下载权限信息!"));
  SwapThrough<TPopedomClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(c.cdsPopedom(), client.GetAll(true));
    swap.Set(c.cdsWorkerPopedom(), client.GetAllByWorker(true));
  });

  ShowStep(QStringLiteral("正在下载沐铃匣设备列表信息!"));
  single(c.cdsSmartList(), [] { return TSmartListRuleClient().GetAll(CurrentShopID); });

  ShowStep(QStringLiteral("正在下载满意卡信息!"));
  TSharedMemoryDataRule::PushSatisfyCardToMemoryData();

  ShowStep(QStringLiteral("正在下载满意提成设置信息!"));
  TSharedMemoryDataRule::PushWexoSwitchSetUpToMemoryData();

  ShowStep(QStringLiteral("正在下载消费卡信息!"));
  TSharedMemoryDataRule::PushExpenseCardToMemoryData();

  // The modules' own base data.
  const std::vector<TBaseDataLoader> loaders = ModuleRegistry().BaseDataLoaders();
  // The loop runs over a list of its own, so a module that registers a loader while events are
  // being handled does not disturb it. An exception from one loader ends the download and the
  // remaining loaders do not run.
  for (const TBaseDataLoader& loader : loaders) {
    // A loader without a text runs silently under the previous one, and no events are handled
    // before it.
    if (!loader.Progress.isEmpty()) ShowStep(loader.Progress);
    loader.Load();
  }

  ShowStep(QStringLiteral("数据下载完毕!"));
  // Reached only when every step has succeeded.
  close();
}

void RunBaseDataDownload(bool aShowWindow) {
  // The form lives on the stack, so it is destroyed on return and also when GetData raises; the
  // exception then reaches the caller. Without aShowWindow the same steps run with the window
  // hidden.
  TGetLocalDataForm form(nullptr);
  if (aShowWindow) form.show();
  form.GetData();
}
