suite_test(vcl_graphics_tests SANITIZE QT
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CanvasTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FormsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PortsTest.cpp
  LIBS vcl)
