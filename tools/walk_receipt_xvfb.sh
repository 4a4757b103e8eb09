#!/usr/bin/env bash
# A cashier's walk through the real program under Xvfb: log in, enter an itemised receipt of
# three lines, save it, open its print preview. Leaves screenshots in OUT and the receipt in
# the data folder. Needs xdotool and imagemagick (developer tools, not installed by the
# project's scripts). Usage: tools/walk_receipt_xvfb.sh BUILD_DIR OUT_DIR
set -euo pipefail
build="${1:?build folder}"
out="${2:?output folder}"
data="$(mktemp -d)"
mkdir -p "$out"
"$build/bin/schoolreceipt" --prepare-data-dir --data-dir "$data" >/dev/null

cat > "$data/walk.sh" <<WALK
#!/usr/bin/env bash
export SCHOOLRECEIPT_NOW="2017-04-12 09:00:00"
"$build/bin/schoolreceipt" --data-dir "$data" &
pid=\$!
sleep 3; import -window root "$out/walk_login.png"
xdotool key Return; sleep 2            # the remembered administrator
xdotool key Escape; sleep 3            # 下次再说 on the company prompt
xdotool mousemove 200 176 click 1; sleep 0.5
xdotool type --delay 50 "LiLei"; sleep 1
xdotool key Escape; sleep 0.5; xdotool mousemove 900 500 click 1; sleep 0.5
row=286
for line in "A01 XueFei 1 300" "A02 ShuFei 2 25" "A03 CanFei 3 10.5"; do
  set -- \$line
  xdotool mousemove 75 \$row click 1; sleep 0.4; xdotool type --delay 40 "\$1"; xdotool key Escape; sleep 0.3
  xdotool mousemove 195 \$row click 1; sleep 0.4; xdotool type --delay 40 "\$2"; sleep 0.3
  xdotool mousemove 440 \$row click 1; sleep 0.4; xdotool key ctrl+a; xdotool type --delay 40 "\$3"; sleep 0.3
  xdotool mousemove 510 \$row click 1; sleep 0.4; xdotool key ctrl+a; xdotool type --delay 40 "\$4"; sleep 0.3
  xdotool mousemove 700 \$row click 1; sleep 0.4
  row=\$((row+22))
done
xdotool mousemove 1190 721 click 1; sleep 2      # 保存新增
import -window root "$out/walk_saved.png"
xdotool mousemove 1305 721 click 1; sleep 3      # 打印预览
import -window root "$out/walk_preview.png"
kill \$pid
WALK
chmod +x "$data/walk.sh"
xvfb-run -a -s "-screen 0 1366x768x24" "$data/walk.sh"
sqlite3 "$data/velmodata18.0.mdb" "select billcode, companyname, totalamt, cnamt from ss_sale"
