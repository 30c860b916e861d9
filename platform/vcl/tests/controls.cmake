suite_test(vcl_controls_tests QT SOURCES ${CMAKE_CURRENT_LIST_DIR}/ControlsTest.cpp LIBS vcl Qt6::Test)
