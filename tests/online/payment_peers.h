// The two payment carriers of the online tests, set up for workstation
// CPU-1 of shop 001: the aggregator's terminal activated and checked in
// through its peer (the server's terminal tables emptied first), and the
// shop's own gateway with terminal T9 in use.
#pragma once
#include <gtest/gtest.h>

#include "appserver/database.h"
#include "foundation/system_parameter.h"
#include "pay/orders/shouqianba_api.h"
#include "pay/orders/wexo_pay_rule.h"
#include "pay/shouqianba_terminal.h"
#include "tests/support/shouqianba_peer.h"
#include "tests/support/wexo_pay_peer.h"

inline void UseAggregatorPeer(TShouQianBaPeer& aPeer, TDatabase& aDb) {
  ShopParameter.ShouQianBaVendor_sn = QStringLiteral("vendor-1");
  ShopParameter.ShouQianBaVendor_key = QStringLiteral("vkey-1");
  ShopParameter.ShouQianBaCode = QStringLiteral("code-1");
  TShouQianBaApi::SetApiBase(aPeer.BaseUrl());
  aDb.Exec(QStringLiteral("DELETE FROM T_SHOUQIANBA_TERMINAL"));
  aDb.Exec(QStringLiteral("DELETE FROM T_SHOUQIANBACOMPUTERLIST"));
  aDb.Exec(QStringLiteral("DELETE FROM T_SHOUQIANBACOMPUTERCHECKIN"));
  RunShouQianBaStartUp(QStringLiteral("001"), QStringLiteral("CPU-1"));
  ASSERT_FALSE(ShouQianBaTerminalSn.isEmpty());
}

inline void UseGatewayPeer(TWexoPayPeer& aPeer) {
  aPeer.AddTerminal(QStringLiteral("T9"), QStringLiteral("act-9"));
  ShopParameter.WexoPayBaseURI = TWexoPayRule::Encry(aPeer.BaseUrl());
  TWexoPayRule::WexoPayCheckIsUse(QStringLiteral("1"));
  TWexoPayRule::WexoPayTerminalSn(QStringLiteral("T9"));
  TWexoPayRule::WexoPayTerminalKey(QStringLiteral("act-9"));
}
