program T;
const N = 3; Name = '张';
type TR = record a: Integer; b: array[1..N] of String; end;
var r: TR; v: Variant; d: TDateTime; w: Word; c: Char; x: Double;
procedure P(var q: TR; const k: Integer); begin q.b[k] := Name; Inc(q.a, k); end;
begin
  P(r, 2); v := r.a * 1.5; d := IncMonth(EncodeDate(2024, 1, 31), 1);
  DecodeDate(d, w, w, w); c := 'x'; x := MonthsBetween(d, Now);
  if (c in ['a'..'z']) and (DaysBetween(d, d) = 1) then FResult := r.b[2] + DateToStr(d) + FloatToStr(x);
  repeat Dec(w) until w < 10;
end.
