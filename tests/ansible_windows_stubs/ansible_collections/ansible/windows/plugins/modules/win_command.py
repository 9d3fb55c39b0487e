#!/usr/bin/python
"""Test stand-in for ansible.windows.win_command: runs argv (no shell) in chdir and answers
as win_command does: rc, stdout, stderr and their lines; a non-zero rc fails."""
import subprocess

from ansible.module_utils.basic import AnsibleModule


def main():
    module = AnsibleModule(argument_spec={"argv": {"type": "list", "elements": "str",
                                                   "required": True},
                                          "chdir": {"type": "str"}})
    argv = module.params["argv"]
    try:
        done = subprocess.run(argv, cwd=module.params["chdir"], capture_output=True, text=True,
                              check=False)
    except OSError as error:
        module.fail_json(msg=str(error), rc=2, cmd=argv)
    result = {"changed": True, "cmd": argv, "rc": done.returncode, "stdout": done.stdout,
              "stderr": done.stderr, "stdout_lines": done.stdout.splitlines(),
              "stderr_lines": done.stderr.splitlines()}
    if done.returncode != 0:
        module.fail_json(msg="non-zero return code", **result)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
