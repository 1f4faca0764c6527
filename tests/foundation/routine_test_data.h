// Datasets, modules and times for the tests of the shared business layer.
#pragma once
#include <QString>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "tests/support/table_fill.h"

inline TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return TDateTime::EncodeDateTime(y, mo, d, h, mi, s);
}

// Both shared dataset modules, installed as the process-wide ones while
// the object lives.
struct TInstalledModules {
  TInstalledModules() {
    BaseDSSM = &Base;
    CdsDSSM = &Cds;
  }
  ~TInstalledModules() {
    CdsDSSM = nullptr;
    BaseDSSM = nullptr;
  }
  TInstalledModules(const TInstalledModules&) = delete;
  TInstalledModules& operator=(const TInstalledModules&) = delete;
  TBaseDSSM Base;
  TCdsDSSM Cds;
};
