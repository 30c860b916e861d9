suite_test(vcl_filectrls_tests QT SOURCES ${CMAKE_CURRENT_LIST_DIR}/FileCtrlsTest.cpp LIBS vcl Qt6::Test)
