# Runs the built vantrel-cli as a user would and checks its output and exit status. The
# catalogues the tests run on are written through the application's own stores.
if(TARGET vantrel-cli)
    file(GLOB VANTREL_CLI_TEST_SOURCES CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/cli/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/cli/*.h)
    add_executable(vantrel_cli_tests ${VANTREL_CLI_TEST_SOURCES})
    target_include_directories(vantrel_cli_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(vantrel_cli_tests PRIVATE vantrel_lib GTest::gtest)
    target_compile_definitions(vantrel_cli_tests PRIVATE
        VANTREL_CLI_PATH="$<TARGET_FILE:vantrel-cli>")
    add_dependencies(vantrel_cli_tests vantrel-cli)
    gtest_discover_tests(vantrel_cli_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endif()
