suite_test(vcl_colors_tests QT SOURCES ${CMAKE_CURRENT_LIST_DIR}/ColorsTest.cpp LIBS vcl)
