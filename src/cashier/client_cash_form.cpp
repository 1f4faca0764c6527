/*
 * Shows the guest a second screen with bill totals, room, member, price lines, payment codes,
 * slides and evaluation buttons. The form reads the TBillSession it was given; data notices pass
 * through ScheduleRefresh, which gathers them into one RefreshValues. SetCheckOutID opens the
 * evaluation panel, whose buttons send the rating to the server, and an empty ID closes it. A
 * timer polls for pay orders while the payment code shows. The layout is edited on the screen
 * itself and kept in an ini file that is read at the first show. The global ClientCashForm points
 * to the current window.
 */
#include "cashier/client_cash_form.h"

#include <QAction>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "cards/forms/select_card_id_form.h"
#include "cashier/cash_bill_model.h"
#include "cashier/cash_form.h"
#include "cashier/read_card_form.h"
#include "cashier/wait_evaluation_form.h"
#include "checkout/bill_session.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_check_out_pipeline.h"
#include "checkout/checkout_rows.h"
#include "checkout/open_bill.h"
#include "devices/wall_screen_opener.h"
#include "foundation/affiche_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/base_form.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "monitors/design/design_hook_utils.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/wexo_service.h"

TClientCashForm* ClientCashForm = nullptr;

namespace {

// This array and the two below run in parallel: index i gives the value label, its position marker
// and the marker's caption, in the order in which RefreshValues fills Values. Index 1, for
// example, is DBtF_TotalGatheringSum, lblTotalGatheringSum and 应付位置. The object names are also the
// ini keys, so renaming one loses its stored layout.
const char* const ScreenValueNames[7] = {"DBtF_TotalReceivablesum", "DBtF_TotalGatheringSum", "DBtRoomID",   "DBtHandBrand",
                                   "DBtF_CLIENTSHORTID",      "DBtF_CLIENTSHORTNAME",   "DBtF_CANCOSTMONEY"};
const char* const ScreenPositionNames[7] = {"lblTotalReceivablesum", "lblTotalGatheringSum", "lblRoom",        "lblHandBrand",
                                      "lblCard",               "lblName",              "lblCANCOSTMONEY"};
const char16_t* const ScreenPositionCaptions[7] = {u"总消费位置", u"应付位置", u"房间号位置", u"手牌位置",
                                             u"卡号位置",   u"姓名位置", u"余额位置"};
const QString ScreenSection = QStringLiteral("ClientCashForm");

QString ScreenFile(const QString& aRelative) { return WexoAppPath() + aRelative; }

QPixmap ScreenPicture(const QString& aRelative) {
  // A missing file gives a null pixmap, which SetScreenPicture takes as a reason to leave the
  // label as it is.
  const QString file = ScreenFile(aRelative);
  return QFile::exists(file) ? QPixmap(file) : QPixmap();
}

void SetScreenPicture(QLabel* aLabel, const QPixmap& aPicture) {
  if (aPicture.isNull()) return;
  aLabel->setPixmap(aPicture);
}

// The font as the layout file keeps it.
int ScreenStyleBits(const QFont& f) {
  // The four styles are the bits 1, 2, 4 and 8. A bold, underlined font gives 1 + 4 = 5, and
  // SetScreenStyleBits turns 5 back into those two styles and switches the other two off.
  return (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0);
}
void SetScreenStyleBits(QFont& f, int aBits) {
  f.setBold(aBits & 1);
  f.setItalic(aBits & 2);
  f.setUnderline(aBits & 4);
  f.setStrikeOut(aBits & 8);
}
// The text colour is kept in the palette's WindowText role, so reading, copying and storing it all
// go through this role.
QColor ScreenFontColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }
void SetScreenFontColour(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

// Cancelling the font dialog changes nothing and returns false. Cancelling the colour dialog after
// a font was chosen still returns true, with the new font and the old colour.
bool ScreenChooseFont(QFont& ioFont, QColor& ioColour) {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, ioFont);
  if (!ok) return false;
  ioFont = font;
  const QColor colour = QColorDialog::getColor(ioColour);
  if (colour.isValid()) ioColour = colour;
  return true;
}

QString ScreenMoneyText(Currency aValue) { return aValue.toString(); }

}  // namespace

TClientCashForm::TClientCashForm(TBillSession& aBill, QWidget* aOwner)
    : QWidget(aOwner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), FBill(&aBill) {
  setObjectName(QStringLiteral("ClientCashForm"));
  // The ticker's layout file and the background worker's look-up go by it.
  setWindowTitle(QStringLiteral("ClientCashForm"));
  // Together with the window flag that refuses focus, this keeps the keyboard with the cashier's
  // window when the guest screen appears.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  // The font dialog sits behind a replaceable function, which lblClick tests before it calls it.
  ChooseFont = ScreenChooseFont;
  BuildControls();
  // FormCreate.
  ReadSettings();
  // In advertising mode the slide picture takes the whole window and the background is hidden.
  if (IsOnlyShowAD) {
    imgMain->hide();
    imgShow->setGeometry(rect());
  }
  if (BaseDSSM && BaseDSSM->cdsT_EFFECT && BaseDSSM->cdsT_EFFECT->Active()) {
    TClientDataSet effects;
    // The rows are read through a clone, so the shared table's own cursor stays where its other
    // users left it.
    effects.CloneCursor(BaseDSSM->cdsT_EFFECT, true);
    for (effects.First(); !effects.Eof(); effects.Next())
      FEffectNameList << checkout::Str(&effects, QStringLiteral("F_NAME"));
  }
  // Needs the effect names gathered above, because they become the buttons.
  BuildEffectPanel();
  LoadPictures();
  // Comes after LoadPictures, because the price list picture then in imgShow is added as the last
  // slide.
  BuildSlides();
  WatchDataSets();
  tmrPayOrder->start();
}

TClientCashForm::~TClientCashForm() {
  // The global is cleared just when it points to this form, so destroying another instance leaves
  // the current one reachable.
  if (ClientCashForm == this) ClientCashForm = nullptr;
  // The listener captures this form and has to be taken off the member data set by hand. The
  // session's signals were connected with the form as context, and Qt disconnects those itself.
  for (auto& [ds, id] : FListeners)
    if (CdsDSSM && FBill && ds == FBill->cdsClient) ds->RemoveListener(id);
}

void TClientCashForm::BuildControls() {
  resize(1024, 768);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0x1c, 0x3d, 0x5a));
  setPalette(p);
  // pnlBack holds the controls that layout design may move. The notice, the evaluation panel and
  // the settings bar are children of the form instead, outside the area handed to BeginDesign.
  pnlBack = new QWidget(this);
  pnlBack->setObjectName(QStringLiteral("pnlBack"));
  imgMain = new QLabel(pnlBack);
  imgMain->setObjectName(QStringLiteral("imgMain"));
  imgMain->setScaledContents(true);
  slblTitle = new QLabel(QStringLiteral(u"岚舟软件欢迎您"), pnlBack);
  slblTitle->setObjectName(QStringLiteral("slblTitle"));
  QFont title = slblTitle->font();
  title.setPointSize(36);
  title.setBold(true);
  slblTitle->setFont(title);
  SetScreenFontColour(slblTitle, Qt::white);
  slblTitle->setGeometry(40, 24, 600, 70);
  imgShow = new QLabel(pnlBack);
  imgShow->setObjectName(QStringLiteral("imgShow"));
  imgShow->setScaledContents(true);
  imgShow->setGeometry(480, 120, 520, 380);
  for (int i = 0; i < 7; ++i) {
    QLabel* v = Values[i] = new QLabel(pnlBack);
    v->setObjectName(QString::fromLatin1(ScreenValueNames[i]));
    QFont f = v->font();
    f.setPointSize(22);
    v->setFont(f);
    SetScreenFontColour(v, i == 1 ? QColor(Qt::red) : QColor(Qt::white));
    // The rows are 60 pixels apart: index 0 starts at 130 and index 6 at 130 + 6 * 60 = 490.
    v->setGeometry(60, 130 + i * 60, 380, 44);
    QLabel* l = Positions[i] = new QLabel(QString::fromUtf16(ScreenPositionCaptions[i]), pnlBack);
    l->setObjectName(QString::fromLatin1(ScreenPositionNames[i]));
    l->setFont(f);
    SetScreenFontColour(l, v->palette().color(QPalette::WindowText));
    l->setGeometry(v->geometry());
    l->setFrameShape(QFrame::Box);
    l->hide();
    // The filter turns mouse clicks on the marker into the font dialog and the font menu.
    l->installEventFilter(this);
  }
  dbgehDetail = new QTableView(pnlBack);
  dbgehDetail->setObjectName(QStringLiteral("dbgehDetail"));
  dbgehDetail->setGeometry(480, 510, 520, 230);
  dbgehDetail->setFocusPolicy(Qt::NoFocus);
  dbgehDetail->setSelectionMode(QAbstractItemView::NoSelection);
  dbgehDetail->verticalHeader()->hide();
  dbgehDetail->horizontalHeader()->setStretchLastSection(true);
  dbgehDetail->hide();
  FDetailModel = std::make_unique<TDataSetModel>();
  // The guest can look at the bill's lines but not change them.
  FDetailModel->SetReadOnly(true);
  dbgehDetail->setModel(FDetailModel.get());

  pnlWeiXin = new QWidget(pnlBack);
  pnlWeiXin->setObjectName(QStringLiteral("pnlWeiXin"));
  pnlWeiXin->setGeometry(60, 560, 190, 190);
  pnlWeiXin->setAutoFillBackground(true);
  imgWeiXinBg = new QLabel(pnlWeiXin);
  imgWeiXinBg->setObjectName(QStringLiteral("imgWeiXinBg"));
  imgWeiXinBg->setScaledContents(true);
  imgWeiXinBg->setGeometry(pnlWeiXin->rect());
  // The code is a sibling of pnlWeiXin, not its child, so the two can be placed separately;
  // showing, hiding and raising has to be done for both.
  imgWeiXinQRCode = new QLabel(pnlBack);
  imgWeiXinQRCode->setObjectName(QStringLiteral("imgWeiXinQRCode"));
  imgWeiXinQRCode->setScaledContents(true);
  imgWeiXinQRCode->setGeometry(75, 575, 160, 160);
  imgWeiXinQRCode->hide();
  pnlWeiXin->hide();
  imgWxAppQrCode = new QLabel(pnlBack);
  imgWxAppQrCode->setObjectName(QStringLiteral("imgWxAppQrCode"));
  imgWxAppQrCode->setScaledContents(true);
  imgWxAppQrCode->setGeometry(300, 590, 150, 150);

  pnlThank = new QWidget(pnlBack);
  pnlThank->setObjectName(QStringLiteral("pnlThank"));
  pnlThank->setGeometry(300, 480, 300, 70);
  lblThank = new QLabel(QStringLiteral(u"感谢您的评价"), pnlThank);
  lblThank->setObjectName(QStringLiteral("lblThank"));
  lblThank->setAlignment(Qt::AlignCenter);
  lblThank->installEventFilter(this);
  (new QVBoxLayout(pnlThank))->addWidget(lblThank);
  pnlThank->hide();

  pnlAWoke = new QWidget(this);
  pnlAWoke->setObjectName(QStringLiteral("pnlAWoke"));
  pnlAWoke->setAutoFillBackground(true);
  pnlAWoke->setPalette(QPalette(QColor(0xf4, 0xf4, 0xf4)));
  pnlAWoke->resize(560, 90);
  lblAwoke = new QLabel(QStringLiteral(u"请输入密码"), pnlAWoke);
  lblAwoke->setObjectName(QStringLiteral("lblAwoke"));
  lblAwoke->setAlignment(Qt::AlignCenter);
  QFont awoke = lblAwoke->font();
  awoke.setPixelSize(40);
  lblAwoke->setFont(awoke);
  SetScreenFontColour(lblAwoke, Qt::red);
  (new QVBoxLayout(pnlAWoke))->addWidget(lblAwoke);
  pnlAWoke->hide();

  pnlEffect = new QWidget(this);
  pnlEffect->setObjectName(QStringLiteral("pnlEffect"));
  pnlEffect->setAutoFillBackground(true);
  pnlEffect->setPalette(QPalette(QColor(0xf4, 0xf4, 0xf4)));
  lblEffectCaption = new QLabel(QStringLiteral(u"请您对本次服务评价"), pnlEffect);
  lblEffectCaption->setObjectName(QStringLiteral("lblEffectCaption"));
  lblEffectCaption->setAlignment(Qt::AlignCenter);
  QFont caption = lblEffectCaption->font();
  caption.setPointSize(20);
  lblEffectCaption->setFont(caption);
  lblEffectCaption->setGeometry(0, 0, 400, 40);
  pnlEffect->hide();

  pnlSet = new QWidget(this);
  pnlSet->setObjectName(QStringLiteral("pnlSet"));
  pnlSet->setAutoFillBackground(true);
  QPalette sky = pnlSet->palette();
  sky.setColor(QPalette::Window, QColor(0x87, 0xce, 0xeb));
  pnlSet->setPalette(sky);
  auto* row = new QHBoxLayout(pnlSet);
  btnSet = new QPushButton(QStringLiteral(u"开始设置"), pnlSet);
  btnFont = new QPushButton(QStringLiteral(u"修改字体"), pnlSet);
  btnSave = new QPushButton(QStringLiteral(u"保存设置"), pnlSet);
  // A button that took the focus would draw the keyboard away from the cashier.
  for (QPushButton* b : {btnSet, btnFont, btnSave}) {
    b->setFocusPolicy(Qt::NoFocus);
    row->addWidget(b);
  }
  connect(btnSet, &QPushButton::clicked, this, &TClientCashForm::btnSetClick);
  connect(btnFont, &QPushButton::clicked, this, &TClientCashForm::btnFontClick);
  connect(btnSave, &QPushButton::clicked, this, &TClientCashForm::btnSaveClick);
  pnlSet->adjustSize();
  pnlSet->move(10, 10);
  pnlSet->hide();

  pmMenu = new QMenu(this);
  pmmiSet = pmMenu->addAction(QStringLiteral(u"设置"));
  connect(pmmiSet, &QAction::triggered, this, &TClientCashForm::pmmiSetClick);
  pmFont = new QMenu(this);
  mniFontSize = pmFont->addAction(QStringLiteral(u"同步字体大小"));
  mniFontColor = pmFont->addAction(QStringLiteral(u"同步字体颜色"));
  connect(mniFontSize, &QAction::triggered, this, &TClientCashForm::mniFontSizeClick);
  connect(mniFontColor, &QAction::triggered, this, &TClientCashForm::mniFontColorClick);

  // Has an interval but is not started here; the constructor starts it when the rest of the form
  // is ready.
  tmrPayOrder = new QTimer(this);
  tmrPayOrder->setInterval(4000);
  connect(tmrPayOrder, &QTimer::timeout, this, &TClientCashForm::tmrPayOrderTimer);
  TimerEffect = new QTimer(this);
  TimerEffect->setInterval(10000);
  connect(TimerEffect, &QTimer::timeout, this, &TClientCashForm::TimerEffectTimer);
  // Gets its interval from ReadSettings and is started by BuildSlides, if there are slides.
  tmr1 = new QTimer(this);
  connect(tmr1, &QTimer::timeout, this, &TClientCashForm::tmr1Timer);
  // Comes last, because it places controls that were made all through this method.
  FillBack();
}

// Runs after BuildControls, since it sets the interval of tmr1 and may hide slblTitle.
void TClientCashForm::ReadSettings() {
  const TAppInfo info;
  IsOnlyShowAD = info.IsOnlyShowADByCheckOut();
  // The setting counts seconds. Values below 1 are raised to 1, so 0 gives 1000 ms and not a timer
  // that fires without a pause.
  tmr1->setInterval(std::max(1, info.ImgTimerByCheckOut()) * 1000);
  FMonitorIndex = info.MonitorByCheckOut();
  // Widened before the multiplication: 2147484 seconds would give 2147484000 ms, more than a
  // 32-bit int can hold.
  FEffectTimerByCheckOut = qint64(info.EffectTimerByCheckOut()) * 1000;
  FIsShowEffect = info.IsShowEffectByCheckOut();
  BtnEffectWidth = info.BtnEffectWidthByCheckOut();
  BtnEffectHeight = info.BtnEffectHeightByCheckOut();
  // Zero or negative sizes fall back to 100 pixels, so the evaluation buttons have an area that
  // can be pressed.
  if (BtnEffectWidth <= 0) BtnEffectWidth = 100;
  if (BtnEffectHeight <= 0) BtnEffectHeight = 100;
  if (!info.IsShowTitleByCheckOut()) slblTitle->hide();
}

void TClientCashForm::LoadPictures() {
  SetScreenPicture(imgMain, ScreenPicture(QStringLiteral("ShowPhoto/Surface/Main.jpg")));
  SetScreenPicture(imgShow, ScreenPicture(QStringLiteral("ShowPhoto/Surface/PriceList.png")));
  SetScreenPicture(imgWeiXinBg, ScreenPicture(QStringLiteral(u"ShowPhoto/Surface/二维码支付.jpg")));
}

// Loads the jpg files of the ShowPhoto folder into memory once, so changing slides reads no files.
// Without a folder or a jpg it returns before the timer starts, and imgShow keeps its fixed
// picture.
void TClientCashForm::BuildSlides() {
  FSlides.clear();
  FFileNameList.clear();
  FIndex = 0;
  FFilePath = ScreenFile(QStringLiteral("ShowPhoto"));
  const QDir folder(FFilePath);
  if (!folder.exists()) return;
  FFileNameList = folder.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::NoSort);
  if (FFileNameList.isEmpty()) return;
  for (const QString& name : std::as_const(FFileNameList)) {
    const QPixmap slide(folder.filePath(name));
    // A file that does not load as a picture is skipped, so FSlides can be shorter than
    // FFileNameList; FIndex counts in FSlides.
    if (!slide.isNull()) FSlides.push_back(slide);
  }
  // The price list takes its turn after the photos; without this it would vanish at the first
  // slide change.
  if (!imgShow->pixmap().isNull()) FSlides.push_back(imgShow->pixmap());
  if (!FSlides.empty()) tmr1->start();
}

// Shows the slide at FIndex and moves on, so the first timeout shows slide 0.
void TClientCashForm::tmr1Timer() {
  if (FSlides.empty()) {
    tmr1->stop();
    return;
  }
  if (size_t(FIndex) < FSlides.size()) {
    imgShow->setPixmap(FSlides[size_t(FIndex)]);
    imgShow->repaint();
  }
  // Wraps at the end: with three slides, index 2 gives 2 + 1 >= 3 and returns to 0.
  FIndex = size_t(FIndex + 1) >= FSlides.size() ? 0 : FIndex + 1;
}

// ---- Bill values ----------------------------------------------------------

void TClientCashForm::WatchDataSets() {
  if (!CdsDSSM || !FBill) return;
  // The bill's lines and receptions through the session's notices, the
  // member row directly.
  const auto follow = [this](TClientDataSet* aDataSet) {
    // The session's pointers are compared when the notice comes, not when it was connected, so a
    // data set that was exchanged in the meantime is still recognised.
    if (FBill && (aDataSet == FBill->cdsConsume || aDataSet == FBill->cdsReceive)) ScheduleRefresh();
  };
  connect(FBill, &TBillSession::Changed, this, follow);
  connect(FBill, &TBillSession::Scrolled, this, follow);
  // The pair is remembered so that the destructor can remove the listener.
  if (TClientDataSet* client = FBill->cdsClient)
    FListeners.emplace_back(client, client->AddListener([this](TDataEvent, TField*) { ScheduleRefresh(); }));
  RefreshValues();
}

// One change of the bill can raise many notices. The first one queues a refresh for the next turn
// of the event loop and the others return at the flag, so the labels are filled once, after the
// data has settled.
void TClientCashForm::ScheduleRefresh() {
  if (FRefreshPending) return;
  FRefreshPending = true;
  QTimer::singleShot(0, this, [this] { RefreshValues(); });
}

void TClientCashForm::RefreshValues() {
  // Cleared before any return, or later notices would find the flag set and no refresh would be
  // queued again.
  FRefreshPending = false;
  if (!CdsDSSM || !FBill) return;
  const checkout::TLineTotals totals = checkout::LineTotals(FBill->cdsConsume);
  // A data set without a row gives an empty text, so the label goes blank and does not keep the
  // last guest's data.
  const auto text = [](TClientDataSet* ds, const char* name) {
    return checkout::HasRow(ds) ? checkout::Str(ds, QString::fromLatin1(name)) : QString();
  };
  // A bill without lines shows nothing here, which tells it apart from a bill whose total is zero.
  Values[0]->setText(totals.HasRows ? ScreenMoneyText(totals.Receivable) : QString());
  Values[1]->setText(totals.HasRows ? ScreenMoneyText(totals.Gathering) : QString());
  Values[2]->setText(text(FBill->cdsReceive, "F_ROOMSHOWID"));
  Values[3]->setText(text(FBill->cdsReceive, "F_HANDBRANDSHOWID"));
  Values[4]->setText(text(FBill->cdsClient, "F_CLIENTSHORTID"));
  Values[5]->setText(text(FBill->cdsClient, "F_CLIENTSHORTNAME"));
  Values[6]->setText(text(FBill->cdsClient, "F_CANCOSTMONEY"));
  // The session may have exchanged its line data set since the grid was bound; this binds the grid
  // to the new one.
  if (FShowPriceList && FDetailModel->DataSet() != FBill->cdsConsume) SetShowPriceList(true);
}

// The wish is remembered in FShowPriceList even when there is no data yet. RefreshValues uses it
// to rebind the grid, and btnSaveClick to restore its visibility after layout design.
void TClientCashForm::SetShowPriceList(bool aShow) {
  FShowPriceList = aShow;
  if (aShow && CdsDSSM && FBill) {
    TClientDataSet* lines = FBill->cdsConsume;
    std::vector<std::pair<QString, QString>> columns;
    // The guest reads the cashier's captions, not the field names.
    for (const char* name : {"F_GOODSID", "F_PRICE", "F_AMOUNT", "F_REBATE", "F_GATHERINGSUM", "F_TURNREMARK"})
      columns.emplace_back(QString::fromLatin1(name), CashBillCaption(QString::fromLatin1(name)));
    // The columns are set before the data set, so the model has its list when the rows arrive.
    FDetailModel->SetColumns(columns);
    FDetailModel->SetDataSet(lines);
  }
  dbgehDetail->setVisible(aShow);
}

// ---- Codes, notices, ticker ----------------------------------------------

void TClientCashForm::ShowQRCode(const QImage& aBitmap, const QString& aPngFilePath) {
  // The background is read again at each showing, so a picture file replaced while the program
  // runs is picked up.
  SetScreenPicture(imgWeiXinBg, ScreenPicture(QStringLiteral(u"ShowPhoto/Surface/二维码支付.jpg")));
  pnlWeiXin->show();
  imgWeiXinQRCode->show();
  imgWeiXinQRCode->raise();
  // A file path takes precedence; the bitmap is used when the path is empty.
  if (!aPngFilePath.isEmpty())
    imgWeiXinQRCode->setPixmap(QPixmap(aPngFilePath));
  else
    imgWeiXinQRCode->setPixmap(QPixmap::fromImage(aBitmap));
}

// Hiding pnlWeiXin also ends the pay-order queries, because tmrPayOrderTimer returns early while
// it is not visible.
void TClientCashForm::HideQRCode() {
  pnlWeiXin->hide();
  imgWeiXinQRCode->hide();
}

void TClientCashForm::ShowMiniAppQRCode(const QString& aPngFilePath) {
  // An empty path keeps the code that is already on the screen.
  if (!aPngFilePath.isEmpty()) imgWxAppQrCode->setPixmap(QPixmap(aPngFilePath));
}

bool TClientCashForm::event(QEvent* aEvent) {
  // Message 10001 exists only as the background worker's in-process event;
  // its text is the path, copied while the send lasts.
  if (aEvent->type() == TWexoWindowMessage::EventType()) {
    // The type test above makes this cast valid. The event counts as handled even when its message
    // number is a different one.
    const auto* m = static_cast<TWexoWindowMessage*>(aEvent);
    if (m->Msg == WM_MINIAPP_QRCODE) ShowMiniAppQRCode(QString(m->Text));
    return true;
  }
  return QWidget::event(aEvent);
}

// Shows a notice in the middle of the window for three seconds. An empty text shows the previous
// wording again.
void TClientCashForm::ShowAndHide(const QString& aText) {
  if (!aText.isEmpty()) lblAwoke->setText(aText);
  SetScreenFontColour(lblAwoke, Qt::red);
  // Centred by the sizes of the moment: in a 1024 x 768 window the 560 x 90 notice lands at (232,
  // 339).
  pnlAWoke->move((width() - pnlAWoke->width()) / 2, (height() - pnlAWoke->height()) / 2);
  pnlAWoke->show();
  pnlAWoke->raise();
  // TimerEffectTimer recognises the notice by this very interval, so the number must be the same
  // in both places. Starting a running timer begins its time anew, so a second notice gets its
  // full three seconds.
  TimerEffect->setInterval(3000);
  TimerEffect->start();
}

void TClientCashForm::TimerEffectTimer() {
  // Compared as 64-bit numbers: a negative setting never matches.
  if (qint64(TimerEffect->interval()) == FEffectTimerByCheckOut) {
    SetCheckOutID(QString());
    FWorkerEffect.clear();
  } else if (TimerEffect->interval() == 3000) {
    pnlAWoke->hide();
    TimerEffect->stop();
  }
}

void TClientCashForm::CheckClientISBirthday(const QString& aText) {
  if (!TAppInfo().IsViewClientBirthday()) return;
  // The ticker is made at the first call and kept; later calls just change its text. It takes the
  // name of its layout file from the window title at that moment, so a different title has to be
  // set before the form is first shown.
  if (!FAfficheForm) {
    FAfficheForm = new TAfficheForm(this);
    FAfficheForm->SetIniFileName(windowTitle() + QStringLiteral("_Affiche.Ini"));
    FAfficheForm->SetOwnerF(this);
    FAfficheForm->show();
  }
  FAfficheForm->SetNoties(aText);
}

// ---- Showing --------------------------------------------------------------

void TClientCashForm::showEvent(QShowEvent* aEvent) {
  QWidget::showEvent(aEvent);
  FormShow();
}

void TClientCashForm::FormShow() {
  std::vector<QRect> screens;
  for (const QScreen* s : QGuiApplication::screens()) screens.push_back(s->geometry());
  const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
  // Without a main window the first screen's size at the origin stands in for its frame, or 1024 x
  // 768 when no screen is reported.
  const QRect mainFrame = main ? main->frameGeometry() : QRect(QPoint(0, 0), screens.empty() ? QSize(1024, 768) : screens.front().size());
  setGeometry(ClientCashScreenGeometry(FMonitorIndex, screens, mainFrame));
  CheckClientISBirthday(QString());
  // In advertising mode the picture covers the controls, so there is no layout to edit.
  if (IsOnlyShowAD) pmmiSet->setEnabled(false);
  // Once: the design switches the focus flag, which shows the window again.
  if (!FLayoutRestored) RestoreLayout();
  FLayoutRestored = true;
}

void TClientCashForm::resizeEvent(QResizeEvent* aEvent) {
  QWidget::resizeEvent(aEvent);
  FillBack();
}

void TClientCashForm::FillBack() {
  pnlBack->setGeometry(rect());
  // During design the background keeps the geometry that btnSetClick gave it.
  if (!Designing()) imgMain->setGeometry(pnlBack->rect());
  // The background fills the whole panel and would cover the labels if it were not at the bottom.
  imgMain->lower();
  if (IsOnlyShowAD) imgShow->setGeometry(pnlBack->rect());
  if (pnlEffect->isVisible()) pnlEffect->setGeometry(CentredIn(pnlEffect->size(), size()));
}

void TClientCashForm::contextMenuEvent(QContextMenuEvent* aEvent) { pmMenu->popup(aEvent->globalPos()); }

// ---- Pay-order poll ---------------------------------------------------------

void TClientCashForm::HandPayOrderID(QString* aPayOrderID) { FPayOrderID = aPayOrderID; }

void TClientCashForm::SetPayOrderID(const QString& aPayOrderID) {
  if (FPayOrderID) *FPayOrderID = aPayOrderID;
}

void TClientCashForm::tmrPayOrderTimer() {
  // Stopped for the length of the tick: a card choice or a message may run its own event loop, and
  // a second timeout in it would start another poll inside this one.
  tmrPayOrder->stop();
  const QPointer<TClientCashForm> self(this);
  // Starts the timer again on every way out, early returns and exceptions included. The form is
  // reached through a QPointer, because it may be destroyed during the tick. The struct holds a
  // reference to self, which is declared first and therefore outlives it.
  struct TRestart {
    const QPointer<TClientCashForm>& form;
    ~TRestart() {
      if (form) form->tmrPayOrder->start();
    }
  } restart{self};
  // Asks for a payment just while a code is really in front of the guest: window and code panel
  // visible, and code payment switched on.
  if (!isVisible() || !ShopParameter.IsClientCashWeChatCode || !pnlWeiXin->isVisible() || !CdsDSSM) return;
  TPayOrderPoll poll;
  poll.PayOrderID = FPayOrderID;
  // When several cards fit the payer, the choice dialog gets their IDs as one comma-separated
  // text.
  poll.ChooseCard = [this](const QStringList& aIDs) { return ChooseCardID(aIDs.join(u','), this); };
  // True means an open card dialog has taken the member; false tells the poll that there was no
  // dialog.
  poll.CardDialogTakes = [](const QString& aClientID) {
    TReadCardForm* dialog = TReadCardForm::Current();
    if (!dialog) return false;
    dialog->TakeConfirmedMember(aClientID);
    return true;
  };
  // Without a cashier window there is nothing to check out, and the call does nothing.
  poll.CheckOut = [](const QString& aClientID) {
    if (CashForm) CashForm->Pipeline().SaveQRCodeCheckOut(aClientID);
  };
  poll.Notice = [](const QString& aText) { AppInfo(aText); };
  try {
    poll.Tick(PollOrderID(FBill ? FBill->cdsReceive : nullptr, TCashAssistBehavior::UnsavedOrderID()));
  } catch (const std::exception& e) {
    // A failed checkout is reported in both modes.
    RaiseApplicationException(e);
  }
}

// ---- Evaluation ---------------------------------------------------------------

void TClientCashForm::SetCheckOutID(const QString& aCheckOutID) {
  // Stored before BuildEffectPanel runs, which reads it to find the technicians of this checkout.
  FCheckOutID = aCheckOutID;
  if (!aCheckOutID.isEmpty() && FIsShowEffect) {
    BuildEffectPanel();
    pnlEffect->show();
    pnlEffect->raise();
    TWexoService::PlayVoice(ShopParameter.EvaluationSound, QString(), QString(), QStringLiteral(u"评价"), QString(),
                            true);
    return;
  }
  pnlEffect->hide();
  // This stops the timer of a visible notice too, so a handler that wants to show thanks has to do
  // it after this call.
  TimerEffect->stop();
  FWorkerEffect.clear();
}

QList<QPushButton*> TClientCashForm::EffectButtons() const {
  QList<QPushButton*> buttons;
  for (QObject* o : pnlEffect->children())
    if (auto* b = qobject_cast<QPushButton*>(o)) buttons << b;
  return buttons;
}

void TClientCashForm::ClearEffectPanel() {
  // A copy of the list, because deleting a child takes it out of the panel's own list while the
  // loop runs. The caption is kept, since BuildEffectPanel measures and places it again.
  const QObjectList children = pnlEffect->children();
  for (QObject* o : children)
    if (o != lblEffectCaption && o->isWidgetType()) delete o;
}

QPushButton* TClientCashForm::AddEffectButton(const TEvaluationButton& aButton) {
  auto* b = new QPushButton(aButton.Caption, pnlEffect);
  b->setObjectName(QStringLiteral("BBit") + QString::number(aButton.Tag));
  // EffectButtonClick receives the tag through the connection below; the property is what the
  // handlers read to find and disable buttons.
  b->setProperty("Tag", aButton.Tag);
  b->setGeometry(aButton.Geometry);
  b->setFocusPolicy(Qt::NoFocus);
  QFont f = b->font();
  f.setPointSize(std::max(1, aButton.FontSize));
  b->setFont(f);
  const QString up = ScreenFile(QStringLiteral("ShowPhoto/BtnPic/") + aButton.Caption + QStringLiteral("_up.bmp"));
  // The effect's caption doubles as the file name. With an _up picture the text is removed, since
  // the picture carries it; the pressed and disabled pictures are added if their files exist.
  // Without an _up picture the button stays a plain one with text.
  if (QFile::exists(up)) {
    const QString down = ScreenFile(QStringLiteral("ShowPhoto/BtnPic/") + aButton.Caption + QStringLiteral("_down.bmp"));
    const QString off = ScreenFile(QStringLiteral("ShowPhoto/BtnPic/yipin.bmp"));
    QString sheet = QStringLiteral("QPushButton { border-image: url(%1); }").arg(up);
    if (QFile::exists(down)) sheet += QStringLiteral(" QPushButton:pressed { border-image: url(%1); }").arg(down);
    if (QFile::exists(off)) sheet += QStringLiteral(" QPushButton:disabled { border-image: url(%1); }").arg(off);
    b->setStyleSheet(sheet);
    b->setText(QString());
  }
  // Copied into a local, because the reference to aButton is no longer valid when the click comes.
  const int tag = aButton.Tag;
  connect(b, &QPushButton::clicked, this, [this, tag] { EffectButtonClick(tag); });
  b->show();
  return b;
}

void TClientCashForm::BuildEffectPanel() {
  const TEvaluationMode mode = EvaluationModeOf(ShopParameter.IsEvaluationCombineDeduct, ShopParameter.EvaluationType);
  // In this mode the panel keeps what it has, so the test has to come before the clearing.
  if (mode == TEvaluationMode::Unchanged) return;
  ClearEffectPanel();
  const int c = lblEffectCaption->height();
  TEvaluationPanel panel;
  if (mode == TEvaluationMode::PerTechnician) {
    FWorkerEffect.clear();
    // In the constructor there is no checkout yet; the panel then stays with its caption alone,
    // and SetCheckOutID builds it again later.
    if (FCheckOutID.isEmpty()) return;
    const std::vector<TRatedWorker> rows =
        RatedWorkers(TConsumeRuleClient().GetVConsumeWorkerByCheckOutID(FCheckOutID),
                     BaseDSSM ? BaseDSSM->cdsT_HEADSHIP : nullptr, CdsDSSM ? CdsDSSM->cdsVGoods() : nullptr, true);
    panel = TechnicianEvaluationPanel(FEffectNameList, rows, BtnEffectWidth, BtnEffectHeight, c);
    const int n = int(FEffectNameList.size());
    // panel.Rows and rows run in parallel: entry g of both is the same technician.
    for (size_t g = 0; g < panel.Rows.size(); ++g) {
      const TEvaluationRow& r = panel.Rows[g];
      auto* photo = new QLabel(pnlEffect);
      photo->setScaledContents(true);
      photo->setGeometry(r.Photo);
      SetScreenPicture(photo, ScreenPicture(r.PhotoFile));
      photo->show();
      auto* label = new QLabel(r.Caption, pnlEffect);
      label->setObjectName(QStringLiteral("Label") + QString::number(g));
      label->setProperty("Tag", r.LabelTag);
      label->setAlignment(Qt::AlignCenter);
      label->setGeometry(r.Label);
      QFont f = label->font();
      f.setPointSize(std::max(1, r.LabelFontSize));
      label->setFont(f);
      label->show();
      // Each technician gets a block of n consecutive tags. With three effects, effect 2 of
      // technician 1 has the tag 2 + 3 * 1 = 5, and TechnicianEffect undoes this by dividing by n.
      for (int i = 0; i < n; ++i)
        FWorkerEffect.push_back({rows[g].ConsumeWorkerID, rows[g].GoodsID, FEffectNameList[i], i + n * int(g)});
    }
  } else {
    panel = BillEvaluationPanel(FEffectNameList, BtnEffectWidth, BtnEffectHeight, c);
  }
  // Nothing to rate: the panel keeps its size and gets no buttons.
  if (!panel.Built) return;
  pnlEffect->resize(panel.Size);
  pnlEffect->setGeometry(CentredIn(panel.Size, size()));
  lblEffectCaption->setGeometry(0, 0, panel.Size.width(), c);
  for (const TEvaluationButton& b : panel.Buttons) AddEffectButton(b);
}

void TClientCashForm::EffectButtonClick(int aTag) {
  // The mode is worked out from the shop parameters again, in the same way as in BuildEffectPanel,
  // so tags are read by the scheme they were given in.
  switch (EvaluationModeOf(ShopParameter.IsEvaluationCombineDeduct, ShopParameter.EvaluationType)) {
    case TEvaluationMode::Plain: PlainEffect(aTag); break;
    case TEvaluationMode::WholeBill: WholeBillEffect(aTag); break;
    case TEvaluationMode::PerTechnician: TechnicianEffect(aTag); break;
    case TEvaluationMode::Unchanged: break;
  }
}

void TClientCashForm::Thank(const QString& aEffect) {
  ShowAndHide(QStringLiteral(u"感谢您对我们的评价%1!").arg(aEffect));
}

// Rates the checkout as a whole. The tag is the index in FEffectNameList; value() gives an empty
// name for an index out of range.
void TClientCashForm::PlainEffect(int aTag) {
  const QString name = FEffectNameList.value(aTag);
  const QString checkOut = FCheckOutID;
  try {
    if (!checkOut.isEmpty()) TCheckOutRuleClient().UpEffectByCheckOutID(checkOut, name);
    const TAppInfo info;
    // A bad rating is also reported by text message to the configured numbers, if that is switched
    // on. The message names the technicians, who are fetched for it here.
    if (IsBadEvaluation(name) && info.IsBadOfEvaluateSend()) {
      const std::vector<TRatedWorker> rows =
          RatedWorkers(TConsumeRuleClient().GetVConsumeWorkerByCheckOutID(checkOut), nullptr, nullptr, false);
      SendSMSByFile(info.BadOfEvaluateMoveTel(),
                    BadEvaluationMessage(info.BadOfEvaluateMsg(), checkOut, EvaluatedWorkersText(rows),
                                         TDateTime::Now(), name, CurrentShopID),
                    1);
    }
  } catch (...) {
    // Closes the panel when the update or the message fails, so the guest is not left in front of
    // it; the error goes on to the caller.
    SetCheckOutID(QString());
    throw;
  }
  // The panel is closed before the thanks, because SetCheckOutID stops TimerEffect. In the reverse
  // order the notice would lose its timer and stay on the screen.
  SetCheckOutID(QString());
  Thank(name);
}

// Works out the satisfaction money per row from the effect and the goods, and writes it under the
// row's consume-worker ID.
void TClientCashForm::WriteMoneyOf(const std::vector<TRatedWorker>& aRows, const QString& aEffect) {
  TClientDataSet* cards = CdsDSSM ? CdsDSSM->cdsSatisfyCard() : nullptr;
  for (const TRatedWorker& w : aRows)
    WriteSatisfactionMoney(w.ConsumeWorkerID, SatisfactionMoney(cards, aEffect, w.GoodsID));
}

// Gives one rating to the whole bill and to the technicians who worked on it. FCheckOutID is
// needed down to the server update, so it is cleared at the end.
void TClientCashForm::WholeBillEffect(int aTag) {
  if (FCheckOutID.isEmpty()) return;
  const QString name = FEffectNameList.value(aTag);
  // The chosen button is disabled and the others enabled, which marks the choice while the server
  // calls run.
  for (QPushButton* b : EffectButtons()) b->setEnabled(b->property("Tag").toInt() != aTag);
  TConsumeRuleClient consume;
  Variant workers = consume.GetVConsumeWorkerByCheckOutID(FCheckOutID);
  // A light reading without job or goods tables, just to see whether the checkout has technicians.
  // If not, the second query is asked, and its answer is the one rated below.
  std::vector<TRatedWorker> rows = RatedWorkers(workers, nullptr, nullptr, false);
  if (rows.empty()) workers = consume.GetVConsumeWorkerByProirCheckOutID(FCheckOutID);
  WriteMoneyOf(RatedWorkers(workers, BaseDSSM ? BaseDSSM->cdsT_HEADSHIP : nullptr,
                            CdsDSSM ? CdsDSSM->cdsVGoods() : nullptr, true),
               name);
  if (WaitEvaluationForm) WaitEvaluationForm->close();
  TCheckOutRuleClient().UpEffectByCheckOutID(FCheckOutID, name);
  // The local checkout row gets the rating as well, to agree with what was just sent. This is
  // skipped when no row is open or the data set has no such field.
  if (CdsDSSM && FBill && FBill->cdsCheckOut->Active() && !FBill->cdsCheckOut->IsEmpty()) {
    TClientDataSet* co = FBill->cdsCheckOut;
    if (co->FindField(QStringLiteral("F_EFFECT"))) {
      checkout::EnsureEdit(co);
      checkout::Set(co, QStringLiteral("F_EFFECT"), Variant(name));
      co->Post();
    }
  }
  if (CashForm) CashForm->EffectPrint();
  SetCheckOutID(QString());
  Thank(name);
}

// Rates one technician and leaves the panel open, so that the guest can go on with the others.
void TClientCashForm::TechnicianEffect(int aTag) {
  const int n = int(FEffectNameList.size());
  const auto row = std::find_if(FWorkerEffect.begin(), FWorkerEffect.end(),
                                [aTag](const TWorkerEffect& w) { return w.Tag == aTag; });
  if (row != FWorkerEffect.end() && n > 0) {
    // With three effects, tag 5 belongs to block 5 / 3 = 1. The loop then touches the tags 3 to 5:
    // it disables 5 and enables 3 and 4. The choices made for other technicians stay as they are.
    const int g = aTag / n;
    for (QPushButton* b : EffectButtons()) {
      const int tag = b->property("Tag").toInt();
      if (tag >= n * g && tag < n * (g + 1)) b->setEnabled(tag != aTag);
    }
    // Copied, so the call below does not depend on FWorkerEffect, which other methods clear.
    const TWorkerEffect w = *row;
    WriteSatisfactionMoney(w.ConsumeWorkerID,
                           SatisfactionMoney(CdsDSSM ? CdsDSSM->cdsSatisfyCard() : nullptr, w.Effect, w.GoodsID));
  }
  // The empty effect leaves the general sentence of thanks without a rating in it.
  Thank(QString());
}

// ---- Layout design --------------------------------------------------------------

bool TClientCashForm::Designing() const { return DesignerOf(this) != nullptr; }

void TClientCashForm::pmmiSetClick() {
  pnlSet->show();
  pnlSet->raise();
}

void TClientCashForm::SetDesigning(bool aOn) {
  // Keys move the selection while designing: the window takes the focus then.
  const bool shown = isVisible();
  // Changing a window flag hides a visible Qt window, which is why its visibility was noted first
  // and it is shown again below.
  setWindowFlag(Qt::WindowDoesNotAcceptFocus, !aOn);
  setFocusPolicy(aOn ? Qt::StrongFocus : Qt::NoFocus);
  if (shown) show();
}

void TClientCashForm::btnSetClick() {
  // Brings everything that can be placed into view, also what is hidden in normal use, so that it
  // can be dragged.
  imgMain->setGeometry(rect());
  dbgehDetail->show();
  imgShow->show();
  for (QLabel* l : Positions) l->show();
  // Font changes depend on eventFilter, which leaves the mouse to the designer during design.
  btnFont->setEnabled(false);
  for (QWidget* w : {pnlWeiXin, pnlThank}) {
    // The selector uses the object name, so the dashed frame goes round the panel itself and not
    // round its children.
    w->setStyleSheet(QStringLiteral("#%1 { border: 2px dashed gray; }").arg(w->objectName()));
    w->show();
  }
  imgWeiXinQRCode->show();
  SetDesigning(true);
  BeginDesign(this, pnlBack);
  // Keeps the save button within reach above the controls being designed.
  pnlSet->raise();
}

void TClientCashForm::btnSaveClick() {
  // Design has to end before the layout is taken over, so that the geometry copied and stored
  // below is final.
  EndDesign(this);
  SetDesigning(false);
  pnlSet->hide();
  imgMain->setGeometry(pnlBack->rect());
  // Font, colour and position go from marker to value label; the value label keeps its own size.
  for (int i = 0; i < 7; ++i) {
    Values[i]->setFont(Positions[i]->font());
    SetScreenFontColour(Values[i], ScreenFontColour(Positions[i]));
    Values[i]->move(Positions[i]->pos());
    Positions[i]->hide();
  }
  dbgehDetail->setVisible(FShowPriceList);
  btnFont->setEnabled(true);
  for (QWidget* w : {pnlWeiXin, pnlThank}) {
    w->setStyleSheet(QString());
    w->hide();
  }
  // A code that was showing before design began is hidden too and comes back with the next
  // ShowQRCode.
  imgWeiXinQRCode->hide();
  StoreLayout();
}

// Switches font mode on and off. The labels that can be clicked are shown in it, and setting and
// saving are locked until it ends. New fonts sit on the markers until btnSaveClick copies them to
// the values and writes the file.
void TClientCashForm::btnFontClick() {
  FFontMode = !FFontMode;
  for (QLabel* l : Positions) l->setVisible(FFontMode);
  pnlThank->setVisible(FFontMode);
  btnSet->setEnabled(!FFontMode);
  btnSave->setEnabled(!FFontMode);
  btnFont->setText(FFontMode ? QStringLiteral(u"完成修改") : QStringLiteral(u"修改字体"));
}

void TClientCashForm::lblClick(QLabel* aLabel) {
  if (!aLabel || !ChooseFont) return;
  QFont font = aLabel->font();
  QColor colour = ScreenFontColour(aLabel);
  if (!ChooseFont(font, colour)) return;
  aLabel->setFont(font);
  SetScreenFontColour(aLabel, colour);
}

// Serves all seven markers, not just the one in its name, and remembers which one the font menu
// will copy from.
void TClientCashForm::lblTotalReceivablesumMouseDown(QLabel* aLabel) { CurFont = aLabel; }

void TClientCashForm::mniFontSizeClick() {
  // Nothing happens until a marker has been pressed, or if the remembered label is not one of the
  // markers.
  if (!CurFont || !std::count(std::begin(Positions), std::end(Positions), CurFont.data())) return;
  for (QLabel* l : Positions) {
    QFont f = l->font();
    // Family and style are copied along with the size, so the markers end up with the same font;
    // colours have their own command.
    f.setFamily(CurFont->font().family());
    f.setPointSize(CurFont->font().pointSize());
    SetScreenStyleBits(f, ScreenStyleBits(CurFont->font()));
    l->setFont(f);
  }
}

void TClientCashForm::mniFontColorClick() {
  if (!CurFont || !std::count(std::begin(Positions), std::end(Positions), CurFont.data())) return;
  const QColor c = ScreenFontColour(CurFont);
  for (QLabel* l : Positions) SetScreenFontColour(l, c);
}

bool TClientCashForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  auto* label = qobject_cast<QLabel*>(aWatched);
  // During design the events pass on untouched, so that dragging a marker does not open the font
  // dialog.
  if (label && !Designing()) {
    const bool position = std::count(std::begin(Positions), std::end(Positions), label) > 0;
    // A left press is just noted here and goes on to the label; the dialog opens on release. A
    // right press opens the menu and is used up, so it does not also reach the window's own menu.
    if (aEvent->type() == QEvent::MouseButtonPress && position) {
      lblTotalReceivablesumMouseDown(label);
      if (static_cast<QMouseEvent*>(aEvent)->button() == Qt::RightButton) {
        pmFont->popup(static_cast<QMouseEvent*>(aEvent)->globalPosition().toPoint());
        return true;
      }
    } else if (aEvent->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(aEvent)->button() == Qt::LeftButton) {
      lblClick(label);
      return true;
    }
  }
  return QWidget::eventFilter(aWatched, aEvent);
}

QString TClientCashForm::LayoutFile() { return ScreenFile(QStringLiteral("BackgroundGridini/ClientCashForm.ini")); }

// StoreLayout and RestoreLayout both walk this list, so a control added here is saved and read
// back under its object name.
QList<QWidget*> TClientCashForm::StoredControls() const {
  QList<QWidget*> controls{slblTitle, dbgehDetail, imgShow, imgWeiXinQRCode, pnlThank, pnlWeiXin};
  for (int i = 0; i < 7; ++i) controls << Values[i] << Positions[i];
  return controls;
}

void TClientCashForm::StoreLayout() const {
  QDir().mkpath(ScreenFile(QStringLiteral("BackgroundGridini")));
  TIniWriteBatch b(LayoutFile());
  // Writes size, style bits, colour and family under the control's name, the same keys that the
  // lambda in RestoreLayout reads.
  const auto font = [&b](const QString& aName, const QWidget* w, bool aWhole) {
    b.WriteInteger(ScreenSection, aName + QStringLiteral(".Font.Size"), w->font().pointSize());
    b.WriteInteger(ScreenSection, aName + QStringLiteral(".Font.Style"), ScreenStyleBits(w->font()));
    b.WriteString(ScreenSection, aName + QStringLiteral(".Font.Color"), ScreenFontColour(w).name());
    if (aWhole) b.WriteString(ScreenSection, aName + QStringLiteral(".Font.Name"), w->font().family());
  };
  for (const QWidget* w : StoredControls()) {
    const QString n = w->objectName();
    b.WriteInteger(ScreenSection, n + QStringLiteral(".Left"), w->x());
    b.WriteInteger(ScreenSection, n + QStringLiteral(".Top"), w->y());
    // Value labels and markers store position and font, the title its position alone, and the
    // other controls position and size.
    if (std::count(std::begin(Values), std::end(Values), w) || std::count(std::begin(Positions), std::end(Positions), w)) {
      font(n, w, true);
    } else if (w != slblTitle) {
      b.WriteInteger(ScreenSection, n + QStringLiteral(".Width"), w->width());
      b.WriteInteger(ScreenSection, n + QStringLiteral(".Height"), w->height());
    }
  }
  // lblThank is not in the list, because its panel's layout places it; just its font is kept.
  font(lblThank->objectName(), lblThank, true);
  b.Commit();
}

// Without a file the layout from BuildControls stays. Each reading has the present value as its
// default, so a missing key leaves that property alone.
void TClientCashForm::RestoreLayout() {
  if (!QFile::exists(LayoutFile())) return;
  const TIniFile ini(LayoutFile());
  const auto font = [&ini](const QString& aName, QWidget* w) {
    QFont f = w->font();
    const int size = ini.ReadInteger(ScreenSection, aName + QStringLiteral(".Font.Size"), f.pointSize());
    // A font set in pixels reports a point size of -1, and such a number must not be applied.
    if (size > 0) f.setPointSize(size);
    SetScreenStyleBits(f, ini.ReadInteger(ScreenSection, aName + QStringLiteral(".Font.Style"), ScreenStyleBits(f)));
    const QString family = ini.ReadString(ScreenSection, aName + QStringLiteral(".Font.Name"), QString());
    if (!family.isEmpty()) f.setFamily(family);
    w->setFont(f);
    const QColor c(ini.ReadString(ScreenSection, aName + QStringLiteral(".Font.Color"), QString()));
    if (c.isValid()) SetScreenFontColour(w, c);
  };
  for (QWidget* w : StoredControls()) {
    const QString n = w->objectName();
    QRect g = w->geometry();
    // Moves the rectangle without changing its size: a label 380 wide at 60 with a stored Left of
    // 100 ends at 100, still 380 wide.
    g.moveLeft(ini.ReadInteger(ScreenSection, n + QStringLiteral(".Left"), g.left()));
    g.moveTop(ini.ReadInteger(ScreenSection, n + QStringLiteral(".Top"), g.top()));
    const bool value = std::count(std::begin(Values), std::end(Values), w) ||
                       std::count(std::begin(Positions), std::end(Positions), w);
    if (value) {
      font(n, w);
    } else if (w != slblTitle) {
      // A stored width or height below 2 is raised to 2, so the control cannot disappear
      // altogether.
      g.setWidth(std::max(2, ini.ReadInteger(ScreenSection, n + QStringLiteral(".Width"), g.width())));
      g.setHeight(std::max(2, ini.ReadInteger(ScreenSection, n + QStringLiteral(".Height"), g.height())));
    }
    w->setGeometry(g);
  }
  font(lblThank->objectName(), lblThank);
}

// ---- Start ------------------------------------------------------------------------

void CreateClientCashForm(QWidget* aMainWindow) {
  // Opens nothing if a guest screen exists, if the monitor manager is in charge of the screens, or
  // if the setting is off. Without an open bill there is no session to follow, and the window is
  // not made either.
  if (ClientCashForm || ShopParameter.IsUseMonitorManager || !TAppInfo().IsShowCheckOut()) return;
  TBillSession* bill = FindOpenBill();
  if (!bill) return;
  ClientCashForm = new TClientCashForm(*bill, aMainWindow);
  ClientCashForm->show();
}

void RegisterClientCashScreen(TModuleRegistry& aRegistry) {
  aRegistry.Fill<TClientCashScreenWindow>().Current = []() -> TClientCashScreen* {
    // A hidden window counts as no guest screen, so callers get null for it.
    return ClientCashForm && ClientCashForm->isVisible() ? ClientCashForm : nullptr;
  };
  aRegistry.AddJob(TMainFormPoint::OpenExtensionScreens, [](TMainFormContext& aContext) {
    // A reload of the main window does not open the screen a second time.
    if (!aContext.Reload) CreateClientCashForm(aContext.Owner);
  });
  // The extension-screen manager's checkout screen, on its display and size.
  aRegistry.Fill<TCheckoutScreenOpener>().Open = [](const QString& aClass, const QString& aCaption, QSize aSize,
                                                    int aDisplay, QWidget* aOwner) -> QWidget* {
    if (aClass != u"TClientCashForm") return nullptr;
    // An existing window is used again and just moved; a new one needs an open bill.
    if (!ClientCashForm) {
      TBillSession* bill = FindOpenBill();
      if (!bill) return nullptr;
      ClientCashForm = new TClientCashForm(*bill, aOwner);
    }
    if (!aCaption.isEmpty()) ClientCashForm->setWindowTitle(aCaption);
    ClientCashForm->show();
    const QList<QScreen*> screens = QGuiApplication::screens();
    // A display number out of range falls back to the first screen, and 1024 x 768 is used when
    // there is none.
    const QRect area = aDisplay >= 0 && aDisplay < screens.size() ? screens[aDisplay]->geometry()
                       : screens.isEmpty()                        ? QRect(0, 0, 1024, 768)
                                                                  : screens.front()->geometry();
    // Has to come after show(), because FormShow places the window by its own monitor setting and
    // would undo this. An empty size means the whole display.
    ClientCashForm->setGeometry(QRect(area.topLeft(), aSize.isEmpty() ? area.size() : aSize));
    return ClientCashForm;
  };
}
