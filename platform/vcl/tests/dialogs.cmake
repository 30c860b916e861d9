suite_test(vcl_dialogs_tests SANITIZE QT SOURCES ${CMAKE_CURRENT_LIST_DIR}/DialogsTest.cpp LIBS vcl Qt6::Test)
