# Every colour the QML draws comes from the Theme singleton (see scripts/check-qml-colours).
add_test(NAME qml_colour_literals COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check-qml-colours)
# The check finds each kind of colour literal (one per line of the fixture) ...
add_test(NAME qml_colour_literals_found
    COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check-qml-colours
        ${CMAKE_CURRENT_SOURCE_DIR}/colour_literals/literals.qml.txt)
set_tests_properties(qml_colour_literals_found PROPERTIES
    PASS_REGULAR_EXPRESSION "literals.qml.txt:5: .*literals.qml.txt:6: .*literals.qml.txt:7: .*literals.qml.txt:8: .*literals.qml.txt:9: .*5 colour")
# ... and lets texts that merely look like one pass.
add_test(NAME qml_colour_literals_clean
    COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check-qml-colours
        ${CMAKE_CURRENT_SOURCE_DIR}/colour_literals/clean.qml.txt)
