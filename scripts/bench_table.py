#!/usr/bin/env python3
"""Runs the benchmark programs of a folder in rounds and prints a table of time ratios.

Benchmarks are named <implementation>/<case>; in each case the first implementation registered is the
subject and the others its anchors. Every benchmark runs in a process of its own, one repetition per
round, and the members of a case run back to back in an order that rotates from round to round, so
load that comes and goes on the machine falls on subject and anchor alike and neither always runs
first. Each round gives one subject / anchor ratio of the times per iteration; the table shows their
median and their spread.

After the tables it judges the run against bench/targets.json (scripts/bench_targets.py): one row per
target, printed and written to bench.json beside the benchmark folder.

Environment: REPETITIONS (rounds, default 5), BENCH_FILTER (a Python regular expression searched in
"<program>/<benchmark>"; a case runs whole when any of its members matches, so its ratios stay).
"""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

import bench_targets

# What Google Benchmark appends to a registered name for how it was configured.
CONFIG_SUFFIX = re.compile(r"/(iterations|repeats|min_time|min_warmup_time|threads):[^/]+$|/(manual|real|process)_time$")
# Fields of a JSON run that are not user counters.
STANDARD_FIELDS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
    "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "bytes_per_second",
    "items_per_second", "label", "error_occurred", "error_message", "aggregate_name", "aggregate_unit",
}
SECONDS_PER_UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
START_COUNTER = "process_start_ms"


def short_name(name):
    """The registered name without Google Benchmark's configuration suffixes."""
    while True:
        stripped = CONFIG_SUFFIX.sub("", name)
        if stripped == name:
            return name
        name = stripped


def ere_escape(text):
    """text as a POSIX extended regular expression (Google Benchmark's --benchmark_filter) matching itself."""
    return re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", text)


def cases_of(program):
    """The program's cases in registration order: (case, [full benchmark names]); a name without "/"
    is a case of its own."""
    listed = subprocess.run([program, "--benchmark_list_tests=true"], check=True, capture_output=True, text=True)
    cases = {}
    for full in listed.stdout.split():
        implementation, slash, case = short_name(full).partition("/")
        cases.setdefault(case if slash else full, []).append(full)
    return list(cases.items())


def run_one(program, full_name, out):
    """One repetition of one benchmark in a fresh process; its JSON run, or an error text."""
    result = subprocess.run(
        [program, f"--benchmark_filter=^{ere_escape(full_name)}$", "--benchmark_repetitions=1",
         "--benchmark_format=json", f"--benchmark_out={out}", "--benchmark_out_format=json"],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        return None, f"exit {result.returncode}: {result.stderr.strip()[-2000:]}"
    runs = [b for b in json.load(open(out))["benchmarks"] if b.get("run_type", "iteration") == "iteration"]
    if not runs:
        return None, "no run reported"
    failed = [b for b in runs if b.get("error_occurred")]
    if failed:
        return None, failed[0].get("error_message", "error")
    # A benchmark that sets its own repetitions reports several runs: the round takes the median one.
    return sorted(runs, key=lambda b: b["real_time"])[len(runs) // 2], None


class Sample:
    """One benchmark's figures from one round."""

    def __init__(self, run):
        self.seconds = run["real_time"] * SECONDS_PER_UNIT[run.get("time_unit", "ns")]
        self.bytes_per_second = run.get("bytes_per_second")
        self.items_per_second = run.get("items_per_second")
        self.counters = {k: v for k, v in run.items() if k not in STANDARD_FIELDS and isinstance(v, (int, float))}

    def seconds_without_start(self):
        """The time per iteration less the start of the process it runs (for anchors that are a child)."""
        return self.seconds - self.counters.get(START_COUNTER, 0.0) * 1e-3


def show_time(seconds):
    for scale, unit in ((1.0, "s"), (1e-3, "ms"), (1e-6, "us")):
        if seconds >= scale:
            return f"{seconds / scale:8.2f} {unit:<2}"
    return f"{seconds / 1e-9:8.1f} ns"


def show_rate(samples):
    """Median throughput: bytes (MB/s), else items (M/s); blank when the benchmark counts neither."""
    for field, unit in (("bytes_per_second", "MB/s"), ("items_per_second", "M/s")):
        values = [getattr(s, field) for s in samples if getattr(s, field)]
        if values:
            return f"{statistics.median(values) / 1e6:10.1f} {unit:<4}"
    return " " * 15


def show_ratios(ratios):
    """Median of the rounds' ratios and their range; "~" where the range holds 1, a verdict that flips."""
    if not ratios:
        return f"{'n/a':>22}"
    low, high = min(ratios), max(ratios)
    flips = "~" if low <= 1.0 <= high and len(ratios) > 1 else " "
    return f"{statistics.median(ratios):7.2f} [{low:5.2f}-{high:5.2f}]{flips}"


def paired(subject, anchor, time_of):
    """subject / anchor per round, for the rounds where both ran and the anchor's time is positive."""
    return [time_of(s) / time_of(a) for s, a in zip(subject, anchor) if s and a and time_of(a) > 0]


def show_counters(samples):
    present = [s for s in samples if s]
    names = sorted({name for s in present for name in s.counters})
    return "  ".join(f"{name}={statistics.median([s.counters[name] for s in present if name in s.counters]):.4g}"
                     for name in names)


def print_table(program, cases, samples, errors):
    print(f"\n{os.path.basename(program)}")
    print(f"  {'case':<20} {'implementation':<26} {'time/iter':>11} {'throughput':>15}   "
          f"{'subject/this [min-max]':>22}   {'less process start':>22}   counters (median)")
    for case, members in cases:
        subject = samples[members[0]]
        for index, full in enumerate(members):
            mine = samples[full]
            present = [s for s in mine if s]
            implementation = short_name(full).partition("/")[0] if len(members) > 1 else short_name(full)
            shown_case = case if len(members) > 1 else ""
            if not present:
                print(f"  {shown_case:<20} {implementation:<26} failed: {errors.get(full, 'no run')}")
                continue
            line = f"  {shown_case:<20} {implementation:<26} {show_time(statistics.median(s.seconds for s in present))}" \
                   f" {show_rate(present)}   "
            if index == 0:
                line += f"{'subject' if len(members) > 1 else '':>22}   {'':>22}"
            else:
                line += show_ratios(paired(subject, mine, lambda s: s.seconds)) + "   "
                starts = any(START_COUNTER in s.counters for s in present + [s for s in subject if s])
                line += show_ratios(paired(subject, mine, Sample.seconds_without_start)) if starts else f"{'':>22}"
            line += "   " + show_counters(mine)
            if full in errors:
                line += f"   ({len(mine) - len(present)} rounds failed: {errors[full]})"
            print(line.rstrip())


def main():
    sys.stdout.reconfigure(line_buffering=True)  # the table and the progress lines on stderr stay in order
    folder = sys.argv[1]
    rounds = int(os.environ.get("REPETITIONS", "5"))
    wanted = re.compile(os.environ.get("BENCH_FILTER", ""))
    programs = sorted(os.path.join(folder, name) for name in os.listdir(folder)
                      if os.path.isfile(os.path.join(folder, name)) and os.access(os.path.join(folder, name), os.X_OK))
    failed = False
    runs = {}  # program -> its samples, for the targets
    print("subject/this: the subject's time per iteration over this implementation's on the same work, median "
          "of the rounds and [min-max]; lower is better for the subject, ~ marks a range that holds 1 (the verdict "
          "flips with load). less process start: the same with each side's process_start_ms taken off its time.\n"
          f"{rounds} rounds; every benchmark runs in a process of its own, the members of a case back to back.")
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "run.json")
        for program in programs:
            name = os.path.basename(program)
            try:
                listed = cases_of(program)
            except subprocess.CalledProcessError as e:
                print(f"\n{name}\n  failed to list its benchmarks: exit {e.returncode}: {e.stderr.strip()[-2000:]}")
                failed = True
                continue
            cases = [(case, members) for case, members in listed
                     if any(wanted.search(f"{name}/{short_name(m)}") for m in members)]
            if not cases:
                continue
            samples = {full: [] for _, members in cases for full in members}
            errors = {}
            for round_index in range(rounds):
                print(f"== {name}: round {round_index + 1} of {rounds}", file=sys.stderr)
                for _, members in cases:
                    # Round r starts the case with its member r (mod the count): each goes first in turn.
                    shift = round_index % len(members)
                    for full in members[shift:] + members[:shift]:
                        run, error = run_one(program, full, out)
                        samples[full].append(Sample(run) if run else None)
                        if error:
                            errors[full] = error
                            failed = True
            print_table(program, cases, samples, errors)
            runs[name] = samples
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    json_out = os.path.join(os.path.dirname(os.path.abspath(folder)), "bench.json")
    bench_targets.report(os.path.join(root, "bench", "targets.json"), runs, short_name, json_out,
                         filtered=bool(os.environ.get("BENCH_FILTER")))
    print(f"\nthe targets' rows are in {json_out}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
