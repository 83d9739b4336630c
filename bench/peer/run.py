#!/usr/bin/env python3
"""Side-by-side run of the engine against the peer engine on the same workloads.

Each workload is a scene of the peer project in bench/peer/godot (workloads/*.gd) and a twin
Google Benchmark row of ours; both sides run one 0.02 s physics step per frame. The rounds are
interleaved (peer, ours, next workload, ...), every process pinned to the same core, and the
figure is the ratio peer / ours per round, of which the median is reported: the machine is
shared, so absolute times move with its load while the ratios hold.

Prints a table of microseconds per frame for both sides and writes it to BUILD/bench-peer.json.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys

PEER = "godot3-server"
PEER_PACKAGE = "godot3-server"
HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.join(HERE, "godot")

# (name, peer workload, count, our bench binary, our row)
WORKLOADS = [
    ("objects with a per-frame script", "nodes", 10000, "bench_peer_twins", "BM_PeerTwin_Nodes/10000"),
    ("repeating timers at 0.1 s", "timers", 1000, "bench_peer_twins", "BM_PeerTwin_Timers/1000"),
    ("routines waiting 0.1 s", "routines", 1000, "bench_peer_twins", "BM_PeerTwin_Routines/1000"),
    ("trigger spheres + 100 moving kinematic bodies", "triggers", 1000, "bench_physics",
     "BM_PeerTwin_Triggers/1000"),
    ("trigger spheres + 100 moving kinematic bodies + 1,000 ray casts at the bodies", "rays", 1000, "bench_physics",
     "BM_PeerTwin_TriggersAndRays/1000"),
]


def ensure_peer():
    if shutil.which(PEER):
        return
    print(f"bench-peer: {PEER} is missing; installing the Debian package {PEER_PACKAGE}", flush=True)
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    if subprocess.call(sudo + ["apt-get", "install", "-y", PEER_PACKAGE], env=env) != 0:
        subprocess.check_call(sudo + ["apt-get", "update"], env=env)
        subprocess.check_call(sudo + ["apt-get", "install", "-y", PEER_PACKAGE], env=env)
    if not shutil.which(PEER):
        sys.exit(f"bench-peer: {PEER} is still missing after installing {PEER_PACKAGE}")


def pinned(cpu, command):
    if cpu is None or not shutil.which("taskset"):
        return command
    return ["taskset", "-c", str(cpu)] + command


def run_peer(cpu, workload, count):
    command = pinned(cpu, [PEER, "--path", PROJECT, "--fixed-fps", "50", f"--workload={workload}",
                           f"--count={count}"])
    out = subprocess.run(command, capture_output=True, text=True, timeout=600)
    for line in out.stdout.splitlines():
        if line.startswith("PEER_FRAME_US "):
            fields = line.split()
            return float(fields[1]), " ".join(fields[4:])
    sys.exit(f"bench-peer: the peer printed no timing for {workload}:\n{out.stdout}\n{out.stderr}")


def run_ours(cpu, build_dir, binary, row):
    command = pinned(cpu, [os.path.join(build_dir, "bin", binary), f"--benchmark_filter=^{row}$",
                           "--benchmark_format=json", "--benchmark_min_time=1"])
    out = subprocess.run(command, capture_output=True, text=True, timeout=600, check=True)
    bench = json.loads(out.stdout)["benchmarks"]
    if not bench:
        sys.exit(f"bench-peer: {binary} has no row {row}")
    b = bench[0]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
    counters = {k: v for k, v in b.items() if k not in (
        "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
        "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit")}
    return b["real_time"] * scale, counters


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default="build")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--cpu", type=int, default=os.cpu_count() - 1,
                        help="the core every run is pinned to (-1: not pinned)")
    parser.add_argument("--only", help="run only the workloads whose peer name contains this")
    args = parser.parse_args()
    cpu = None if args.cpu < 0 else args.cpu
    ensure_peer()
    version = subprocess.run([PEER, "--version"], capture_output=True, text=True).stdout.strip().splitlines()
    workloads = [w for w in WORKLOADS if not args.only or args.only in w[1]]

    rounds = {w[1]: [] for w in workloads}
    for r in range(args.rounds):
        for name, workload, count, binary, row in workloads:
            peer_us, peer_check = run_peer(cpu, workload, count)
            ours_us, ours_check = run_ours(cpu, args.build_dir, binary, row)
            rounds[workload].append({"peer_us": peer_us, "ours_us": ours_us, "ratio": peer_us / ours_us,
                                     "peer_check": peer_check, "ours_check": ours_check})
            print(f"round {r + 1}: {workload:<9} peer {peer_us:10.1f} us  ours {ours_us:10.1f} us  "
                  f"peer/ours {peer_us / ours_us:7.2f}", flush=True)

    table = []
    for name, workload, count, binary, row in workloads:
        rs = rounds[workload]
        table.append({
            "workload": f"{count:,} {name}",
            "peer_scene": f"bench/peer/godot/workloads/{workload}.gd --count={count}",
            "ours_row": f"{binary} {row}",
            "peer_us": statistics.median(x["peer_us"] for x in rs),
            "ours_us": statistics.median(x["ours_us"] for x in rs),
            "ratio": statistics.median(x["ratio"] for x in rs),
            "rounds": rs,
        })

    width = max(len(t["workload"]) for t in table)
    print()
    print(f"{'workload':<{width}}  {'peer us/frame':>14}  {'ours us/frame':>14}  {'peer / ours':>11}")
    for t in table:
        print(f"{t['workload']:<{width}}  {t['peer_us']:14.1f}  {t['ours_us']:14.1f}  {t['ratio']:10.2f}x")
    print("(medians of the rounds; the ratio is the median of the per-round ratios)")

    out_path = os.path.join(args.build_dir, "bench-peer.json")
    with open(out_path, "w") as f:
        json.dump({"peer": version[-1] if version else PEER, "rounds": args.rounds, "cpu": cpu,
                   "frame": "one 0.02 s physics step per frame", "workloads": table}, f, indent=2)
    print(f"written to {out_path}")


if __name__ == "__main__":
    main()
