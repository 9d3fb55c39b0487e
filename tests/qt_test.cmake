# QtTest (QSignalSpy, QTest::qWaitFor, mouse clicks) for the test program and its helpers.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(vantrel_tests PRIVATE Qt6::Test)
