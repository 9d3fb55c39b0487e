#!/usr/bin/python
"""Test stand-in for ansible.windows.win_file: makes a folder (the path taken literally)."""
import os

from ansible.module_utils.basic import AnsibleModule


def main():
    module = AnsibleModule(argument_spec={"path": {"type": "str", "required": True},
                                          "state": {"type": "str", "default": "directory"}})
    path = module.params["path"]
    if module.params["state"] != "directory":
        module.fail_json(msg="the stand-in only makes folders")
    changed = not os.path.isdir(path)
    os.makedirs(path, exist_ok=True)
    module.exit_json(changed=changed, path=path)


if __name__ == "__main__":
    main()
