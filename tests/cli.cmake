# Runs the built vantrel-cli as a user would and checks its output and exit status.
if(TARGET vantrel-cli)
    add_executable(vantrel_cli_tests ${CMAKE_CURRENT_SOURCE_DIR}/cli/vantrel_cli_test.cpp)
    target_link_libraries(vantrel_cli_tests PRIVATE Qt6::Core GTest::gtest)
    target_compile_definitions(vantrel_cli_tests PRIVATE
        VANTREL_CLI_PATH="$<TARGET_FILE:vantrel-cli>")
    add_dependencies(vantrel_cli_tests vantrel-cli)
    gtest_discover_tests(vantrel_cli_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endif()
