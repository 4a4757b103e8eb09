#!/usr/bin/env bash
# The windows a cashier trips on first when the screen is small, at 1366×768 under Xvfb:
# 单据明细, 单据汇总, 单据查询 (inside the maximised main window, on a few example receipts),
# 学员资料 with the calendar of 入学日期 open, the file dialog of 恢复数据库 and the layout designer. With openbox installed
# the windows get their title bars. Usage: tools/windows_1366_xvfb.sh BUILD_DIR OUT_DIR
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
out="${2:?output folder}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
source="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/shots.sh" <<SHOTS
#!/usr/bin/env bash
if command -v openbox >/dev/null; then openbox 2>/dev/null & wm=\$!; sleep 1; fi
export SCHOOLRECEIPT_NOW="2026-12-12 09:00:00"
shot() {
  local data="$work/data-\$1"
  "$build/bin/schoolreceipt" --prepare-data-dir --data-dir "\$data" >/dev/null
  "$build/bin/window_screenshot" --window "\$1" --data-dir "\$data" --out "$out/\$2"
}
shot detail detail_1366.png
shot summary summary_1366.png
shot query query_1366.png
shot student-calendar student_calendar_1366.png
LANG=C LC_ALL=C shot restore-dialog file_dialog_zh.png # Chinese on a machine set to C too
"$build/bin/window_screenshot" --window designer --layout "$source/resources/Print_bak/Sample.fr3" --out "$out/designer_1366.png"
[ -n "\${wm:-}" ] && kill \$wm
exit 0
SHOTS
chmod +x "$work/shots.sh"
xvfb-run -a -s "-screen 0 1366x768x24" "$work/shots.sh"
ls "$out"/*_1366.png "$out"/file_dialog_zh.png
