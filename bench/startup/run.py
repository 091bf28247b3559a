#!/usr/bin/env python3
"""Start-up cost of marquetrix-tool against a bare Qt Core program: whole processes run in turns, the CPU time
(user + system, from the kernel's accounting of each child) and the wall time of each, medians and ratios.

Usage: bench/startup/run.py TOOL BARE [RUNS] [-- COMMAND ARGS...]
BARE prints Qt's version and exits (bench/startup/bare_qtcore.cpp, built as bench_bare_qtcore). Without a command
the tool runs --version; any other command can be timed the same way against the same reference.
"""
import os
import statistics
import subprocess
import sys
import time


def measure(argv):
    """CPU seconds (user + system) and wall seconds of one whole process."""
    start = time.perf_counter()
    process = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{' '.join(argv)} exited {process.returncode}")
    return usage.ru_utime + usage.ru_stime, wall


def main():
    args = sys.argv[1:]
    command = ["--version"]
    if "--" in args:
        command = args[args.index("--") + 1:]
        args = args[:args.index("--")]
    if len(args) < 2:
        sys.exit(__doc__)
    tool, bare = args[0], args[1]
    runs = int(args[2]) if len(args) > 2 else 101
    tool_argv = [tool] + command
    for _ in range(5):
        measure([bare])
        measure(tool_argv)
    bare_cpu, bare_wall, tool_cpu, tool_wall = [], [], [], []
    for _ in range(runs):
        cpu, wall = measure([bare])
        bare_cpu.append(cpu)
        bare_wall.append(wall)
        cpu, wall = measure(tool_argv)
        tool_cpu.append(cpu)
        tool_wall.append(wall)
    ms = lambda values: statistics.median(values) * 1000
    print(f"load average: {os.getloadavg()[0]:.1f}")
    print("| Process | CPU median (ms) | wall median (ms) | runs |")
    print("|---|---|---|---|")
    print(f"| bare Qt Core program | {ms(bare_cpu):.2f} | {ms(bare_wall):.2f} | {runs} |")
    print(f"| `marquetrix-tool {' '.join(command)}` | {ms(tool_cpu):.2f} | {ms(tool_wall):.2f} | {runs} |")
    # CPU times are counted in clock ticks on some kernels; the mean over many runs is less coarse than the median.
    mean = lambda values: statistics.fmean(values) * 1000
    print(f"\nCPU ratio tool / bare: median {ms(tool_cpu) / ms(bare_cpu):.2f}, "
          f"mean {mean(tool_cpu) / mean(bare_cpu):.2f} (target <= 1.3)")
    print(f"wall ratio tool / bare: {ms(tool_wall) / ms(bare_wall):.2f}")


if __name__ == "__main__":
    main()
