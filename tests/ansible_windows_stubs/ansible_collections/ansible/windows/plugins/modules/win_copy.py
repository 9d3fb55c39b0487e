#!/usr/bin/python
"""Test stand-in for ansible.windows.win_copy on a local connection: copies a controller file
to dest, or with a src that ends in "/" every file of that folder to dest + its name (dest
ends with a backslash). Paths are taken literally."""
import os
import shutil

from ansible.module_utils.basic import AnsibleModule


def main():
    module = AnsibleModule(argument_spec={"src": {"type": "str", "required": True},
                                          "dest": {"type": "str", "required": True},
                                          "backup": {"type": "bool", "default": False}})
    src = module.params["src"]
    dest = module.params["dest"]
    if not os.path.isabs(src):
        module.fail_json(msg=f"the stand-in needs an absolute src, not {src}")
    if src.endswith("/"):
        if not dest.endswith("\\"):
            module.fail_json(msg=f"a folder's contents go to a folder ending in \\, not {dest}")
        if not os.path.isdir(src):
            module.fail_json(msg=f"no such folder: {src}")
        for name in sorted(os.listdir(src)):
            if os.path.isfile(os.path.join(src, name)):
                shutil.copy2(os.path.join(src, name), dest + name)
    else:
        if not os.path.isfile(src):
            module.fail_json(msg=f"no such file: {src}")
        shutil.copy2(src, dest)
    module.exit_json(changed=True, dest=dest)


if __name__ == "__main__":
    main()
