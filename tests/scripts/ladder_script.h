// A tiered ladder commission script: 8 % up to 10000, 10 % up to 20000,
// 12 % above, capped by 最大提成; 2 % of the named clocks' takings besides.
#pragma once

inline const char* const LadderScript =
    "var yj, dz, tc, cap: Currency;\n"
    "function Val(const aName: String): Currency;\n"
    "begin\n"
    "  if cds.Locate('F_FIELDDISPLAYNAME', aName, []) then Result := cds.FieldByName('F_VALUEDEC').AsCurrency\n"
    "  else Result := 0;\n"
    "end;\n"
    "procedure Put(const aName: String; aValue: Currency);\n"
    "begin\n"
    "  if cds.Locate('F_FIELDDISPLAYNAME', aName, []) then begin\n"
    "    cds.Edit; cds.FieldByName('F_VALUEDEC').AsCurrency := aValue; cds.Post;\n"
    "  end;\n"
    "end;\n"
    "begin\n"
    "  yj := Val('业绩'); dz := Val('点钟业绩'); cap := Val('最大提成');\n"
    "  if yj > 20000 then tc := yj * 0.12 else if yj > 10000 then tc := yj * 0.1 else tc := yj * 0.08;\n"
    "  if (cap > 0) and (tc > cap) then tc := cap;\n"
    "  Put('阶梯点钟提成', dz * 0.02);\n"
    "  Put('阶梯总提成', tc + dz * 0.02);\n"
    "end.";
