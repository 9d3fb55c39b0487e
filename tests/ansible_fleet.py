#!/usr/bin/env python3
"""Runs the Ansible role deploy/ansible/roles/vantrel against three hosts on this machine.

Every host is this machine (a local connection) with a working folder of its own. The driver
builds a catalogue, exports it as a bundle with vantrel-cli, and runs the example playbook
deploy/ansible/site.yml on an inventory it writes. It checks which hosts fail and why, what
the runs made on the hosts, and the reports fetched back to the controller.

Usage: ansible_fleet.py --cli PATH/TO/vantrel-cli --source SOURCE_DIR --work TEMP_DIR
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import uuid

FAILURES = []


def check(condition, what, detail=""):
    if not condition:
        FAILURES.append(what + (f"\n    {detail}" if detail else ""))


def run(argv, cwd, env=None, timeout=300):
    return subprocess.run(argv, cwd=cwd, env=env, capture_output=True, text=True,
                          timeout=timeout)


# ---- the catalogue ------------------------------------------------------------------------

# Names with spaces, commas and quotes: they must reach vantrel-cli as one argument each.
CATEGORY_CHOSEN = "Dev Tools, Extra"
CATEGORY_OTHER = "Other \"Things\""
PROGRAM_FOLDERS = "Folders, Base Set"
PROGRAM_CHECK = "Check host"
PROGRAM_PICKED = "Editor 'Pro', 2 seats"
PROGRAM_NOT_CHOSEN = "Not chosen"

FOLDERS_MADE = ["made by fleet/one", "made by fleet/two, more"]
PICKED_FOLDER = "editor pro"
NOT_CHOSEN_FOLDER = "not chosen"
# Present in a host's working folder, it makes the program "Check host" fail there.
STOP_FILE = "stop-here"
CHECK_SCRIPT = (f"if [ -e {STOP_FILE} ]; then echo \"{STOP_FILE} is present\" >&2; exit 3; fi; "
                "mkdir -p checked")
# A step that fails on every host where failing is allowed: no host fails for it.
ALLOWED_FAILURE = "echo 'no old version to remove' >&2; exit 5"


def build_catalogue(cli, folder):
    """A catalogue in folder/data, its tables made by vantrel-cli itself."""
    os.makedirs(os.path.join(folder, "data"))
    database = os.path.join(folder, "data", "vantrel_db.sqlite")
    open(database, "wb").close()
    made = run([cli, "list"], folder)
    if made.returncode != 0:
        sys.exit(f"vantrel-cli list could not make a catalogue: {made.stderr}")

    connection = sqlite3.connect(database)
    categories = {}
    for name in (CATEGORY_CHOSEN, CATEGORY_OTHER):
        categories[name] = str(uuid.uuid4())
        connection.execute("INSERT INTO categories (id, category_name) VALUES (?, ?)",
                           (categories[name], name))

    def program(category, name, commands):
        program_id = str(uuid.uuid4())
        connection.execute(
            "INSERT INTO programs (id, fk_category_id, name, description, selected_by_default, "
            "force_install, program_command_storage_type) VALUES (?, ?, ?, NULL, 0, 0, 1)",
            (program_id, categories[category], name))
        for index, (kind, values) in enumerate(commands):
            if kind == "makedir":
                connection.execute(
                    "INSERT INTO commands_make_dir (id, fk_program_id, \"index\", "
                    "target_directory) VALUES (?, ?, ?, ?)",
                    (str(uuid.uuid4()), program_id, index, values))
            else:
                executable, arguments = values
                # "exec-allowed" is a step that may fail: its program goes on.
                connection.execute(
                    "INSERT INTO commands_execute_table (id, fk_program_id, \"index\", "
                    "executable_file, expected_exit_code, arguments, continues_on_failure) "
                    "VALUES (?, ?, ?, ?, 0, ?, ?)",
                    (str(uuid.uuid4()), program_id, index, executable, json.dumps(arguments),
                     1 if kind == "exec-allowed" else None))

    program(CATEGORY_CHOSEN, PROGRAM_FOLDERS, [("makedir", path) for path in FOLDERS_MADE])
    program(CATEGORY_CHOSEN, PROGRAM_CHECK, [("exec-allowed", ("/bin/sh", ["-c", ALLOWED_FAILURE])),
                                             ("exec", ("/bin/sh", ["-c", CHECK_SCRIPT]))])
    program(CATEGORY_OTHER, PROGRAM_PICKED, [("makedir", PICKED_FOLDER)])
    program(CATEGORY_OTHER, PROGRAM_NOT_CHOSEN, [("makedir", NOT_CHOSEN_FOLDER)])
    connection.commit()
    connection.close()

    listed = run([cli, "list", "--json"], folder)
    for name in (PROGRAM_FOLDERS, PROGRAM_CHECK, PROGRAM_PICKED, PROGRAM_NOT_CHOSEN):
        if json.dumps(name) not in listed.stdout:
            sys.exit(f"the catalogue made for the test does not list {name!r}:\n"
                     f"{listed.stdout}{listed.stderr}")
    return database


def export_bundle(cli, catalogue_folder, bundle):
    exported = run([cli, "export", "--out", bundle, "--all"], catalogue_folder)
    if exported.returncode != 0 or not os.path.isfile(bundle):
        sys.exit(f"vantrel-cli export failed ({exported.returncode}):\n"
                 f"{exported.stdout}{exported.stderr}")


# ---- ansible ------------------------------------------------------------------------------

def ansible_environment(work):
    """No user or system configuration, no host key checks, no retry files; every temporary
    file inside the test's folder."""
    env = {key: value for key, value in os.environ.items() if not key.startswith("ANSIBLE_")}
    config = os.path.join(work, "ansible.cfg")
    with open(config, "w", encoding="utf-8") as out:
        out.write("[defaults]\n")
    for name in ("local-tmp", "remote-tmp", "home"):
        os.makedirs(os.path.join(work, name), exist_ok=True)
    env.update({
        "ANSIBLE_CONFIG": config,
        "ANSIBLE_HOME": os.path.join(work, "home"),
        "ANSIBLE_LOCAL_TEMP": os.path.join(work, "local-tmp"),
        "ANSIBLE_REMOTE_TEMP": os.path.join(work, "remote-tmp"),
        "ANSIBLE_HOST_KEY_CHECKING": "False",
        "ANSIBLE_RETRY_FILES_ENABLED": "False",
        "ANSIBLE_NOCOLOR": "1",
        "ANSIBLE_FORCE_COLOR": "0",
        "ANSIBLE_FORKS": "10",
        "ANSIBLE_GATHER_SUBSET": "min",
        "ANSIBLE_STDOUT_CALLBACK": "default",
        "ANSIBLE_PYTHON_INTERPRETER": sys.executable,
        "ANSIBLE_SSH_CONTROL_PATH_DIR": os.path.join(work, "home", "cp"),
        "HOME": os.environ.get("HOME", work),
        "LC_ALL": "C.UTF-8",
    })
    return env


def run_playbook(source, work, group_vars, hosts, playbook=None, env=None):
    """Writes the inventory (JSON is YAML too) and runs the playbook, site.yml unless told;
    returns the process."""
    inventory = os.path.join(work, "inventory.yml")
    host_entries = {}
    for name, host_vars in hosts.items():
        entry = {"ansible_connection": "local", "ansible_python_interpreter": sys.executable}
        entry.update(host_vars)
        host_entries[name] = entry
    with open(inventory, "w", encoding="utf-8") as out:
        json.dump({"all": {"children": {"vantrel": {"vars": group_vars,
                                                    "hosts": host_entries}}}}, out, indent=2)
    playbook = playbook or os.path.join(source, "deploy", "ansible", "site.yml")
    environment = ansible_environment(work)
    environment.update(env or {})
    return run(["ansible-playbook", "-i", inventory, playbook], work, env=environment,
               timeout=600)


def recap(output):
    """host -> its counts of the closing PLAY RECAP."""
    counts = {}
    for match in re.finditer(r"^(\S+)\s+:\s+((?:\w+=\d+\s*)+)$", output, re.MULTILINE):
        counts[match.group(1)] = {key: int(value) for key, value in
                                  re.findall(r"(\w+)=(\d+)", match.group(2))}
    return counts


def fatal_lines(output, host):
    return [line for line in output.splitlines() if line.startswith(f"fatal: [{host}]")]


def fetched_reports(reports, host):
    folder = os.path.join(reports, host)
    if not os.path.isdir(folder):
        return [], []
    names = sorted(os.listdir(folder))
    return ([os.path.join(folder, n) for n in names if n.endswith(".json")],
            [os.path.join(folder, n) for n in names if n.endswith(".html")])


def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


# ---- the scenarios ------------------------------------------------------------------------

def scenario_three_hosts(cli, source, work, catalogue):
    """Two hosts install everything chosen; the third fails in "Check host"."""
    work = fresh(os.path.join(work, "three-hosts"))
    reports = os.path.join(work, "reports")
    hosts = {}
    for number in (1, 2, 3):
        folder = os.path.join(work, "hosts", f"host {number}")
        os.makedirs(folder)
        hosts[f"host{number}"] = {"vantrel_workdir": folder}
    with open(os.path.join(hosts["host3"]["vantrel_workdir"], STOP_FILE), "w") as out:
        out.write("this host must not pass the check\n")

    group_vars = dict(catalogue)
    group_vars.update({
        "vantrel_binaries_src": os.path.dirname(cli),
        "vantrel_reports_dir": reports,
        "vantrel_all": False,
        "vantrel_categories": [CATEGORY_CHOSEN],
        "vantrel_programs": [PROGRAM_PICKED],
    })
    played = run_playbook(source, work, group_vars, hosts)
    output = played.stdout + played.stderr
    shown = f"ansible-playbook output:\n{output}"
    if not set(hosts) <= set(recap(output)):
        check(False, "ansible-playbook plays every host to its end", shown)
        return

    check(played.returncode == 2, f"ansible-playbook exits with 2 (a host failed), "
          f"not {played.returncode}", shown)
    counts = recap(output)
    for host, failed in (("host1", 0), ("host2", 0), ("host3", 1)):
        check(host in counts and counts[host].get("failed") == failed,
              f"{host} ends with failed={failed}", f"recap: {counts.get(host)}\n{shown}")
        check(host in counts and counts[host].get("unreachable") == 0,
              f"{host} is reached", shown)

    for host in ("host1", "host2"):
        check(not fatal_lines(output, host), f"{host} has no failed task",
              "\n".join(fatal_lines(output, host)))
    fatal = "\n".join(fatal_lines(output, "host3"))
    for expected in ("exit status 1", "a command failed", f"{CATEGORY_CHOSEN} / {PROGRAM_CHECK}",
                     "exit code 3, expected 0", "Report: "):
        check(expected.lower() in fatal.lower(), f"host3's failure names {expected!r}", f"{fatal}\n{shown}")
    check(PROGRAM_FOLDERS not in fatal and PROGRAM_PICKED not in fatal,
          "host3's failure names only the command that failed", fatal)
    check("exit code 5" not in fatal.lower() and "no old version" not in fatal,
          "host3's failure leaves out the failure that is allowed", fatal)

    for host, host_vars in hosts.items():
        folder = host_vars["vantrel_workdir"]
        for made in FOLDERS_MADE + [PICKED_FOLDER]:
            check(os.path.isdir(os.path.join(folder, made)), f"{host}: {made!r} was made")
        check(not os.path.exists(os.path.join(folder, NOT_CHOSEN_FOLDER)),
              f"{host}: the program that was not chosen did not run")
        check(os.path.isdir(os.path.join(folder, "checked")) == (host != "host3"),
              f"{host}: the check ran to its end only where it passes")

        jsons, htmls = fetched_reports(reports, host)
        check(len(jsons) == 1 and len(htmls) == 1,
              f"{host}: one JSON and one HTML report on the controller",
              f"{jsons} {htmls}\n{shown}")
        if len(jsons) != 1 or len(htmls) != 1:
            continue
        check(os.path.splitext(jsons[0])[0] == os.path.splitext(htmls[0])[0],
              f"{host}: the JSON and HTML reports are of the same run", f"{jsons} {htmls}")
        with open(jsons[0], encoding="utf-8") as report_file:
            report = json.load(report_file)
        remote = os.path.join(folder, "reports", os.path.basename(jsons[0]))
        check(os.path.isfile(remote), f"{host}: the fetched report is the one on the host",
              remote)
        totals = report.get("totals", {})
        programs = [p["name"] for c in report.get("categories", []) for p in c["programs"]]
        check(programs == [PROGRAM_FOLDERS, PROGRAM_CHECK, PROGRAM_PICKED],
              f"{host}: the report holds the chosen programs in catalogue order", programs)
        failed = 1 if host == "host3" else 0
        check(totals.get("failed") == failed + 1 and totals.get("ignored") == 1
              and totals.get("executed") == 4 - failed,
              f"{host}: the report counts {failed} failed command(s) and one allowed failure",
              json.dumps(totals))
        check(totals.get("programsFailed") == failed,
              f"{host}: the report counts {failed} failed program(s)", json.dumps(totals))
        with open(htmls[0], encoding="utf-8") as page:
            check(PROGRAM_CHECK in page.read(), f"{host}: the HTML report names the programs")


def scenario_refused_runs(cli, source, work, catalogue):
    """Runs that cannot happen fail their host with a reason, and the others are unharmed."""
    work = fresh(os.path.join(work, "refused"))
    reports = os.path.join(work, "reports")
    # host -> (its variables, what its failure must say; None when it must succeed)
    cases = {
        "unknown-name": ({"vantrel_programs": ["Nowhere, Really"]},
                         ["exit status 64", "not in the catalogue", "Nowhere, Really"]),
        "text-not-list": ({"vantrel_programs": PROGRAM_PICKED},
                          ["must be lists of names", "not one text"]),
        "all-and-names": ({"vantrel_all": True}, ["vantrel_all is true and names are given too"]),
        "nothing-chosen": ({"vantrel_programs": []}, ["nothing to install"]),
        "no-binary": ({"vantrel_binaries_src": os.path.join(work, "empty")},
                      ["vantrel-cli"]),
        "broken-binary": ({"vantrel_binaries_src": os.path.join(work, "broken")},
                          ["Exec format error"]),
        "dash-name": ({"vantrel_programs": ["--all"]},
                      ["exit status 64", "not in the catalogue", "--all"]),
        "good": ({}, None),
    }
    os.makedirs(os.path.join(work, "empty"))
    os.makedirs(os.path.join(work, "broken"))
    with open(os.path.join(work, "broken", "vantrel-cli"), "w", encoding="utf-8") as out:
        out.write("not a program\n")
    hosts = {}
    for host, (host_vars, _) in cases.items():
        folder = os.path.join(work, "hosts", host)
        os.makedirs(folder)
        hosts[host] = dict(host_vars, vantrel_workdir=folder)
    group_vars = dict(catalogue)
    group_vars.update({
        "vantrel_binaries_src": os.path.dirname(cli),
        "vantrel_reports_dir": reports,
        "vantrel_all": False,
        "vantrel_programs": [PROGRAM_PICKED],
    })
    played = run_playbook(source, work, group_vars, hosts)
    output = played.stdout + played.stderr
    shown = f"ansible-playbook output:\n{output}"
    if not set(hosts) <= set(recap(output)):
        check(False, "ansible-playbook plays every host to its end", shown)
        return
    counts = recap(output)
    for host, (_, expected) in cases.items():
        folder = hosts[host]["vantrel_workdir"]
        fatal = "\n".join(fatal_lines(output, host))
        if expected is None:
            check(counts.get(host, {}).get("failed") == 0 and not fatal,
                  f"{host}: succeeds beside the hosts that fail", shown)
            check(os.path.isdir(os.path.join(folder, PICKED_FOLDER)), f"{host}: ran", shown)
            continue
        check(counts.get(host, {}).get("failed") == 1, f"{host}: fails", shown)
        for text in expected:
            check(text in fatal, f"{host}: its failure says {text!r}", f"{fatal}\n{shown}")
        check(not os.path.exists(os.path.join(folder, PICKED_FOLDER)),
              f"{host}: nothing was installed")


def scenario_windows_tasks(cli, source, work, catalogue):
    """The Windows tasks, run on this machine through stand-ins of the ansible.windows modules
    that take the Windows paths literally: the paths, the argv and the judging of the run."""
    work = fresh(os.path.join(work, "windows"))
    reports = os.path.join(work, "reports")
    binaries = os.path.join(work, "dist")
    os.makedirs(binaries)
    shutil.copy2(cli, os.path.join(binaries, "vantrel-cli.exe"))
    hosts = {}
    for host in ("win-ok", "win-stop"):
        folder = os.path.join(work, "hosts", host)
        os.makedirs(folder)
        hosts[host] = {"vantrel_workdir": folder, "ansible_os_family": "Windows"}
    with open(os.path.join(hosts["win-stop"]["vantrel_workdir"], STOP_FILE), "w") as out:
        out.write("this host must not pass the check\n")
    playbook = os.path.join(work, "windows.yml")
    with open(playbook, "w", encoding="utf-8") as out:
        out.write("- hosts: vantrel\n  gather_facts: false\n  roles:\n    - role: vantrel\n")
    group_vars = dict(catalogue)
    group_vars.update({
        "vantrel_binaries_src": binaries,
        "vantrel_reports_dir": reports,
        "vantrel_all": False,
        "vantrel_categories": [CATEGORY_CHOSEN],
    })
    played = run_playbook(source, work, group_vars, hosts, playbook, env={
        "ANSIBLE_ROLES_PATH": os.path.join(source, "deploy", "ansible", "roles"),
        "ANSIBLE_COLLECTIONS_PATH": os.path.join(source, "tests", "ansible_windows_stubs"),
    })
    output = played.stdout + played.stderr
    shown = f"ansible-playbook output:\n{output}"
    if not set(hosts) <= set(recap(output)):
        check(False, "ansible-playbook plays every Windows host to its end", shown)
        return
    counts = recap(output)
    fatal = "\n".join(fatal_lines(output, "win-stop"))
    check(counts["win-ok"].get("failed") == 0 and not fatal_lines(output, "win-ok"),
          "win-ok succeeds", shown)
    check(counts["win-stop"].get("failed") == 1, "win-stop fails", shown)
    for expected in ("exit status 1", f"{CATEGORY_CHOSEN} / {PROGRAM_CHECK}", "exit code 3"):
        check(expected.lower() in fatal.lower(), f"win-stop's failure names {expected!r}",
              f"{fatal}\n{shown}")
    for host, host_vars in hosts.items():
        folder = host_vars["vantrel_workdir"]
        check(os.path.isfile(folder + "\\vantrel-bin\\vantrel-cli.exe")
              and not os.path.exists(os.path.join(folder, "vantrel-bin")),
              f"{host}: vantrel-cli.exe went to the Windows path of the binaries folder")
        for made in FOLDERS_MADE:
            check(os.path.isdir(os.path.join(folder, made)), f"{host}: {made!r} was made")
        jsons, htmls = fetched_reports(reports, host)
        check(len(jsons) == 1 and len(htmls) == 1,
              f"{host}: one JSON and one HTML report on the controller", f"{jsons} {htmls}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    # auto: a bundle when this vantrel-cli can export one, else the catalogue file itself.
    parser.add_argument("--catalogue-source", choices=["auto", "bundle", "database"],
                        default="auto")
    args = parser.parse_args()
    if shutil.which("ansible-playbook") is None:
        sys.exit("ansible-playbook is missing (scripts/setup installs ansible-core)")

    cli = os.path.abspath(args.cli)
    if args.catalogue_source == "auto":
        exports = run([cli, "export", "--help"], os.getcwd()).returncode == 0
        args.catalogue_source = "bundle" if exports else "database"
        print(f"hosts get their catalogue as: {args.catalogue_source}")
    work = fresh(os.path.abspath(args.work))
    catalogue_folder = os.path.join(work, "catalogue")
    database = build_catalogue(cli, catalogue_folder)
    if args.catalogue_source == "bundle":
        bundle = os.path.join(work, "fleet bundle.vantrel")
        export_bundle(cli, catalogue_folder, bundle)
        catalogue = {"vantrel_catalogue_source": "bundle", "vantrel_bundle": bundle}
    else:
        catalogue = {"vantrel_catalogue_source": "database", "vantrel_database": database}

    source = os.path.abspath(args.source)
    scenarios = [scenario_three_hosts, scenario_refused_runs]
    if args.catalogue_source == "bundle":
        # The stand-ins take Windows paths literally, so a database copied to <workdir>\data
        # would not be where vantrel-cli looks for it; an import writes it there itself.
        scenarios.append(scenario_windows_tasks)
    # Each scenario has a folder, an inventory and an Ansible configuration of its own, and
    # most of a playbook's time is spent waiting on its tasks, so they run side by side.
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(scenarios)) as pool:
        for running in [pool.submit(s, cli, source, work, catalogue) for s in scenarios]:
            running.result()

    if FAILURES:
        print(f"{len(FAILURES)} check(s) failed:")
        for failure in FAILURES:
            print(f"- {failure}")
        return 1
    print("every check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
