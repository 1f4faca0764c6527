var yj, tc: Currency; i: Integer; s: String;
function Rate(x: Currency): Double;
begin
  if x > 100 then Result := 0.1 else Result := 0.05;
end;
begin
  cds.First;
  while not cds.Eof do begin
    if cds.FieldByName('F_NAME').AsString = '业绩' then yj := cds.FieldByName('F_VALUEDEC').AsCurrency;
    cds.Next;
  end;
  tc := yj * Rate(yj);
  if cds.Locate('F_NAME', '阶梯提成', []) then begin
    cds.Edit; cds.FieldByName('F_VALUEDEC').AsCurrency := tc; cds.Post;
  end;
  for i := 1 to 3 do s := s + IntToStr(i) + #13#10;
  case i of 1..2: s := 'a'; else s := Format('%d %s', [i, s]); end;
  try i := i div (i - i); except FResult := s; end;
end.
