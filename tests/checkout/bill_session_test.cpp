// The bill session: who is the current open bill, and what its change
// notices tell the windows that follow it.
#include <gtest/gtest.h>

#include <vector>

#include "checkout/bill_session.h"
#include "checkout/checkout_module.h"
#include "checkout/open_bill.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "tests/support/table_fill.h"

namespace {

// A data packet with the columns and rows given.
Variant Packet(std::initializer_list<TColumn> cols, std::initializer_list<std::vector<Variant>> rows) {
  // The data set only serves to build the packet: it ends with this function, and the caller loads
  // the returned packet into a set of its own.
  TClientDataSet ds;
  FillTable(&ds, cols, rows);
  return ds.Data();
}

TEST(BillSession, TheNewestSessionIsCurrentAndAPrintCopyNeverIs) {
  // Whatever is current before the test, null included, is kept for the last check, so the test
  // needs no empty start.
  TBillSession* before = CurrentBillSession();
  {
    TBillSession outer;
    EXPECT_EQ(CurrentBillSession(), &outer);
    {
      TBillSession inner;
      // The copy is built after inner, so if copies counted as sessions it would be the newest
      // here. It also ends first, and outer must still come back once both are gone.
      TBillSession copy(TBillSession::Copy);
      EXPECT_EQ(CurrentBillSession(), &inner);
    }
    // The one before comes back, not a dangling pointer.
    EXPECT_EQ(CurrentBillSession(), &outer);
  }
  EXPECT_EQ(CurrentBillSession(), before);
}

// The windows that start from no bill are offered the newest session, and
// the recharge only its reception's id: none while the bill has no row.
TEST(BillSession, TheCheckoutModuleOffersTheOpenBillAndItsReception) {
  TModuleRegistry registry;
  RegisterCheckoutModule(registry);
  const TOpenBill* open = registry.Find<TOpenBill>();
  const TOpenBillReception* reception = registry.Find<TOpenBillReception>();
  ASSERT_TRUE(open && open->Session && reception && reception->ReceptionID);
  // The bill is built after the module is registered, so Session has to look up the current bill
  // at the time of the call.
  TBillSession bill;
  EXPECT_EQ(open->Session(), &bill);
  EXPECT_EQ(reception->ReceptionID(), QString());
  const std::initializer_list<TColumn> cols = {{"F_ID", ftWideString},
                                               {"F_AMOUNT", ftInteger},
                                               {"F_MALEAMOUNT", ftInteger},
                                               {"F_FEMALEAMOUNT", ftInteger}};
  // Columns without a row must give the same empty id as a set that was never loaded; one row then
  // gives its F_ID, R1.
  bill.cdsReceive->SetData(Packet(cols, {}));
  EXPECT_EQ(reception->ReceptionID(), QString());
  bill.cdsReceive->SetData(Packet(cols, {{"R1", 1, 0, 0}}));
  EXPECT_EQ(reception->ReceptionID(), QStringLiteral("R1"));
}

TEST(BillSession, ChangesOfTheBillsRowsAndCursorMovesAreAnnouncedApart) {
  TBillSession bill;
  std::vector<TClientDataSet*> changed, scrolled;
  QObject::connect(&bill, &TBillSession::Changed, [&](TClientDataSet* ds) { changed.push_back(ds); });
  QObject::connect(&bill, &TBillSession::Scrolled, [&](TClientDataSet* ds) { scrolled.push_back(ds); });

  bill.cdsCheckOut->SetData(Packet({{"F_ID", ftWideString}, {"F_CONSUME", ftCurrency}}, {{"C1", Currency(100)}}));
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(changed.back(), bill.cdsCheckOut);

  bill.cdsConsume->SetData(Packet({{"F_ID", ftWideString}, {"F_GOODSID", ftWideString}, {"F_CANREBATE", ftInteger},
                                   {"F_ISPRESENT", ftInteger}, {"F_ISSTORAGE", ftInteger}, {"F_ISTIME", ftInteger},
                                   {"F_MINISTERID", ftWideString}, {"F_GoodsName", ftWideString}},
                                  {{"L1", "G1", 1, 0, 0, 0, "", "足浴"}, {"L2", "G2", 1, 0, 0, 0, "", "推拿"}}));
  // Loading the lines may have left notices here; without the clearing they would be taken for
  // notices of the cursor moves.
  changed.clear();
  bill.cdsConsume->First();
  // Two lines were loaded so that this step really moves, from L1 to L2.
  bill.cdsConsume->Next();
  EXPECT_TRUE(changed.empty()) << "a scroll is no change of the bill";
  ASSERT_FALSE(scrolled.empty());
  EXPECT_EQ(scrolled.back(), bill.cdsConsume);

  // changed is still empty here, so a notice found below comes from this edit of L2.
  bill.cdsConsume->Edit();
  bill.cdsConsume->FieldByName(QStringLiteral("F_GoodsName"))->SetAsString(QStringLiteral(u"采耳"));
  bill.cdsConsume->Post();
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(changed.back(), bill.cdsConsume);

  changed.clear();
  bill.cdsConsume->Close();
  // Closing must give exactly one notice, where the steps above only ask for at least one.
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed.front(), bill.cdsConsume);
}

}  // namespace
