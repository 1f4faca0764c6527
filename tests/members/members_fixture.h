// The in-process server with the shop's parameters for the member tests,
// and small SQL helpers.
#pragma once
#include <gtest/gtest.h>
#include <QApplication>
#include <QSqlQuery>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "checkout/bill_session.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "tests/support/member_server_fixture.h"
#include "tests/support/modal_watch.h"
#include "tests/support/proxy_fixture.h"

inline QString Q(const char* a) { return QString::fromUtf8(a); }

// Runs a registry command; the caption of the modal window it opened (shown
// to aLook first, then closed), empty when none opened.
inline QString OpenedCaption(TModuleRegistry& aRegistry, const char* aCommand,
                             const std::function<void(QWidget*)>& aLook = {}) {
  return ModalTitle([&] { aRegistry.RunCommand(Q(aCommand), nullptr); }, aLook);
}

class MembersTest : public MemberServerTest {
 protected:
  void TearDown() override {
    MemberServerTest::TearDown();
    Sql(Q("DELETE FROM T_CLIENT WHERE F_ID LIKE 'MT%' OR F_ID LIKE 'LMT%'; DELETE FROM T_CLIENTSTATECHANGELOG;"
          "DELETE FROM T_CLIENTVISIT; DELETE FROM T_CARDMANGER; DELETE FROM T_MEMBERIMAGE;"
          "DELETE FROM T_DATAUPLOADLOG; DELETE FROM T_ExpenseCard WHERE F_CARDID LIKE 'MT%' OR F_CARDID LIKE 'LMT%';"
          "DELETE FROM T_RECEIVE WHERE F_ID LIKE 'MT%';"));
  }
  static void AddMember(const QString& aID, const QString& aName, const QString& aState = Q("正常"),
                        const QString& aMoney = Q("0"), const QString& aShop = Q("001")) {
    Sql(Q("INSERT INTO T_CLIENT (F_ID, F_NAME, F_STATE, F_CANCOSTMONEY, F_SHOPID, F_INTEGRAL, F_MOVETEL) "
          "VALUES ('%1', '%2', '%3', %4, '%5', 0, '1390000%1')")
            .arg(aID, aName, aState, aMoney, aShop));
  }
  TBillSession FBill;  // the open bill the windows work on
};

// A members suite run with every right on shop 001's list; both are given
// back after each test.
class MembersOf001Test : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    FRights = std::exchange(UserPopedom, QString(400, u'6'));
    FShops = std::exchange(DefaultShopList, Q("'001'"));
  }
  void TearDown() override {
    UserPopedom = FRights;
    DefaultShopList = FShops;
    MembersTest::TearDown();
  }
  QString FRights, FShops;
};
