/*
 * Assembles the save packets for the different operations on a member's recharges. All builders
 * draw on the same set of datasets and differ in which tables they include, under which names and
 * in which order. They only choose and name the datasets; BuildSaveAllPacket makes the packet. A
 * dataset that a builder does not list is not sent by it, even if it holds changes.
 */
#include "proxies/members/recharge_packets.h"

#include "proxies/members/save_all_packet.h"

namespace {
// Swaps a dataset for a null pointer when its condition is off, so the entry stays in the list but
// adds no row.
const TClientDataSet* when(bool on, const TClientDataSet* ds) { return on ? ds : nullptr; }
}  // namespace

Variant NewRechargePacket(const TRechargeDataSets& d, bool isDataUpLoad) {
  // The widest set for a recharge, with the counted items, technicians and arrears beside the
  // money. The upload log is the only table that depends on a setting.
  return BuildSaveAllPacket({{QStringLiteral("T_SUPPLEMENT"), d.Supplement},
                             {QStringLiteral("T_SUPPLEMENTPAYMENT"), d.Payment},
                             {QStringLiteral("T_CLIENT"), d.Client},
                             {QStringLiteral("T_SUPPLEMENTBYTIME"), d.SupplementByTime},
                             {QStringLiteral("T_MEMBERBYTIME"), d.MemberByTime},
                             {QStringLiteral("T_DATAUPLOADLOG"), when(isDataUpLoad, d.DataUpLoadLog)},
                             {QStringLiteral("T_SUPPLEMENTWORKER"), d.SupplementWorker},
                             {QStringLiteral("T_ARREARAGE"), d.Arrearage},
                             {QStringLiteral("T_MONEYLOG"), d.MoneyLog}});
}

Variant CardReturnPacket(const TRechargeDataSets& d) {
  // No counted items, technicians or arrears travel here, so changes to those datasets must be
  // saved in another way.
  return BuildSaveAllPacket({{QStringLiteral("T_SUPPLEMENT"), d.Supplement},
                             {QStringLiteral("T_SUPPLEMENTPAYMENT"), d.Payment},
                             {QStringLiteral("T_CLIENT"), d.Client},
                             {QStringLiteral("T_MONEYLOG"), d.MoneyLog}});
}

Variant RechargeCorrectionPacket(const TRechargeDataSets& d) {
  // T_CLIENT and T_MONEYLOG are absent, so a correction made through this packet changes neither
  // the member's row nor the money log.
  return BuildSaveAllPacket({{QStringLiteral("T_SUPPLEMENT"), d.Supplement},
                             {QStringLiteral("T_SUPPLEMENTPAYMENT"), d.Payment},
                             {QStringLiteral("T_SUPPLEMENTWORKER"), d.SupplementWorker}});
}

Variant RechargeReversalPacket(const TRechargeDataSets& d, bool isDataUpLoad) {
  // Three datasets go out under names ending in "1" and stand ahead of the recharge itself. They
  // are the same datasets that NewRechargePacket sends under the plain names, so the name alone
  // tells the two uses apart. Keep the suffixes and the leading position when changing this list.
  return BuildSaveAllPacket({{QStringLiteral("T_SUPPLEMENTBYTIME1"), d.SupplementByTime},
                             {QStringLiteral("T_SUPPLEMENTWORKER1"), d.SupplementWorker},
                             {QStringLiteral("T_ARREARAGE1"), d.Arrearage},
                             {QStringLiteral("T_SUPPLEMENT"), d.Supplement},
                             {QStringLiteral("T_SUPPLEMENTPAYMENT"), d.Payment},
                             {QStringLiteral("T_CLIENT"), d.Client},
                             {QStringLiteral("T_MEMBERBYTIME"), d.MemberByTime},
                             {QStringLiteral("T_DATAUPLOADLOG"), when(isDataUpLoad, d.DataUpLoadLog)},
                             {QStringLiteral("T_MONEYLOG"), d.MoneyLog}});
}

Variant BatchMemberRechargePacket(const TRechargeDataSets& d) {
  // The money log comes first and the payments last, unlike in the other packets. Technicians,
  // arrears and the upload log are not part of a batch, and there is no upload switch to pass.
  return BuildSaveAllPacket({{QStringLiteral("T_MONEYLOG"), d.MoneyLog},
                             {QStringLiteral("T_SUPPLEMENT"), d.Supplement},
                             {QStringLiteral("T_CLIENT"), d.Client},
                             {QStringLiteral("T_SUPPLEMENTBYTIME"), d.SupplementByTime},
                             {QStringLiteral("T_MEMBERBYTIME"), d.MemberByTime},
                             {QStringLiteral("T_SUPPLEMENTPAYMENT"), d.Payment}});
}
