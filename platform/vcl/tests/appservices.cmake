suite_test(vcl_appservices_tests QT SOURCES ${CMAKE_CURRENT_LIST_DIR}/AppServicesTest.cpp LIBS vcl)
