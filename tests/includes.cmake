# No #include under src/ crosses a layer the wrong way (see scripts/check-includes).
add_test(NAME includes COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check-includes)
