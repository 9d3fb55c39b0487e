# Every C++ file is formatted as .clang-format says.
add_test(NAME format COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-format)
