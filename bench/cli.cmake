# The command-line install benchmark runs vantrel-cli and a plain folder-making loop as whole
# processes.
if(TARGET vantrel-cli AND TARGET cli_bench)
    add_executable(vantrel_mkdir_loop ${CMAKE_CURRENT_SOURCE_DIR}/support/mkdir_loop.cpp)
    target_link_libraries(vantrel_mkdir_loop PRIVATE Qt6::Core)
    target_compile_definitions(cli_bench PRIVATE
        VANTREL_CLI_PATH="$<TARGET_FILE:vantrel-cli>"
        VANTREL_MKDIR_LOOP_PATH="$<TARGET_FILE:vantrel_mkdir_loop>")
    add_dependencies(cli_bench vantrel-cli vantrel_mkdir_loop)
endif()
