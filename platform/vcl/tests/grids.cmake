suite_test(vcl_grids_tests SANITIZE QT
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GridsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/GridsInputTest.cpp
  LIBS vcl)
