#include "rotation/dispatch/change_worker_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/app_message_box.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "reception/reception_messages.h"
#include "roomboard/room_board_form.h"
#include "rotation/dispatch/change_worker_rules.h"
#include "rotation/dispatch/dispatch_data.h"
#include "rotation/dispatch/dispatch_rules.h"
#include "rotation/dispatch/dispatch_save.h"
#include "serverlink/cds_dssm.h"

using namespace DispatchData;

TChangeWorkerForm::TChangeWorkerForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("ChangeWorkerForm"));
  setWindowTitle(QStringLiteral(u"换员工"));
  auto* form = new QFormLayout(this);
  edtReturnWorkerID = new QLineEdit(this);
  edtReplaceWorkerID = new QComboBox(this);
  edtReplaceWorkerID->setEditable(true);
  // A typed job number does not join the three words of the drop-down.
  edtReplaceWorkerID->setInsertPolicy(QComboBox::NoInsert);
  edtReplaceWorkerID->addItems({Dispatch::Male, Dispatch::Female, Dispatch::AnySex});
  edtReplaceWorkerID->setCurrentIndex(-1);
  form->addRow(QStringLiteral(u"退钟员工"), edtReturnWorkerID);
  form->addRow(QStringLiteral(u"上钟员工"), edtReplaceWorkerID);
  FHeadShipBox = new QWidget(this);
  new QGridLayout(FHeadShipBox);
  rgHeadShipByChangeWorker = new QButtonGroup(this);
  form->addRow(QStringLiteral(u"职务"), FHeadShipBox);
  auto* sexes = new QWidget(this);
  auto* sexRow = new QHBoxLayout(sexes);
  rgWorkerByChangeWorker = new QButtonGroup(this);
  for (const QString& s : {Dispatch::Female, Dispatch::Male, Dispatch::AnySex}) {
    auto* b = new QRadioButton(s, sexes);
    rgWorkerByChangeWorker->addButton(b);
    sexRow->addWidget(b);
  }
  form->addRow(QStringLiteral(u"性别"), sexes);
  cbReplaceWorkerIsNamed = new QCheckBox(QStringLiteral(u"指定"), this);
  cbPunish = new QCheckBox(QStringLiteral(u"罚钟"), this);
  form->addRow(cbReplaceWorkerIsNamed, cbPunish);
  lblChangeWorkerList = new QLabel(QStringLiteral(u"退钟记录 "), this);
  form->addRow(lblChangeWorkerList);
  bbtnChangeWorkerOk = new QPushButton(QStringLiteral(u"确认(&O)"), this);
  bbtnChangeWorkerCannel = new QPushButton(QStringLiteral(u"取消(&Q)"), this);
  form->addRow(bbtnChangeWorkerOk, bbtnChangeWorkerCannel);
  connect(rgWorkerByChangeWorker, &QButtonGroup::buttonClicked, this,
          [this](QAbstractButton* b) { SelectReplaceWorker(b->text()); });
  connect(bbtnChangeWorkerOk, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(bbtnChangeWorkerCannel, &QPushButton::clicked, this, [this] { reject(); });
  SetEnterMovesOn();
}

TChangeWorkerForm::~TChangeWorkerForm() = default;

void TChangeWorkerForm::Prepare(TRoomBoardForm* board, const QString& returnJob, const QString& headShipID) {
  FBoard = board;
  TChangeWorkerSources s;
  if (board) {
    TRoomBoardData& d = board->Data();
    s.Consume = d.cdsVConsumeStateTmp.get();
    s.FixedQueue = d.cdsVWorkerQueueClone.get();
    s.DynamicQueue = d.cdsWorkerQueueByDynamic.get();
    s.Unfinished = d.cdsWQSTATISTICSNOTFINISHED.get();
    s.Selection = d.cdsSelectWorker.get();
    s.ShopID = board->FCurShopId;
  }
  if (CdsDSSM) {
    s.Workers = CdsDSSM->cdsWorkerNameList();
    s.Goods = CdsDSSM->cdsVGoods();
  }
  s.Dynamic = ShopParameter.WorkerQueueType == 1;
  s.ByLevel = ShopParameter.IsWorkerQueueByLevel;
  FRules = std::make_unique<TChangeWorker>(s);

  for (QAbstractButton* b : rgHeadShipByChangeWorker->buttons()) {
    rgHeadShipByChangeWorker->removeButton(b);
    delete b;
  }
  TClientDataSet headShips;
  try {
    LoadQueueHeadShips(headShips);
  } catch (const std::exception&) {
  }
  auto* grid = static_cast<QGridLayout*>(FHeadShipBox->layout());
  int i = 0;
  if (IsOpen(&headShips))
    for (headShips.First(); !headShips.Eof(); headShips.Next(), ++i) {
      auto* b = new QRadioButton(Text(&headShips, QStringLiteral("F_NAME")), FHeadShipBox);
      b->setProperty("headShipID", Text(&headShips, QStringLiteral("F_ID")));
      rgHeadShipByChangeWorker->addButton(b);
      grid->addWidget(b, i / 4, i % 4);
      if (Text(&headShips, QStringLiteral("F_ID")) == headShipID) b->setChecked(true);
    }
  rgWorkerByChangeWorker->setExclusive(false);
  for (QAbstractButton* b : rgWorkerByChangeWorker->buttons()) b->setChecked(false);
  rgWorkerByChangeWorker->setExclusive(true);
  edtReturnWorkerID->setText(returnJob);
  edtReplaceWorkerID->setCurrentText(QString());
  lblChangeWorkerList->setText(QStringLiteral(u"退钟记录 "));
}

QString TChangeWorkerForm::HeadShipID() const {
  QAbstractButton* b = rgHeadShipByChangeWorker->checkedButton();
  return b ? b->property("headShipID").toString() : QString();
}

void TChangeWorkerForm::SelectReplaceWorker(const QString& sex) {
  if (!FRules) return;
  const TChangeSuggestion s = FRules->SelectReplaceWorker(edtReturnWorkerID->text().trimmed(), HeadShipID(), sex);
  lblChangeWorkerList->setText(QStringLiteral(u"退钟记录 ") + s.ReturnRecord);
  edtReplaceWorkerID->setCurrentText(s.Replacement);
  if (FBoard) FBoard->RedrawRoomList();
}

bool TChangeWorkerForm::Confirm() {
  const QString returned = edtReturnWorkerID->text().trimmed(), replace = edtReplaceWorkerID->currentText().trimmed();
  if (returned.isEmpty()) {
    ReceptionInfo(QStringLiteral(u"请您输入退钟员工！"));
    edtReturnWorkerID->clear();
    edtReturnWorkerID->setFocus();
    return false;
  }
  if (replace.isEmpty()) {
    ReceptionInfo(QStringLiteral(u"请您输入上钟员工！"));
    edtReplaceWorkerID->setCurrentText(QString());
    edtReplaceWorkerID->setFocus();
    return false;
  }
  if (AppMessageBox(QStringLiteral(u"您是否确认退钟员工为[") + returned + QStringLiteral(u"]上钟员工为[") + replace +
                        QStringLiteral(u"]?"),
                    AppCaption, MB::YESNO | MB::ICONWARNING) != ID::YES)
    return false;
  // No job title chosen: the change still goes, without a prior clock.
  TChangeRequest rq{returned, replace, HeadShipID(), cbReplaceWorkerIsNamed->isChecked(), cbPunish->isChecked()};
  if (!FRules || !FRules->ExecuteChangeWorker(rq)) return false;
  if (FBoard) FBoard->LoadDataSource();
  accept();
  return true;
}
