#!/usr/bin/env python3
"""Plays an input script in the headless game and checks the mosquito in its state dump."""
import argparse
import json
import math
import subprocess
import sys


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--project", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--exit-after", type=float, required=True)
    parser.add_argument("--state", required=True, help="the mosquito's EMosquitoState at the end")
    parser.add_argument("--near-forearm", type=float, default=0.0,
                        help="the mosquito ends within this many uu of the forearm's landing point")
    parser.add_argument("--min-blood", type=float, default=None,
                        help="the mosquito ends with more blood than this")
    parser.add_argument("--full", action="store_true", help="the mosquito ends full")
    parser.add_argument("--swat-count", type=int, default=None, help="the sleeper has struck this often")
    args = parser.parse_args()

    command = [args.game, "-nullrhi", "-UseFixedTimeStep", "-FPS=60", f"-ExitAfter={args.exit_after}",
               f"-ProjectDir={args.project}", f"-InputScript={args.script}", f"-DumpState={args.dump}"]
    run = subprocess.run(command, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        fail(f"the game exited with {run.returncode}:\n{run.stdout}{run.stderr}")

    with open(args.dump, encoding="utf-8") as file:
        dump = json.load(file)
    if dump["run"]["endReason"] != "ExitAfter":
        fail(f"the run ended early: {dump['run']}")
    if dump["run"]["levelLoads"] != 1:
        fail(f"the level was reloaded: {dump['run']}")

    def actors(class_name):
        return [actor for actor in dump["actors"] if actor["class"] == class_name]

    mosquitoes = actors("VimbelMosquitoPawn")
    if len(mosquitoes) != 1:
        fail(f"expected one mosquito, found {len(mosquitoes)}")
    mosquito = mosquitoes[0]
    state = mosquito["properties"]["State"]["name"]
    if state != f"EMosquitoState::{args.state}":
        fail(f"the mosquito ends {state} at {mosquito['location']}, not {args.state}")

    blood = mosquito["properties"]["Blood"]
    if args.min_blood is not None and not blood > args.min_blood:
        fail(f"the mosquito ends with {blood} blood, not more than {args.min_blood}")
    if args.full and not mosquito["properties"]["bFull"]:
        fail(f"the mosquito ends with {blood} blood and is not full")

    def sleeper():
        sleepers = actors("VimbelSleeper")
        if len(sleepers) != 1:
            fail(f"expected one sleeper, found {len(sleepers)}")
        return sleepers[0]

    if args.swat_count is not None:
        swats = sleeper()["functions"]["GetSwatCount"]
        if swats != args.swat_count:
            fail(f"the sleeper struck {swats} times, not {args.swat_count}")

    if args.near_forearm > 0.0:
        point = sleeper()["functions"]["GetForearmLandingPoint"]
        distance = math.dist(mosquito["location"], (point["X"], point["Y"], point["Z"]))
        if distance > args.near_forearm:
            fail(f"the mosquito is {distance:.1f} uu from the forearm's landing point")

    print(f"OK: the mosquito ends {args.state} at {mosquito['location']}")


if __name__ == "__main__":
    main()
