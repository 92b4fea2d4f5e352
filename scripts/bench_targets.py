"""Judges a benchmark run against bench/targets.json: one row per target with our figure, the anchor's,
the ratio, the target and whether it holds, printed as a table and written as JSON.

The samples are those bench_table.py collected: {program: {full benchmark name: [Sample or None per
round]}}; a benchmark is found by its short name "<subject>/<case>" (or the case alone, for a benchmark
that is a case of its own).
"""
import json
import statistics


def _find(runs, short_name_of, program, name):
    """The rounds of `program`'s benchmark whose short name is `name`, or None when it did not run."""
    for full, samples in runs.get(program, {}).items():
        if short_name_of(full) == name:
            return samples
    return None


def _member(target, implementation):
    return implementation if "/" in implementation or implementation == target["case"] else f"{implementation}/{target['case']}"


def _per_round(subject, other, value):
    """value(s, o) for the rounds where both ran, or value(s) alone when there is no other side."""
    if other is None:
        return [value(s, None) for s in subject if s]
    return [value(s, o) for s, o in zip(subject, other) if s and o]


def _values(target, runs, short_name_of):
    """(our figure, the anchor's figure, the per-round values judged) for one target; raises LookupError
    naming what did not run."""
    program, measure = target["program"], target["measure"]

    def need(name):
        samples = _find(runs, short_name_of, program, name)
        if samples is None or not any(samples):
            raise LookupError(f"{program}/{name} did not run")
        return samples

    subject = need(_member(target, target["subject"]))
    anchor = need(_member(target, target["anchor"])) if "anchor" in target else None
    counter = target.get("counter")
    median = statistics.median
    ours = median(s.seconds for s in subject if s)
    theirs = median(a.seconds for a in anchor if a) if anchor else None

    def count(sample):
        if counter not in sample.counters:
            raise LookupError(f"{program}: no counter {counter}")
        return sample.counters[counter]

    if measure == "ratio":
        values = _per_round(subject, anchor, lambda s, a: s.seconds / a.seconds)
    elif measure == "ratio_less_start":
        values = _per_round(subject, anchor, lambda s, a: s.seconds_without_start() / a.seconds_without_start())
    elif measure == "time":
        values = _per_round(subject, None, lambda s, _: s.seconds)
    elif measure == "counter":
        values = _per_round(subject, None, lambda s, _: count(s))
        ours = median(values)
    elif measure == "counter_vs_anchor":
        values = _per_round(subject, anchor, lambda s, a: count(s) / count(a))
        ours, theirs = median(count(s) for s in subject if s), median(count(a) for a in anchor if a)
    elif measure == "counter_ratio":
        other = need(_member(dict(target, case=target["other_case"]), target["subject"]))
        ours, theirs = median(count(s) for s in subject if s), median(count(o) for o in other if o)
        values = [ours / theirs]
    else:
        raise ValueError(f"unknown measure {measure!r}")
    if not values:
        raise LookupError(f"{program}: no round where both sides ran")
    return ours, theirs, values


def judge(target, runs, short_name_of):
    """One row of the table as a dict (also the row's JSON)."""
    row = {key: target[key] for key in ("area", "what", "program", "case", "measure") if key in target}
    limit = ("at_most", target["at_most"]) if "at_most" in target else ("at_least", target["at_least"]) if "at_least" in target else None
    if limit:
        row[limit[0]] = limit[1]
    try:
        ours, theirs, values = _values(target, runs, short_name_of)
    except LookupError as missing:
        row.update(verdict="not run", why=str(missing))
        return row
    row.update(ours=ours, anchor=theirs, rounds=values, value=statistics.median(values))
    if limit is None:
        row["verdict"] = "reported"
        return row
    every = target.get("every_round", False)
    judged = (max(values) if limit[0] == "at_most" else min(values)) if every else row["value"]
    holds = judged <= limit[1] if limit[0] == "at_most" else judged >= limit[1]
    row.update(judged=judged, verdict="holds" if holds else "falls short")
    if not holds:
        row["why"] = target.get("why_short", "")
    return row


def _figure(value):
    return "" if value is None else f"{value:.4g}"


def _seconds(value):
    if value is None:
        return ""
    for scale, unit in ((1.0, "s"), (1e-3, "ms"), (1e-6, "us")):
        if value >= scale:
            return f"{value / scale:.3g} {unit}"
    return f"{value / 1e-9:.3g} ns"


def print_rows(rows):
    print("\ntargets (bench/targets.json): ours and the anchor are times per iteration, or the counter judged;"
          " value is the median over the rounds (the worst round where marked 'every round')")
    print(f"  {'area':<16} {'benchmark':<70} {'ours':>10} {'anchor':>10} {'value':>10} {'target':>12}  verdict")
    for row in rows:
        counter_measure = row["measure"] in ("counter", "counter_vs_anchor", "counter_ratio")
        show = _figure if counter_measure else _seconds
        limit = _seconds if row["measure"] == "time" else (lambda v: f"{v:g}")
        target = f"<= {limit(row['at_most'])}" if "at_most" in row else f">= {limit(row['at_least'])}" if "at_least" in row else ""
        value = row.get("judged", row.get("value"))
        shown_value = _seconds(value) if row["measure"] == "time" else _figure(value)
        verdict = row["verdict"] + (f": {row['why']}" if row.get("why") else "")
        print(f"  {row['area']:<16} {row['what'][:70]:<70} {show(row.get('ours')):>10} {show(row.get('anchor')):>10} "
              f"{shown_value:>10} {target:>12}  {verdict}")


def report(targets_file, runs, short_name_of, json_out, filtered=False):
    """Prints the targets' table and writes its rows to json_out; returns the rows. A filtered run
    leaves out the targets whose benchmarks it did not run; a whole run shows them as not run."""
    targets = json.load(open(targets_file))["targets"]
    rows = [judge(t, runs, short_name_of) for t in targets]
    if filtered:
        rows = [r for r in rows if r["verdict"] != "not run"]
    print_rows(rows)
    with open(json_out, "w") as out:
        json.dump({"rows": rows}, out, indent=2)
        out.write("\n")
    return rows
