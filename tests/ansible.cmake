# Runs the Ansible role in deploy/ansible on three hosts of this machine (local connections,
# each with its own working folder) with the built vantrel-cli and a bundle it exports.
# ansible-playbook (ansible-core) is installed by scripts/setup.
if(TARGET vantrel-cli)
    add_test(NAME ansible_fleet
        COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/ansible_fleet.py
            --cli $<TARGET_FILE:vantrel-cli>
            --source ${CMAKE_SOURCE_DIR}
            --work ${CMAKE_CURRENT_BINARY_DIR}/ansible_fleet)
    # A high cost starts it first: it is one of the longest tests.
    set_tests_properties(ansible_fleet PROPERTIES LABELS ansible TIMEOUT 900 COST 1000)
endif()
