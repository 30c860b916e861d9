suite_test(vcl_appservices_tests QT SOURCES ${CMAKE_CURRENT_LIST_DIR}/AppServicesTest.cpp LIBS vcl)
# Creates its own application object, so it runs without the Qt test main.
suite_test(vcl_appservices_notify_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/AppServicesNotifyTest.cpp LIBS vcl)
