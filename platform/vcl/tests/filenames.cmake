suite_test(vcl_filenames_tests SANITIZE SOURCES ${CMAKE_CURRENT_LIST_DIR}/FileNamesTest.cpp LIBS vcl)
