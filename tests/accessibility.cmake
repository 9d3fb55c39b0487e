# What a screen reader finds, checked from the outside through AT-SPI under a virtual X server
# (see tests/accessibility/walk_accessible_tree.py). Needs Xvfb, dbus-run-session, the AT-SPI
# bus launcher and python3-pyatspi, all in scripts/packages.txt.
find_program(VANTREL_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(VANTREL_XVFB Xvfb)
find_program(VANTREL_DBUS_RUN_SESSION dbus-run-session)
if(VANTREL_SYSTEM_PYTHON AND VANTREL_XVFB AND VANTREL_DBUS_RUN_SESSION
        AND EXISTS /usr/libexec/at-spi-bus-launcher)
    foreach(language en es)
        add_test(NAME accessibility_tree_${language}
            COMMAND ${VANTREL_SYSTEM_PYTHON}
                ${CMAKE_CURRENT_SOURCE_DIR}/accessibility/walk_accessible_tree.py
                --app $<TARGET_FILE:vantrel>
                --language ${language})
        set_tests_properties(accessibility_tree_${language} PROPERTIES
            TIMEOUT 300 RESOURCE_LOCK accessibility_bus COST 1000)
    endforeach()
else()
    message(WARNING "The accessibility check needs Xvfb, dbus-run-session, at-spi2-core and "
        "python3-pyatspi; it is not run")
endif()
