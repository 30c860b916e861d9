suite_test(vcl_richedit_tests SANITIZE QT
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RtfTest.cpp
  LIBS vcl)
