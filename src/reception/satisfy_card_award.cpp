/*
 * Turns a scanned satisfaction code into one of two results: a commission stored against the
 * consume-worker record, or the shop's satisfaction item appended to the bill through the cashier.
 * HandleCode decodes the text, and GetDateByTwoCode picks the route from the shop parameter and
 * the card's statistic flag. Results go through Log into a daily text file, which ReadLog splits
 * back into columns, while OnLog hands the same line to a listener. Load fills the two data sets
 * on its own path, and the award route borrows cdsGoods for an item name in one log message.
 */
#include "reception/satisfy_card_award.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "platform/field.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/satisfy_card_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "reception/cashier_host.h"
#include "serverlink/wexo_service.h"

TSatisfyCardAward::TSatisfyCardAward() = default;

bool TSatisfyCardAward::HandleCode(const QString& aText) {
  const TI2CodeData data = TWexoService::I2CodeToData(aText);
  if (data.Command != QStringLiteral("SatisfyCard")) return false;
  const TSatisfyCard card = TWexoService::DecSatisfyCardBy2Code(data);
  GetDateByTwoCode(card.ConsumeWorkerID, card.WorkerID, card.IsStatisticCard);
  return true;
}

void TSatisfyCardAward::Log(const QString& aConsumeWorkerID, const QString& aWorker, const QString& aText) {
  WriteLog(QStringLiteral(u"提成编号:") + aConsumeWorkerID + QStringLiteral(u";工号:") + aWorker + aText);
}

void TSatisfyCardAward::GetDateByTwoCode(const QString& aConsumeWorkerID, const QString& aWorker,
                                         bool aIsStatisticCard) {
  // Both conditions must hold for the bill route. A type of 0 with any card, or another type with
  // a card that is not statistic, falls through to the commission route below.
  if (ShopParameter.SatisfyCardType != 0 && aIsStatisticCard) {
    AddConsumeIntoCash(aConsumeWorkerID, aWorker, false);
    return;
  }
  const QString archive = GetWorkerArchivesID(aWorker);
  const QString satisfyGoods = ShopParameter.SatisfyCardGoodsID;
  // A technician who already has the satisfaction item on this consume record gets no commission
  // on top of it.
  if (TReceiveRuleClient().CheckIsAddSatisfyCardGoodsID(aConsumeWorkerID, archive, satisfyGoods)) {
    Log(aConsumeWorkerID, aWorker, QStringLiteral(u";已经存在非常满意提成"));
    return;
  }
  QString goods;
  // Besides the yes or no, this call fills goods, the item ID by which the commission amount is
  // looked up next.
  if (!TWorkerRuleClient().CheckByTwoCode(aConsumeWorkerID, archive, goods)) {
    Log(aConsumeWorkerID, aWorker, QStringLiteral(u";数据库视图中不存在!"));
    return;
  }
  TSatisfyCardRuleClient cards;
  Currency money;
  if (!cards.CheckByGoodID(goods, money)) {
    // The message needs the item's name, so it is written only when Load has filled cdsGoods and
    // the item is among its rows. No commission is stored in either case.
    if (cdsGoods.Active() && cdsGoods.Locate(QStringLiteral("F_ID"), Variant(goods)))
      Log(aConsumeWorkerID, aWorker,
          QStringLiteral(u";项目:") + cdsGoods.FieldByName(QStringLiteral("F_NAME"))->AsString() +
              QStringLiteral(u"不是满意卡提成项目!"));
    return;
  }
  QString message;
  // An existing record is updated and the method ends there, so a repeated scan does not reach the
  // insert below.
  if (cards.CheckByConsumeWorkerID(aConsumeWorkerID)) {
    if (cards.UpdateWorkerSatisfied(aConsumeWorkerID, money, message))
      Log(aConsumeWorkerID, aWorker, QStringLiteral(u";员工满意提成更新成功!"));
    else
      Log(aConsumeWorkerID, aWorker, QStringLiteral(u";员工满意提成更新失败:") + message);
    return;
  }
  if (cards.InsertIntoWorkerSatisfied(aConsumeWorkerID, money, message))
    Log(aConsumeWorkerID, aWorker, QStringLiteral(u";员工满意提成展示成功!"));
  else
    Log(aConsumeWorkerID, aWorker, QStringLiteral(u";保存出错:") + message);
}

QString TSatisfyCardAward::GetHeadShipIdByWorkerID(const QString& aArchivesID) {
  return GetWorkerHeadshipID(aArchivesID);
}

// All refusals come before the first change to the cashier's bill, so a refused card leaves that
// bill as it was.
void TSatisfyCardAward::AddConsumeIntoCash(const QString& aConsumeWorkerID, const QString& aWorkerID, bool aIsNamed) {
  const QString archive = GetWorkerArchivesID(aWorkerID);
  const QString headship = GetHeadShipIdByWorkerID(archive);
  const QString goods = ShopParameter.SatisfyCardGoodsID;
  if (goods.isEmpty()) {
    Log(aConsumeWorkerID, aWorkerID, QStringLiteral(u";新增满意项目出错: 满意项目未设置"));
    return;
  }
  if (headship.isEmpty()) return;
  TReceiveRuleClient receive;
  const QString bill = receive.GetReceiveIDByConsumeWorkerID(CurrentShopID, aConsumeWorkerID);
  if (bill.isEmpty()) {
    Log(aConsumeWorkerID, aWorkerID, QStringLiteral(u";新增满意项目出错: 未找到接待单号"));
    return;
  }
  if (receive.CheckIsAddSatisfyCardGoodsID(aConsumeWorkerID, archive, goods)) {
    Log(aConsumeWorkerID, aWorkerID, QStringLiteral(u";新增满意项目出错: 满意项目已经存在"));
    return;
  }
  TCashierHost* cashier = FindService<TCashierHost>();
  // A bill the cashier is working on keeps its unsaved changes: the card is
  // refused, to be scanned again.
  if (!cashier || cashier->HasUnsavedBill()) {
    Log(aConsumeWorkerID, aWorkerID, QStringLiteral(u";新增满意项目出错: 数据保存异常，请重新刷卡"));
    return;
  }
  // The order matters: the bill is selected, the item is appended to it, and only a true result
  // from SaveBill is logged as success.
  cashier->SetReceiveID(bill);
  cashier->AppendConsume(goods, true, archive, headship, aIsNamed, false, false, aConsumeWorkerID);
  if (cashier->SaveBill())
    Log(aConsumeWorkerID, aWorkerID, QStringLiteral(u";新增满意项目成功"));
  else
    Log(aConsumeWorkerID, aWorkerID, QStringLiteral(u";新增满意项目出错: 数据保存异常，请重新刷卡"));
}

void TSatisfyCardAward::Load(const QString& aStart, const QString& aEnd, const QString& aShops, bool aAllOperators) {
  cdsGoods.Close();
  cdsGoods.SetData(TGoodsRuleClient().GetVByIsSale(aShops, false));
  // Blank bounds become the years 1900 and 3000, so a blank start with an end of 2024-05-01
  // 00:00:00 covers everything up to that moment.
  QString start = aStart.trimmed().isEmpty() ? QStringLiteral("1900-01-01 00:00:00") : aStart;
  QString end = aEnd.trimmed().isEmpty() ? QStringLiteral("3000-01-01 00:00:00") : aEnd;
  // This compares text, not dates. It gives the time order because year-first, zero-padded values
  // sort alike both ways: "2024-05-10" comes after "2024-05-09".
  if (start > end) std::swap(start, end);
  cdsSatisfy.Close();
  cdsSatisfy.SetData(TWorkerRuleClient().GetConsumeWorker(start, end, aShops, aAllOperators ? QString() : LoginUserName));
  // Rows with a zero commission stay in the data set and are only hidden by the filter.
  cdsSatisfy.SetFilter(QStringLiteral("F_SATISFIEDMONEY <> 0"));
  cdsSatisfy.SetFiltered(true);
}

QString TSatisfyCardAward::LogFileName() const {
  const QString name = QStringLiteral("Satisfy ") + Now().toQDateTime().date().toString(DateFormat) + QStringLiteral(".Log");
  // A slash would act as a folder separator: with yyyy/M/d the name would be "Satisfy
  // 2024/5/1.Log", a file inside folders. The empty result tells WriteLog and ReadLog to stop.
  if (name.contains(u'/')) return QString();
  return WexoAppPath() + QStringLiteral("LocalData/") + name;
}

bool TSatisfyCardAward::WriteLog(const QString& aMessage) {
  const QString file = LogFileName();
  if (file.isEmpty()) {
    AppInfo(QStringLiteral(u"本机日期格式需要设置,日志写入失败!"));
    return false;
  }
  // Opening for append creates a missing file but not a missing folder, so the folder is made
  // first.
  QDir().mkpath(WexoAppPath() + QStringLiteral("LocalData"));
  const QString time = Now().toQDateTime().time().toString(QString::fromUtf16(TDateTime::ShortTimeFormat));
  QFile f(file);
  if (f.open(QIODevice::Append | QIODevice::Text)) {
    QTextStream out(&f);
    out << time << u'|' << aMessage << u'\n';
    out.flush();
  }
  if (OnLog) OnLog(time, aMessage);
  return true;
}

std::vector<TSatisfyLogLine> TSatisfyCardAward::ReadLog() const {
  std::vector<TSatisfyLogLine> lines;
  const QString file = LogFileName();
  QFile f(file);
  if (file.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) return lines;
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.isEmpty()) continue;
    // "10:05|text" gives the time "10:05" and one column, and further bars in the message give
    // further columns. A line without a bar still yields one part, so takeFirst has something to
    // take.
    QStringList parts = line.split(u'|');
    TSatisfyLogLine l;
    l.Time = parts.takeFirst();
    l.Columns = parts;
    lines.push_back(l);
  }
  return lines;
}
