# Lints every QML file of the application and of the tests against the built module.
find_program(VANTREL_QMLLINT qmllint HINTS /usr/lib/qt6/bin ${QT6_INSTALL_PREFIX}/bin
    ${QT6_INSTALL_PREFIX}/libexec REQUIRED)
file(GLOB_RECURSE VANTREL_LINTED_QML CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/*.qml ${CMAKE_CURRENT_SOURCE_DIR}/*.qml)
add_test(NAME qmllint
    COMMAND ${VANTREL_QMLLINT} -I ${CMAKE_BINARY_DIR}/qml ${VANTREL_LINTED_QML})
