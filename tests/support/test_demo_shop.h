// InitDemoShop for a test server's database as its fixture made it: the
// demo shop (three months of history, about a second and a half under the
// sanitizers) is made once in a process and copied into the SQLite
// databases of the suites that follow within half a minute (its times
// stay near the clock). Other databases get InitDemoShop itself.
#pragma once
#include "appserver/program/demo_shop.h"

class TAppServerFixture;

TDemoShopResult InitTestDemoShop(TAppServerFixture& server, const TDemoPasswords& passwords);
