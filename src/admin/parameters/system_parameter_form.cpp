/*
 * Builds a seven-tab dialog over TParameterLists, the workstation's settings, the background
 * service options and the room board's tab layout. Build methods create the controls, Load methods
 * fill them and Save methods read them back. The two grids are models placed straight on the data
 * sets of FLists, so filters and edits need no copying, while the bath, local, background and room
 * tabs keep their controls in maps keyed by the stored name. Loading and saving choose the
 * conversion by the control's widget type, so the two sides must change together.
 */
#include "admin/parameters/system_parameter_form.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "admin/parameters/workstation_settings.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "foundation/background_service_options.h"
#include "pay/shouqianba_terminal.h"
#include "pay/orders/wexo_pay_rule.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/staff/depot_rule_client.h"
#include "roomboard/room_board_filter.h"
#include "rotation/auto_worker_queue_time_form.h"
#include "rotation/waiting_time_for_auto_changed_worker_form.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

namespace {

QPushButton* Command(QWidget* aOwner, QBoxLayout* aRow, const char* aName, const QString& aCaption) {
  auto* b = new QPushButton(aCaption, aOwner);
  b->setObjectName(QString::fromLatin1(aName));
  aRow->addWidget(b);
  return b;
}

// Empty text shows nothing, which is how SaveSystem stays silent when there was nothing to send.
void Notice(const QString& aText) {
  if (!aText.isEmpty()) AppMessageBox(aText, AppCaption, MB::ICONINFORMATION);
}

QString XmlFolder() { return WexoAppPath() + QStringLiteral("/XML"); }

// The bath-house controls: lists with the index stored, ticks stored "1"/"0",
// goods and hours by their text.
enum class TBathKind { Index, Tick, Text, SubTypes };
// Id serves three times: as the parameter's F_ID, as the widget's object name and as the key in
// BathControls.
struct TBathControl {
  const char* Id;
  TBathKind Kind;
  const char16_t* Caption;
  const char16_t* Items;  // "|"-separated, lists only
};
// For an Index row the position in Items is the stored value: choosing the second entry saves "1".
// New entries therefore belong at the end, since one put in the middle would change the meaning of
// values already saved. The order of the rows is the order on the tab.
constexpr TBathControl BathControlTable[] = {
    {"HandBrandIsLeast", TBathKind::Index, u"手牌费使用方式:", u"0:不开启|1:最低消费|2:固定消费|3.最低消费(不自动计算金额)"},
    {"HandBrandLeastGoodsIDs", TBathKind::SubTypes, u"手牌最低消费过滤项目小类编号 例（001,002）:", nullptr},
    {"HandBrandLeastGoodsID", TBathKind::Text, u"最低消费对应项目编号:", nullptr},
    {"HandBrandIsLeastNoAutoCalTicketGoodsID", TBathKind::Text, u"使用方式3关联赠次项目:", nullptr},
    {"ChildrenHandBrandType", TBathKind::Text, u"儿童手牌类型", nullptr},
    {"ChildrenHandBrandLestGoodsID", TBathKind::Text, u"儿童手牌费", nullptr},
    {"OnlySmallGoodsIsPaid", TBathKind::Index, u"浴资计算方案:",
     u"0.不开启|1.只有小项目时计算|2.不管是否只有小项目都计算|3.只计算只做了包含在小类里的项目"},
    {"OnlySmallGoodsPaidGoodsID", TBathKind::Text, u"浴资项目编号:", nullptr},
    {"RoomIsLeast", TBathKind::Tick, u"是否启用最低消费", nullptr},
    {"RoomLeastGoodsID", TBathKind::Text, u"最低消费对应项目编号:", nullptr},
    {"OverNighTimeInterval", TBathKind::Index, u"过夜费时间点：", nullptr},
    {"OverNighTimeOut", TBathKind::Text, u"过夜费超过时间(小时):", nullptr},
    {"OverNightGoodsID", TBathKind::Text, u"过夜费对应项目编号：", nullptr},
    {"IsContinuousAndCancelPaidGoods", TBathKind::Tick, u"是否启用续单免浴资", nullptr},
    {"HandBrandOverTimeGoodsID", TBathKind::Text, u"手牌最低超时消费对应项目编号：", nullptr},
    {"IsRecieveTimingMoneyOutnumberLocking", TBathKind::Tick, u"是否启用接待单超额锁定", nullptr},
    {"RecieveTimingMoneyOutnumberLockingMoney", TBathKind::Text, u"超出金额(元)", nullptr},
    {"RecieveTimingMoneyOutnumberLockingTime", TBathKind::Text, u"时间范围(分钟)", nullptr},
    {"IsHandbrandLocking", TBathKind::Tick, u"是否启用手牌锁定", nullptr},
};

}  // namespace

// The models take their data sets from FLists in the initializer list, so FLists has to be
// constructed before them. aDepotOnly trims the visible tabs at the end; the controls are built
// and loaded the same way in both modes.
TSystemParameterEdiTForm::TSystemParameterEdiTForm(QWidget* aOwner, bool aDepotOnly)
    : TBaseForm(aOwner), FSystemModel(new TDataSetModel(FLists.System(), this)),
      FShopModel(new TDataSetModel(FLists.Shop(), this)) {
  setWindowTitle(QStringLiteral(u"系统参数设置"));
  resize(1000, 700);
  pcMain = new QTabWidget(this);
  auto page = [this](QWidget*& aPage, const char* aName, const char16_t* aCaption) {
    aPage = new QWidget(pcMain);
    aPage->setObjectName(QString::fromLatin1(aName));
    pcMain->addTab(aPage, QString::fromUtf16(aCaption));
  };
  page(tsSystem, "tsSystem", u"系统设置");
  page(tsShopParameter, "tsShopParameter", u"店内设置");
  page(tsLocalSystem, "tsLocalSystem", u"本地配置");
  page(tsOtherOption, "tsOtherOption", u"其它配置");
  page(tsBackgroundService, "tsBackgroundService", u"后台服务配置");
  page(tsBathhouse, "tsBathhouse", u"浴场设置");
  page(tsRoomFastFilterSetting, "tsRoomFastFilterSetting", u"房态设置");
  (new QVBoxLayout(this))->addWidget(pcMain);
  // The tabs come first because everything after them fills or reads controls that these calls
  // create.
  BuildSystemTab();
  BuildShopTab();
  BuildLocalTabs();
  BuildBackgroundTab();
  BuildBathTab();
  BuildRoomFilterTab();
  // The creation order of the window.
  cxlcbShopId->setEnabled(HasPopedomIn(UserPopedom, 23));
  ShopIdItems(cxlcbShopId, true);
  if (!CurrentShopID.isEmpty()) {
    // findData answers -1 for a shop that is not in the list; max turns that into the first entry.
    cxlcbShopId->setCurrentIndex(std::max(0, cxlcbShopId->findData(CurrentShopID)));
    ShopIdItems(cbbFromShop, true);
    ShopIdItems(cbbToShop, true);
  } else {
    // Without a current shop the selector is off whatever the user's rights, and ShopKey and
    // ImportXml take that as their signal to refuse copying and importing.
    cxlcbShopId->setEnabled(false);
  }
  // One guard spans all the loads, so the first failure skips the rest of the block, while the tab
  // selection below still follows.
  Guard([this] {
    // LoadShop and the later saves read FLists.ShopID and not the selector, so it must be set
    // first.
    FLists.ShopID = cxlcbShopId->currentData().toString();
    FLists.LoadSystem();
    FLists.LoadShop();
    // 显示全部 has to be the first entry: the system tab recognizes it by row 0, the shop tab by its
    // text.
    CategoryButtons1->addItem(QStringLiteral(u"显示全部"));
    CategoryButtons1->addItems(FLists.SystemCategories());
    CategoryButtons2->addItem(QStringLiteral(u"显示全部"));
    CategoryButtons2->addItems(FLists.ShopCategories());
    FSystemModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"名称")},
                              {QStringLiteral("F_REMARK"), QStringLiteral(u"说明")},
                              {QStringLiteral("F_Type"), QStringLiteral(u"类型")},
                              {QStringLiteral("F_VALUE"), QStringLiteral(u"值")},
                              {QStringLiteral("F_VERSION"), QStringLiteral(u"版本")},
                              {QStringLiteral("F_ADDDATE"), QStringLiteral(u"添加日期")}});
    FShopModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                            {QStringLiteral("F_REMARK"), QStringLiteral(u"功能")},
                            {QStringLiteral("F_VALUE"), QStringLiteral(u"值")},
                            {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                            {QStringLiteral("F_VERSION"), QStringLiteral(u"版本")},
                            {QStringLiteral("F_ADDDATE"), QStringLiteral(u"添加日期")}});
    // The parameter names whole, and room for their descriptions.
    for (QTableView* grid : {gridSystem, gridShop}) {
      // Done after loading, since the width is measured from the rows that are there.
      grid->resizeColumnToContents(0);
      grid->setColumnWidth(1, std::max(grid->columnWidth(1), 320));
    }
    LoadLocal();
    LoadBackground();
    LoadBathhouseSettings();
  });
  pcMain->setCurrentWidget(tsShopParameter);
  // The room tab depends on a shop parameter; while it is hidden, its settings file is not read at
  // all.
  const bool filterTab = ShopParameter.IsUseRoomStateWithFilter;
  pcMain->setTabVisible(pcMain->indexOf(tsRoomFastFilterSetting), filterTab);
  if (filterTab) LoadRoomFilterSettings();
  // The four tabs are hidden and not left out, because the loads above have already written to
  // their controls. The current tab must change too, as the shop tab selected before is now
  // hidden.
  if (aDepotOnly) {
    for (QWidget* tab : {tsSystem, tsShopParameter, tsOtherOption, tsBackgroundService})
      pcMain->setTabVisible(pcMain->indexOf(tab), false);
    pcMain->setCurrentWidget(tsLocalSystem);
  }
}

// The models are QObject children, deleted by the base class after this class's members, FLists
// among them, are gone. Detaching them here keeps them from touching data sets that no longer
// exist.
TSystemParameterEdiTForm::~TSystemParameterEdiTForm() {
  FSystemModel->SetDataSet(nullptr);
  FShopModel->SetDataSet(nullptr);
}

// Runs a command from a slot and hands any std::exception, such as the EWexoException of a file
// that will not open, to RaiseApplicationException. Commands that call the server or touch files
// go through here or catch for themselves.
void TSystemParameterEdiTForm::Guard(const std::function<void()>& aCommand) {
  try {
    aCommand();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
}

// FBackgroundSetup is set after construction, so the constructor cannot act on it; this overrides
// the tab chosen there just before the window appears.
void TSystemParameterEdiTForm::showEvent(QShowEvent* aEvent) {
  if (FBackgroundSetup) pcMain->setCurrentWidget(tsBackgroundService);
  TBaseForm::showEvent(aEvent);
}

// ---- the system and shop tabs ----

void TSystemParameterEdiTForm::BuildSystemTab() {
  auto* top = new QVBoxLayout(tsSystem);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral(u"关键字&K"), tsSystem));
  edtMainKey = new QLineEdit(tsSystem);
  edtMainKey->setObjectName(QStringLiteral("edtMainKey"));
  row->addWidget(edtMainKey);
  QPushButton* find = Command(tsSystem, row, "btnMainFind", QStringLiteral(u"查找(&F)"));
  QPushButton* save = Command(tsSystem, row, "bbtnSave", QStringLiteral(u"保存(&S)"));
  QPushButton* close = Command(tsSystem, row, "bbtnClose", QStringLiteral(u"返回(&R)"));
  row->addStretch();
  top->addLayout(row);
  auto* body = new QHBoxLayout;
  CategoryButtons1 = new QListWidget(tsSystem);
  CategoryButtons1->setObjectName(QStringLiteral("CategoryButtons1"));
  CategoryButtons1->setMaximumWidth(140);
  gridSystem = EditorGrid(tsSystem, FSystemModel, QStringLiteral("gridSystem"));
  // Lets the form see the grid's key events, which eventFilter turns into the F12 view.
  gridSystem->installEventFilter(this);
  body->addWidget(CategoryButtons1);
  body->addWidget(gridSystem, 1);
  top->addLayout(body, 1);
  // Filters with each character typed. This touches only rows already loaded, so it needs no
  // Guard.
  connect(edtMainKey, &QLineEdit::textChanged, this, [this](const QString& aKey) { FLists.SearchSystem(aKey); });
  // Applies the same text once more, useful after a category click or F12 has replaced the search
  // filter.
  connect(find, &QPushButton::clicked, this, [this] { FLists.SearchSystem(edtMainKey->text()); });
  connect(save, &QPushButton::clicked, this, [this] { Guard([this] { SaveSystem(); }); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(CategoryButtons1, &QListWidget::itemClicked, this, [this](QListWidgetItem* aItem) {
    Guard([this, aItem] {
      // Row 0 fetches the list anew and so drops unsaved edits, while the other categories only
      // change the filter and keep them.
      if (CategoryButtons1->row(aItem) == 0)
        FLists.LoadSystem();
      else
        FLists.ShowSystemCategory(aItem->text());
    });
  });
}

// Choosing another shop in cxlcbShopId does not reload anything by itself; the choice reaches
// FLists when the refresh button or an import copies it to ShopID. The copy panel is built here
// but stays hidden until F11.
void TSystemParameterEdiTForm::BuildShopTab() {
  auto* top = new QVBoxLayout(tsShopParameter);
  auto* row = new QHBoxLayout;
  cxlcbShopId = new QComboBox(tsShopParameter);
  cxlcbShopId->setObjectName(QStringLiteral("cxlcbShopId"));
  row->addWidget(new QLabel(QStringLiteral(u"店号"), tsShopParameter));
  row->addWidget(cxlcbShopId);
  edtKey = new QLineEdit(tsShopParameter);
  edtKey->setObjectName(QStringLiteral("edtKey"));
  row->addWidget(edtKey);
  QPushButton* find = Command(tsShopParameter, row, "btnFind", QStringLiteral(u"查找"));
  QPushButton* save = Command(tsShopParameter, row, "btnSaveForShop", QStringLiteral(u"保存(&S)"));
  QPushButton* refresh = Command(tsShopParameter, row, "btnRefresh", QStringLiteral(u"刷新(&F)"));
  QPushButton* out = Command(tsShopParameter, row, "bbtnOutExcel", QStringLiteral(u"导出XML"));
  bbtnInExcel = Command(tsShopParameter, row, "bbtnInExcel", QStringLiteral(u"导入XML"));
  QPushButton* close = Command(tsShopParameter, row, "bbtnShopClose", QStringLiteral(u"返回(&R)"));
  row->addStretch();
  top->addLayout(row);
  auto* body = new QHBoxLayout;
  CategoryButtons2 = new QListWidget(tsShopParameter);
  CategoryButtons2->setObjectName(QStringLiteral("CategoryButtons2"));
  CategoryButtons2->setMaximumWidth(140);
  gridShop = EditorGrid(tsShopParameter, FShopModel, QStringLiteral("gridShop"));
  gridShop->installEventFilter(this);
  body->addWidget(CategoryButtons2);
  body->addWidget(gridShop, 1);
  top->addLayout(body, 1);
  pnlBottom = new QFrame(tsShopParameter);
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  auto* copy = new QHBoxLayout(pnlBottom);
  copy->addWidget(new QLabel(QStringLiteral(u"按店复制参数"), pnlBottom));
  cbbFromShop = new QComboBox(pnlBottom);
  cbbToShop = new QComboBox(pnlBottom);
  copy->addWidget(cbbFromShop);
  copy->addWidget(cbbToShop);
  QPushButton* doCopy = Command(pnlBottom, copy, "bbtnCopy", QStringLiteral(u"复制"));
  QPushButton* cancel = Command(pnlBottom, copy, "bbtnCancel", QStringLiteral(u"取消"));
  copy->addStretch();
  // Hidden before the window is shown; ShopKey brings it up, and its cancel button or an import
  // that changed nothing hides it again.
  pnlBottom->hide();
  top->addWidget(pnlBottom);
  connect(edtKey, &QLineEdit::textChanged, this, [this](const QString& aKey) { FLists.SearchShop(aKey); });
  connect(find, &QPushButton::clicked, this, [this] { FLists.SearchShop(edtKey->text()); });
  connect(save, &QPushButton::clicked, this, [this] { Guard([this] { SaveShop(); }); });
  // Takes over the selected shop and loads it from the server. Unsaved edits in the grid are lost,
  // but the chosen category stays.
  connect(refresh, &QPushButton::clicked, this, [this] {
    Guard([this] {
      FLists.ShopID = cxlcbShopId->currentData().toString();
      FLists.LoadShop();
    });
  });
  connect(out, &QPushButton::clicked, this, [this] { Guard([this] { ExportXml(); }); });
  connect(bbtnInExcel, &QPushButton::clicked, this, [this] { Guard([this] { ImportXml(); }); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(doCopy, &QPushButton::clicked, this, [this] { Guard([this] { CopyShops(); }); });
  connect(cancel, &QPushButton::clicked, pnlBottom, &QWidget::hide);
  // Every entry here, 显示全部 included, only changes the filter, so unsaved edits survive, unlike the
  // first entry on the system tab.
  connect(CategoryButtons2, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* aItem) { FLists.ShowShopCategory(aItem->text()); });
}

// Reacts when the key is released and then passes the event on, so the grid's own key handling is
// not cut off.
bool TSystemParameterEdiTForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (aWatched == gridShop) ShopKey(key);
    if (aWatched == gridSystem) SystemKey(key);
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

void TSystemParameterEdiTForm::ShopKey(int aKey) {
  if (aKey == Qt::Key_F12) FLists.ToggleHiddenShopRows();
  // An enabled selector means that the user holds right 23 and the workstation has a current shop;
  // copying between shops is tied to the same condition.
  if (aKey == Qt::Key_F11 && cxlcbShopId->isEnabled()) {
    pnlBottom->show();
    // Offers the workstation's own shop as the target and leaves the source to the user, hence the
    // focus on the source box.
    cbbToShop->setCurrentIndex(std::max(0, cbbToShop->findData(CurrentShopID)));
    cbbFromShop->setFocus();
  }
}

void TSystemParameterEdiTForm::SystemKey(int aKey) {
  // Does not toggle as on the shop tab; the way back is a category click or a search.
  if (aKey == Qt::Key_F12) FLists.ShowSystemInternal();
}

void TSystemParameterEdiTForm::SaveSystem() {
  bool saved = false;
  const QString text = FLists.SaveSystem(saved);
  Notice(text);
}

void TSystemParameterEdiTForm::SaveShop() {
  bool saved = false;
  Notice(FLists.SaveShop(saved));
}

// The selection is checked before the question, so the user is never asked to confirm a copy that
// would be refused anyway.
void TSystemParameterEdiTForm::CopyShops() {
  const QString from = cbbFromShop->currentData().toString();
  const QString to = cbbToShop->currentData().toString();
  const QString refusal = TParameterLists::CopyRefusal(from, to);
  if (!refusal.isEmpty()) return Notice(refusal);
  const QString question = QStringLiteral(u"确定【店号:") + from + QStringLiteral(u"】参数复制到【店号:") + to +
                           QStringLiteral(u"】吗？") + u'\r' + QStringLiteral(u"确定操作【店号:") + to +
                           QStringLiteral(u"】的参数将被覆盖。");
  // DEFBUTTON2 puts the default on No, so pressing Enter by habit does not overwrite the target
  // shop.
  if (AppMessageBox(question, AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES) return;
  Notice(TParameterLists::Copy(from, to));
}

void TSystemParameterEdiTForm::ExportXml() {
  // Creates the folder when it is missing, so the save dialog has a place to start in.
  QDir().mkpath(XmlFolder());
  const QString name = TMessageBoxHost::Current().SaveFileName(
      this, QStringLiteral(u"导出XML"), XmlFolder() + QStringLiteral(u"/店号") + cxlcbShopId->currentData().toString(),
      QStringLiteral(u"XML文件(*.xml)|*.xml"));
  // The file dialog can move the process's current folder. It is set back before the cancel test
  // so that it happens on both paths.
  QDir::setCurrent(WexoAppPath());
  if (name.isEmpty()) return;
  FLists.Export(name);
  Notice(QStringLiteral(u"导出保存成功！"));
}

void TSystemParameterEdiTForm::ImportXml() {
  // The button itself stays clickable, so the condition is tested here.
  if (!cxlcbShopId->isEnabled()) return;
  const QString name = TMessageBoxHost::Current().OpenFileName(this, QStringLiteral(u"导入XML"), XmlFolder(),
                                                               QStringLiteral(u"XML文件(*.xml)|*.xml"));
  QDir::setCurrent(WexoAppPath());
  if (name.isEmpty()) return;
  // Import compares the file with the list of this shop and also names the shop in its answer.
  FLists.ShopID = cxlcbShopId->currentData().toString();
  // The answer decides whether the import saves what it read.
  const bool save = AppMessageBox(QStringLiteral(u"是否保存店内参数？"), AppCaption,
                                  MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) == ID::YES;
  const QString text = FLists.Import(name, save);
  // Depends on the wording Import returns when no known value differed.
  if (text.contains(QStringLiteral(u"参数未修改"))) pnlBottom->hide();
  Notice(text);
  // The bath tab shows values of the same shop list, so it is filled again after the import has
  // changed them.
  LoadBathhouseSettings();
}

// ---- the bath-house tab ----

void TSystemParameterEdiTForm::BuildBathTab() {
  auto* scroll = new QScrollArea(tsBathhouse);
  auto* inner = new QWidget(scroll);
  auto* form = new QFormLayout(inner);
  // One pass over the table gives every parameter its control, its map entry and its form row; a
  // new parameter of an existing kind needs only a table row and its id in BathParameterIDs.
  for (const TBathControl& c : BathControlTable) {
    const QString id = QString::fromLatin1(c.Id);
    QWidget* control = nullptr;
    switch (c.Kind) {
      case TBathKind::Index: {
        auto* box = new QComboBox(inner);
        if (c.Items) box->addItems(QString::fromUtf16(c.Items).split(u'|'));
        // This list has no Items and gets the hours "00" to "23" instead. The padding matters,
        // since the text itself is stored: 7 becomes "07", and loading looks for that text.
        if (id == QStringLiteral("OverNighTimeInterval"))
          for (int h = 0; h < 24; ++h) box->addItem(QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')));
        control = box;
        break;
      }
      case TBathKind::Tick: control = new QCheckBox(QString::fromUtf16(c.Caption), inner); break;
      case TBathKind::Text: {
        auto* box = new QComboBox(inner);
        // Editable is also the mark by which loading and saving tell free text from a fixed list.
        box->setEditable(true);
        control = box;
        break;
      }
      case TBathKind::SubTypes: control = new QListWidget(inner); break;
    }
    control->setObjectName(id);
    BathControls[id] = control;
    // A check box already carries its caption, so its label column stays empty.
    form->addRow(c.Kind == TBathKind::Tick ? QString() : QString::fromUtf16(c.Caption), control);
  }
  scroll->setWidget(inner);
  scroll->setWidgetResizable(true);
  auto* top = new QVBoxLayout(tsBathhouse);
  top->addWidget(scroll, 1);
  auto* row = new QHBoxLayout;
  QPushButton* save = Command(tsBathhouse, row, "btnBathhouseSave", QStringLiteral(u"保 存(&S)"));
  QPushButton* resume = Command(tsBathhouse, row, "btnBathhouseResume", QStringLiteral(u"还 原(&R)"));
  row->addStretch();
  top->addLayout(row);
  connect(save, &QPushButton::clicked, this, [this] { Guard([this] { SaveBathhouseSettings(); }); });
  connect(resume, &QPushButton::clicked, this, [this] { Guard([this] { LoadBathhouseSettings(); }); });
}

// The sub-type list is rebuilt from the goods types before any value is applied, because ticks can
// only be set on items that exist. Parameters the shop does not have are absent from BathValues
// and leave their controls as they are.
void TSystemParameterEdiTForm::LoadBathhouseSettings() {
  auto* subTypes = static_cast<QListWidget*>(BathControls[QStringLiteral("HandBrandLeastGoodsIDs")]);
  subTypes->clear();
  // The shared data module may not exist or its table may not be open; then the list simply stays
  // empty.
  if (TClientDataSet* types = CdsDSSM ? CdsDSSM->cdsGoodsType1() : nullptr; types && types->Active())
    for (types->First(); !types->Eof(); types->Next()) {
      const QString id = types->FieldByName(QStringLiteral("F_ID"))->AsString();
      auto* item = new QListWidgetItem(id + u' ' + types->FieldByName(QStringLiteral("F_NAME"))->AsString(), subTypes);
      // The id is kept apart from the shown text, so saving need not cut it out of "001 name".
      item->setData(Qt::UserRole, id);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
  for (const auto& [id, value] : FLists.BathValues()) {
    QWidget* control = BathControls[id];
    if (auto* tick = qobject_cast<QCheckBox*>(control)) {
      tick->setChecked(value.trimmed() == QStringLiteral("1"));
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
      // "001,002" ticks those two items; empty parts, as in "001,,002", are skipped.
      const QStringList ids = value.split(u',', Qt::SkipEmptyParts);
      for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(ids.contains(list->item(i)->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                                               : Qt::Unchecked);
    } else if (auto* box = qobject_cast<QComboBox*>(control)) {
      // Three kinds of combo box: free text is shown as stored, the hour is found by its text, and
      // the rest take the value as an index. With four entries "2" selects the third, while "9" is
      // out of range and selects nothing.
      if (box->isEditable())
        box->setCurrentText(value);
      else if (id == QStringLiteral("OverNighTimeInterval"))
        box->setCurrentIndex(box->findText(value));
      else
        box->setCurrentIndex(value.toInt() < box->count() ? value.toInt() : -1);
    }
  }
}

// The mirror of LoadBathhouseSettings: each widget type must be written in the form that method
// reads. Values are collected for all controls, and SaveShopValues then keeps those the shop has
// and that differ.
void TSystemParameterEdiTForm::SaveBathhouseSettings() {
  std::map<QString, QString> values;
  for (const auto& [id, control] : BathControls) {
    if (auto* tick = qobject_cast<QCheckBox*>(control)) {
      values[id] = tick->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
      QStringList ids;
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) ids << list->item(i)->data(Qt::UserRole).toString();
      // Ticked items 001 and 002 become "001,002"; with none ticked the value is empty.
      values[id] = ids.join(u',');
    } else if (auto* box = qobject_cast<QComboBox*>(control)) {
      // Free text and the hour are stored as text, the fixed lists as the number of the chosen
      // entry.
      values[id] = box->isEditable()                             ? box->currentText()
                   : id == QStringLiteral("OverNighTimeInterval") ? box->currentText()
                                                                   : QString::number(box->currentIndex());
    }
  }
  bool saved = false;
  Notice(FLists.SaveShopValues(values, saved));
}

// ---- the workstation tabs ----

void TSystemParameterEdiTForm::BuildLocalTabs() {
  auto* local = new QGridLayout(tsLocalSystem);
  auto* other = new QGridLayout(tsOtherOption);
  // Each page lays its groups in two columns, a new group under the shorter
  // one; a group's controls are a form.
  struct TColumns {
    QVBoxLayout* Column[2];
    // A rough height for each column: one for every group box and one for every control in it.
    int Rows[2] = {0, 0};
    int Current = 0;
    QFormLayout* Group = nullptr;
  };
  // Adds both column layouts to the page's grid side by side in row 0; the rows below are left for
  // the pay group and the buttons.
  const auto columns = [](QGridLayout* aGrid) {
    TColumns c{{new QVBoxLayout, new QVBoxLayout}};
    aGrid->addLayout(c.Column[0], 0, 0);
    aGrid->addLayout(c.Column[1], 0, 1);
    return c;
  };
  TColumns localColumns = columns(local), otherColumns = columns(other);
  // The table drives both pages. Each page keeps its own current group, so rows of the two pages
  // may alternate without mixing.
  for (const TLocalSetting& row : LocalSettingTable()) {
    const QString key = QString::fromLatin1(row.Key);
    const bool onOther = row.Page == TLocalPage::Other;
    QWidget* page = onOther ? tsOtherOption : tsLocalSystem;
    TColumns& c = onOther ? otherColumns : localColumns;
    // A row without a group name joins the group last opened on its page, so the order of the
    // table matters; the first row of a page opens a box even without a name.
    if (!c.Group || row.Group) {
      auto* box = new QGroupBox(row.Group ? QString::fromUtf16(row.Group) : QString(), page);
      c.Group = new QFormLayout(box);
      // A tie goes to the left. A first group of three controls makes the counts 4 and 0, so the
      // second group goes right; with five controls it makes them 4 and 6, and the third goes left
      // again.
      c.Current = c.Rows[1] < c.Rows[0] ? 1 : 0;
      c.Column[c.Current]->addWidget(box);
      ++c.Rows[c.Current];
    }
    ++c.Rows[c.Current];
    QWidget* box = c.Group->parentWidget();
    const QString text = QString::fromUtf16(row.Caption);
    QWidget* control;
    if (key == QStringLiteral("DepotID")) {
      // Kept in a member as well, because this box stores the id behind the chosen name and
      // loading and saving recognize it by its pointer.
      cxlcbDepot = new QComboBox(box);
      control = cxlcbDepot;
    } else if (row.Section == QLatin1String("Printer")) {
      // The installed printers, or a typed name.
      auto* printers = new QComboBox(box);
      // Editable so that a stored printer that is not installed at the moment can still be shown
      // and saved.
      printers->setEditable(true);
      printers->addItems(InstalledPrinterNames());
      control = printers;
    } else if (row.Kind == TLocalKind::Flag) {
      control = new QCheckBox(text, box);
    } else {
      control = new QLineEdit(box);
    }
    control->setObjectName(key);
    // Settings that are not written are shown but cannot be changed here.
    control->setEnabled(row.Written);
    LocalControls[key] = control;
    // A flag has its text on the check box itself, and a row without a caption takes the full
    // width.
    if (row.Kind == TLocalKind::Flag || text.isEmpty())
      c.Group->addRow(control);
    else
      c.Group->addRow(text, control);
  }
  // The stretch pushes the groups to the top and so has to come after the last group.
  for (TColumns* c : {&localColumns, &otherColumns})
    for (QVBoxLayout* column : c->Column) column->addStretch();
  auto* localButtons = new QHBoxLayout;
  QPushButton* save = Command(tsLocalSystem, localButtons, "btnLocalSave", QStringLiteral(u"保 存(&S)"));
  QPushButton* resume = Command(tsLocalSystem, localButtons, "btnLocalResume", QStringLiteral(u"还 原(&R)"));
  local->addLayout(localButtons, 1, 0, 1, 2);
  // The pay gateway's terminal, kept in the gateway's own settings.
  auto* pay = new QGroupBox(QStringLiteral(u"岚舟支付平台设置"), tsOtherOption);
  auto* payForm = new QFormLayout(pay);
  chkWexoPay = new QCheckBox(QStringLiteral(u"启用岚舟支付平台"), pay);
  chkWexoPay->setObjectName(QStringLiteral("chkWexoPay"));
  edtWexoPayTerminalSN = new QLineEdit(pay);
  edtWexoPayTerminalSN->setObjectName(QStringLiteral("edtWexoPayTerminalSN"));
  edtWexoPayTerminalKey = new QLineEdit(pay);
  edtWexoPayTerminalKey->setObjectName(QStringLiteral("WexoPayTerminalKey"));
  edtWexoPayTerminalKey->setEchoMode(QLineEdit::Password);  // the activation key is never shown
  edtWexoPayBaseURI = new QLineEdit(pay);
  edtWexoPayBaseURI->setObjectName(QStringLiteral("edtWexoPayBaseURI"));
  // For display only: SaveLocal does not write this address back.
  edtWexoPayBaseURI->setEnabled(false);
  lblpayKey = new QLabel(pay);
  lblKeyTime = new QLabel(pay);
  payForm->addRow(chkWexoPay);
  payForm->addRow(QStringLiteral(u"终端编号"), edtWexoPayTerminalSN);
  payForm->addRow(QStringLiteral(u"激 活 号"), edtWexoPayTerminalKey);
  payForm->addRow(QStringLiteral(u"支付网址"), edtWexoPayBaseURI);
  payForm->addRow(lblpayKey);
  payForm->addRow(lblKeyTime);
  other->addWidget(pay, 1, 0, 1, 2);
  auto* otherButtons = new QHBoxLayout;
  QPushButton* save2 = Command(tsOtherOption, otherButtons, "btnOtherSave", QStringLiteral(u"保 存(&S)"));
  QPushButton* resume2 = Command(tsOtherOption, otherButtons, "btnOtherResume", QStringLiteral(u"还 原(&R)"));
  QPushButton* reboot = Command(tsOtherOption, otherButtons, "btnReboot", QStringLiteral(u"重启店内所有客户端程序(不包括本机)"));
  QPushButton* checkIn = Command(tsOtherOption, otherButtons, "btnResetWexoPay", QStringLiteral(u"重新激活"));
  QPushButton* reset = Command(tsOtherOption, otherButtons, "btnResetShouQianBa", QStringLiteral(u"重置本机微支付参数"));
  other->addLayout(otherButtons, 2, 0, 1, 2);
  // Both pages' save buttons do the same: SaveLocal walks LocalControls, which holds the controls
  // of both tabs. The restore buttons likewise reload both.
  for (QPushButton* b : {save, save2}) connect(b, &QPushButton::clicked, this, [this] { Guard([this] { SaveLocal(); }); });
  for (QPushButton* b : {resume, resume2})
    connect(b, &QPushButton::clicked, this, [this] { Guard([this] { LoadLocal(); }); });
  connect(reboot, &QPushButton::clicked, this, [this] { Guard([this] { Restart(); }); });
  connect(checkIn, &QPushButton::clicked, this, [this] { Guard([this] { CheckInWexoPay(); }); });
  connect(reset, &QPushButton::clicked, this, [this] { Guard([this] { ResetShouQianBa(); }); });
}

void TSystemParameterEdiTForm::LoadLocal() {
  // The depots are fetched only while the box is empty, so restoring the settings later does not
  // ask the server again.
  if (cxlcbDepot->count() == 0) {
    // The blank entry stands for no depot and, being at index 0, is also where a stored id that is
    // not found ends up.
    cxlcbDepot->addItem(QString(), QString());
    TClientDataSet depots;
    depots.SetData(TDepotRuleClient().GetAllByShopID(QuotedFilterText(CurrentShopID)));
    for (depots.First(); !depots.Eof(); depots.Next())
      cxlcbDepot->addItem(depots.FieldByName(QStringLiteral("F_NAME"))->AsString(),
                          depots.FieldByName(QStringLiteral("F_ID"))->AsString());
  }
  for (const auto& [key, value] : LoadLocalSettings()) {
    QWidget* control = LocalControls[key];
    // The depot box is a QComboBox too, so its pointer is compared before the general combo
    // branch; otherwise the stored id would be looked up as text.
    if (auto* tick = qobject_cast<QCheckBox*>(control))
      tick->setChecked(value == QStringLiteral("1"));
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
      edit->setText(value);
    else if (control == cxlcbDepot)
      cxlcbDepot->setCurrentIndex(std::max(0, cxlcbDepot->findData(value)));
    else if (auto* printers = qobject_cast<QComboBox*>(control))
      printers->setCurrentText(value);
  }
  chkWexoPay->setChecked(TWexoPayRule::WexoPayCheckIsUse());
  edtWexoPayTerminalSN->setText(TWexoPayRule::WexoPayTerminalSn());
  edtWexoPayTerminalKey->setText(TWexoPayRule::WexoPayTerminalKey());
  // Shown after Decry, whereas CheckInWexoPay passes the parameter on in its stored form.
  edtWexoPayBaseURI->setText(TWexoPayRule::Decry(ShopParameter.WexoPayBaseURI));
  // The signing key is a secret: the label tells only whether there is one.
  lblpayKey->setText(QStringLiteral(u"当前激活号：") +
                     (TWexoPayRule::WexoPayPayKey().isEmpty() ? QString() : QStringLiteral("********")));
  lblKeyTime->setText(QStringLiteral(u"当前激活过期时间：") + TWexoPayRule::WexoPayKeyTime());
}

// Collects every control by widget type, as in LoadLocal, flags as "1" or "0" and the depot by its
// id. SaveLocalSettings decides whether the set is accepted, and its message is shown either way.
void TSystemParameterEdiTForm::SaveLocal() {
  TLocalValues values;
  for (const auto& [key, control] : LocalControls) {
    if (auto* tick = qobject_cast<QCheckBox*>(control))
      values[key] = tick->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
      values[key] = edit->text();
    else if (control == cxlcbDepot)
      values[key] = cxlcbDepot->currentData().toString();
    else if (auto* printers = qobject_cast<QComboBox*>(control))
      values[key] = printers->currentText();
  }
  bool saved = false;
  const QString said = SaveLocalSettings(values, saved);
  // The pay settings are kept elsewhere and follow only when the workstation's own were saved, so
  // a refusal leaves both as they were.
  if (saved) {
    // With an argument these methods store the value, without one they read it. This flag is
    // written as "true" or "false", unlike the "1" and "0" above.
    TWexoPayRule::WexoPayCheckIsUse(chkWexoPay->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    TWexoPayRule::WexoPayTerminalSn(edtWexoPayTerminalSN->text());
    TWexoPayRule::WexoPayTerminalKey(edtWexoPayTerminalKey->text());
  }
  Notice(said);
}

void TSystemParameterEdiTForm::CheckInWexoPay() {
  // Saves first, so the terminal number and key used for the check-in are the ones on screen. The
  // check-in takes them from the edit boxes and goes ahead whatever the save answered.
  SaveLocal();
  TWexoPayRule(edtWexoPayTerminalSN->text(), edtWexoPayTerminalKey->text(), ShopParameter.WexoPayBaseURI)
      .TerminalCheckin(QString());
}

void TSystemParameterEdiTForm::ResetShouQianBa() {
  // The terminal is identified by the current shop together with this machine's serial number, so
  // other workstations are not named in the request.
  Notice(ResetShouQianBaTerminal(CurrentShopID, TWexoSystem::GetSerialNumber()) ? QStringLiteral(u"重置成功")
                                                                                 : QStringLiteral(u"重置失败!"));
}

void TSystemParameterEdiTForm::Restart() { Notice(RequestRestart()); }

void TSystemParameterEdiTForm::BuildBackgroundTab() {
  auto* grid = new QGridLayout(tsBackgroundService);
  tsBackgroundService->setToolTip(QStringLiteral(u"必须有权限才能勾选"));
  int n = 0;
  // The option names come from the shared list, and the same name is the key when the file is read
  // and written, so a new option there gets its box without a change here.
  for (const QString& name : BackgroundServiceOptionNames()) {
    auto* box = new QCheckBox(BackgroundServiceOptionCaption(name), tsBackgroundService);
    box->setObjectName(name);
    BackgroundControls[name] = box;
    // Three boxes to a row: the fifth, with n = 4, lands in row 1, column 1.
    grid->addWidget(box, n / 3, n % 3);
    ++n;
  }
  auto* row = new QHBoxLayout;
  QPushButton* save = Command(tsBackgroundService, row, "btnSave", QStringLiteral(u"保存配置"));
  QPushButton* resume = Command(tsBackgroundService, row, "btnReLoadBackgroundServiceSet", QStringLiteral(u"还 原(&R)"));
  QPushButton* changed = Command(tsBackgroundService, row, "btnAutoChangeWorkerSet", QStringLiteral(u"时间设置"));
  QPushButton* queue = Command(tsBackgroundService, row, "btnAutoWorkerQueue", QStringLiteral(u"时间设置"));
  row->addStretch();
  // Always below the last box: seven boxes end in row 2 and the buttons go to row 3. Six boxes end
  // in row 1 and the buttons still go to row 3, with row 2 left empty.
  grid->addLayout(row, n / 3 + 1, 0, 1, 3);
  connect(save, &QPushButton::clicked, this, [this] { Guard([this] { SaveBackground(); }); });
  connect(resume, &QPushButton::clicked, this, [this] { Guard([this] { LoadBackground(); }); });
  // The two buttons share a caption but open different forms, each of which runs on its own and
  // not through the save button of this tab.
  connect(changed, &QPushButton::clicked, this, [this] {
    TWaitingTimeForAutoChangedWorkerForm form(this);
    form.exec();
  });
  connect(queue, &QPushButton::clicked, this, [this] {
    TAutoWorkerQueueTimeForm form(this);
    form.exec();
  });
}

void TSystemParameterEdiTForm::LoadBackground() {
  const TBackgroundServiceOptions options = ReadBackgroundServiceOptions(BackgroundServiceOptionsFile());
  for (const auto& [name, box] : BackgroundControls) box->setChecked(options.On(name));
  // Without the shop parameter the box cannot be changed, but it still shows the stored state and
  // SaveBackground writes that state back.
  if (QCheckBox* fee = BackgroundControls[QStringLiteral("chkOpenAutoSMSFee")])
    fee->setEnabled(ShopParameter.IsAutoSMSMonthFee);
}

void TSystemParameterEdiTForm::SaveBackground() {
  TBackgroundServiceOptions options;
  // The options start out empty and are filled from all the boxes, the disabled one included, so
  // its setting is not lost.
  for (const auto& [name, box] : BackgroundControls) options.Checked[name] = box->isChecked();
  WriteBackgroundServiceOptions(BackgroundServiceOptionsFile(), options);
  Notice(QStringLiteral(u"保存配置成功！"));
}

// ---- the room board's tab layout ----

void TSystemParameterEdiTForm::BuildRoomFilterTab() {
  auto* form = new QFormLayout(tsRoomFastFilterSetting);
  // Creates a spin box, files it in RoomFilterSpins under its name for loading and saving, and
  // adds its row. The names passed here must match the keys used in those two methods.
  auto spin = [this, form](const char* aName, const char16_t* aCaption, int aMin, int aMax, int aValue) {
    auto* s = new QSpinBox(tsRoomFastFilterSetting);
    s->setObjectName(QString::fromLatin1(aName));
    s->setRange(aMin, aMax);
    s->setValue(aValue);
    // A minimum of 10 marks the tab sizes, which move in steps of 5; the seat counts start at 0
    // and move by one.
    if (aMin == 10) s->setSingleStep(5);
    RoomFilterSpins[QString::fromLatin1(aName)] = s;
    form->addRow(QString::fromUtf16(aCaption), s);
  };
  // The values given here are the defaults the tab shows as long as there is no settings file.
  spin("seStartRoomAmount", u"最小座位数", 0, 99, 1);
  spin("seEndRoomAmount", u"最大座位数", 0, 99, 4);
  leRoomAmountSuffix = new QLineEdit(QStringLiteral(u"座"), tsRoomFastFilterSetting);
  form->addRow(QStringLiteral(u"显示后缀"), leRoomAmountSuffix);
  spin("seRoomAmountTabWidth", u"页签宽度", 10, 200, 100);
  spin("seRoomTypeTabWidth", u"房间类型", 10, 200, 100);
  spin("seFloorTabWidth", u"楼层", 10, 200, 100);
  spin("seHeadShipTabWidth", u"职务", 10, 200, 100);
  spin("seWorkerRoomTabWidth", u"技师房", 10, 200, 100);
  rgShowFloor = new QComboBox(tsRoomFastFilterSetting);
  rgShowFloor->addItems({QStringLiteral(u"显示楼层"), QStringLiteral(u"显示房间类型"), QStringLiteral(u"均显示")});
  rgShowFloor->setCurrentIndex(2);
  form->addRow(QStringLiteral(u"显示楼层"), rgShowFloor);
  auto* save = new QPushButton(QStringLiteral(u"保存设置"), tsRoomFastFilterSetting);
  form->addRow(QString(), save);
  // No Guard needed, as the method catches its own errors and reports them.
  connect(save, &QPushButton::clicked, this, [this] { SaveRoomFilterSettings(); });
}

void TSystemParameterEdiTForm::LoadRoomFilterSettings() {
  try {
    const TFilterTabSettings s = LoadFilterTabSettings(FilterTabSettingsPath());
    // Without a file the defaults set while building stay in place.
    if (!s.FileExists) return;
    // The spin box holds a value to its range, so a stored size of 250 would appear as 200.
    RoomFilterSpins[QStringLiteral("seStartRoomAmount")]->setValue(s.StartAmount);
    RoomFilterSpins[QStringLiteral("seEndRoomAmount")]->setValue(s.EndAmount);
    leRoomAmountSuffix->setText(s.Suffix);
    // The file keeps this one and the worker room's as tab heights although the boxes are named
    // for widths; SaveRoomFilterSettings makes the same pairing.
    RoomFilterSpins[QStringLiteral("seRoomAmountTabWidth")]->setValue(s.AmountTabHeight);
    RoomFilterSpins[QStringLiteral("seRoomTypeTabWidth")]->setValue(s.RoomTypeTabWidth);
    RoomFilterSpins[QStringLiteral("seFloorTabWidth")]->setValue(s.FloorTabWidth);
    RoomFilterSpins[QStringLiteral("seHeadShipTabWidth")]->setValue(s.HeadshipTabWidth);
    RoomFilterSpins[QStringLiteral("seWorkerRoomTabWidth")]->setValue(s.WorkerRoomTabHeight);
    // The stored option and the list order differ: 1 selects entry 0, 0 selects entry 1, and any
    // other value selects entry 2, which shows both.
    rgShowFloor->setCurrentIndex(s.FloorOption == 1 ? 0 : s.FloorOption == 0 ? 1 : 2);
  } catch (const std::exception& e) {
    Notice(QStringLiteral(u"加载房态设置失败:") + QString::fromUtf8(e.what()));
  }
}

void TSystemParameterEdiTForm::SaveRoomFilterSettings() {
  try {
    // Starts from the stored settings and not from blank ones, so whatever has no control on this
    // tab is carried over.
    TFilterTabSettings s = LoadFilterTabSettings(FilterTabSettingsPath());
    s.StartAmount = RoomFilterSpins[QStringLiteral("seStartRoomAmount")]->value();
    s.EndAmount = RoomFilterSpins[QStringLiteral("seEndRoomAmount")]->value();
    s.Suffix = leRoomAmountSuffix->text();
    s.AmountTabHeight = RoomFilterSpins[QStringLiteral("seRoomAmountTabWidth")]->value();
    s.RoomTypeTabWidth = RoomFilterSpins[QStringLiteral("seRoomTypeTabWidth")]->value();
    s.FloorTabWidth = RoomFilterSpins[QStringLiteral("seFloorTabWidth")]->value();
    s.HeadshipTabWidth = RoomFilterSpins[QStringLiteral("seHeadShipTabWidth")]->value();
    s.WorkerRoomTabHeight = RoomFilterSpins[QStringLiteral("seWorkerRoomTabWidth")]->value();
    // The reverse of the mapping in LoadRoomFilterSettings: entries 0, 1 and 2 are stored as 1, 0
    // and -1.
    s.FloorOption = rgShowFloor->currentIndex() == 0 ? 1 : rgShowFloor->currentIndex() == 1 ? 0 : -1;
    SaveFilterTabLayout(FilterTabSettingsPath(), s);
  } catch (const std::exception& e) {
    Notice(QStringLiteral(u"保存房态设置失败:") + QString::fromUtf8(e.what()));
    // Leaves before the success message; the entered values stay on screen for another try.
    return;
  }
  Notice(QStringLiteral(u"保存房态设置成功"));
  // Reads the file again, so the tab shows what was really stored.
  LoadRoomFilterSettings();
}

void OpenLocalParameterDialog(QWidget* aOwner) {
  // The second argument opens the form on the workstation tab, where the depot is chosen, with the
  // system, shop, other and background tabs hidden.
  TSystemParameterEdiTForm form(aOwner, true);
  form.exec();
}
