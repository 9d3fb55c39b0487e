# Renders every route of the application offscreen into build/screenshots/<route>.png
# (and <route>_es.png in Spanish), a close-up of the title bar and a gallery of the shared
# elements and assets, for a person to look at.
find_package(Qt6 REQUIRED COMPONENTS Test)
# Each screen adds its states in a file of its own beside the program (scenes_*.cpp).
file(GLOB VANTREL_SCREENSHOT_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/screenshots/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/screenshots/*.h)
add_executable(vantrel_screenshots
    ${VANTREL_SCREENSHOT_SOURCES}
    ${CMAKE_CURRENT_SOURCE_DIR}/support/main_window_harness.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/main_window_harness.h
    ${CMAKE_CURRENT_SOURCE_DIR}/support/isolated_preferences.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/isolated_preferences.h)
target_include_directories(vantrel_screenshots PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(vantrel_screenshots PRIVATE vantrel_lib vantrel_libplugin Qt6::Test)
target_compile_definitions(vantrel_screenshots PRIVATE
    VANTREL_WIDGET_GALLERY="${CMAKE_CURRENT_SOURCE_DIR}/screenshots/WidgetGallery.qml")
# The pictures are shared among a few test runs, so that they are made side by side.
# `ctest -R screenshots` makes them all.
set(VANTREL_SCREENSHOT_SHARDS 8)
math(EXPR last_shard "${VANTREL_SCREENSHOT_SHARDS} - 1")
foreach(shard RANGE ${last_shard})
    add_test(NAME screenshots_${shard}
        COMMAND vantrel_screenshots ${CMAKE_BINARY_DIR}/screenshots
            --shard ${shard}/${VANTREL_SCREENSHOT_SHARDS})
    # A high cost starts them first, before the short tests that fill in around them.
    set_tests_properties(screenshots_${shard} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen" COST 1000)
endforeach()
