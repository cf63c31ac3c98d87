#!/bin/sh
# Builds the benchmarks and the office generator, makes the office database once (kept at
# $TOVARIX_BENCH_DB, by default build/bench-office.fdb; delete it to make a new one), runs the
# benchmarks and prints the table of ratios: name, the program's time, the plain equivalent's,
# the ratio and the goal. The raw figures stay in build/bench-results.json.
#
#   scripts/bench.sh                    every benchmark
#   scripts/bench.sh 'ListWalk|StartUp' those whose names match (Google Benchmark's filter)
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tovarix_bench tovarix_genoffice
db="${TOVARIX_BENCH_DB:-$PWD/build/bench-office.fdb}"
if [ ! -f "$db" ]; then
  ./build/tovarix_genoffice --output "$db"
fi
out="$PWD/build/bench-results.json"
TOVARIX_BENCH_DB="$db" ./build/bench/tovarix_bench --benchmark_filter="${1:-.}" \
  --benchmark_out="$out" --benchmark_out_format=json >&2
python3 - "$out" <<'EOF'
import json, re, sys

# goals: (pattern of the benchmark's name, what is compared, limit, text)
GOALS = [
    (r"ListWalk", "ratio_isql", 1.1, "<= 1.1x isql"),
    (r"Navigate|PageSwitch", "program_ms", 20.0, "< 20 ms"),
    (r"StartUp", "extra_ms", 100.0, "<= +100 ms"),
    (r"SaveLines/300/", "ratio_wall", 0.5, "<= 0.5x isql (elapsed)"),
]
PROGRAM = ["program_ms", "files_ms", "report_ms", "import_ms", "reader_ms"]
PLAIN = ["plain_ms", "bare_ms", "isql_ms", "isql_cte_ms", "direct_ms", "plain_inline_ms"]

def first(c, keys):
    for k in keys:
        if k in c:
            return c[k]
    return None

def ms(v):
    if v is None:
        return "-"
    return "%.3f" % v if v < 1 else "%.2f" % v if v < 10 else "%.0f" % v

data = json.load(open(sys.argv[1]))
rows = [("benchmark", "program ms", "plain ms", "ratio", "isql / elapsed ratio", "goal", "met")]
for b in data["benchmarks"]:
    if b.get("run_type") == "aggregate":
        continue
    name = re.sub(r"/iterations:\d+", "", b["name"]) + ((" " + b["label"]) if b.get("label") else "")
    program = first(b, PROGRAM)
    if program is None:
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        program = b["real_time"] * scale
    plain = first(b, PLAIN)
    ratio = b.get("ratio")
    goal, met = "-", "-"
    for pattern, key, limit, text in GOALS:
        if re.search(pattern, b["name"]) and key in b:
            goal, met = text, ("yes" if b[key] <= limit else "no")
            break
    rows.append((name, ms(program), ms(plain), "-" if ratio is None else "%.2f" % ratio,
                 "%.2f" % b["ratio_isql"] if "ratio_isql" in b else "%.2f" % b["ratio_wall"] if "ratio_wall" in b else "-",
                 goal, met))
widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
for n, r in enumerate(rows):
    print("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")
    if n == 0:
        print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
EOF
