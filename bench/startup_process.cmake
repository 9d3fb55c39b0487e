# The start-up benchmark in new processes: the application itself against a bare window.
add_executable(vantrel_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/startup_process/bare_window_main.cpp)
target_link_libraries(vantrel_bare_window PRIVATE Qt6::Quick Qt6::QuickControls2 Qt6::Widgets
    PkgConfig::SQLITE3)
target_compile_definitions(startup_process_bench PRIVATE
    VANTREL_APP="$<TARGET_FILE:vantrel>" VANTREL_BARE_WINDOW="$<TARGET_FILE:vantrel_bare_window>")
add_dependencies(startup_process_bench vantrel vantrel_bare_window)
