# Replays the committed fuzz corpus through the fuzz entry, built without libFuzzer.
add_executable(parser_fuzz_replay ${CMAKE_SOURCE_DIR}/fuzz/parser_fuzz.cpp
    ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
target_link_libraries(parser_fuzz_replay PRIVATE vantrel_lib)
add_test(NAME parser_fuzz_replay
    COMMAND parser_fuzz_replay ${CMAKE_SOURCE_DIR}/fuzz/corpus/parser)
