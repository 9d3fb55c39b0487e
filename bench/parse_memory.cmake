# Peak memory while reading a command script, against the script's size. A program of its
# own: the figure needs a fresh process, whose memory no earlier benchmark has touched.
add_executable(parse_memory_bench ${CMAKE_CURRENT_SOURCE_DIR}/parse_memory/parse_memory_main.cpp)
target_link_libraries(parse_memory_bench PRIVATE vantrel_lib vantrel_libplugin)
